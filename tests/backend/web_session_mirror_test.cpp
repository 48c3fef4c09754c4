// The page's `tl_session` mirror of the session file: written and cleared with the file, and on
// restore the copy with the later expiry wins.
#include <gtest/gtest.h>

#include <map>

#include "backend/session_file.hpp"
#include "backend_net.hpp"
#include "core/config_file.hpp"
#include "services/web_bridge.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;
namespace sb = test::supabase;

// A page whose local storage is a map; every other script answers nothing.
struct StoragePage : services::WebBridge {
  std::map<std::string, std::string> storage;
  bool has_page() const override { return true; }
  std::optional<std::string> eval(const std::string&) override { return std::nullopt; }
};

// Storage reads and writes through scripts are the bridge's business (tested beside it); here
// the page's storage calls go straight to the map.
struct MapPage : StoragePage {
  // Tells the three storage calls apart by the function name in the script. The key must appear in
  // double quotes, so scripts about other keys answer nothing.
  std::optional<std::string> eval(const std::string& script) override {
    const auto key_at = script.find(std::string("\"") + SessionFile::SESSION_MIRROR_KEY + "\"");
    if (key_at == std::string::npos) return std::nullopt;
    if (script.find("getItem") != std::string::npos) {
      const auto it = storage.find(SessionFile::SESSION_MIRROR_KEY);
      // The length is given because the marker begins with a zero byte; built from the bare
      // literal the string would be empty. A found value gets a leading "=", so a stored empty
      // text ("=") still differs from a missing one.
      return it == storage.end() ? std::string("\0none", 5) : "=" + it->second;
    }
    if (script.find("removeItem") != std::string::npos) {
      storage.erase(SessionFile::SESSION_MIRROR_KEY);
      return "undefined";
    }
    if (script.find("setItem") != std::string::npos) {
      // setItem("tl_session", <quoted>): the bridge quotes with JSON string rules.
      const auto value_at = script.find(',', key_at) + 1;
      // Searched from the end, since the quoted value may itself contain these characters. The
      // start is the first comma after the key, so commas inside the value do no harm either.
      const auto end = script.rfind(")}catch");
      // Parsing undoes the bridge's quoting, so the map holds the plain text that a real page
      // would keep.
      storage[SessionFile::SESSION_MIRROR_KEY] = json::parse(script.substr(value_at, end - value_at)).get<std::string>();
      return "undefined";
    }
    return std::nullopt;
  }
};

// Makes a page current for one scope. Declare it after the page, so that it is destroyed first and
// the bridge is never left pointing at a dead page.
struct PageScope {
  explicit PageScope(services::WebBridge& b) { services::WebBridge::set_current(&b); }
  ~PageScope() { services::WebBridge::set_current(nullptr); }
};

// Builds a session as it is stored. Both tokens, the id and the address derive from `user`, so a
// test can tell from `user_id` whether the file ("f") or the mirror ("m") won.
json stored_section(const std::string& server, std::int64_t expires_at, const std::string& user) {
  return {{"access_token", "access-" + user}, {"refresh_token", "refresh-" + user}, {"expires_at", expires_at},
          {"user_id", user},  {"email", user + "@example.com"},  {"is_anonymous", false},
          {"server", server}};
}

void write_file(const json& section) {
  core::ConfigFile cfg;
  for (const auto& [k, v] : section.items()) cfg.set_value("session", k, v);
  // A fatal assertion leaves only this helper: the test is marked as failed but goes on after the
  // call.
  ASSERT_TRUE(cfg.save(SessionFile::path(), true));
}

TEST(WebSessionMirror, SignInWritesTheMirrorAndSignOutClearsIt) {
  MapPage page;
  PageScope scope(page);
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", "/auth/v1/token",
                FakeReply::json(200, sb::auth_session("acc", "ref", 3600, sb::auth_user("u1", "u1@example.com", false))));
  ASSERT_TRUE(net.wait(be.sign_in("u1@example.com", "secret1")).ok);
  ASSERT_TRUE(page.storage.count("tl_session"));
  const json mirror = json::parse(page.storage["tl_session"]);
  // Exactly the file's section, `server` included.
  EXPECT_EQ(mirror, *SessionFile::read());
  EXPECT_EQ(mirror["server"], net.server.http_url());
  EXPECT_EQ(mirror["access_token"], "acc");
  // The reply gives a lifetime of 3600 seconds; what is stored is the moment it ends.
  EXPECT_EQ(mirror["expires_at"], BackendNet::NOW + 3600);

  be.sign_out(true);  // kept: the mirror stays with the file
  EXPECT_TRUE(page.storage.count("tl_session"));
  // Without the argument the stored session goes too, and the mirror with it.
  be.sign_out();
  EXPECT_FALSE(page.storage.count("tl_session"));
}

