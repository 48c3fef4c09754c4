#include "render/frame_pacer.hpp"

#include <algorithm>

namespace torlune::render {

void FramePacer::sample(double frame, double period) {
  if (_skip > 0) {
    --_skip;
    return;
  }
  _frames[static_cast<std::size_t>(_count % SAMPLE_FRAMES)] = frame;
  ++_count;
  if (frame > period * STALL_SHARE) _skip = SKIPPED_FRAMES;
  if (_count < SAMPLE_FRAMES) return;
  double sum = 0;
  for (double f : _frames) sum += f;
  if (sum / SAMPLE_FRAMES < period * PACED_SHARE) _unpaced = true;
}

double FramePacer::delay_after_swap(double now) {
  const double period = 1.0 / double(_refresh_hz);
  const bool first = _began < 0;
  if (_vsync && !_unpaced && !first) sample(now - _began, period);

  double slot = 0;
  if (_max_fps > 0) slot = 1.0 / double(_max_fps);
  if (_vsync && _unpaced) slot = std::max(slot, period);
  const double next = _began + slot;
  if (first || slot <= 0 || next <= now) {
    // Not pacing, or the frame ran past its slot: the next one begins at once.
    _began = now;
    return 0;
  }
  _began = next;
  return next - now;
}

bool FrameSkipper::frame_due(double now) {
  const double gap = _last_callback < 0 ? 0 : now - _last_callback;
  _last_callback = now;
  if (gap > 0 && gap <= LONGEST_GAP) _spacing = _spacing > 0 ? _spacing + (gap - _spacing) * SPACING_WEIGHT : gap;
  if (_max_fps <= 0) return true;
  const double slot = 1.0 / double(_max_fps);
  const double early = 0.5 * (_spacing > 0 ? std::min(_spacing, slot) : slot);
  if (_next >= 0 && now < _next - early) return false;
  // Drawn: the next slot follows this frame's, unless this frame came more than a slot late.
  _next = _next < 0 || _next + slot <= now ? now + slot : _next + slot;
  return true;
}

}  // namespace torlune::render
