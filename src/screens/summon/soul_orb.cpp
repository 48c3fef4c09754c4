/*
 * Draws an animated crystal ornament whose moving parts all follow one clock, `_t`. `setup` must
 * run first: it fixes the size, colours, detail level and random motes, and creates the two child
 * layers. From then on `_process` feeds `advance`, which moves the clock, places the crystal layer
 * and queues a redraw of everything. The layers keep no picture data of their own; they call back
 * into the orb's const draw methods, so a picture depends just on the clock and the values fixed
 * in `setup`.
 */
#include "screens/summon/soul_orb.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/rng.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "services/game_settings.hpp"

namespace torlune::screens::summon {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Points lie in a unit square that is later scaled to the orb's side. A triangle leaves its fourth
// slot at zero, so loops must stop at `count` or they would pull in the corner (0, 0).
struct Facet {
  int count;
  std::array<Vec2, 4> points;
  float shade;
};
// Shades fall from 0.95 at the upper left to 0.18 at the lower right, which reads as light from
// the upper left. Neighbours repeat the same corner values, (0.5, 0.33) in four facets, so a moved
// corner must change in each of them and in OUTLINE or gaps appear.
constexpr std::array<Facet, 6> FACETS{{
    {3, {{{0.52f, 0.08f}, {0.34f, 0.3f}, {0.5f, 0.33f}}}, 0.95f},
    {3, {{{0.52f, 0.08f}, {0.5f, 0.33f}, {0.67f, 0.28f}}}, 0.7f},
    {4, {{{0.34f, 0.3f}, {0.28f, 0.58f}, {0.48f, 0.62f}, {0.5f, 0.33f}}}, 0.62f},
    {4, {{{0.67f, 0.28f}, {0.5f, 0.33f}, {0.48f, 0.62f}, {0.72f, 0.56f}}}, 0.42f},
    {3, {{{0.28f, 0.58f}, {0.5f, 0.93f}, {0.48f, 0.62f}}}, 0.34f},
    {3, {{{0.72f, 0.56f}, {0.48f, 0.62f}, {0.5f, 0.93f}}}, 0.18f},
}};
constexpr std::array<Vec2, 6> OUTLINE{{{0.52f, 0.08f}, {0.67f, 0.28f}, {0.72f, 0.56f}, {0.5f, 0.93f}, {0.28f, 0.58f}, {0.34f, 0.3f}}};

// `scale` is relative to the full crystal, `tilt` is in radians, and `offset` is added to the
// shade of each facet.
struct Shard {
  Vec2 centre;
  float scale, tilt, offset;
};
constexpr std::array<Shard, 2> SMALL_SHARDS{{{{0.2f, 0.66f}, 0.34f, -0.35f, -0.05f}, {{0.82f, 0.38f}, 0.26f, 0.4f, 0.05f}}};
constexpr std::array<Vec2, 5> TWINKLES{{{0.18f, 0.28f}, {0.82f, 0.22f}, {0.88f, 0.66f}, {0.12f, 0.74f}, {0.5f, 0.06f}}};

// Keeps the alpha of `a` and does not clamp `t`, so callers must pass 0 to 1.
Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a}; }

Vec2 rotate(Vec2 v, float a) { return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; }

float smooth(float s) { return float(std::sin(double(s))); }

// The diamond star of a twinkle: a tall diamond crossed by a wide one.
void cross_star(render::Canvas& c, Vec2 at, float arm, float tall_w, float wide_l, float wide_h, Color color) {
  // The other measures are shares of `arm`: with arm 10 and tall_w 0.2 the tall diamond reaches 10
  // up and down but 2 to each side.
  const Vec2 tall[] = {at + Vec2{0, -arm}, at + Vec2{tall_w * arm, 0}, at + Vec2{0, arm}, at + Vec2{-tall_w * arm, 0}};
  const Vec2 wide[] = {at + Vec2{-wide_l * arm, 0}, at + Vec2{0, wide_h * arm}, at + Vec2{wide_l * arm, 0},
                       at + Vec2{0, -wide_h * arm}};
  c.draw_colored_polygon(tall, color);
  c.draw_colored_polygon(wide, color);
}

