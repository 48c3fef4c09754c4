/*
 * Drives coroutine tasks over a headless tree and checks when they run, when they resume and when
 * their frames are destroyed. A task gets its owner node either from its own first parameter or
 * from the node passed to start(), runs at once up to its first suspension and is later resumed by
 * the tree's frames. The tests move the clock with advance() or frame() and read progress from
 * logs and counters that the coroutine bodies change. Freeing the owner or cancelling destroys the
 * suspended frame, which a guard object inside the coroutine makes visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/reply.hpp"
#include "engine/task.hpp"
#include "headless_tree.hpp"
#include "platform/main_queue.hpp"

using namespace torlune::engine;
using torlune::test::HeadlessTree;

namespace {

// Sets a flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
  // Must point to a flag that outlives the coroutine frame, since the destructor writes through
  // it.
  bool* gone;
  ~FrameGuard() { *gone = true; }
};

struct Popup : Node {
  std::vector<std::string> log;
  bool busy = false;
  Signal<int, std::string> answered;

  // The implicit this is the first parameter here, so start() needs no separate node. Each log
  // entry marks how far the body got, and busy stays true across both suspensions.
  Task flow(double seconds) {
    busy = true;
    log.push_back("start");
    co_await wait(this, seconds);
    log.push_back("waited");
    auto [code, text] = co_await answered;
    log.push_back("answer " + std::to_string(code) + " " + text);
    busy = false;
  }
};

// A free coroutine whose first parameter is its node.
Task blink(Node* self, int* count) {
  for (int i = 0; i < 3; ++i) {
    // Counts real seconds, so count becomes 1 at 0.5, 2 at 1.0 and would become 3 at 1.5.
    co_await wait_real(self, 0.5);
    ++*count;
  }
}

}  // namespace

TEST(TaskFlow, AFirstNodeParameterIsTheOwner) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  int count = 0;
  TaskRef t = start(blink(n, &count));
  EXPECT_TRUE(t.running());
  h.advance(1.0);
  EXPECT_EQ(count, 2);
  // The third wait is pending at this point; freeing the node must keep it from adding to count.
  n->queue_free();
  h.advance(1.0);
  EXPECT_EQ(count, 2);
  // Without any owner a task is refused (and destroyed unrun).
  auto orphan = [&]() -> Task {
    // Stands before any suspension, so an unchanged count proves that the body was not even
    // entered.
    ++count;
    co_return;
  };
  EXPECT_FALSE(start(orphan()).running());
  EXPECT_EQ(count, 2);
}

TEST(TaskFlow, RunsToFirstSuspensionAtOnceThenResumesInTheLoop) {
  HeadlessTree h;
  auto* p = h.add<Popup>();
  TaskRef t = start(p->flow(0.9));  // a member coroutine knows its node
  EXPECT_TRUE(p->busy);  // ran synchronously up to the wait
  EXPECT_EQ(p->log, std::vector<std::string>{"start"});
  // 0.89 stops just short of the 0.9 wait; the next 0.02 takes the clock to 0.91, past it.
  h.advance(0.89);
  EXPECT_EQ(p->log.size(), 1u);
  h.advance(0.02);
  EXPECT_EQ(p->log.back(), "waited");
  p->answered.emit(7, "ok");
  // Not resumed inside emit: only at the next safe point of the frame loop.
  EXPECT_EQ(p->log.back(), "waited");
  EXPECT_TRUE(t.running());
  h.frame();
  EXPECT_EQ(p->log.back(), "answer 7 ok");
  EXPECT_FALSE(p->busy);
  EXPECT_FALSE(t.running());
}

TEST(TaskOwnership, NeverResumesAfterItsNodeIsFreed) {
  HeadlessTree h;
  Node* w = h.add<Node>();
  int after = 0;
  bool gone = false;
  // The closure is kept in a local because a coroutine's captures stay in the closure object, not
  // in the coroutine frame. A temporary lambda would be gone after the first suspension and leave
  // them dangling.
  auto run = [&]() -> Task {
    FrameGuard g{&gone};
    co_await wait(w, 1.0);
    ++after;
  };
  start(w, run());
  h.advance(0.5);
  w->queue_free();
  // The wait falls due in the very frame the node is freed: it must not resume.
  h.advance(1.0);
  EXPECT_EQ(after, 0);
  EXPECT_TRUE(gone);
  // The wait's scheduler entry has to go with the task, or it would later point at a destroyed
  // frame.
  EXPECT_EQ(h.tree.scheduler().size(), 0u);
}

TEST(TaskOwnership, FrameDestroyedWhenNodeFreedAndLocalsRunTheirDestructors) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  bool gone = false;
  int resumed = 0;
  Signal<> never;
  auto body = [&](Node* self) -> Task {
    FrameGuard g{&gone};
    co_await never;
    ++resumed;
  };
  start(n, body(n));
  h.frame();
  EXPECT_FALSE(gone);
  n->queue_free();
  never.emit();  // the owner is going: this wake-up is ignored
  h.frame();
  EXPECT_TRUE(gone);
  EXPECT_EQ(resumed, 0);
  // Destroying the frame also takes the waiter's connection out of the signal.
  EXPECT_EQ(never.connection_count(), 0u);
}

TEST(TaskOwnership, CancelDestroysTheFrame) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  bool gone = false;
  int resumed = 0;
  auto body = [&]() -> Task {
    FrameGuard g{&gone};
    co_await wait(n, 1.0);
    ++resumed;
  };
  TaskRef t = start(n, body());
  t.cancel();
  // Checked with no frame in between: cancel() destroys the coroutine frame before it returns.
  EXPECT_TRUE(gone);
  EXPECT_FALSE(t.running());
  h.advance(2.0);
  EXPECT_EQ(resumed, 0);
}

TEST(TaskAwaits, NestedTasksValuesRepliesAndFrames) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  std::vector<std::string> log;
  Reply<std::string> reply;
  // base is taken by value, so it lives in the coroutine frame and is still valid after the wait.
  // The inner task returns 21 * 2 = 42 to the awaiting body.
  auto pick = [&](int base) -> TaskOf<int> {
    co_await wait(n, 0.5);
    co_return base * 2;
  };
  auto body = [&]() -> Task {
    int v = co_await pick(21);
    log.push_back("picked " + std::to_string(v) + " at " + std::to_string(h.tree.game_time()));
    std::string r = co_await reply;
    log.push_back("reply " + r);
    std::uint64_t f = h.tree.frame();
    co_await next_frame(n);
    log.push_back("frames " + std::to_string(h.tree.frame() - f));
    co_await wait_real(n, 0.25);
    log.push_back("real");
  };
  start(n, body());
  // Set after the wait was queued and still applied to it: 0.5 game seconds pass in 0.25 real
  // seconds at x2.
  h.tree.set_time_scale(2);
  h.advance(0.25);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "picked 42 at 0.500000");
  // The backend answers from a worker: through the main queue, resumed in the next frame.
  torlune::platform::MainQueue::instance().post([reply]() mutable { reply.resolve("ok"); });
  h.frame();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "reply ok");
  h.frame();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "frames 1");
  h.advance(0.2);  // real time: the x2 scale does not speed it up
  EXPECT_EQ(log.size(), 3u);
  h.advance(0.05);
  EXPECT_EQ(log.back(), "real");
}

TEST(TaskAwaits, ResolvedReplyDoesNotSuspendAndThenIsOwnerBound) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  Node* gone_soon = h.add<Node>();
  int got = 0;
  auto body = [&]() -> Task { got = co_await Reply<int>::resolved(5); };
  start(n, body());
  // No frame has run yet: start() carried the body straight through the await to its end.
  EXPECT_EQ(got, 5);
  Reply<int> r;
  int a = 0, b = 0;
  r.then(n, [&](const int& v) { a = v; });
  r.then(gone_soon, [&](const int& v) { b = v; });
  // The pending free is enough to silence this node's callback, although no frame runs before
  // resolve(). The callback of n is called inside resolve(), as the check of a right after it
  // shows.
  gone_soon->queue_free();
  r.resolve(9);
  r.resolve(10);  // the first answer wins
  EXPECT_EQ(a, 9);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(r.value(), 9);
}

TEST(TaskAwaits, SignalOfOneArgumentAndManyWaiters) {
  HeadlessTree h;
  Node* n = h.add<Node>();
  Signal<int> s;
  std::vector<int> got;
  // A signal with one argument yields the plain value, not a tuple to unpack.
  auto body = [&]() -> Task { got.push_back(co_await s); };
  start(n, body());
  start(n, body());
  s.emit(4);
  s.emit(5);  // both already woke with the first value
  h.frame();
  EXPECT_EQ(got, (std::vector<int>{4, 4}));
}

TEST(TaskPause, WaitsFollowTheNodesProcessMode) {
  HeadlessTree h;
  Node* plain = h.add<Node>("Plain");
  Node* menu = h.add<Node>("Menu");
  menu->set_process_mode(ProcessMode::WhenPaused);
  std::vector<std::string> log;
  auto body = [&](Node* who, std::string tag) -> Task {
    co_await wait(who, 1.0);
    log.push_back(tag);
  };
  start(plain, body(plain, "plain"));
  start(menu, body(menu, "menu"));
  h.tree.set_paused(true);
  // The menu's wait runs during these 1.5 paused seconds and ends at 1.0. The plain wait keeps its
  // whole second, which the advance after unpausing uses up.
  h.advance(1.5);
  EXPECT_EQ(log, std::vector<std::string>{"menu"});
  h.tree.set_paused(false);
  h.advance(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"menu", "plain"}));
}

TEST(TaskFastForward, AHeadlessFightOfManyWaitsRunsInFewFrames) {
  HeadlessTree h;
  Node* battle = h.add<Node>();
  int turns = 0;
  auto fight = [&]() -> Task {
    for (int i = 0; i < 200; ++i) {
      co_await wait(battle, 0.9);
      ++turns;
    }
  };
  h.tree.set_time_scale(4);
  start(battle, fight());
  std::uint64_t f0 = h.tree.frame();
  EXPECT_TRUE(h.run_until_idle());
  EXPECT_EQ(turns, 200);
  EXPECT_NEAR(h.tree.game_time(), 180.0, 1e-6);
  // One frame per wait plus one spare. At 60 frames a second the 200 * 0.9 = 180 game seconds
  // would take 45 real seconds at x4, or 2700 frames.
  EXPECT_LE(h.tree.frame() - f0, 201u);
}
