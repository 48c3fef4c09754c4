// The realtime socket and the forced sign-outs it causes, against the fake backend's Phoenix
// endpoint: the five joins and their refs, heartbeats on the manual clock, a dead link, the
// reconnect after the server closes, which topics may carry which orders, and Reconnect.
#include <gtest/gtest.h>

#include <thread>

#include "backend/backend_host.hpp"
#include "backend/session_file.hpp"
#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "platform/beast_web_socket.hpp"
#include "platform/main_queue.hpp"
#include "platform/web_socket.hpp"
#include "supabase_shapes.hpp"
#include "watchdog.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;
using test::FakeServer;
using test::rpc;
namespace sb = test::supabase;

const std::string SESSION_TOPIC = "realtime:session:u1";
const std::string GENERAL = "realtime:chat:general";

struct RealtimeFixture : ::testing::Test {
  explicit RealtimeFixture(FakeServer::Options options = {}) : net(options) {}

  test::Watchdog watchdog;  // first: real sockets close in the teardown
  BackendNet net;
  test::HeadlessTree h;
  std::vector<json> chats;
  std::vector<ForcedSignOut> forced;
  engine::ScopedConnection chat_conn, forced_conn;

  Backend& be() { return net.backend(); }
  RealtimeSocket& rt() { return be().realtime(); }

  void SetUp() override {
    h.add<BackendHost>();
    h.frame(0.0);
    chat_conn = be().chat_received.connect([this](const json& m) { chats.push_back(m); });
    forced_conn = be().forced_sign_out.connect([this](const ForcedSignOut& f) { forced.push_back(f); });
    sign_in();
  }
  void sign_in() {
    net.sign_in_as("u1");
    be().session_key = "key-1";
  }

  // Runs zero-length frames (the manual clock stands still) until `done` holds, blocking on the
  // main-thread queue while the socket's thread works.
  bool pump(const std::function<bool()>& done) { return test::frames_until(h, done); }
  std::vector<json> frames() const {
    std::vector<json> out;
    for (const auto& t : net.server.ws_received()) out.push_back(core::parse_json(t));
    return out;
  }
  bool server_has(std::size_t count) { return pump([&] { return net.server.ws_received().size() >= count; }); }
  void open() {
    const std::size_t before = net.server.ws_received().size();
    be()._start_realtime();
    ASSERT_TRUE(pump([&] { return rt().joined(); }));
    ASSERT_TRUE(server_has(before + 5));
  }
  // Sends frames to the client and waits until a chat line after them has arrived, so every
  // frame before it has been handled.
  void push_then_settle(const std::vector<std::string>& texts) {
    for (const auto& t : texts) net.server.ws_push(t);
    const std::size_t seen = chats.size();
    net.server.ws_push(sb::broadcast(GENERAL, "chat", {{"id", 999}, {"body", "marker"}}));
    auto marked = [&] { return chats.size() > seen && chats.back()["body"] == "marker"; };
    ASSERT_TRUE(pump([&] { return marked() || !rt().running(); }));
    if (marked()) chats.pop_back();
  }
};

