// The update watcher: its check schedule on the manual clock, the silent download, the notice on
// calm screens only, the update window, the final states, test mode and the web page signature.
#include "screens/overlays/update_service.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <map>

#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "platform/browser.hpp"
#include "platform/crypto.hpp"
#include "services/app_events.hpp"
#include "services/device_info.hpp"
#include "services/patch_loader.hpp"
#include "services/player_profile.hpp"
#include "services/web_bridge.hpp"
#include "test_dir.hpp"
#include "ui/control.hpp"

namespace {

using namespace torlune;
using screens::UpdateService;
using services::PatchLoader;
using services::PatchUpdater;
using State = UpdateService::State;

// The game's web host: answers at once (or holds answers until released) from a script.
struct FakeHost : services::PatchHost {
  // By default the host answers 200 with patch 0, which is no higher than the level 0 set in
  // SetUp, so a check ends in State::None and downloads nothing.
  json manifest = {{"patch", 0}};
  int manifest_status = 200;
  // A url that is not a key here gets a 404 from download(), so clearing the map is how a test
  // makes a download fail while the manifest still offers it.
  std::map<std::string, std::string> files;  // url -> bytes
  std::vector<std::string> gets, downloads, heads;
  // Answers are taken from the front, but the last one stays and repeats for each later request.
  // An empty queue answers 500.
  std::deque<platform::HttpResponse> head_answers;
  bool hold = false;
  std::vector<std::pair<engine::Reply<platform::HttpResponse>, platform::HttpResponse>> held;

  static platform::HttpResponse answer(int status, std::string body = {}) {
    platform::HttpResponse r;
    r.result = platform::TransportResult::Ok;
    r.status = status;
    r.body = std::move(body);
    return r;
  }
  // With hold set, a copy of the reply is stored beside its answer and the caller gets the
  // unresolved reply. Resolving the stored copy later is what completes the caller's request.
  engine::Reply<platform::HttpResponse> reply(platform::HttpResponse r) {
    engine::Reply<platform::HttpResponse> out;
    if (hold)
      held.emplace_back(out, std::move(r));
    else
      out.resolve(std::move(r));
    return out;
  }
  // The list is moved to a local before the loop, so a request started by a resolve callback is
  // added to held and not to the vector being walked. The hold flag is left as it was, so such a
  // request waits too.
  void release_all() {
    auto h = std::move(held);
    for (auto& [r, v] : h) r.resolve(v);
  }
  // The url is recorded before the reply is made, so gets counts a request even while its answer
  // is held.
  engine::Reply<platform::HttpResponse> get(const std::string& url, int) override {
    gets.push_back(url);
    return reply(answer(manifest_status, manifest.dump()));
  }
  // A known url has its bytes written to path before the reply resolves, because the watcher may
  // read the pack as soon as it gets the 200. Progress is reported once, with the full size. An
  // unknown url is still counted in downloads but writes no file.
  engine::Reply<platform::HttpResponse> download(const std::string& url, const std::filesystem::path& path,
                                                 std::function<void(std::uint64_t)> received) override {
    downloads.push_back(url);
    auto it = files.find(url);
    if (it == files.end()) return reply(answer(404));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before received() or the reply can lead anyone to open it.
    std::ofstream(path, std::ios::binary) << it->second;
    if (received) received(it->second.size());
    return reply(answer(200));
  }
  engine::Reply<platform::HttpResponse> head(const std::string& url, int) override {
    heads.push_back(url);
    platform::HttpResponse r = answer(500);
    if (!head_answers.empty()) {
      r = head_answers.front();
      if (head_answers.size() > 1) head_answers.pop_front();
    }
    return reply(r);
  }

