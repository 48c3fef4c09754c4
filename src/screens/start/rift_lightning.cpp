/*
 * Throws random bolts from a core point and draws them over a pulsing glow. _process ages the
 * bolts, drops the spent ones and counts down to the next strike, which stores a finished shape in
 * _bolts. _draw only reads that list, taking each bolt's brightness from strength() and the glow's
 * swell from flash(). A bolt's points are fixed when it strikes, while stroke widths and glow
 * follow the current size.
 */
#include "screens/start/rift_lightning.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/clock.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Vec2;

RiftLightning::RiftLightning()
    : Control("RiftLightning"), _rng(std::make_shared<core::Rng>(std::uint64_t(core::monotonic_us()))) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_blend_mode(render::BlendMode::Add);
}

std::vector<std::vector<Vec2>> RiftLightning::make_bolt(Vec2 start, double angle, double length, int depth) {
  const Vec2 d{float(std::cos(angle)), float(std::sin(angle))};
  const Vec2 n{-d.y, d.x};
  const float step = float(length / SEGMENTS);
  std::vector<Vec2> path{start};
  for (int i = 0; i < SEGMENTS; ++i) {
    // Jitter moves a point only sideways, up to 0.6 of a step, so the path still advances exactly
    // `length` along `angle`.
    const float jitter = float(_range(-0.6, 0.6));
    path.push_back(path.back() + d * step + n * (step * jitter));
  }
  std::vector<std::vector<Vec2>> paths{path};
  if (depth > 0) {
    const int branches = _rng->chance(0.5) ? 1 : 2;
    for (int b = 0; b < branches; ++b) {
      // The path has 8 points, 0 to 7, so a branch never leaves from the core or the tip.
      const auto from = std::size_t(_rng->randi_range(2, 6));
      const double a = angle + _range(-0.9, 0.9);
      const double len = length * _range(0.3, 0.5);
      for (auto& p : make_bolt(path[from], a, len, depth - 1)) paths.push_back(std::move(p));
    }
  }
  return paths;
}

void RiftLightning::strike() {
  Bolt bolt;
  bolt.angle = _range(-0.97 * std::numbers::pi, 0.1 * std::numbers::pi);
  bolt.length = _range(90, 210) * unit();
  bolt.paths = make_bolt(core(), bolt.angle, bolt.length, 1);
  bolt.life = _range(0.28, 0.5);
  bolt.seed = _range(0, 10);
  _bolts.push_back(std::move(bolt));
  ++_strikes;
  queue_redraw();
}

float RiftLightning::strength(const Bolt& b) {
  const double fade = 1 - b.age / b.life;
  // The seed shifts the flicker's phase between bolts. Flicker switches between 1.0 and 0.3, so a
  // bolt halfway through its life shows 0.5 or 0.15.
  const double s = std::sin(75 * (b.age + b.seed));
  const double flicker = 0.65 + 0.35 * (s > 0 ? 1 : s < 0 ? -1 : 0);
  return float(std::max(0.0, fade * flicker));
}

float RiftLightning::flash() const {
  float f = 0;
  for (const auto& b : _bolts) f = std::max(f, strength(b));
  return f;
}

void RiftLightning::_process(double delta) {
  _time += delta;
  for (auto& b : _bolts) b.age += delta;
  std::erase_if(_bolts, [](const Bolt& b) { return b.age >= b.life; });
  _next -= delta;
  while (_next <= 0) {
    strike();
    if (_rng->chance(DOUBLE_CHANCE)) {
      // The timer belongs to this control: freed first, the second bolt never comes.
      tree().add_timer(this, _range(DOUBLE_MIN, DOUBLE_MAX), engine::Repeat::No, [this] { strike(); });
    }
    // Adding the gap keeps the overshoot: at -0.04 a gap of 2.0 leaves 1.96 s. After a long frame
    // the loop may strike more than once.
    _next += _range(GAP_MIN, GAP_MAX);
  }
  queue_redraw();
}

void RiftLightning::_draw(render::Canvas& canvas) {
  const float u = unit();
  struct Stroke {
    float width;
    Color color;
    float alpha;
  };
  static constexpr Stroke STROKES[3] = {
      {12, {0.62f, 0.42f, 1.0f, 1}, 0.2f}, {4.6f, {0.78f, 0.62f, 1.0f, 1}, 0.45f}, {1.8f, {1.0f, 0.97f, 1.0f, 1}, 1.0f}};
  for (const auto& b : _bolts) {
    const float s = strength(b);
    for (const auto& stroke : STROKES) {
      for (const auto& path : b.paths) canvas.draw_polyline(path, stroke.color.with_alpha(stroke.alpha * s), stroke.width * u, true);
    }
  }
  const float breath = float(0.5 + 0.5 * std::sin(1.7 * _time));
  const float f = flash();
  // The discs are nested, with radii of 14 to 58 units, so their light adds up towards the centre.
  for (int i = 0; i < 5; ++i) {
    const float alpha = (0.05f + 0.03f * breath + 0.12f * f) * (1 - 0.17f * i);
    canvas.draw_circle(core(), (14 + 11 * i) * u, {0.9f, 0.7f, 1.0f, alpha});
  }
}

}  // namespace torlune::screens
