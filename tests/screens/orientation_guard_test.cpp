// The rotate-device guard: when the cover shows, what it blocks, the turning picture, the Android
// full-screen keeping and the web full-screen request at the first press.
#include "screens/overlays/orientation_guard.hpp"

#include <gtest/gtest.h>

#include <numbers>

#include "services/app_events.hpp"
#include "services/device_info.hpp"
#include "services/web_bridge.hpp"
#include "ui/base_button.hpp"
#include "lang_scope.hpp"
#include "ui/ui_harness.hpp"

namespace {

using namespace torlune;
using engine::Vec2;
using screens::OrientationGuard;
using screens::RotatePicture;

// Drives a real OrientationGuard inside a headless UI tree, with the process-wide DeviceInfo
// standing for the platform. A test sets the device through place(), which writes the global
// before the guard is added, then changes the canvas with resize(), which runs one frame so the
// guard has met the new size. The device and the restore_fullscreen hook outlive a test, so
// TearDown puts the first back and empties the second, whose lambda refers to a local of the test
// body. The guard pointer does not own: the tree does, and the pointer is stale once the guard is
// removed.
struct GuardTest : ::testing::Test {
  services::DeviceInfo saved = services::DeviceInfo::current();
  test::UiHarness h;
  OrientationGuard* guard = nullptr;