// The layers above the orb: each hands its drawing back to the orb.
class OrbLayer : public ui::Control {
 public:
  // The orb passes itself in and owns the layer as a child. The pointer is used unchecked, so a
  // layer must not outlive its orb.
  OrbLayer(const SoulOrb* orb, bool front, std::string name) : Control(std::move(name)), _orb(orb), _front_layer(front) {
    set_mouse_filter(ui::MouseFilter::Ignore);
  }

 protected:
  void _draw(render::Canvas& canvas) override {
    if (_front_layer) _orb->draw_front(canvas);
    else _orb->draw_crystal_layer(canvas);
  }

 private:
  const SoulOrb* _orb;
  bool _front_layer;
};

}  // namespace

SoulOrb::SoulOrb() : Control("SoulOrb") { set_mouse_filter(ui::MouseFilter::Ignore); }

void SoulOrb::setup(const std::string& item_kind, float side, Color color, const std::string& painted) {
  _art = painted.empty() ? nullptr : render::TextureCache::shared().get(painted);
  _kind = item_kind == "crystal" ? "crystal" : "fragment";
  // Alpha is forced to 1 because `mix` hands on the alpha of its first colour; the drawing code
  // then sets its own alpha on the derived colours.
  _base = color.with_alpha(1);
  _glow_color = mix(_base, Color::white(), 0.25f);
  _s = std::max(1.0f, side);
  // Stroke widths are written for a side of 210. At side 105 `_u` is 0.5 and an 8 wide stroke
  // becomes 4.
  _u = _s / 210.0f;
  set_custom_minimum_size({_s, _s});
  set_size({_s, _s});
  set_blend_mode(render::BlendMode::Add);
  _glow_tex = lobby_draw::radial("summon/orb_glow", 128, {{0.0f, Color::white()}, {1.0f, Color{1, 1, 1, 0}}});
  // A repeated call reuses the layers and just resizes them. The crystal is made before the front
  // to keep the back to front order.
  if (!_crystal) {
    _crystal = make_child<OrbLayer>(this, false, "Crystal");
    _front = make_child<OrbLayer>(this, true, "Front");
  }
  _crystal->set_blend_mode(render::BlendMode::Mix);
  _front->set_blend_mode(render::BlendMode::Add);
  // The pivot sits in the middle so that the scaling and turning in `_place_crystal` happen about
  // the centre, not the top left corner.
  for (ui::Control* layer : {_crystal, _front}) {
    layer->set_size({_s, _s});
    layer->set_pivot_offset({_s / 2, _s / 2});
  }
  // `speed` is in climbs per second, so one climb takes from about 4.5 to 10 seconds. `t0` starts
  // each mote at a different point of its climb.
  core::Rng rng(core::Rng::fresh_seed());
  for (Mote& m : _motes) {
    m.x0 = float(rng.randf());
    m.t0 = float(rng.randf());
    m.speed = float(rng.randf_range(0.1, 0.22));
    m.size = float(rng.randf_range(0.6, 1.5));
    m.drift = float(rng.randf_range(-0.05, 0.05));
  }
  auto* settings = services::GameSettings::instance();
  // Without a settings object the level is 2. At level 0 processing stays off and the orb is a
  // still picture at time 0.
  _level = std::clamp(settings ? settings->get_int("light_fx") : 2, 0, 3);
  _t = 0;
  set_process(_level > 0);
  _place_crystal();
  _redraw_all();
}

// Level 3 answers before looking at the index. Level 2 keeps motes whose hundredths of `x0` are
// even: 0.425 gives 42 and stays, 0.375 gives 37 and goes. The choice holds until the next
// `setup`.
bool SoulOrb::mote_shown(int i) const {
  if (_level >= 3) return true;
  if (_level < 2 || i < 0 || i >= MOTE_COUNT) return false;
  return int(std::floor(_motes[size_t(i)].x0 * 100.0f)) % 2 == 0;
}

void SoulOrb::_process(double delta) {
  if (_level <= 0) {
    set_process(false);
    return;
  }
  // While the orb is hidden its clock stands still and no redraws are queued; it resumes where it
  // stopped.
  if (!is_visible_in_tree()) return;
  advance(delta);
}

