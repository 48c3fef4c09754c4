// Portraits of a whole team: built from the painted pictures on the first request, then served
// from the caches. Also the stat derivation every unit and power estimate runs.
#include <benchmark/benchmark.h>

#include <map>

#include "data/team_roster.hpp"

using namespace torlune;
using namespace torlune::data;

namespace {

// Painted full-body pictures for every hero, in memory.
void install_pictures() {
  static std::map<std::string, render::Image> files = [] {
    std::map<std::string, render::Image> f;
    for (const auto& h : TeamRoster::HEROES) {
      f[TeamRoster::art_2d_path(h.id)] = render::Image(900, 1200, {200, 120, 60, 255});
      f[std::string(h.frame)] = render::Image(128, 128, {10, 200, 90, 255});
    }
    return f;
  }();
  TeamRoster::set_picture_source({[](const std::string& p) { return files.count(p) > 0; },
                                  [](const std::string& p) -> std::optional<render::Image> {
                                    auto it = files.find(p);
                                    if (it == files.end()) return std::nullopt;
                                    return it->second;
                                  }});
}

void BM_TeamPortraitsFirstBuild(benchmark::State& state) {
  install_pictures();
  for (auto _ : state) {
    TeamRoster::clear_art_caches();
    for (const auto& h : TeamRoster::HEROES) benchmark::DoNotOptimize(TeamRoster::portrait(h.id));
  }
}
BENCHMARK(BM_TeamPortraitsFirstBuild)->Unit(benchmark::kMillisecond);

void BM_TeamPortraitsCached(benchmark::State& state) {
  install_pictures();
  for (const auto& h : TeamRoster::HEROES) TeamRoster::portrait(h.id);
  for (auto _ : state) {
    for (const auto& h : TeamRoster::HEROES) benchmark::DoNotOptimize(TeamRoster::portrait(h.id));
  }
}
BENCHMARK(BM_TeamPortraitsCached);

void BM_StatsAtEveryHero(benchmark::State& state) {
  int level = 1;
  for (auto _ : state) {
    for (const auto& h : TeamRoster::HEROES) benchmark::DoNotOptimize(TeamRoster::stats_at(h.id, level));
    level = level % 60 + 1;
  }
}
BENCHMARK(BM_StatsAtEveryHero);

}  // namespace

BENCHMARK_MAIN();
