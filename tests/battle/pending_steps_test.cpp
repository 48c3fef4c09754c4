// The pieces the motions' timed steps rest on: the inline callable, the fight's pending steps on
// the game clock, and references to fighters that outlive them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/combat_stats.hpp"
#include "battle/inline_function.hpp"
#include "battle/pending_steps.hpp"
#include "engine/node.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::battle {
namespace {

// --- InlineFunction ---------------------------------------------------------------------------

TEST(InlineFunctionTest, SmallAndLargeCapturesCallMoveAndDestroyOnce) {
  auto alive = std::make_shared<int>(0);  // use_count tells how many copies of the capture live
  std::string log;
  {
    Release small = [alive, &log] { log += "s"; };  // 24 bytes: kept inline
    std::array<char, 64> big_payload{};
    big_payload[0] = 'b';
    Release big = [alive, &log, big_payload] { log += big_payload[0]; };  // on the heap
    EXPECT_EQ(alive.use_count(), 3);
    Release moved = std::move(small);
    EXPECT_FALSE(small);
    EXPECT_TRUE(moved);
    moved();
    big();
    Step wider = std::move(big);  // releases move into steps, inline or not
    EXPECT_FALSE(big);
    wider();
    Step adopted = std::move(moved);
    EXPECT_FALSE(moved);
    adopted();
    std::vector<Step> steps;
    for (int i = 0; i < 20; ++i) steps.emplace_back([alive, &log] { log += "."; });  // regrowth moves them
    for (const Step& s : steps) s();
    EXPECT_EQ(alive.use_count(), 23);
    adopted = nullptr;
    EXPECT_EQ(alive.use_count(), 22);
  }
  EXPECT_EQ(log, "sbbs" + std::string(20, '.'));
  EXPECT_EQ(alive.use_count(), 1);
}

TEST(InlineFunctionTest, EmptySourcesStayEmptyAndCallingEmptyDoesNothing) {
  Release none;
  none();
  EXPECT_FALSE(none);
  EXPECT_FALSE(Release(std::function<void()>()));
  EXPECT_FALSE(Step(Release()));
  void (*no_fn)() = nullptr;
  EXPECT_FALSE(Release(no_fn));
  int calls = 0;
  std::function<void()> fn = [&calls] { ++calls; };
  Step from_function = fn;
  from_function();
  EXPECT_EQ(calls, 1);
}

// --- PendingSteps -----------------------------------------------------------------------------

TEST(PendingStepsTest, AnIdRunsItsStepsInOrderOnceAndStepsMayAddSteps) {
  PendingSteps steps;
  std::string log;
  const auto a = steps.open();
  const auto b = steps.open();
  steps.add(a, [&] { log += "a1"; });
  steps.add(b, [&] { log += "b1"; });
  steps.add(a, [&] {
    log += "a2";
    steps.add(b, [&] { log += "b2"; });  // joins b while a runs
  });
  steps.run(a);
  EXPECT_EQ(log, "a1a2");
  steps.run(a);  // nothing left under a
  EXPECT_EQ(log, "a1a2");
  steps.run(b);
  EXPECT_EQ(log, "a1a2b1b2");
  EXPECT_EQ(steps.size(), 0u);
}

// Slots are reused as groups run: an id that has run must never reach the group that took its
// slot, and a group's later steps must survive the steps added while its first ones run.
TEST(PendingStepsTest, ReusedSlotsKeepGroupsApart) {
  PendingSteps steps;
  std::string log;
  const auto first = steps.open();
  steps.add(first, [&] { log += "1"; });
  steps.run(first);
  const auto second = steps.open();  // takes the freed slot
  steps.add(second, [&] { log += "2"; });
  steps.add(first, [&] { log += "stale"; });  // refused: `first` has run
  steps.run(first);
  EXPECT_EQ(log, "1");
  EXPECT_EQ(steps.size(), 1u);
  steps.run(second);
  EXPECT_EQ(log, "12");

  log.clear();
  const auto group = steps.open();
  PendingSteps::Id inner = 0;
  steps.add(group, [&] {
    log += "a";
    inner = steps.open();  // may take the slot the running group has just left
    steps.add(inner, [&] { log += "i"; });
    steps.add(inner, [&] { log += "j"; });
  });
  steps.add(group, [&] { log += "b"; });
  steps.add(group, [&] {
    log += "c";
    steps.run(inner);
  });
  steps.run(group);
  EXPECT_EQ(log, "abcij");
  EXPECT_EQ(steps.size(), 0u);
}

// A step runs in its slot: growing the pool while it runs must not move the step (nor its
// captures) under it, and a step that refuses to be made (an empty one) takes no place.
TEST(PendingStepsTest, ARunningStepKeepsItsCapturesWhileThePoolGrows) {
  PendingSteps steps;
  std::string log;
  std::vector<PendingSteps::Id> later;
  struct Fixture {
    PendingSteps& steps;
    std::string& log;
    std::vector<PendingSteps::Id>& later;
  } fixture{steps, log, later};
  auto grow = [&fixture, word = std::string("a long capture that lives in the step")] {
    for (int i = 0; i < 300; ++i) {
      fixture.later.push_back(fixture.steps.open());
      fixture.steps.add(fixture.later.back(), [&log = fixture.log] { log += "."; });
    }
    fixture.log += word;  // read after the pool has grown many times over
  };
  static_assert(sizeof(grow) <= Step::capacity);  // kept inside the slot, not on the heap
  const auto group = steps.open();
  steps.add(group, std::move(grow));
  steps.add(group, Step());
  steps.add(group, Release());
  EXPECT_EQ(steps.size(), 1u);
  steps.run(group);
  EXPECT_EQ(log, "a long capture that lives in the step");
  EXPECT_EQ(steps.size(), 300u);
  for (const auto id : later) steps.run(id);
  EXPECT_EQ(log.size(), std::string("a long capture that lives in the step").size() + 300);
  EXPECT_EQ(steps.size(), 0u);
}

TEST(PendingStepsTest, TimedStepsRunAtTheirGameTimeInOrderAndGoWithTheirOwner) {
  engine::SceneTree tree;
  PendingSteps steps;
  auto* owner = tree.root().make_child<engine::Node>("Owner");
  auto* doomed = tree.root().make_child<engine::Node>("Doomed");
  std::vector<std::pair<std::string, double>> fired;
  auto note = [&](std::string what) { return [&fired, &tree, what] { fired.emplace_back(what, tree.game_time()); }; };
  steps.after(*owner, 0.5, note("late"));
  steps.after(*owner, 0.2, note("early"));
  steps.after(*owner, 0.5, note("late, added after"));
  steps.after(*doomed, 0.3, note("doomed"));
  doomed->queue_free();
  tree.run_until_idle();
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0], (std::pair<std::string, double>{"early", 0.2}));
  EXPECT_EQ(fired[1].first, "late");
  EXPECT_EQ(fired[2].first, "late, added after");
  EXPECT_DOUBLE_EQ(fired[2].second, 0.5);
  EXPECT_EQ(steps.size(), 1u);  // the dropped timer's step waits until the queue goes
}