void SoulOrb::advance(double seconds) {
  if (_level <= 0) return;
  _t += seconds;
  _place_crystal();
  _redraw_all();
}

void SoulOrb::_place_crystal() {
  if (!_crystal) return;
  const float t = float(_t);
  // The offset swings between -9 and +3 units, so the crystal floats slightly high on average. The
  // three sines have different rates, which keeps bob, swell and sway from moving in step.
  _crystal->set_position({0, (6.0f * std::sin(1.5f * t) - 3.0f) * _u});
  const float k = 1.0f + 0.025f * std::sin(1.1f * t);
  _crystal->set_scale({k, k});
  _crystal->set_rotation(0.03f * std::sin(0.7f * t));
}

void SoulOrb::_redraw_all() {
  queue_redraw();
  if (_crystal) _crystal->queue_redraw();
  if (_front) _front->queue_redraw();
}

void SoulOrb::_glow(render::Canvas& c, Vec2 centre, float side, Color color) const {
  c.draw_texture_rect(_glow_tex, {centre - Vec2{side / 2, side / 2}, {side, side}}, false, color);
}

Color SoulOrb::_twinkle_color() const { return mix(_glow_color, Color::white(), 0.55f); }

// Two ramps meet at 0.5: 0.25 is halfway from dark to base, 0.75 halfway from base to light. The
// clamp matters because the passing shine can push a facet's shade above 1.
Color SoulOrb::shade_color(float v) const {
  v = std::clamp(v, 0.0f, 1.0f);
  const Color dark{_base.r * 0.38f, _base.g * 0.38f, _base.b * 0.38f, 1};
  const Color light = mix(_base, Color::white(), 0.62f);
  return v <= 0.5f ? mix(dark, _base, 2 * v) : mix(_base, light, 2 * v - 1);
}

// ==== the orb layer: glows, rays, the ring's back half =========================================

void SoulOrb::draw_orb(render::Canvas& c) const {
  const float t = float(_t);
  const Vec2 centre{_s / 2, _s / 2};
  const float p = 0.85f + 0.15f * std::sin(1.8f * t);
  _glow(c, centre, 2 * 0.66f * _s, _glow_color.with_alpha(0.66f * p));
  _glow(c, centre, 2 * 0.4f * _s, Color{1, 1, 1, 0.14f * p});
  if (_level < 1) return;
  if (_level >= 2) {
    // Eight rays, 45 degrees apart, make a full turn in about 35 seconds. Their tips reach 0.72 of
    // the side from the centre, beyond the control's own edge at 0.5, so clipping the orb would
    // cut them.
    for (int i = 0; i < 8; ++i) {
      const float a = 0.18f * t + float(i) * PI / 4;
      const Vec2 b1 = centre + Vec2{std::cos(a + 0.07f), std::sin(a + 0.07f)} * (0.16f * _s);
      const Vec2 b2 = centre + Vec2{std::cos(a - 0.07f), std::sin(a - 0.07f)} * (0.16f * _s);
      const Vec2 tip = centre + Vec2{std::cos(a), std::sin(a)} * (0.72f * _s);
      const Vec2 ray[] = {b1, tip, b2};
      c.draw_colored_polygon(ray, _glow_color.with_alpha((i % 2 == 0 ? 0.10f : 0.06f) * p));
    }
  }
  _draw_ring(c, false);
}

