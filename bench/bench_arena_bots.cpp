// The arena fits up to three bots to the player's power when the opponent list opens: each bot
// tries 78 candidates for each of its five heroes, all on the main thread.
#include <benchmark/benchmark.h>

#include "core/rng.hpp"
#include "data/arena_db.hpp"

namespace {

using namespace torlune;

void BM_MakeBot(benchmark::State& state) {
  core::Rng rng(7);
  const int target = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(data::ArenaDB::make_bot(target, 0, &rng));
}
BENCHMARK(BM_MakeBot)->Arg(0)->Arg(8000)->Arg(40000)->Unit(benchmark::kMillisecond);

// What opening the opponent list costs offline: three bots at 80, 100 and 120 %.
void BM_ThreeBots(benchmark::State& state) {
  core::Rng rng(7);
  for (auto _ : state) {
    for (int n = 0; n < 3; ++n) {
      benchmark::DoNotOptimize(data::ArenaDB::make_bot(static_cast<int>(20000 * data::ArenaDB::BOT_RATIOS[n]), n, &rng));
    }
  }
}
BENCHMARK(BM_ThreeBots)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