  void offer(int level, bool required = false, std::string note = "") {
    const std::string bytes = "pack-" + std::to_string(level);
    const std::string url = "https://host/files/p" + std::to_string(level);
    files[url] = bytes;
    // Base 2 is the base this build asks for, as in manifest_b2_windows.json. A test that wants
    // the full-app state writes its own manifest with base 3.
    manifest = {{"base", 2},   {"patch", level}, {"size", bytes.size()}, {"url", url}, {"sha256", platform::Crypto::sha256_hex(bytes)},
                {"note", note}, {"required", required}};
  }
};

struct FakeBrowser : platform::Browser {
  std::vector<std::string> opened;
  bool open_url(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

struct WatcherTest : ::testing::Test {
  test::TempUserDir dir;
  test::LangScope lang{"en"};
  test::HeadlessTree h;
  FakeHost host;
  FakeBrowser browser;
  // Copied while the fixture is constructed, which is before SetUp overwrites the global, so
  // TearDown can put the real value back.
  services::DeviceInfo saved_device = services::DeviceInfo::current();
  UpdateService* w = nullptr;

  void SetUp() override {
    // The device info and the updater and loader settings are globals shared by the whole test
    // program, so they are given known values before each test starts its watcher.
    services::DeviceInfo::current() = services::DeviceInfo{};
    PatchUpdater::supported_build = true;
    PatchUpdater::android = false;
    PatchUpdater::base_url = "https://host/patches/";
    PatchUpdater::DOWNLOAD_PAGE = "https://torlune.example/download";
    PatchUpdater::relaunch = [](const std::vector<std::string>&) { return false; };
    PatchLoader::level = 0;
    // Empty full-size controls stand in for the game's screens. The names matter, since the
    // watcher treats a fight and a lobby differently.
    for (const char* name : {"start/StartScreen", "BattlePrototype", "lobby/MainLobby", "lobby/StageSelect",
                             "lobby/WorldMap"})
      h.tree.register_screen(name, [] {
        auto c = std::make_unique<ui::Control>();
        c->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
        return c;
      });
  }
  void TearDown() override {
    services::DeviceInfo::current() = saved_device;
    PatchUpdater::supported_build = false;
    PatchUpdater::relaunch = nullptr;
    PatchUpdater::base_url.clear();
    PatchLoader::level = 0;
  }
  // Settings that the watcher reads when it is added, such as the host's hold flag, the language
  // or supported_build, have to be in place before this call. No screen is showing yet, so a
  // normal watcher has not checked anything when it returns.
  UpdateService* start(std::vector<std::string> args = {}) {
    w = h.add<UpdateService>(host, std::move(args), &browser);
    return w;
  }
  // Changes screen and lets the watcher see it.
  void go(const char* screen) {
    ASSERT_TRUE(h.tree.change_screen(screen));
    // Zero-length frames let the change of screen and the watcher's reaction to it run without
    // moving the clock, which keeps the schedule tests at exact times.
    h.frame(0);
    h.frame(0);
  }
  // Both flags are needed: the layer is hidden as a whole off the calm screens, while the notice
  // can be closed on its own. Call it only after start() on a build where the watcher works, as
  // notice_layer() is null otherwise.
  bool notice_showing() const {
    return w->notice_layer()->is_visible() && w->notice()->is_visible();
  }
};

// Covers two kinds of trigger. The timers fire at 25 s and at every 300 s whatever else happened;
// a change of screen or regained focus checks only when more than 120 s have passed since the last
// check, whichever trigger started that one.
TEST_F(WatcherTest, CheckScheduleOnTheManualClock) {
  start();
  h.frame();
  EXPECT_EQ(w->checks_started(), 0);  // no screen yet
  go("start/StartScreen");
  EXPECT_EQ(w->checks_started(), 1);  // as soon as the first screen shows
  EXPECT_NE(host.gets.at(0).find("manifest_b2_windows.json?t="), std::string::npos);

  // Times are absolute and each row builds on the ones before. At 299 s the last check is 153 s
  // old, yet nothing triggers a new one; the timer at 300 s does, and that check is what the 420 s
  // and 420.5 s rows are measured from.
  struct Step {
    double to;           // real time to advance to
    const char* screen;  // changed to at that time, or null
    bool focus;          // focus regained at that time
    int checks;          // checks started so far
  } steps[] = {
      {24.9, nullptr, false, 1},
      {25.0, nullptr, false, 2},                // 25 s after start
      {60.0, "lobby/MainLobby", false, 2},      // 35 s since the last: no check
      {100.0, nullptr, true, 2},                // 75 s since the last
      {146.0, nullptr, true, 3},                // 121 s: checks
      {299.0, nullptr, false, 3},
      {300.0, nullptr, false, 4},               // every 300 s, whatever the last check
      {420.0, "lobby/StageSelect", false, 4},   // exactly 120 s: not more than
      {420.5, "lobby/WorldMap", false, 5},
      {600.0, nullptr, false, 6},
      {900.0, nullptr, false, 7},
  };
  for (const auto& s : steps) {
    // advance() takes a length of time, so subtracting the current time turns the table's absolute
    // value into one and absorbs anything earlier frames used.
    h.advance(s.to - h.tree.real_time());
    if (s.screen) go(s.screen);
    if (s.focus) services::AppEvents::focus_gained.emit();
    EXPECT_EQ(w->checks_started(), s.checks) << "at " << s.to;
  }
  // One manifest request for each check started: none was skipped or sent twice.
  EXPECT_EQ(host.gets.size(), 7u);
  EXPECT_EQ(w->state(), State::None);
}

TEST_F(WatcherTest, OneCheckAtATime) {
  host.hold = true;
  start();
  go("start/StartScreen");
  EXPECT_TRUE(w->busy());
  h.advance(25);
  services::AppEvents::focus_gained.emit();
  EXPECT_EQ(host.gets.size(), 1u);  // the timer and the focus found a check running
  // The held manifest still says patch 0, so the check finishes here without going on to a
  // download.
  host.release_all();
  h.frame();
  EXPECT_FALSE(w->busy());
}

TEST_F(WatcherTest, PatchFoundInAFightWaitsForACalmScreen) {
  host.offer(4);
  start();
  go("BattlePrototype");
  EXPECT_EQ(w->state(), State::Ready);  // downloaded at once, silently
  EXPECT_EQ(w->downloaded_level(), 4);
  EXPECT_TRUE(std::filesystem::exists(PatchLoader::patch_pack(4)));
  EXPECT_FALSE(w->notice_layer()->is_visible());
  EXPECT_EQ(w->window(), nullptr);

  // These changes take no clock time, so the 120 s rule stops new checks and the notice comes from
  // the Ready state reached during the fight.
  for (const char* calm : {"lobby/MainLobby", "lobby/StageSelect", "lobby/WorldMap"}) {
    go(calm);
    EXPECT_TRUE(notice_showing()) << calm;
  }
  EXPECT_EQ(w->notice_label()->text(), "Update ready - it will apply the next time you open the game.");
  EXPECT_EQ(w->notice_button()->text(), "Details");
  EXPECT_EQ(w->window(), nullptr);  // not required: only the notice
  go("start/StartScreen");
  EXPECT_FALSE(w->notice_layer()->is_visible());
}

TEST_F(WatcherTest, DownloadedLevelIsNotFetchedAgainButAHigherOneIs) {
  host.offer(4);
  start();
  go("lobby/MainLobby");
  ASSERT_EQ(host.downloads.size(), 1u);
  // The second check does fetch the manifest again; only the pack download is skipped.
  h.advance(25);
  EXPECT_EQ(w->checks_started(), 2);
  EXPECT_EQ(host.downloads.size(), 1u);  // level 4 is here already
  host.offer(5);
  // 25 + 275 reaches the 300 s timer, so this check is the periodic one.
  h.advance(275);
  EXPECT_EQ(host.downloads.size(), 2u);
  EXPECT_EQ(w->downloaded_level(), 5);
  EXPECT_EQ(w->state(), State::Ready);

  host.offer(6);
  // The manifest still offers level 6 but its url now gives a 404. The attempt raises the download
  // count to 3 while the downloaded level stays 5.
  host.files.clear();  // a failed download changes nothing and is tried again
  h.advance(300);
  EXPECT_EQ(w->downloaded_level(), 5);
  EXPECT_EQ(host.downloads.size(), 3u);
}

TEST_F(WatcherTest, CloseHidesTheNoticeUntilTheNextChangeOfScreen) {
  host.offer(4);
  start();
  go("lobby/MainLobby");
  ASSERT_TRUE(notice_showing());
  w->notice_close()->pressed.emit();
  h.frame();
  EXPECT_FALSE(notice_showing());
  EXPECT_TRUE(w->dismissed());
  // Time alone does not bring the notice back. Only 5 s have passed, so the change of screen below
  // starts no check either, and the notice returns because of the change itself.
  h.advance(5);
  EXPECT_FALSE(notice_showing());
  go("lobby/StageSelect");
  EXPECT_TRUE(notice_showing());
}

TEST_F(WatcherTest, RequiredPatchOpensTheWindowOnceWithoutLaterOrClose) {
  host.offer(4, true, "Fixes the tower.");
  start();
  go("lobby/MainLobby");
  ASSERT_NE(w->window(), nullptr);
  EXPECT_EQ(w->window_later_button(), nullptr);
  EXPECT_FALSE(w->window()->close_button()->is_visible());
  EXPECT_EQ(w->window()->title_label()->text(), "UPDATE");
  EXPECT_EQ(w->window_main_button()->text(), "Restart now");
  EXPECT_EQ(w->window_message()->text(),
            "The update is already downloaded. It will be used automatically the next time you open the game, or you "
            "can restart now.\nFixes the tower.");
  // Left open when the player leaves the calm screen: hidden with the layer, back on the next one.
  auto* window = w->window();
  go("BattlePrototype");
  EXPECT_FALSE(w->notice_layer()->is_visible());
  // The same pointer shows that the window was kept and not closed and built again.
  EXPECT_EQ(w->window(), window);
  go("lobby/WorldMap");
  EXPECT_TRUE(w->notice_layer()->is_visible());
  EXPECT_TRUE(window->is_visible_in_tree());
  // Gone by hand: not opened by itself a second time.
  window->hide();
  // The watcher lets go of a hidden window during a frame, so window() becomes null only after
  // this.
  h.frame();
  EXPECT_EQ(w->window(), nullptr);
  go("lobby/MainLobby");
  EXPECT_EQ(w->window(), nullptr);
}

TEST_F(WatcherTest, WindowFromTheNoticeAndItsButtons) {
  host.offer(4);
  start({"--patchurl=https://other/p/", "--windowed"});
  go("lobby/MainLobby");
  w->press_notice_button();
  ASSERT_NE(w->window(), nullptr);
  ASSERT_NE(w->window_later_button(), nullptr);
  EXPECT_TRUE(w->window()->close_button()->is_visible());
  w->window_later_button()->pressed.emit();
  h.frame();
  EXPECT_EQ(w->window(), nullptr);

  // Restart where the game cannot start itself again: the close-and-reopen message.
  PatchUpdater::android = true;
  w->press_notice_button();
  w->window_main_button()->pressed.emit();
  EXPECT_EQ(w->window_message()->text(), "Close the game completely and open it again to use the update.");
  EXPECT_TRUE(w->window_main_button()->is_disabled());
  EXPECT_FALSE(h.tree.quit_requested());

  // Where it can: the same arguments, and this run ends.
  PatchUpdater::android = false;
  std::vector<std::string> relaunched;
  // The lambda refers to a local of this test. TearDown clears relaunch, so no later test can call
  // it.
  PatchUpdater::relaunch = [&](const std::vector<std::string>& args) {
    relaunched = args;
    return true;
  };
  // The main button of this window was disabled by the close-and-reopen message, so a fresh window
  // is needed to try the restart again.
  w->window()->hide();
  h.frame();
  w->press_notice_button();
  w->window_main_button()->pressed.emit();
  EXPECT_EQ(relaunched, (std::vector<std::string>{"--patchurl=https://other/p/", "--windowed"}));
  EXPECT_TRUE(h.tree.quit_requested());
}

TEST_F(WatcherTest, FullAppEndsTheChecksAndPointsToTheDownloadPage) {
  // A base above the build's own 2 means that no patch can help, whatever the patch number says.
  host.manifest = {{"base", 3}, {"patch", 9}};
  start();
  go("lobby/MainLobby");
  EXPECT_EQ(w->state(), State::Full);
  EXPECT_EQ(w->notice_label()->text(), "A new version of the app is out. Press to open the download page.");
  h.advance(25);
  h.advance(300);
  // By now 325 s have passed since the only check, well over the 120 s limit, so the focus and the
  // change of screen would both have counted if the Full state had not ended the checks.
  services::AppEvents::focus_gained.emit();
  go("lobby/StageSelect");
  EXPECT_EQ(w->checks_started(), 1);
  w->press_notice_button();
  ASSERT_NE(w->window(), nullptr);
  EXPECT_EQ(w->window_message()->text(), "A new version of the app is out. Please download the app again.");
  EXPECT_EQ(w->window_main_button()->text(), "Download page");
  w->window_main_button()->pressed.emit();
  EXPECT_EQ(browser.opened, (std::vector<std::string>{"https://torlune.example/download"}));
  EXPECT_NE(w->window(), nullptr);  // stays open
}

TEST_F(WatcherTest, UnsupportedBuildDoesNothing) {
  PatchUpdater::supported_build = false;
  host.offer(4);
  start();
  go("lobby/MainLobby");
  h.advance(600);
  services::AppEvents::focus_gained.emit();
  EXPECT_FALSE(w->working());
  // An unsupported build creates no layer at all, so callers must expect null here and not just a
  // hidden layer.
  EXPECT_EQ(w->notice_layer(), nullptr);
  EXPECT_TRUE(host.gets.empty());
}

TEST_F(WatcherTest, TestModeIsReadyWithoutTimers) {
  PatchUpdater::supported_build = false;  // test mode works on any build
  start({"--updatetest", "--updaterequired"});
  EXPECT_EQ(w->state(), State::Ready);
  EXPECT_EQ(core::integer(w->manifest(), "patch"), 99);
  go("lobby/MainLobby");
  EXPECT_TRUE(w->notice_layer()->is_visible());
  EXPECT_NE(w->window(), nullptr);  // required
  EXPECT_EQ(w->checks_started(), 1);  // the first screen still counts as a change of screen
  h.advance(25);
  h.advance(300);
  EXPECT_EQ(w->checks_started(), 1);  // no timers in test mode
}

TEST_F(WatcherTest, ThaiTexts) {
  test::LangScope thai("th");
  host.offer(4);
  start();
  go("lobby/MainLobby");
  EXPECT_EQ(w->notice_label()->text(), "อัปเดตพร้อมแล้ว - จะใช้ในครั้งถัดไปที่คุณเปิดเกม");
  EXPECT_EQ(w->notice_button()->text(), "รายละเอียด");
  w->press_notice_button();
  EXPECT_EQ(w->window()->title_label()->text(), "อัปเดต");
  EXPECT_EQ(w->window_later_button()->text(), "ภายหลัง");
}

// A hosting page that answers the few scripts the watcher runs.
struct FakePage : services::WebBridge {
  std::string query = "";
  std::vector<std::string> scripts;
  bool has_page() const override { return true; }
  // Each script is recorded before it is answered, so scripts.back() is the last one the watcher
  // ran. Anything but the two known questions gets an empty string.
  std::optional<std::string> eval(const std::string& script) override {
    scripts.push_back(script);
    if (script == "location.search") return query;
    if (script.find("new URL(\"index.pck\"") != std::string::npos) return "https://game.example/play/index.pck";
    return "";
  }
};

// The odd letter case of the names and the spaces around the etag are deliberate: the signature
// test expects "a1"|100|Mon, which needs a lookup that ignores case and a trimmed value.
platform::HttpResponse head_answer(std::string etag, std::string length, std::string modified) {
  auto r = FakeHost::answer(200);
  r.headers = {{"etag", " " + etag + " "}, {"Content-Length", length}, {"LAST-MODIFIED", modified}};
  return r;
}

struct WebWatcherTest : WatcherTest {
  FakePage page;
  void SetUp() override {
    // The base SetUp resets the device info and sets supported_build to true, so it must run
    // before the web values below replace them.
    WatcherTest::SetUp();
    PatchUpdater::supported_build = false;
    services::DeviceInfo::current().web = true;
    services::WebBridge::set_current(&page);
  }
  void TearDown() override {
    // The bridge points at a member of this fixture, so it is cleared before that member is
    // destroyed.
    services::WebBridge::set_current(nullptr);
    WatcherTest::TearDown();
  }
};

// Three requests are expected: one when the first screen shows, one at 15 s and one at 600 s. The
// failed one in the middle must leave the recorded signature alone, so that "Tue" is compared with
// "Mon".
TEST_F(WebWatcherTest, SignatureChangeOffersAReload) {
  host.head_answers = {head_answer("\"a1\"", "100", "Mon")};
  start();
  go("lobby/MainLobby");
  ASSERT_EQ(host.heads.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
  // value after t= open.
  EXPECT_EQ(host.heads[0].rfind("https://game.example/play/index.pck?t=", 0), 0u);
  EXPECT_EQ(w->web_signature(), "\"a1\"|100|Mon");  // the first one only records
  EXPECT_EQ(w->state(), State::None);
  EXPECT_FALSE(w->notice_layer()->is_visible());

  host.head_answers = {FakeHost::answer(404)};  // a failed request changes nothing
  h.advance(15);
  EXPECT_EQ(host.heads.size(), 2u);
  EXPECT_EQ(w->state(), State::None);

  host.head_answers = {head_answer("\"a1\"", "100", "Tue")};
  h.advance(585);  // the web period: 600 s
  EXPECT_EQ(host.heads.size(), 3u);
  EXPECT_EQ(w->state(), State::Web);
  h.frame();
  EXPECT_TRUE(notice_showing());
  EXPECT_EQ(w->notice_label()->text(), "A new version is ready - click to update.");
  EXPECT_EQ(w->notice_button()->text(), "Update");
  w->press_notice_button();
  EXPECT_EQ(w->window(), nullptr);  // reloads at once
  ASSERT_FALSE(page.scripts.empty());
  EXPECT_NE(page.scripts.back().find("location.reload()"), std::string::npos);
  EXPECT_NE(page.scripts.back().find("\"https://game.example/play/index.pck\""), std::string::npos);
  h.advance(1200);
  EXPECT_EQ(host.heads.size(), 3u);  // checks stop
}

// Each round starts from the signature a|1|x and changes one part, giving b|1|x, a|2|x or a|1|y.
// It calls check() directly, so the schedule plays no part.
TEST_F(WebWatcherTest, AnyHeaderChangesTheSignature) {
  for (auto changed : {head_answer("b", "1", "x"), head_answer("a", "2", "x"), head_answer("a", "1", "y")}) {
    host.head_answers = {head_answer("a", "1", "x")};
    engine::SceneTree* tree = &h.tree;
    // A new watcher is made each round because the Web state is final and the old signature would
    // be kept.
    auto* watcher = tree->root().make_child<UpdateService>(host, std::vector<std::string>{}, &browser);
    watcher->check();
    h.frame();
    host.head_answers = {changed};
    watcher->check();
    h.frame();
    EXPECT_EQ(watcher->state(), State::Web) << UpdateService::signature_of(changed);
    tree->root().remove_child(watcher).reset();
  }
}

// The value is in seconds and is raised to at least 3, so 1 and 2.5 both give 3 while 45 is kept.
// A missing or non-numeric value gives 600, and the leading question mark is optional.
TEST_F(WebWatcherTest, PeriodFromThePageAddress) {
  struct Case {
    const char* query;
    double period;
  } cases[] = {{"", 600}, {"updatecheck=1", 3}, {"a=b&updatecheck=45", 45}, {"updatecheck=x", 600},
               {"?updatecheck=2.5", 3}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(UpdateService::web_period(c.query), c.period) << c.query;

  page.query = "?updatecheck=1";
  host.head_answers = {head_answer("a", "1", "x")};
  start();
  // No screen is shown, so only the timer can check. With the period raised to 3 s the requests
  // come at 3, 6 and 9 s, the first well before the usual 15 s.
  h.advance(2.9);
  EXPECT_EQ(host.heads.size(), 0u);
  h.advance(0.1);
  EXPECT_EQ(host.heads.size(), 1u);  // every 3 s
  h.advance(3);
  h.advance(3);
  EXPECT_EQ(host.heads.size(), 3u);
}

TEST_F(WebWatcherTest, FirstCheckAfterFifteenSeconds) {
  host.head_answers = {head_answer("a", "1", "x")};
  start();
  h.advance(14.9);
  EXPECT_EQ(w->checks_started(), 0);
  h.advance(0.1);
  EXPECT_EQ(w->checks_started(), 1);
}

}  // namespace

namespace {
// The expected places come from centring on a 1152 by 648 view: the notice starts at x = 361, and
// the window at x = 326, y = 152. A frame runs before each rectangle is read so that the layout is
// up to date.
TEST_F(WatcherTest, NoticeAndWindowPlacement) {
  host.offer(4);
  start();
  go("lobby/MainLobby");
  h.frame();
  EXPECT_EQ(w->notice_layer()->layer(), UpdateService::LAYER);
  const auto r = w->notice()->global_rect();
  EXPECT_EQ(r.position, (engine::Vec2{(1152 - 430) / 2.0f, 74}));
  EXPECT_EQ(r.size, (engine::Vec2{430, 42}));
  EXPECT_EQ(w->notice_close()->tooltip_text(), "Close");
  w->press_notice_button();
  h.frame();
  const auto p = w->window()->panel()->global_rect();
  EXPECT_EQ(p.size, (engine::Vec2{500, 344}));
  EXPECT_EQ(p.position, (engine::Vec2{(1152 - 500) / 2.0f, (648 - 344) / 2.0f}));
  EXPECT_FLOAT_EQ(w->window()->shade()->color().a, UpdateService::WINDOW_SHADE);
}
}  // namespace

namespace {
TEST_F(WatcherTest, ANewStateShowsADismissedNoticeAgain) {
  host.offer(4);
  start();
  go("lobby/MainLobby");
  w->notice_close()->pressed.emit();
  h.frame();
  ASSERT_FALSE(notice_showing());
  // Ready is not a final state, so the check at 25 s still runs and finds the higher base. No
  // screen changes here, which leaves the move from Ready to Full as the reason the dismissed
  // notice returns.
  host.manifest = {{"base", 3}};
  h.advance(25);
  EXPECT_EQ(w->state(), State::Full);
  h.frame();
  EXPECT_TRUE(notice_showing());
}
}  // namespace