void SoulOrb::_draw_ring(render::Canvas& c, bool front) const {
  const float t = float(_t);
  // The squash to 0.3 turns the circle into a tilted ellipse. As y grows downwards, angles 0 to PI
  // are the lower, near half, which is why the front starts at 0 and the back at PI.
  c.draw_set_transform({_s / 2, _s / 2}, -0.32f + 0.05f * std::sin(0.5f * t), {1.0f, 0.3f});
  const float r = 0.42f * _s;
  const float start = front ? 0.0f : PI;
  const float span = PI;
  const float q = 0.8f + 0.2f * std::sin(2 * t);
  for (int i = 0; i < RING_PIECES; ++i) {
    const float a0 = start + span * float(i) / RING_PIECES;
    // Each piece runs 0.02 radians into the next so that no seam shows between them.
    const float a1 = start + span * float(i + 1) / RING_PIECES + 0.02f;
    const float m = (a0 + a1) / 2;
    // Around the full circle 1.5 * m advances by 3 * PI, three whole humps of the absolute sine.
    // That gives three travelling bright spots and no jump where the two halves meet.
    const float d = std::pow(std::fabs(std::sin(1.5f * m - 0.8f * t)), 1.4f);
    const float k = (0.18f + 0.82f * d) * q;
    c.draw_arc({0, 0}, r, a0, a1, 3, _glow_color.with_alpha(0.16f * k), 18 * _u, true);
    c.draw_arc({0, 0}, r, a0, a1, 3, _glow_color.with_alpha(0.26f * k), 8 * _u, true);
    c.draw_arc({0, 0}, r, a0, a1, 3, Color{0.92f, 0.97f, 1.0f, 0.34f * k}, 1.6f * _u, true);
  }
  const float theta = std::fmod(1.3f * t, 2 * PI);
  // The comparison lets exactly one of the two halves draw the spark at a given moment, so it
  // passes behind the crystal and then in front.
  if ((theta < PI) == front) _glow(c, Vec2{std::cos(theta), std::sin(theta)} * r, 0.15f * _s, Color{1, 1, 1, 0.95f});
  // `draw_front` goes on to draw twinkles and motes in plain coordinates, so the ring's transform
  // must be cleared here.
  c.draw_set_transform({0, 0});
}

// ==== the crystal layer =========================================================================

void SoulOrb::draw_crystal_layer(render::Canvas& c) const {
  if (_art) {
    c.draw_texture_rect(_art, {{0, 0}, {_s, _s}});
    return;
  }
  if (_kind == "crystal") _draw_wings(c);
  for (const Shard& sh : SMALL_SHARDS) _draw_crystal(c, sh.centre, sh.scale, sh.tilt, sh.offset);
  _draw_crystal(c, {0.5f, 0.5f}, 1.0f, 0.0f, 0.0f);
  if (_kind == "crystal") _draw_star(c);
}

void SoulOrb::_draw_crystal(render::Canvas& c, Vec2 centre, float k, float tilt, float offset) const {
  const bool shine = _level >= 1;
  // The shine repeats every 4.5 seconds. It is active while `h` is below 1.4, the first 1.68
  // seconds; 99 keeps it off at level 0.
  const float h = shine ? float(std::fmod(_t, 4.5) / 1.2) : 99.0f;
  auto place = [&](Vec2 v) { return (centre + rotate((v - Vec2{0.5f, 0.5f}) * k, tilt)) * _s; };
  for (const Facet& f : FACETS) {
    Vec2 g{0, 0};
    for (int i = 0; i < f.count; ++i) g = g + f.points[size_t(i)];
    g = g * (1.0f / float(f.count));
    // The bright band moves from upper left to lower right and fades out 0.14 away from its
    // middle. The first facet's centre averages 0.345, so it peaks at h = 0.545, about 0.65
    // seconds in. The unplaced centre is used, so small shards flash in step with the large
    // crystal.
    const float band = shine && h < 1.4f ? std::max(0.0f, 1.0f - std::fabs((g.x + g.y) / 2 - (h - 0.2f)) / 0.14f) : 0.0f;
    std::array<Vec2, 4> pts{};
    std::array<Color, 4> cols{};
    for (int i = 0; i < f.count; ++i) {
      const Vec2 v = f.points[size_t(i)];
      pts[size_t(i)] = place(v);
      cols[size_t(i)] = shade_color(f.shade + offset + (0.5f - v.y) * 0.22f + 0.45f * band);
    }
    const auto n = size_t(f.count);
    c.draw_polygon(std::span<const Vec2>(pts.data(), n), std::span<const Color>(cols.data(), n));
    c.draw_polyline(std::span<const Vec2>(pts.data(), n), Color{0.88f, 0.96f, 1.0f, 0.55f}, 1.2f * _u, false, true);
  }
  std::array<Vec2, 7> outline{};
  for (size_t i = 0; i < OUTLINE.size(); ++i) outline[i] = place(OUTLINE[i]);
  outline[6] = outline[0];
  c.draw_polyline(outline, Color{0.96f, 0.99f, 1.0f, 0.9f}, 2 * _u, true);
}

