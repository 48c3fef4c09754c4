#include "render/frame_pacer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "render/run_windowed.hpp"

namespace torlune::render {
namespace {

// A scripted main loop on a manual clock: each frame does `work` seconds (events, the tree's
// step, the drawing), then swaps. A display that paces returns the swap at its next refresh (after
// `latency`, a scheduler's late wake-up, cycled from a table); with buffers still free, the first
// `burst` swaps of a pacing display return at once, and so do the `burst` after each frame listed
// in `stalls` (which takes 60 ms). A display that does not pace returns at once. The pacer's
// sleeps may wake `oversleep` late.
struct Loop {
  double work = 0.004;
  bool display_paces = false;
  double display_period = 1.0 / 60;
  int burst = 0;
  std::vector<int> stalls;
  std::vector<double> latency{0};
  double oversleep = 0;
  // Work of frame i when set (overrides `work`).
  std::function<double(int)> work_of;
};

struct Swaps {
  std::vector<double> swaps;  // when each swap returned
  double slept = 0;           // total sleep asked for after frame `steady_from`
  // Frames a second between swap `from` and the last.
  double fps(std::size_t from) const { return double(swaps.size() - 1 - from) / (swaps.back() - swaps[from]); }
};

Swaps run(FramePacer& p, const Loop& l, double seconds, double* clock, std::size_t steady_from = 60) {
  Swaps r;
  const double end = *clock + seconds;
  int free_swaps = l.burst;
  for (int i = 0; *clock < end; ++i) {
    const bool stall = std::find(l.stalls.begin(), l.stalls.end(), i) != l.stalls.end();
    *clock += stall ? 0.06 : l.work_of ? l.work_of(i) : l.work;
    if (stall) {
      free_swaps = l.burst;
    } else if (free_swaps > 0) {
      --free_swaps;
    } else if (l.display_paces) {
      *clock = std::ceil(*clock / l.display_period) * l.display_period;
      *clock += l.latency[static_cast<std::size_t>(i) % l.latency.size()];
    }
    r.swaps.push_back(*clock);
    const double delay = p.delay_after_swap(*clock);
    if (r.swaps.size() > steady_from) r.slept += delay;
    if (delay > 0) *clock += delay + l.oversleep;
  }
  return r;
}

TEST(FramePacer, HoldsTheRateTheDisplayOrTheCapAsks) {
  struct Case {
    const char* name;
    bool vsync;
    int refresh_hz, max_fps;
    Loop loop;
    double expect_fps;
    bool sleeps;  // whether the pacer sleeps once settled
  };
  const double ms = 0.001;
  const Case cases[] = {
      // A display that does not pace (Xvfb): the loop sleeps to the 60 Hz period, whatever its
      // frames cost below it, the frames just short of the period included.
      {"unpaced, light frames", true, 60, 0, {.work = 3 * ms}, 60, true},
      {"unpaced, frames of 13 ms", true, 60, 0, {.work = 13 * ms}, 60, true},
      {"unpaced, frames of 16 ms", true, 60, 0, {.work = 16 * ms}, 60, true},
      // The sleep wakes late: the cadence keeps the rate.
      {"unpaced, late wake-ups", true, 60, 0, {.work = 8 * ms, .oversleep = 0.4 * ms}, 60, true},
      {"unpaced at 144 Hz", true, 144, 0, {.work = 2 * ms}, 144, true},
      {"unpaced, refresh unknown", true, 0, 0, {.work = 4 * ms}, 60, true},
      // Frames slower than the period never sleep.
      {"unpaced, slow frames", true, 60, 0, {.work = 25 * ms}, 40, false},
      // A display that paces: never an extra sleep, whether the swaps return right on the
      // refresh, late by a scheduler's wake-up, at once for the first few, or every other refresh.
      {"paced", true, 60, 0, {.work = 5 * ms, .display_paces = true}, 60, false},
      {"paced, late wake-ups",
       true,
       60,
       0,
       {.work = 5 * ms, .display_paces = true, .latency = {0, 3 * ms, 0.2 * ms, 1 * ms, 0, 2.5 * ms, 0.5 * ms}},
       60,
       false},
      {"paced, first swaps at once", true, 60, 0, {.work = 2 * ms, .display_paces = true, .burst = 2}, 60, false},
      {"paced, swaps at once after stalls",
       true,
       60,
       0,
       {.work = 2 * ms, .display_paces = true, .burst = 2, .stalls = {20, 50}},
       60,
       false},
      {"paced, frames over the period", true, 60, 0, {.work = 20 * ms, .display_paces = true}, 30, false},
      // Vsync off: only a cap paces, to its own rate.
      {"vsync off", false, 60, 0, {.work = 4 * ms}, 250, false},
      {"vsync off, cap of 30", false, 60, 30, {.work = 4 * ms}, 30, true},
      {"vsync off, cap of 30, late wake-ups", false, 60, 30, {.work = 4 * ms, .oversleep = 0.8 * ms}, 30, true},
      // The longer of the cap and the period wins.
      {"unpaced, cap of 30", true, 60, 30, {.work = 4 * ms}, 30, true},
      {"unpaced, cap of 120", true, 60, 120, {.work = 4 * ms}, 60, true},
      {"paced, cap of 30", true, 60, 30, {.work = 4 * ms, .display_paces = true}, 30, true},
  };
  for (const Case& c : cases) {
    FramePacer p;
    p.set_vsync(c.vsync);
    p.set_refresh_rate(c.refresh_hz);
    p.set_max_fps(c.max_fps);
    double clock = 10;
    const Swaps r = run(p, c.loop, 10, &clock);
    // From the second second on (the stalls are over by then).
    const std::size_t steady = std::size_t(c.expect_fps);
    EXPECT_NEAR(r.fps(steady), c.expect_fps, c.expect_fps * 0.005) << c.name;
    EXPECT_EQ(r.slept > 0, c.sleeps) << c.name;
  }
}

TEST(FramePacer, AnUnpacedDisplayStaysPacedThroughSlowFramesUntilVsyncIsSetAgain) {
  FramePacer p;
  p.set_refresh_rate(60);
  double clock = 0;
  // Found out within the first frames.
  run(p, {.work = 0.005}, 1, &clock);
  EXPECT_FALSE(p.vsync_honoured());
  // A stretch of frames over the period (a loading hitch), then light frames again: those are
  // paced from the first one, not after another round of finding out.
  run(p, {.work = 0.03}, 1, &clock);
  const Swaps light = run(p, {.work = 0.002}, 1, &clock, 0);
  EXPECT_NEAR(light.fps(0), 60, 0.3);
  EXPECT_FALSE(p.vsync_honoured());
  // Setting vsync again trusts the display anew: a pacing one then gets no sleep.
  p.set_vsync(true);
  EXPECT_TRUE(p.vsync_honoured());
  const Swaps paced = run(p, {.work = 0.002, .display_paces = true}, 1, &clock, 0);
  EXPECT_TRUE(p.vsync_honoured());
  EXPECT_EQ(paced.slept, 0);
}

TEST(FramePacer, AMixOfLightAndHeavyFramesOnAnUnpacedDisplayNeverRunsAboveTheRate) {
  FramePacer p;
  p.set_refresh_rate(60);
  double clock = 0;
  // Frames of 10 to 20 ms: the light ones wait for their slot, the heavy ones go at once.
  const Swaps r = run(p, {.work_of = [](int i) { return 0.010 + 0.0025 * (i % 5); }}, 10, &clock);
  EXPECT_FALSE(p.vsync_honoured());
  EXPECT_LE(r.fps(0), 60.0);
  EXPECT_GT(r.fps(60), 55.0);
}

// The browser's frame callbacks on a manual clock: `hz` a second, each late or early by the next
// of `wobble` (cycled), none during `pauses` ({from, to} seconds: a hidden page). The times of
// the callbacks that drew a frame.
struct Callbacks {
  double hz = 60;
  std::vector<double> wobble{0};
  std::vector<std::pair<double, double>> pauses;
};

std::vector<double> drawn_frames(FrameSkipper& s, const Callbacks& c, double from, double seconds) {
  std::vector<double> drawn;
  for (long i = 0;; ++i) {
    const double now = from + double(i) / c.hz + c.wobble[std::size_t(i) % c.wobble.size()];
    if (now >= from + seconds) break;
    const bool paused = std::any_of(c.pauses.begin(), c.pauses.end(),
                                    [&](auto p) { return now >= from + p.first && now < from + p.second; });
    if (!paused && s.frame_due(now)) drawn.push_back(now);
  }
  return drawn;
}

// The most frames drawn within any `window` seconds.
std::size_t most_within(const std::vector<double>& drawn, double window) {
  std::size_t most = 0;
  for (std::size_t i = 0, j = 0; j < drawn.size(); ++j) {
    while (drawn[j] - drawn[i] >= window) ++i;
    most = std::max(most, j - i + 1);
  }
  return most;
}

TEST(FrameSkipper, HoldsTheCapAtAnyDisplayRate) {
  struct Case {
    const char* name;
    Callbacks callbacks;
    int max_fps;
    double expect_fps;
  };
  const double ms = 0.001;
  const std::vector<double> wobble{0, 3 * ms, -3 * ms, 1 * ms, -2 * ms, 4 * ms, 0.5 * ms};
  const Case cases[] = {
      {"60 Hz, cap of 30", {}, 30, 30},
      {"60 Hz, cap of 30, wobbling callbacks", {.wobble = wobble}, 30, 30},
      {"120 Hz, cap of 30", {.hz = 120}, 30, 30},
      {"144 Hz, cap of 30", {.hz = 144, .wobble = {0, 1 * ms, -1 * ms}}, 30, 30},
      {"144 Hz, cap of 60", {.hz = 144}, 60, 60},
      {"75 Hz, cap of 60", {.hz = 75}, 60, 60},
      {"60 Hz, cap of 45", {}, 45, 45},
      // A cap at or above the display's rate skips nothing, wobbling callbacks and a display a
      // little slower than the cap included; so does no cap.
      {"60 Hz, cap of 60, wobbling callbacks", {.wobble = wobble}, 60, 60},
      {"59.94 Hz, cap of 60", {.hz = 59.94}, 60, 59.94},
      {"60 Hz, cap of 120", {}, 120, 60},
      {"60 Hz, no cap", {.wobble = wobble}, 0, 60},
      // A busy browser calls back less often than the cap: every callback draws.
      {"25 Hz, cap of 30", {.hz = 25}, 30, 25},
  };
  for (const Case& c : cases) {
    FrameSkipper s;
    s.set_max_fps(c.max_fps);
    const std::vector<double> drawn = drawn_frames(s, c.callbacks, 100, 10);
    ASSERT_GT(drawn.size(), 2u) << c.name;
    const double fps = double(drawn.size() - 1) / (drawn.back() - drawn.front());
    EXPECT_NEAR(fps, c.expect_fps, c.expect_fps * 0.01) << c.name;
    // Held over every stretch, not only on average: one frame more than the cap within any second.
    if (c.max_fps > 0) {
      EXPECT_LE(most_within(drawn, 1.0), std::size_t(c.max_fps) + 1) << c.name;
    }
  }
}

TEST(FrameSkipper, APageHiddenForAWhileDrawsAtOnceWhenShownAndKeepsTheCapWithoutABurst) {
  FrameSkipper s;
  s.set_max_fps(30);
  const std::vector<double> drawn = drawn_frames(s, {.pauses = {{2.0, 5.0}}}, 0, 8);
  const auto after = std::find_if(drawn.begin(), drawn.end(), [](double t) { return t >= 5.0; });
  ASSERT_NE(after, drawn.end());
  EXPECT_LT(*after, 5.0 + 0.5 / 60) << "the first callback after the pause draws";
  EXPECT_LE(most_within(drawn, 0.2), 7u) << "no burst to catch up";
  EXPECT_NEAR(double(drawn.end() - after) / (drawn.back() - *after), 30, 0.5);
  EXPECT_NEAR(s.callback_spacing(), 1.0 / 60, 1e-9) << "the pause is not a callback spacing";
}

TEST(FrameSkipper, ANewCapCountsFromTheNextCallback) {
  FrameSkipper s;
  s.set_max_fps(10);
  double now = 0;
  int drawn = 0;
  for (int i = 0; i < 27; ++i, now += 1.0 / 60) drawn += s.frame_due(now) ? 1 : 0;
  EXPECT_EQ(drawn, 5);
  // Between two frames at the cap of 10 (the next one is 50 ms away): a cap of 60 draws at the
  // next callback and then on every one.
  s.set_max_fps(60);
  drawn = 0;
  for (int i = 0; i < 30; ++i, now += 1.0 / 60) drawn += s.frame_due(now) ? 1 : 0;
  EXPECT_EQ(drawn, 30);
  s.set_max_fps(0);
  for (int i = 0; i < 5; ++i, now += 0.001) EXPECT_TRUE(s.frame_due(now));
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
