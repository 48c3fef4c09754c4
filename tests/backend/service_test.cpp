// The service as a whole: start-up order, the two timers, the children made by factories, and
// the reply type that screens wait on.
#include <gtest/gtest.h>

#include <coroutine>

#include "backend_net.hpp"
#include "backend/backend_host.hpp"
#include "engine/task.hpp"
#include "headless_tree.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::rpc;
using test::FakeReply;
namespace sb = test::supabase;

struct Recorder : engine::Node {
  Recorder(std::vector<std::string>& log, std::string name) : engine::Node(name), log(log) { log.push_back(name); }
  std::vector<std::string>& log;
};

TEST(Service, StartMakesTheChildrenInOrder) {
  BackendNet net;
  auto& be = net.backend();
  std::vector<std::string> made;
  const std::pair<Backend::Child, const char*> order[] = {
      {Backend::Child::Tutorial, "tutorial"},        {Backend::Child::UpdateWatcher, "watcher"},
      {Backend::Child::ShoutBanner, "banner"},       {Backend::Child::TouchHelper, "touch"},
      {Backend::Child::PingOverlay, "ping overlay"},
  };
  for (const auto& [child, name] : order) {
    be.register_child_factory(child, [&made, n = std::string(name)] { return std::make_unique<Recorder>(made, n); });
  }
  std::string captured = "none";
  be.set_page_address_source([] { return std::string("https://game.example/?ref=ABC"); });
  be.set_page_capture([&](Backend&, const std::string& address) { captured = address; });

  test::HeadlessTree h;
  auto* host = h.add<BackendHost>();
  h.frame();
  EXPECT_EQ(made, (std::vector<std::string>{"ping overlay", "touch", "banner", "watcher", "tutorial"}));
  EXPECT_EQ(be.host(), host);
  ASSERT_NE(be.tutorial(), nullptr);
  EXPECT_EQ(be.tutorial()->name(), "tutorial");
  EXPECT_EQ(be.tutorial()->get_parent(), host);
  EXPECT_EQ(host->children().back().get(), be.tutorial()) << "the tutorial manager is the last child";
  EXPECT_EQ(captured, "https://game.example/?ref=ABC");
  EXPECT_EQ(host->name(), "Backend");

  // The service lives across screen changes: only the screen is replaced.
  h.tree.register_screen("a", [] { return std::make_unique<engine::Node>("A"); });
  h.tree.change_screen("a");
  h.frame();
  EXPECT_EQ(be.host(), host);
  EXPECT_EQ(net.server.request_count(), 0u);
}

TEST(Service, NoServerNoPageCaptureAndNoRequests) {
  BackendNet net;
  auto& be = net.backend();
  be.configure("", "");
  bool captured = false;
  be.set_page_address_source([] { return std::string("https://game.example/#type=recovery"); });
  be.set_page_capture([&](Backend&, const std::string&) { captured = true; });
  net.sign_in_as("u1");
  be.session_key = "k";
  test::HeadlessTree h;
  h.add<BackendHost>();
  h.frame();
  h.advance(120.0);
  EXPECT_FALSE(captured);
  EXPECT_EQ(net.server.request_count(), 0u);
}

TEST(Service, TimersSendOnlyWhenThereIsSomethingToSend) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", rpc("check_session"), FakeReply::empty(204));
  net.server.on("POST", rpc("checkin_ping"), FakeReply::json(200, {{"today", 1}}));
  test::HeadlessTree h;
  h.add<BackendHost>();
  h.frame(0.0);
  auto count = [&](const char* name) { return net.requests_to(rpc(name)).size(); };

  // Signed out: the timers tick and send nothing.
  h.advance(60.0);
  net.settle();
  EXPECT_EQ(net.server.request_count(), 0u);

  // Signed in without a claimed key: only the online clock sends. The tree is paused: the
  // service's real-time timers run all the same.
  net.sign_in_as("u1");
  h.tree.set_paused(true);
  h.advance(29.9);
  net.settle();
  EXPECT_EQ(net.server.request_count(), 0u);
  h.advance(0.1);   // t = 90: the watch ticks, no key
  h.advance(30.0);  // t = 120: both tick
  net.settle();
  EXPECT_EQ(count("check_session"), 0u);
  EXPECT_EQ(count("checkin_ping"), 1u);
  EXPECT_EQ(be.checkin, json({{"today", 1}}));
  h.tree.set_paused(false);

  // With a key the watch checks it every 30 s.
  be.session_key = "key-1";
  h.advance(30.0);
  h.advance(30.0);
  net.settle();
  EXPECT_EQ(count("check_session"), 2u);
  EXPECT_EQ(count("checkin_ping"), 2u);
  EXPECT_EQ(net.requests_to(rpc("check_session"))[0].json_body(), json({{"p_token", "key-1"}}));

  // One long frame runs every tick that fell due in it.
  h.advance(90.0);
  net.settle();
  EXPECT_EQ(count("check_session"), 5u);
  EXPECT_EQ(count("checkin_ping"), 3u);
}

