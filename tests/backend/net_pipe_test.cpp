/*
 * Runs NetPipe jobs against a local fake server and compares each job's result with the
 * connections and requests the server counted. The fixture gives the pipe a connection factory and
 * a clock that reads now_ms, so idle time passes only when a test moves it. A request returns a
 * reply at once, and the tests drain the main queue until that reply is ready. The tests outside
 * the fixture build their own pipe for a refused port, a shutdown in mid-exchange and URL parsing.
 */
#include "backend/net_pipe.hpp"

#include <gtest/gtest.h>

#include <atomic>

#include "fake_server.hpp"
#include "main_queue_wait.hpp"
#include "platform/beast_http_connection.hpp"
#include "platform/main_queue.hpp"

using namespace torlune;
using backend::NetPipe;
using test::FakeReply;

namespace {
struct PipeFixture : ::testing::Test {
  test::FakeServer server;
  std::atomic<std::int64_t> now_ms{1000000};
  // Declared last so that it is destroyed first: its callbacks capture this and read server and
  // now_ms.
  std::unique_ptr<NetPipe> pipe;

  void SetUp() override {
    pipe = std::make_unique<NetPipe>(
        [this] {
          platform::HttpOptions o;
          o.ca_file = server.ca_file();
          return std::make_unique<platform::BeastHttpConnection>(o);
        },
        [this] { return now_ms.load(); });
    // The base ends in a slash and the paths given to post begin with one, so the fixture tests
    // also cover joining the two.
    pipe->setup(server.https_url() + "/");
  }
  engine::Reply<NetPipe::JobPtr> post(const std::string& path, double timeout = 5.0) {
    return pipe->request(path, "POST", {{"Content-Type", "application/json"}}, "{}", timeout);
  }
  // A reply that never becomes ready records a failure and gives null, so callers assert the job
  // before reading its fields.
  NetPipe::JobPtr wait(engine::Reply<NetPipe::JobPtr> r) {
    EXPECT_TRUE(test::drain_until([&] { return r.ready(); }));
    return r.ready() ? r.value() : nullptr;
  }
};
}  // namespace

TEST_F(PipeFixture, BusyLanesOpenNewOnesAndIdleLanesAreReused) {
  auto gate = std::make_shared<test::Gate>();
  server.on("POST", "/rest/v1/rpc/slow", FakeReply::json(200, {{"n", 1}}).held_by(gate));
  server.on("POST", "/rest/v1/rpc/fast", FakeReply::json(200, {{"n", 2}}));
  auto a = post("/rest/v1/rpc/slow");
  auto b = post("/rest/v1/rpc/slow");
  // Checked with no draining in between: both lanes exist by the time request returns.
  EXPECT_EQ(pipe->lane_count(), 2);
  // Both requests must be held at the server together before the gate opens; otherwise one lane
  // could have served them in turn.
  ASSERT_TRUE(gate->wait_held(2));
  gate->open();
  auto ja = wait(a), jb = wait(b);
  ASSERT_TRUE(ja && jb);
  EXPECT_EQ(ja->result, NetPipe::R_SUCCESS);
  EXPECT_EQ(ja->code, 200);
  EXPECT_TRUE(ja->sent && ja->finished);
  EXPECT_EQ(server.accepts(), 2);
  for (int i = 0; i < 3; ++i) {
    auto j = wait(post("/rest/v1/rpc/fast"));
    ASSERT_TRUE(j);
    EXPECT_EQ(j->body, R"({"n":2})");
  }
  EXPECT_EQ(pipe->lane_count(), 2);
  EXPECT_EQ(server.accepts(), 2);  // one TCP accept per lane
}

TEST_F(PipeFixture, IdleConnectionIsRecycledAndServerCloseIsObeyed) {
  server.on("POST", "/rest/v1/rpc/a", FakeReply::json(200, {}));
  wait(post("/rest/v1/rpc/a"));
  EXPECT_EQ(server.accepts(), 1);
  // The clock goes from 1,000,000 to 1,039,000 and then 1,080,000 ms. A gap of 39 s keeps the
  // connection and one of 41 s replaces it, so the limit lies between them.
  now_ms += 39 * 1000;
  wait(post("/rest/v1/rpc/a"));
  EXPECT_EQ(server.accepts(), 1);
  now_ms += 41 * 1000;
  wait(post("/rest/v1/rpc/a"));
  EXPECT_EQ(server.accepts(), 2);
  FakeReply closing = FakeReply::json(200, {});
  closing.close = true;
  server.on("POST", "/rest/v1/rpc/a", closing);
  wait(post("/rest/v1/rpc/a"));
  wait(post("/rest/v1/rpc/a"));
  EXPECT_EQ(server.accepts(), 3);  // the closing answer came on connection 2; the next job opened 3
}