TEST(WebSessionMirror, RestorePrefersTheLaterExpiry) {
  struct Case {
    const char* name;
    std::int64_t file_expiry;   // 0: no file
    const char* mirror;         // null: no mirror; "%" is the mirror of user m at `mirror_expiry`
    std::int64_t mirror_expiry;
    const char* want_user;      // null: nobody signed in
  };
  // The expiries lie ahead of this moment, so a restored session needs no refresh; that is why the
  // loop can demand that the server saw no request.
  const std::int64_t now = BackendNet::NOW;
  const Case cases[] = {
      {"later mirror wins", now + 1000, "%", now + 2000, "m"},
      {"equal keeps the file", now + 1000, "%", now + 1000, "f"},
      {"earlier mirror loses", now + 2000, "%", now + 1000, "f"},
      {"mirror alone", 0, "%", now + 1000, "m"},
      {"expiry as text counts", now + 1000, "text", now + 2000, "m"},
      {"an expiry past the integer range counts as the latest", now + 1000, "huge", 0, "m"},
      {"broken mirror is none", now + 1000, "{not json", 0, "f"},
      {"a list is none", now + 1000, "[1,2]", 0, "f"},
      {"empty text is none", 0, "", 0, nullptr},
  };
  // Each case gets its own page and backend, destroyed in reverse order: the backend first, then
  // the scope, then the page.
  for (const auto& c : cases) {
    MapPage page;
    PageScope scope(page);
    BackendNet net;
    auto& be = net.backend();
    const std::string server = net.server.http_url();
    if (c.file_expiry) write_file(stored_section(server, c.file_expiry, "f"));
    if (c.mirror) {
      std::string text = c.mirror;
      // "%", "huge" and "text" are built here and not in the table, because a section needs the
      // server address, which exists only once `net` does. Other texts are stored as they stand.
      if (text == "%") text = stored_section(server, c.mirror_expiry, "m").dump();
      if (text == "huge") {
        json m = stored_section(server, 0, "m");
        // Still a finite number, so it survives the dump as a number; infinity would be written as
        // null. It is far beyond what a 64-bit integer holds.
        m["expires_at"] = 1e308;
        text = m.dump();
      }
      if (text == "text") {
        json m = stored_section(server, 0, "m");
        // The same moment as a JSON string: the later expiry must win even when it is written as
        // text.
        m["expires_at"] = std::to_string(c.mirror_expiry);
        text = m.dump();
      }
      page.storage["tl_session"] = text;
    }
    const bool signed_in = net.wait(be.restore_session());
    EXPECT_EQ(signed_in, c.want_user != nullptr) << c.name;
    if (c.want_user) {
      EXPECT_EQ(be.session.user_id, c.want_user) << c.name;
    }
    EXPECT_EQ(net.server.request_count(), 0u) << c.name;
  }
}

TEST(WebSessionMirror, AMirrorForAnotherServerIsClearedWithTheFile) {
  MapPage page;
  PageScope scope(page);
  BackendNet net;
  auto& be = net.backend();
  write_file(stored_section(net.server.http_url(), BackendNet::NOW + 100, "f"));
  // The mirror expires 4900 seconds after the file, so it wins the comparison and only then fails
  // on its server. The file goes as well, although its own server matches.
  page.storage["tl_session"] = stored_section("https://elsewhere.example", BackendNet::NOW + 5000, "m").dump();
  EXPECT_FALSE(net.wait(be.restore_session()));
  EXPECT_FALSE(be.is_signed_in());
  EXPECT_FALSE(page.storage.count("tl_session"));
  EXPECT_FALSE(std::filesystem::exists(SessionFile::path()));
}

TEST(WebSessionMirror, WithoutAPageThereIsNoMirror) {
  StoragePage quiet;  // a page whose storage answers nothing at all
  PageScope scope(quiet);
  EXPECT_EQ(SessionFile::read_mirror(), json::object());
  // Covers the second way to have no mirror, no current page at all. The scope's destructor clears
  // the pointer once more, which changes nothing.
  services::WebBridge::set_current(nullptr);
  EXPECT_EQ(SessionFile::read_mirror(), json::object());
}

}  // namespace
}  // namespace torlune::backend
