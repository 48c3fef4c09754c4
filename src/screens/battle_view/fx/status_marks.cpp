// The status overlay's own drawing: the shells that lost to a stronger one as ground rings, the
// winning shell where its picture is absent, and a drawn mark for every shown status without its
// loop. t is the overlay's clock; hw its half width, tall the height of its head line.
#include <algorithm>
#include <array>
#include <cmath>

#include "battle/battle_unit.hpp"
#include "render/canvas.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/battle_view/fx/status_visuals.hpp"
#include "screens/kit/overlay_draw.hpp"
#include "services/ui_fonts.hpp"

namespace torlune::screens::fx {

namespace {

constexpr float PI = engine::PI;
constexpr float TAU = engine::TAU;
float f(double v) { return static_cast<float>(v); }
// Only the alpha is clamped, so callers can pass raw sine pulses; the colour channels go through
// as given.
Color rgb_at(float r, float g, float b, double a) { return {r, g, b, f(std::clamp(a, 0.0, 1.0))}; }
Color at(Color c, double a) { return {c.r, c.g, c.b, f(std::clamp(a, 0.0, 1.0))}; }
// Height above the feet is negative here, so y grows downward: angle 0 points right and PI / 2
// points down, and growing angles turn clockwise on screen.
Vec2 dir(double a) { return {f(std::cos(a)), f(std::sin(a))}; }

struct Cached {
  bool ice_looked = false;
  render::TexturePtr ice;
  bool bark_looked = false;
  render::TexturePtr bark;
};
// One store shared by every overlay, built on first use and emptied through clear_mark_pictures.
Cached& pictures() {
  static Cached c;
  return c;
}

render::TexturePtr ice_block() {
  Cached& c = pictures();
  if (!c.ice) c.ice = SkillFx::cached_picture(StatusVisuals::ICE_BLOCK);  // kept once found
  return c.ice;
}

render::TexturePtr bark_picture() {
  Cached& c = pictures();
  // The flag, not the pointer, decides whether to look, so a missing bark picture is asked for
  // once and then stays null until the store is cleared.
  if (!c.bark_looked) {
    c.bark_looked = true;
    c.bark = SkillFx::cached_picture(StatusVisuals::BARK_LOOP);
  }
  return c.bark;
}

}  // namespace

// Replacing the whole struct drops both handles and the looked-up flags, so the next draw searches
// again. It sits outside the unnamed namespace because status_visuals.cpp declares it by hand and
// calls it from clear_caches; a changed signature must be changed there too.
void clear_mark_pictures() { pictures() = Cached{}; }

// k scales the half width and 0.34 flattens the circle into a ring seen at an angle, centred 2
// pixels above the feet. With a half width of 24.2 and k = 1.15 the radii are about 27.8 and 9.5.
void StatusVisuals::_ground_ring(render::Canvas& c, double k, Color color, double width) const {
  const double hw = _half_w;
  std::array<Vec2, 33> pts;
  // The loop runs to 32 inclusive: point 32 lies a full turn on from point 0 and closes the line.
  for (int i = 0; i <= 32; ++i) {
    const Vec2 d = dir(TAU * i / 32.0);
    pts[i] = {f(k * hw * d.x), f(-2 + 0.34 * k * hw * d.y)};
  }
  c.draw_polyline(pts, color, f(width), true);
}

// The centre is halfway up the unit and the vertical radius is 0.62 of its height, so the shell
// sticks out 0.12 of the height at both ends. For a head line at -110 it spans from -123.2 to
// 13.2. The outline is drawn after the fill so that it stays on top.
void StatusVisuals::_bubble(render::Canvas& c, Color fill, Color line) const {
  const Vec2 mid{0, f(_head_y / 2)};
  const Vec2 radii{f(1.45 * _half_w), f(0.62 * -_head_y)};
  c.draw_ellipse(mid, radii, fill, true, -1, false, 24);
  std::array<Vec2, 33> pts;
  for (int i = 0; i <= 32; ++i) pts[i] = mid + dir(TAU * i / 32.0) * radii;
  c.draw_polyline(pts, line, 1.3f, true);
}

// Serves both the bark and the plain shield shell. Bark tries its own picture strip first and
// falls back to a green bubble; the plain shield gets a blue one.
void StatusVisuals::_draw_shield(render::Canvas& c) const {
  const double t = _time, tall = -_head_y;
  if (has(bark)) {
    if (render::TexturePtr pic = bark_picture()) {
      const float fw = f(std::floor(pic->width() / double(BARK_FRAMES))), ph = f(pic->height());
      // 20 frames a second over 24 frames gives a loop of 1.2 seconds.
      const int frame = static_cast<int>(std::floor(20 * t)) % BARK_FRAMES;
      // 2 * 0.62 * tall is the full height of the bubble, so the picture covers the same shell
      // plus 24 pixels. At a height of 110 it is drawn 160.4 pixels high. The lower bound of 1
      // keeps an empty picture from dividing by zero.
      const double scale = (2 * 0.62 * tall + 24) / std::max(1.0f, ph);
      const float w = f(fw * scale), h = f(ph * scale);
      // 95 percent of the picture stands above y = -1 and the rest hangs below the feet line: a
      // height of 160.4 runs from about -153.4 to 7.0.
      c.draw_texture_rect_region(pic, {-w / 2, -1 - 0.95f * h, w, h}, {frame * fw, 0, fw, ph}, {1, 1, 1, 0.9f});
      // Leaves before the bubble and the highlight arc, which belong to the drawn shells only.
      return;
    }
    _bubble(c, rgb_at(0.55f, 0.85f, 0.4f, 0.09 + 0.03 * std::sin(2 * t)), rgb_at(0.8f, 0.9f, 0.5f, 0.5));
  } else {
    _bubble(c, rgb_at(0.5f, 0.8f, 1.0f, 0.1 + 0.03 * std::sin(2 * t)), rgb_at(0.75f, 0.92f, 1.0f, 0.55));
  }
  // A short highlight at the upper left: -2.6 to -1.7 radians ends just left of straight up.
  c.draw_arc({0, f(_head_y / 2)}, f(0.82 * 1.45 * _half_w), -2.6f, -1.7f, 8, rgb_at(1, 1, 1, 0.45), 1.6f, true);
}

// Three bright arcs circle the same ellipse that _bubble uses. Each has 11 points 0.12 radians
// apart, so it covers 1.2 of the 2.09 radians between two starts and leaves a gap of about 0.89.
void StatusVisuals::_draw_reflect(render::Canvas& c) const {
  const Vec2 mid{0, f(_head_y / 2)};
  const Vec2 radii{f(1.45 * _half_w), f(0.62 * -_head_y)};
  c.draw_ellipse(mid, radii, rgb_at(0.9f, 0.92f, 1.0f, 0.06), true, -1, false, 24);
  for (int k = 0; k < 3; ++k) {
    const double start = 2.6 * _time + TAU * k / 3.0;
    std::array<Vec2, 11> pts;
    for (int i = 0; i < 11; ++i) pts[i] = mid + dir(start + 0.12 * i) * radii;
    c.draw_polyline(pts, rgb_at(0.95f, 0.97f, 1.0f, 0.95), 2.8f, true);
    // The angle grows with time, so the last point is the front end of the arc and carries the
    // spark.
    const Vec2 lead = pts.back();
    c.draw_circle(lead, 3, rgb_at(1, 1, 1, 0.95));
    c.draw_line(lead + Vec2{-5, 0}, lead + Vec2{5, 0}, rgb_at(1, 1, 1, 0.8), 1.2f);
    c.draw_line(lead + Vec2{0, -5}, lead + Vec2{0, 5}, rgb_at(1, 1, 1, 0.8), 1.2f);
  }
}

// The loop picture replaces only the ground ring. The arrow towards the taunting unit is drawn
// either way, which is why draw_marks calls this without checking for a loop.
void StatusVisuals::_draw_taunt(render::Canvas& c) const {
  const double t = _time, hw = _half_w;
  if (loop(StatusArtKey::taunt) == nullptr) {
    _ground_ring(c, 1.15, rgb_at(1.0f, 0.45f, 0.25f, 0.5 + 0.3 * std::sin(5 * t)), 1.6);
  }
  battle::BattleUnit* source = taunter();
  if (source == nullptr) return;
  const Vec2 between = source->position - _unit->position;
  const double dist = std::hypot(between.x, between.y);
  // Too near for an arrow. The same test keeps the division below away from a distance of zero.
  if (dist <= 40) return;
  const Vec2 d = between * f(1.0 / dist);
  const Vec2 n{-d.y, d.x};
  const Vec2 from = Vec2{0, f(_head_y / 2)} + d * f(0.9 * hw);
  const Color dash = rgb_at(1.0f, 0.55f, 0.3f, 0.8);
  for (int k = 0; k < 3; ++k) {
    // The dashes sit 9 pixels apart and slide by 0 to 9 pixels, so when the slide wraps, each dash
    // lands where the next one was and the flow looks endless. The farthest dash ends at 18 + 9 +
    // 5 = 32, just where the arrow head begins (34 - 2).
    const Vec2 s = from + d * f(9 * k + std::fmod(20 * t, 9.0));
    c.draw_line(s, s + d * 5.0f, dash, 1.6f);
  }
  const Vec2 tip = from + d * 34.0f;
  const std::array<Vec2, 3> head{tip + d * 5.0f, tip - d * 2.0f + n * 4.0f, tip - d * 2.0f - n * 4.0f};
  c.draw_colored_polygon(head, rgb_at(1.0f, 0.55f, 0.3f, 0.9));
}

// Four particles climb from the feet to about 0.9 of the height, as plus signs or as small rings
// that grow on the way.
void StatusVisuals::_draw_rising(render::Canvas& c, Color color, bool plus) const {
  const double t = _time, hw = _half_w, tall = -_head_y;
  for (int k = 0; k < 4; ++k) {
    // The quarter offsets spread the particles evenly over one climb, which takes about 1.8
    // seconds.
    const double phase = frac(0.55 * t + k / 4.0);
    // The column depends on k alone, so a particle keeps its lane: the fractions are 0.13, 0.5,
    // 0.87 and 0.24 of the width. The sine adds a sway of 3 pixels.
    const Vec2 p{f(lerp(-0.7 * hw, 0.7 * hw, frac(0.37 * k + 0.13)) + 3 * std::sin(TAU * phase + k)),
                 f(-0.9 * tall * phase - 4)};
    // Fading to nothing at the top hides the jump back to the feet.
    const Color col = at(color, 0.9 * (1 - phase));
    if (plus) {
      c.draw_line(p + Vec2{-4, 0}, p + Vec2{4, 0}, col, 2.2f);
      c.draw_line(p + Vec2{0, -4}, p + Vec2{0, 4}, col, 2.2f);
    } else {
      c.draw_arc(p, f(2.2 + 2 * phase), 0, TAU, 10, col, 1.2f, true);
    }
  }
}

void StatusVisuals::_draw_sparkles(render::Canvas& c, Color color) const {
  const double t = _time, hw = _half_w, tall = -_head_y;
  const Vec2 mid{0, f(_head_y / 2)};
  for (int k = 0; k < 5; ++k) {
    const double a = 1.2 * t + TAU * k / 5.0;
    const Vec2 p = mid + Vec2{f(0.9 * hw * std::cos(a)), f(0.45 * tall * std::sin(a))};
    // The arm length swings between 0.5 and 3.5, so a sparkle shrinks but does not vanish; 2 * k
    // keeps the five from pulsing together.
    const float s = f(2 + 1.5 * std::sin(6 * t + 2 * k));
    c.draw_line(p + Vec2{-s, 0}, p + Vec2{s, 0}, at(color, 1), 1.2f);
    c.draw_line(p + Vec2{0, -s}, p + Vec2{0, s}, at(color, 1), 1.2f);
  }
}

void StatusVisuals::_draw_flames(render::Canvas& c) const {
  // x is a share of the half width and y a share of the head line, which is negative: 0.45 at a
  // head line of -110 puts a flame at -49.5. The last two entries are the smaller flames.
  static constexpr std::array<Vec2, 5> BASES{Vec2{-0.55f, 0.45f}, Vec2{0, 0.45f}, Vec2{0.55f, 0.45f},
                                             Vec2{0.605f, 0.64f}, Vec2{-0.12f, 0.62f}};
  for (int k = 0; k < 5; ++k) {
    const Vec2 base{f(BASES[k].x * _half_w), f(BASES[k].y * _head_y)};
    // Stays between 0.5 and 1, so a full-sized flame is 6.5 to 13 pixels high.
    const double flicker = 0.75 + 0.25 * std::sin(11 * _time + 1.7 * k);
    const double size = k < 3 ? 1.0 : 0.8;
    const float h = f(13 * flicker * size), w = f(3.5 * size);
    const std::array<Vec2, 4> outer{base + Vec2{-w, 0}, base + Vec2{0, -h}, base + Vec2{w, 0}, base + Vec2{0, 3}};
    const std::array<Vec2, 3> inner{base + Vec2{-w / 2, 0}, base + Vec2{0, -0.6f * h}, base + Vec2{w / 2, 0}};
    c.draw_colored_polygon(outer, rgb_at(1.0f, 0.5f, 0.12f, 0.85));
    c.draw_colored_polygon(inner, rgb_at(1.0f, 0.9f, 0.4f, 0.9));
  }
}

void StatusVisuals::_draw_drips(render::Canvas& c) const {
  const double tall = -_head_y;
  for (int k = 0; k < 5; ++k) {
    const double phase = frac(0.9 * _time + 0.2 * k);
    // The five columns run from -0.84 to 0.84 of the half width. A drop falls from 0.55 of the
    // height to 0.05: from -60.5 to -5.5 for a height of 110.
    const Vec2 p{f((k - 2) * 0.42 * _half_w), f(0.55 * _head_y + 0.5 * tall * phase)};
    const Color col = rgb_at(0.85f, 0.12f, 0.12f, 1 - 0.6 * phase);
    // The circle is the round belly of the drop and the triangle its pointed top.
    c.draw_circle(p + Vec2{0, 1.8f}, 2.4f, col);
    const std::array<Vec2, 3> tri{p + Vec2{0, -4.2f}, p + Vec2{-2.2f, 1}, p + Vec2{2.2f, 1}};
    c.draw_colored_polygon(tri, col);
  }
}

// Lays the ice picture over the figure, or the hand-drawn block while no picture is found.
void StatusVisuals::_draw_ice(render::Canvas& c) const {
  const render::TexturePtr pic = ice_block();
  if (!pic) {
    _draw_ice_block(c);
    return;
  }
  // The same height formula sizes the ice air and the freeze strips in status_visuals.cpp; keep
  // them equal or the parts of the ice stop fitting together.
  const double H = -1.12 * _head_y + 16;
  // The picture keeps its proportions unless that makes it narrower than 3.2 half widths.
  double W = std::max(H * pic->width() / std::max(1, pic->height()), 3.2 * _half_w);
  double cx = 0;
  const engine::Rect2 box = SkillFx::figure_box(*_unit);
  if (box.size.x > 1) {
    const double wide = 1.18 * box.size.x;
    // A figure too broad for the block widens it, up to 1.25 times the height. With H = 139.2 and
    // W = 120, a box 110 wide gives 129.8, while one 160 wide asks for 188.8 and gets 174.
    if (wide >= W) W = std::min(wide, 1.25 * H);
    cx = box.position.x + box.size.x / 2;
  }
  // The lower edge stays at y = 12 whatever the height, and the alpha breathes by 0.03 around
  // ICE_ALPHA.
  c.draw_texture_rect(pic, {f(cx - W / 2), f(12 - H), f(W), f(H)}, false,
                      {1, 1, 1, f(std::clamp(ICE_ALPHA + 0.03 * std::sin(1.6 * _time), 0.0, 1.0))});
}

void StatusVisuals::_draw_ice_block(render::Canvas& c) const {
  const double t = _time;
  // w is half the width of the block; cut is how far each corner is sliced off.
  const float w = f(1.1 * _half_w), top = f(_head_y - 4), bottom = 4, cut = 9;
  const std::array<Vec2, 8> block{Vec2{-w + cut, top}, Vec2{w - cut, top},    Vec2{w, top + cut},
                                  Vec2{w, bottom - cut}, Vec2{w - cut, bottom}, Vec2{-w + cut, bottom},
                                  Vec2{-w, bottom - cut}, Vec2{-w, top + cut}};
  std::array<Vec2, 8> inner;
  // Scaling by 0.84 pulls the points towards y = 0, so the shift moves the inner outline back to
  // the block's middle: 0.16 of the middle equals 0.08 of top + bottom. With top = -114 and bottom
  // = 4 the shift is -8.8, leaving a margin of 9.44 above and below.
  const float shift = 0.08f * (top + bottom);
  for (std::size_t i = 0; i < block.size(); ++i) inner[i] = block[i] * 0.84f + Vec2{0, shift};
  c.draw_ellipse({0, 1}, {1.35f * w, 6}, rgb_at(0.8f, 0.95f, 1.0f, 0.35), true, -1, false, 24);
  c.draw_ellipse({0, 1}, {w, 3.5f}, rgb_at(1, 1, 1, 0.35), true, -1, false, 24);
  c.draw_colored_polygon(block, rgb_at(0.45f, 0.75f, 1.0f, 0.26));
  c.draw_colored_polygon(inner, rgb_at(0.75f, 0.93f, 1.0f, 0.16));
  // Three slanted glints, each thinner but more opaque than the one before.
  for (int k = 0; k < 3; ++k) {
    const float x = f(lerp(-0.55 * w, 0.65 * w, k / 2.0));
    c.draw_line({x, top + 10}, {x - 14, bottom - 8}, rgb_at(1, 1, 1, 0.2 + 0.06 * k), f(3 - 0.6 * k));
  }
  c.draw_polyline(block, rgb_at(0.88f, 0.98f, 1.0f, 0.9), 2, true, true);
  c.draw_polyline(inner, rgb_at(0.35f, 0.65f, 0.95f, 0.35), 1, true, true);
  // x is a share of w and y the length in pixels. The tip is at top - y, so the spikes stand up
  // from the upper edge.
  static constexpr std::array<Vec2, 4> ICICLES{Vec2{-0.75f, 12}, Vec2{-0.3f, 19}, Vec2{0.2f, 14}, Vec2{0.7f, 21}};
  for (const Vec2 ic : ICICLES) {
    const float x = ic.x * w;
    const std::array<Vec2, 3> tri{Vec2{x - 4, top + 1}, Vec2{x + 0.5f, top - ic.y}, Vec2{x + 4.5f, top + 1}};
    // Shares the left edge and tip with the full spike, giving it one lighter face.
    const std::array<Vec2, 3> half{Vec2{x - 4, top + 1}, Vec2{x + 0.5f, top - ic.y}, Vec2{x - 0.5f, top + 1}};
    c.draw_colored_polygon(tri, rgb_at(0.78f, 0.94f, 1.0f, 0.9));
    c.draw_colored_polygon(half, rgb_at(1, 1, 1, 0.55));
  }
  // side mirrors the crystal, so both lower corners get the same shape pointing outward.
  for (int side = -1; side <= 1; side += 2) {
    const float x2 = f(side * (w + 2)), s = f(side);
    const std::array<Vec2, 3> crystal{Vec2{x2 - 3 * s, bottom - 2}, Vec2{x2 + 8 * s, bottom - 14},
                                      Vec2{x2 + 3 * s, bottom + 2}};
    c.draw_colored_polygon(crystal, rgb_at(0.78f, 0.94f, 1.0f, 0.85));
  }
  for (int k = 0; k < 9; ++k) {
    const double cycle = frac(t * (0.7 + 0.13 * (k % 3)) + 0.31 * k);
    // Brightness and size rise from zero and return to it within a cycle, so its restart cannot be
    // seen.
    const double g = std::sin(PI * cycle);
    // Fractions of multiples of k scatter the glints without random numbers; each keeps its place
    // from frame to frame.
    const Vec2 p{f(lerp(-0.75 * w, 0.75 * w, frac(0.381 * k + 0.11))),
                 f(lerp(top + 8, bottom - 8, frac(0.619 * k + 0.2)))};
    const float s = f((1.8 + 0.7 * (k % 3)) * g);
    // At the start of a cycle the star has no size, and a polygon of identical points is not worth
    // sending.
    if (s <= 0) continue;
    c.draw_circle(p, 0.9f * s, rgb_at(0.85f, 0.96f, 1.0f, 0.22 * g));
    const std::array<Vec2, 8> star{p + Vec2{0, -1.5f * s},       p + Vec2{0.28f * s, -0.28f * s},
                                   p + Vec2{1.5f * s, 0},        p + Vec2{0.28f * s, 0.28f * s},
                                   p + Vec2{0, 1.5f * s},        p + Vec2{-0.28f * s, 0.28f * s},
                                   p + Vec2{-1.5f * s, 0},       p + Vec2{-0.28f * s, -0.28f * s}};
    c.draw_colored_polygon(star, rgb_at(1, 1, 1, 0.9 * g));
  }
  // Motes climb from the bottom of the block to the top; the sine makes them invisible at both
  // ends, where they wrap.
  for (int k = 0; k < 6; ++k) {
    const double cycle = frac(0.35 * t + 0.17 * k);
    const Vec2 p{f(lerp(-0.8 * w, 0.8 * w, frac(0.53 * k + 0.3))), f(lerp(bottom - 4, top + 6, cycle))};
    c.draw_circle(p, 1.1f, rgb_at(0.9f, 0.98f, 1.0f, 0.8 * std::sin(PI * cycle)));
  }
}

void StatusVisuals::_draw_sleep(render::Canvas& c) const {
  for (int k = 0; k < 3; ++k) {
    const double phase = frac(0.45 * _time + k / 3.0);
    // Each letter rises 34 pixels, from 8 below the head line to 26 above it, while it grows and
    // fades out.
    const Vec2 centre{f(0.5 * _half_w + 5 * std::sin(TAU * phase)), f(_head_y + 8 - 34 * phase)};
    const float s = f(3 + 4 * phase);
    // Upper left, upper right, lower left, lower right: joined in this order the points form a Z.
    const std::array<Vec2, 4> z{centre + Vec2{-s, -s}, centre + Vec2{s, -s}, centre + Vec2{-s, s}, centre + Vec2{s, s}};
    c.draw_polyline(z, rgb_at(0.8f, 0.75f, 1.0f, 1 - phase), 1.8f);
  }
}

void StatusVisuals::_draw_stars(render::Canvas& c) const {
  for (int k = 0; k < 3; ++k) {
    const double a = 3.2 * _time + TAU * k / 3.0;
    // A wide, flat orbit, only 5 pixels up and down, reads as a circle around the head.
    const Vec2 centre{f(0.6 * _half_w * std::cos(a)), f(_head_y + 6 + 5 * std::sin(a))};
    std::array<Vec2, 10> star;
    // Ten corners alternate between the outer and inner radius, starting straight up, which makes
    // five points.
    for (int j = 0; j < 10; ++j) star[j] = centre + dir(j * PI / 5 - PI / 2) * (j % 2 == 0 ? 4.5f : 1.9f);
    c.draw_colored_polygon(star, rgb_at(1.0f, 0.9f, 0.25f, 0.95));
  }
}

void StatusVisuals::_draw_fear(render::Canvas& c) const {
  for (int side = -1; side <= 1; side += 2) {
    // The right drop runs half a cycle behind the left one.
    const double phase = frac(1.3 * _time + (side < 0 ? 0.0 : 0.5));
    const Vec2 p{f(0.55 * _half_w * side), f(_head_y + 12 + 14 * phase)};
    const Color col = rgb_at(0.6f, 0.85f, 1.0f, 1 - phase);
    c.draw_circle(p + Vec2{0, 1.5f}, 2, col);
    const std::array<Vec2, 3> tri{p + Vec2{0, -3.5f}, p + Vec2{-1.8f, 0.8f}, p + Vec2{1.8f, 0.8f}};
    c.draw_colored_polygon(tri, col);
  }
  const render::TextStyle style =
      overlay::style(services::UIFonts::body(), 16, rgb_at(0.55f, 0.2f, 0.85f, 0.95 + 0.05 * std::sin(10 * _time)));
  // The backslash breaks up a trigraph: where those are honoured, two question marks and an
  // exclamation mark would turn into a vertical bar. The text shown is two of each sign.
  const float width = overlay::text_width("?\?!!", style);
  overlay::draw_line_text(c, "?\?!!", style, {f(-width / 2 + 0.8 * std::sin(40 * _time)), f(_head_y - 4)});
}

void StatusVisuals::_draw_mute(render::Canvas& c) const {
  const Vec2 centre{f(0.75 * _half_w), f(_head_y + 18 + 1.5 * std::sin(3 * _time))};
  const Color red = rgb_at(0.95f, 0.15f, 0.15f, 0.95);
  c.draw_arc(centre, 7.15f, 0, TAU, 18, red, 2.1f, true);
  c.draw_line(centre + Vec2{-4.9f, 4.9f}, centre + Vec2{4.9f, -4.9f}, red, 2.1f);
}

// Reads the state that _rebuild_marks and _sync_loops left behind and changes none of it. Calls
// made later paint over earlier ones, so their order is the layering.
void StatusVisuals::draw_marks(render::Canvas& c) const {
  if (marks_empty() || !_unit_alive()) return;
  const double t = _time;
  // Shells that lost to a stronger one lie as wider and wider rings on the ground.
  int n = 0;
  for (Shell s : SHELL_ORDER) {
    // n counts losing shells only. If a barrier wins over a shield and an immortal shell, their
    // rings get the factors 1.28 and 1.41.
    if (!shell_on(s) || s == _shell) continue;
    ++n;
    _ground_ring(c, 1.15 + 0.13 * n, at(shell_color(s), 0.5 + 0.15 * std::sin(2.5 * t + n)), 1.4);
  }
  switch (_shell) {
    case Shell::shield:
      if (loop(StatusArtKey::shield) == nullptr) _draw_shield(c);
      break;
    // Bark has no StatusArtKey and hence no loop to test; _draw_shield chooses between picture and
    // bubble.
    case Shell::bark: _draw_shield(c); break;
    case Shell::immortal:
      if (loop(StatusArtKey::immortal) == nullptr) {
        _ground_ring(c, 1.15, rgb_at(1.0f, 0.88f, 0.4f, 0.55 + 0.25 * std::sin(3 * t)), 1.2);
        _bubble(c, rgb_at(1.0f, 0.85f, 0.3f, 0.1 + 0.03 * std::sin(2 * t)), rgb_at(0.78f, 0.58f, 0.05f, 0.55));
      }
      break;
    case Shell::reflect:
      if (loop(StatusArtKey::reflect) == nullptr) _draw_reflect(c);
      break;
    case Shell::barrier:
    case Shell::none: break;
  }
  // The same condition as in _loop_wanted, so the arc and the loop picture appear in the same
  // situations: only with no shell on.
  if (has(cc_immune) && _shell == Shell::none && loop(StatusArtKey::cc_immune) == nullptr) {
    c.draw_arc({0, f(_head_y / 2 + 4)}, f(0.95 * _half_w), 0, TAU, 28,
               rgb_at(0.95f, 0.82f, 0.4f, 0.35 + 0.15 * std::sin(2.5 * t)), 1.2f, true);
  }
  if (has(taunt)) _draw_taunt(c);
  // Counts the particle marks drawn here, not the loop pictures. With regen, poison and cleansed
  // all lacking a picture, the first two use up MAX_PARTICLES and cleansed is left out.
  int particles = 0;
  if (has(regen) && loop(StatusArtKey::regen) == nullptr && particles < MAX_PARTICLES) {
    _draw_rising(c, {0.45f, 1.0f, 0.6f}, true);
    ++particles;
  }
  if (has(poison) && loop(StatusArtKey::poison) == nullptr && particles < MAX_PARTICLES) {
    _draw_rising(c, {0.55f, 0.9f, 0.3f}, false);
    ++particles;
  }
  if (has(cleansed) && loop(StatusArtKey::cleansed) == nullptr && particles < MAX_PARTICLES) {
    _draw_sparkles(c, {0.75f, 1.0f, 0.85f});
    ++particles;
  }
  if (has(burn) && loop(StatusArtKey::burn) == nullptr) _draw_flames(c);
  if (has(bleed) && loop(StatusArtKey::bleed) == nullptr) _draw_drips(c);
  // Freeze has no loop either; _draw_ice finds its own picture or draws the block.
  if (has(freeze)) _draw_ice(c);
  if (has(sleep) && loop(StatusArtKey::sleep) == nullptr) _draw_sleep(c);
  if (has(stun) && loop(StatusArtKey::stun) == nullptr) _draw_stars(c);
  if (has(fear) && loop(StatusArtKey::fear) == nullptr) _draw_fear(c);
  if (has(silence) && loop(StatusArtKey::silence) == nullptr) _draw_mute(c);
}

}  // namespace torlune::screens::fx
