/*
 * Turns accumulated time into a lap fraction and that fraction into a point on a pill-shaped path.
 * set_active switches visibility and processing together; while on, _process adds time and asks
 * for a redraw, and _draw places tail and head through path_point. The path is worked out from the
 * current size at each call, so a resize needs no extra step.
 */
#include "ui_kit/running_light.hpp"

#include <cmath>
#include <numbers>

namespace torlune::ui_kit {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {
constexpr Color WARM{1.0f, 0.93f, 0.62f, 1};
constexpr Color ORANGE{1.0f, 0.6f, 0.2f, 1};
}  // namespace

RunningLight::RunningLight(std::string name) : Control(std::move(name)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_blend_mode(render::BlendMode::Add);
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  hide();
  set_process(false);
}

void RunningLight::_enter_tree() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  // Restores processing from the flag, so a light switched on before it entered the tree runs once
  // inside.
  set_process(_active);
}

const render::TexturePtr& RunningLight::glow() {
  static const render::TexturePtr tex = [] {
    const render::GradientStop stops[] = {
        {0.0f, WARM.with_alpha(0.9f)}, {0.45f, ORANGE.with_alpha(0.32f)}, {1.0f, ORANGE.with_alpha(0)}};
    return render::Texture::from_image(render::Image::radial_gradient(128, 128, stops), "ui_kit/running_light_glow");
  }();
  return tex;
}

void RunningLight::set_active(bool on) {
  _active = on;
  set_visible(on);
  set_process(on);
  queue_redraw();
}

void RunningLight::_process(double delta) {
  _time += delta;
  queue_redraw();
}

RunningLight::Path RunningLight::path() const {
  // A 200 by 60 control has inset 6, a rect of 180.8 by 48 at (9.6, 6), radius 24, straight 132.8
  // and a lap of about 416.4.
  const float inset = 0.1f * size().y;
  Path p;
  p.rect = {1.6f * inset, inset, size().x - 3.2f * inset, size().y - 2 * inset};
  p.radius = p.rect.size.y * 0.5f;
  p.straight = std::max(0.0f, p.rect.size.x - p.rect.size.y);
  p.lap = 2 * p.straight + 2 * std::numbers::pi_v<float> * p.radius;
  return p;
}

Vec2 RunningLight::path_point(double t) const {
  const Path p = path();
  // A lap of zero would make the fmod below return NaN.
  if (p.lap <= 0) return size() * 0.5f;
  // floor also wraps negative fractions, which the tail asks for early in a lap: -0.05 becomes
  // 0.95.
  const double frac = t - std::floor(t);
  // The walk below starts at the left end of the top edge; the added half straight moves fraction
  // 0 to the middle.
  double d = std::fmod(frac * p.lap + p.straight * 0.5, double(p.lap));
  if (d < 0) d += p.lap;
  const float r = p.radius;
  const float left = p.rect.position.x + r, right = left + p.straight;
  const float top = p.rect.position.y, bottom = top + 2 * r, cy = top + r;
  const double arc = std::numbers::pi * r;
  if (d < p.straight) return {left + float(d), top};
  d -= p.straight;
  if (d < arc) {  // right half circle, top to bottom
    const double a = -std::numbers::pi / 2 + d / r;
    return {right + r * float(std::cos(a)), cy + r * float(std::sin(a))};
  }
  d -= arc;
  if (d < p.straight) return {right - float(d), bottom};
  d -= p.straight;
  const double a = std::numbers::pi / 2 + d / r;  // left half circle, bottom to top
  return {left + r * float(std::cos(a)), cy + r * float(std::sin(a))};
}

void RunningLight::_draw(render::Canvas& canvas) {
  if (!_active) return;
  const Vec2 s = size();
  const float breathe = 0.55f + 0.25f * float(std::sin(2.2 * _time));
  const Vec2 gs{1.24f * s.x, 2.5f * s.y};
  canvas.draw_texture_rect(glow(), {(s.x - gs.x) * 0.5f, (s.y - gs.y) * 0.5f, gs.x, gs.y}, false,
                           Color{1, 1, 1, 0.45f * breathe});
  const double head = std::fmod(_time / LAP_TIME, 1.0);
  for (int i = 0; i < TAIL; ++i) {
    // k runs from 0 to 21/22, so the last dot trails by about 0.134 of a lap with a radius near
    // 1.1.
    const float k = float(i) / TAIL;
    canvas.draw_circle(path_point(head - 0.14 * k), 3.6f - 2.6f * k, WARM.with_alpha(0.7f * (1 - k) * (1 - k)), true,
                       -1, true);
  }
  const Vec2 h = path_point(head);
  canvas.draw_texture_rect(glow(), {h.x - 17, h.y - 17, 34, 34});
  canvas.draw_circle(h, 2.8f, Color{1, 0.98f, 0.92f, 1}, true, -1, true);
}

}  // namespace torlune::ui_kit
