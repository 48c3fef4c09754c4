#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/main_queue.hpp"

using torlune::platform::MainQueue;

// What a callback posts while the queue drains waits for the next drain; the count the frame loop
// checks without locking follows every post and drain.
TEST(MainQueueDrain, PostsFromACallbackWaitForTheNextDrain) {
  MainQueue q;
  EXPECT_EQ(q.drain(), 0u);
  std::vector<int> got;
  q.post([&] {
    got.push_back(1);
    q.post([&] { got.push_back(3); });
  });
  q.post([&] { got.push_back(2); });
  EXPECT_EQ(q.pending(), 2u);
  EXPECT_EQ(q.drain(), 2u);
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
  EXPECT_EQ(q.pending(), 1u);
  EXPECT_EQ(q.drain(), 1u);
  EXPECT_EQ(q.pending(), 0u);
  EXPECT_EQ(q.drain(), 0u);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
}

// Worker threads post while the main thread drains: nothing is lost or run twice, and each
// thread's posts run in the order it made them.
TEST(MainQueueDrain, EveryPostFromManyThreadsRunsOnceInItsThreadsOrder) {
  MainQueue q;
  constexpr int THREADS = 4;
  constexpr int POSTS = 2000;
  std::vector<std::vector<int>> got(THREADS);
  std::vector<std::thread> workers;
  for (int t = 0; t < THREADS; ++t) {
    workers.emplace_back([&q, &got, t] {
      for (int i = 0; i < POSTS; ++i) q.post([&got, t, i] { got[t].push_back(i); });
    });
  }
  std::size_t ran = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ran < THREADS * POSTS && std::chrono::steady_clock::now() < give_up) {
    q.wait_pending(std::chrono::milliseconds(50));
    ran += q.drain();
  }
  for (auto& w : workers) w.join();
  ran += q.drain();
  EXPECT_EQ(ran, static_cast<std::size_t>(THREADS * POSTS));
  for (int t = 0; t < THREADS; ++t) {
    ASSERT_EQ(got[t].size(), static_cast<std::size_t>(POSTS)) << "thread " << t;
    for (int i = 0; i < POSTS; ++i) ASSERT_EQ(got[t][i], i) << "thread " << t;
  }
  EXPECT_EQ(q.pending(), 0u);
}
