#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/worker_pool.hpp"

using torlune::core::parallel_for;

// Every piece runs exactly once for any batch size, and the call returns only when all are done.
TEST(WorkerPool, RunsEveryPieceOnce) {
  for (int count : {0, 1, 2, 7, 64, 1000}) {
    std::vector<std::atomic<int>> runs(size_t(std::max(count, 1)));
    parallel_for(count, [&](int i) { runs[size_t(i)].fetch_add(1); });
    for (int i = 0; i < count; ++i) EXPECT_EQ(runs[size_t(i)].load(), 1) << "piece " << i << " of " << count;
  }
}

// A piece that starts a batch of its own, and batches started from several threads at once, do
// not wait on each other: each still runs every one of its pieces.
TEST(WorkerPool, NestedAndConcurrentBatchesFinish) {
  std::atomic<int> inner{0};
  parallel_for(8, [&](int) { parallel_for(5, [&](int) { inner.fetch_add(1); }); });
  EXPECT_EQ(inner.load(), 40);

  std::atomic<int> total{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&] {
      for (int round = 0; round < 20; ++round) parallel_for(10, [&](int) { total.fetch_add(1); });
    });
  for (auto& c : callers) c.join();
  EXPECT_EQ(total.load(), 4 * 20 * 10);
}