TEST(Service, AfterAForcedSignOutTheTimersStaySilent) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", rpc("check_session"), sb::raised("session replaced"));
  net.server.on("POST", rpc("checkin_ping"), FakeReply::json(200, {{"today", 1}}));
  net.sign_in_as("u1");
  be.session_key = "key-1";
  int notices = 0;
  engine::ScopedConnection conn = be.forced_sign_out.connect([&](const Backend::ForcedSignOut&) { ++notices; });
  test::HeadlessTree h;
  h.add<BackendHost>();
  h.frame(0.0);
  h.advance(30.0);
  net.settle();
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(be.is_dead());
  EXPECT_FALSE(be.is_signed_in());
  // Signed in again by hand (as Reconnect would) but still dead: nothing goes out.
  net.sign_in_as("u1");
  be.session_key = "key-1";
  const auto before = net.server.request_count();
  h.advance(60.0);
  net.settle();
  EXPECT_EQ(net.server.request_count(), before);
  EXPECT_EQ(notices, 1);
}

TEST(Service, TheHostGoingTakesTheChildrenAlong) {
  BackendNet net;
  auto& be = net.backend();
  std::vector<std::string> made;
  be.register_child_factory(Backend::Child::Tutorial, [&made] { return std::make_unique<Recorder>(made, "tutorial"); });
  {
    test::HeadlessTree h;
    h.add<BackendHost>();
    h.frame();
    EXPECT_NE(be.tutorial(), nullptr);
  }
  EXPECT_EQ(be.tutorial(), nullptr);
  EXPECT_FALSE(be.started());
}

// A minimal coroutine owned by its caller, like a node's task.
struct TestTask {
  struct promise_type {
    TestTask get_return_object() { return TestTask{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  explicit TestTask(std::coroutine_handle<promise_type> h) : handle(h) {}
  TestTask(TestTask&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  ~TestTask() {
    if (handle) handle.destroy();
  }
  std::coroutine_handle<promise_type> handle;
};

TEST(ReplyType, WaitersResumeOnCompletionAndFreedOnesNever) {
  Reply<int> reply;
  std::vector<std::string> log;
  auto waiter = [&](std::string name) -> TestTask {
    const int v = co_await reply;
    log.push_back(name + "=" + std::to_string(v));
  };
  auto kept = waiter("kept");
  {
    auto freed = waiter("freed");  // destroyed while waiting, like a task of a freed node
  }
  int by_callback = 0;
  reply.then([&](const int& v) { by_callback = v; });
  EXPECT_TRUE(log.empty());
  reply.complete(7);
  reply.complete(8);  // only the first answer counts
  EXPECT_EQ(log, std::vector<std::string>{"kept=7"});
  EXPECT_EQ(by_callback, 7);
  // Waiting on a reply that is already there does not suspend.
  auto late = waiter("late");
  EXPECT_EQ(log.back(), "late=7");
  EXPECT_TRUE(late.handle.done());
}

TEST(ReplyType, AScreenAwaitsACallInsideItsTask) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", rpc("start_stage"), FakeReply::json(200, {{"stamina", 3}}));
  net.sign_in_as("u1");
  be.set_save({{"player", {{"stamina", 9}}}});
  std::string shown;
  // The closure must outlive the coroutine that refers to its captures.
  auto body = [&]() -> TestTask {
    RpcResult r = co_await be.start_stage("1-1");
    shown = r.ok ? "stamina " + std::to_string(be.stamina()) : r.error;
  };
  auto task = body();
  EXPECT_EQ(shown, "") << "suspended until the answer comes through the main queue";
  ASSERT_TRUE(test::drain_until([&] { return !shown.empty(); }));
  EXPECT_EQ(shown, "stamina 3");
}

// A window that asks for a stage start and shows the answer.
struct StageWindow : engine::Node {
  std::string shown;
  engine::Task ask() {
    RpcResult r = co_await Backend::instance().start_stage("1-1");
    shown = r.ok ? "started" : r.error;
  }
};

TEST(ReplyType, ANodesTaskResumesInTheFrameLoopAndNeverAfterItsNodeIsFreed) {
  BackendNet net;
  auto& be = net.backend();
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("start_stage"), FakeReply::json(200, {{"stamina", 3}}).held_by(gate));
  net.sign_in_as("u1");
  test::HeadlessTree h;
  auto* kept = h.add<StageWindow>();
  auto* freed = h.add<StageWindow>();
  engine::start(kept, kept->ask());
  engine::start(freed, freed->ask());
  ASSERT_TRUE(gate->wait_held(2));
  freed->queue_free();
  h.frame();
  gate->open();
  ASSERT_TRUE(test::drain_until([&] { return be.requests_in_flight() == 0; }));
  EXPECT_EQ(kept->shown, "") << "the answer is in; the task waits for the tree";
  h.frame();
  EXPECT_EQ(kept->shown, "started");
}

}  // namespace
}  // namespace torlune::backend
