// One-shot requests and kept-alive connections against the in-process fake backend.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <thread>

#include "fake_server.hpp"
#include "main_queue_wait.hpp"
#include "platform/curl_http_client.hpp"
#include "platform/main_queue.hpp"
#include "test_cert.hpp"

namespace torlune::platform {
namespace {

using test::FakeReply;
using test::FakeServer;
using test::Gate;
using test::TestCertificate;

// A port on 127.0.0.1 that nobody listens on.
int closed_port() {
  // The socket is bound but not put into listening state, and it is closed before the number is
  // returned, so a later connect to that port is refused instead of left waiting.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, which makes bind pick a free one.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // getsockname replaces that 0 with the port really bound. It has to run before close, while the
  // descriptor still refers to the socket.
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// Written by the answer callback and read by fetch. The thread id starts as "no thread", so an
// answer that does not arrive also fails fetch's thread check.
struct Delivered {
  int calls = 0;
  HttpResponse response;
  std::thread::id thread;
};

// Sends one request and drains the main queue until its answer arrives.
HttpResponse fetch(HttpClient& client, HttpRequest req, int* calls = nullptr) {
  // Shared with the callback, so an answer that comes after the wait has given up still writes
  // into live memory rather than into a finished stack frame.
  auto d = std::make_shared<Delivered>();
  client.send(std::move(req), [d](HttpResponse r) {
    // A counter rather than a flag: a second answer run before the wait ends shows as 2 to callers
    // that pass `calls`.
    ++d->calls;
    d->response = std::move(r);
    d->thread = std::this_thread::get_id();
  });
  // Only an EXPECT, since a function returning a value cannot use ASSERT. After a failed wait the
  // caller gets a default-constructed response and a count of 0.
  EXPECT_TRUE(test::drain_until([&] { return d->calls > 0; }));
  EXPECT_EQ(d->thread, std::this_thread::get_id()) << "answers arrive on the draining (main) thread";
  if (calls) *calls = d->calls;
  return d->response;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Declared before the client, whose initializer reads the server's certificate path. Destruction
  // runs the other way round, so the client is gone before the server stops.
  FakeServer server;
  CurlHttpClient client{HttpOptions{.ca_file = server.ca_file()}};
};

TEST_F(HttpClientTest, NormalAnswersOverHttpAndHttps) {
  server.on("POST", "/rest/v1/rpc/start_stage",
            [](const test::RecordedRequest& r) {
              return FakeReply::json(200, {{"echo", r.json_body()}, {"stamina", 42}});
            });
  // Routes are registered by path alone. The requests below add a query such as
  // "?select=*&active=eq.true" and still have to reach them.
  server.on("GET", "/rest/v1/gacha_banners", FakeReply::json(200, json::array({{{"id", "b1"}}})));
  server.on("PUT", "/auth/v1/user", FakeReply::json(201, {{"id", "u1"}}).with_header("X-Trace", "abc"));
  server.on("DELETE", "/rest/v1/mail", FakeReply::empty(204));

  // `answer_contains` is a substring, not the whole body. The empty one in the 204 row matches
  // every body, because find("") returns 0 and not npos.
  struct Case {
    const char* method;
    const char* target;
    const char* body;
    int status;
    const char* answer_contains;
  };
  const Case cases[] = {
      {"POST", "/rest/v1/rpc/start_stage", R"({"p_stage":"1-1"})", 200, R"("stamina":42)"},
      {"GET", "/rest/v1/gacha_banners?select=*&active=eq.true", "", 200, R"("id":"b1")"},
      {"PUT", "/auth/v1/user", R"({"password":"secret1"})", 201, R"("id":"u1")"},
      {"DELETE", "/rest/v1/mail?id=eq.7", "", 204, ""},
  };
  // One client and one server serve both schemes, giving 2 x 4 = 8 exchanges. The trace names the
  // scheme, method and target of the one that fails.
  for (const bool tls : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(tls ? "https " : "http ") + c.method + " " + c.target);
      HttpRequest req;
      req.method = c.method;
      req.url = (tls ? server.https_url() : server.http_url()) + c.target;
      req.headers = {{"apikey", "pk_test"}, {"Content-Type", "application/json"}, {"Authorization", "Bearer t0k"}};
      req.body = c.body;
      int calls = 0;
      const HttpResponse r = fetch(client, req, &calls);
      EXPECT_EQ(calls, 1);
      // Stops the test here, because without a completed exchange the status, the body and the
      // server's last request say nothing useful.
      ASSERT_TRUE(r.ok()) << r.error;
      EXPECT_TRUE(r.sent);
      EXPECT_EQ(r.status, c.status);
      EXPECT_NE(r.body.find(c.answer_contains), std::string::npos) << r.body;

      // fetch has already waited for the answer, so the last recorded request is the one just
      // sent. Its target keeps the query string.
      const auto seen = server.last();
      EXPECT_EQ(seen.method, c.method);
      EXPECT_EQ(seen.target, c.target);
      EXPECT_EQ(seen.tls, tls);
      EXPECT_EQ(seen.body, c.body);
      EXPECT_EQ(seen.header("apikey"), "pk_test");
      // Sent as "Authorization" and looked up in lower case: the lookup must not depend on case,
      // while the list compared below keeps the original spelling.
      EXPECT_EQ(seen.header("authorization"), "Bearer t0k");
      EXPECT_EQ(seen.header("Expect"), "") << "no 100-continue round trip";
      EXPECT_EQ(seen.header("Accept-Encoding"), "") << "no compressed answers asked for";
      // The game's headers keep their order.
      std::vector<std::string> names;
      // Headers the client adds by itself, such as Host, are skipped. Only the order of these
      // three among themselves is checked, and a repeated one would make the list too long.
      for (const auto& [k, v] : seen.headers) {
        if (k == "apikey" || k == "Content-Type" || k == "Authorization") names.push_back(k);
      }
      EXPECT_EQ(names, (std::vector<std::string>{"apikey", "Content-Type", "Authorization"}));
    }
  }
  // Response headers are found whatever their case: the server sends "X-Trace" and the lookup asks
  // for "x-trace". This request also shows that one without headers of its own works.
  const auto put = fetch(client, {.method = "PUT", .url = server.https_url() + "/auth/v1/user", .body = "{}"});
  EXPECT_EQ(put.header("x-trace"), "abc");
  EXPECT_EQ(put.header("CONTENT-TYPE"), "application/json");
}

TEST_F(HttpClientTest, ServerErrorsAreAnswersNotTransportFailures) {
  // A proxy's HTML page, a rate limit with an empty body and a non-JSON body all arrive intact:
  // the caller decides what they mean.
  server.on("GET", "/html", FakeReply::html(502, "<html><body><h1>502 Bad Gateway</h1></body></html>"));
  server.on("GET", "/limited", FakeReply::empty(429));
  server.on("GET", "/garbage", FakeReply::text(200, "{not json"));
  struct Case {
    const char* path;
    int status;
    const char* body;
  };
  for (const Case& c : {Case{"/html", 502, "<html><body><h1>502 Bad Gateway</h1></body></html>"},
                        Case{"/limited", 429, ""}, Case{"/garbage", 200, "{not json"}}) {
    SCOPED_TRACE(c.path);
    const HttpResponse r = fetch(client, {.url = server.https_url() + c.path});
    // ok() speaks only of the transport, so 502 and 429 pass it just like 200. The HTTP outcome is
    // in `status`, and `error` stays empty.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_TRUE(r.error.empty());
  }
}

TEST_F(HttpClientTest, TransportFailuresAreReadableResults) {
  // This server's certificate carries another host name. The client below trusts its authority, so
  // the name mismatch alone is left to fail the handshake.
  FakeServer wrong_host(FakeServer::Options{.certificate = &TestCertificate::wrong_host()});
  CurlHttpClient trusts_wrong_host(HttpOptions{.ca_file = wrong_host.ca_file()});
  // The reverse case: the main server's certificate is checked against an authority that did not
  // issue it.
  CurlHttpClient trusts_other_ca(HttpOptions{.ca_file = TestCertificate::unrelated().cert_file.string()});
  // With no ca_file given, verification falls back to the system's certificate store, which does
  // not know the test certificate.
  CurlHttpClient system_store;
  // The limit is 1000 bytes and both big answers below have 5000, so they go over it whether or
  // not their length is announced.
  CurlHttpClient small_answers(HttpOptions{.ca_file = server.ca_file(), .max_body_bytes = 1000});

  // Keeps the /slow answer back until the end of the test, so the 150 ms limit in its row is what
  // ends that request, not the speed of the server.
  auto gate = std::make_shared<Gate>();
  server.on("GET", "/slow", FakeReply::json(200, {{"late", true}}).held_by(gate));
  server.on("GET", "/reset", FakeReply::reset_mid_body(std::string(4000, 'x')));
  server.on("GET", "/drop", FakeReply::drop());
  server.on("GET", "/big", FakeReply::text(200, std::string(5000, 'b')));
  // The same size as /big but without a length in the headers. The client cannot reject it up
  // front and has to count the bytes as they come in.
  FakeReply unannounced = FakeReply::text(200, std::string(5000, 'u'));
  unannounced.fault = FakeReply::Fault::NoLength;
  server.on("GET", "/big_unannounced", unannounced);

  const std::string refused = "http://127.0.0.1:" + std::to_string(closed_port()) + "/rest/v1/rpc/x";
  struct Case {
    const char* name;
    // Points at the fixture's client or at one of the locals above, all of which outlive the
    // table.
    HttpClient* via;
    std::string url;
    int timeout_ms;
    TransportResult result;
    // False in the rows that fail before a request can be written: no connection, a failed TLS
    // handshake or an address turned down. True once the request went out, even if no usable
    // answer came back.
    bool sent;
  };
  const Case cases[] = {
      {"refused", &client, refused, 2000, TransportResult::CantConnect, false},
      {"time-out waiting for the answer", &client, server.https_url() + "/slow", 150, TransportResult::Timeout, true},
      {"certificate for another host", &trusts_wrong_host, wrong_host.https_url() + "/x", 2000,
       TransportResult::TlsError, false},
      {"certificate from an unknown authority", &trusts_other_ca, server.https_url() + "/x", 2000,
       TransportResult::TlsError, false},
      {"self-signed against the system store", &system_store, server.https_url() + "/x", 2000,
       TransportResult::TlsError, false},
      {"reset in the middle of the body", &client, server.https_url() + "/reset", 2000,
       TransportResult::ConnectionError, true},
      {"connection dropped without an answer", &client, server.http_url() + "/drop", 2000,
       TransportResult::ConnectionError, true},
      {"announced answer over the size limit", &small_answers, server.https_url() + "/big", 2000,
       TransportResult::BodyTooLarge, true},
      {"unannounced answer over the size limit", &small_answers, server.https_url() + "/big_unannounced", 2000,
       TransportResult::BodyTooLarge, true},
      {"not an http address", &client, "file:///etc/passwd", 2000, TransportResult::RequestFailed, false},
      {"space in the address", &client, server.http_url() + "/a b", 2000, TransportResult::RequestFailed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    const HttpResponse r = fetch(*c.via, {.url = c.url, .timeout_ms = c.timeout_ms}, &calls);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.result, c.result) << r.result_code() << " " << r.error;
    EXPECT_EQ(r.sent, c.sent) << r.error;
    // The text must be filled in for each kind of failure, on top of the result code.
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.body.empty()) << "a failed exchange carries no partial body";
  }
  // Releases the answer to /slow, which the server still holds although its client timed out long
  // ago.
  gate->open();
}

