// The backend client under the faults a real network and a busy server bring: a kept-alive
// connection that dies between the request and its answer, a refresh that fails for a passing
// reason while several calls wait on it, a forced sign-out caused by the save load itself, and
// two save loads that overlap right after sign-in.
#include <gtest/gtest.h>

#include <mutex>

#include "backend/backend_host.hpp"
#include "backend/net_pipe.hpp"
#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "main_queue_wait.hpp"
#include "platform/curl_http_client.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;
using test::rpc;
namespace sb = test::supabase;

const char* REFRESH = "/auth/v1/token";

// Counts the forced sign-outs the backend announces.
struct NoticeCount {
  int count = 0;
  engine::ScopedConnection conn;
  explicit NoticeCount(Backend& be) {
    conn = be.forced_sign_out.connect([this](const Backend::ForcedSignOut&) { ++count; });
  }
};

// ---- a kept connection that dies after the request

struct LostAnswerCase {
  const char* name;
  FakeReply fault;
  bool tls;
};

std::vector<LostAnswerCase> lost_answer_cases() {
  std::vector<LostAnswerCase> cases;
  for (const bool tls : {false, true}) {
    cases.push_back({tls ? "reset, https" : "reset, http", FakeReply::drop(), tls});
    cases.push_back({tls ? "closed, https" : "closed, http", FakeReply::close_unanswered(), tls});
  }
  return cases;
}

// The pool's lanes run on the kept-alive connections the platform's client hands out. The
// server reads the request on a connection already used once, then closes or resets it without
// a word: the request must reach it once, and the job comes back as sent with result 4.
TEST(BackendFaults, ALostAnswerOnAKeptConnectionIsReportedNotResent) {
  for (const auto& c : lost_answer_cases()) {
    SCOPED_TRACE(c.name);
    test::FakeServer server;
    server.on("POST", rpc("ping"), FakeReply::json(200, {{"pong", true}}));
    server.on("POST", rpc("start_stage"), c.fault);
    platform::CurlHttpClient client(platform::HttpOptions{.ca_file = server.ca_file()});
    NetPipe pipe([&client] { return client.open_connection(); });
    pipe.setup(c.tls ? server.https_url() : server.http_url());
    const auto run = [&](const std::string& path) {
      auto reply = pipe.request(path, "POST", {{"Content-Type", "application/json"}}, R"({"p_stage":"1-4"})", 5.0);
      EXPECT_TRUE(test::drain_until([&] { return reply.ready(); }));
      return reply.ready() ? reply.value() : nullptr;
    };

    const auto warm = run(rpc("ping"));
    ASSERT_TRUE(warm);
    ASSERT_EQ(warm->result, NetPipe::R_SUCCESS);
    const auto lost = run(rpc("start_stage"));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->result, NetPipe::R_CONNECTION_ERROR);
    EXPECT_TRUE(lost->sent);
    EXPECT_EQ(lost->code, 0);
    pipe.shutdown();
    const auto stages = [&] {
      int n = 0;
      for (const auto& r : server.requests()) n += r.path == rpc("start_stage");
      return n;
    }();
    EXPECT_EQ(stages, 1) << "the server did the work once";
    EXPECT_EQ(server.request_count(), 2u);
    EXPECT_EQ(server.accepts(), 1) << "no fresh connection was opened to send it again";
  }
}

// The same through the request layer: the caller reads "code 4", and neither the pool nor the
// one-shot road sends the request again.
TEST(BackendFaults, TheRequestLayerNeverRepeatsALostAnswer) {
  for (const auto& c : lost_answer_cases()) {
    if (c.tls) continue;  // the layer's own test server speaks plain HTTP
    SCOPED_TRACE(c.name);
    BackendNet net;
    auto& be = net.backend();
    test::HeadlessTree h;
    h.add<BackendHost>();
    h.frame(0.0);
    net.sign_in_as("u1");
    net.server.on("POST", rpc("ping"), FakeReply::json(200, {{"pong", true}}));
    net.server.on("POST", rpc("start_stage"), c.fault);
    ASSERT_TRUE(net.wait(be.call_rpc("ping")).ok);
    const RpcResult r = net.wait(be.call_rpc("start_stage", {{"p_stage", "1-4"}}));
    net.settle();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Cannot connect to the server (code 4)");
    EXPECT_TRUE(r.data.is_null());
    EXPECT_EQ(net.requests_to(rpc("start_stage")).size(), 1u);
    EXPECT_EQ(be.pipe_fails(), 0) << "a sent job";
    EXPECT_TRUE(be.is_signed_in());
  }
}

