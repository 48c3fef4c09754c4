// The unit figures with the drawn stand-in pack. First: drawing every frame one fight's figures
// read (a team of six heroes and the monsters of the three waves of stage 1-4 and 2-6), in a
// fresh pack each time, the cost a fight pays the first time its figures are made (wall time:
// the frames of an animation are drawn on the worker threads). Second: the
// frame cost of a field of 12 animated figures (six heroes, six monsters with their painted
// overlays), stepping the tree by 1/60 s and recording what it draws.
#include <benchmark/benchmark.h>

#include <set>

#include "data/stage_db.hpp"
#include "headless_tree.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_layer.hpp"
#include "render/recording_canvas.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "screens/kit/visuals/unit_figures.hpp"

namespace {

using namespace torlune;
using namespace torlune::screens::visuals;

const std::vector<std::string> TEAM{"aiden", "orrin", "eldrin", "lumi", "raina", "sylvara"};

std::set<std::string> fight_monsters(std::string_view stage) {
  std::set<std::string> ids;
  for (int w = 0; w < data::StageDB::wave_count(stage); ++w)
    for (const auto& id : data::StageDB::wave(stage, w).units) ids.insert(id);
  return ids;
}

// The files a fight's figures read: each hero's small painted frames and, for the heroes with a
// pixel layer, its pixel frames; each monster's pixel and small painted frames.
std::vector<std::string> fight_files(std::string_view stage) {
  StandInPack pack;
  std::vector<std::string> out;
  auto wanted = [&](const std::string& path) {
    for (const auto& h : TEAM) {
      const auto* c = HeroFigure::constants(h);
      const std::string base = "characters/" + h + "/";
      if (path.starts_with(base + "anim2d_small/")) return true;
      if (c->kind != HeroKind::PaintedOnly && path.starts_with(base + "anim/")) return true;
    }
    for (const auto& m : fight_monsters(stage)) {
      const std::string base = "monsters/" + m + "/";
      if (path.starts_with(base + "anim/") || path.starts_with(base + "anim2d_small/")) return true;
    }
    return false;
  };
  for (const auto& p : pack.list("")) {
    if (wanted(p)) out.push_back(p);
  }
  return out;
}

void BM_StandInFramesOfOneFight(benchmark::State& state, std::string_view stage) {
  const auto files = fight_files(stage);
  for (auto _ : state) {
    StandInPack pack;
    for (const auto& f : files) benchmark::DoNotOptimize(pack.read_image(f));
  }
  state.counters["frames"] = static_cast<double>(files.size());
}
BENCHMARK_CAPTURE(BM_StandInFramesOfOneFight, stage_1_4, "1-4")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_StandInFramesOfOneFight, stage_2_6, "2-6")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TwelveAnimatedFigures(benchmark::State& state) {
  StandInPack::mount();
  test::HeadlessTree h;
  render::set_canvas_size(h.tree, {1152, 648});
  auto* field = h.add<render::Node2D>("Field");
  const std::vector<std::string> monsters{"rift_imp", "cursed_bunny", "storm_wolf", "tide_crab", "gale_owl", "rift_warden"};
  for (size_t i = 0; i < 6; ++i) {
    UnitFigure* hero = field->add_child(make_hero_figure(TEAM[i]));
    hero->set_position({150.0f + 90 * (i % 3), 380.0f + 60 * (i / 3)});
    hero->setup();
    auto* m = static_cast<MonsterVisual*>(field->add_child(make_scene_figure(MonsterVisual::scene_name(monsters[i]))));
    m->set_position({750.0f + 90 * (i % 3), 380.0f + 60 * (i / 3)});
    m->setup();
    PaintedSprite::attach(m, m->monster().id);
    m->play_painted(i % 2 ? "attack" : "run");
    hero->play_animation(i % 2 ? "run" : "attack");
  }
  for (auto _ : state) {
    h.frame();
    render::RecordingCanvas rec;
    render::CanvasDrawer drawer;
    drawer.draw(h.root(), rec);
    benchmark::DoNotOptimize(rec.commands().size());
  }
}
BENCHMARK(BM_TwelveAnimatedFigures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
