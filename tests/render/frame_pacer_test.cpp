#include "render/frame_pacer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "render/run_windowed.hpp"

namespace torlune::render {
namespace {

// Runs `frames` frames that each take `work` seconds before their swap returns, plus `swap_wait`
// inside the swap (what a display that honours vsync adds). Gives the last frame's delay.
double run(FramePacer& p, int frames, double work, double swap_wait, double* clock) {
  double delay = 0;
  for (int i = 0; i < frames; ++i) {
    const double start = *clock;
    *clock += work + swap_wait;
    delay = p.delay_after_swap(start, *clock);
    *clock += delay;
  }
  return delay;
}

TEST(FramePacer, PacesToTheRefreshOnlyWhenVsyncIsNotHonoured) {
  struct Case {
    const char* name;
    bool vsync;
    int refresh_hz, max_fps;
    double work, swap_wait;
    double expect_delay;
  };
  const Case cases[] = {
      // A display that blocks the swap to its refresh: no extra wait.
      {"vsync honoured", true, 60, 0, 0.002, 1.0 / 60 - 0.002, 0},
      // The swap returns at once: the loop sleeps the rest of the 60 Hz period.
      {"vsync ignored", true, 60, 0, 0.004, 0, 1.0 / 60 - 0.004},
      {"vsync ignored at 144 Hz", true, 144, 0, 0.002, 0, 1.0 / 144 - 0.002},
      // The display does not say its rate: 60 Hz.
      {"unknown refresh", true, 0, 0, 0.004, 0, 1.0 / 60 - 0.004},
      // Vsync off: only a cap waits.
      {"vsync off", false, 60, 0, 0.004, 0, 0},
      {"vsync off with a cap of 30", false, 60, 30, 0.004, 0, 1.0 / 30 - 0.004},
      // A cap longer than the refresh period wins over the refresh pacing.
      {"ignored vsync with a cap of 30", true, 60, 30, 0.004, 0, 1.0 / 30 - 0.004},
      // A frame slower than the period never sleeps.
      {"slow frames", true, 60, 0, 0.03, 0, 0},
  };
  for (const Case& c : cases) {
    FramePacer p;
    p.set_vsync(c.vsync);
    p.set_refresh_rate(c.refresh_hz);
    p.set_max_fps(c.max_fps);
    double clock = 10;
    EXPECT_NEAR(run(p, 40, c.work, c.swap_wait, &clock), c.expect_delay, 1e-9) << c.name;
  }
}

TEST(FramePacer, AFewFastSwapsDoNotCountAndPacingHoldsOnceFound) {
  FramePacer p;
  p.set_refresh_rate(60);
  double clock = 0;
  // Fewer early frames than the threshold: still trusted.
  EXPECT_EQ(run(p, FramePacer::EARLY_FRAMES - 1, 0.001, 0, &clock), 0);
  EXPECT_TRUE(p.vsync_honoured());
  // One honoured frame resets the count.
  run(p, 1, 0.001, 1.0 / 60, &clock);
  EXPECT_EQ(run(p, FramePacer::EARLY_FRAMES - 1, 0.001, 0, &clock), 0);
  // Enough in a row: paced from then on, and the paced frames (a full period apart) keep it so.
  EXPECT_GT(run(p, 2, 0.001, 0, &clock), 0);
  EXPECT_FALSE(p.vsync_honoured());
  EXPECT_GT(run(p, 100, 0.001, 0, &clock), 0);
  // Turning vsync on again trusts the display anew.
  p.set_vsync(true);
  EXPECT_TRUE(p.vsync_honoured());
}

TEST(RunWindowed, TheWindowIsOffScreenFromMinimizeOrHideUntilShownAgain) {
  auto ev = [](Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
  };
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(window_shown_after(ev(SDL_WINDOWEVENT_MINIMIZED), true));
  EXPECT_FALSE(window_shown_after(ev(SDL_WINDOWEVENT_HIDDEN), true));
  EXPECT_FALSE(window_shown_after(ev(SDL_WINDOWEVENT_FOCUS_LOST), false));
  EXPECT_FALSE(window_shown_after(key, false));
  EXPECT_TRUE(window_shown_after(ev(SDL_WINDOWEVENT_RESTORED), false));
  EXPECT_TRUE(window_shown_after(ev(SDL_WINDOWEVENT_SHOWN), false));
  EXPECT_TRUE(window_shown_after(ev(SDL_WINDOWEVENT_EXPOSED), false));
  EXPECT_TRUE(window_shown_after(ev(SDL_WINDOWEVENT_MAXIMIZED), false));
  EXPECT_TRUE(window_shown_after(ev(SDL_WINDOWEVENT_MOVED), true));
}

}  // namespace
}  // namespace torlune::render
