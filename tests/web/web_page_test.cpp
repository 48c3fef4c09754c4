// The web build in a real browser: build/web-test/ and the fake backend served from one loopback
// origin, the page driven in headless chromium. Each case runs on a fresh browser profile.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "devtools_browser.hpp"
#include "fake_server.hpp"
#include "render/image.hpp"
#include "screens/start/login_screen.hpp"
#include "screens/start/start_screen.hpp"
#include "signin_fixture.hpp"
#include "start_fixture.hpp"
#include "supabase_shapes.hpp"
#include "ui/line_edit.hpp"
#include "watchdog.hpp"

namespace torlune::test {
namespace {

namespace sb = supabase;
using engine::Vec2;

const std::filesystem::path WEB_DIR = TORLUNE_WEB_TEST_DIR;
constexpr std::uint16_t PORT = TORLUNE_WEB_TEST_PORT;
const std::string ORIGIN = "http://127.0.0.1:" + std::to_string(PORT);

std::string artifact(const std::string& name) {
  const char* dir = std::getenv("TORLUNE_TEST_ARTIFACTS");
  std::filesystem::path p = dir && *dir ? dir : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(p);
  return (p / name).string();
}

// Where the controls the cases press sit on the 1152 x 648 canvas: read from the same screens in
// the headless tree, so the cases follow the layout rather than copy it.
struct Layout {
  Vec2 start, google, toggle, submit;
};

Vec2 centre(ui::Control* c) {
  const engine::Rect2 r = c->global_rect();
  return r.position + r.size * 0.5f;
}

const Layout& layout() {
  static const Layout l = [] {
    Layout out;
    {
      StartFixture f;
      f.open();
      f.h.advance_frames(3.0);
      out.start = centre(f.screen()->start_button());
    }
    SignInFixture f;
    f.open();
    f.h.advance_frames(2.0);  // past the entrance slide
    out.google = centre(f.screen()->google_button());
    out.toggle = centre(f.screen()->email_toggle());
    f.click(f.screen()->email_toggle());
    f.h.advance_frames(0.5);
    out.submit = centre(f.screen()->submit_button());
    return out;
  }();
  return l;
}

FakeReply page_file(const std::string& name) {
  std::ifstream in(WEB_DIR / name, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string type = "application/octet-stream";
  if (name.ends_with(".html")) type = "text/html; charset=utf-8";
  if (name.ends_with(".js")) type = "text/javascript";
  if (name.ends_with(".wasm")) type = "application/wasm";
  // The threads share memory, which a browser allows only to a cross-origin isolated page.
  return FakeReply::text(200, std::move(body), type)
      .with_header("Cross-Origin-Opener-Policy", "same-origin")
      .with_header("Cross-Origin-Embedder-Policy", "require-corp")
      .with_header("Cross-Origin-Resource-Policy", "same-origin")
      .with_header("Cache-Control", "no-cache");
}

class WebPage : public ::testing::Test {
 protected:
  Watchdog watchdog{std::chrono::seconds(240)};
  std::unique_ptr<FakeServer> server;
  std::unique_ptr<DevToolsBrowser> browser;

  void SetUp() override {
    if (!std::filesystem::exists(WEB_DIR / "torlune.wasm")) GTEST_SKIP() << "no web build (./dev test-web builds it)";
    if (DevToolsBrowser::chromium_path().empty()) GTEST_SKIP() << "chromium is not installed";
    layout();
    FakeServer::Options o;
    o.http_port = PORT;
    server = std::make_unique<FakeServer>(o);
    // The game at the top of the origin and in a folder of it; the sign-in pages at the top.
    for (const std::string folder : {"/", "/play/"}) {
      for (const char* f : {"index.html", "torlune.js", "torlune.wasm", "index.pck", "torlune.worker.js", "torlune_page.js"})
        server->on("GET", folder + f, page_file(f));
      server->on("GET", folder, page_file("index.html"));
    }
    for (const char* f : {"oauth.html", "oauth_app.html"}) server->on("GET", std::string("/") + f, page_file(f));
    server->on("POST", rpc("log_event"), FakeReply::empty(204));
    browser = std::make_unique<DevToolsBrowser>();
  }
  void TearDown() override {
    if (HasFailure() && browser) {
      for (const auto& line : browser->console()) std::cerr << "page: " << line << "\n";
    }
    browser.reset();
    server.reset();
  }

  // Opens `address` (path, query and fragment) and waits until the game has drawn its first frame.
  void open_game(const std::string& address) {
    browser->navigate(ORIGIN + address);
    wait_first_frame();
  }
  void wait_first_frame() {
    const json ok = browser->wait_for("window.__tlPage && window.__tlPage.firstFrame", 60);
    ASSERT_TRUE(ok.is_number()) << "the game never drew a frame";
  }
  void save_screenshot(const std::string& name) {
    const auto png = browser->screenshot_png();
    std::ofstream(artifact(name), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  }
  // A press at a canvas point (1152 x 648 units).
  void press(Vec2 at) {
    const json box = browser->eval(
        "(function(){var b=document.getElementById('canvas').getBoundingClientRect();return [b.left,b.top,b.width,b.height]})()");
    browser->click(box[0].get<double>() + at.x / 1152.0 * box[2].get<double>(),
                   box[1].get<double>() + at.y / 648.0 * box[3].get<double>());
  }
  // The keyboard bridge's field rectangles, fractions of the canvas.
  json fields() { return browser->eval("window.torluKb ? torluKb.fields : null"); }
  void press_field(const json& r) {
    press({float((r[0].get<double>() + r[2].get<double>() / 2) * 1152), float((r[1].get<double>() + r[3].get<double>() / 2) * 648)});
  }
  // Waits in the page for `seconds` of its own time (the game's animations run meanwhile).
  void let_page_run(double seconds) {
    browser->eval("new Promise(function(r){setTimeout(r," + std::to_string(int(seconds * 1000)) + ")})");
  }
  // The sign-in screen, from the start screen's START (its fade and entrance).
  void go_to_sign_in() {
    press(layout().start);
    let_page_run(1.5);
  }
  // Requests to `path` whose `match` holds (all when none is given).
  std::size_t count_to(const std::string& path, const std::function<bool(const RecordedRequest&)>& match = nullptr) {
    std::size_t n = 0;
    for (const auto& r : server->requests())
      if (r.path == path && (!match || match(r))) ++n;
    return n;
  }
  // Waits for the server until `count_to` reaches `want`; false when it did not within 20 s.
  bool wait_count(const std::string& path, std::size_t want,
                  const std::function<bool(const RecordedRequest&)>& match = nullptr) {
    while (count_to(path, match) < want)
      if (!server->wait_for_requests(server->request_count() + 1, std::chrono::seconds(20))) return false;
    return true;
  }
  std::optional<RecordedRequest> first_to(const std::string& path) {
    if (!wait_count(path, 1)) return std::nullopt;
    for (const auto& r : server->requests())
      if (r.path == path) return r;
    return std::nullopt;
  }
};

// Mean difference per channel of two pictures brought down to a coarse grid: a loose likeness
// that ignores animation phase, text rendering and the exact frame.
double coarse_difference(const render::Image& a, const render::Image& b) {
  const render::Image sa = a.resized_lanczos(32, 18), sb2 = b.resized_lanczos(32, 18);
  double sum = 0;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 32; ++x) {
      const auto p = sa.pixel(x, y), q = sb2.pixel(x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
  return sum / (32.0 * 18 * 3);
}

double spread(const render::Image& img) {
  int lo = 255, hi = 0;
  for (int y = 0; y < img.height(); y += 4)
    for (int x = 0; x < img.width(); x += 4) {
      const auto p = img.pixel(x, y);
      const int l = (p.r * 3 + p.g * 6 + p.b) / 10;
      lo = std::min(lo, l);
      hi = std::max(hi, l);
    }
  return hi - lo;
}

TEST_F(WebPage, TheStartScreenDrawsLikeTheNativeOne) {
  open_game("/");
  // The page's own clock starts when the browser begins loading it.
  std::cout << "first drawn start-screen frame " << browser->eval("window.__tlPage.firstFrame").get<double>() / 1000.0
            << " s after the page load began\n";
  let_page_run(1.0);
  save_screenshot("web_start_screen.png");
  const auto web = render::Image::load_file(artifact("web_start_screen.png"));
  ASSERT_TRUE(web);
  EXPECT_EQ(web->width(), 1152);
  EXPECT_GT(spread(*web), 60) << "more than a flat colour";

  // The native game's start screen in an offscreen window, same size.
  const std::string native_png = artifact("native_start_screen.png");
  std::filesystem::remove(native_png);
  const std::string user_dir = artifact("native_user");
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TORLUNE_USER_DIR='" + user_dir + "' '" +
                          std::string(TORLUNE_GAME) + "' --frames=90 --screenshot='" + native_png + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const auto native = render::Image::load_file(native_png);
  ASSERT_TRUE(native);
  EXPECT_LT(coarse_difference(*web, *native), 40.0);
  for (const auto& line : browser->console())
    EXPECT_EQ(line.find("Aborted"), std::string::npos) << line;
}

TEST_F(WebPage, EmailSignInThroughTheKeyboardBridgeIsMirroredAndRestoredAfterAReload) {
  // Without `expires_at` the game dates the tokens by its own clock (the fixtures' fixed one is past).
  json session = sb::auth_session("access-web", "refresh-web", 3600, sb::auth_user("web", "web@example.com", false));
  session.erase("expires_at");
  server->on("POST", TOKEN, FakeReply::json(200, session));
  SignInFixture::script_save_on(*server, FakeReply::json(200, SignInFixture::player(777, "Webby")));
  open_game("/?iosKb=1");
  ASSERT_TRUE(browser->wait_for("window.torluKb", 10).is_object()) << "the page asked for the keyboard bridge";
  // Browsers hold a page's sound until the player's first gesture (headless chromium lets it play
  // anyway): after the press on START the game's audio runs and the page has resumed it.
  const std::string audio = "(Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none')";
  go_to_sign_in();
  EXPECT_EQ(browser->wait_for(audio + " === 'running' && 'running'", 5), "running");
  EXPECT_TRUE(browser->eval("window.__tlPage.audioResumed").is_number());
  press(layout().toggle);
  ASSERT_TRUE(browser->wait_for("window.torluKb && torluKb.fields.length >= 2 && torluKb.fields", 10).is_array());
  // The form slides in: take the fields' places once it is still.
  let_page_run(1.0);
  const json f = fields();
  save_screenshot("web_sign_in.png");

  // A tap on the e-mail field focuses the page's text element (the phone's keyboard opens for it).
  press_field(f[0]);
  EXPECT_EQ(browser->wait_for("document.activeElement && document.activeElement.className === 'ime' && 'ime'", 5), "ime");
  browser->type_text("web@example.com");
  press_field(f[1]);
  browser->type_text("secret1");
  press(layout().submit);

  ASSERT_TRUE(browser->wait_for("localStorage.getItem('tl_session')", 30).is_string());
  const auto token = first_to("/auth/v1/token");
  ASSERT_TRUE(token);
  EXPECT_EQ(token->query, "grant_type=password");
  EXPECT_EQ(token->json_body(), json({{"email", "web@example.com"}, {"password", "secret1"}}));
  const json mirror = json::parse(browser->eval("localStorage.getItem('tl_session')").get<std::string>());
  EXPECT_EQ(mirror["access_token"], "access-web");
  EXPECT_EQ(mirror["server"], ORIGIN);

  // The page's own files go with the reload; the mirror brings the session back.
  const auto as_web = [](const RecordedRequest& r) { return r.header("Authorization") == "Bearer access-web"; };
  ASSERT_TRUE(wait_count(rpc("ensure_player"), 1, as_web)) << "the save loads after the sign-in";
  const std::size_t tokens = count_to("/auth/v1/token");
  browser->reload();
  wait_first_frame();
  go_to_sign_in();
  EXPECT_TRUE(wait_count(rpc("ensure_player"), 2, as_web)) << "the restored session loads the save again";
  EXPECT_EQ(count_to("/auth/v1/token"), tokens) << "restored from the mirror without signing in again";
}

TEST_F(WebPage, ARecoveryLinkOpensTheNewPasswordDialogAndLeavesTheAddress) {
  open_game("/?iosKb=1&ref=friend7#type=recovery&access_token=rec-tok&refresh_token=rec-ref&expires_in=3600");
  EXPECT_EQ(browser->eval("location.hash"), "");
  EXPECT_EQ(browser->eval("location.pathname + location.search"), "/?iosKb=1&ref=friend7");
  // The start screen presses START by itself; the sign-in screen opens the dialog with its two
  // password fields, the only text fields showing.
  ASSERT_TRUE(browser->wait_for("window.torluKb && torluKb.fields.length == 2", 20).is_boolean());
  EXPECT_EQ(count_to("/auth/v1/user"), 0u) << "the link signs nobody in before a new password is chosen";
}

TEST_F(WebPage, GoogleSignInThroughThePopUp) {
  // The provider sends the pop-up on to the host's "/oauth.html" with the answer in its fragment.
  server->on("GET", "/auth/v1/authorize",
             FakeReply::empty(302)
                 .with_header("Location", "/oauth.html#access_token=tok-g&refresh_token=ref-g&expires_in=3600")
                 .with_header("Cross-Origin-Opener-Policy", "same-origin"));
  server->on("GET", "/auth/v1/user", FakeReply::json(200, sb::auth_user("g1", "g1@example.com")));
  SignInFixture::script_save_on(*server, FakeReply::json(200, SignInFixture::player(778, "Gee")));
  open_game("/");
  go_to_sign_in();
  press(layout().google);
  ASSERT_TRUE(browser->wait_for("localStorage.getItem('tl_session')", 30).is_string());
  const auto authorize = first_to("/auth/v1/authorize");
  ASSERT_TRUE(authorize);
  EXPECT_NE(authorize->query.find("redirect_to=" + std::string("http%3A%2F%2F127.0.0.1%3A") + std::to_string(PORT) + "%2Foauth.html"),
            std::string::npos)
      << authorize->query;
  const auto user = first_to("/auth/v1/user");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->header("Authorization"), "Bearer tok-g");
  EXPECT_EQ(json::parse(browser->eval("localStorage.getItem('tl_session')").get<std::string>())["user_id"], "g1");
  EXPECT_EQ(browser->eval("window.__tlOauthListener"), true);
}

TEST_F(WebPage, ABlockedPopUpEndsTheAttemptAtOnce) {
  open_game("/");
  // The browser refuses every new window, as a pop-up blocker does.
  browser->eval("window.__opens=0;window.open=function(){window.__opens++;return null};0");
  go_to_sign_in();
  press(layout().google);
  ASSERT_TRUE(browser->wait_for("window.__opens === 1", 10).is_boolean());
  EXPECT_TRUE(browser->eval("window.__tlPop === null").get<bool>());
  // The attempt is over: the button starts a new one (a waiting attempt would be cancelled).
  let_page_run(0.5);
  press(layout().google);
  ASSERT_TRUE(browser->wait_for("window.__opens === 2", 10).is_boolean());
  for (const auto& r : server->requests()) EXPECT_NE(r.path, "/auth/v1/authorize");
}

TEST_F(WebPage, TheUpdateWatcherAsksForTheContentFileBesideThePage) {
  server->on("HEAD", "/index.pck", FakeReply::empty(200).with_header("ETag", "\"v1\""));
  // `updatecheck` sets the period of the page-signature check (at least 3 s).
  open_game("/play/?updatecheck=1");
  const auto heads = [](const RecordedRequest& r) { return r.method == "HEAD"; };
  ASSERT_TRUE(wait_count("/play/index.pck", 2, heads)) << "a check every 3 s";
  for (const auto& r : server->requests()) {
    if (r.method != "HEAD") continue;
    EXPECT_EQ(r.path, "/play/index.pck") << "resolved against the page's own address";
    EXPECT_EQ(r.query.rfind("t=", 0), 0u) << "past the browser's cache: " << r.query;
  }
}

}  // namespace
}  // namespace torlune::test
