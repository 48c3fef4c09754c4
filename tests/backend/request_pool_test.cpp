// The request layer over the keep-alive pool, against the in-process fake backend: lanes and
// kept connections, the fall-back to one-shot requests for jobs that were never sent, the pause
// after repeated unsent jobs, and the rule that a sent request is never sent again.
#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "backend/backend_host.hpp"
#include "backend/net_pipe.hpp"
#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "platform/curl_http_client.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;
using test::rpc;

// One-shot requests go to the real client; the pool's connections are refused before anything
// is sent (as when the kept connection cannot be opened), and every attempt is counted.
struct RefusingPoolClient final : platform::HttpClient {
  struct Refused final : platform::HttpConnection {
    std::atomic<int>& attempts;
    explicit Refused(std::atomic<int>& a) : attempts(a) {}
    platform::HttpResponse perform(const platform::HttpRequest&) override {
      ++attempts;
      platform::HttpResponse r;
      r.result = platform::TransportResult::CantConnect;
      r.sent = false;
      return r;
    }
    void close() override {}
    void cancel() override {}
    int connects() const override { return 0; }
  };

  platform::CurlHttpClient inner;
  std::atomic<int> attempts{0};

  explicit RefusingPoolClient(platform::HttpOptions o) : inner(std::move(o)) {}
  void send(platform::HttpRequest request, Callback callback) override {
    inner.send(std::move(request), std::move(callback));
  }
  std::unique_ptr<platform::HttpConnection> open_connection() override { return std::make_unique<Refused>(attempts); }
};

struct PoolFixture : ::testing::Test {
  BackendNet net;
  test::HeadlessTree h;
  std::int64_t mono_ms = 5'000'000;

  Backend& be() { return net.backend(); }
  void SetUp() override {
    be().set_monotonic_clock([this] { return mono_ms; });
    h.add<BackendHost>();
    h.frame(0.0);
    net.sign_in_as("u1");
  }
  // The server connections that carried the requests to one path.
  std::set<int> connections_of(const std::string& path) const {
    std::set<int> ids;
    for (auto& r : net.requests_to(path)) ids.insert(r.connection);
    return ids;
  }
};

TEST_F(PoolFixture, BusyLanesOpenNewOnesAndALaterCallReusesAnIdleLane) {
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("slow"), FakeReply::json(200, {{"n", 1}}).held_by(gate));
  net.server.on("POST", rpc("fast"), FakeReply::json(200, {{"n", 2}}));
  EXPECT_EQ(be().pipe(), nullptr) << "made on first use";

  auto a = be().call_rpc("slow");
  auto b = be().call_rpc("slow");
  ASSERT_NE(be().pipe(), nullptr);
  EXPECT_EQ(be().pipe()->name(), "NetPipe");
  EXPECT_EQ(be().pipe()->get_parent(), be().host());
  EXPECT_EQ(be().pipe()->lane_count(), 2);
  ASSERT_TRUE(gate->wait_held(2));
  gate->open();
  const RpcResult ra = net.wait(a), rb = net.wait(b);
  EXPECT_TRUE(ra.ok && rb.ok);
  EXPECT_EQ(ra.data, json({{"n", 1}}));
  EXPECT_EQ(net.server.accepts(), 2);

  for (int i = 0; i < 3; ++i) {
    const RpcResult r = net.wait(be().call_rpc("fast"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data, json({{"n", 2}}));
  }
  EXPECT_EQ(be().pipe()->lane_count(), 2);
  EXPECT_EQ(net.server.accepts(), 2) << "one TCP accept per lane";
  EXPECT_EQ(connections_of(rpc("fast")).size(), 1u) << "the later calls all went to the first idle lane";
  // The request layer's headers reach the server through the pool unchanged.
  const auto last = net.server.last();
  EXPECT_EQ(last.header("Authorization"), "Bearer access-u1");
  EXPECT_EQ(last.header("apikey"), BackendNet::KEY);
  EXPECT_EQ(last.body, "{}");
}

TEST_F(PoolFixture, ATimeOutAfterSendingIsNotRepeated) {
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("hang"), FakeReply::json(200, {}).held_by(gate));
  const RpcResult r = net.wait(be()._request(rpc("hang"), "POST", json::object(), true, false, 0.3));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Cannot connect to the server (code 13)");
  gate->open();
  net.settle();
  EXPECT_EQ(net.requests_to(rpc("hang")).size(), 1u) << "neither the pool nor the one-shot road sent it again";
  EXPECT_EQ(be().pipe_fails(), 0) << "a sent job resets the count";
  EXPECT_TRUE(be().is_signed_in());
}

