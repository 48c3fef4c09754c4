// Accounts and the stored session: sign-up, sign-in, guest, link e-mail, re-reading the user,
// sign-out and restoring the session file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "backend/backend_host.hpp"
#include "backend/session_file.hpp"
#include "backend_net.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;
namespace sb = test::supabase;

const char* SIGNUP = "/auth/v1/signup";
const char* TOKEN = "/auth/v1/token";

// Builds the server's answer to a granted login. The tokens carry the user's name, so grant("u7")
// gives "access-u7" and "refresh-u7", which can be told apart from the "stored-" tokens written
// below. A guest gets an empty e-mail.
FakeReply grant(const std::string& user, bool guest = false, int expires_in = 3600) {
  return FakeReply::json(200, sb::auth_session("access-" + user, "refresh-" + user, expires_in,
                                               sb::auth_user(user, guest ? "" : user + "@example.com", guest)));
}

// Writes a session file as an earlier run would have.
void write_stored(const std::string& server, std::int64_t expires_at, bool with_server = true) {
  core::ConfigFile cfg;
  cfg.set_value("session", "access_token", "stored-access");
  cfg.set_value("session", "refresh_token", "stored-refresh");
  // An absolute time, not a lifetime: callers pass BackendNet::NOW plus the seconds that should be
  // left.
  cfg.set_value("session", "expires_at", expires_at);
  cfg.set_value("session", "user_id", "u7");
  cfg.set_value("session", "email", "u7@example.com");
  cfg.set_value("session", "is_anonymous", false);
  if (with_server) cfg.set_value("session", "server", server);
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_TRUE(cfg.save(SessionFile::path(), true));
}

