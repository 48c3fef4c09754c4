// WebSocket client against the fake backend's realtime endpoint.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <thread>

#include "fake_server.hpp"
#include "main_queue_wait.hpp"
#include "platform/beast_web_socket.hpp"
#include "platform/main_queue.hpp"
#include "supabase_shapes.hpp"
#include "test_cert.hpp"
#include "watchdog.hpp"

namespace torlune::platform {
namespace {

using test::FakeServer;
using test::TestCertificate;
namespace sb = test::supabase;

// Records every event as text, checking that each arrives on this (the main) thread.
struct Events {
  std::vector<std::string> log;
  std::vector<std::string> messages;
  int close_code = 0;
  std::string close_reason;
  bool closed = false;
  int pongs = 0;
  std::thread::id main = std::this_thread::get_id();

  void attach(WebSocket& ws) {
    ws.on_open = [this] { add("open"); };
    ws.on_message = [this](const std::string& t) {
      messages.push_back(t);
      add("message");
    };
    ws.on_pong = [this] { ++pongs; };
    ws.on_error = [this](const std::string& e) { add("error:" + e); };
    ws.on_close = [this](int code, const std::string& reason) {
      close_code = code;
      close_reason = reason;
      closed = true;
      add("close:" + std::to_string(code));
    };
  }
  void add(std::string s) {
    EXPECT_EQ(std::this_thread::get_id(), main);
    log.push_back(std::move(s));
  }
  bool wait_messages(std::size_t n) {
    return test::drain_until([&] { return messages.size() >= n || closed; }) && messages.size() >= n;
  }
};

std::string realtime_path() { return "/realtime/v1/websocket?apikey=pk_test&vsn=1.0.0"; }

// Waits, without draining the main queue, until `done` holds: the main thread is busy elsewhere
// while the socket's worker goes on. False after the limit.
bool busy_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

// A server's frame (unmasked) as raw bytes: the first byte (FIN and opcode) and a short payload.
std::string raw_frame(unsigned char head, const std::string& payload = {}) {
  return std::string(1, static_cast<char>(head)) + static_cast<char>(payload.size()) + payload;
}

class WebSocketTest : public ::testing::TestWithParam<bool> {
 protected:
  test::Watchdog watchdog;  // first: a close that never ends would hang the teardown
  FakeServer server;
  BeastWebSocket ws{WebSocketOptions{.ca_file = server.ca_file(), .connect_timeout_ms = 3000}};
  Events ev;

  std::string url() const { return (GetParam() ? server.wss_url() : server.ws_url()) + realtime_path(); }