TEST_F(PipeFixture, AnswersWithoutBodyOrLength) {
  server.on("POST", "/rest/v1/rpc/none", FakeReply::empty(204));
  FakeReply unsized = FakeReply::text(200, "streamed until close");
  // With no length given, the server's close marks the end of the body and must count as success.
  unsized.fault = FakeReply::Fault::NoLength;
  server.on("POST", "/rest/v1/rpc/unsized", unsized);
  auto j = wait(post("/rest/v1/rpc/none"));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->result, NetPipe::R_SUCCESS);
  EXPECT_EQ(j->code, 204);
  EXPECT_TRUE(j->body.empty());
  j = wait(post("/rest/v1/rpc/unsized"));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->result, NetPipe::R_SUCCESS);
  EXPECT_EQ(j->body, "streamed until close");
}

TEST_F(PipeFixture, TimeoutAfterSendingIsNotRepeated) {
  auto gate = std::make_shared<test::Gate>();
  server.on("POST", "/rest/v1/rpc/hang", FakeReply::json(200, {}).held_by(gate));
  // The gate stays shut until the result is in, so the answer cannot beat the 0.3 s limit. A POST
  // that was already sent may have taken effect, which is why one request is all the server may
  // see.
  auto j = wait(post("/rest/v1/rpc/hang", 0.3));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->result, NetPipe::R_TIMEOUT);
  EXPECT_TRUE(j->sent);
  gate->open();
  EXPECT_EQ(server.request_count(), 1u);
}

TEST_F(PipeFixture, CutShortBodyIsAConnectionError) {
  // Here the connection breaks inside the body, so the part that arrived must not pass for a whole
  // answer.
  server.on("POST", "/rest/v1/rpc/cut", FakeReply::reset_mid_body(std::string(4000, 'x')));
  auto j = wait(post("/rest/v1/rpc/cut"));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->result, NetPipe::R_CONNECTION_ERROR);
  EXPECT_TRUE(j->sent);
  EXPECT_EQ(server.request_count(), 1u);
}

TEST(NetPipe, RefusedConnectionIsTriedTwiceAndNotSent) {
  int connects = 0;
  NetPipe pipe([&] {
    ++connects;
    return std::make_unique<platform::BeastHttpConnection>();
  });
  pipe.setup("http://127.0.0.1:1");
  auto r = pipe.request("/x", "GET", {}, "", 5.0);
  ASSERT_TRUE(test::drain_until([&] { return r.ready(); }));
  EXPECT_EQ(r.value()->result, NetPipe::R_CANT_CONNECT);
  // Nothing reached a server, so a second attempt cannot run a request twice.
  EXPECT_FALSE(r.value()->sent);
  EXPECT_EQ(connects, 1);  // one connection object, two attempts on it
}

TEST(NetPipe, ShutdownCutsARunningExchangeAndJoins) {
  test::FakeServer server;
  auto gate = std::make_shared<test::Gate>();
  server.on("GET", "/slow", FakeReply::json(200, {}).held_by(gate));
  auto pipe = std::make_unique<NetPipe>([] { return std::make_unique<platform::BeastHttpConnection>(); });
  pipe->setup(server.http_url());
  auto r = pipe->request("/slow", "GET", {}, "", 60.0);
  auto queued = pipe->request("/slow", "GET", {}, "", 60.0);
  // One held request is enough: shutdown then meets a running exchange, whatever state the other
  // job is in.
  ASSERT_TRUE(gate->wait_held(1));
  pipe->shutdown();  // must not wait the 60 s
  EXPECT_EQ(pipe->lane_count(), 0);
  pipe.reset();
  gate->open();
  // Runs what is left on the main queue after the pipe is gone; such callbacks must not touch it.
  platform::MainQueue::instance().drain();
  SUCCEED();
}

TEST(NetPipe, TargetParsing) {
  struct Case {
    const char* url;
    const char* host;
    int port;
    bool tls;
  };
  const Case cases[] = {
      {" https://abc.supabase.co/ ", "abc.supabase.co", 443, true},
      {"http://127.0.0.1:54321", "127.0.0.1", 54321, false},
      {"https://h:8443", "h", 8443, true},
      {"example.com", "example.com", 443, true},
  };
  // Outer spaces and the final slash are dropped, and a missing scheme means TLS: "example.com"
  // gives port 443 with tls true.
  for (const auto& c : cases) {
    auto t = NetPipe::parse_target(c.url);
    EXPECT_EQ(t.host, c.host) << c.url;
    EXPECT_EQ(t.port, c.port) << c.url;
    EXPECT_EQ(t.tls, c.tls) << c.url;
  }
}
