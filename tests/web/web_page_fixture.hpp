#pragma once
// The browser tests' fixture: build/web-test/ and the fake backend served from one loopback
// origin, the page driven in headless chromium on a fresh profile for each case.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include "devtools_browser.hpp"
#include "fake_server.hpp"
#include "screens/start/login_screen.hpp"
#include "screens/start/start_screen.hpp"
#include "signin_fixture.hpp"
#include "start_fixture.hpp"
#include "supabase_shapes.hpp"
#include "watchdog.hpp"

namespace torlune::test {

using engine::Vec2;

inline const std::filesystem::path WEB_DIR = TORLUNE_WEB_TEST_DIR;
constexpr std::uint16_t PORT = TORLUNE_WEB_TEST_PORT;
inline const std::string ORIGIN = "http://127.0.0.1:" + std::to_string(PORT);

inline std::string artifact(const std::string& name) {
  const char* dir = std::getenv("TORLUNE_TEST_ARTIFACTS");
  std::filesystem::path p = dir && *dir ? dir : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(p);
  return (p / name).string();
}

// Where the controls the cases press sit on the 1152 x 648 canvas: read from the same screens in
// the headless tree, so the cases follow the layout rather than copy it.
struct Layout {
  Vec2 start, google, toggle, email, password, submit;
};

inline Vec2 centre(ui::Control* c) {
  const engine::Rect2 r = c->global_rect();
  return r.position + r.size * 0.5f;
}

inline const Layout& layout() {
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
    out.email = centre(f.screen()->email_field());
    out.password = centre(f.screen()->password_field());
    out.submit = centre(f.screen()->submit_button());
    return out;
  }();
  return l;
}

// The files of the web game's folder the page asks for.
inline const std::vector<std::string> PAGE_FILES = {"index.html", "torlune.js", "torlune.wasm", "index.pck",
                                                    "torlune.worker.js", "torlune_page.js", "torlune_files.js"};

