#pragma once
// AnimatedSprite2D: plays named animations from SpriteFrames. Game time drives it (pause and the
// battle speed apply through the tree). A non-looping animation stops on its last frame and
// emits animation_finished (on its first frame when playing backwards).
#include <string>

#include "render/node_2d.hpp"
#include "render/sprite_frames.hpp"

namespace torlune::render {

class AnimatedSprite2D : public Node2D {
 public:
  AnimatedSprite2D() = default;
  explicit AnimatedSprite2D(std::string name) : Node2D(std::move(name)) {}
  std::string_view type_name() const override { return "AnimatedSprite2D"; }

  void set_sprite_frames(SpriteFramesPtr frames);
  const SpriteFramesPtr& sprite_frames() const { return _frames; }
  // Switches animation (frame 0) without changing whether it plays.
  void set_animation(const std::string& name);
  const std::string& animation() const { return _animation; }
  // Animation started in _ready.
  void set_autoplay(std::string name) { _autoplay = std::move(name); }

  // Plays `name` (empty: the current one) at `custom_speed`; from_end starts on the last frame.
  // Playing the animation that is already playing keeps its place.
  void play(const std::string& name = {}, float custom_speed = 1.0f, bool from_end = false);
  void play_backwards(const std::string& name = {}) { play(name, -1.0f, true); }
  // Stops where it is; play() continues from there.
  void pause() { _playing = false; }
  // Stops and goes back to frame 0.
  void stop();
  bool is_playing() const { return _playing; }

  void set_frame(int frame);
  int frame() const { return _frame; }
  // 0..1 through the current frame.
  float frame_progress() const { return _progress; }
  void set_speed_scale(float s) { _speed_scale = s; }
  float speed_scale() const { return _speed_scale; }
  // Speed with fps, speed scale and play()'s custom speed (negative: backwards).
  float playing_speed() const;

  void set_centered(bool c) { _centered = c; queue_redraw(); }
  bool is_centered() const { return _centered; }
  void set_offset(Vec2 o) { _offset = o; queue_redraw(); }
  Vec2 offset() const { return _offset; }
  void set_flip_h(bool f) { _flip_h = f; queue_redraw(); }
  void set_flip_v(bool f) { _flip_v = f; queue_redraw(); }
  bool is_flipped_h() const { return _flip_h; }
  bool is_flipped_v() const { return _flip_v; }

  Rect2 get_item_rect() const override;

  engine::Signal<> animation_finished;
  engine::Signal<> animation_looped;
  engine::Signal<> animation_changed;
  engine::Signal<> frame_changed;

  // Advances by `delta` seconds (called by _process; tests may call it directly).
  void advance(double delta);

 protected:
  void _ready() override;
  void _process(double delta) override { advance(delta); }
  void _draw(Canvas& canvas) override;

 private:
  const SpriteAnimation* _current() const;
  const SpriteFrame* _current_frame() const;
  void _set_frame_internal(int frame);

  SpriteFramesPtr _frames;
  std::string _animation = "default";
  std::string _autoplay;
  int _frame = 0;
  float _progress = 0;
  float _speed_scale = 1;
  float _custom_speed = 1;
  bool _playing = false;
  bool _centered = true;
  bool _flip_h = false, _flip_v = false;
  Vec2 _offset;
};

}  // namespace torlune::render
