/*
 * Exercises the scene tree's frame: screen changes, deferred calls, globals, input routing and the
 * flag that tells whether a frame has work to do. Most requests are queued first and carried out
 * by the next frame, so the tests check the state both before and after calling frame(). Nodes and
 * handlers append to a shared log, and the order of its entries is what many of the tests compare.
 * Work bound to a node is dropped once that node is being freed, whether it is a timer, a task, a
 * deferred call or an input handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "engine/task.hpp"
#include "headless_tree.hpp"

using namespace torlune;
using namespace torlune::engine;
using torlune::test::HeadlessTree;

namespace {

// Logs its own destruction as well as its start, so a test can see in which order the old screen
// goes and the new one comes, not just which one is left. The destructor writes through log, so
// the vector must still exist when the tree is torn down.
struct Screen : Node {
  std::vector<std::string>* log;
  Screen(std::string n, std::vector<std::string>* l) : Node(std::move(n)), log(l) {}
  ~Screen() override { log->push_back("destroyed " + name()); }
  void _ready() override { log->push_back("ready " + name()); }
};

}  // namespace

TEST(Screens, OldScreenFreedAtFrameEndBeforeTheNewOneIsMade) {
  std::vector<std::string> log;  // outlives the tree: nodes write to it while leaving
  HeadlessTree h;
  h.tree.register_screen("start/StartScreen", [&] {
    log.push_back("make start");
    return std::make_unique<Screen>("", &log);
  });
  h.tree.register_screen("lobby/MainLobby", [&] {
    log.push_back("make lobby");
    return std::make_unique<Screen>("Lobby", &log);
  });
  Node* service = h.add<Node>("Backend");  // global services stay across screens
  // True means that the request was accepted. The factory runs in the next frame, so there is no
  // current screen yet.
  EXPECT_TRUE(h.tree.change_screen("start/StartScreen"));
  EXPECT_EQ(h.tree.current_screen(), nullptr);
  h.frame();
  Node* first = h.tree.current_screen();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "StartScreen");
  EXPECT_EQ(h.tree.current_screen_name(), "start/StartScreen");
  // Index -1 is the last child: the screen was added behind the service node, which stays in
  // place.
  EXPECT_EQ(h.root().get_child(-1), first);

  Node* seen = nullptr;
  // Connected after the first screen was made, so seen can be set by the change to the lobby but
  // not by the earlier one.
  h.tree.screen_changed.connect([&](Node* s) { seen = s; });
  log.clear();
  EXPECT_FALSE(h.tree.change_screen("nope"));  // unknown: refused, nothing changes
  EXPECT_TRUE(h.tree.change_screen("lobby/MainLobby"));
  EXPECT_EQ(h.tree.current_screen(), first);  // still there until the frame ends
  EXPECT_TRUE(log.empty());
  h.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"destroyed StartScreen", "make lobby", "ready Lobby"}));
  EXPECT_EQ(seen, h.tree.current_screen());
  EXPECT_EQ(h.root().get_node("Backend"), service);
  EXPECT_EQ(h.root().get_node("StartScreen"), nullptr);

  // The last change of a frame wins.
  log.clear();
  // This request is replaced before the frame ends, so its factory is not called and no "make
  // start" is logged. The lobby is already current, yet asking for it again destroys it and builds
  // a new one.
  h.tree.change_screen("start/StartScreen");
  h.tree.change_screen("lobby/MainLobby");
  h.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"destroyed Lobby", "make lobby", "ready Lobby"}));
  // The names come back sorted, not in the order of registration, where the start screen was
  // first.
  EXPECT_EQ(h.tree.screen_names(), (std::vector<std::string>{"lobby/MainLobby", "start/StartScreen"}));
}

TEST(Screens, TasksAndTimersOfTheOldScreenDieWithIt) {
  std::vector<std::string> log;  // outlives the tree: nodes write to it while leaving
  HeadlessTree h;
  int late = 0;
  h.tree.register_screen("A", [&] {
    auto s = std::make_unique<Screen>("A", &log);
    return s;
  });
  h.tree.register_screen("B", [&] { return std::make_unique<Screen>("B", &log); });
  h.tree.change_screen("A");
  h.frame();
  Node* a = h.tree.current_screen();
  // This timer and the task's wait are both due at 0.5, inside the 1.0 advanced after the change
  // is requested. Either of them running would raise late.
  add_timer(a, 0.5, Repeat::No, [&] { ++late; });
  auto body = [&]() -> Task {
    co_await wait(a, 0.5);
    ++late;
  };
  start(a, body());
  h.tree.change_screen("B");
  h.advance(1.0);
  EXPECT_EQ(late, 0);
}

TEST(Deferred, RunsAfterProcessAndTimersInTheSameFrame) {
  // On each frame it logs its processing, defers a call bound to itself and from there defers
  // another one through the tree. The inner call is queued while the deferred phase is already
  // running and must be picked up before that phase ends.
  struct Worker : Node {
    std::vector<std::string>* log;
    explicit Worker(std::vector<std::string>* l) : log(l) {}
    void _process(double) override {
      log->push_back("process");
      call_deferred([this] {
        log->push_back("deferred");
        tree().call_deferred([this] { log->push_back("deferred again"); });  // same phase
      });
    }
  };
  std::vector<std::string> log;  // outlives the tree: nodes write to it while leaving
  HeadlessTree h;
  auto* w = h.add<Worker>(&log);
  // Short enough to fall due within a single frame step, so that processing, timer and deferred
  // calls all happen in one frame() call.
  add_timer(w, 0.01, Repeat::No, [&] { log.push_back("timer"); });
  h.frame();
  EXPECT_EQ(log, (std::vector<std::string>{"process", "timer", "deferred", "deferred again"}));
  // Owner-bound deferred calls are dropped when the owner goes first.
  log.clear();
  // Keeps _process from logging and deferring again, so any entry left in the log could come only
  // from the late call.
  w->set_process(false);
  w->call_deferred([&] { log.push_back("late"); });
  w->queue_free();
  h.frame();
  EXPECT_TRUE(log.empty());
  // Dropped calls do not count as run in the frame's statistics.
  EXPECT_EQ(h.tree.stats().deferred_calls, 0u);
}

TEST(Globals, SetGetTakeErase) {
  HeadlessTree h;
  SceneTree& t = h.tree;
  EXPECT_FALSE(t.has_global("hero_page_open"));
  // A missing key answers with the given default instead of failing.
  EXPECT_EQ(t.get_global("stage_map_chapter", 1), 1);
  // Strings and numbers share the one store.
  t.set_global("hero_page_open", "h_07");
  t.set_global("stage_map_chapter", 3);
  t.set_global("stage_map_chapter", 2);  // overwrite
  EXPECT_EQ(t.get_global("stage_map_chapter"), 2);
  EXPECT_EQ(t.take_global("hero_page_open"), "h_07");  // read once and removed
  EXPECT_FALSE(t.has_global("hero_page_open"));
  // The first take removed the key, so a second take gives a null value.
  EXPECT_TRUE(t.take_global("hero_page_open").is_null());
  EXPECT_TRUE(t.erase_global("stage_map_chapter"));
  // The result tells whether something was removed; erasing twice is harmless.
  EXPECT_FALSE(t.erase_global("stage_map_chapter"));
}

namespace {
// Records a call before accepting the event, so the node that stops the event is still in the log.
// The two flags let a test pick the stage at which it does so.
struct Listener : Node {
  std::vector<std::string>* log;
  bool eat_input = false;
  bool eat_unhandled = false;
  Listener(std::string n, std::vector<std::string>* l) : Node(std::move(n)), log(l) {}
  void _input(InputEvent& e) override {
    log->push_back("input " + name());
    if (eat_input) e.accept();
  }
  void _unhandled_input(InputEvent& e) override {
    log->push_back("unhandled " + name());
    if (eat_unhandled) e.accept();
  }
};
}  // namespace

TEST(InputRouting, StagesInOrderAndHandledStops) {
  using Stage = InputRouter::Stage;
  // Which stage marks the event handled, and the calls expected up to it.
  struct Case {
    std::string stopper;
    std::vector<std::string> want;
  };
  // The full path of one event. Nodes hear it in reverse tree order, B before A, and Gui handlers
  // run by falling priority. In the Unhandled stage the registered callback comes before the
  // nodes.
  const std::vector<std::string> all = {"filter",      "input B",     "input A",       "focus",
                                        "gui high",    "gui low",     "unhandled-cb",  "unhandled B",
                                        "unhandled A"};
  // Each list ends with its stopper, which logs before it accepts. begin() + 8 takes the first
  // eight entries, up to "unhandled B", and leaves out "unhandled A".
  const Case cases[] = {
      {"filter", {"filter"}},
      {"input B", {"filter", "input B"}},
      {"focus", {"filter", "input B", "input A", "focus"}},
      {"gui high", {"filter", "input B", "input A", "focus", "gui high"}},
      {"unhandled B", {all.begin(), all.begin() + 8}},
      {"", all},
  };
  for (const auto& c : cases) {
    std::vector<std::string> log;
    HeadlessTree h;
    auto* a = h.add<Listener>("A", &log);
    auto* b = h.add<Listener>("B", &log);  // later in tree order: hears first
    b->eat_input = c.stopper == "input B";
    b->eat_unhandled = c.stopper == "unhandled B";
    // Makes a handler that logs its tag and accepts the event if it is the stopper. The tag is
    // copied because the parameter does not outlive this call.
    auto handler = [&](std::string tag) {
      return [&, tag](InputEvent& e) {
        log.push_back(tag);
        if (tag == c.stopper) e.accept();
      };
    };
    InputRouter& r = h.tree.input();
    // Registered roughly backwards, low priority before high and the filter last, so the logged
    // order must come from stage and priority and not from registration.
    r.add_handler(Stage::Gui, a, handler("gui low"), 0);
    r.add_handler(Stage::Gui, a, handler("gui high"), 10);
    r.add_handler(Stage::Unhandled, a, handler("unhandled-cb"));
    r.add_handler(Stage::Focus, a, handler("focus"));
    // A null owner ties the handler to no node.
    r.add_handler(Stage::PreFilter, nullptr, handler("filter"));
    bool handled = h.click({5, 5});
    (void)handled;
    // click = press + release: the expected calls appear twice.
    std::vector<std::string> want = c.want;
    want.insert(want.end(), c.want.begin(), c.want.end());
    EXPECT_EQ(log, want) << "stopper " << c.stopper;
  }
}

TEST(InputRouting, HandlersGoWithTheirOwnerAndPausedNodesHearNothing) {
  std::vector<std::string> log;  // outlives the tree: nodes write to it while leaving
  HeadlessTree h;
  auto* tutorial = h.add<Listener>("Tutorial", &log);
  int filtered = 0;
  h.tree.input().add_handler(InputRouter::Stage::PreFilter, tutorial, [&](InputEvent& e) {
    ++filtered;
    // as() gives null when the event is of another type, so one handler can tell kinds of events
    // apart.
    if (auto* k = e.as<KeyEvent>()) {
      EXPECT_EQ(k->keycode, keys::F11);
      EXPECT_TRUE(k->has(mods::CTRL));
      EXPECT_EQ(e.as<TouchEvent>(), nullptr);
    }
  });
  h.tap_key(keys::F11, mods::CTRL);
  // A tap is a press and a release, so the handler counts two events.
  EXPECT_EQ(filtered, 2);
  tutorial->queue_free();
  h.frame();
  h.type_text("สวัสดี");
  // The owner is gone, so the typed text reaches no handler and the count stays at 2.
  EXPECT_EQ(filtered, 2);
  EXPECT_EQ(h.tree.input().handler_count(InputRouter::Stage::PreFilter), 0u);

  auto* game = h.add<Listener>("Game", &log);
  h.tree.set_paused(true);
  log.clear();
  // While the tree is paused a node with the default process mode gets no input at all.
  h.move_to({3, 4});
  EXPECT_TRUE(log.empty());
  game->set_process_mode(ProcessMode::Always);
  // A press without a release, so each stage logs once. The listener accepts nothing, hence the
  // event goes on to the unhandled stage.
  h.touch(0, {1, 1}, true);
  EXPECT_EQ(log, (std::vector<std::string>{"input Game", "unhandled Game"}));
}

TEST(InputRouting, QueuedEventsAreRoutedInTheFrame) {
  HeadlessTree h;
  std::vector<Vec2> seen;
  h.tree.input().add_handler(InputRouter::Stage::Gui, nullptr, [&](InputEvent& e) {
    if (e.is_pointer()) seen.push_back(e.position());
  });
  auto ev = std::make_unique<PointerWheelEvent>();
  ev->pos = {7, 8};
  ev->delta = {0, 1};
  // Hands the event over to the tree; ev is empty afterwards.
  h.tree.push_input(std::move(ev));
  EXPECT_TRUE(seen.empty());
  h.frame();
  EXPECT_EQ(seen, std::vector<Vec2>{Vec2(7, 8)});
  EXPECT_EQ(h.tree.stats().input_events, 1u);
}

namespace {
Task wait_frame(Node* n, int* resumed) {
  co_await next_frame(n);
  ++*resumed;
}
// The first parameter is a signal and not a node, so this task has to be started with an explicit
// owner. The signal must outlive the wait.
Task wait_signal(Signal<>* s, int* resumed) {
  co_await *s;
  ++*resumed;
}
}  // namespace

// has_frame_work() keeps one bit per frame queue; each kind of queued work must show until the
// frame has run it (work queued again inside its own phase runs in that phase too), and no more.
TEST(FrameWork, ShowsEachQueueUntilItsPhaseRan) {
  struct Case {
    const char* name;
    // Queues one piece of work and makes the counter go up exactly once. Where the work has no
    // callback of its own, as with queue_free, a screen change or an input event, the lambda
    // counts directly.
    std::function<void(HeadlessTree&, Node*, int*)> queue;
    int frames;  // frames until the queue is empty again
  };
  // Shared by the cases and declared ahead of the loop, so it outlives each tree and the task that
  // waits on it.
  Signal<> poke;
  const std::vector<Case> cases = {
      {"deferred call", [](HeadlessTree& h, Node*, int* ran) { h.tree.call_deferred([ran] { ++*ran; }); }, 1},
      {"deferred call queueing another",
       [](HeadlessTree& h, Node* n, int* ran) {
         // The outer call is bound to the node and queues a second one while it runs. One frame
         // must be enough for both.
         n->call_deferred([&h, ran] { h.tree.call_deferred([ran] { ++*ran; }); });
       },
       1},
      {"queue_free", [](HeadlessTree&, Node* n, int* ran) { n->queue_free(), ++*ran; }, 1},
      {"screen change", [](HeadlessTree& h, Node*, int* ran) { h.tree.change_screen("Plain"), ++*ran; }, 1},
      {"queued input",
       [](HeadlessTree& h, Node*, int* ran) {
         h.tree.push_input(std::make_unique<PointerWheelEvent>());
         ++*ran;
       },
       1},
      {"task waiting for the next frame", [](HeadlessTree&, Node* n, int* ran) { start(n, wait_frame(n, ran)); }, 1},
      {"task woken by a signal",
       [&poke](HeadlessTree&, Node* n, int* ran) {
         start(n, wait_signal(&poke, ran));
         // Wakes the task but does not resume it here; the pending resume is the work that the
         // flag has to show.
         poke.emit();
       },
       1},
  };
  for (const Case& c : cases) {
    HeadlessTree h;
    h.tree.register_screen("Plain", [] { return std::make_unique<Node>(); });
    h.frame();
    Node* n = h.add<Node>("Worker");
    // Runs whatever the set-up queued, so that the flag seen below comes from the case itself.
    h.frame();
    ASSERT_FALSE(h.tree.has_frame_work()) << c.name;
    int ran = 0;
    c.queue(h, n, &ran);
    EXPECT_TRUE(h.tree.has_frame_work()) << c.name;
    for (int i = 0; i < c.frames; ++i) h.frame();
    EXPECT_FALSE(h.tree.has_frame_work()) << c.name;
    EXPECT_EQ(ran, 1) << c.name;
    // Nothing left over for a fast-forward either: it ends at once without a frame.
    const std::uint64_t frame = h.tree.frame();
    EXPECT_TRUE(h.run_until_idle());
    EXPECT_EQ(h.tree.frame(), frame) << c.name;
  }
}
