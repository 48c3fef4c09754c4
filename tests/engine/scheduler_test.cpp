#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/scheduler.hpp"

using namespace torlune::engine;

namespace {

// Runs everything due within `real` seconds, splitting at each deadline like the frame loop does.
void run_for(Scheduler& s, double real) {
  double left = real;
  for (double due = s.next_due_in(); due <= left; due = s.next_due_in()) {
    s.advance(due);
    left -= due;
    while (s.fire_next()) {
    }
  }
  s.advance(left);
}

}  // namespace

// Cancelled entries stay behind in the heaps until they reach the top; whatever the mix of
// cancels (the top, deep inside, a slot reused at once), the answer of next_due_in and the firing
// order must only ever see live entries.
TEST(SchedulerQueue, CancelledEntriesNeverFireNorCountAsDue) {
  struct Case {
    const char* name;
    std::vector<int> cancel;  // indexes into the entries made below (deadlines 1..8 game seconds)
    double first_due;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"none", {}, 1, {"g1", "g2", "g3", "g4", "g5", "g6", "g7", "g8"}},
      {"the top", {0}, 2, {"g2", "g3", "g4", "g5", "g6", "g7", "g8"}},
      {"the top three", {0, 1, 2}, 4, {"g4", "g5", "g6", "g7", "g8"}},
      {"deep ones", {6, 3}, 1, {"g1", "g2", "g3", "g5", "g6", "g8"}},
      {"all", {7, 6, 5, 4, 3, 2, 1, 0}, Scheduler::NEVER, {}},
  };
  for (const auto& c : cases) {
    Scheduler s;
    std::vector<std::string> got;
    std::vector<Scheduler::Id> ids;
    for (int i = 1; i <= 8; ++i) {
      std::string name = "g" + std::to_string(i);
      ids.push_back(s.add(TimeBase::Game, i, 0, nullptr, [&got, name] { got.push_back(name); }));
    }
    for (int i : c.cancel) EXPECT_TRUE(s.cancel(ids[i])) << c.name;
    EXPECT_EQ(s.next_due_in(), c.first_due) << c.name;
    // A new entry takes a freed slot; the stale item of the old one must not fire it early.
    Scheduler::Id late = s.add(TimeBase::Game, 20, 0, nullptr, [&got] { got.push_back("late"); });
    run_for(s, 10);
    EXPECT_EQ(got, c.want) << c.name;
    EXPECT_TRUE(s.active(late)) << c.name;
    EXPECT_EQ(s.size(), 1u) << c.name;
    EXPECT_DOUBLE_EQ(s.next_due_in(), 10) << c.name;
    for (auto id : ids) EXPECT_FALSE(s.cancel(id)) << c.name;
  }
}

// next_due_in keeps its answer between changes; every kind of change must renew it.
TEST(SchedulerQueue, NextDueFollowsEveryChange) {
  Scheduler s;
  EXPECT_EQ(s.next_due_in(), Scheduler::NEVER);
  Scheduler::Id game = s.add(TimeBase::Game, 4, 0, nullptr, [] {});
  EXPECT_DOUBLE_EQ(s.next_due_in(), 4);
  s.set_rate(false, 2);  // game time runs twice as fast
  EXPECT_DOUBLE_EQ(s.next_due_in(), 2);
  Scheduler::Id real = s.add(TimeBase::Real, 1, 0, nullptr, [] {});
  EXPECT_DOUBLE_EQ(s.next_due_in(), 1);
  s.advance(0.5);
  EXPECT_DOUBLE_EQ(s.next_due_in(), 0.5);
  s.cancel(real);
  EXPECT_DOUBLE_EQ(s.next_due_in(), 1.5);
  s.set_rate(true, 2);  // paused: only unpausable and real entries can fall due
  EXPECT_EQ(s.next_due_in(), Scheduler::NEVER);
  s.add(TimeBase::GameUnpausable, 1, 0, nullptr, [] {});
  EXPECT_DOUBLE_EQ(s.next_due_in(), 0.5);
  s.set_rate(false, 1);
  EXPECT_DOUBLE_EQ(s.next_due_in(), 1);
  s.advance(1);
  EXPECT_TRUE(s.fire_next());  // the unpausable one
  EXPECT_FALSE(s.fire_next());
  EXPECT_DOUBLE_EQ(s.next_due_in(), 2);
  // A callback that adds an earlier entry is seen by the next question.
  s.add(TimeBase::Real, 0, 0, nullptr, [&s] { s.add(TimeBase::Real, 0.25, 0, nullptr, [] {}); });
  EXPECT_TRUE(s.fire_next());
  EXPECT_FALSE(s.fire_next());
  EXPECT_DOUBLE_EQ(s.next_due_in(), 0.25);
  EXPECT_TRUE(s.active(game));
}