TEST_F(HttpClientTest, HeaderValuesCannotSmuggleHeaderLines) {
  // The route would answer 200, so a header list that slipped through would show up as Ok instead
  // of RequestFailed.
  server.on("GET", "/x", FakeReply::json(200, {}));
  // Each list holds one bad pair: a line break in the value (CRLF, then a bare LF), a line break
  // in the name, an empty name and a colon in the name. Written out as it stands, the first would
  // become two lines, "Authorization: Bearer abc" and "X-Admin: 1".
  const platform::HttpHeaders smuggling[] = {
      {{"Authorization", "Bearer abc\r\nX-Admin: 1"}},
      {{"apikey", "k\nHost: evil.example"}},
      {{"X-Bad\r\nX-Admin", "1"}},
      {{"", "empty name"}},
      {{"X-A: b", "c"}},
  };
  for (const auto& headers : smuggling) {
    const HttpResponse r = fetch(client, {.url = server.http_url() + "/x", .headers = headers});
    EXPECT_EQ(r.result, TransportResult::RequestFailed) << headers[0].first;
    EXPECT_FALSE(r.sent);
  }
  // The requests were refused before anything reached the server, not sent and then rejected by
  // it.
  EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(HttpClientTest, ConcurrentOneShotsEachAnswerOnceOnFreshConnections) {
  server.on("POST", "/echo", [](const test::RecordedRequest& r) { return FakeReply::text(200, r.body); });
  constexpr int N = 12;
  // Sized up front so that each callback writes its own slot. The answers may then arrive in any
  // order without mixing up which request they belong to.
  std::vector<std::string> answers(N);
  // Needs no lock: the callbacks run on this thread, inside the drain below.
  int done = 0;
  for (int i = 0; i < N; ++i) {
    // `i` is captured by value because the loop has moved on by the time the callback runs. A
    // failed request stores its error text in the slot, so the comparison below prints the cause.
    client.send({.method = "POST", .url = server.https_url() + "/echo", .body = "n" + std::to_string(i)},
                [&, i](HttpResponse r) {
                  answers[i] = r.ok() ? r.body : r.error;
                  ++done;
                });
  }
  ASSERT_TRUE(test::drain_until([&] { return done == N; }));
  for (int i = 0; i < N; ++i) EXPECT_EQ(answers[i], "n" + std::to_string(i));
  EXPECT_EQ(server.accepts(), N) << "one-shot requests never share a connection";
  // One more drain runs whatever is still queued. A second answer to some request would push
  // `done` past 12.
  platform::MainQueue::instance().drain();
  EXPECT_EQ(done, N);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsUndeliveredAnswers) {
  auto gate = std::make_shared<Gate>();
  server.on("GET", "/held", FakeReply::json(200, {}).held_by(gate));
  server.on("GET", "/quick", FakeReply::json(200, {}));
  int calls = 0;
  {
    CurlHttpClient doomed(HttpOptions{.ca_file = server.ca_file()});
    // Nothing drains the main queue inside this block, so neither callback can run here. At most
    // the /quick answer is already waiting in the queue when the client goes away.
    doomed.send({.url = server.http_url() + "/held"}, [&](HttpResponse) { ++calls; });
    doomed.send({.url = server.http_url() + "/quick"}, [&](HttpResponse) { ++calls; });
    // Both waits are needed before the block ends: one transfer is then held open at the server
    // and the other request has arrived, so destruction meets real work and not requests that have
    // yet to start.
    ASSERT_TRUE(gate->wait_held());
    ASSERT_TRUE(server.wait_for_requests(2));
  }  // the held transfer is cut short and the worker joined
  gate->open();
  MainQueue::instance().drain();
  // Still 0 after the drain: an answer that was queued before the destruction must not reach its
  // callback either.
  EXPECT_EQ(calls, 0);
}

// ---------------------------------------------------------------- kept-alive connections

class HttpConnectionTest : public HttpClientTest {
 protected:
  // Base members are built first, so `client` exists here. The connection is also destroyed before
  // the client that opened it.
  std::unique_ptr<HttpConnection> conn = client.open_connection();
};

TEST_F(HttpConnectionTest, SuccessiveRequestsReuseOneTlsConnection) {
  server.on("POST", "/rest/v1/rpc/ping", [](const test::RecordedRequest& r) { return FakeReply::text(200, r.body); });
  for (int i = 0; i < 5; ++i) {
    // perform blocks and returns the answer directly, so these tests need no draining of the main
    // queue.
    const HttpResponse r = conn->perform(
        {.method = "POST", .url = server.https_url() + "/rest/v1/rpc/ping", .body = std::to_string(i)});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, std::to_string(i));
    // Counts the connections opened for this one request: 1 for the first, then 0 for the other
    // four. connects() below is the total over the connection's life.
    EXPECT_EQ(r.new_connections, i == 0 ? 1 : 0);
  }
  EXPECT_EQ(conn->connects(), 1);
  EXPECT_EQ(server.accepts(), 1);
  for (const auto& r : server.requests()) EXPECT_EQ(r.connection, 1);
}