// A kept connection that the server closed while it was idle is noticed before it is used: the
// request goes once, on a new connection, and succeeds.
TEST(BackendFaults, AConnectionClosedWhileIdleIsReplacedBeforeSending) {
  for (const bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "https" : "http");
    test::FakeServer server;
    FakeReply then_close = FakeReply::json(200, {{"n", 1}});
    then_close.fault = FakeReply::Fault::QuietClose;
    server.on_sequence("POST", rpc("ping"), {then_close, FakeReply::json(200, {{"n", 2}})});
    platform::CurlHttpClient client(platform::HttpOptions{.ca_file = server.ca_file()});
    auto conn = client.open_connection();
    const std::string url = (tls ? server.https_url() : server.http_url()) + rpc("ping");
    const auto first = conn->perform({.method = "POST", .url = url, .body = "{}"});
    ASSERT_TRUE(first.ok()) << first.error;
    ASSERT_TRUE(server.wait_for_closed(1));
    const auto second = conn->perform({.method = "POST", .url = url, .body = "{}"});
    ASSERT_TRUE(second.ok()) << second.error;
    EXPECT_EQ(second.body, R"({"n":2})");
    EXPECT_EQ(second.new_connections, 1);
    EXPECT_EQ(server.request_count(), 2u);
    EXPECT_EQ(server.last().connection, 2);
  }
}

// ---- refresh waiters

// Three calls find their login refused while the refresh that should cure it is answered with a
// proxy's 502. None of them may treat the refused token as good again: every caller keeps the
// session, and nobody is signed out as "connection lost".
TEST(BackendFaults, WaitersOfATransientRefreshKeepTheSession) {
  BackendNet net;
  auto& be = net.backend();
  auto gate = std::make_shared<test::Gate>();
  // The early refresh fails at once; the refresh that the first refusal starts is held until
  // the other two calls wait on it.
  net.server.on_sequence("POST", REFRESH,
                         {FakeReply::html(502, "<html>bad gateway</html>"),
                          FakeReply::html(502, "<html>bad gateway</html>").held_by(gate),
                          FakeReply::html(502, "<html>bad gateway</html>")});
  net.server.on("POST", rpc("ping"), sb::jwt_expired());
  // 45 s left: early refresh time, but still valid by the local clock (the server disagrees).
  net.sign_in_as("u1", 45);
  NoticeCount notices(be);

  Reply<RpcResult> calls[3] = {be.call_rpc("ping"), be.call_rpc("ping"), be.call_rpc("ping")};
  // Every refusal has come back, and only the held refresh is still out.
  ASSERT_TRUE(test::drain_until(
      [&] { return net.requests_to(rpc("ping")).size() == 3 && be.requests_in_flight() == 1; }));
  ASSERT_TRUE(gate->wait_held(1));
  gate->open();
  for (auto& c : calls) {
    const RpcResult r = net.wait(c);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error, "connection lost");
    EXPECT_EQ(r.error, "An error occurred (502)");
  }
  net.settle();
  EXPECT_TRUE(be.is_signed_in());
  EXPECT_FALSE(be.is_dead());
  EXPECT_EQ(notices.count, 0);
  EXPECT_EQ(be.session.access_token, "access-u1");
  EXPECT_EQ(net.requests_to(rpc("ping")).size(), 3u) << "no call repeated with the refused token";
}

// A refresh that did work is shared the same way: the waiters repeat with the new token.
TEST(BackendFaults, WaitersOfAGoodRefreshRepeatWithTheNewToken) {
  BackendNet net;
  auto& be = net.backend();
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", REFRESH,
                FakeReply::json(200, sb::auth_session("access-new", "refresh-2", 3600, sb::auth_user("u1", "u1@example.com")))
                    .held_by(gate));
  net.server.on("POST", rpc("ping"), [](const test::RecordedRequest& r) {
    return r.header("Authorization") == "Bearer access-new" ? FakeReply::json(200, {{"n", 1}}) : sb::jwt_expired();
  });
  net.sign_in_as("u1", 3600);
  Reply<RpcResult> calls[3] = {be.call_rpc("ping"), be.call_rpc("ping"), be.call_rpc("ping")};
  ASSERT_TRUE(test::drain_until(
      [&] { return net.requests_to(rpc("ping")).size() == 3 && be.requests_in_flight() == 1; }));
  ASSERT_TRUE(gate->wait_held(1));
  gate->open();
  for (auto& c : calls) EXPECT_TRUE(net.wait(c).ok);
  EXPECT_EQ(net.requests_to(REFRESH).size(), 1u);
  EXPECT_EQ(net.requests_to(rpc("ping")).size(), 6u);
}

