// Google sign-in over the loopback listener, the password-recovery link and the invitation code,
// against the fake backend. The Google answer is bound to its attempt by a random `state`.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "backend/backend_host.hpp"
#include "backend/oauth_answer.hpp"
#include "backend/referral_file.hpp"
#include "backend/session_file.hpp"
#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "platform/browser.hpp"
#include "platform/socket_loopback_listener.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;
using test::rpc;
namespace sb = test::supabase;

// Follows Google sign-in, the password-recovery link and the invitation code from the outside,
// with a fake server, a recorded browser and real sockets on the local machine. An attempt opens a
// listener and sends the browser to an address carrying a random state. The test reads that state
// back and plays the returning browser through LocalCall, while h.advance makes the game poll. An
// accepted token is then used to fetch the user, and after that the session is stored. The
// remaining tests use BackendNet directly and check which failures keep a recovery link or a
// pending code for another try.
struct RecordingBrowser final : platform::Browser {
  std::vector<std::string>& opened;
  explicit RecordingBrowser(std::vector<std::string>& o) : opened(o) {}
  bool open_url(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

// A browser-like caller of the listener: the request is in the socket before the game polls,
// and the answer is read after the poll, so nothing waits on a clock.
struct LocalCall {
  // -1 means no connection; the destructor and connected() both rely on it.
  int fd = -1;
  LocalCall(std::uint16_t port, const std::string& target) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A refused connection is a normal outcome here: one test uses it to show that the listener
    // has closed. Resetting fd keeps the destructor from closing the same descriptor twice.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      fd = -1;
      return;
    }
    // The empty line ends the headers, and a GET has no body, so the listener has the complete
    // request at once.
    const std::string req = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, req.data(), req.size(), MSG_NOSIGNAL);
  }
  ~LocalCall() {
    if (fd >= 0) ::close(fd);
  }
  bool connected() const { return fd >= 0; }
  // Everything the listener sent, up to its close.
  std::string answer() {
    // A bound for the failing case: if the listener kept the connection open, recv would otherwise
    // block the whole test run.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string out;
    char buf[4096];
    for (;;) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      // 0 is the listener's close, a negative value an error or the timeout. Either way what has
      // arrived so far is returned.
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
};

struct GoogleFixture : ::testing::Test {
  BackendNet net;
  test::HeadlessTree h;
  // Filled by the RecordingBrowser, which holds a reference to it. The newest address is last.
  std::vector<std::string> opened;

  Backend& be() { return net.backend(); }
  void SetUp() override {
    // With the host in the tree, advancing the tree's clock moves the Backend's polling along,
    // which call() depends on.
    h.add<BackendHost>();
    h.frame(0.0);
    be().set_browser(std::make_unique<RecordingBrowser>(opened));
    be().set_oauth_port(0);  // any free port: tests run side by side
    // The default user answer. A test that needs the read to fail registers its own over it.
    net.server.on("GET", "/auth/v1/user", FakeReply::json(200, sb::auth_user("g1", "g1@example.com")));
  }
  // The attempt's state, read back from the return address the browser was sent to.
  std::string state() const {
    // Without an opened address there is nothing to read, and back() on an empty list is
    // undefined.
    if (opened.empty()) return {};
    // Two addresses are nested: redirect_to is a parameter of the outer one, and its decoded value
    // is an address with its own query, where the state sits. Hence params runs twice.
    const json p = OAuthAnswer::params(opened.back().substr(opened.back().find('?')));
    const std::string back = core::text(p, "redirect_to");
    return core::text(OAuthAnswer::params(back.substr(back.find('?'))), "state");
  }
  // One caller's answer after one poll of the listener.
  std::string call(const std::string& target) {
    LocalCall c(be().oauth_listener_port(), target);
    // A non-fatal check, since an ASSERT cannot be used in a function that returns a value. If the
    // connection failed, answer() simply gives an empty string.
    EXPECT_TRUE(c.connected());
    // Has to stand between sending and reading: the poll is what makes the listener accept the
    // call and write its answer.
    h.advance(Backend::OAUTH_POLL_SECONDS);
    return c.answer();
  }
  static int status_of(const std::string& answer) {
    // In "HTTP/1.1 200 OK" the code is the three characters from position 9. Anything too short to
    // hold it gives 0.
    return answer.size() > 12 ? std::atoi(answer.substr(9, 3).c_str()) : 0;
  }
};

