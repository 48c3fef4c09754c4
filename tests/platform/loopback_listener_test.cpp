// The loopback listener answering browser-style requests, polled like the frame loop does.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/socket_loopback_listener.hpp"

namespace torlune::platform {
namespace {

// A blocking client socket standing in for the browser.
struct Browser {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The kernel completes the connection from the listen backlog, so this blocking connect returns
  // before the listener has been polled. Client and listener can therefore share one thread.
  explicit Browser(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  }
  ~Browser() { ::close(fd); }
  void send(const std::string& s) { ASSERT_EQ(::send(fd, s.data(), s.size(), 0), static_cast<ssize_t>(s.size())); }
  // Everything until the listener closes.
  std::string read_all() {
    // Blocks until the listener closes, because recv returns 0 only then. The polls that send the
    // answer and close must come before this call, since no other thread would run them.
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::shutdown(fd, SHUT_WR);
    return out;
  }
};

// Goes straight after a request line and ends with the empty line that closes the header block.
constexpr const char* BROWSER_HEADERS =
    "Host: 127.0.0.1:53682\r\nUser-Agent: Mozilla/5.0 (X11; Linux x86_64)\r\n"
    "Accept: text/html,application/xhtml+xml\r\nAccept-Language: th-TH,th;q=0.9,en;q=0.8\r\n"
    "Connection: keep-alive\r\n\r\n";

class LoopbackListenerTest : public ::testing::Test {
 protected:
  // The listener's clock. Time stands still unless a test changes this value, so no test has to
  // sleep.
  std::int64_t now = 1000;
  SocketLoopbackListener listener{[this] { return now; }};
  std::vector<LoopbackRequest> seen;

  // Port 0 lets the system choose a free port, and the tests read it back with port().
  void SetUp() override { ASSERT_TRUE(listener.listen(0)); }

  int poll() {
    return listener.poll([this](const LoopbackRequest& r) {
      seen.push_back(r);
      return LoopbackAnswer{200, "<!doctype html><title>Torlune</title><h1>Signed in / เข้าสู่ระบบแล้ว</h1>"};
    });
  }
  // Polls (as frames would) until `count` requests were answered; a bounded number of frames.
  void poll_until(std::size_t count) {
    // No sleep between frames: the 2000 rounds only keep a request that does not arrive from
    // looping forever.
    for (int frame = 0; frame < 2000 && seen.size() < count; ++frame) poll();
    ASSERT_EQ(seen.size(), count);
  }
};

TEST_F(LoopbackListenerTest, AnswersABrowserRedirectWithThePageAndCloses) {
  EXPECT_GT(listener.port(), 0);
  Browser b(listener.port());
  b.send(std::string("GET /?access_token=eyJ.a.b&refresh_token=r1&expires_in=3600&token_type=bearer HTTP/1.1\r\n") +
         BROWSER_HEADERS);
  poll_until(1);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].path, "/");
  // The query comes without its "?", and the request line without its line break.
  EXPECT_EQ(seen[0].query, "access_token=eyJ.a.b&refresh_token=r1&expires_in=3600&token_type=bearer");
  EXPECT_EQ(seen[0].request_line,
            "GET /?access_token=eyJ.a.b&refresh_token=r1&expires_in=3600&token_type=bearer HTTP/1.1");
  // The listener finishes sending and closes on its next frames.
  for (int i = 0; i < 5; ++i) poll();
  const std::string answer = b.read_all();
  // rfind with position 0 looks only at the start of the text, so a result of 0 means the answer
  // begins with this line.
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
  EXPECT_NE(answer.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
  EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos);
  EXPECT_NE(answer.find("เข้าสู่ระบบแล้ว"), std::string::npos);
  // read_all has shut down the browser's sending side, and the listener needs a few more frames to
  // notice that and let go of the connection.
  for (int i = 0; i < 5 && listener.open_connections(); ++i) poll();
  EXPECT_EQ(listener.open_connections(), 0u);
}

TEST_F(LoopbackListenerTest, RequestLinesThatArriveInPiecesOrAmongIdleConnections) {
  Browser idle(listener.port());  // a speculative connection that never sends anything
  Browser icon(listener.port());
  Browser split(listener.port());
  icon.send(std::string("GET /favicon.ico HTTP/1.1\r\n") + BROWSER_HEADERS);
  // No line break yet, so only the icon request can complete in the first wait, although three
  // connections are open.
  split.send("GET /?error=access_denied&error_description=User+cancelled");
  poll_until(1);
  EXPECT_EQ(seen[0].path, "/favicon.ico");
  EXPECT_EQ(seen[0].query, "");
  EXPECT_EQ(poll(), 0) << "half a line is not a request yet";
  split.send(" HTTP/1.1\r\nHost: x\r\n\r\n");
  poll_until(2);
  EXPECT_EQ(seen[1].query, "error=access_denied&error_description=User+cancelled");
}

TEST_F(LoopbackListenerTest, SilentOrOversizedRequestsGetABadRequestAndNoHandlerCall) {
  Browser silent(listener.port());
  Browser huge(listener.port());
  // No line break here either, so the length alone has to trigger the refusal. The clock has not
  // moved when the 400 is read.
  huge.send("GET /?" + std::string(SocketLoopbackListener::MAX_LINE + 10, 'a'));
  for (int i = 0; i < 50; ++i) poll();
  EXPECT_EQ(huge.read_all().rfind("HTTP/1.1 400", 0), 0u);
  // One millisecond past the read limit, which is what ends the silent connection.
  now += SocketLoopbackListener::READ_LIMIT_MS + 1;
  for (int i = 0; i < 50; ++i) poll();
  EXPECT_EQ(silent.read_all().rfind("HTTP/1.1 400", 0), 0u);
  EXPECT_TRUE(seen.empty());
}

TEST_F(LoopbackListenerTest, APortInUseCannotBeTakenAndStopFreesIt) {
  SocketLoopbackListener second;
  EXPECT_FALSE(second.listen(listener.port())) << "another copy of the game holds the port";
  EXPECT_FALSE(second.listening());
  // Read before stop(), while the listener still holds the port.
  const auto port = listener.port();
  listener.stop();
  EXPECT_FALSE(listener.listening());
  // A stopped listener has nothing to poll, so the empty handler is not called.
  EXPECT_EQ(listener.poll({}), 0);
  EXPECT_TRUE(second.listen(port));
}

}  // namespace
}  // namespace torlune::platform
