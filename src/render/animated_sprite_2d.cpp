/*
 * Turns elapsed time into a frame index and a progress within that frame, and draws the frame's
 * texture. The position is the pair _frame and _progress: forwards, progress climbs from 0 to 1,
 * and backwards it falls from 1 to 0. advance() moves the pair and emits signals as it crosses
 * frames, so handlers run in the middle of its loop. The animation is looked up by name on each
 * use, and a missing one makes playback and drawing do nothing.
 */
#include "render/animated_sprite_2d.hpp"

#include <cmath>

#include "render/sprite_2d.hpp"
#include "render/texture.hpp"

namespace torlune::render {

void AnimatedSprite2D::set_sprite_frames(SpriteFramesPtr frames) {
  _frames = std::move(frames);
  _frame = 0;
  _progress = 0;
  queue_redraw();
}

const SpriteAnimation* AnimatedSprite2D::_current() const {
  return _frames ? _frames->animation(_animation) : nullptr;
}

const SpriteFrame* AnimatedSprite2D::_current_frame() const {
  const SpriteAnimation* a = _current();
  if (!a || _frame < 0 || _frame >= int(a->frames.size())) return nullptr;
  return &a->frames[size_t(_frame)];
}

void AnimatedSprite2D::set_animation(const std::string& name) {
  if (name == _animation) return;
  _animation = name;
  _frame = 0;
  _progress = 0;
  animation_changed.emit();
  queue_redraw();
}

// The custom speed is stored before the end test because the sign of playing_speed() decides which
// end counts as finished. from_end takes effect only when the animation changes; otherwise a
// one-shot restarts only if it already stands at its end, and a paused one goes on from its place.
void AnimatedSprite2D::play(const std::string& name, float custom_speed, bool from_end) {
  bool switching = !name.empty() && name != _animation;
  if (switching) set_animation(name);
  _custom_speed = custom_speed;
  const SpriteAnimation* a = _current();
  if (a && !a->frames.empty() && (switching || !_playing)) {
    bool at_end = playing_speed() >= 0 ? (_frame == int(a->frames.size()) - 1 && _progress >= 1.0f)
                                       : (_frame == 0 && _progress <= 0.0f);
    if (from_end && switching) {
      _set_frame_internal(int(a->frames.size()) - 1);
      _progress = 1.0f;
    } else if (at_end && !a->loop) {
      // A finished one-shot animation starts over.
      _set_frame_internal(playing_speed() >= 0 ? 0 : int(a->frames.size()) - 1);
      _progress = playing_speed() >= 0 ? 0.0f : 1.0f;
    }
  }
  _playing = true;
}

void AnimatedSprite2D::stop() {
  _playing = false;
  _set_frame_internal(0);
  _progress = 0;
}

void AnimatedSprite2D::set_frame(int frame) {
  const SpriteAnimation* a = _current();
  int count = a ? int(a->frames.size()) : 0;
  if (count == 0) return;
  // Clamped to the valid range: with 8 frames, 12 becomes 7 and -1 becomes 0.
  frame = frame < 0 ? 0 : (frame >= count ? count - 1 : frame);
  _set_frame_internal(frame);
  _progress = 0;
}

// Does no range check, so callers pass a valid index. The frame is stored before the signal, so
// handlers already read the new one.
void AnimatedSprite2D::_set_frame_internal(int frame) {
  if (frame == _frame) return;
  _frame = frame;
  frame_changed.emit();
  queue_redraw();
}

float AnimatedSprite2D::playing_speed() const {
  const SpriteAnimation* a = _current();
  return a ? a->fps * _speed_scale * _custom_speed : 0.0f;
}

void AnimatedSprite2D::_ready() {
  if (!_autoplay.empty()) play(_autoplay);
}

// Time left over from one frame is spent on the next, so a long delta can cross several. At speed
// 10 with durations of 1, a frame lasts 0.1 s; a delta of 0.25 crosses two frames and leaves
// progress at 0.5.
void AnimatedSprite2D::advance(double delta) {
  if (!_playing) return;
  const SpriteAnimation* a = _current();
  if (!a || a->frames.empty()) return;
  float speed = playing_speed();
  if (speed == 0 || delta <= 0) return;
  const int last = int(a->frames.size()) - 1;
  double remaining = delta;
  // Bounded: every pass either ends a frame or uses up the time.
  for (int guard = 0; remaining > 0 && guard < 100000; ++guard) {
    double dur = a->frames[size_t(_frame)].duration;
    double rate = std::fabs(speed) / dur;  // progress per second
    double left = speed > 0 ? (1.0 - _progress) / rate : _progress / rate;
    if (remaining < left) {
      _progress += float(remaining * rate * (speed > 0 ? 1 : -1));
      return;
    }
    remaining -= left;
    if (speed > 0) {
      if (_frame == last) {
        if (!a->loop) {
          // Progress stays at 1 so that play() recognises a finished animation. _playing is
          // cleared before the signal, so a handler may call play() again and have it stick.
          _progress = 1.0f;
          _playing = false;
          animation_finished.emit();
          return;
        }
        _set_frame_internal(0);
        animation_looped.emit();
      } else {
        _set_frame_internal(_frame + 1);
      }
      _progress = 0;
    } else {
      if (_frame == 0) {
        if (!a->loop) {
          _progress = 0.0f;
          _playing = false;
          animation_finished.emit();
          return;
        }
        _set_frame_internal(last);
        animation_looped.emit();
      } else {
        _set_frame_internal(_frame - 1);
      }
      // Playing backwards enters a frame at its end.
      _progress = 1.0f;
    }
    // A signal handler may have changed the animation or stopped it.
    if (!_playing || _current() != a) return;
  }
}

Rect2 AnimatedSprite2D::get_item_rect() const {
  const SpriteFrame* f = _current_frame();
  if (!f || !f->texture) return {};
  // A frame without a region uses the full texture size; _draw picks its source the same way, so
  // both agree.
  return sprite_rect(f->region.has_area() ? f->region.size : f->texture->size(), _offset, _centered);
}

void AnimatedSprite2D::_draw(Canvas& canvas) {
  const SpriteFrame* f = _current_frame();
  if (!f || !f->texture) return;
  Rect2 src = f->region.has_area() ? f->region : Rect2{{0, 0}, f->texture->size()};
  // Flipping changes only the source, so the rect on screen stays that of get_item_rect().
  canvas.draw_texture_rect_region(f->texture, get_item_rect(), mirrored_source(src, _flip_h, _flip_v));
}

}  // namespace torlune::render