TEST(OAuthParams, AddressParametersAreDecoded) {
  struct Case {
    const char* text;
    json params;
  };
  // A leading "#", "?" or both are skipped. A pair is split at its first "=", so a=b=c gives
  // "b=c"; a name without "=" is dropped, while "y=" keeps an empty value. "+" becomes a space and
  // %2B a real plus. Broken escapes such as %zz or a cut-off %4 stay as they are.
  const Case cases[] = {
      {"#access_token=a%2Bb&expires_in=10", {{"access_token", "a+b"}, {"expires_in", "10"}}},
      {"?x=1&flag&y=", {{"x", "1"}, {"y", ""}}},
      {"error=access_denied&error_description=User+said+no%21", {{"error", "access_denied"}, {"error_description", "User said no!"}}},
      {"a=b=c&bad=%zz%4", {{"a", "b=c"}, {"bad", "%zz%4"}}},
      {"#?k=%E0%B8%81", {{"k", "ก"}}},
      {"", json::object()},
  };
  for (const auto& c : cases) EXPECT_EQ(Backend::_oauth_params(c.text), c.params) << c.text;
}

TEST(OAuthParams, ResultOfAnAnswer) {
  test::LangScope en("en");
  // With an access token the parameters pass through whole, the unknown x included.
  EXPECT_EQ(Backend::_oauth_result("access_token=t&x=1"), json({{"access_token", "t"}, {"x", "1"}}));
  // The description is preferred over the code. The code is used when there is no description, and
  // an answer with neither token nor error gets the general message.
  EXPECT_EQ(Backend::_oauth_result("error=access_denied&error_description=Nope+nope"),
            json({{"error", "Google sign-in failed: Nope nope"}}));
  EXPECT_EQ(Backend::_oauth_result("error=server_error"), json({{"error", "Google sign-in failed: server_error"}}));
  EXPECT_EQ(Backend::_oauth_result("state=x"), json({{"error", "Google sign-in failed."}}));
}

TEST_F(GoogleFixture, OnlyTheAnswerWithThisAttemptsStateSignsIn) {
  auto attempt = be().google_sign_in();
  // The attempt stays open after the browser has been sent off; it takes an answer, a cancel or
  // the time limit to end it.
  ASSERT_FALSE(attempt.is_ready());
  ASSERT_EQ(opened.size(), 1u);
  const std::string s = state();
  EXPECT_EQ(s.size(), 32u) << "16 random bytes";
  // The return address is encoded as a whole, so its own "?state=" stays inside redirect_to and
  // does not read as a parameter of the authorize address.
  EXPECT_EQ(opened[0], net.server.http_url() + "/auth/v1/authorize?provider=google&redirect_to=" +
                           OAuthAnswer::percent_encode("https://play.torlune.game/oauth_app.html?state=" + s));

  // A browser's icon request, an answer without the state and a stranger's error answer: none
  // of them ends the wait.
  const std::string icon = call("/favicon.ico");
  // A request without an answer in it gets the normal page, yet it does not count as a sign-in.
  EXPECT_EQ(status_of(icon), 200);
  EXPECT_NE(icon.find("Signed in / เข้าสู่ระบบแล้ว"), std::string::npos);
  EXPECT_NE(icon.find("Connection: close"), std::string::npos);
  EXPECT_EQ(status_of(call("/?access_token=forged&expires_in=3600")), 400);
  // A wrong state of the right length, then the first 31 characters of the right one: the whole
  // value has to match. This holds for errors too, or any local caller could end the attempt.
  EXPECT_EQ(status_of(call("/?error=access_denied&state=" + std::string(32, '0'))), 400);
  EXPECT_EQ(status_of(call("/?error=access_denied&state=" + s.substr(0, 31))), 400);
  EXPECT_FALSE(attempt.is_ready());
  EXPECT_FALSE(be().is_signed_in());
  // No user was requested, so the forged token was not tried against the server.
  EXPECT_TRUE(net.requests_to("/auth/v1/user").empty());

  const std::string page = call("/?state=" + s + "&access_token=tok-g&refresh_token=ref-g&expires_in=7200&token_type=bearer");
  EXPECT_EQ(status_of(page), 200);
  // The accepted answer is not yet the end: the user still has to be fetched with the new token,
  // and the wait lets that request run.
  const json r = net.wait(attempt);
  EXPECT_EQ(r, json({{"ok", true}, {"error", ""}}));
  ASSERT_EQ(net.requests_to("/auth/v1/user").size(), 1u);
  EXPECT_EQ(net.requests_to("/auth/v1/user")[0].header("Authorization"), "Bearer tok-g");
  EXPECT_EQ(be().session.access_token, "tok-g");
  EXPECT_EQ(be().session.refresh_token, "ref-g");
  // The lifetime comes from the answer's expires_in, counted from the fixed test time.
  EXPECT_EQ(be().session.expires_at, BackendNet::NOW + 7200);
  EXPECT_EQ(be().session.user_id, "g1");
  EXPECT_EQ(be().session.email, "g1@example.com");
  EXPECT_FALSE(be().session.is_anonymous);
  // The session must also be on disk, so it can be found again at the next start.
  const auto stored = SessionFile::read();
  ASSERT_TRUE(stored);
  EXPECT_EQ(core::text(*stored, "access_token"), "tok-g");
  EXPECT_EQ(be().oauth_listener_port(), 0) << "the listener stops when the flow ends";
}