// The save load's own answer signs the player out: the caller gets the short key of that cause,
// so the sign-in screen shows the notice's reason and not a wrong error under it.
TEST(BackendFaults, AForcedSignOutFromTheSaveLoadReachesTheCaller) {
  struct Case {
    const char* name;
    FakeReply answer;
    const char* error;
  };
  std::vector<Case> cases;
  cases.push_back({"banned", sb::raised("banned: cheating"), "banned"});
  cases.push_back({"maintenance", sb::raised("maintenance: until noon"), "maintenance"});
  cases.push_back({"replaced", sb::raised("session replaced"), "session replaced"});
  cases.push_back({"expired", sb::jwt_expired(), "connection lost"});
  for (auto& c : cases) {
    BackendNet net;
    auto& be = net.backend();
    net.server.on("POST", rpc("ensure_player"), c.answer);
    net.server.on("POST", REFRESH, sb::auth_error(400, "refresh_token_not_found", "Invalid Refresh Token"));
    net.sign_in_as("u1");
    NoticeCount notices(be);
    const RpcResult r = net.wait(be.load_save());
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(notices.count, 1) << c.name;
    EXPECT_FALSE(be.is_signed_in()) << c.name;
    EXPECT_TRUE(net.requests_to(rpc("claim_session")).empty()) << c.name << ": nobody left to claim for";
  }
}

// The server side of the one-session guard: each claim makes a newer key, and a check with any
// other key is refused as a replaced session.
struct SessionServer {
  std::mutex mutex;
  int claims = 0;
  std::string newest;
  std::shared_ptr<test::Gate> first_answer = std::make_shared<test::Gate>();

  void script(test::FakeServer& server) {
    server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"game_id", 7}}}}));
    server.on("POST", rpc("claim_session"), [this](const test::RecordedRequest&) {
      std::lock_guard lock(mutex);
      newest = "key-" + std::to_string(++claims);
      FakeReply reply = FakeReply::json(200, newest);
      // The answer to the first claim is delayed past any later one.
      return claims == 1 ? std::move(reply).held_by(first_answer) : reply;
    });
    server.on("POST", rpc("check_session"), [this](const test::RecordedRequest& r) {
      std::lock_guard lock(mutex);
      return r.json_body().value("p_token", "") == newest ? FakeReply::json(200, true) : sb::raised("session replaced");
    });
  }
  std::string newest_key() {
    std::lock_guard lock(mutex);
    return newest;
  }
};

TEST(BackendFaults, OverlappingSaveLoadsClaimOnce) {
  BackendNet net;
  auto& be = net.backend();
  SessionServer guard;
  guard.script(net.server);
  net.sign_in_as("u1");
  NoticeCount notices(be);

  auto a = be.load_save();
  auto b = be.load_save();
  // Both loads have their save and went on; only the held claim is still out.
  ASSERT_TRUE(test::drain_until(
      [&] { return net.requests_to(rpc("ensure_player")).size() == 2 && be.requests_in_flight() == 1; }));
  ASSERT_TRUE(guard.first_answer->wait_held(1));
  guard.first_answer->open();
  EXPECT_TRUE(net.wait(a).ok);
  EXPECT_TRUE(net.wait(b).ok);
  net.settle();

  EXPECT_EQ(be.session_key, guard.newest_key()) << "the key the server holds last is the one kept";
  EXPECT_EQ(net.requests_to(rpc("claim_session")).size(), 1u) << "one claim in flight at a time";

  // The 30 s check finds this device's key the newest: no self sign-out.
  be._on_session_watch();
  net.settle();
  ASSERT_EQ(net.requests_to(rpc("check_session")).size(), 1u);
  EXPECT_TRUE(be.is_signed_in());
  EXPECT_EQ(notices.count, 0);
}

}  // namespace
}  // namespace torlune::backend
