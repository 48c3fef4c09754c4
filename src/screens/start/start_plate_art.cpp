/*
 * Animates and paints the START plate from a clock and two values between 0 and 1, one for hover
 * and one for press. _process moves these towards the flags set by the owner, places the follower
 * and asks for redraws. The plate itself is painted in _draw, while halo and sparks are painted by
 * a child control through _draw_effects. Both use plate_box, which keeps them aligned while the
 * plate grows and lifts.
 */
#include "screens/start/start_plate_art.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "screens/start/title_art.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

// A control of its own because the blend mode is set per control: additive light here, normal
// blending for the plate. It fills the plate, so _draw_effects can use the plate's own
// coordinates.
class StartPlateEffects : public ui::Control {
 public:
  explicit StartPlateEffects(StartPlateArt* plate) : Control("Effects"), _plate(plate) {
    set_mouse_filter(ui::MouseFilter::Ignore);
    set_blend_mode(render::BlendMode::Add);
    set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  }
  std::string_view type_name() const override { return "StartPlateEffects"; }

 protected:
  void _draw(render::Canvas& canvas) override { _plate->_draw_effects(canvas); }

 private:
  StartPlateArt* _plate;
};

namespace {
// Linear approach that stops exactly at the target, whatever the step. At 60 frames a second the
// hover step is 0.133, so full hover takes an eighth of a second.
float toward(float value, float target, double step) {
  return value < target ? std::min(target, float(value + step)) : std::max(target, float(value - step));
}
}  // namespace

StartPlateArt::StartPlateArt() : Control("StartPlate") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  _halo = TitleArt::radial("title/start_halo", 128, 128,
                           {{0.0f, {1.0f, 0.85f, 0.45f, 0.9f}}, {0.45f, {1.0f, 0.65f, 0.2f, 0.32f}},
                            {1.0f, {1.0f, 0.55f, 0.1f, 0.0f}}});
}

void StartPlateArt::_ready() {
  _effects = make_child<StartPlateEffects>(this);
  // First among the children, so a caption drawn as a later child stays readable above the light.
  move_child(_effects, 0);
}

Rect2 StartPlateArt::plate_box() const {
  // Grows about the centre. A 200 x 60 plate at full hover becomes 207 x 62.1, placed at (-3.5,
  // -3.55) with the lift included.
  const Vec2 s = size() * scale();
  return {(size() - s) * 0.5f + Vec2{0, lift()}, s};
}

// A lap takes 3.6 seconds at rest and 2.25 at full hover; the second spark runs half a lap away
// from the first.
double StartPlateArt::spark_lap(int s) const { return _time / LAP_TIME * (1 + 0.6 * _h) + 0.5 * s; }

Vec2 StartPlateArt::rim_point(const Rect2& box, double f) {
  // For a box of 200 x 60 the inset i is 6, so the path is 180.8 x 48 with R = 24 and L = 132.8.
  // The branches below use up d along top edge, right arc, bottom edge and left arc.
  const float i = 0.1f * box.size.y;
  const Rect2 r{box.position + Vec2{1.6f * i, i}, box.size - Vec2{3.2f * i, 2 * i}};
  const float R = r.size.y * 0.5f;
  const float L = std::max(0.0f, r.size.x - r.size.y);
  const double per = 2 * L + 2 * std::numbers::pi * R;
  // Adding L / 2 moves the start from the left end of the top edge to its middle; f = 0.5 then
  // lands in the middle of the bottom edge.
  double d = std::fmod(TitleArt::frac(f) * per + L / 2.0, per);
  const float left = r.position.x + R, right = left + L, cy = r.position.y + R;
  if (d < L) return {float(left + d), r.position.y};
  d -= L;
  const double arc = std::numbers::pi * R;
  if (d < arc) {
    const double a = -std::numbers::pi / 2 + d / R;
    return {float(right + R * std::cos(a)), float(cy + R * std::sin(a))};
  }
  d -= arc;
  if (d < L) return {float(right - d), r.end().y};
  d -= L;
  const double a = std::numbers::pi / 2 + d / R;
  return {float(left + R * std::cos(a)), float(cy + R * std::sin(a))};
}

