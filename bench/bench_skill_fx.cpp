// The skill effects as a busy fight's frame costs the CPU (record + tessellate, no GPU): twelve
// units, forty live effects of every kind on them and between them (kept topped up as they
// expire), six units under status overlays with their drawn marks, at `skill_fx` 3. The counter
// `draw_calls` is the number of batches the GL back end would send for the frame: it breaks a
// batch wherever blending, sampling, texture, material or clip change between two commands.
// Target: at most 2 ms a frame for record + tessellate.
#include <benchmark/benchmark.h>

#include "frame_timing.hpp"

#include <string>
#include <vector>

#include "battle/battle_field.hpp"
#include "render/canvas_drawer.hpp"
#include "render/recording_canvas.hpp"
#include "render/tessellator.hpp"
#include "screens/battle_view/battle_effects.hpp"
#include "screens/kit/fx/fx_recipes.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "services/game_settings.hpp"

namespace {

using namespace torlune;
using battle::BattleUnit;
using screens::fx::SkillFx;
using K = SkillFx::Kind;

constexpr int UNITS = 12;
constexpr int EFFECTS = 40;
constexpr double FRAME = 1.0 / 60.0;

constexpr K KINDS[] = {K::RING,  K::CONVERGE, K::BURST,    K::BEAM,  K::STREAK,    K::RISE,    K::SWIRL, K::DROPS,
                       K::SPLASH, K::WAVE,    K::CRESCENT, K::NOTES, K::GLOWRINGS, K::TORNADO, K::STRIP, K::CHAIN};

struct Field {
  services::GameSettings settings;
  test::BattleField f;
  screens::BattleEffects fx;
  std::vector<BattleUnit*> units;
  std::vector<engine::NodeRef> live;
  int spawned = 0;

  // `bars`: the units carry their overhead blocks (their text and badges add batches of their own).
  explicit Field(bool bars = true) {
    services::GameSettings::set_instance(&settings);
    settings.set_value("skill_fx", 3, false);
    f.ctx.fx = &fx;
    screens::fx::stand_in_strip("bench_burst", screens::fx::palette::STAR_COLOR);
    for (int i = 0; i < UNITS; ++i) {
      BattleUnit* u = i < UNITS / 2 ? f.hero("h" + std::to_string(i), 5000) : f.enemy("e" + std::to_string(i), 5000);
      u->position = {i < UNITS / 2 ? 200.0f + 60 * (i % 3) : 800.0f + 60 * (i % 3), 260.0f + 70 * (i % 3)};
      if (bars) fx.bind_overhead(*u, {{-50, -153}, 10 + i, true});
      units.push_back(u);
    }
    using SK = battle::Kind;
    battle::StatusData shield;
    shield.amount = 100;
    const std::vector<std::vector<SK>> marks{{SK::FREEZE}, {SK::BURN, SK::POISON}, {SK::SHIELD, SK::REFLECT},
                                             {SK::STUN, SK::BLEED}, {SK::SLEEP, SK::SILENCE}, {SK::REGEN, SK::DEBUFF_IMMUNE}};
    for (std::size_t i = 0; i < marks.size(); ++i)
      for (SK k : marks[i]) units[i * 2]->apply_status(k, 3, shield);
    f.tree.step(0);
  }
  ~Field() { services::GameSettings::set_instance(nullptr); }

  void top_up() {
    std::erase_if(live, [](const engine::NodeRef& r) { return !r.alive(); });
    while (static_cast<int>(live.size()) < EFFECTS) {
      const K kind = KINDS[spawned % std::size(KINDS)];
      BattleUnit* u = units[static_cast<std::size_t>(spawned * 7 % UNITS)];
      engine::Node* parent = &screens::overlay::UnitAnchor::of(*u);
      const double life = 0.6 + 0.1 * (spawned % 5);
      SkillFx* made = nullptr;
      if (kind == K::STRIP) {
        made = SkillFx::spawn_strip(parent, "bench_burst", SkillFx::BODY_CENTER, 120, life).node;
      } else {
        made = SkillFx::spawn(parent, kind, kind == K::RING || kind == K::GLOWRINGS ? engine::Vec2{0, -2}
                                                                                      : SkillFx::BODY_CENTER,
                              {0.6f, 0.85f, 1.0f}, life, 50, 0, {520, -30});
      }
      ++spawned;
      if (made != nullptr) live.emplace_back(made);
    }
  }
};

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