TEST_F(GoogleFixture, TheProvidersErrorWithTheRightStateEndsTheAttempt) {
  auto attempt = be().google_sign_in();
  // The same kind of error that was refused with a foreign state ends the attempt here, because
  // the state matches. The plus signs arrive as spaces.
  call("/?state=" + state() + "&error=access_denied&error_description=Sign-in+was+cancelled+by+the+user");
  const json r = net.wait(attempt);
  EXPECT_EQ(r, json({{"ok", false}, {"error", "Google sign-in failed: Sign-in was cancelled by the user"}}));
  EXPECT_FALSE(be().is_signed_in());
}

TEST_F(GoogleFixture, CancelTimeOutAndABusyPort) {
  // Cancel: noticed at the next poll.
  auto attempt = be().google_sign_in();
  // Kept now, because the Backend reports port 0 once the flow has ended.
  const std::uint16_t port = be().oauth_listener_port();
  ASSERT_NE(port, 0);
  be().google_cancel();
  h.advance(Backend::OAUTH_POLL_SECONDS);
  ASSERT_TRUE(attempt.is_ready());
  // The empty error and the extra cancelled flag let the caller tell a player's own cancel from a
  // failure.
  EXPECT_EQ(attempt.value(), json({{"ok", false}, {"error", ""}, {"cancelled", true}}));
  EXPECT_FALSE(LocalCall(port, "/").connected()) << "no longer listening";

  // A new attempt starts with the cancel flag cleared and gives up after 180 s.
  attempt = be().google_sign_in();
  // 180 s at 0.25 s a poll makes 720 polls. The loop below runs 719 of them, so the next one is
  // the one that gives up.
  const int polls = static_cast<int>(Backend::OAUTH_WAIT_SECONDS / Backend::OAUTH_POLL_SECONDS);
  for (int i = 0; i < polls - 1; ++i) h.advance(Backend::OAUTH_POLL_SECONDS);
  EXPECT_FALSE(attempt.is_ready()) << "still waiting at 179.75 s";
  h.advance(Backend::OAUTH_POLL_SECONDS);
  ASSERT_TRUE(attempt.is_ready());
  EXPECT_EQ(attempt.value()["error"], "Google sign-in timed out.");

  // Another copy of the game holds the port.
  platform::SocketLoopbackListener other;
  // Port 0 lets the system choose a free port. The Backend is then pointed at that same port,
  // which is now taken.
  ASSERT_TRUE(other.listen(0));
  be().set_oauth_port(other.port());
  attempt = be().google_sign_in();
  // The failure is known at once, with no poll in between.
  ASSERT_TRUE(attempt.is_ready());
  EXPECT_EQ(attempt.value()["error"],
            "Could not open the sign-in listener. Close other copies of the game and try again.");
  // The cancelled and the timed-out attempt opened one address each. Opening the listener
  // therefore has to come before opening the browser.
  EXPECT_EQ(opened.size(), 2u) << "no browser for an attempt that cannot listen";
}

TEST_F(GoogleFixture, AUserThatCannotBeReadLeavesNobodySignedIn) {
  net.server.on("GET", "/auth/v1/user", sb::auth_error(403, "bad_jwt", "invalid JWT"));
  auto attempt = be().google_sign_in();
  // The state is right and the token is accepted, but reading the user fails. Neither the session
  // in memory nor the file may be left behind.
  call("/?state=" + state() + "&access_token=tok-g");
  const json r = net.wait(attempt);
  EXPECT_EQ(r["ok"], false);
  EXPECT_EQ(r["error"], "invalid JWT");
  EXPECT_FALSE(be().is_signed_in());
  EXPECT_FALSE(SessionFile::read());

  // With no server configured the attempt is answered immediately.
  be().configure("", "");
  auto offline = be().google_sign_in();
  ASSERT_TRUE(offline.is_ready());
  EXPECT_EQ(offline.value()["error"], "The server is not set up yet.");
}

