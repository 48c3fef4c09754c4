// The web build in a real browser: build/web-test/ and the fake backend served from one loopback
// origin, the page driven in headless chromium. Each case runs on a fresh browser profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "render/image.hpp"
#include "ui/line_edit.hpp"
#include "web_page_fixture.hpp"

namespace torlune::test {
namespace {

namespace sb = supabase;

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

TEST_F(WebPage, ThePlayersFilesOutliveThePage) {
  open_game("/");
  // The install's own file is written at the first start and kept in the browser's storage.
  const std::string install = "(function(){try{return Module.FS.readFile('/user/install.cfg',{encoding:'utf8'})}catch(e){return null}})()";
  ASSERT_TRUE(browser->wait_for("window.__tlPage.userFiles.saves > 0", 10).is_boolean());
  const json first = browser->eval(install);
  ASSERT_TRUE(first.is_string());
  EXPECT_FALSE(browser->eval("window.__tlPage.userFiles.error").is_string());
  browser->reload();
  wait_first_frame();
  EXPECT_EQ(browser->eval(install), first) << "the next visit is the same install";
  EXPECT_TRUE(browser->eval("window.__tlPage.userFiles.loaded").get<bool>());
}

// What the host must provide is checked before the large files are fetched, and each fault has
// its own text in both languages (not the one sending the player to another browser); a browser
// that lacks what the game needs (here WebGL 2, taken away) gets the text that does. On a slow
// link, a file that is missing stops the downloads still coming once its text shows.
TEST_F(WebPage, EachHostFaultGetsItsOwnTextBeforeTheLargeDownload) {
  browser->call("Page.addScriptToEvaluateOnNewDocument",
                {{"source", "if (location.pathname.indexOf('/nogl/') === 0) delete window.WebGL2RenderingContext;"}});
  browser->call("Network.enable");
  browser->call("Network.emulateNetworkConditions",
                {{"offline", false}, {"latency", 5}, {"downloadThroughput", 16e6 / 8}, {"uploadThroughput", 10e6 / 8}});
  struct Case {
    const char* folder;
    bool isolated;
    const char* left_out;  // a file the host does not have
    const char* english;   // the text starts so
    const char* thai;      // and holds this
    std::vector<std::string> never_fetched;
    std::vector<std::string> stopped;  // begun, and stopped once the text shows
  };
  const Case cases[] = {
      {"/bare/", false, "", "This site does not send the isolation headers", "ไม่ได้ส่งส่วนหัวแยกหน้าเว็บ",
       {"torlune.js", "torlune.wasm", "index.pck"}, {}},
      {"/nodata/", true, "index.pck", "A game file is missing on this site (index.pck).",
       "ไฟล์เกมบนเว็บไซต์นี้หายไป (index.pck)", {"torlune.js", "torlune.wasm"}, {}},
      {"/nowasm/", true, "torlune.wasm", "A game file is missing on this site (torlune.wasm).",
       "ไฟล์เกมบนเว็บไซต์นี้หายไป (torlune.wasm)", {}, {"index.pck"}},
      {"/nojs/", true, "torlune.js", "A game file is missing on this site (torlune.js).",
       "ไฟล์เกมบนเว็บไซต์นี้หายไป (torlune.js)", {}, {"torlune.wasm", "index.pck"}},
      {"/nogl/", true, "", "This browser cannot run the game", "เบราว์เซอร์นี้เล่นเกมไม่ได้",
       {"torlune.js", "torlune.wasm", "index.pck"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    for (const std::string& f : PAGE_FILES)
      if (f != c.left_out) server->on("GET", c.folder + f, page_file(f, c.isolated));
    server->on("GET", c.folder, page_file("index.html", c.isolated));
    browser->forget_downloads();
    browser->navigate(ORIGIN + c.folder);
    const std::string text = "document.getElementById('status').textContent";
    const json shown = browser->wait_for("window.__tlPage.failed && " + text, 30);
    ASSERT_TRUE(shown.is_string()) << "still showing: " << browser->eval(text);
    const std::string got = shown.get<std::string>();
    EXPECT_EQ(got.rfind(c.english, 0), 0u) << got;
    EXPECT_NE(got.find(c.thai), std::string::npos) << got;
    if (c.folder != std::string("/nogl/")) {
      EXPECT_EQ(got.find("Try a current"), std::string::npos) << "the host's fault, not the browser's: " << got;
      EXPECT_EQ(got.find("try another browser"), std::string::npos) << "the host's fault, not the browser's: " << got;
    }
    // The page gives the game no chance to overwrite the text later.
    let_page_run(1.0);
    EXPECT_EQ(browser->eval(text), got);
    for (const std::string& f : c.never_fetched) EXPECT_EQ(count_to(c.folder + f), 0u) << f;
    // Nothing is still coming a second after the text (at this speed the large files take seconds).
    for (const auto& d : browser->downloads())
      EXPECT_TRUE(d.finished || d.failed) << d.url << " still downloading";
    for (const std::string& f : c.stopped) {
      const auto& all = browser->downloads();
      const auto d = std::find_if(all.begin(), all.end(), [&](const auto& d) { return d.url == ORIGIN + c.folder + f; });
      ASSERT_NE(d, all.end()) << f << " was not begun";
      EXPECT_TRUE(d->canceled && !d->finished) << f << " was not stopped";
    }
    const std::string folder = c.folder;
    save_screenshot("web_host_fault_" + folder.substr(1, folder.size() - 2) + ".png");
  }
}

// On a slow link the figure counts the wasm and the script with the data: it stays below 100 %
// until the wasm is in (the browser's own record of the finished download tells), it moves on the
// way, and its total is the three files' sizes.
TEST_F(WebPage, TheLoadingFigureCountsEveryFileTheGameNeeds) {
  browser->call("Network.enable");
  browser->call("Network.emulateNetworkConditions", {{"offline", false},
                                                     {"latency", 5},
                                                     {"downloadThroughput", 40e6 / 8},
                                                     {"uploadThroughput", 10e6 / 8}});
  const LoadingFigures figures = loading_figures("/");
  ASSERT_TRUE(figures.drawn) << "the game never drew a frame";
  std::vector<int> before_wasm;  // the figures shown while the wasm was still coming
  for (const std::string& text : figures.before_wasm) {
    const auto percent = text.find('%');
    if (percent == std::string::npos) continue;
    const auto digits = text.find_last_of(' ', percent) + 1;
    before_wasm.push_back(std::stoi(text.substr(digits, percent - digits)));
  }
  ASSERT_FALSE(before_wasm.empty());
  std::set<int> seen(before_wasm.begin(), before_wasm.end());
  EXPECT_LT(*seen.rbegin(), 100) << "100 % shown before the wasm was in";
  EXPECT_GE(seen.size(), 5u) << "the figure moves while the files come";
  EXPECT_TRUE(std::is_sorted(before_wasm.begin(), before_wasm.end())) << "never going back";
  const double total = browser->eval("window.__tlPage.load.total").get<double>();
  double sizes = 0;
  for (const char* f : {"torlune.js", "torlune.wasm", "index.pck"}) sizes += double(std::filesystem::file_size(WEB_DIR / f));
  EXPECT_EQ(total, sizes);
}

// A phone held upright: the drawing buffer takes the page's shape in device pixels, and the
// picture in it keeps the game's shape, letterboxed above and below.
TEST_F(WebPage, APhoneHeldUprightDrawsInABufferOfItsOwnShape) {
  browser = std::make_unique<DevToolsBrowser>(412, 915);
  browser->call("Emulation.setDeviceMetricsOverride",
                {{"width", 412}, {"height", 915}, {"deviceScaleFactor", 2}, {"mobile", true}});
  open_game("/?iosKb=1");
  let_page_run(1.5);
  const json size = browser->eval(
      "(function(){var c=document.getElementById('canvas');return [c.width,c.height,c.clientWidth,c.clientHeight]})()");
  EXPECT_EQ(size, json({824, 1830, 412, 915}));
  save_screenshot("web_phone_upright.png");
  const auto shot = render::Image::load_file(artifact("web_phone_upright.png"));
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 824);
  // The rows the picture covers: any pixel off the bars' black.
  int top = -1, bottom = -1;
  for (int y = 0; y < shot->height(); ++y)
    for (int x = 0; x < shot->width(); x += 2) {
      const auto p = shot->pixel(x, y);
      if (p.r + p.g + p.b > 12) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  ASSERT_GE(top, 0);
  const double aspect = double(bottom - top + 1) / shot->width();
  EXPECT_NEAR(aspect, 648.0 / 1152.0, 0.02) << "rows " << top << " to " << bottom;
  EXPECT_NEAR((top + bottom) / 2.0, shot->height() / 2.0, 4) << "centred";
  // Presses land where the letterboxed picture shows the controls: START, then the e-mail form's
  // toggle, whose fields then come up.
  const double shown_h = 412.0 * 648.0 / 1152.0, shown_top = (915.0 - shown_h) / 2;
  const auto tap = [&](Vec2 at) { browser->click(at.x / 1152.0 * 412.0, shown_top + at.y / 648.0 * shown_h); };
  tap(layout().start);
  let_page_run(1.5);
  tap(layout().toggle);
  EXPECT_TRUE(browser->wait_for("window.torluKb && torluKb.fields.length >= 2", 10).is_boolean());
}

// Not a check but a record: the browser's processor time per frame (its GPU process included)
// on the lobby and in a fight, without a hardware GPU.
TEST_F(WebPage, TheBrowsersWorkPerFrameInTheLobbyAndAFight) {
  json session = sb::auth_session("access-web", "refresh-web", 3600, sb::auth_user("web", "web@example.com", false));
  session.erase("expires_at");
  server->on("POST", TOKEN, FakeReply::json(200, session));
  SignInFixture::script_save_on(*server, FakeReply::json(200, SignInFixture::player(777, "Webby")));
  count_gl_calls();
  open_game("/?iosKb=1");
  ASSERT_TRUE(browser->wait_for("window.torluKb", 10).is_object());
  go_to_sign_in();
  press(layout().toggle);
  ASSERT_TRUE(browser->wait_for("window.torluKb && torluKb.fields.length >= 2 && torluKb.fields", 10).is_array());
  let_page_run(1.0);
  const json f = fields();
  press_field(f[0]);
  browser->type_text("web@example.com");
  press_field(f[1]);
  browser->type_text("secret1");
  press(layout().submit);
  ASSERT_TRUE(wait_count(rpc("ensure_player"), 1));
  let_page_run(4.0);  // the lobby opens and settles
  save_screenshot("web_lobby_cost.png");
  EXPECT_GT(cpu_per_frame("lobby"), 0);

  // A fight named on the game's command line, which the page hands over as Module.arguments.
  pass_arguments({"--stage=1-1"});
  open_game("/");
  let_page_run(4.0);
  save_screenshot("web_fight_cost.png");
  EXPECT_GT(cpu_per_frame("fight"), 0);
}

// The player's Max FPS setting (30 at Low quality, 60 at Medium) holds in the browser too: the
// game draws on only as many of the browser's frame callbacks as the cap allows. Prints the
// frames and the browser's processor time a second at each cap: in the lobby at the game's own
// size, and on the start screen in a small page, whose frames software WebGL draws faster than
// 30 a second even on a busy machine (the lobby's may not come even to 30 there).
TEST_F(WebPage, TheMaxFpsSettingHoldsInTheBrowser) {
  struct Scene {
    const char* name;
    int width, height;
    std::vector<std::string> arguments;
  };
  struct Cap {
    int quality, fps;
  };
  for (const Scene& scene : {Scene{"lobby", 1152, 648, {"--lobby"}}, Scene{"start screen", 320, 180, {}}}) {
    const std::string size = std::to_string(scene.width) + "x" + std::to_string(scene.height);
    SCOPED_TRACE(scene.name);
    browser = std::make_unique<DevToolsBrowser>(scene.width, scene.height);
    count_gl_calls();
    pass_arguments(scene.arguments);
    open_game("/");
    std::map<int, FrameRate> rates;
    for (const Cap cap : {Cap{0, 30}, Cap{1, 60}}) {
      SCOPED_TRACE(cap.fps);
      // The settings file as the settings screen leaves it, kept in the browser for the next visit
      // (a save begun after the write holds it).
      browser->eval("Module.FS.writeFile('/user/game_settings.cfg','[game]\\nquality=" + std::to_string(cap.quality) +
                    "\\nfps_limit=" + std::to_string(cap.fps) + "\\n');0");
      ASSERT_EQ(browser->eval("new Promise(function(done){Module.FS.syncfs(false,function(e){done(String(e||''))})})"), "");
      browser->reload();
      wait_first_frame();
      let_page_run(3.0);  // the screen opens and settles
      ASSERT_EQ(browser->eval("Module.FS.readFile('/user/game_settings.cfg',{encoding:'utf8'})").get<std::string>(),
                "[game]\nquality=" + std::to_string(cap.quality) + "\nfps_limit=" + std::to_string(cap.fps) + "\n");
      const FrameRate r = frame_rate(5);
      rates[cap.fps] = r;
      std::cout << scene.name << " at " << size << ", a cap of " << cap.fps << ": " << r.game_fps << " frames a second of "
                << r.browser_fps << " browser frames, " << r.cpu_per_second * 1000.0
                << " ms of the browser's processor time a second\n";
      save_screenshot("web_cap_" + size + "_" + std::to_string(cap.fps) + ".png");
    }
    // One frame more than the cap at the ends of the time measured.
    EXPECT_LE(rates[30].game_fps, 31.0) << "the cap of 30 holds";
    EXPECT_GT(rates[30].game_fps, 0);
    // On a browser that calls back more often than 30 times a second, the cap leaves callbacks out.
    if (rates[30].browser_fps > 45) {
      EXPECT_LT(rates[30].game_fps, rates[30].browser_fps * 0.6);
    }
    EXPECT_LE(rates[60].game_fps, 61.0);
  }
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
