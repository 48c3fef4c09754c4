/*
 * Runs HeadlessLoop against a clock moved by hand, so frame counts, tree time and exit codes are
 * checked without real waiting.
 */
#include "app/headless_loop.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene_tree.hpp"

using torlune::app::HeadlessLoop;
using namespace torlune::engine;

namespace {
// Sleeping moves the time forward at once; `lag` adds a stall to every wait.
struct ManualClock : HeadlessLoop::Clock {
  // Starts away from zero, so a loop that compared now() itself with quit_after, instead of the
  // time since its start, would stop too early.
  double t = 100.0;
  double lag = 0;
  std::vector<double> waits;
  double now() override { return t; }
  void sleep_until(double when) override {
    waits.push_back(when);
    // A moment already past leaves the time as it is; the clock never runs backwards.
    if (when > t) t = when;
    t += lag;
  }
};
}  // namespace

TEST(HeadlessLoop, StopsAfterFramesOrTimeAtSixtyFramesASecond) {
  {
    SceneTree tree;
    ManualClock clock;
    HeadlessLoop::Limits limits;
    limits.frames = 5;
    EXPECT_EQ(HeadlessLoop::run(tree, limits, clock), 0);
    EXPECT_EQ(tree.frame(), 5u);
    EXPECT_NEAR(tree.real_time(), 5.0 / 60.0, 1e-9);
  }
  {
    SceneTree tree;
    ManualClock clock;
    HeadlessLoop::Limits limits;
    limits.quit_after = 2.0;
    HeadlessLoop::run(tree, limits, clock);
    // 2 s at 60 frames a second is 120 frames; one frame either way allows for rounding in the
    // summed steps.
    EXPECT_NEAR(static_cast<double>(tree.frame()), 120.0, 1.0);
    EXPECT_NEAR(tree.real_time(), 2.0, 1.0 / 60.0 + 1e-9);
  }
}

TEST(HeadlessLoop, TreeQuitEndsWithItsCodeAndStallsAreCapped) {
  SceneTree tree;
  ManualClock clock;
  clock.lag = 3.0;  // every frame takes 3 s: the tree never leaps more than max_frame
  tree.add_timer(nullptr, 0.6, Repeat::No, [&] { tree.quit(3); });
  HeadlessLoop::Limits limits;
  // A backstop far beyond the expected three frames: should the timer never fire, the run still
  // ends, with 0 instead of 3.
  limits.frames = 100;
  EXPECT_EQ(HeadlessLoop::run(tree, limits, clock), 3);
  EXPECT_EQ(tree.frame(), 3u);  // 0.25 + 0.25 + 0.25 >= 0.6
}