TEST(PageAddress, RecoveryLinksAndInvitationCodes) {
  BackendNet net;
  auto& be = net.backend();
  struct Case {
    const char* address;
    json recovery;
    const char* history;  // the address the page is left at; empty when untouched
    const char* pending;  // the stored invitation code afterwards
  };
  // A recovery link needs type=recovery or an error. Without a refresh token that field is "", and
  // without expires_in the lifetime is 3600. For such links the part after "#" is taken out of the
  // page address while the query stays, so ?ref=abc survives; a signup link leaves the address
  // alone. Invitation codes are trimmed and put in upper case, and 24 characters is the longest
  // accepted: the one with 25 is ignored, not cut.
  const Case cases[] = {
      {"https://g.example/play/?ref=abc#access_token=t1&type=recovery&refresh_token=r1&expires_in=100",
       {{"access_token", "t1"}, {"refresh_token", "r1"}, {"expires_in", 100}}, "/play/?ref=abc", "ABC"},
      {"https://g.example/#access_token=t2&type=recovery", {{"access_token", "t2"}, {"refresh_token", ""}, {"expires_in", 3600}},
       "/", ""},
      {"https://g.example/#error=access_denied&error_code=otp_expired&error_description=Email+link+is+invalid+or+has+expired",
       {{"error", "Email link is invalid or has expired"}}, "/", ""},
      {"https://g.example/#error_code=otp_expired", {{"error", ""}}, "/", ""},
      {"https://g.example/#access_token=t3&type=signup", json::object(), "", ""},
      {"https://g.example/?ref=%20ab12%20#", json::object(), "", "AB12"},
      {"https://g.example/?ref=ABCDEFGHIJKLMNOPQRSTUVWXY", json::object(), "", ""},  // 25 characters
      {"https://g.example/?ref=abcdefghijklmnopqrstuvwx", json::object(), "", "ABCDEFGHIJKLMNOPQRSTUVWX"},
      {"https://g.example/?ref=", json::object(), "", ""},
  };
  std::string history;
  be.set_page_history_replace([&](const std::string& a) { history = a; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // Recovery, stored code and history are cleared for each row, or a row that expects nothing
    // could be judged by what the one before it left.
    be.recovery = json::object();
    ReferralFile::remove();
    history.clear();
    be.capture_page_address(c.address);
    EXPECT_EQ(be.recovery, c.recovery);
    EXPECT_EQ(history, c.history);
    EXPECT_EQ(ReferralFile::read(), c.pending);
  }

  // At start, when a server is set up and the page has an address.
  be.recovery = json::object();
  // Set before the host is added, because the address is looked at when the host starts.
  be.set_page_address_source([] { return std::string("https://g.example/?ref=start#type=recovery&access_token=t9"); });
  test::HeadlessTree h;
  h.add<BackendHost>();
  h.frame(0.0);
  EXPECT_EQ(core::text(be.recovery, "access_token"), "t9");
  EXPECT_EQ(history, "/?ref=start");
  EXPECT_EQ(ReferralFile::read(), "START");
  // Reading the address stores things locally and makes no request, even with a code and a link
  // both present.
  EXPECT_EQ(net.server.request_count(), 0u);
}

TEST(PasswordRecovery, ResetMailAndNewPassword) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", "/auth/v1/recover", FakeReply::json(200, json::object()));
  EXPECT_TRUE(net.wait(be.request_password_reset(" a@b.c ")).ok);
  EXPECT_EQ(net.server.last().json_body(), json({{"email", " a@b.c "}})) << "sent exactly as typed";
  // Nobody is signed in, so the project key stands in the place of a user token.
  EXPECT_EQ(net.server.last().header("Authorization"), std::string("Bearer ") + BackendNet::KEY);

  // Without a usable link nothing is sent.
  const auto before = net.server.request_count();
  // The same answer for no link at all and for a link that carried just an error: neither holds a
  // token to send.
  EXPECT_EQ(net.wait(be.set_new_password("secret1")).error, "no link");
  be.recovery = {{"error", "Email link is invalid or has expired"}};
  EXPECT_EQ(net.wait(be.set_new_password("secret1")).error, "no link");
  EXPECT_EQ(net.server.request_count(), before);

  // Refused: nobody is signed in and the link stays for another try.
  be.recovery = {{"access_token", "link-t"}, {"refresh_token", "link-r"}, {"expires_in", 900}};
  // Refused by the server with its own text, which is turned into the game's wording.
  net.server.on("PUT", "/auth/v1/user",
                sb::auth_error(422, "same_password", "New password should be different from the old password."));
  RpcResult r = net.wait(be.set_new_password("secret1"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "The new password must be different from the old one.");
  EXPECT_FALSE(be.is_signed_in());
  EXPECT_FALSE(be.recovery.empty());

  // The link's token has run out: a failure of this attempt, not a forced sign-out.
  int forced = 0;
  // Counts forced sign-outs for the rest of the test; the connection ends with the scope.
  engine::ScopedConnection conn = be.forced_sign_out.connect([&](const ForcedSignOut&) { ++forced; });
  // For a signed-in player an expired token is a matter for the session. Here it belongs to the
  // link, so it must neither mark the Backend dead nor trigger a refresh, although the link
  // carries a refresh token.
  net.server.on("PUT", "/auth/v1/user", sb::jwt_expired());
  r = net.wait(be.set_new_password("secret1"));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error, "connection lost");
  EXPECT_EQ(forced, 0);
  EXPECT_FALSE(be.is_dead());
  EXPECT_EQ(net.requests_to("/auth/v1/token").size(), 0u) << "nothing to refresh";

  // The same link is used a third time, which works because the two failures left it in place.
  net.server.on("PUT", "/auth/v1/user", FakeReply::json(200, sb::auth_user("u7", "u7@example.com")));
  r = net.wait(be.set_new_password("secret2"));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.error, "");
  const auto put = net.server.last();
  EXPECT_EQ(put.json_body(), json({{"password", "secret2"}}));
  // The change is authorised by the link's token. On success that token becomes the session's,
  // with its 900 s counted from now.
  EXPECT_EQ(put.header("Authorization"), "Bearer link-t");
  EXPECT_EQ(be.session.access_token, "link-t");
  EXPECT_EQ(be.session.refresh_token, "link-r");
  EXPECT_EQ(be.session.expires_at, BackendNet::NOW + 900);
  EXPECT_EQ(be.session.user_id, "u7");
  // Used up: a second password change must not run on the old link.
  EXPECT_TRUE(be.recovery.empty());
  EXPECT_TRUE(SessionFile::read());
}