// Waits, without running frames, until `done` holds: the game is busy while the socket's worker
// goes on. False after the limit.
bool busy_until(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

struct SilentServerFixture : RealtimeFixture {
  SilentServerFixture() : RealtimeFixture(FakeServer::Options{.phoenix_replies = false}) {}
};

TEST(RealtimeAddress, FromTheBackendAddress) {
  struct Case {
    const char* base;
    const char* address;
  };
  const Case cases[] = {
      {"https://abc.supabase.co/", "wss://abc.supabase.co/realtime/v1/websocket?apikey=pk&vsn=1.0.0"},
      {"http://127.0.0.1:54321", "ws://127.0.0.1:54321/realtime/v1/websocket?apikey=pk&vsn=1.0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealtimeSocket::address(c.base, "pk"), c.address) << c.base;
}

TEST_F(RealtimeFixture, FiveJoinsInOrderThenAHeartbeatEvery25Seconds) {
  open();
  const auto upgrade = net.requests_to("/realtime/v1/websocket");
  ASSERT_EQ(upgrade.size(), 1u);
  EXPECT_EQ(upgrade[0].query, std::string("apikey=") + BackendNet::KEY + "&vsn=1.0.0");

  const auto sent = frames();
  ASSERT_EQ(sent.size(), 5u);
  const char* topics[] = {"realtime:session:u1", "realtime:chat:general", "realtime:chat:shout",
                          "realtime:chat:announce", "realtime:whisper:u1"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(sent[i]["topic"], topics[i]);
    EXPECT_EQ(sent[i]["event"], "phx_join");
    EXPECT_EQ(sent[i]["ref"], std::to_string(i + 2)) << "the first frame of a run carries \"2\"";
    EXPECT_EQ(sent[i]["payload"], RealtimeSocket::join_payload());
  }
  EXPECT_EQ(RealtimeSocket::join_payload(),
            json::parse(R"({"config":{"broadcast":{"self":false,"ack":false},"presence":{"key":""},"private":false}})"));
  EXPECT_EQ(net.server.ws_received()[0].rfind(R"({"topic":"realtime:session:u1","event":"phx_join","payload":)", 0), 0u)
      << "fields go in the protocol's order";

  // The heartbeat clock counts open-connection seconds.
  h.advance(24.9);
  EXPECT_FALSE(rt().awaiting_heartbeat());
  h.advance(0.1);
  EXPECT_TRUE(rt().awaiting_heartbeat());
  ASSERT_TRUE(server_has(6));
  auto beat = frames()[5];
  EXPECT_EQ(beat, json({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", json::object()}, {"ref", "7"}}));
  ASSERT_TRUE(pump([&] { return !rt().awaiting_heartbeat(); })) << "the server's reply is matched by its ref";

  h.advance(25.0);
  ASSERT_TRUE(server_has(7));
  EXPECT_EQ(frames()[6]["ref"], "8");
  EXPECT_EQ(frames().size(), 7u) << "nothing else was sent";
  EXPECT_EQ(rt().connections(), 1);
  EXPECT_EQ(rt().dead_links(), 0);
}

TEST_F(SilentServerFixture, AnUnansweredHeartbeatFindsTheDeadLinkAndReconnects) {
  open();
  h.advance(25.0);
  ASSERT_TRUE(server_has(6));
  EXPECT_TRUE(rt().awaiting_heartbeat());
  h.advance(24.9);
  EXPECT_TRUE(rt().has_socket());
  h.advance(0.1);  // the next beat finds no reply
  EXPECT_EQ(rt().dead_links(), 1);
  EXPECT_FALSE(rt().has_socket());
  EXPECT_TRUE(rt().running()) << "still wanted: it comes back by itself";
  h.advance(2.9);
  EXPECT_FALSE(rt().has_socket());
  h.advance(0.1);
  EXPECT_TRUE(rt().has_socket());
  ASSERT_TRUE(pump([&] { return net.server.ws_sessions() >= 2 && rt().joined(); }));
  ASSERT_TRUE(server_has(11));
  const auto sent = frames();
  EXPECT_EQ(sent[6]["topic"], "realtime:session:u1") << "a new connection joins all five again";
  EXPECT_EQ(sent[6]["ref"], "8") << "refs run on over the whole run";
  EXPECT_EQ(sent[10]["topic"], "realtime:whisper:u1");
  EXPECT_FALSE(rt().awaiting_heartbeat());
  EXPECT_TRUE(be().is_signed_in()) << "a lost link is repaired without telling the player";
}

TEST_F(RealtimeFixture, ReconnectsThreeSecondsAfterTheServerCloses) {
  open();
  h.advance(20.0);
  net.server.ws_close(1000);
  ASSERT_TRUE(pump([&] { return !rt().has_socket(); }));
  EXPECT_FALSE(rt().joined());
  EXPECT_DOUBLE_EQ(rt().retry_countdown(), RealtimeSocket::RECONNECT_SECONDS);
  h.advance(2.9);
  EXPECT_EQ(net.server.ws_sessions(), 1);
  EXPECT_FALSE(rt().has_socket());
  h.advance(0.1);
  ASSERT_TRUE(pump([&] { return rt().joined(); }));
  ASSERT_TRUE(server_has(10));
  EXPECT_EQ(net.server.ws_sessions(), 2);
  // The heartbeat clock kept its 20 s: the first beat of the new connection comes 5 s in.
  h.advance(5.0);
  ASSERT_TRUE(server_has(11));
  EXPECT_EQ(frames()[10]["event"], "heartbeat");
}

TEST_F(RealtimeFixture, ASignedOutPlayerIsNotReconnected) {
  open();
  net.server.ws_drop();
  ASSERT_TRUE(pump([&] { return !rt().has_socket(); }));
  be().session_key.clear();  // no key: nothing to reconnect for
  h.advance(10.0);
  EXPECT_FALSE(rt().has_socket());
  be().session_key = "key-1";
  h.advance(0.0);
  EXPECT_TRUE(rt().has_socket());

  be().sign_out();
  EXPECT_FALSE(rt().running()) << "sign-out stops the socket and all per-frame work";
  EXPECT_FALSE(rt().has_socket());
  h.advance(30.0);
  EXPECT_FALSE(rt().has_socket());
}

TEST_F(RealtimeFixture, ChatLinesTakeTheirChannelFromTheTopic) {
  open();
  push_then_settle({
      sb::broadcast("realtime:chat:shout", "chat", {{"id", 1}, {"channel", "announce"}, {"body", "hi"}}),
      sb::broadcast("realtime:whisper:u1", "chat", {{"id", 2}, {"channel", "general"}, {"body", "psst"}}),
      sb::broadcast("realtime:chat:announce", "chat", {{"id", 3}, {"body", "news"}}),
      // Ignored: not a chat topic, another player's whispers, an inner payload that is no object,
      // frames that are not broadcasts, unreadable text.
      sb::broadcast(SESSION_TOPIC, "chat", {{"id", 4}, {"body", "odd"}}),
      sb::broadcast("realtime:chat:secret", "chat", {{"id", 5}, {"body", "odd"}}),
      sb::broadcast("realtime:whisper:u2", "chat", {{"id", 6}, {"body", "odd"}}),
      sb::broadcast(GENERAL, "chat", "just text"),
      sb::phx_frame(GENERAL, "presence_diff", {{"joins", json::object()}}),
      sb::phx_error(GENERAL),
      "{not json",
  });
  ASSERT_EQ(chats.size(), 3u);
  EXPECT_EQ(chats[0]["channel"], "shout") << "the payload's own claim is overruled";
  EXPECT_EQ(chats[0]["body"], "hi");
  EXPECT_EQ(chats[1]["channel"], "whisper");
  EXPECT_EQ(chats[2]["channel"], "announce");
  EXPECT_TRUE(rt().has_socket()) << "error frames leave the socket open";
}

TEST_F(RealtimeFixture, SessionOrdersOnAPublicTopicAreIgnored) {
  open();
  push_then_settle({
      sb::broadcast(GENERAL, "kick", {{"reason", "ban"}}),
      sb::broadcast("realtime:chat:shout", "session", {{"token", "someone-else"}}),
      sb::broadcast("realtime:whisper:u1", "kick", json::object()),
      sb::broadcast(SESSION_TOPIC, "session", {{"token", "key-1"}}),  // this device's own key
      sb::broadcast(SESSION_TOPIC, "session", "key-2"),               // not an object
      sb::broadcast(SESSION_TOPIC, "session", json::object()),        // no token at all
  });
  EXPECT_TRUE(forced.empty());
  EXPECT_TRUE(be().is_signed_in());
  EXPECT_TRUE(rt().has_socket());
}

TEST_F(RealtimeFixture, AKickOnTheSessionTopicSignsOutWithTheNotice) {
  struct Case {
    json payload;
    ForcedCause cause;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {json::object(), ForcedCause::Kicked, "REMOVED FROM THE GAME", "A GM removed you from the game. You can sign in again."},
      {{{"reason", "spam"}}, ForcedCause::Kicked, "REMOVED FROM THE GAME", "A GM removed you from the game. You can sign in again."},
      {{{"reason", "ban"}}, ForcedCause::KickBanned, "ACCOUNT BANNED", "A GM has banned this account."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload.dump());
    forced.clear();
    sign_in();
    be().clear_dead();
    open();
    // The kick comes in the same read as a chat line after it: the loop stops with the socket.
    net.server.ws_push(sb::broadcast(SESSION_TOPIC, "kick", c.payload));
    net.server.ws_push(sb::broadcast(GENERAL, "chat", {{"id", 1}, {"body", "after"}}));
    ASSERT_TRUE(pump([&] { return !forced.empty(); }));
    ASSERT_EQ(forced.size(), 1u);
    EXPECT_EQ(forced[0].cause, c.cause);
    const ForcedNotice notice = ForcedNotice::for_event(forced[0]);
    EXPECT_EQ(notice.title, c.title);
    EXPECT_EQ(notice.message, c.message);
    EXPECT_EQ(notice.button, "Reconnect");
    EXPECT_FALSE(be().is_signed_in());
    EXPECT_TRUE(be().is_dead());
    EXPECT_FALSE(rt().running());
    EXPECT_TRUE(be().session_key.empty());
    EXPECT_FALSE(SessionFile::read()) << "a kick deletes the stored session";
    EXPECT_TRUE(chats.empty()) << "nothing is handled after the socket stopped";
  }
}

TEST_F(RealtimeFixture, ANewerKeyAndAReplacedAnswerTogetherGiveOneNotice) {
  net.server.on("POST", rpc("check_session"), sb::raised("session replaced"));
  open();
  net.server.ws_push(sb::broadcast(SESSION_TOPIC, "session", {{"token", "key-2"}}));
  auto check = be().call_rpc("check_session", {{"p_token", "key-1"}});
  ASSERT_TRUE(pump([&] { return !forced.empty() && check.is_ready(); }));
  EXPECT_EQ(check.value().error, "session replaced");
  ASSERT_EQ(forced.size(), 1u);
  EXPECT_EQ(forced[0].cause, ForcedCause::SessionReplaced);
  EXPECT_EQ(ForcedNotice::for_event(forced[0]).title, "SIGNED IN ELSEWHERE");
  EXPECT_TRUE(SessionFile::read()) << "a replaced session keeps the stored one";
  // While the notice is up the session watch sends nothing.
  const auto checks = net.requests_to(rpc("check_session")).size();
  h.advance(Backend::SESSION_WATCH_SECONDS);
  net.settle();
  EXPECT_EQ(net.requests_to(rpc("check_session")).size(), checks);
}

TEST_F(RealtimeFixture, ReconnectTakesTheAccountBackOrFallsToSignIn) {
  net.server.on("POST", "*", FakeReply::json(200, json::array()));
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"game_id", 7}}}}));
  net.server.on("POST", rpc("claim_session"), FakeReply::json(200, "key-3"));
  open();
  net.server.ws_push(sb::broadcast(SESSION_TOPIC, "session", {{"token", "key-2"}}));
  ASSERT_TRUE(pump([&] { return !forced.empty(); }));

  // The stored tokens still work: back in, with a new key and the socket running again.
  const std::size_t frames_before = net.server.ws_received().size();
  EXPECT_TRUE(net.wait(be().reconnect()));
  net.settle();
  EXPECT_FALSE(be().is_dead());
  EXPECT_TRUE(be().is_signed_in());
  EXPECT_EQ(be().session_key, "key-3");
  EXPECT_TRUE(rt().running());

  // After a kick the stored session is gone: Reconnect leads to the sign-in screen.
  // The client counts as joined once it sent its joins; the kick goes to the server's newest
  // connection, which is the new one only once its joins have arrived there.
  ASSERT_TRUE(pump([&] { return rt().joined(); }));
  ASSERT_TRUE(server_has(frames_before + 5));
  net.server.ws_push(sb::broadcast(SESSION_TOPIC, "kick", {{"reason", "ban"}}));
  ASSERT_TRUE(pump([&] { return forced.size() == 2; }));
  EXPECT_FALSE(net.wait(be().reconnect()));
  EXPECT_FALSE(be().is_dead());
  EXPECT_FALSE(be().is_signed_in());
}

