#include "render/frame_pacer.hpp"

#include <algorithm>

namespace torlune::render {

double FramePacer::delay_after_swap(double frame_start, double now) {
  const double period = 1.0 / double(_refresh_hz);
  if (_vsync && _last_swap >= 0) {
    // A swap that waited for the display lands about one period after the previous one.
    const double interval = now - _last_swap;
    if (interval < period * EARLY_SHARE)
      _early = std::min(_early + 1, EARLY_FRAMES);
    else if (_early < EARLY_FRAMES)
      _early = 0;
  }
  _last_swap = now;

  const double spent = now - frame_start;
  double budget = 0;
  if (_max_fps > 0) budget = 1.0 / double(_max_fps);
  if (_vsync && !vsync_honoured()) budget = std::max(budget, period);
  const double delay = budget - spent;
  if (delay <= 0) return 0;
  // The sleep itself moves the next swap: count it so a paced frame does not read as early.
  _last_swap = now + delay;
  return delay;
}

}  // namespace torlune::render
