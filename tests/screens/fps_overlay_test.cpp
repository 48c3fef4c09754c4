// The frame-rate and ping overlay: levels and colours, the line it shows, the ping schedule,
// the two request routes and their failure rules, and the show_fps setting.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "headless_tree.hpp"
#include "screens/overlays/fps_overlay.hpp"
#include "services/game_settings.hpp"
#include "test_dir.hpp"

namespace {

using namespace torlune;
using screens::FpsOverlay;
using screens::HealthAnswer;
using screens::HealthRequest;
using Level = FpsOverlay::Level;

// Each row feeds one number to both scales, which run opposite ways: 0 is Poor as a frame rate and
// Good as a ping. The rows sit on both sides of each limit. A frame rate turns Fair at 30 and Good
// at 50; a ping turns Fair at 200 and Poor at 450, the limit itself belonging to the new level.
TEST(FpsOverlayLevels, Thresholds) {
  struct Case {
    int value;
    Level fps, ping;
  } cases[] = {
      {0, Level::Poor, Level::Good},    {29, Level::Poor, Level::Good},  {30, Level::Fair, Level::Good},
      {49, Level::Fair, Level::Good},   {50, Level::Good, Level::Good},  {120, Level::Good, Level::Good},
      {199, Level::Good, Level::Good},  {200, Level::Good, Level::Fair}, {449, Level::Good, Level::Fair},
      {450, Level::Good, Level::Poor},  {2000, Level::Good, Level::Poor},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FpsOverlay::fps_level(c.value), c.fps) << c.value;
    EXPECT_EQ(FpsOverlay::ping_level(c.value), c.ping) << c.value;
  }
  // Only Good is drawn with the FAINT alpha; Fair and Poor are fully opaque, so the line stands
  // out when something is slow.
  const auto good = FpsOverlay::level_color(Level::Good);
  EXPECT_FLOAT_EQ(good.a, FpsOverlay::FAINT);
  EXPECT_FLOAT_EQ(good.g, 0.96f);
  EXPECT_EQ(FpsOverlay::level_color(Level::Fair), (engine::Color{1.0f, 0.86f, 0.4f, 1}));
  EXPECT_EQ(FpsOverlay::level_color(Level::Poor), (engine::Color{1.0f, 0.5f, 0.42f, 1}));
}

// A backend stand-in: every request answers after `delay` seconds with the next scripted answer
// (default: sent, answered, 200).
struct FakeLink : screens::PingLink {
  // Both pointers are borrowed and must be set before the first sent request, since the answer's
  // timer is created on this tree for this owner. SetUp does that.
  engine::SceneTree* tree = nullptr;
  engine::Node* owner = nullptr;
  bool configured = true;
  bool pipe = true;
  // Read when a request is made, so changing it later leaves an answer already under way at its
  // old time.
  double delay = 0.1;
  std::deque<HealthAnswer> script;
  std::vector<HealthRequest> requests;

  bool is_configured() const override { return configured; }
  bool pipe_usable() const override { return pipe; }
  std::string base_url() const override { return "https://demo.example"; }
  std::string api_key() const override { return "pk_test"; }
  // Every request is recorded first, even one that is then answered as unsent, so a test can count
  // the attempts on both routes.
  engine::Reply<HealthAnswer> get(const HealthRequest& r) override {
    requests.push_back(r);
    HealthAnswer a{true, true, 200};
    if (!script.empty()) {
      a = script.front();
      script.pop_front();
    }
    engine::Reply<HealthAnswer> reply;
    // An unsent answer is resolved before the reply is returned, so the caller gets a finished
    // reply. A sent one is resolved later by the timer, through the copy of the reply that the
    // lambda holds.
    if (!a.sent) {
      reply.resolve(a);
      return reply;
    }
    tree->add_real_timer(owner, delay, engine::Repeat::No, [reply, a]() mutable { reply.resolve(a); });
    return reply;
  }
};

struct OverlayTest : ::testing::Test {
  test::TempUserDir dir;
  services::GameSettings settings;
  test::HeadlessTree h;
  std::shared_ptr<FakeLink> link = std::make_shared<FakeLink>();
  FpsOverlay* overlay = nullptr;