// A server that floods big chat lines faster than the frames handle them: what waits (read and
// not delivered, delivered and not handled) stays bounded, and every line is still handled on
// the one connection. The game takes a frame only once the reader has stopped for it (or has
// read everything), so what waits is at its most each time it is counted.
TEST_F(RealtimeFixture, AFloodOfBigFramesKeepsWhatWaitsBounded) {
  platform::BeastWebSocket* socket = nullptr;
  be().set_web_socket_factory([&] {
    auto s = std::make_unique<platform::BeastWebSocket>();
    socket = s.get();
    return s;
  });
  open();
  ASSERT_NE(socket, nullptr);
  const std::string line = sb::broadcast(GENERAL, "chat", {{"id", 1}, {"body", std::string(3'900'000, 'x')}});
  constexpr std::size_t COUNT = 10;
  std::size_t handled = 0;
  std::size_t most = 0;
  engine::ScopedConnection counting = be().chat_received.connect([&](const json&) {
    ++handled;
    most = std::max(most, rt().queued_bytes());
  });
  net.server.ws_flood(line, COUNT);
  while (handled < COUNT) {
    ASSERT_TRUE(busy_until([&] {
      return socket->reading_held() || handled * line.size() + rt().queued_bytes() >= COUNT * line.size();
    })) << handled << " handled, " << rt().queued_bytes() << " bytes waiting";
    most = std::max(most, rt().queued_bytes());
    h.frame(0.0);
    chats.clear();
  }
  const platform::WebSocketOptions defaults;
  EXPECT_LT(most, 2 * (defaults.max_backlog_bytes + defaults.max_message_bytes));
  EXPECT_LE(2 * (defaults.max_backlog_bytes + defaults.max_message_bytes), 6 * defaults.max_message_bytes)
      << "a few times the largest message";
  EXPECT_EQ(handled, COUNT);
  EXPECT_EQ(rt().connections(), 1) << "the link held";
  EXPECT_TRUE(rt().joined());
  EXPECT_EQ(rt().queued_bytes(), 0u);
}

