#pragma once
// FramePacer: how long the main loop waits after a swap.
//
// With vsync on, a swap should block until the display's next refresh. Some drivers and virtual
// displays (Xvfb) return at once instead, and the loop then draws as fast as the CPU allows. The
// pacer decides from the swaps themselves: it keeps the time each of the last frames took from
// the moment it could begin (the previous swap, or the end of the pacer's own sleep) to its swap's
// return. On a display that paces, those times add up to one refresh period a frame (60 Hz when
// the display does not say), however late the scheduler wakes the loop from one swap to the next;
// on a display that does not, they are the loop's own work. When the mean over the last frames
// comes in clearly under the period, vsync is taken as not honoured, and from then on (until vsync
// is set again) the loop sleeps to the period. The few frames after a stall, and the first ones,
// do not count: a pacing display with free buffers returns those swaps at once.
//
// The sleeps keep a cadence rather than a per-frame budget: the next frame may begin one period
// after the previous one began, so the time spent outside the drawing (events, the tree's step)
// and a sleep that wakes a little late do not slow the rate below the refresh. A frame that runs
// past its slot starts the next at once, without a burst to catch up. A frame-rate cap
// (`max_fps`) keeps the same cadence, with or without vsync; the longer of the two periods wins.
// Times are seconds on a monotonic clock.
#include <array>

namespace torlune::render {

class FramePacer {
 public:
  // Frames whose mean decides whether the display paces (about half a second).
  static constexpr int SAMPLE_FRAMES = 32;
  // A mean frame below this share of the refresh period means the display does not pace. Close to
  // one: a loop whose frames take most of the period must be caught too (at 60 Hz, frames of up
  // to 16.3 ms; a longer frame runs at most 61 a second on its own).
  static constexpr double PACED_SHARE = 0.98;
  // A frame longer than this share of the period is a stall; the next SKIPPED_FRAMES do not count.
  static constexpr double STALL_SHARE = 1.5;
  static constexpr int SKIPPED_FRAMES = 3;

  void set_vsync(bool on) {
    _vsync = on;
    _unpaced = false;
    _count = 0;
    _skip = SKIPPED_FRAMES;
  }
  void set_refresh_rate(int hz) { _refresh_hz = hz > 0 ? hz : 60; }
  void set_max_fps(int fps) { _max_fps = fps > 0 ? fps : 0; }

  // The swap of the frame returned at `now`: how long to sleep before the next frame begins.
  double delay_after_swap(double now);

  bool vsync_honoured() const { return !_unpaced; }
  int refresh_rate() const { return _refresh_hz; }

 private:
  // Takes the frame that just swapped into the sample and decides once there are enough.
  void sample(double frame, double period);

  bool _vsync = true;
  int _refresh_hz = 60;
  int _max_fps = 0;
  bool _unpaced = false;
  // When the current frame could begin: the previous swap's return, or the end of the sleep after it.
  double _began = -1;
  std::array<double, SAMPLE_FRAMES> _frames{};
  int _count = 0;  // frames sampled since vsync was set (the ring holds the last SAMPLE_FRAMES)
  int _skip = SKIPPED_FRAMES;
};

// FrameSkipper: which of the browser's frame callbacks draw a frame.
//
// A page cannot sleep after its swap: the browser calls its frame callback once per display
// refresh, and a frame-rate cap (`max_fps`) below that rate is held by letting callbacks pass
// without a frame. The frames keep a cadence, as the pacer's do: each has a slot one cap period
// after the previous one's, and it is drawn at the first callback that comes no earlier than half
// a callback spacing before its slot (the callbacks' times wobble by a little, and a slot seldom
// falls on one). So the rate holds on average at any display rate: a cap of 30 draws every
// second callback at 60 Hz and every fourth or fifth at 144 Hz. A frame more than a slot late (a
// hidden page, a stall) starts the cadence anew from itself, without a burst to catch up; a cap
// at or above the display's rate draws on every callback. Times are seconds on a monotonic clock.
class FrameSkipper {
 public:
  // The callbacks' spacing is a running mean; a gap longer than this (a hidden page) is left out.
  static constexpr double LONGEST_GAP = 0.25;
  static constexpr double SPACING_WEIGHT = 0.125;

  void set_max_fps(int fps) {
    fps = fps > 0 ? fps : 0;
    if (fps != _max_fps) _next = -1;  // the new cap counts from the next frame
    _max_fps = fps;
  }
  // A frame callback at `now`: whether it draws a frame.
  bool frame_due(double now);

  // The callbacks' mean spacing so far (0 before the second one).
  double callback_spacing() const { return _spacing; }

 private:
  int _max_fps = 0;
  double _next = -1;  // the next frame's slot; negative: the next callback draws
  double _last_callback = -1;
  double _spacing = 0;
};

}  // namespace torlune::render
