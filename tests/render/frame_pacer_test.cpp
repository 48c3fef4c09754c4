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