  void SetUp() override {
    services::GameSettings::set_instance(&settings);
    // The overlay's clock follows the tree's real time in milliseconds, so a delay of 0.25 s
    // measures as 250 however fast the test runs. Rounding keeps a sum such as 249.9999 from being
    // cut to 249.
    FpsOverlay::set_clock([this] { return std::int64_t(std::llround(h.tree.real_time() * 1000)); });
    link->tree = &h.tree;
    link->owner = &h.root();
    screens::PingLink::set_current(link);
  }
  // The overlay goes first, and the frame carries out its queued deletion while the link, clock
  // and settings are still installed. The globals are unhooked afterwards because the clock lambda
  // and the settings pointer both refer to this fixture.
  void TearDown() override {
    if (overlay) overlay->queue_free();
    h.frame();
    screens::PingLink::set_current(nullptr);
    FpsOverlay::set_clock(nullptr);
    services::GameSettings::set_instance(nullptr);
  }
  void show() {
    // The zero-length frame brings the overlay into the tree without using up any of its
    // countdown.
    overlay = h.add<FpsOverlay>();
    h.frame(0);
  }
};

TEST_F(OverlayTest, LineLayoutAndFrameRateColours) {
  link->configured = false;
  show();
  EXPECT_EQ(overlay->layer(), 190);
  EXPECT_EQ(overlay->process_mode(), engine::ProcessMode::Always);
  auto* row = overlay->fps_label()->parent_control();
  EXPECT_EQ(row->position(), (engine::Vec2{8, 1}));
  EXPECT_EQ(overlay->separator()->text(), "·");
  for (auto* l : {overlay->fps_label(), overlay->separator(), overlay->ping_label()}) {
    EXPECT_EQ(l->font_size(), 13);
    EXPECT_EQ(l->mouse_filter(), ui::MouseFilter::Ignore);
  }
  // The rates lie at the colour limits: 50 is still Good, 49 is Fair and 29 is Poor.
  struct Case {
    double dt;
    const char* text;
    Level level;
  } cases[] = {{1.0 / 60, "60 FPS", Level::Good}, {1.0 / 50, "50 FPS", Level::Good},
               {1.0 / 49, "49 FPS", Level::Fair}, {1.0 / 29, "29 FPS", Level::Poor}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    h.advance_frames(1.0, c.dt);  // two refreshes; the second sees only this rate
    EXPECT_EQ(overlay->fps_label()->text(), c.text);
    EXPECT_EQ(overlay->fps_label()->font_color(), FpsOverlay::level_color(c.level));
  }
  // With no backend address or key, only the frame rate is ever shown.
  h.advance_frames(60, 0.1);
  EXPECT_TRUE(link->requests.empty());
  EXPECT_FALSE(overlay->ping_label()->is_visible());
  EXPECT_FALSE(overlay->separator()->is_visible());
}

// The whole timeline: try one runs from 5 to 6 s, try two from 6 to 6.25 s, and the next
// measurement is due at 6.25 + 30 = 36.25 s.
TEST_F(OverlayTest, FirstPingAfterFiveSecondsThenThirtyAfterTheLastEnded) {
  link->delay = 1.0;
  show();
  h.advance_frames(4.9, 0.1);
  EXPECT_TRUE(link->requests.empty());
  h.advance_frames(0.2, 0.1);
  ASSERT_EQ(link->requests.size(), 1u);  // sent at 5 s, answered at 6 s
  // This refers into the request list, which may move its items when the next request is added, so
  // the fields are read before time goes on.
  const auto& r = link->requests[0];
  EXPECT_TRUE(r.via_pipe);
  EXPECT_EQ(r.target, "/auth/v1/health");
  EXPECT_EQ(r.headers, (std::vector<std::string>{"apikey: pk_test"}));
  EXPECT_DOUBLE_EQ(r.timeout, 6.0);
  EXPECT_TRUE(overlay->measuring());
  link->delay = 0.25;  // the second try is quicker: its time is the one kept
  h.advance_frames(1.0, 0.1);
  ASSERT_EQ(link->requests.size(), 2u);
  h.advance_frames(0.3, 0.05);
  EXPECT_FALSE(overlay->measuring());
  EXPECT_EQ(overlay->ping_ms(), 250);
  // The label is redrawn only at the regular refresh, so the half second has to pass before its
  // text can be read.
  h.advance_frames(0.5, 0.1);
  EXPECT_TRUE(overlay->ping_label()->is_visible());
  EXPECT_EQ(overlay->ping_label()->text(), "250 ms");
  EXPECT_EQ(overlay->ping_label()->font_color(), FpsOverlay::level_color(Level::Fair));
  EXPECT_FLOAT_EQ(overlay->separator()->font_color().a, FpsOverlay::FAINT);
  // The next measurement comes 30 s after this one ended, not earlier.
  h.advance_frames(29.0, 0.1);
  // About 35.9 s have passed here, just short of 36.25; the step after it ends at about 37.1 s,
  // time enough for both tries.
  EXPECT_EQ(link->requests.size(), 2u);
  h.advance_frames(1.2, 0.1);
  EXPECT_EQ(link->requests.size(), 4u);  // at 36.25 s, two tries again
}