// A socket that delivers what the test hands it, at once.
struct ScriptedSocket final : platform::WebSocket {
  platform::WebSocketState s = platform::WebSocketState::Idle;
  bool connect(const std::string&) override {
    s = platform::WebSocketState::Open;
    return true;
  }
  bool send_text(std::string) override { return true; }
  bool ping() override { return true; }
  void close(int, const std::string&) override { s = platform::WebSocketState::Closed; }
  platform::WebSocketState state() const override { return s; }
};

// Messages delivered with no frame to handle them (the main queue drained again and again)
// stop at MAX_INBOX_BYTES: the link is dropped and repaired like a lost one.
TEST_F(RealtimeFixture, MessagesPastTheInboxLimitDropTheLink) {
  std::vector<ScriptedSocket*> made;
  be().set_web_socket_factory([&] {
    auto s = std::make_unique<ScriptedSocket>();
    made.push_back(s.get());
    return s;
  });
  be()._start_realtime();
  h.frame(0.0);
  ASSERT_EQ(made.size(), 1u);
  const std::string big = sb::broadcast(GENERAL, "chat", {{"id", 1}, {"body", std::string(3u << 20, 'x')}});
  for (int i = 0; i < 6; ++i) made[0]->on_message(big);  // 6 x 3 MB: the sixth does not fit
  EXPECT_LE(rt().queued_bytes(), RealtimeSocket::MAX_INBOX_BYTES);
  EXPECT_GE(rt().queued_bytes(), RealtimeSocket::MAX_INBOX_BYTES - big.size());
  h.frame(0.0);
  EXPECT_FALSE(rt().has_socket());
  EXPECT_EQ(rt().queued_bytes(), 0u);
  EXPECT_TRUE(chats.empty()) << "a link that overflowed is handled no further";
  EXPECT_DOUBLE_EQ(rt().retry_countdown(), RealtimeSocket::RECONNECT_SECONDS);
  h.advance(RealtimeSocket::RECONNECT_SECONDS);
  ASSERT_EQ(made.size(), 2u);
  made[1]->on_message(big);
  h.frame(0.0);
  EXPECT_EQ(chats.size(), 1u) << "the new link works";
}

