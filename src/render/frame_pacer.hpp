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

}  // namespace torlune::render
