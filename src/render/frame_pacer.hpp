#pragma once
// FramePacer: how long the main loop waits after a swap.
//
// With vsync on, a swap should block until the display's next refresh. Some drivers and virtual
// displays return at once instead, and the loop then draws as fast as the CPU allows. The pacer
// watches the time between swaps: when the last few came clearly faster than the refresh rate
// (60 Hz when the display does not say), vsync is taken as not honoured and the loop sleeps to
// the refresh period. A frame-rate cap (`max_fps`) works as before, with or without vsync; the
// longer of the two budgets wins. Times are seconds on a monotonic clock.
#include <array>

namespace torlune::render {

class FramePacer {
 public:
  // Frames in a row that must come early before vsync counts as not honoured.
  static constexpr int EARLY_FRAMES = 8;
  // A swap interval below this share of the refresh period counts as early.
  static constexpr double EARLY_SHARE = 0.75;

  void set_vsync(bool on) {
    _vsync = on;
    _early = 0;
  }
  void set_refresh_rate(int hz) { _refresh_hz = hz > 0 ? hz : 60; }
  void set_max_fps(int fps) { _max_fps = fps > 0 ? fps : 0; }

  // The frame began at `frame_start` and its swap returned at `now`: how long to sleep.
  double delay_after_swap(double frame_start, double now);

  bool vsync_honoured() const { return _early < EARLY_FRAMES; }
  int refresh_rate() const { return _refresh_hz; }

 private:
  bool _vsync = true;
  int _refresh_hz = 60;
  int _max_fps = 0;
  int _early = 0;
  double _last_swap = -1;
};

}  // namespace torlune::render
