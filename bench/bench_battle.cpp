// Whole headless story fights through the battle scene: stage 1-12 with six heroes on automatic
// play, each fight seeded, built from the catalogue, fast-forwarded to its result.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "backend/backend.hpp"
#include "battle/battle_prototype.hpp"
#include "core/log.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"

namespace {

using namespace torlune;

// Six heroes and no stage records (nothing written per fight).
class BenchServices : public battle::BattleServices {
 public:
  data::TeamAssignment battle_assignment(std::string_view, const std::vector<std::string>&) override {
    return {{"aiden#1", 1}, {"raina#1", 4}, {"lumi#1", 3}, {"vesper#1", 0}, {"sylvara#1", 5}, {"orrin#1", 2}};
  }
  int stage_stars(std::string_view) override { return 0; }
  engine::TaskOf<json> record_stage(std::string, int) override { co_return json::object(); }
};

// A signed-in player with the six heroes at a stage's recommended level (no request is sent: the
// line-up and the stage record are the bench's own), and the battle scene registered.
class BenchFights {
 public:
  BenchFights() {
    core::set_log_quiet(true);
    data::TeamRoster::register_backend_rules();
    auto& be = backend::Backend::instance();
    be.set_access_token("bench");
    // The player's bag was fetched before (empty): no gear request per fight.
    be.equipment = json::array();
    be.equipment_loaded = true;
    _config.services = &_services;
    _config.args = battle::BattleArgs({}, [this](std::string_view) { return std::to_string(seed); });
    battle::BattlePrototype::register_screen(tree, _config);
  }
  ~BenchFights() {
    backend::Backend::instance().reset();
    core::set_log_quiet(false);
  }
  static void use_stage_levels(std::string_view stage) {
    const int level = data::StageDB::recommended_level(stage);
    json copies = json::array();
    for (const char* hero : {"aiden", "raina", "lumi", "vesper", "sylvara", "orrin"}) {
      copies.push_back({{"id", std::string(hero) + "#1"}, {"hero_id", hero}, {"level", level},
                        {"skill_ups", json::array({0, 1, 0})}});
    }
    backend::Backend::instance().set_hero_copies(copies);
  }
  // Plays one fight of `stage` with the current seed to its result.
  battle::BattleDriver& play(std::string_view stage) {
    data::StageDB::current_stage_id = std::string(stage);
    tree.change_screen(battle::BattlePrototype::SCENE_NAME);
    tree.advance(0.0);  // the new scene replaces the last one
    battle::BattleDriver& fight = driver();  // the scene stays until the next play()
    tree.run_until([&fight] { return fight.outcome_done(); });
    return fight;
  }
  battle::BattleDriver& driver() { return static_cast<battle::BattlePrototype*>(tree.current_screen())->driver(); }

  std::uint32_t seed = 1;
  engine::SceneTree tree;

 private:
  BenchServices _services;
  battle::BattlePrototype::Config _config;
};

void BM_StoryFight(benchmark::State& state) {
  BenchFights fights;
  BenchFights::use_stage_levels("1-12");
  int turns = 0;
  int wins = 0;
  const std::uint64_t first_frame = fights.tree.frame();
  for (auto _ : state) {
    auto& driver = fights.play("1-12");
    turns += driver.turns();
    wins += driver.awarded_stars() > 0 ? 1 : 0;
    ++fights.seed;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["fights/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["turns/fight"] = turns / n;
  state.counters["frames/fight"] = static_cast<double>(fights.tree.frame() - first_frame) / n;
  state.counters["won"] = wins / n;
}
BENCHMARK(BM_StoryFight);

// Not a timing: plays a fixed set of seeded fights once and prints a digest of everything the
// fights decided (turns, stars, every unit's health and damage dealt). A change meant only to make
// fights faster must leave the digest as it was.
void BM_FightDigest(benchmark::State& state) {
  BenchFights fights;
  std::uint64_t digest = 1469598103934665603ull;
  auto mix = [&digest](std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      digest ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
      digest *= 1099511628211ull;
    }
  };
  int played = 0;
  for (auto _ : state) {
    for (const char* stage : {"1-4", "1-12", "2-6", "3-12"}) {
      BenchFights::use_stage_levels(stage);
      for (fights.seed = 1; fights.seed <= 50; ++fights.seed) {
        auto& driver = fights.play(stage);
        mix(driver.turns());
        mix(driver.hero_turns());
        mix(driver.awarded_stars());
        for (const auto* squad : {&driver.player_squad, &driver.enemy_squad}) {
          for (const battle::BattleUnit* u : *squad) {
            mix(u->current_hp);
            mix(u->damage_dealt_total);
          }
        }
        ++played;
      }
    }
  }
  state.counters["fights"] = played;
  std::printf("fight digest: %016llx over %d fights\n", static_cast<unsigned long long>(digest), played);
}
BENCHMARK(BM_FightDigest)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