void SoulOrb::_draw_wings(render::Canvas& c) const {
  for (const float sigma : {-1.0f, 1.0f}) {
    for (int arm = 0; arm < 2; ++arm) {
      const float a = float(arm);
      // Start, control and end of a quadratic curve, mirrored by `sigma`. The right outer arm runs
      // from (0.53, 0.92) towards (0.9, 0.8) and ends at (0.78, 0.24).
      const Vec2 p0{0.5f + 0.03f * sigma, 0.92f - 0.05f * a};
      const Vec2 p1{0.5f + sigma * (0.4f - 0.08f * a), 0.8f - 0.08f * a};
      const Vec2 p2{0.5f + sigma * (0.28f - 0.06f * a), 0.24f + 0.12f * a};
      std::array<Vec2, 17> curve{};
      for (size_t i = 0; i < curve.size(); ++i) {
        const float k = float(i) / 16.0f;
        const Vec2 p = p0 * ((1 - k) * (1 - k)) + p1 * (2 * (1 - k) * k) + p2 * (k * k);
        curve[i] = p * _s;
      }
      c.draw_polyline(curve, Color{0.62f, 0.38f, 0.08f}, (7 - 2 * a) * _u, true);
      c.draw_polyline(curve, Color{1.0f, 0.8f, 0.34f}, (4.2f - 1.2f * a) * _u, true);
      c.draw_polyline(curve, Color{1.0f, 0.95f, 0.75f}, 1.3f * _u, true);
      const Vec2 end = curve.back();
      const float d = 0.025f * _s;
      const Vec2 diamond[] = {end + Vec2{0, -1.6f * d}, end + Vec2{d, 0}, end + Vec2{0, 0.6f * d}, end + Vec2{-d, 0}};
      c.draw_colored_polygon(diamond, Color{1.0f, 0.8f, 0.34f});
    }
  }
}

void SoulOrb::_draw_star(render::Canvas& c) const {
  cross_star(c, Vec2{0.5f, 0.4f} * _s, 0.07f * _s, 0.22f, 0.8f, 0.18f, Color{1.0f, 0.86f, 0.45f, 0.95f});
}

// ==== the front layer: ring's front half, twinkles, motes ======================================

void SoulOrb::draw_front(render::Canvas& c) const {
  if (_level < 1) return;
  _draw_ring(c, true);
  if (_level < 2) return;
  const float t = float(_t);
  const Color tw = _twinkle_color();
  for (size_t i = 0; i < TWINKLES.size(); ++i) {
    // The negative half of the sine is cut to zero, so each twinkle is dark for at least half its
    // cycle; the step of 1.9 per index staggers them.
    const float sn = std::max(0.0f, smooth(1.7f * t + 1.9f * float(i)));
    const float k = sn * sn;
    if (k < 0.05f) continue;
    cross_star(c, TWINKLES[i] * _s, _s * (0.035f + 0.05f * k), 0.18f, 0.7f, 0.14f, tw.with_alpha(0.9f * k));
  }
  for (int i = 0; i < MOTE_COUNT; ++i) {
    if (!mote_shown(i)) continue;
    const Mote& m = _motes[size_t(i)];
    // The climb wraps from 1 to 0: t0 0.9 and speed 0.2 after one second give 1.1, so 0.1. Doubles
    // keep the step fine when the clock has run for long.
    const float l = float(std::fmod(double(m.t0) + _t * double(m.speed), 1.0));
    const float y = _s * (0.92f - 0.9f * l);
    const float x = _s * (0.15f + 0.7f * m.x0) + 0.03f * _s * std::sin(1.3f * t + 9 * m.x0) + l * m.drift * _s;
    // Brightness is zero at both ends of the climb, which hides the jump from top back to bottom.
    const float f = std::sin(PI * l);
    const float r = 0.014f * _s * m.size;
    _glow(c, {x, y}, 4 * r, tw.with_alpha(0.8f * f));
  }
}

}  // namespace torlune::screens::summon