TEST(Referral, BindNarrowsTheErrorsAndReloadsTheSaveOnSuccess) {
  BackendNet net;
  auto& be = net.backend();
  // These two replies serve the save reload that follows a successful bind.
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"game_id", 1}}}}));
  net.server.on("POST", rpc("claim_session"), FakeReply::json(200, "k"));
  // Signed out, the call is refused locally and no request leaves.
  EXPECT_EQ(net.wait(be.bind_referral("ABC")), json({{"ok", false}, {"error", "sign in"}}));
  EXPECT_EQ(net.server.request_count(), 0u);
  net.sign_in_as("u1");
  be.session_key = "k";

  struct Case {
    FakeReply answer;
    const char* error;
  };
  // The server's text is lowered and searched for a known phrase: "cannot use your own code"
  // becomes "own code", and "ALREADY BOUND to someone" becomes "already bound". An unknown text is
  // passed on in lower case. A dropped connection reads "network", and success has an empty error.
  const Case cases[] = {
      {sb::raised("Unknown code"), "unknown code"},
      {sb::raised("cannot use your own code"), "own code"},
      {sb::raised("ALREADY BOUND to someone"), "already bound"},
      {sb::raised("too late: account older than 7 days"), "too late"},
      {sb::raised("no code given"), "no code"},
      {sb::raised("Weird Thing"), "weird thing"},
      {FakeReply::drop(), "network"},
      {FakeReply::json(200, {{"inviter", "Ann"}}), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    net.server.on("POST", rpc("bind_referral"), c.answer);
    // Measured afresh in each row, so the check below sees this bind alone: one more load after a
    // success, none after a failure.
    const auto loads = net.requests_to(rpc("ensure_player")).size();
    const json a = net.wait(be.bind_referral("ABC"));
    EXPECT_EQ(a["error"], c.error);
    EXPECT_EQ(a["ok"], std::string(c.error).empty());
    EXPECT_EQ(net.requests_to(rpc("ensure_player")).size(), loads + (a["ok"] == true ? 1 : 0));
    if (a["ok"] == true) {
      EXPECT_EQ(a["data"], json({{"inviter", "Ann"}}));
    }
  }
  EXPECT_EQ(net.requests_to(rpc("bind_referral")).back().json_body(), json({{"p_code", "ABC"}}));
}