TEST_F(HttpConnectionTest, ServerCloseOpensANewConnectionForTheNextRequest) {
  // The answers are given in this order, one per request. The second is built in a lambda called
  // on the spot, because its `close` flag has to be set on a finished reply.
  server.on_sequence("GET", "/x", {FakeReply::json(200, {{"n", 1}}).with_header("X-A", "1"),
                                   [] {
                                     FakeReply r = FakeReply::json(200, {{"n", 2}});
                                     r.close = true;
                                     return r;
                                   }(),
                                   FakeReply::json(200, {{"n", 3}})});
  std::vector<int> conn_of;
  for (int i = 0; i < 3; ++i) {
    const HttpResponse r = conn->perform({.url = server.https_url() + "/x"});
    ASSERT_TRUE(r.ok()) << r.error;
    conn_of.push_back(server.last().connection);
  }
  // The server numbers its connections from 1. The second answer still travels on connection 1 and
  // closes it after that, so only the third request needs a new one.
  EXPECT_EQ(conn_of, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(conn->connects(), 2);
}

TEST_F(HttpConnectionTest, SentFlagTellsWhetherTheRequestMayHaveReachedTheServer) {
  auto gate = std::make_shared<Gate>();
  server.on("POST", "/slow", FakeReply::json(200, {}).held_by(gate));
  server.on("POST", "/drop", FakeReply::drop());
  server.on("POST", "/reset", FakeReply::reset_mid_body(std::string(3000, 'r')));
  FakeReply until_close = FakeReply::text(200, "complete when the server closes");
  // Without a length the body ends where the connection closes. That counts as a complete answer,
  // unlike /reset, which breaks off in the middle of its body.
  until_close.fault = FakeReply::Fault::NoLength;
  server.on("POST", "/unannounced", until_close);
  server.on("POST", "/nobody", FakeReply::empty(204));

  struct Case {
    const char* name;
    std::string url;
    TransportResult result;
    bool sent;
    std::string body;
  };
  const Case cases[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(closed_port()) + "/x", TransportResult::CantConnect, false, ""},
      {"dropped after the request", server.https_url() + "/drop", TransportResult::ConnectionError, true, ""},
      {"timed out waiting", server.https_url() + "/slow", TransportResult::Timeout, true, ""},
      {"reset mid-body", server.https_url() + "/reset", TransportResult::ConnectionError, true, ""},
      {"no length, ends at close", server.https_url() + "/unannounced", TransportResult::Ok, true,
       "complete when the server closes"},
      {"204 without body", server.https_url() + "/nobody", TransportResult::Ok, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The 300 ms apply to each row, but only /slow runs into them, since its answer is held until
    // the end.
    const HttpResponse r = conn->perform({.method = "POST", .url = c.url, .body = "{}", .timeout_ms = 300});
    EXPECT_EQ(r.result, c.result) << r.error;
    EXPECT_EQ(r.sent, c.sent);
    EXPECT_EQ(r.body, c.body);
    // The connection stays usable after any failure.
    const HttpResponse after = conn->perform({.method = "POST", .url = server.https_url() + "/nobody", .timeout_ms = 2000});
    // Each row is followed by a good request on the same object, so a failure must not leave state
    // behind that spoils the next exchange.
    EXPECT_TRUE(after.ok()) << after.error;
  }
  gate->open();
}

TEST_F(HttpConnectionTest, CancelFromAnotherThreadCutsAWaitShort) {
  auto gate = std::make_shared<Gate>();
  server.on("GET", "/held", FakeReply::json(200, {}).held_by(gate));
  std::thread canceller([&] {
    // Cancelling only after the server holds the answer makes sure perform is already waiting,
    // with the request sent. That is why `sent` is expected to be true.
    gate->wait_held();
    conn->cancel();
  });
  // The minute-long limit keeps a time-out from ending the wait first, so an early return can only
  // come from the cancel.
  const HttpResponse r = conn->perform({.url = server.http_url() + "/held", .timeout_ms = 60000});
  canceller.join();
  EXPECT_EQ(r.result, TransportResult::RequestFailed);
  EXPECT_TRUE(r.sent);
  // The gate is still closed, so this call can fail this way only if the earlier cancel is
  // remembered.
  EXPECT_EQ(conn->perform({.url = server.http_url() + "/held"}).result, TransportResult::RequestFailed)
      << "a cancelled connection stays cancelled";
  gate->open();
}

TEST_F(HttpClientTest, BodySinkTakesTheBodyPieceByPiece) {
  // 307,200 bytes, enough to arrive in more than one piece.
  const std::string big(300 * 1024, 'z');
  server.on("GET", "/files/pack", FakeReply::text(200, big, "application/octet-stream"));
  auto got = std::make_shared<std::string>();
  auto pieces = std::make_shared<int>(0);
  HttpRequest req{.url = server.http_url() + "/files/pack"};
  // The sink shares its counters through pointers because fetch takes a copy of the request, and
  // this test reads them after that copy is gone.
  req.body_sink = [got, pieces](std::string_view chunk) {
    got->append(chunk);
    ++*pieces;
    return true;
  };
  HttpResponse r = fetch(client, req);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  // What the sink took is not collected in the response as well.
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(*got, big);
  EXPECT_GT(*pieces, 1);

  // A sink that cannot store stops the transfer; the size limit still holds.
  req.body_sink = [](std::string_view) { return false; };
  r = fetch(client, req);
  EXPECT_EQ(r.result, TransportResult::ConnectionError);
  req.body_sink = [](std::string_view) { return true; };
  // A limit set on the request itself. The sink accepts everything, so the stop at 1000 bytes
  // comes from the client's own count.
  req.max_body_bytes = 1000;
  r = fetch(client, req);
  EXPECT_EQ(r.result, TransportResult::BodyTooLarge);
}

}  // namespace
}  // namespace torlune::platform
