// The skill effects as a busy fight's frame costs the CPU (record + tessellate, no GPU): twelve
// units, forty live effects of every kind on them and between them (kept topped up as they
// expire), six units under status overlays with their drawn marks, at `skill_fx` 3. The counter
// `draw_calls` is the number of batches the GL back end would send for the frame: it breaks a
// batch wherever blending, sampling, texture, material or clip change between two commands.
// Target: at most 2 ms a frame for record + tessellate.
#include <benchmark/benchmark.h>

#include "frame_timing.hpp"
#include "skill_fx_field.hpp"

#include <string>
#include <vector>

#include "render/canvas_drawer.hpp"
#include "render/recording_canvas.hpp"
#include "render/tessellator.hpp"

namespace {

using namespace torlune;
constexpr double FRAME = 1.0 / 60.0;
using bench::Field;

// Batches of a recorded frame, broken as the GL back end breaks them.
int batches(const std::vector<render::DrawCommand>& commands) {
  int n = 0;
  const render::DrawCommand* last = nullptr;
  for (const auto& c : commands) {
    const bool same = last != nullptr && last->state.blend == c.state.blend && last->state.filter == c.state.filter &&
                      last->state.material == c.state.material && last->texture == c.texture &&
                      last->state.clip == c.state.clip;
    if (!same) ++n;
    last = &c;
  }
  return n;
}

// Arg 1: with the units' overhead blocks; 0: the effects and status overlays alone.
void BM_SkillFxFrame(benchmark::State& state) {
  Field s(state.range(0) != 0);
  render::RecordingCanvas canvas;
  // Settles first: effects of every age.
  bench::time_drawn_frames(state, s, s.f.tree, FRAME, 90, canvas);
  state.counters["effects"] = static_cast<double>(s.live.size());
  state.counters["commands"] = static_cast<double>(canvas.commands().size());
  state.counters["vertices"] = static_cast<double>(canvas.mesh().vertices.size());
  state.counters["draw_calls"] = batches(canvas.commands());

}
BENCHMARK(BM_SkillFxFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The tree's step of the same field: the effects' timelines and the overlays' clocks.
void BM_SkillFxStep(benchmark::State& state) {
  Field s;
  for (auto _ : state) {
    s.top_up();
    s.f.tree.step(FRAME);
  }
}
BENCHMARK(BM_SkillFxStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