// --- UnitRef ----------------------------------------------------------------------------------

TEST(UnitRefTest, ReadsNullOnceItsFighterIsGoneEvenWhenANewOneTakesTheSlot) {
  auto first = std::make_unique<CombatStats>();
  const UnitRef to_first(first.get());
  const UnitRef copy = to_first;
  EXPECT_EQ(to_first.get(), first.get());
  EXPECT_TRUE(copy == first.get());
  first.reset();
  auto second = std::make_unique<CombatStats>();  // reuses the freed slot
  EXPECT_EQ(to_first.get(), nullptr);
  EXPECT_EQ(copy.get(), nullptr);
  EXPECT_FALSE(to_first);
  EXPECT_EQ(UnitRef(second.get()).get(), second.get());
  EXPECT_EQ(UnitRef().get(), nullptr);
  EXPECT_EQ(UnitRef(nullptr).get(), nullptr);
  // Many fighters at once grow the table; earlier references still resolve.
  std::vector<std::unique_ptr<CombatStats>> crowd;
  std::vector<UnitRef> refs;
  for (int i = 0; i < 200; ++i) {
    crowd.push_back(std::make_unique<CombatStats>());
    refs.emplace_back(crowd.back().get());
  }
  for (int i = 0; i < 200; ++i) EXPECT_EQ(refs[static_cast<size_t>(i)].get(), crowd[static_cast<size_t>(i)].get());
  EXPECT_EQ(UnitRef(second.get()).get(), second.get());
  static_assert(std::is_trivially_copyable_v<UnitRef> && sizeof(UnitRef) <= 8);
}

}  // namespace
}  // namespace torlune::battle
