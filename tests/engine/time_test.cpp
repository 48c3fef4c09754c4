/*
 * Checks that timers and tweens fire in the right order and at the right real instants when game
 * time and real time run at different rates. Callbacks record a label together with the tree's
 * real clock, and the recorded list is compared with instants worked out by hand. One call to
 * advance() may cross many deadlines, and changes of speed, pause or timers made by a callback
 * must count for the rest of that same span. Owner lifetime, pausing and the fast-forward that
 * jumps between deadlines are covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"
#include "headless_tree.hpp"

using namespace torlune::engine;
using torlune::test::HeadlessTree;

namespace {

struct Event {
  std::string what;
  double real;
  // Labels must match exactly, while instants get a tolerance because they come from sums and
  // divisions of doubles.
  bool operator==(const Event& o) const { return what == o.what && std::fabs(real - o.real) < 1e-9; }
};
// Lets gtest print an event as label@seconds when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Event& e) { return os << e.what << "@" << e.real; }

}  // namespace

// Game-time timers at 1.0 and 2.0 game seconds, real-time timers at 0.3 and 0.75 real seconds,
// one repeating game timer of 0.5, all inside one advance: the order and the real instants must
// follow the time scale exactly.
TEST(TimerOrder, GameAndRealDeadlinesInterleaveAtScales124) {
  struct Case {
    double scale;
    std::vector<Event> want;
  };
  // A game deadline d falls at d / scale real seconds, a real one stays where it is. At scale 2
  // game1 comes at 1.0 / 2 = 0.5 and the repeating timer at each 0.25, while real0.3 remains at
  // 0.3.
  const Case cases[] = {
      {1, {{"real0.3", 0.3}, {"rep", 0.5}, {"real0.75", 0.75}, {"game1", 1.0}, {"rep", 1.0}, {"rep", 1.5},
           {"game2", 2.0}, {"rep", 2.0}}},
      {2, {{"rep", 0.25}, {"real0.3", 0.3}, {"game1", 0.5}, {"rep", 0.5}, {"real0.75", 0.75}, {"rep", 0.75},
           {"game2", 1.0}, {"rep", 1.0}, {"rep", 1.25}, {"rep", 1.5}, {"rep", 1.75}, {"rep", 2.0}}},
      {4, {{"rep", 0.125}, {"game1", 0.25}, {"rep", 0.25}, {"real0.3", 0.3}, {"rep", 0.375}, {"game2", 0.5},
           {"rep", 0.5}}},
  };
  for (const auto& c : cases) {
    HeadlessTree h;
    Node* n = h.add<Node>("N");
    std::vector<Event> got;
    // The label is copied into the inner lambda because the parameter w is gone once rec returns;
    // the tree and the list are held by reference.
    auto rec = [&](std::string w) { return [&, w] { got.push_back({w, h.tree.real_time()}); }; };
    h.tree.set_time_scale(c.scale);
    add_timer(n, 2.0, Repeat::No, rec("game2"));  // created first: wins ties with the repeating one
    add_timer(n, 1.0, Repeat::No, rec("game1"));
    add_real_timer(n, 0.75, Repeat::No, rec("real0.75"));
    add_real_timer(n, 0.3, Repeat::No, rec("real0.3"));
    TimerHandle rep = add_timer(n, 0.5, Repeat::Yes, rec("rep"));
    // At scale 4 half a real second already covers 2.0 game seconds, enough for game2. The 0.75
    // real timer lies beyond that span and so is absent from the expected list.
    h.advance(c.scale == 4 ? 0.5 : 2.0);
    rep.cancel();
    // Ties at one instant: the earlier created timer first ("game1" before "rep").
    EXPECT_EQ(got, c.want) << "scale " << c.scale;
  }
}

TEST(TimerOrder, ATimerMadeInACallbackFallsDueInsideTheSameSpan) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  std::vector<Event> got;
  add_timer(n, 0.5, Repeat::No, [&] {
    got.push_back({"first", h.tree.real_time()});
    // Counts from the instant of the running callback, not from the end of the span: 0.5 + 0.2 =
    // 0.7, which puts it ahead of the older timer at 0.8.
    add_timer(n, 0.2, Repeat::No, [&] { got.push_back({"chained", h.tree.real_time()}); });
  });
  add_timer(n, 0.8, Repeat::No, [&] { got.push_back({"last", h.tree.real_time()}); });
  h.advance(1.0);
  EXPECT_EQ(got, (std::vector<Event>{{"first", 0.5}, {"chained", 0.7}, {"last", 0.8}}));
}

TEST(TimerOrder, RepeatsDoNotDriftAndCanBeCancelledFromInside) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  int ticks = 0;
  add_timer(n, 0.1, Repeat::Yes, [&] { ++ticks; });
  h.advance(100.0);
  // 0.1 has no exact binary form, so adding it up a thousand times drifts. The tick due right at
  // 100.0 must still be counted.
  EXPECT_EQ(ticks, 1000);
  h.advance_frames(1.0);  // the same at 60 frames a second
  EXPECT_EQ(ticks, 1010);

  int self_ticks = 0;
  // Declared before it is assigned so that the callback can capture it by reference and cancel its
  // own timer. The third tick comes at 0.75, and the rest of the 5 seconds adds none.
  TimerHandle t;
  t = add_timer(n, 0.25, Repeat::Yes, [&] {
    if (++self_ticks == 3) t.cancel();
  });
  h.advance(5.0);
  EXPECT_EQ(self_ticks, 3);
  EXPECT_FALSE(t.active());
}

TEST(TimerOrder, SpeedAndPauseChangedByACallbackTakeEffectMidSpan) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  std::vector<Event> got;
  add_timer(n, 1.0, Repeat::No, [&] {
    got.push_back({"speed x2", h.tree.real_time()});
    h.tree.set_time_scale(2);
  });
  add_timer(n, 2.0, Repeat::No, [&] { got.push_back({"game2", h.tree.real_time()}); });  // 1 + 1/2
  add_real_timer(n, 1.75, Repeat::No, [&] {
    got.push_back({"pause", h.tree.real_time()});
    h.tree.set_paused(true);
  });
  add_timer(n, 3.0, Repeat::No, [&] { got.push_back({"game3", h.tree.real_time()}); });
  h.advance(10.0);
  EXPECT_EQ(got, (std::vector<Event>{{"speed x2", 1.0}, {"game2", 1.5}, {"pause", 1.75}}));
  // 1.0 at normal speed plus 0.75 * 2 until the pause at real 1.75 makes 2.5. The timer at game
  // 3.0 therefore stays silent for the rest of the 10 seconds.
  EXPECT_DOUBLE_EQ(h.tree.game_time(), 2.5);
}

TEST(TimerPause, GameTimersStopRealTimersAndPauseProofNodesGoOn) {
  HeadlessTree h;
  Node* plain = h.add<Node>("Plain");
  Node* menu = h.add<Node>("Menu");
  menu->set_process_mode(ProcessMode::Always);
  std::vector<std::string> got;
  add_timer(plain, 1.0, Repeat::No, [&] { got.push_back("game"); });
  add_real_timer(plain, 1.0, Repeat::No, [&] { got.push_back("real"); });
  add_timer(menu, 1.0, Repeat::No, [&] { got.push_back("menu"); });
  h.advance(0.5);
  h.tree.set_paused(true);
  // Both the real timer and the menu's timer have 0.5 left and fire together, in the order of
  // their creation. The menu's timer goes on although game_time() itself stands still at 0.5.
  h.advance(1.0);
  EXPECT_EQ(got, (std::vector<std::string>{"real", "menu"}));
  EXPECT_DOUBLE_EQ(h.tree.game_time(), 0.5);
  h.tree.set_paused(false);
  // The plain game timer had used 0.5 before the pause: 0.99 is still short of its deadline, 1.01
  // is past it.
  h.advance(0.49);
  EXPECT_EQ(got.size(), 2u);
  h.advance(0.02);
  EXPECT_EQ(got.back(), "game");
  // Time scale 0 freezes game time like a pause.
  h.tree.set_time_scale(0);
  bool fired = false;
  add_timer(plain, 0.1, Repeat::No, [&] { fired = true; });
  h.advance(10);
  EXPECT_FALSE(fired);
  // With game time frozen the remaining timer can't fall due, so the distance to the next deadline
  // is infinite.
  EXPECT_TRUE(std::isinf(h.tree.next_deadline_in()));
}

TEST(TimerOwner, FreedOwnerCancelsAndHandlesReportIt) {
  HeadlessTree h;
  Node* owner = h.add<Node>();
  int calls = 0;
  TimerHandle t = add_timer(owner, 1.0, Repeat::Yes, [&] { ++calls; });
  h.advance(1.0);
  EXPECT_EQ(calls, 1);
  // After firing, a repeating timer has its full period ahead of it again.
  EXPECT_NEAR(t.time_left(), 1.0, 1e-9);
  owner->queue_free();
  h.advance(5.0);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t.active());
  // Outside a tree nothing is scheduled.
  Node loose;
  EXPECT_FALSE(add_timer(&loose, 1.0, Repeat::No, [] {}).active());
}

TEST(TweenClock, PropertyFollowsScaleAndPauseRealTweensDoNot) {
  struct Case {
    double scale;
    bool paused_midway;
    double want_game;  // value of the game-time tween after 0.25 s + 0.25 s
    double want_real;
  };
  // The tweens rise by 10 per second over one second. At x2 the game tween covers 1.0 game second
  // in 0.5 real and reaches 10; at x4 it is held at 10. With a pause halfway it keeps its first
  // quarter second: 2.5 at x1 and 5 at x2.
  const Case cases[] = {{1, false, 5, 5}, {2, false, 10, 5}, {4, false, 10, 5}, {1, true, 2.5, 5}, {2, true, 5, 5}};
  for (const auto& c : cases) {
    HeadlessTree h;
    Node* n = h.add<Node>();
    // -1 lies outside the tweened range 0 to 10, so a tween that did not run at all would show.
    double game_v = -1, real_v = -1;
    create_tween(n).tween_method<double>([&](double v) { game_v = v; }, 0.0, 10.0, 1.0);
    create_tween(n).set_real_time().tween_method<double>([&](double v) { real_v = v; }, 0.0, 10.0, 1.0);
    h.tree.set_time_scale(c.scale);
    h.advance(0.25);
    if (c.paused_midway) h.tree.set_paused(true);
    h.advance(0.25);
    EXPECT_NEAR(game_v, c.want_game, 1e-9) << c.scale << " " << c.paused_midway;
    EXPECT_NEAR(real_v, c.want_real, 1e-9);
  }
}

TEST(TweenClock, CallbacksInterleaveWithTimersInOneSpan) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  std::vector<Event> got;
  h.tree.set_time_scale(2);
  auto& tw = create_tween(n);
  tw.tween_interval(1.0);  // 0.5 s real at x2
  tw.tween_callback([&] { got.push_back({"tween", h.tree.real_time()}); });
  tw.tween_interval(0.5);
  tw.finished.connect([&] { got.push_back({"finished", h.tree.real_time()}); });
  add_timer(n, 0.8, Repeat::No, [&] { got.push_back({"timer0.8", h.tree.real_time()}); });
  add_real_timer(n, 0.6, Repeat::No, [&] { got.push_back({"real0.6", h.tree.real_time()}); });
  h.advance(2.0);
  // Game times halve at x2: the timer at 0.8 / 2 = 0.4, the callback at 1.0 / 2 = 0.5, the end of
  // the tween at 1.5 / 2 = 0.75. The real timer keeps its 0.6.
  EXPECT_EQ(got, (std::vector<Event>{{"timer0.8", 0.4}, {"tween", 0.5}, {"real0.6", 0.6}, {"finished", 0.75}}));
}

TEST(FastForward, JumpsFromDeadlineToDeadline) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  int fired = 0;
  for (int i = 1; i <= 50; ++i) add_timer(n, i * 100.0, Repeat::No, [&] { ++fired; });
  std::uint64_t before = h.tree.frame();
  EXPECT_TRUE(h.run_until_idle(1e6));
  EXPECT_EQ(fired, 50);
  EXPECT_DOUBLE_EQ(h.tree.game_time(), 5000.0);
  EXPECT_LE(h.tree.frame() - before, 52u);  // about one frame per deadline, not 60 per second
  // A repeating timer keeps the tree busy: the limit answers false.
  add_timer(n, 1.0, Repeat::Yes, [] {});
  EXPECT_FALSE(h.run_until_idle(10.0));
  int n_done = 0;
  add_timer(n, 3.0, Repeat::No, [&] { n_done = 1; });
  // The repeating timer is still active, so this run has to end on a condition rather than on the
  // tree going idle.
  EXPECT_TRUE(h.tree.run_until([&] { return n_done == 1; }, 100.0));
}

// Late in a long run the real clock is too coarse for the step to a game-time deadline at a high
// time scale; fast-forward must still reach every deadline instead of stalling on it.
TEST(FastForward, ReachesDeadlinesLateInALongRunAtHighSpeed) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  // Between 64 and 128 neighbouring doubles are about 1.4e-14 apart, and at scale 4 a real step is
  // a quarter of the game step it stands for.
  h.tree.advance(83.0);
  h.tree.set_time_scale(4.0);
  int fired = 0;
  // A named std::function, captured by reference, so that the callback can schedule itself again.
  // Every third gap is 1.05 and the others 0.3; the chain ends when fired reaches 2000.
  std::function<void()> next = [&] {
    if (++fired < 2000) add_timer(n, fired % 3 == 0 ? 1.05 : 0.3, Repeat::No, next);
  };
  add_timer(n, 0.5, Repeat::No, next);
  EXPECT_TRUE(h.run_until_idle(1e6));
  EXPECT_EQ(fired, 2000);
}