inline FakeReply page_file(const std::string& name, bool isolated = true) {
  std::ifstream in(WEB_DIR / name, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string type = "application/octet-stream";
  if (name.ends_with(".html")) type = "text/html; charset=utf-8";
  if (name.ends_with(".js")) type = "text/javascript";
  if (name.ends_with(".wasm")) type = "application/wasm";
  FakeReply reply = FakeReply::text(200, std::move(body), type);
  if (!isolated) return reply;
  // The threads share memory, which a browser allows only to a cross-origin isolated page.
  return std::move(reply)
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
      for (const std::string& f : PAGE_FILES) server->on("GET", folder + f, page_file(f));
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
    const auto [x, y] = page_point(at);
    browser->click(x, y);
  }
  std::pair<double, double> page_point(Vec2 at) {
    const json box = browser->eval(
        "(function(){var b=document.getElementById('canvas').getBoundingClientRect();return [b.left,b.top,b.width,b.height]})()");
    return {box[0].get<double>() + at.x / 1152.0 * box[2].get<double>(),
            box[1].get<double>() + at.y / 648.0 * box[3].get<double>()};
  }
  // Rests the pointer at a canvas point until the game shows its pressing hand there (a button
  // is under it), or another CSS cursor; false when it did not come within `seconds`.
  bool wait_cursor(Vec2 at, const std::string& cursor = "pointer", double seconds = 20) {
    const auto [x, y] = page_point(at);
    const std::string hand = "document.getElementById('canvas').style.cursor === '" + cursor + "'";
    // The game looks again at what is under a pointer that moves: it moves by a pixel each time.
    for (double waited = 0, step = 1; waited < seconds; waited += 0.1, step = -step) {
      browser->move_mouse(x + step, y);
      if (browser->wait_for(hand, 0.1).is_boolean()) return true;
    }
    return false;
  }
  // The keyboard bridge's field rectangles, fractions of the canvas.
  json fields() { return browser->eval("window.torluKb ? torluKb.fields : null"); }
  void press_field(const json& r) {
    press({float((r[0].get<double>() + r[2].get<double>() / 2) * 1152), float((r[1].get<double>() + r[3].get<double>() / 2) * 648)});
  }
  // Counts the page's WebGL calls of the kinds a frame's cost hangs on (set before the page loads).
  void count_gl_calls() {
    browser->call("Page.addScriptToEvaluateOnNewDocument",
                  {{"source",
                    "window.__tlGl={};['drawElements','drawArrays','bufferData','bufferSubData','useProgram',"
                    "'bindTexture','texImage2D','texSubImage2D'].forEach(function(n){var p=WebGL2RenderingContext.prototype,"
                    "o=p[n];window.__tlGl[n]=0;p[n]=function(){window.__tlGl[n]++;return o.apply(this,arguments)}});"}});
  }
  // Hands the game `args` as its command line (Module.arguments) on every page loaded from now on.
  void pass_arguments(const std::vector<std::string>& args) {
    browser->call("Page.addScriptToEvaluateOnNewDocument",
                  {{"source",
                    "Object.defineProperty(window,'Module',{configurable:true,get:function(){return undefined},"
                    "set:function(m){m.arguments=" +
                        json(args).dump() +
                        ";Object.defineProperty(window,'Module',{value:m,writable:true,configurable:true})}});"}});
  }
  struct FrameRate {
    double browser_fps = 0;     // the browser's frame callbacks a second
    double game_fps = 0;        // the callbacks in which the game drew (a WebGL draw call came)
    double cpu_per_second = 0;  // the browser's processor time, seconds a second
    json gl_calls;              // the WebGL calls counted over the time, by kind
    double seconds = 0;         // the time measured, on the page's clock
  };
  // The page's frames over `seconds` of its own time (`count_gl_calls` must have been set for the
  // game's frames and the calls).
  FrameRate frame_rate(double seconds = 4) {
    browser->eval(
        "if(!window.__tlRate)(function(){var rate=window.__tlRate={browser:0,game:0},last=-1;(function f(){"
        "var g=window.__tlGl||{},d=(g.drawElements||0)+(g.drawArrays||0);rate.browser++;if(last>=0&&d!==last)rate.game++;"
        "last=d;requestAnimationFrame(f)})()})();0");
    // The counts and the page's clock are read together: the time between two readings is what
    // the counts came in, however long the protocol's round trips take.
    const std::string sample = "JSON.stringify({rate:window.__tlRate,gl:window.__tlGl||{},now:performance.now()})";
    const json a = json::parse(browser->eval(sample).get<std::string>());
    const double cpu0 = browser->cpu_seconds();
    let_page_run(seconds);
    const json b = json::parse(browser->eval(sample).get<std::string>());
    const double cpu = browser->cpu_seconds() - cpu0;
    const double took = (b["now"].get<double>() - a["now"].get<double>()) / 1000.0;
    FrameRate r;
    r.browser_fps = (b["rate"]["browser"].get<double>() - a["rate"]["browser"].get<double>()) / took;
    r.game_fps = (b["rate"]["game"].get<double>() - a["rate"]["game"].get<double>()) / took;
    r.cpu_per_second = cpu / took;
    r.seconds = took;
    r.gl_calls = json::object();
    for (const auto& [name, n] : b["gl"].items()) r.gl_calls[name] = n.get<double>() - a["gl"].value(name, 0.0);
    return r;
  }
  // The browser's processor time per frame the game draws, over `seconds` of the page's time
  // (milliseconds), and the WebGL calls a frame makes; prints them with `what`.
  double cpu_per_frame(const std::string& what, double seconds = 4) {
    const FrameRate r = frame_rate(seconds);
    const double per_frame = r.game_fps > 0 ? r.cpu_per_second * 1000.0 / r.game_fps : 0;
    const double frames = r.game_fps * r.seconds;
    std::cout << what << ": " << r.game_fps << " frames a second (of " << r.browser_fps << " callbacks), " << per_frame
              << " ms of the browser's processor time a frame";
    for (const auto& [name, n] : r.gl_calls.items())
      if (frames > 0) std::cout << ", " << name << " " << n.get<double>() / frames;
    std::cout << "\n";
    return per_frame;
  }
  struct LoadingFigures {
    std::vector<std::string> before_wasm;  // the loading texts shown while the wasm was still coming
    bool drawn = false;                    // the game drew its first frame (within 90 s)
  };
  // Opens `address` and samples the page's loading text until the game's first frame.
  LoadingFigures loading_figures(const std::string& address) {
    browser->navigate(ORIGIN + address);
    const std::string sample =
        "[document.getElementById('status').textContent, performance.getEntriesByType('resource').some(function(e)"
        "{return /\\/torlune\\.wasm$/.test(e.name) && e.responseEnd > 0}), !!window.__tlPage.firstFrame]";
    LoadingFigures out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!out.drawn && std::chrono::steady_clock::now() < until) {
      const json s = browser->eval(sample);
      out.drawn = s[2].get<bool>();
      if (out.drawn) break;
      if (!s[1].get<bool>()) out.before_wasm.push_back(s[0].get<std::string>());
      let_page_run(0.05);
    }
    return out;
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

}  // namespace torlune::test