void StartPlateArt::_process(double delta) {
  _time += delta;
  _h = toward(_h, hovered ? 1.0f : 0.0f, HOVER_RATE * delta);
  _p = toward(_p, pressed ? 1.0f : 0.0f, PRESS_RATE * delta);
  if (follower) {
    // Scaling about the middle of the plate keeps the caption centred on it.
    follower->set_pivot_offset(size() * 0.5f);
    follower->set_scale({scale(), scale()});
    follower->set_position({0, follower_offset_y + lift()});
  }
  queue_redraw();
  if (_effects) _effects->queue_redraw();
}

void StartPlateArt::_draw(render::Canvas& canvas) {
  const Rect2 box = plate_box();
  const float tone = 1 + 0.12f * _h - 0.1f * _p;
  const Color tint{tone, 0.99f * tone, 0.95f * tone, 1};
  // The shadow's offset shrinks from 5 to 3 pixels under a press, so the plate seems to come
  // closer to the ground.
  const Rect2 shadow{box.position + Vec2{0, 5 - 2 * _p}, box.size};
  if (auto plate = TitleArt::picture(PICTURE)) {
    canvas.draw_texture_rect(plate, shadow, false, {0, 0, 0, 0.32f});
    canvas.draw_texture_rect(plate, box, false, tint);
    return;
  }
  // A drawn plate: a gold-rimmed stadium of dark red lacquer.
  TitleArt::draw_stadium(canvas, shadow, {0, 0, 0, 0.32f});
  TitleArt::draw_stadium(canvas, box, Color(0.78f, 0.6f, 0.3f, 1) * tint);
  const Rect2 inner = box.grow(-std::max(2.0f, 0.06f * box.size.y));
  TitleArt::draw_stadium(canvas, inner, Color(0.42f, 0.12f, 0.1f, 1) * tint);
  const Rect2 shine{inner.position + Vec2{inner.size.y * 0.3f, inner.size.y * 0.08f},
                    {inner.size.x - inner.size.y * 0.6f, inner.size.y * 0.36f}};
  TitleArt::draw_stadium(canvas, shine, Color(1, 0.8f, 0.6f, 0.16f) * tint);
}

void StartPlateArt::_draw_effects(render::Canvas& canvas) {
  const Rect2 box = plate_box();
  const float breathe = float(0.55 + 0.25 * std::sin(1.9 * _time) + 0.25 * _h);
  const Vec2 c = box.center();
  const Vec2 half{0.62f * box.size.x, 1.25f * box.size.y};
  canvas.draw_texture_rect(_halo, {c - half, half * 2.0f}, false, {1, 1, 1, 0.5f * breathe});
  for (int s = 0; s < spark_count(); ++s) {
    const double head = spark_lap(s);
    for (int j = 0; j < TAIL; ++j) {
      // k runs from 0 at the head towards 1 at the tail's end, 0.13 laps behind. At j = 14 the dot
      // has radius 2.7 and a quarter of the head's opacity.
      const float k = float(j) / TAIL;
      const float radius = 4.2f + (1.2f - 4.2f) * k;
      canvas.draw_circle(rim_point(box, head - 0.13 * k), radius, {1.0f, 0.93f, 0.62f, 0.7f * (1 - k) * (1 - k)}, true,
                         -1, false, 10);
    }
    const Vec2 at = rim_point(box, head);
    canvas.draw_texture_rect(_halo, {at - Vec2{20, 20}, {40, 40}});
    canvas.draw_circle(at, 3.2f, {1.0f, 0.99f, 0.9f, 1}, true, -1, false, 10);
  }
}

}  // namespace torlune::screens