TEST(Accounts, SignInStoresTheWholeSessionPrivately) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", TOKEN, grant("u1"));
  // The blanks around the e-mail are dropped before sending, but those around the password are
  // sent as typed, because they may be part of it.
  const RpcResult r = net.wait(be.sign_in("  u1@example.com \t", "  pass word "));
  ASSERT_TRUE(r.ok) << r.error;
  const auto req = net.server.last();
  EXPECT_EQ(req.query, "grant_type=password");
  EXPECT_EQ(req.json_body(), json({{"email", "u1@example.com"}, {"password", "  pass word "}}));
  // There is no user token yet, so the request carries the general key. Once signed in, requests
  // carry the access token instead, as the link e-mail test shows.
  EXPECT_EQ(req.header("Authorization"), std::string("Bearer ") + BackendNet::KEY);

  EXPECT_TRUE(be.is_signed_in());
  EXPECT_FALSE(be.is_guest());
  EXPECT_EQ(be.session.user_id, "u1");
  EXPECT_EQ(be.session.email, "u1@example.com");
  // The server gives a lifetime of 3600 s; the session keeps the moment it ends, counted from the
  // test's fixed time.
  EXPECT_EQ(be.session.expires_at, BackendNet::NOW + 3600);

  core::ConfigFile cfg;
  ASSERT_EQ(cfg.load(SessionFile::path()), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(cfg.get_sections(), std::vector<std::string>{"session"});
  // The keys are compared in their order in the file. pending_email is absent because no address
  // waits for confirmation.
  EXPECT_EQ(cfg.get_section_keys("session"),
            (std::vector<std::string>{"access_token", "refresh_token", "expires_at", "user_id", "email", "is_anonymous",
                                      "server"}));
  EXPECT_EQ(cfg.get_value("session", "server"), net.server.http_url());
  EXPECT_EQ(cfg.get_value("session", "access_token"), "access-u1");
  struct stat st {};
  ASSERT_EQ(::stat(SessionFile::path().c_str(), &st), 0);
  // The mask drops the file type bits. 0600 lets only the owner read and write, which matters
  // because the file holds login tokens.
  EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST(Accounts, SignUpAndGuest) {
  BackendNet net;
  auto& be = net.backend();

  // The server wants the address confirmed first: a failure, and nothing stored.
  net.server.on("POST", SIGNUP, FakeReply::json(200, sb::auth_user("u2", "u2@example.com")));
  // The status is 200, but the answer is a bare user without tokens, so it must not count as a
  // login. The result still carries the user in its data.
  RpcResult r = net.wait(be.sign_up(" u2@example.com ", "secret1"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "A confirmation e-mail was sent. Please confirm your e-mail before logging in.");
  EXPECT_EQ(core::text(r.data, "id"), "u2");
  EXPECT_FALSE(be.is_signed_in());
  EXPECT_FALSE(std::filesystem::exists(SessionFile::path()));
  EXPECT_EQ(net.server.last().json_body(), json({{"email", "u2@example.com"}, {"password", "secret1"}}));

  // Refusals read as player texts.
  net.server.on("POST", SIGNUP, sb::auth_error(422, "user_already_exists", "User already registered"));
  EXPECT_EQ(net.wait(be.sign_up("u2@example.com", "secret1")).error, "This e-mail is already registered.");
  net.server.on("POST", SIGNUP, sb::auth_error(422, "anonymous_provider_disabled", "Anonymous sign-ins are disabled"));
  EXPECT_EQ(net.wait(be.sign_in_guest()).error, "The server does not allow guest play yet.");

  // A guest: an empty object is sent, the session is anonymous.
  net.server.on("POST", SIGNUP, grant("g1", true));
  // Guest play uses the same sign-up address as an e-mail account; the empty body is what sets it
  // apart.
  r = net.wait(be.sign_in_guest());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(net.server.last().body, "{}");
  EXPECT_TRUE(be.is_guest());
  EXPECT_EQ(be.session.email, "");
}

TEST(Accounts, SuccessWithoutALoginIsAFailure) {
  BackendNet net;
  auto& be = net.backend();
  // Each answer has status 200 but lacks a usable access token, so the status alone must never
  // sign anyone in.
  const std::pair<const char*, FakeReply> answers[] = {
      {"not JSON", FakeReply::text(200, "hello")},
      {"no token", FakeReply::json(200, {{"user", sb::auth_user("u1", "u1@example.com")}})},
      {"token not text", FakeReply::json(200, {{"access_token", 5}})},
      {"a list", FakeReply::json(200, json::array())},
  };
  for (const auto& [name, answer] : answers) {
    net.server.on("POST", TOKEN, answer);
    const RpcResult r = net.wait(be.sign_in("u1@example.com", "secret1"));
    EXPECT_FALSE(r.ok) << name;
    EXPECT_EQ(r.error, "The server sent an answer that could not be read.") << name;
    EXPECT_FALSE(be.is_signed_in()) << name;
  }
  // Checked after the loop: none of the four answers may have left a session file behind.
  EXPECT_FALSE(std::filesystem::exists(SessionFile::path()));
}

TEST(Accounts, LinkEmailAndRefreshUser) {
  BackendNet net;
  auto& be = net.backend();

  net.sign_in_as("u1");
  RpcResult r = net.wait(be.link_email("a@b.co", "secret1"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "This account already has an e-mail.");
  // The refusal is decided on the device, before anything is sent.
  EXPECT_EQ(net.server.request_count(), 0u);

  net.sign_in_as("g1", 3600, /*guest=*/true);
  net.server.on("PUT", "/auth/v1/user", FakeReply::json(200, sb::auth_user("g1", "", true)));
  r = net.wait(be.link_email("  new@example.com ", "secret1"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(net.server.last().json_body(), json({{"email", "new@example.com"}, {"password", "secret1"}}));
  // Sending the guest's own token makes the server add the e-mail to that account, so the guest's
  // progress stays with it.
  EXPECT_EQ(net.server.last().header("Authorization"), "Bearer access-g1");
  EXPECT_EQ(be.session.pending_email, "new@example.com");
  // The pending address is stored too, so it outlasts a restart while the player has yet to
  // confirm it.
  EXPECT_EQ(core::text(*SessionFile::read(), "pending_email"), "new@example.com");

  // Still a guest and not confirmed: the pending address stays.
  net.server.on("GET", "/auth/v1/user", FakeReply::json(200, sb::auth_user("g1", "", true)));
  EXPECT_TRUE(net.wait(be.refresh_user()));
  EXPECT_EQ(be.session.pending_email, "new@example.com");
  EXPECT_TRUE(be.is_guest());

  // Confirmed: no longer a guest, the e-mail is the account's, nothing pending.
  net.server.on("GET", "/auth/v1/user", FakeReply::json(200, sb::auth_user("g1", "new@example.com", false)));
  EXPECT_TRUE(net.wait(be.refresh_user()));
  EXPECT_FALSE(be.is_guest());
  EXPECT_EQ(be.session.email, "new@example.com");
  EXPECT_EQ(be.session.pending_email, "");

  // A failed or odd answer changes nothing.
  net.server.on("GET", "/auth/v1/user", FakeReply::json(200, json::array()));
  // A list holds no user, so the call returns false and the known e-mail is not overwritten with
  // nothing.
  EXPECT_FALSE(net.wait(be.refresh_user()));
  EXPECT_EQ(be.session.email, "new@example.com");
  be.sign_out();
  // Without a login there is no user to read, so this is false whatever the server would answer.
  EXPECT_FALSE(net.wait(be.refresh_user()));
}

TEST(Accounts, SignOutDeletesTheStoredSessionUnlessKept) {
  BackendNet net;
  auto& be = net.backend();
  net.sign_in_as("u1");
  // These two belong to one login. They must be cleared even when the stored session is kept, or
  // the next player on this device would start with them.
  be.session_key = "k";
  be.name_prompted = true;
  be.sign_out(true);
  EXPECT_FALSE(be.is_signed_in());
  EXPECT_EQ(be.session_key, "");
  EXPECT_FALSE(be.name_prompted);
  // Passing true ends the login in memory but leaves the file, which the restore below reads.
  EXPECT_TRUE(SessionFile::read());

  // Restoring brings the same user back while the tokens are valid.
  EXPECT_TRUE(net.wait(be.restore_session()));
  EXPECT_EQ(be.session.user_id, "u1");
  be.sign_out();
  EXPECT_FALSE(std::filesystem::exists(SessionFile::path()));
  EXPECT_FALSE(net.wait(be.restore_session()));
}

TEST(Accounts, RestoreCases) {
  struct Case {
    const char* name;
    std::int64_t expires_in;  // from now
    bool foreign_server;
    bool no_server;
    bool refresh_ok;
    bool want_signed_in;
    std::size_t want_refreshes;
    bool file_after;
  };
  // The limit is 60 s left: with 61 the stored token is used and nothing is sent, with 60 a new
  // one is fetched first. A refused refresh keeps the file, so a later try is possible. A session
  // from another server, or one that names no server, is deleted without a request, so its tokens
  // never go to a server that did not issue them.
  const Case cases[] = {
      {"valid", 61, false, false, true, true, 0, true},
      {"exactly 60 s left refreshes", 60, false, false, true, true, 1, true},
      {"expired and refreshed", -500, false, false, true, true, 1, true},
      {"refresh refused keeps the file", 30, false, false, false, false, 1, true},
      {"other server", 3600, true, false, true, false, 0, false},
      {"no server key", 3600, false, true, true, false, 0, false},
  };
  for (const auto& c : cases) {
    // A new net for each row, so neither a login nor counted requests carry over from the row
    // before.
    BackendNet net;
    auto& be = net.backend();
    net.server.on("POST", TOKEN, c.refresh_ok ? grant("u7") : sb::auth_error(400, "bad", "Invalid Refresh Token"));
    write_stored(c.foreign_server ? "https://elsewhere.example" : net.server.http_url(),
                 BackendNet::NOW + c.expires_in, !c.no_server);
    EXPECT_EQ(net.wait(be.restore_session()), c.want_signed_in) << c.name;
    EXPECT_EQ(be.is_signed_in(), c.want_signed_in) << c.name;
    const auto refreshes = net.requests_to(TOKEN);
    EXPECT_EQ(refreshes.size(), c.want_refreshes) << c.name;
    if (!refreshes.empty()) {
      // The refresh goes to the same address as the password sign-in; the grant type in the query
      // tells them apart.
      EXPECT_EQ(refreshes[0].query, "grant_type=refresh_token");
      EXPECT_EQ(refreshes[0].json_body(), json({{"refresh_token", "stored-refresh"}})) << c.name;
    }
    EXPECT_EQ(std::filesystem::exists(SessionFile::path()), c.file_after) << c.name;
    // The token shows which way was taken: "stored-access" can only come from the file,
    // "access-u7" only from the server's grant.
    if (c.want_signed_in && c.want_refreshes == 0) {
      EXPECT_EQ(be.session.access_token, "stored-access");
      EXPECT_EQ(be.session.email, "u7@example.com");
    }
    if (c.want_signed_in && c.want_refreshes == 1) {
      EXPECT_EQ(be.session.access_token, "access-u7");
      // The new tokens must reach the file as well, because a server that rotates refresh tokens
      // will not take the old one again.
      EXPECT_EQ(core::text(*SessionFile::read(), "access_token"), "access-u7");
    }
  }
}

TEST(Accounts, CorruptOrOddSessionFileIsNoSession) {
  BackendNet net;
  auto& be = net.backend();
  // Three ways to hold no session: text that does not parse, a file without the session section,
  // and a token that is a number. The last names the right server, so it is the token's type that
  // gets it refused.
  const std::string texts[] = {
      "this is [not a config",
      "[other]\nx=1\n",
      "[session]\naccess_token=12\nserver=\"" + net.server.http_url() + "\"\n",  // a token that is not text
  };
  for (const auto& text : texts) {
    ASSERT_TRUE(core::write_file_atomic(SessionFile::path(), text));
    EXPECT_FALSE(net.wait(be.restore_session())) << text;
    EXPECT_FALSE(be.is_signed_in());
    // Unlike a session of another server, an unreadable file is not deleted by the restore.
    EXPECT_EQ(core::read_file(SessionFile::path()).value_or(""), text) << "left for the next write";
  }
  // None of the files led to a refresh, so nothing was sent to the server.
  EXPECT_EQ(net.server.request_count(), 0u);
  // The next sign-in replaces it.
  net.server.on("POST", TOKEN, grant("u1"));
  ASSERT_TRUE(net.wait(be.sign_in("u1@example.com", "secret1")).ok);
  EXPECT_EQ(core::text(*SessionFile::read(), "user_id"), "u1");
}

// The auth service as it rotates refresh tokens: every sign-up and refresh answers a new pair
// ("refresh-1", "refresh-2", ...) for the guest "g1", and a refresh takes only the newest, so a
// session kept with an older token cannot come back.
class RotatingAuth {
 public:
  // The handlers hold a pointer to this object, so no request may reach them once it is gone.
  explicit RotatingAuth(test::FakeServer& server) {
    server.on("POST", SIGNUP, [this](const test::RecordedRequest&) {
      std::lock_guard lock(_mutex);
      return _issue();
    });
    server.on("POST", TOKEN, [this](const test::RecordedRequest& r) {
      std::lock_guard lock(_mutex);
      // After two grants the newest is "refresh-2"; a refresh that sends "refresh-1" gets status
      // 400 and issues nothing.
      if (core::text(r.json_body(), "refresh_token") != _newest()) {
        return sb::auth_error(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
      }
      return _issue();
    });
  }
  // Takes the lock and then calls _newest(), which does not. The handlers call _newest() and
  // _issue() with the lock held, and a std::mutex must not be locked twice by one thread.
  std::string newest() {
    std::lock_guard lock(_mutex);
    return _newest();
  }

 private:
  std::string _newest() const { return "refresh-" + std::to_string(_issued); }
  FakeReply _issue() {
    // Counts up before the tokens are built, so both carry the same number: the first grant
    // answers "access-1" and "refresh-1".
    ++_issued;
    return FakeReply::json(200, sb::auth_session("access-" + std::to_string(_issued), _newest(), 3600,
                                                 sb::auth_user("g1", "", true)));
  }
  std::mutex _mutex;
  int _issued = 0;
};

// The file layer refuses the session file's writes, as a full disk does, while `full`.
struct FullDisk {
  // Atomic, so the write hook may read it on another thread than the one that sets it.
  std::atomic<bool> full{false};
  FullDisk() {
    // The hook returns an errno value, with 0 letting the write through. Other files are not
    // affected even while the disk counts as full.
    core::set_write_fault([this](const std::filesystem::path& p) { return full && p.filename() == "session.cfg" ? ENOSPC : 0; });
  }
  // The hook points at this object, so it has to be removed before the object goes away.
  ~FullDisk() { core::set_write_fault(nullptr); }
};

std::string stored_refresh() {
  const auto stored = SessionFile::read();
  return stored ? core::text(*stored, "refresh_token") : "<none>";
}

// A guest's session refreshed while the disk is full lives in memory only, and the server has
// already turned its stored refresh token down. Once space is back the session is written (by
// the retry timer, the next refresh, the end of the run, or a sign-out that keeps the stored
// session for Reconnect), so the next start signs the same
// guest in. The player is told once, while the writes keep failing.
TEST(SessionStore, AFullDiskDuringRefreshesLosesNoAccount) {
  // The four ways in which a session held only in memory can reach the file once writes work
  // again.
  enum class SpaceBack { Timer, NextRefresh, Quitting, KeptSignOut };
  struct Case {
    const char* name;
    SpaceBack then;
  };
  const Case cases[] = {
      {"the retry timer writes it", SpaceBack::Timer},
      {"the next refresh writes it", SpaceBack::NextRefresh},
      {"quitting writes it", SpaceBack::Quitting},
      {"a sign-out that keeps the session writes it", SpaceBack::KeptSignOut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BackendNet net;
    test::HeadlessTree h;
    // The retry waits on tree time, so the test can pass the wait with h.advance instead of
    // sleeping.
    h.add<BackendHost>();
    h.frame(0.0);
    RotatingAuth auth(net.server);
    FullDisk disk;
    auto& be = net.backend();
    std::vector<std::string> told;
    // Declared after told, so the connection ends before the list it writes to is destroyed.
    engine::ScopedConnection listening =
        be.system_message.connect([&](const json& line) { told.push_back(core::text(line, "body")); });

    ASSERT_TRUE(net.wait(be.sign_in_guest()).ok);
    EXPECT_EQ(stored_refresh(), "refresh-1");
    disk.full = true;
    ASSERT_TRUE(net.wait(be._refresh_session()));
    // The second refresh works only if it sends "refresh-2", which exists in memory alone; sending
    // the token from the file would be refused.
    ASSERT_TRUE(net.wait(be._refresh_session()));
    EXPECT_EQ(be.session.refresh_token, "refresh-3");
    EXPECT_EQ(stored_refresh(), "refresh-1") << "the file keeps the turned-down token";
    EXPECT_TRUE(be.session_unsaved());
    h.advance(Backend::SESSION_SAVE_RETRY_SECONDS);  // tried again, still full
    EXPECT_EQ(stored_refresh(), "refresh-1");
    // Two refreshes and one retry have failed to write by now, yet there is a single notice.
    ASSERT_EQ(told.size(), 1u) << "told once";
    EXPECT_EQ(told[0], Backend::session_unsaved_text(ENOSPC, /*guest=*/true));

    disk.full = false;
    switch (c.then) {
      case SpaceBack::Timer: h.advance(Backend::SESSION_SAVE_RETRY_SECONDS); break;
      case SpaceBack::NextRefresh: ASSERT_TRUE(net.wait(be._refresh_session())); break;
      case SpaceBack::Quitting: be.shut_down(); break;
      case SpaceBack::KeptSignOut: be.sign_out(/*keep_saved=*/true); break;
    }
    EXPECT_FALSE(be.session_unsaved());
    // Compared with the server's newest token instead of a fixed one: the NextRefresh case issues
    // "refresh-4", while the others write "refresh-3".
    EXPECT_EQ(stored_refresh(), auth.newest());
    const auto lines = core::ConfigFile::parse(core::read_file(SessionFile::path()).value_or(""));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->get_section_keys("session"),
              (std::vector<std::string>{"access_token", "refresh_token", "expires_at", "user_id", "email",
                                        "is_anonymous", "server"}))
        << "the file as it always is";

    // The next start: nothing in memory, the login expired, the stored tokens refreshed.
    be.sign_out(/*keep_saved=*/true);
    // The last grant ends at NOW + 3600, so at NOW + 7200 the restore has to refresh. The server
    // takes only its newest token, so this succeeds only if that one reached the file.
    net.set_now(BackendNet::NOW + 7200);
    EXPECT_TRUE(net.wait(be.restore_session()));
    EXPECT_EQ(be.session.user_id, "g1");
    EXPECT_TRUE(be.is_guest());
    // The saves that worked, and the restore, send no further notice.
    EXPECT_EQ(told.size(), 1u);
  }
}

TEST(SessionStore, TheNoticeSaysWhyAndWhatItCostsInBothLanguages) {
  struct Case {
    int error;
    bool guest;
    const char* en_has;
    const char* th_has;
  };
  // Errors fall into three groups: no space or quota left, no right to write, and anything else.
  // The last ends in an open bracket because a detail follows it in the text.
  const Case cases[] = {
      {ENOSPC, true, "the disk is full", "พื้นที่ดิสก์เต็ม"},
      {EDQUOT, false, "the disk is full", "พื้นที่ดิสก์เต็ม"},
      {EROFS, false, "the game may not write to its folder", "เกมไม่มีสิทธิ์เขียนไฟล์"},
      {EACCES, true, "the game may not write to its folder", "เกมไม่มีสิทธิ์เขียนไฟล์"},
      {EIO, false, "the file could not be written (", "เขียนไฟล์ไม่ได้ ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.en_has);
    std::string en, th;
    {
      // The text is put together in the language set at the time of the call, so each call sits
      // inside its own language scope.
      test::LangScope lang("en");
      en = Backend::session_unsaved_text(c.error, c.guest);
    }
    {
      test::LangScope lang("th");
      th = Backend::session_unsaved_text(c.error, c.guest);
    }
    EXPECT_EQ(en.rfind("Your sign-in cannot be saved on this device: ", 0), 0u) << en;
    EXPECT_NE(en.find(c.en_has), std::string::npos) << en;
    // The cost differs by account: a guest has no e-mail to sign in with again, so losing the
    // tokens loses the account.
    EXPECT_NE(en.find(c.guest ? "this guest account will be lost." : "you will have to sign in again next time."),
              std::string::npos)
        << en;
    EXPECT_EQ(th.rfind("บันทึกการเข้าสู่ระบบไว้ในเครื่องนี้ไม่ได้: ", 0), 0u) << th;
    EXPECT_NE(th.find(c.th_has), std::string::npos) << th;
    EXPECT_NE(th.find(c.guest ? "บัญชีผู้เยี่ยมชม" : "เข้าสู่ระบบใหม่"), std::string::npos) << th;
    // The reason must have been filled in; a leftover "%s" would show up in front of the player.
    EXPECT_EQ(th.find("%s"), std::string::npos);
  }
}

}  // namespace
}  // namespace torlune::backend