  void TearDown() override {
    services::DeviceInfo::current() = saved;
    OrientationGuard::restore_fullscreen = nullptr;
  }
  void place(services::DeviceInfo device) {
    services::DeviceInfo::current() = device;
    guard = h.add<OrientationGuard>();
  }
  void resize(Vec2 visible) {
    render::set_canvas_size(h.tree, visible);
    h.frame();
  }
};

services::DeviceInfo phone() { return {.mobile = true, .android = true, .touch_screen = true}; }

TEST_F(GuardTest, CoverWhenTallerThanOnePointZeroTwoTimesTheWidth) {
  struct Case {
    services::DeviceInfo device;
    Vec2 visible;
    bool cover;
  } cases[] = {
      {phone(), {800, 817}, true},
      {phone(), {800, 816}, false},  // 816 is not more than 1.02 x 800
      {phone(), {800, 900}, true},
      {phone(), {800, 810}, false},
      {phone(), {1152, 648}, false},
      {{.web = true}, {800, 817}, true},
      {{.web = true}, {800, 816}, false},
      {{}, {800, 900}, false},  // a desktop window never shows it
      {{.windows = true}, {400, 1000}, false},
  };
  // is_upright reads the current device as well as the size, so each case installs its device
  // first. The limit is strict: 800 x 1.02 = 816, so a height of 816 stays uncovered and 817 is
  // covered.
  for (const auto& c : cases) {
    services::DeviceInfo::current() = c.device;
    EXPECT_EQ(OrientationGuard::is_upright(c.visible), c.cover) << c.visible.x << "x" << c.visible.y;
  }
  // The same two sizes again through a live guard, which shows that the cover also goes away when
  // the canvas shrinks back to the limit.
  place(phone());
  resize({800, 817});
  EXPECT_TRUE(guard->cover_shown());
  resize({800, 816});
  EXPECT_FALSE(guard->cover_shown());
}

TEST_F(GuardTest, CoverCatchesEveryTapAndRunsWhilePaused) {
  int presses = 0;
  auto* b = h.make<ui::BaseButton>("Beneath");
  b->set_rect({{100, 100}, {80, 40}});
  b->pressed.connect(b, [&] { ++presses; });
  place(phone());
  resize({800, 900});
  h.tree.set_paused(true);
  // (140, 120) is the middle of the button, which spans 100 to 180 across and 100 to 140 down. The
  // same click lands at the end of the test, once the cover is gone and the tree runs again.
  h.click({140, 120});
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(guard->layer(), 200);
  const double before = guard->picture()->time();
  h.advance(0.5);
  EXPECT_NEAR(guard->picture()->time() - before, 0.5, 1e-9);
  h.tree.set_paused(false);
  resize({1152, 648});
  h.click({140, 120});
  EXPECT_EQ(presses, 1);
}

TEST_F(GuardTest, BothLinesAlwaysShown) {
  test::LangScope english("en");
  place(phone());
  // The language scope is English, yet the Thai line is expected too: neither line depends on the
  // chosen language.
  EXPECT_EQ(guard->english()->text(), "Please rotate your device");
  EXPECT_EQ(guard->thai()->text(), "กรุณาหมุนอุปกรณ์ของคุณ");
  EXPECT_EQ(guard->english()->font_size(), OrientationGuard::TITLE_SIZE);
  EXPECT_EQ(guard->thai()->font_size(), OrientationGuard::THAI_SIZE);
  EXPECT_GE(guard->english()->custom_minimum_size().x, OrientationGuard::TEXT_WIDTH);
}

TEST_F(GuardTest, PictureSwingsAQuarterTurnAndBack) {
  constexpr double PI = std::numbers::pi;
  struct Case {
    double t;
    float turn;
  } cases[] = {{0, 0}, {PI / 3.2, 0.5f}, {PI / 1.6, 1}, {2 * PI / 1.6, 0}, {PI / 6.4, 0.1464466f * 0.1464466f * (3 - 2 * 0.1464466f)}};
  // The expected values fit x * x * (3 - 2x) with x = (1 - cos(1.6t)) / 2. At t = PI / 6.4 the
  // cosine is 0.7071, so x = 0.1464466 and the turn is about 0.058; at PI / 1.6 x is 1, the full
  // quarter turn.
  for (const auto& c : cases) EXPECT_NEAR(RotatePicture::turn(c.t), c.turn, 1e-5) << c.t;

  place(phone());
  resize({800, 900});
  auto* pic = guard->picture();
  // The frame run by resize() may already have moved the picture's clock, so only the remaining
  // difference is added to land on the peak of the swing.
  pic->advance(PI / 1.6 - pic->time());  // lying on its side
  pic->update_draw_cache();
  // The flags make the test fail if the picture records no arc or no circle, since the checks
  // inside the loop would then never run.
  bool arc = false, dot = false;
  for (const auto& cmd : pic->draw_cache()) {
    if (cmd.kind == render::DrawKind::Arc) {
      arc = true;
      EXPECT_NEAR(cmd.state.transform.rotation(), 0, 1e-5);  // the arrow does not turn
      EXPECT_FLOAT_EQ(cmd.radius(), RotatePicture::ARC_RADIUS);
      EXPECT_NEAR(cmd.start_angle, -27 * PI / 180, 1e-5);
      EXPECT_NEAR(cmd.end_angle, -PI / 2, 1e-5);
    }
    if (cmd.kind == render::DrawKind::Circle) {
      dot = true;
      EXPECT_NEAR(cmd.state.transform.rotation(), -PI / 2, 1e-4);  // a quarter turn counter-clockwise
      EXPECT_FLOAT_EQ(cmd.radius(), RotatePicture::HOME_RADIUS);
    }
  }
  EXPECT_TRUE(arc);
  EXPECT_TRUE(dot);
}

TEST_F(GuardTest, AndroidGoesBackToFullScreen) {
  int restored = 0;
  OrientationGuard::restore_fullscreen = [&] { ++restored; };
  place(phone());
  services::AppEvents::resumed.emit();
  services::AppEvents::focus_gained.emit();
  services::AppEvents::window_resized.emit();
  EXPECT_EQ(restored, 3);
  // Dropping the returned owner destroys the phone guard. The count staying at 3 after the next
  // signal shows both that the old guard no longer answers and that one placed on Windows never
  // asks.
  h.root().remove_child(guard).reset();
  services::DeviceInfo::current() = services::DeviceInfo{.windows = true};
  h.add<OrientationGuard>();
  services::AppEvents::resumed.emit();
  EXPECT_EQ(restored, 3);
}

// Stands in for the browser page: it reports that a page exists, keeps each script in order and
// answers with an empty string, which is still a result and not a nullopt.
struct RecordingPage : services::WebBridge {
  std::vector<std::string> scripts;
  bool has_page() const override { return true; }
  std::optional<std::string> eval(const std::string& script) override {
    scripts.push_back(script);
    return "";
  }
  // Counts scripts, not occurrences: one script holding the text twice adds one.
  int count(std::string_view needle) const {
    int n = 0;
    for (const auto& s : scripts) n += s.find(needle) != std::string::npos;
    return n;
  }
};

TEST_F(GuardTest, WebAsksForFullScreenAndLandscapeAtTheFirstPressOnly) {
  RecordingPage page;
  // The bridge keeps a pointer to this local, so it is set back to null before the page goes out
  // of scope. The checks in between are EXPECTs, which carry on after a failure and so still reach
  // that line.
  services::WebBridge::set_current(&page);
  int presses = 0;
  auto* b = h.make<ui::BaseButton>("Start");
  b->set_rect({{100, 100}, {80, 40}});
  b->pressed.connect(b, [&] { ++presses; });
  place({.web = true, .touch_screen = true});
  h.click({140, 120});
  EXPECT_EQ(presses, 1);  // the press goes on to the game
  EXPECT_EQ(page.count("requestFullscreen"), 1);
  EXPECT_EQ(page.count("orientation"), 0);
  // 0.49 s and then 0.02 s more bracket the delay: the landscape lock is sent about half a second
  // after the press, not together with the full-screen request.
  h.advance(0.49);
  EXPECT_EQ(page.count("orientation"), 0);
  h.advance(0.02);
  EXPECT_EQ(page.count("lock('landscape')"), 1);
  h.click({140, 120});
  h.advance(1);
  EXPECT_EQ(page.count("requestFullscreen"), 1);
  EXPECT_EQ(page.count("orientation"), 1);
  services::WebBridge::set_current(nullptr);

  // Web without a touch screen: no request.
  RecordingPage desk;
  services::WebBridge::set_current(&desk);
  h.root().remove_child(guard).reset();
  place({.web = true});
  h.click({140, 120});
  EXPECT_TRUE(desk.scripts.empty());
  services::WebBridge::set_current(nullptr);
}

}  // namespace