TEST_F(OverlayTest, AnswersFromOneToFourNinetyNineCountFiveHundredsHide) {
  struct Case {
    int status;
    int expect_ping;
  } cases[] = {{200, 100}, {404, 100}, {499, 100}, {503, 100}, {0, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    link->requests.clear();
    link->pipe = false;  // one-shot route only
    link->script = {HealthAnswer{true, true, c.status}, HealthAnswer{true, true, c.status}};
    // One overlay serves all rows, so the 503 row starts with the 100 ms kept from the 499 row and
    // shows that a failure clears an old ping.
    if (!overlay) show();
    // The first step goes just past the due time; the second covers two answers of 0.1 s each and
    // a label refresh.
    h.advance_frames(overlay->countdown() + 0.05, 0.05);
    h.advance_frames(0.5, 0.05);
    const bool counts = c.status >= 1 && c.status <= 499;
    EXPECT_EQ(overlay->ping_ms(), counts ? c.expect_ping : -1);
    EXPECT_EQ(overlay->ping_label()->is_visible(), counts);
    EXPECT_EQ(link->requests.size(), counts ? 2u : 1u);  // a failure ends the tries
    // The one-shot route needs the full address, while the pooled route asks for the path alone.
    EXPECT_EQ(link->requests[0].target, "https://demo.example/auth/v1/health");
    EXPECT_FALSE(link->requests[0].via_pipe);
  }
}

// The unsent answer costs no time, so the two one-shots run from about 5.0 to 5.2 s and both
// finish within the 5.5 s given.
TEST_F(OverlayTest, PoolFailureFallsBackToOneShotsInTheSamePass) {
  link->script = {HealthAnswer{false, false, 0},  // the pool did not send it
                  HealthAnswer{true, true, 200}, HealthAnswer{true, true, 200}};
  show();
  h.advance_frames(5.5, 0.05);
  ASSERT_EQ(link->requests.size(), 3u);
  EXPECT_TRUE(link->requests[0].via_pipe);
  EXPECT_FALSE(link->requests[1].via_pipe);
  EXPECT_FALSE(link->requests[2].via_pipe);
  EXPECT_EQ(overlay->ping_ms(), 100);

  // A transport failure on the one-shot route hides the ping again.
  link->requests.clear();
  // Sent but never answered. Two such answers are scripted, yet one request is expected, because
  // the first failure ends the measurement.
  link->script = {HealthAnswer{true, false, 0}, HealthAnswer{true, false, 0}};
  link->pipe = false;
  h.advance_frames(31, 0.1);
  EXPECT_EQ(link->requests.size(), 1u);
  EXPECT_EQ(overlay->ping_ms(), -1);
  EXPECT_FALSE(overlay->ping_label()->is_visible());
}

TEST_F(OverlayTest, ShowFpsOffHidesAndHoldsTheCountdown) {
  settings.set_value("show_fps", false, false);
  show();
  h.frame();
  EXPECT_FALSE(overlay->is_visible());
  h.advance_frames(20, 0.1);
  EXPECT_TRUE(link->requests.empty());
  // Compared exactly because nothing may have been subtracted while hidden; the later checks allow
  // for the rounding of repeated 0.1 s steps.
  EXPECT_DOUBLE_EQ(overlay->countdown(), FpsOverlay::FIRST_PING);
  settings.set_value("show_fps", true, false);
  // No frame runs in between, so the overlay must react to the setting's change itself and not at
  // its next update.
  EXPECT_TRUE(overlay->is_visible());
  h.advance_frames(3, 0.1);
  EXPECT_NEAR(overlay->countdown(), 2.0, 1e-6);
  settings.set_value("show_fps", false, false);
  h.advance_frames(10, 0.1);
  EXPECT_NEAR(overlay->countdown(), 2.0, 1e-6);  // holds where it stood
  settings.set_value("show_fps", true, false);
  // Of the 2.0 s left, 1.9 pass without a request and the next 0.2 bring it. A countdown restarted
  // at five seconds would fail here.
  h.advance_frames(1.9, 0.1);
  EXPECT_TRUE(link->requests.empty());
  h.advance_frames(0.2, 0.1);
  EXPECT_FALSE(link->requests.empty());
}

TEST_F(OverlayTest, RunsWhileTheGameIsPaused) {
  show();
  h.tree.set_paused(true);
  h.advance_frames(5.5, 0.1);
  EXPECT_EQ(link->requests.size(), 2u);
  EXPECT_EQ(overlay->ping_ms(), 100);
}

}  // namespace