// A server that breaks the protocol and then hangs: the link counts as lost at once and is
// repaired by the usual countdown, with the manual clock never reaching a heartbeat.
TEST_F(RealtimeFixture, AProtocolErrorIsADroppedLinkAtOnce) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"reserved opcode", std::string("\x83\x00", 2)},
      {"close code 999", std::string("\x88\x02\x03\xe7", 4)},
  };
  int sessions = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    ++sessions;
    ASSERT_TRUE(net.server.wait_for_ws_sessions(sessions));
    const double beat = rt().heartbeat_clock();
    ASSERT_TRUE(net.server.ws_stall_after(c.bytes));
    ASSERT_TRUE(pump([&] { return !rt().has_socket(); }));
    EXPECT_DOUBLE_EQ(rt().heartbeat_clock(), beat) << "no time passed";
    EXPECT_EQ(rt().dead_links(), 0) << "not found by the heartbeat";
    EXPECT_DOUBLE_EQ(rt().retry_countdown(), RealtimeSocket::RECONNECT_SECONDS);
    h.advance(RealtimeSocket::RECONNECT_SECONDS);
    ++sessions;
    ASSERT_TRUE(pump([&] { return rt().joined() && net.server.ws_sessions() >= sessions; }));
    EXPECT_TRUE(be().is_signed_in()) << "repaired without telling the player";
    be()._stop_realtime();
  }
}