  void open() {
    ev.attach(ws);
    ASSERT_TRUE(ws.connect(url()));
    EXPECT_EQ(ws.state(), WebSocketState::Connecting);
    ASSERT_TRUE(test::drain_until([&] { return ws.state() != WebSocketState::Connecting; }));
    ASSERT_EQ(ws.state(), WebSocketState::Open) << (ev.log.empty() ? "" : ev.log.back());
    // The server's side of the session is up too, so what the test pushes is really sent.
    ASSERT_TRUE(server.wait_for_ws_sessions(1));
  }
};

TEST_P(WebSocketTest, PhoenixRoundTripWithBroadcastAndServerClose) {
  open();
  const auto upgrade = server.last();
  EXPECT_EQ(upgrade.path, "/realtime/v1/websocket");
  EXPECT_EQ(upgrade.query, "apikey=pk_test&vsn=1.0.0");

  const json join_payload = {{"config", {{"broadcast", {{"self", false}, {"ack", false}}},
                                         {"presence", {{"key", ""}}}, {"private", false}}}};
  ASSERT_TRUE(ws.send_text(sb::phx_frame("realtime:chat:general", "phx_join", join_payload, "2")));
  ASSERT_TRUE(ws.send_text(sb::phx_frame("phoenix", "heartbeat", json::object(), "3")));
  ASSERT_TRUE(ev.wait_messages(2));
  const json join_reply = json::parse(ev.messages[0]);
  EXPECT_EQ(join_reply["event"], "phx_reply");
  EXPECT_EQ(join_reply["topic"], "realtime:chat:general");
  EXPECT_EQ(join_reply["ref"], "2");
  EXPECT_EQ(join_reply["payload"]["status"], "ok");
  EXPECT_EQ(json::parse(ev.messages[1]), json::parse(sb::heartbeat_reply("3")));

  // What the server received, in order, with a Thai payload intact.
  ASSERT_TRUE(ws.send_text(sb::phx_frame("realtime:chat:general", "broadcast", {{"body", "สวัสดี น้ำ"}}, "4")));
  ASSERT_TRUE(server.wait_for_ws_frames(3));
  const auto got = server.ws_received();
  EXPECT_EQ(json::parse(got[0])["event"], "phx_join");
  EXPECT_EQ(json::parse(got[2])["payload"]["body"], "สวัสดี น้ำ");

  const std::string chat = sb::broadcast("realtime:chat:general", "chat",
                                         {{"id", 9}, {"channel", "general"}, {"body", "hello"}});
  server.ws_push(chat);
  ASSERT_TRUE(ev.wait_messages(3));
  EXPECT_EQ(ev.messages[2], chat);

  server.ws_close(4001, "server going down");
  ASSERT_TRUE(test::drain_until([&] { return ev.closed; }));
  EXPECT_EQ(ev.close_code, 4001);
  EXPECT_EQ(ev.close_reason, "server going down");
  EXPECT_EQ(ws.state(), WebSocketState::Closed);
  EXPECT_EQ(ev.log.front(), "open");
  EXPECT_EQ(ev.log.back(), "close:4001");
  EXPECT_FALSE(ws.send_text("late")) << "nothing is sent on a closed socket";
}

TEST_P(WebSocketTest, ClientCloseEndsWithTheCodeAndDropsLaterMessages) {
  open();
  ws.close(1000, "bye");
  EXPECT_EQ(ws.state(), WebSocketState::Closing);
  server.ws_push("too late");  // may cross the close on the wire; must not be delivered
  ASSERT_TRUE(test::drain_until([&] { return ev.closed; }));
  EXPECT_EQ(ev.close_code, 1000);
  EXPECT_TRUE(ev.messages.empty());
  EXPECT_EQ(std::count(ev.log.begin(), ev.log.end(), "close:1000"), 1);

  // The same object connects again afterwards.
  Events again;
  again.attach(ws);
  ASSERT_TRUE(ws.connect(url()));
  ASSERT_TRUE(test::drain_until([&] { return ws.state() == WebSocketState::Open; }));
  EXPECT_TRUE(server.wait_for_ws_sessions(2));
}

// Peers that never finish the closing handshake: the close still ends within the close time, as an
// abnormal one with a readable error, and a socket destroyed meanwhile lets go just as soon.
TEST_P(WebSocketTest, ACloseEndsInTimeWhenThePeerNeverFinishesIt) {
  struct Case {
    const char* name;
    int peer_close_code;  // the peer's own close frame before it hangs; 0: none
    bool we_close;
    std::size_t unread_bytes;  // sent before our close to a peer that stopped reading
    bool destroy;
  };
  const Case cases[] = {
      {"the peer never answers our close", 0, true, 0, false},
      {"the peer closes but never ends the connection", 4001, false, 0, false},
      {"our close waits behind a write the peer never takes", 0, true, 32u << 20, false},
      {"destroyed while the peer never answers", 0, false, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto slow = std::make_unique<BeastWebSocket>(
        WebSocketOptions{.ca_file = server.ca_file(), .close_timeout_ms = 200});
    Events e;
    e.attach(*slow);
    const int sessions = server.ws_sessions();
    ASSERT_TRUE(slow->connect(url()));
    ASSERT_TRUE(test::drain_until([&] { return slow->state() != WebSocketState::Connecting; }));
    ASSERT_EQ(slow->state(), WebSocketState::Open);
    ASSERT_TRUE(server.wait_for_ws_sessions(sessions + 1));
    ASSERT_TRUE(server.ws_stall(c.peer_close_code));
    for (std::size_t sent = 0; sent < c.unread_bytes; sent += 4u << 20) {
      ASSERT_TRUE(slow->send_text(std::string(4u << 20, 'x')));
    }
    if (c.we_close) slow->close(1000, "bye");
    if (c.destroy) {
      slow.reset();  // waits for the worker: the watchdog ends a hang here
      MainQueue::instance().drain();
      EXPECT_EQ(e.log, (std::vector<std::string>{"open"}));
      continue;
    }
    ASSERT_TRUE(test::drain_until([&] { return e.closed; }, std::chrono::seconds(5)));
    EXPECT_EQ(e.log, (std::vector<std::string>{"open", "error:closing handshake timed out after 200 ms",
                                               "close:1006"}));
    EXPECT_EQ(slow->state(), WebSocketState::Closed);
    // The same object connects again at once.
    ASSERT_TRUE(slow->connect(url()));
    ASSERT_TRUE(test::drain_until([&] { return slow->state() != WebSocketState::Connecting; }));
    EXPECT_EQ(slow->state(), WebSocketState::Open);
  }
}

// A server that sends big messages faster than the game takes them: they wait in the connection,
// not in memory. The main thread takes nothing until the reader has stopped (or has read all),
// then everything at once, so what waits is at its most each time it is counted.
TEST_P(WebSocketTest, AFloodWaitsInTheConnectionWhileTheOwnerIsBehind) {
  open();
  constexpr std::size_t COUNT = 12;
  constexpr std::size_t SIZE = 3'900'000;
  const WebSocketOptions defaults;
  std::size_t got = 0;
  bool intact = true;
  ws.on_message = [&](const std::string& text) {
    ++got;
    intact = intact && text.size() == SIZE && text.front() == 'f' && text.back() == 'f';
  };
  server.ws_flood(std::string(SIZE, 'f'), COUNT);
  std::size_t most = 0;
  int holds = 0;
  while (got < COUNT && !ev.closed) {
    ASSERT_TRUE(busy_until([&] { return ws.reading_held() || ws.backlog_bytes() >= (COUNT - got) * SIZE; }))
        << got << " taken, " << ws.backlog_bytes() << " bytes waiting";
    if (ws.reading_held()) ++holds;
    most = std::max(most, ws.backlog_bytes());
    MainQueue::instance().drain();
  }
  EXPECT_EQ(got, COUNT) << "nothing is lost on the way";
  EXPECT_TRUE(intact);
  EXPECT_FALSE(ev.closed);
  EXPECT_LT(most, defaults.max_backlog_bytes + defaults.max_message_bytes);
  EXPECT_GE(holds, 3) << "the reader waited for the game again and again";
  // The reader goes on once the game has caught up, and the connection works as before.
  ASSERT_TRUE(ws.send_text(sb::phx_frame("phoenix", "heartbeat", json::object(), "9")));
  ASSERT_TRUE(test::drain_until([&] { return got > COUNT; }));
  EXPECT_EQ(ws.backlog_bytes(), 0u);
  EXPECT_FALSE(ws.reading_held());
}

// A peer that breaks the protocol and then neither answers our close nor ends the connection:
// the link counts as lost at once (an error, then 1006), not when the closing handshake's time
// has run out, and the same object connects again.
TEST_P(WebSocketTest, AProtocolErrorEndsTheLinkAtOnce) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string too_big = "\x81\x7f";  // a text frame announcing 5 MB, over the 4 MB limit
  for (int shift = 56; shift >= 0; shift -= 8) too_big += static_cast<char>((std::uint64_t{5} << 20) >> shift);
  const Case cases[] = {
      {"reserved opcode", raw_frame(0x83)},
      {"close code 999", raw_frame(0x88, std::string("\x03\xe7", 2))},
      {"message over the size limit", too_big},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BeastWebSocket slow(WebSocketOptions{.ca_file = server.ca_file(), .close_timeout_ms = 600'000});
    Events e;
    e.attach(slow);
    const int sessions = server.ws_sessions();
    ASSERT_TRUE(slow.connect(url()));
    ASSERT_TRUE(test::drain_until([&] { return slow.state() != WebSocketState::Connecting; }));
    ASSERT_EQ(slow.state(), WebSocketState::Open);
    ASSERT_TRUE(server.wait_for_ws_sessions(sessions + 1));
    ASSERT_TRUE(server.ws_stall_after(c.bytes));
    ASSERT_TRUE(test::drain_until([&] { return e.closed; }));
    ASSERT_EQ(e.log.size(), 3u);
    EXPECT_EQ(e.log[1].rfind("error:connection lost: ", 0), 0u) << e.log[1];
    EXPECT_EQ(e.log[2], "close:1006");
    EXPECT_EQ(slow.state(), WebSocketState::Closed);
    ASSERT_TRUE(slow.connect(url()));
    ASSERT_TRUE(test::drain_until([&] { return slow.state() != WebSocketState::Connecting; }));
    EXPECT_EQ(slow.state(), WebSocketState::Open);
  }
}

TEST_P(WebSocketTest, PingIsAnsweredWithPong) {
  open();
  ASSERT_TRUE(ws.ping());
  ASSERT_TRUE(test::drain_until([&] { return ev.pongs > 0; }));
}

TEST_P(WebSocketTest, DroppedConnectionIsAnErrorThenAnAbnormalClose) {
  open();
  server.ws_drop();
  ASSERT_TRUE(test::drain_until([&] { return ev.closed; }));
  EXPECT_EQ(ev.close_code, 1006);
  ASSERT_GE(ev.log.size(), 3u);
  EXPECT_EQ(ev.log[ev.log.size() - 2].rfind("error:", 0), 0u);
}

TEST_P(WebSocketTest, DestroyingAnOpenSocketClosesItAndDeliversNothing) {
  auto doomed = std::make_unique<BeastWebSocket>(WebSocketOptions{.ca_file = server.ca_file()});
  Events e;
  e.attach(*doomed);
  ASSERT_TRUE(doomed->connect(url()));
  ASSERT_TRUE(test::drain_until([&] { return doomed->state() == WebSocketState::Open; }));
  ASSERT_TRUE(server.wait_for_ws_sessions(1));
  server.ws_push("in flight");
  doomed.reset();
  MainQueue::instance().drain();
  EXPECT_EQ(e.log, (std::vector<std::string>{"open"}));
}

INSTANTIATE_TEST_SUITE_P(PlainAndTls, WebSocketTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "wss" : "ws"; });

// A TCP port that accepts connections into its backlog but never answers.
struct SilentListener {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  SilentListener() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~SilentListener() { ::close(fd); }
};

int closed_port() {
  SilentListener l;
  return l.port;  // closed when l goes away
}

TEST(WebSocketFailures, EachEndsWithAReadableErrorAndCloseCode1006) {
  test::Watchdog watchdog;
  FakeServer server;
  FakeServer wrong_host(FakeServer::Options{.certificate = &TestCertificate::wrong_host()});
  SilentListener silent;
  struct Case {
    const char* name;
    std::string url;
    std::string ca_file;
    const char* error_has;
  };
  const Case cases[] = {
      {"refused", "ws://127.0.0.1:" + std::to_string(closed_port()) + "/x", "", "cannot connect"},
      {"no upgrade answer in time", "ws://127.0.0.1:" + std::to_string(silent.port) + "/x", "", "timed out"},
      {"unknown authority", server.wss_url() + "/x", TestCertificate::unrelated().cert_file.string(), "TLS"},
      {"certificate for another host", wrong_host.wss_url() + "/x", wrong_host.ca_file(), "TLS"},
      {"system store rejects the test certificate", server.wss_url() + "/x", "", "TLS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BeastWebSocket ws(WebSocketOptions{.ca_file = c.ca_file, .connect_timeout_ms = 300});
    Events ev;
    ev.attach(ws);
    ASSERT_TRUE(ws.connect(c.url));
    ASSERT_TRUE(test::drain_until([&] { return ev.closed; }));
    ASSERT_EQ(ev.log.size(), 2u);
    EXPECT_NE(ev.log[0].find(c.error_has), std::string::npos) << ev.log[0];
    EXPECT_EQ(ev.close_code, 1006);
    EXPECT_EQ(ws.state(), WebSocketState::Closed);
  }
}

TEST(WebSocketFailures, AddressesThatCannotStartAreRefusedAtOnce) {
  BeastWebSocket ws;
  for (const char* url : {"http://127.0.0.1/x", "ws://", "ws://:80/x", "ws://host:99x/", "wss://a b/", "ws://u@h/",
                          "wss://host:123456/"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(ws.connect(url));
    EXPECT_EQ(ws.state(), WebSocketState::Idle);
  }
  EXPECT_FALSE(ws.send_text("x"));
  EXPECT_FALSE(ws.ping());
}

TEST(WebSocketFailures, CloseWhileConnectingEndsWithoutOpening) {
  test::Watchdog watchdog;
  SilentListener silent;
  BeastWebSocket ws(WebSocketOptions{.connect_timeout_ms = 5000});
  Events ev;
  ev.attach(ws);
  ASSERT_TRUE(ws.connect("ws://127.0.0.1:" + std::to_string(silent.port) + "/x"));
  ws.close();
  ASSERT_TRUE(test::drain_until([&] { return ev.closed; }, std::chrono::seconds(2)));
  EXPECT_EQ(ev.log, (std::vector<std::string>{"close:1006"}));
}

}  // namespace
}  // namespace torlune::platform