TEST_F(PoolFixture, ACutAnswerAfterSendingIsNotRepeated) {
  net.server.on("POST", rpc("cut"), FakeReply::reset_mid_body(std::string(4000, 'x')));
  const RpcResult r = net.wait(be().call_rpc("cut"));
  EXPECT_EQ(r.error, "Cannot connect to the server (code 4)");
  EXPECT_EQ(net.requests_to(rpc("cut")).size(), 1u);
}

TEST(RequestPool, RefusedJobsFallBackAndThreeInARowPauseThePool) {
  BackendNet net;
  auto& be = net.backend();
  auto client = std::make_unique<RefusingPoolClient>(platform::HttpOptions{.ca_file = net.server.ca_file()});
  RefusingPoolClient* pool_client = client.get();
  be.set_http_client(std::move(client));
  std::int64_t mono_ms = 1'000'000;
  be.set_monotonic_clock([&] { return mono_ms; });
  test::HeadlessTree h;
  h.add<BackendHost>();
  h.frame(0.0);
  net.server.on("POST", rpc("ping"), FakeReply::json(200, {{"pong", true}}));

  // Each refused job is tried twice on the pool, never reaches the server there, and is then
  // sent exactly once one-shot.
  for (int i = 1; i <= 2; ++i) {
    const RpcResult r = net.wait(be.call_rpc("ping"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(pool_client->attempts.load(), 2 * i);
    EXPECT_EQ(be.pipe_fails(), i);
    EXPECT_TRUE(be._pipe_usable());
  }
  EXPECT_TRUE(net.wait(be.call_rpc("ping")).ok);
  EXPECT_EQ(be.pipe_fails(), 0) << "reset when the third unsent job pauses the pool";
  EXPECT_FALSE(be._pipe_usable());

  // Paused: straight to one-shot for 60 s.
  mono_ms += 59'999;
  EXPECT_TRUE(net.wait(be.call_rpc("ping")).ok);
  EXPECT_EQ(pool_client->attempts.load(), 6);
  mono_ms += 1;
  EXPECT_TRUE(be._pipe_usable());
  EXPECT_TRUE(net.wait(be.call_rpc("ping")).ok);
  EXPECT_EQ(pool_client->attempts.load(), 8);
  EXPECT_EQ(net.requests_to(rpc("ping")).size(), 5u) << "every call reached the server once";
}

TEST(RequestPool, NoPoolBeforeTheServiceHasStarted) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", rpc("ping"), FakeReply::json(200, {}));
  EXPECT_FALSE(be._pipe_usable());
  EXPECT_TRUE(net.wait(be.call_rpc("ping")).ok);
  EXPECT_EQ(be.pipe(), nullptr);
}

TEST(RequestPool, FreeingTheServiceNodeAnswersQueuedJobsOneShot) {
  BackendNet net;
  auto& be = net.backend();
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("slow"), FakeReply::json(200, {{"slow", true}}).held_by(gate));
  net.server.on("POST", rpc("ping"), FakeReply::json(200, {{"pong", true}}));
  Reply<RpcResult> running, queued[4];
  {
    test::HeadlessTree h;
    h.add<BackendHost>();
    h.frame(0.0);
    // Four lanes busy, the fifth job waits in a queue.
    running = be.call_rpc("slow");
    for (int i = 1; i < NetPipe::MAX_LANES; ++i) queued[i - 1] = be.call_rpc("slow");
    ASSERT_TRUE(gate->wait_held(NetPipe::MAX_LANES));
    queued[3] = be.call_rpc("ping");
    EXPECT_EQ(be.pipe()->lane_count(), NetPipe::MAX_LANES);
  }  // the tree goes, and the pool with it, mid-flight
  EXPECT_EQ(be.pipe(), nullptr);
  gate->open();
  const RpcResult late = net.wait(queued[3]);
  EXPECT_TRUE(late.ok) << "the queued job was never sent, so it went one-shot: " << late.error;
  net.wait(running);
  net.settle();
  EXPECT_EQ(net.requests_to(rpc("ping")).size(), 1u);
}

}  // namespace
}  // namespace torlune::backend