TEST(Referral, ThePendingCodeIsUsedUpOnlyOnceTheServerJudgedIt) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"game_id", 1}}}}));
  net.server.on("POST", rpc("claim_session"), FakeReply::json(200, "k"));

  // Signed out, or nothing pending: nothing is sent and the code stays.
  ReferralFile::write("ABC");
  // pending tells whether a code was put to the server, not whether one is stored: it is false
  // here although ABC is still in the file.
  EXPECT_EQ(net.wait(be.bind_pending_ref()), json({{"ok", false}, {"error", ""}, {"pending", false}}));
  EXPECT_EQ(ReferralFile::read(), "ABC");

  struct Case {
    FakeReply answer;
    bool ok;
    const char* error;
    bool kept;
  };
  // The last column follows from who answered. A dropped connection, a 503 page and a 429 say
  // nothing about the code, so it is kept for later. A refusal by the procedure is final, as is a
  // success, and both remove it.
  const Case cases[] = {
      {FakeReply::drop(), false, "network", true},                       // no answer at all
      {FakeReply::html(503, "<html>unavailable</html>"), false, "an error occurred (503)", true},
      {FakeReply::empty(429), false, "too many attempts. please wait a moment.", true},
      {sb::raised("unknown code"), false, "unknown code", false},
      {sb::raised("already bound"), false, "already bound", false},
      {FakeReply::json(200, {{"inviter", "Ann"}}), true, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    net.sign_in_as("u1");
    be.session_key = "k";
    // Written again for each row, since a judged code was removed by the row before.
    ReferralFile::write("ABC");
    net.server.on("POST", rpc("bind_referral"), c.answer);
    const json a = net.wait(be.bind_pending_ref());
    EXPECT_EQ(a["ok"], c.ok);
    EXPECT_EQ(a["error"], c.error);
    EXPECT_EQ(a["pending"], true);
    // read() gives an empty string when no code is stored.
    EXPECT_EQ(ReferralFile::read(), c.kept ? "ABC" : "");
  }

  // A refusal of the session itself is no verdict on the code.
  net.sign_in_as("u1");
  be.session_key = "k";
  be.clear_dead();
  ReferralFile::write("ABC");
  // Raised by the same procedure as "unknown code", but it concerns the session: the player is
  // signed out and the code waits for the next sign-in.
  net.server.on("POST", rpc("bind_referral"), sb::raised("session replaced"));
  const json a = net.wait(be.bind_pending_ref());
  EXPECT_EQ(a["error"], "session replaced");
  EXPECT_FALSE(be.is_signed_in());
  EXPECT_EQ(ReferralFile::read(), "ABC");
}

TEST(Referral, RecordAndSync) {
  BackendNet net;
  auto& be = net.backend();
  // Signed out, both calls give their empty result, an object and 0, without asking the server.
  EXPECT_EQ(net.wait(be.my_referral()), json::object());
  EXPECT_EQ(net.wait(be.referral_sync()), 0);
  EXPECT_EQ(net.server.request_count(), 0u);
  net.sign_in_as("u1");

  const json record = {{"code", "U1CODE"}, {"invitees", json::array()}, {"can_bind", true}, {"days_left", 5}};
  net.server.on("POST", rpc("my_referral"), FakeReply::json(200, record));
  EXPECT_EQ(net.wait(be.my_referral()), record);
  // A list instead of a record is treated as no record, so the caller gets an object in either
  // case.
  net.server.on("POST", rpc("my_referral"), FakeReply::json(200, json::array()));
  EXPECT_EQ(net.wait(be.my_referral()), json::object());

  struct Case {
    FakeReply answer;
    std::int64_t paid;
  };
  // The text "3" is read as the number 3. A missing field and a failed call both count as 0 paid.
  const Case cases[] = {
      {FakeReply::json(200, {{"paid", 2}}), 2},
      {FakeReply::json(200, {{"paid", "3"}}), 3},
      {FakeReply::json(200, json::object()), 0},
      {sb::raised("boom"), 0},
  };
  for (const auto& c : cases) {
    net.server.on("POST", rpc("referral_sync"), c.answer);
    EXPECT_EQ(net.wait(be.referral_sync()), c.paid);
  }
  // A call without arguments still posts a JSON object, not an empty body.
  EXPECT_EQ(net.server.last().body, "{}");
}

}  // namespace
}  // namespace torlune::backend
