// The kept-alive connection's own HTTP/1.1 exchange, against the in-process fake backend: the
// certificate check, what may not be sent, size limits, HEAD and streamed bodies, and that a
// connection switches servers and stays usable after each failure.
#include "platform/beast_http_connection.hpp"

#include <gtest/gtest.h>

#include "fake_server.hpp"
#include "platform/server_address.hpp"
#include "test_cert.hpp"

namespace torlune::platform {
namespace {

using test::FakeReply;
using test::FakeServer;
using test::TestCertificate;

// Sends requests through real connections to in-process servers, then compares what the client
// reports with what the servers recorded. Each test scripts its answers first, performs requests
// through the fixture's connection or one with other options, and finally checks request and
// connection counts. Those counts show what a response alone cannot: that a refused request never
// went out, or that a connection was reused. The server member must stay declared before the
// connection, whose options read the server's CA file during construction. The address parser is
// tested on its own, without a server.
struct BeastConnectionTest : ::testing::Test {
  FakeServer server;
  BeastHttpConnection conn{HttpOptions{.ca_file = server.ca_file()}};
};

TEST_F(BeastConnectionTest, FailuresBeforeSendingAndAfter) {
  FakeServer wrong_host(FakeServer::Options{.certificate = &TestCertificate::wrong_host()});
  // Trusts the CA of that server, so the host name is the only thing left for the check to refuse.
  BeastHttpConnection trusts_wrong_host(HttpOptions{.ca_file = wrong_host.ca_file()});
  BeastHttpConnection trusts_other_ca(HttpOptions{.ca_file = TestCertificate::unrelated().cert_file.string()});
  BeastHttpConnection system_store;
  // The limit of 1000 bytes is well under the 5000-byte answers but leaves room for the small /ok
  // answer at the end.
  BeastHttpConnection small_answers(HttpOptions{.ca_file = server.ca_file(), .max_body_bytes = 1000});
  server.on("GET", "/big", FakeReply::text(200, std::string(5000, 'b')));
  FakeReply unannounced = FakeReply::text(200, std::string(5000, 'u'));
  // Without a length the client cannot refuse from the headers and has to count the body as it
  // arrives.
  unannounced.fault = FakeReply::Fault::NoLength;
  server.on("GET", "/big_unannounced", unannounced);
  server.on("GET", "/ok", FakeReply::json(200, {{"ok", true}}));

  struct Case {
    const char* name;
    BeastHttpConnection* via;
    HttpRequest request;
    TransportResult result;
    // False when the failure came before the request went out: a refused address, header or
    // method, or a failed TLS handshake.
    bool sent;
  };
  // The last three cases would change the shape of the message if they were written as given. The
  // header value with a line break, for example, would go out as two header lines, the second
  // being X-Admin: 1.
  const Case cases[] = {
      {"certificate for another host", &trusts_wrong_host, {.url = wrong_host.https_url() + "/ok"},
       TransportResult::TlsError, false},
      {"certificate from an unknown authority", &trusts_other_ca, {.url = server.https_url() + "/ok"},
       TransportResult::TlsError, false},
      {"self-signed against the system store", &system_store, {.url = server.https_url() + "/ok"},
       TransportResult::TlsError, false},
      {"announced answer over the size limit", &small_answers, {.url = server.https_url() + "/big"},
       TransportResult::BodyTooLarge, true},
      {"unannounced answer over the size limit", &small_answers, {.url = server.http_url() + "/big_unannounced"},
       TransportResult::BodyTooLarge, true},
      {"not an http address", &conn, {.url = "file:///etc/passwd"}, TransportResult::RequestFailed, false},
      {"space in the address", &conn, {.url = server.http_url() + "/a b"}, TransportResult::RequestFailed, false},
      {"user part in the address", &conn, {.url = "http://me@127.0.0.1:1/x"}, TransportResult::RequestFailed, false},
      {"line break in a header value", &conn,
       {.url = server.http_url() + "/ok", .headers = {{"Authorization", "Bearer a\r\nX-Admin: 1"}}},
       TransportResult::RequestFailed, false},
      {"colon in a header name", &conn, {.url = server.http_url() + "/ok", .headers = {{"X-A: b", "c"}}},
       TransportResult::RequestFailed, false},
      {"method that is not a word", &conn, {.method = "GET /x HTTP/1.1\r\n", .url = server.http_url() + "/ok"},
       TransportResult::RequestFailed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResponse r = c.via->perform(c.request);
    EXPECT_EQ(r.result, c.result) << r.error;
    EXPECT_EQ(r.sent, c.sent) << r.error;
    EXPECT_FALSE(r.error.empty());
    // The oversized answers leave no partial body behind either.
    EXPECT_TRUE(r.body.empty());
  }
  // The handshake failed first, so the server with the wrong name never saw a request.
  EXPECT_EQ(wrong_host.request_count(), 0u);
  // Only the two oversized answers were asked for.
  EXPECT_EQ(server.request_count(), 2u);
  // Each connection is still usable for a good request.
  EXPECT_TRUE(small_answers.perform({.url = server.https_url() + "/ok"}).ok());
  // All earlier requests on this connection were refused before sending, and that must not block a
  // good one.
  EXPECT_TRUE(conn.perform({.url = server.https_url() + "/ok"}).ok());
}

TEST_F(BeastConnectionTest, HeadStreamedBodiesAndAChangeOfServer) {
  // 307200 bytes, large enough to reach the sink in more than one piece.
  const std::string big(300 * 1024, 'z');
  server.on("*", "/files/pack", FakeReply::text(200, big, "application/octet-stream"));
  FakeServer other;
  other.on("GET", "/x", FakeReply::json(200, {{"other", true}}));

  // HEAD: the announced length is not waited for, and the connection is kept.
  HttpResponse r = conn.perform({.method = "HEAD", .url = server.https_url() + "/files/pack"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.header("content-length"), std::to_string(big.size()));
  EXPECT_TRUE(r.body.empty());

  std::string got;
  int pieces = 0;
  HttpRequest streamed{.url = server.https_url() + "/files/pack"};
  streamed.body_sink = [&](std::string_view chunk) {
    // The chunk is a view that owns no data, so its bytes are copied before the sink returns.
    got.append(chunk);
    ++pieces;
    return true;
  };
  r = conn.perform(streamed);
  ASSERT_TRUE(r.ok()) << r.error;
  // With a sink set, the body goes there and is not also collected in the response.
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(got, big);
  EXPECT_GT(pieces, 1);
  EXPECT_EQ(conn.connects(), 1) << "HEAD and GET on one kept connection";

  // A sink that cannot store ends the exchange; the next request opens a new connection.
  streamed.body_sink = [](std::string_view) { return false; };
  // Stopping from the sink is reported as a connection error although the server answered
  // properly.
  EXPECT_EQ(conn.perform(streamed).result, TransportResult::ConnectionError);

  // Another server: the kept connection is not used for it.
  r = conn.perform({.url = other.http_url() + "/x"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, R"({"other":true})");
  EXPECT_EQ(r.new_connections, 1);
  EXPECT_EQ(other.request_count(), 1u);
  // The HEAD, the complete GET and the GET that its sink cut short; the request for /x went to the
  // other server.
  EXPECT_EQ(server.request_count(), 3u);
}

TEST_F(BeastConnectionTest, RequestLinesAsSent) {
  server.on("*", "/rest/v1/rpc/echo", FakeReply::json(200, {}));
  ASSERT_TRUE(conn.perform({.method = "POST",
                            .url = server.http_url() + "/rest/v1/rpc/echo?x=1#part",
                            .headers = {{"apikey", "k"}, {"Content-Type", "application/json"}},
                            .body = R"({"a":1})"})
                  .ok());
  // The body is given on purpose, to show that it is dropped for GET.
  ASSERT_TRUE(conn.perform({.method = "GET", .url = server.http_url() + "/rest/v1/rpc/echo", .body = "ignored"}).ok());
  ASSERT_TRUE(conn.perform({.method = "POST", .url = server.http_url() + "/rest/v1/rpc/echo"}).ok());
  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].target, "/rest/v1/rpc/echo?x=1") << "the fragment stays here";
  EXPECT_EQ(sent[0].header("Host"), server.http_url().substr(7));
  EXPECT_EQ(sent[0].header("apikey"), "k");
  EXPECT_EQ(sent[0].body, R"({"a":1})");
  EXPECT_TRUE(sent[1].body.empty()) << "GET carries no body";
  EXPECT_TRUE(sent[1].header("Content-Length").empty());
  // A POST without a body still announces a length of zero, so the server knows that nothing
  // follows.
  EXPECT_EQ(sent[2].header("Content-Length"), "0");
  EXPECT_EQ(server.accepts(), 1);
}

TEST(ServerAddress, PartsAndRefusals) {
  struct Case {
    const char* url;
    bool ok;
    bool tls;
    const char* host;
    const char* port;
    const char* target;
  };
  // Rows that expect a refusal stop after ok, which leaves their text fields null. Ports must lie
  // between 1 and 65535, so 0, 65536 and an empty port are refused. A query directly after the
  // port still gets a path: "?q" becomes "/?q".
  const Case cases[] = {
      {"HTTPS://abc.supabase.co", true, true, "abc.supabase.co", "443", "/"},
      {"http://127.0.0.1:54321/rest/v1/rpc/x?y=1#frag", true, false, "127.0.0.1", "54321", "/rest/v1/rpc/x?y=1"},
      {"https://[::1]:8443?q", true, true, "::1", "8443", "/?q"},
      {"https://h:0/x", false},
      {"https://h:65536/x", false},
      {"https://h:/x", false},
      {"https://[::1/x", false},
      {"wss://h/x", false},
  };
  for (const auto& c : cases) {
    // The two schemes are passed in, TLS first, so wss is refused here only because it is neither
    // of them.
    const auto a = parse_server_address(c.url, "https", "http");
    ASSERT_EQ(a.has_value(), c.ok) << c.url;
    // Skips the refused rows, which have no parsed address to read and only null text to compare
    // with.
    if (!a) continue;
    EXPECT_EQ(a->tls, c.tls) << c.url;
    EXPECT_EQ(a->host, c.host) << c.url;
    EXPECT_EQ(a->port, c.port) << c.url;
    EXPECT_EQ(a->target, c.target) << c.url;
  }
}

}  // namespace
}  // namespace torlune::platform