// More entries than one storage chunk, kept alive while callbacks add more: every callback runs
// once, in deadline order, and a repeating entry that cancels itself from its callback stops.
TEST(SchedulerQueue, ManyEntriesAddedFromCallbacksKeepTheirOrder) {
  Scheduler s;
  std::vector<int> got;
  for (int i = 0; i < 150; ++i) {
    s.add(TimeBase::Game, 1 + i * 0.01, 0, nullptr, [&s, &got, i] {
      got.push_back(i);
      s.add(TimeBase::Game, 10, 0, nullptr, [&got, i] { got.push_back(1000 + i); });
    });
  }
  int ticks = 0;
  Scheduler::Id rep;
  rep = s.add(TimeBase::Real, 0.5, 0.5, nullptr, [&] {
    if (++ticks == 4) s.cancel(rep);
  });
  run_for(s, 20);
  ASSERT_EQ(got.size(), 300u);
  for (int i = 0; i < 150; ++i) {
    EXPECT_EQ(got[i], i);
    EXPECT_EQ(got[150 + i], 1000 + i);
  }
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(s.size(), 0u);
}

// Timers share their owners' references through a small cache keyed by address. A freed owner's
// timers must be dropped, and a timer of a node made afterwards (the allocator often hands it the
// freed node's address) must run; owners that collide in the cache must not be mixed up either.
TEST(SchedulerQueue, FreedOwnersAndOwnersAtReusedAddressesAreToldApart) {
  Scheduler s;
  std::vector<std::string> got;
  auto first = std::make_unique<Node>("first");
  s.add(TimeBase::Game, 1, 0, first.get(), [&got] { got.push_back("first"); });
  first.reset();
  auto second = std::make_unique<Node>("second");
  s.add(TimeBase::Game, 2, 0, second.get(), [&got] { got.push_back("second"); });

  std::vector<std::unique_ptr<Node>> many;
  for (int i = 0; i < 40; ++i) {
    many.push_back(std::make_unique<Node>("n" + std::to_string(i)));
    std::string name = "n" + std::to_string(i);
    s.add(TimeBase::Game, 3 + i * 0.01, 0, many.back().get(), [&got, name] { got.push_back(name); });
  }
  for (int i = 0; i < 40; i += 3) many[i].reset();
  for (int i = 0; i < 40; ++i) {
    if (!many[i]) continue;
    std::string name = "again" + std::to_string(i);
    s.add(TimeBase::Game, 4 + i * 0.01, 0, many[i].get(), [&got, name] { got.push_back(name); });
  }
  run_for(s, 5);

  std::vector<std::string> want{"second"};
  for (int i = 0; i < 40; ++i)
    if (i % 3 != 0) want.push_back("n" + std::to_string(i));
  for (int i = 0; i < 40; ++i)
    if (i % 3 != 0) want.push_back("again" + std::to_string(i));
  EXPECT_EQ(got, want);
  EXPECT_EQ(s.size(), 0u);
}