// A socket whose closing handshake never ends (a server that never answers the close).
struct StuckSocket final : platform::WebSocket {
  platform::WebSocketState s = platform::WebSocketState::Idle;
  int sent = 0;
  bool* destroyed;
  explicit StuckSocket(bool* d) : destroyed(d) {}
  ~StuckSocket() override { *destroyed = true; }
  bool connect(const std::string&) override {
    s = platform::WebSocketState::Open;
    return true;
  }
  bool send_text(std::string) override { return ++sent > 0; }
  bool ping() override { return true; }
  void close(int, const std::string&) override { s = platform::WebSocketState::Closing; }
  platform::WebSocketState state() const override { return s; }
};

TEST_F(RealtimeFixture, StoppingNeverWaitsForASlowClose) {
  bool destroyed = false;
  StuckSocket* made = nullptr;
  be().set_web_socket_factory([&] {
    auto s = std::make_unique<StuckSocket>(&destroyed);
    made = s.get();
    return s;
  });
  const int earlier = rt().closing_sockets();  // real sockets of earlier tests may still close
  be()._start_realtime();
  h.frame(0.0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->sent, 5);
  be().sign_out();  // returns at once although the socket is still closing
  EXPECT_FALSE(rt().has_socket());
  EXPECT_EQ(rt().closing_sockets(), earlier + 1);
  EXPECT_EQ(made->s, platform::WebSocketState::Closing);
  h.frame(0.0);
  EXPECT_FALSE(destroyed) << "kept while it closes";
  made->s = platform::WebSocketState::Closed;
  h.frame(0.0);
  EXPECT_TRUE(destroyed) << "let go once closed";
}

TEST(ForcedNoticeTexts, EveryCauseInBothLanguages) {
  struct Case {
    ForcedSignOut event;
    bool keeps;
    const char* title_en;
    const char* message_en;
    const char* title_th;
  };
  const Case cases[] = {
      {{ForcedCause::SessionReplaced, ""}, true, "SIGNED IN ELSEWHERE",
       "This account was signed in on another device, so this game was disconnected.\nPlease sign in again if you "
       "want to play here.",
       "มีการเข้าสู่ระบบจากที่อื่น"},
      {{ForcedCause::ConnectionLost, ""}, true, "CONNECTION LOST",
       "Your login has expired, so the game lost its connection to the server.\nPlease sign in again to continue.",
       "การเชื่อมต่อขาดหาย"},
      {{ForcedCause::Banned, "cheating"}, false, "ACCOUNT BANNED", "This account has been banned.\ncheating",
       "บัญชีถูกระงับ"},
      {{ForcedCause::Banned, ""}, false, "ACCOUNT BANNED", "This account has been banned.", "บัญชีถูกระงับ"},
      {{ForcedCause::Maintenance, "Back at 10:00"}, false, "UNDER MAINTENANCE",
       "The game is under maintenance. Please come back later.\nBack at 10:00", "ปิดปรับปรุง"},
      {{ForcedCause::KickBanned, ""}, false, "ACCOUNT BANNED", "A GM has banned this account.", "บัญชีถูกระงับ"},
      {{ForcedCause::Kicked, ""}, false, "REMOVED FROM THE GAME", "A GM removed you from the game. You can sign in again.",
       "ถูกนำออกจากเกม"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title_en);
    EXPECT_EQ(ForcedNotice::keeps_stored_session(c.event.cause), c.keeps);
    {
      test::LangScope en("en");
      const auto n = ForcedNotice::for_event(c.event);
      EXPECT_EQ(n.title, c.title_en);
      EXPECT_EQ(n.message, c.message_en);
    }
    test::LangScope th("th");
    const auto n = ForcedNotice::for_event(c.event);
    EXPECT_EQ(n.title, c.title_th);
    EXPECT_NE(n.message, c.message_en);
    EXPECT_FALSE(n.message.empty());
    if (!c.event.reason.empty()) {
      EXPECT_TRUE(n.message.ends_with("\n" + c.event.reason)) << "the reason stays as sent";
    }
    EXPECT_EQ(n.button, "เชื่อมต่ออีกครั้ง");
  }
  test::LangScope en("en");
  const auto filled = ForcedNotice::with_defaults("", "Custom");
  EXPECT_EQ(filled.title, "SIGNED IN ELSEWHERE");
  EXPECT_EQ(filled.message, "Custom");
}

}  // namespace
}  // namespace torlune::backend
