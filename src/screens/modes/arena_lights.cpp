/*
 * Computes the stage lights and plays picture strips, both from a clock that advances with each
 * processed frame. For the lights, one pass reads the level, draws the floor tiles, then the back
 * crystals, and adds ripples, sparks and sparkles at level 2 and up. Positions, sizes and
 * opacities are pure functions of the clock and an index, so setting the time reproduces the same
 * picture. Apart from the ripple line, everything goes through one halo helper that stretches a
 * shared glow texture.
 */
#include "screens/modes/arena_lights.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/rng.hpp"
#include "render/canvas.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "services/game_settings.hpp"

namespace torlune::screens::modes {

namespace {

constexpr double TAU = 2 * std::numbers::pi;

// Keeps the fraction in 0 up to 1, for negative input as well: -0.25 gives 0.75.
double wrap01(double v) { return v - std::floor(v); }

}  // namespace

// ==== ArenaLights ===============================================================================

ArenaLights::ArenaLights() : Node2D("ArenaLights") { set_blend_mode(render::BlendMode::Add); }

const render::TexturePtr& ArenaLights::glow() {
  static const render::TexturePtr picture =
      lobby_draw::radial("arena/lights_glow", GLOW_SIZE, {{0.0f, Color::white()}, {1.0f, Color{1, 1, 1, 0}}});
  return picture;
}

int ArenaLights::level() {
  auto* settings = services::GameSettings::instance();
  return settings ? settings->get_int("light_fx") : 2;
}

bool ArenaLights::occupied(Vec2 tile) const {
  // The comparison is exact, so hero spots must be the same constants as the tiles, not recomputed
  // positions.
  return std::any_of(hero_spots.begin(), hero_spots.end(), [tile](Vec2 s) { return s.x == tile.x && s.y == tile.y; });
}

void ArenaLights::_enter_tree() {
  _t = 0;
  // Creates the shared glow picture now instead of during the first draw.
  glow();
  set_process(true);
}

void ArenaLights::_process(double delta) {
  _t += delta;
  queue_redraw();
}

void ArenaLights::_halo(render::Canvas& canvas, Vec2 center, float radius, Color color, float alpha, float squash) const {
  // Squash scales the height alone: below 1 the halo lies flat on the floor, above 1 it stands
  // tall.
  const Vec2 half{radius, radius * squash};
  canvas.draw_texture_rect(glow(), {center - half, half * 2.0f}, false, color.with_alpha(alpha));
}

void ArenaLights::draw_lights(render::Canvas& canvas) const {
  const int lvl = level();
  if (lvl <= 0) return;
  const double t = _t;
  for (size_t i = 0; i < crystal_tiles.size(); ++i) {
    const Vec2 tile = crystal_tiles[i];
    // The pulse runs from 0 to 1, shifted by 1.3 radians per tile so neighbours do not breathe
    // together. Opacity then spans 0.6 to 0.96 on an occupied tile and 0.216 to 0.336 on an empty
    // one.
    const double p = 0.5 + 0.5 * std::sin(2.2 * t + 1.3 * double(i));
    const bool on = occupied(tile);
    _halo(canvas, tile, on ? 46.0f : 30.0f, FOOT_COLOR, float((on ? 0.5 + 0.3 * p : 0.18 + 0.1 * p) * FOOT_GLOW), 0.42f);
    if (!on) continue;
    _halo(canvas, tile, 16, SPARK_COLOR, float((0.45 + 0.3 * p) * FOOT_GLOW), 0.5f);
    if (lvl >= 2) {
      _draw_ripple(canvas, tile, t + 0.7 * double(i));
      _draw_sparks(canvas, tile, t, int(i));
    }
  }
  for (size_t i = 0; i < BACK_CRYSTALS.size(); ++i) {
    const BackCrystal& c = BACK_CRYSTALS[i];
    // The first entry is treated as the central crystal, so the order of the table matters.
    const bool central = i == 0;
    const double b = 0.5 + 0.5 * std::sin(t * (central ? 0.9 : 1.7) + 2.1 * double(i));
    const double a = central ? 0.3 + 0.2 * b : 0.16 + 0.14 * b;
    _halo(canvas, c.center, c.radius * float(1 + 0.1 * b), BACK_COLOR, float(a * BACK_GLOW));
    if (!central) continue;
    _halo(canvas, c.center, 0.45f * c.radius, Color::white(), float((0.25 + 0.25 * b) * BACK_GLOW));
    // Called once per pass from the central crystal, although some sparkle rows sit on the other
    // three.
    if (lvl >= 2) _draw_sparkles(canvas, t);
  }
}

void ArenaLights::_draw_ripple(render::Canvas& canvas, Vec2 center, double time) const {
  const double phase = wrap01(time / RIPPLE_SECONDS);
  const double rho = 10 + 48 * phase;
  std::array<Vec2, RIPPLE_POINTS> points;
  for (int k = 0; k < RIPPLE_POINTS; ++k) {
    // Dividing by one less than the point count puts the last point back on the first, which
    // closes the ring.
    const double a = TAU * double(k) / double(RIPPLE_POINTS - 1);
    points[size_t(k)] = center + Vec2{float(rho * std::cos(a)), float(0.32 * rho * std::sin(a))};
  }
  canvas.draw_polyline(points, FOOT_COLOR.with_alpha(float(0.83 * (1 - phase))), 3, true);
}

void ArenaLights::_draw_sparks(render::Canvas& canvas, Vec2 center, double time, int index) const {
  for (int k = 0; k < SPARKS; ++k) {
    // Each spark has its own speed and start, from 0.35 rises per second for the first to 0.77 for
    // the eighth. It climbs from 6 to 88 units above the tile while shrinking and fading, so the
    // jump back down is unseen.
    const double phase = wrap01(time * (0.35 + 0.06 * k) + 0.19 * k + 0.13 * index);
    const Vec2 at = center + Vec2{float(18 * std::sin(1.6 * time + 1.9 * k + index)), float(-6 - 82 * phase)};
    _halo(canvas, at, float(3.2 * (1 - phase) + 1), SPARK_COLOR, float(0.9 * (1 - phase)));
  }
}

double ArenaLights::sparkle_flash(const Sparkle& row, double time) {
  const double phase = wrap01(time / row.period + row.offset);
  // The sine is positive for half the period and the fifth power narrows that to a short flash.
  // With period 7.4 and offset 0.1 the peak comes near 1.8 s; values below 0.02 count as dark.
  const double f = std::pow(std::max(0.0, std::sin(TAU * phase - 0.6)), 5);
  return f < 0.02 ? 0.0 : f;
}

void ArenaLights::_draw_sparkles(render::Canvas& canvas, double time) const {
  for (const Sparkle& row : SPARKLES) {
    const double f = sparkle_flash(row, time);
    if (f <= 0) continue;
    const float reach = row.reach * float(0.55 + 0.45 * f);
    _halo(canvas, row.position, 1.9f * reach, {0.8f, 0.93f, 1.0f, 1}, float(0.42 * f));
    _halo(canvas, row.position, 0.7f * reach, Color::white(), float(0.9 * f));
  }
  const double s = wrap01(time / SWEEP_SECONDS);
  // The sweep runs for the first 3.6 s of every 9 s. The half sine makes it start and end at zero
  // opacity, brightest midway.
  if (s < 0.4) {
    const double a = s / 0.4;
    const Vec2 at = SWEEP_FROM + (SWEEP_TO - SWEEP_FROM) * float(a);
    _halo(canvas, at, 17, {0.85f, 0.95f, 1.0f, 1}, float(0.3 * std::sin(std::numbers::pi * a)), 1.5f);
  }
}

// ==== StripSprite ===============================================================================

StripSprite::StripSprite(std::string name) : Control(std::move(name)) { set_mouse_filter(ui::MouseFilter::Ignore); }

void StripSprite::_enter_tree() {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_process(_frames > 1);
}

int StripSprite::frames_of(int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  // A 1000 x 128 strip has ratio 7.81 and counts as 8 frames.
  return std::max(1, int(std::floor(double(width) / double(height) + 0.5)));
}

void StripSprite::set_strip(render::TexturePtr strip, double frames_per_second) {
  _texture = std::move(strip);
  _fps = frames_per_second;
  _frames = _texture ? frames_of(_texture->width(), _texture->height()) : 1;
  // Several strips on one screen do not run in step.
  _clock = core::Rng::process().randf_range(0.0, 3.0);
  set_process(_frames > 1);
  queue_redraw();
}

int StripSprite::frame() const {
  if (_frames <= 1) return 0;
  // At clock 1.25 s and 10 frames per second an 8-frame strip shows frame 12 % 8 = 4.
  return int(std::floor(_clock * _fps)) % _frames;
}

void StripSprite::_process(double delta) {
  _clock += delta;
  queue_redraw();
}

void StripSprite::_draw(render::Canvas& canvas) {
  if (!_texture) return;
  // The frame width comes from the count, not the height, so a 1000-wide strip of 8 frames is cut
  // at 125 and stays within the texture.
  const float w = float(_texture->width()) / float(_frames);
  canvas.draw_texture_rect_region(_texture, {{0, 0}, size()}, {{float(frame()) * w, 0}, {w, float(_texture->height())}});
}

}  // namespace torlune::screens::modes
