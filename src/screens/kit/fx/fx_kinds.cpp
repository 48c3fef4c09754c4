// The fifteen drawn effect kinds: each a formula in the node's progress p, radius R, travel
// vector and colour, drawn anew every frame. "Squashed to k" is a frame scaled by k vertically,
// so circles lie flat on the ground.
#include <algorithm>
#include <array>
#include <cmath>

#include "render/canvas.hpp"
#include "screens/kit/fx/skill_fx.hpp"

namespace torlune::screens::fx {

namespace {

constexpr float PI = engine::PI;
constexpr float TAU = engine::TAU;

float f(double v) { return static_cast<float>(v); }
// The clamp lets callers pass fade formulas that run a little outside 0 to 1.
Color white_at(double a) { return {1, 1, 1, f(std::clamp(a, 0.0, 1.0))}; }
// Replaces the alpha of c; the alpha it came with is dropped, not multiplied in.
Color at(Color c, double a) { return {c.r, c.g, c.b, f(std::clamp(a, 0.0, 1.0))}; }
Vec2 dir(double angle) { return {f(std::cos(angle)), f(std::sin(angle))}; }

// A circle of `points` points (an arc from 0 to 2 pi).
void ring(render::Canvas& c, Vec2 centre, double r, int points, Color color, double width, bool smooth = false) {
  c.draw_arc(centre, f(r), 0.0f, TAU, points, color, f(width), smooth);
}

void square(render::Canvas& c, Vec2 centre, double side, Color color) {
  const float s = f(side);
  c.draw_rect({centre.x - s / 2, centre.y - s / 2, s, s}, color);
}

// The loops below call this again and again and unframe once at the end, so they count on each
// transform replacing the one before. Whatever is drawn after a frame in plain node coordinates
// needs unframe first.
void frame(render::Canvas& c, Vec2 at_pos, double rotation, double squash) {
  c.draw_set_transform(at_pos, f(rotation), {1.0f, f(squash)});
}
void unframe(render::Canvas& c) { c.draw_set_transform({0, 0}); }

// Length and direction of a travel vector; false when it is shorter than 1 pixel.
bool travel(Vec2 to, double& length, Vec2& d) {
  length = std::sqrt(double(to.x) * to.x + double(to.y) * to.y);
  // On false, d is left unset, so a caller must return before using it; the check also keeps the
  // division below away from zero.
  if (length < 1.0) return false;
  d = to * f(1.0 / length);
  return true;
}

// Scales each channel by keep and adds add. Callers pass a pair that sums to 1, which moves the
// colour toward white and cannot overshoot: with 0.45 and 0.55 a channel of 0.2 becomes 0.64.
Color lightened(Color c, double keep, double add, double a) {
  return {f(keep * c.r + add), f(keep * c.g + add), f(keep * c.b + add), f(std::clamp(a, 0.0, 1.0))};
}

// The wind blade: an outer arc and an inner arc through both horns, filled.
void blade(render::Canvas& c, Vec2 centre, double theta, double ro, double h, double s, Color color) {
  // The array is filled exactly: 19 outer points and 17 inner ones. The inner arc leaves out both
  // horns, since the outer arc has already placed them. Changing either count means changing the
  // size too.
  std::array<Vec2, 36> pts;
  std::size_t n = 0;
  for (int i = 0; i <= 18; ++i) pts[n++] = centre + dir(theta - h + 2 * h * i / 18.0) * f(ro);
  // Seen along theta, the horns lie at (tx, ty) and (tx, -ty), and the inner arc is centred s * ro
  // behind the centre. Its radius is the distance from there to a horn, and phi is the angle of
  // that horn. With ro 100, h 1.2 and s 0.3 the radius is about 114.3, so the inner arc reaches
  // 84.3 forward and the blade is 15.7 thick in the middle.
  const double tx = ro * std::cos(h), ty = ro * std::sin(h);
  const Vec2 inner = centre - dir(theta) * f(s * ro);
  const double radius = std::hypot(tx + s * ro, ty);
  const double phi = std::atan2(ty, tx + s * ro);
  // Runs back from the +phi horn to the -phi horn, so the outline closes without crossing itself.
  for (int i = 1; i <= 17; ++i) pts[n++] = inner + dir(theta + phi - 2 * phi * i / 18.0) * f(radius);
  c.draw_colored_polygon(pts, color);
}

}  // namespace

void SkillFx::_draw_ring(render::Canvas& c) const {
  const double p = progress, R = radius;
  const double r = lerp(0.25 * R, R, ease(p, 0.4)), a = 1 - p;
  frame(c, {0, 0}, 0, 0.4);
  ring(c, {0, 0}, r, 40, _faded(a), 6);
  ring(c, {0, 0}, 0.8 * r, 40, _faded(0.7 * a), 3);
  unframe(c);
}

void SkillFx::_draw_converge(render::Canvas& c) const {
  const double p = progress, R = radius;
  // The alpha climbs over the first quarter and then sinks slowly: 0.875 at p = 0.25 and still 0.5
  // at p = 1, so the effect ends while it is visible.
  const double r = lerp(R, 0.15 * R, ease(p, 2)), a = std::min(1.0, 4 * p) * (1 - 0.5 * p);
  ring(c, {0, 0}, r, 36, _faded(0.7 * a), 2);
  for (int i = 0; i < 10; ++i) square(c, dir(TAU * i / 10.0 + 1.5 * p) * f(r), 4, _faded(a));
}

void SkillFx::_draw_burst(render::Canvas& c) const {
  const double p = progress, R = radius;
  // The core radius follows the square of 1 - p, so it collapses early: at half time it is down to
  // 0.055 R.
  const double a = 1 - p, reach = R * ease(p, 0.35), core = 1 - p;
  c.draw_circle({0, 0}, f(0.22 * R * core * core), _faded(a));
  ring(c, {0, 0}, 0.6 * reach, 28, _faded(0.7 * a), 3);
  for (int i = 0; i < 10; ++i) {
    const Vec2 d = dir(TAU * i / 10.0 + 0.2);
    const bool even = i % 2 == 0;
    c.draw_line(d * f(0.35 * reach), d * f(even ? 0.8 * reach : reach), _faded(a), even ? 3.0f : 2.0f);
  }
}

void SkillFx::_draw_beam(render::Canvas& c) const {
  double L;
  Vec2 d;
  if (!travel(to_pos, L, d)) return;
  const double p = progress;
  // The head arrives at p = 0.625, just after the fade has begun at 0.6.
  const double reveal = std::min(1.0, 1.6 * p) * L;
  const double a = 1 - std::max(0.0, p - 0.6) / 0.4;
  // Dashes of 8 pixels repeat every 14. The start shifts by 70 p, wrapped at 14, so the pattern
  // marches five periods forward over the life. The min cuts the last dash off at the head.
  for (double s = fposmod(70 * p, 14); s < reveal; s += 14) {
    c.draw_line(d * f(s), d * f(std::min(s + 8, reveal)), _faded(a), 3);
  }
  square(c, d * f(reveal), 8, _faded(a));
}

void SkillFx::_draw_streak(render::Canvas& c) const {
  double L;
  Vec2 d;
  if (!travel(to_pos, L, d)) return;
  const double p = progress;
  // The head arrives at about p = 0.77; from then on the lines stand still and only fade.
  const double head = L * ease(std::min(1.0, 1.3 * p), 0.6), a = 1 - p;
  for (int i = 0; i < 6; ++i) {
    const Vec2 up{0, -f(14 + 11 * i)};
    // The tail trails by 35 to 45 percent of the path, differing by line, and the max holds it at
    // the start until the head is far enough away.
    const double tail = std::max(0.0, head - L * (0.35 + 0.05 * (i % 3)));
    c.draw_line(up + d * f(tail), up + d * f(head), _faded(a), i % 2 == 0 ? 2.0f : 3.0f);
  }
}

void SkillFx::_draw_rise(render::Canvas& c) const {
  const double p = progress, R = radius;
  for (int i = 0; i < 14; ++i) {
    // Each mote has its own clock: it starts at 0.45 * i / 14 and runs for 0.55 of the life. The
    // last one (i = 13) starts at about 0.42 and is done at 0.97, so none is cut off by the end of
    // the node.
    const double t = std::clamp((p - 0.45 * i / 14.0) / 0.55, 0.0, 1.0);
    if (t <= 0 || t >= 1) continue;
    const float side = i % 3 == 0 ? 4.0f : 3.0f;
    // The sine of the index serves as a fixed scatter. Nothing is stored between frames, so a real
    // random number here would make the motes jump about.
    c.draw_rect({f(0.6 * R * std::sin(7.3 * i)), f(-t * (45 + 8 * (i % 4))), side, side}, _faded(1 - t));
  }
}

void SkillFx::_draw_swirl(render::Canvas& c) const {
  const double p = progress, R = radius;
  const double a = 1 - ease(p, 2), spin = 1.6 * TAU * p, lift = -18 * p;
  for (int i = 0; i < 3; ++i) {
    const double r = R * (0.55 + 0.22 * i) * (0.6 + 0.4 * ease(p, 0.4));
    // The three arcs start a third of a turn apart and spin 1.6 turns over the life; each also has
    // its own radius and height.
    const double start = spin + TAU * i / 3.0, end = start + 0.9 * PI;
    frame(c, {0, f(lift - 10 * i)}, 0, 0.45);
    c.draw_arc({0, 0}, f(r), f(start), f(end), 16, _faded(a), i == 1 ? 4.0f : 3.0f);
    square(c, dir(end) * f(r), 6, _faded(a));
  }
  unframe(c);
}

void SkillFx::_draw_drops(render::Canvas& c) const {
  const double p = progress, R = radius;
  // One drop for every 3 pixels of radius, within 5 to 18: R = 30 gives 10 drops, R = 54 and above
  // gives 18.
  const int count = std::clamp(static_cast<int>(std::floor(R / 3)), 5, 18);
  for (int i = 0; i < count; ++i) {
    // The upper limit is 1.1 and not 1 because t carries two phases: 0 to 1 is the fall, 1 to 1.1
    // the splash on the ground.
    const double t = std::clamp((p - 0.45 * i / count) / 0.5, 0.0, 1.1);
    if (t <= 0) continue;
    const double x = 0.7 * R * std::sin(5.1 * i), ground = -2 - 4 * (i % 3);
    if (t < 1) {
      // Squaring t makes the drop speed up as it falls.
      const double y = lerp(-105 + 8 * (i % 4), ground, t * t);
      c.draw_rect({f(x - 1), f(y - 6), 3, 7}, _faded(0.9));
      c.draw_rect({f(x - 1), f(y - 6), 1, 2}, white_at(0.9));
    } else {
      // Stretches the last tenth of t to 0 to 1, which both spreads the two splash pixels and
      // fades them.
      const double s = 10 * (t - 1);
      if (s >= 1) continue;  // the splash has faded out
      c.draw_rect({f(x - 3 - 4 * s), f(ground - 2), 2, 2}, _faded(1 - s));
      c.draw_rect({f(x + 2 + 4 * s), f(ground - 2), 2, 2}, _faded(1 - s));
    }
  }
}

void SkillFx::_draw_splash(render::Canvas& c) const {
  const double p = progress, R = radius;
  const double a = 1 - p * p;
  for (int i = 0; i < 12; ++i) {
    const double speed = R * (1.6 + 0.5 * (i % 3));
    // Twelve directions fan out over 1.4 pi around straight up, so the outermost ones start
    // slightly downward. The 90 p * p term pulls every square down like gravity.
    const Vec2 at_pos = dir(-PI / 2 + (i / 11.0 - 0.5) * 1.4 * PI) * f(speed * p) + Vec2{0, f(90 * p * p)};
    square(c, at_pos, i % 3 == 0 ? 4 : 3, _faded(a));
  }
  ring(c, {0, 0}, 0.5 * R * (0.4 + p), 20, white_at(0.6 * a), 2);
}

void SkillFx::_draw_wave(render::Canvas& c) const {
  const double p = progress, R = radius;
  const double a = 1 - ease(p, 3), rise = ease(p, 0.5);
  for (int i = 0; i < 4; ++i) {
    const double r = R * (1 - 0.12 * i) * (0.6 + 0.4 * rise);
    frame(c, {f(3 * std::sin(4 * PI * p + i)), f(-rise * (20 + 24 * i))}, 0, 0.32);
    // With y pointing down, 0 to pi is the near half of the flat circle. It is drawn strong and
    // the far half faint, which gives the ring depth.
    c.draw_arc({0, 0}, f(r), 0, PI, 20, _faded(a * (0.9 - 0.15 * i)), i == 0 ? 5.0f : 3.0f);
    c.draw_arc({0, 0}, f(r), PI, TAU, 20, _faded(0.35 * a), 2);
  }
  unframe(c);
  for (int i = 0; i < 8; ++i) {
    // The foam rides on the top ring: 92 is that ring's full rise, 20 + 24 * 3. Change the ring
    // spacing or count and this number has to follow.
    square(c, {f((i / 7.0 - 0.5) * 1.3 * R), f(-92 * rise + 3 * std::sin(14 * p + 1.7 * i))}, 4, white_at(a));
  }
}

void SkillFx::_draw_crescent(render::Canvas& c) const {
  double L;
  Vec2 d;
  if (!travel(to_pos, L, d)) return;
  const double p = progress, R = radius;
  const double theta = std::atan2(d.y, d.x);
  // The blade arrives at about p = 0.87, when the fade that starts at 0.78 is already under way.
  const double fly = ease(std::min(1.0, 1.15 * p), 0.7), fade = 1 - smoothstep(0.78, 1, p);
  // Nine copies, drawn from the oldest ghost to the head, so the head lies on top. A ghost trails
  // by up to about a fifth of the path and is held at the start until the blade has moved that
  // far.
  for (int g = 8; g >= 0; --g) {
    const double t = g / 9.0;
    const Vec2 head = d * f(L * std::max(0.0, fly - 0.22 * t));
    const double alpha = fade * std::pow(1 - t, 2.2), r = R * (1 - 0.3 * t);
    blade(c, head, theta, 1.14 * r, 1.2, 0.3, _faded(0.14 * alpha));
    blade(c, head, theta, r, 1.2, 0.3, _faded(0.62 * alpha));
    // The bright core is drawn for the head alone; its larger s makes it thicker than the blade
    // beneath it.
    if (g == 0) blade(c, head + d * f(0.04 * r), theta, 0.97 * r, 1.15, 0.52, lightened(color, 0.45, 0.55, 0.9 * alpha));
  }
}

void SkillFx::_draw_notes(render::Canvas& c) const {
  const double p = progress, R = radius;
  const double fade = 1 - smoothstep(0.75, 1, p);
  constexpr Color CREAM{1, 1, 0.9f, 1};
  for (int i = 0; i < 14; ++i) {
    // Steps of 2.399 radians keep the 14 marks from lining up, and the fraction of 0.618 * i
    // varies their distance between 0.75 and 1.3. Both depend on the index alone, so a mark keeps
    // its path from frame to frame.
    const double sigma = 2.399 * i;
    const double t = std::clamp(1.15 * p - 0.045 * i, 0.0, 1.0);
    const double ring_k = 0.75 + 0.55 * frac(0.618 * i), out = 1 + 0.45 * ease(t, 0.6);
    const Vec2 pos{f(1.45 * R * std::cos(sigma) * ring_k * out + 4 * std::sin(5 * t + sigma)),
                   f(-1.35 * R + 1.7 * R * std::sin(sigma) * ring_k * out - 22 * t + 3 * std::cos(4 * t + sigma))};
    const double alpha = std::pow(std::sin(PI * t), 1.4) * fade;
    if (alpha <= 0.01) continue;
    // Every third mark is a flat spinning disc. The others are notes with a head and a stem, and
    // those with i % 3 == 1 get a flag as well.
    if (i % 3 == 0) {
      frame(c, pos, sigma + 5 * t, 0.45);
      c.draw_circle({0, 0}, 5, _faded(0.9 * alpha));
      c.draw_circle({0, 0}, 2.4f, white_at(0.7 * alpha));
      unframe(c);
      continue;
    }
    c.draw_circle(pos, 9, _faded(0.18 * alpha));
    const Color cream = at(CREAM, alpha);
    // Set directly because the tilted head is also stretched sideways, which frame cannot do. The
    // transform is cleared before the stem, whose points are relative to the untilted position.
    c.draw_set_transform(pos, -0.4f, {1.25f, 0.9f});
    c.draw_circle({0, 0}, 3.6f, cream);
    unframe(c);
    c.draw_line(pos + Vec2{4, -1}, pos + Vec2{4, -13}, cream, 1.8f, true);
    if (i % 3 == 1) {
      const std::array<Vec2, 3> flag{pos + Vec2{4, -13}, pos + Vec2{9, -10}, pos + Vec2{8, -6}};
      c.draw_polyline(flag, cream, 1.8f, true);
    }
  }
}

void SkillFx::_draw_glowrings(render::Canvas& c) const {
  const double p = progress, R = radius;
  const double fade = 1 - smoothstep(0.75, 1, p);
  frame(c, {0, 0}, 0, 0.36);
  // The faint discs overlap, so their alphas add up toward the middle and make a soft glow.
  for (int k = 0; k < 4; ++k) c.draw_circle({0, 0}, f(R * (0.5 - 0.1 * k)), _faded(0.07 * fade));
  for (int k = 0; k < 3; ++k) {
    // Ring k starts at p = 0.25 * k / 1.4, that is at 0, 0.18 and 0.36. The last one only gets to
    // t = 0.9, and the shared fade hides the remainder.
    const double t = std::clamp(1.4 * p - 0.25 * k, 0.0, 1.0);
    if (t <= 0) continue;
    const double r = lerp(0.2 * R, R * (1 + 0.25 * k), ease(t, 0.5)), alpha = (1 - t) * fade;
    // Three strokes on one circle, from wide and faint to thin and white, read as a glowing line.
    ring(c, {0, 0}, r, 56, _faded(0.2 * alpha), 14, true);
    ring(c, {0, 0}, r, 56, _faded(0.55 * alpha), 7, true);
    ring(c, {0, 0}, r, 56, white_at(0.9 * alpha), 2, true);
  }
  unframe(c);
}

void SkillFx::_draw_tornado(render::Canvas& c) const {
  const double p = progress, R = radius;
  // The picture is preferred and the drawn funnel below is the fallback. Asking every frame is
  // cheap, because a miss is remembered too.
  if (const render::TexturePtr tex =
          cached_picture(R >= 50 ? "assets/effects/tornado_big.png" : "assets/effects/tornado_small.png")) {
    const float cell = f(tex->height());
    const int count = std::max(1, tex->width() / std::max(1, tex->height()));
    // Runs through 13.5 cells over the life and wraps, whatever number of square cells the picture
    // holds.
    const int shown = static_cast<int>(std::floor(13.5 * p)) % count;
    const double grow = ease(std::min(1.0, 5 * p), 0.5), fade = 1 - smoothstep(0.75, 1, p);
    const float side = f(2.9 * R * grow);
    // The square stands on the node's position and grows upward from it.
    c.draw_texture_rect_region(tex, {-side / 2, -side, side, side}, {shown * cell, 0, cell, cell},
                               white_at(fade * strip_alpha));
    return;
  }
  const double grow = ease(std::min(1.0, 4 * p), 0.5), fade = 1 - smoothstep(0.72, 1, p);
  const double H = 2.9 * R * grow, spin = 7 * TAU * p, b = 0.1 * R;
  // The second layer is a narrower funnel inside the first, turned 2 radians on and spinning 12
  // percent faster.
  for (int layer = 0; layer < 2; ++layer) {
    const double scale = layer == 0 ? 1.0 : 0.62;
    for (int j = 0; j < 16; ++j) {
      const double t = j / 15.0;
      // The power keeps the funnel slim low down: at half height the radius is about 0.45 R, not
      // 0.55 R.
      const double rx = lerp(b, R, std::pow(t, 1.35)) * scale;
      const double start = spin * (1 + 0.12 * layer) + 6.5 * t + 2 * layer;
      const double alpha = fade * (0.3 + 0.5 * std::sin(PI * t)) * (layer == 0 ? 0.55 : 0.85);
      // The sway is a share of the layer's radius, so the top swings widely while the foot hardly
      // moves.
      frame(c, {f(0.12 * rx * std::sin(11 * p + 5 * t)), f(-t * H)}, 0, 0.3);
      c.draw_arc({0, 0}, f(rx), f(start), f(start + 1.15 * PI), 14, _faded(0.2 * alpha), 9, true);
      c.draw_arc({0, 0}, f(rx), f(start), f(start + 1.15 * PI), 14, _faded(0.45 * alpha), 4.5f, true);
      c.draw_arc({0, 0}, f(rx), f(start + 0.15 * PI), f(start + 0.9 * PI), 12, white_at(0.55 * alpha), 1.8f, true);
    }
  }
  frame(c, {0, 0}, 0, 0.32);
  c.draw_circle({0, 0}, f(0.45 * R), _faded(0.12 * fade * grow));
  for (int k = 0; k < 12; ++k) {
    // Each speck climbs and wraps from the top back to the foot. The sine in its alpha is near
    // zero at both ends, which hides the jump.
    const double t = fposmod(k / 12.0 + 1.4 * p, 1);
    const double rr = 1.08 * lerp(b, R, std::pow(t, 1.35));
    const double angle = 1.5 * spin + 1.9 * k;
    const double alpha = fade * std::sin(PI * t) * grow;
    frame(c, {f(rr * std::cos(angle)), f(-t * H + 0.3 * rr * std::sin(angle))}, angle, 0.45);
    c.draw_circle({0, 0}, 4.6f, _faded(0.9 * alpha));
    c.draw_circle({0, 0}, 2, white_at(0.8 * alpha));
  }
  unframe(c);
}

void SkillFx::_draw_chain(render::Canvas& c) const {
  double L;
  Vec2 d;
  if (!travel(to_pos, L, d)) return;
  const double p = progress;
  const double theta = std::atan2(d.y, d.x);
  // The chain is fully out at p = 0.4, holds, and fades from 0.78.
  const double reveal = ease(std::min(1.0, p / 0.4), 0.6) * L, alpha = 1 - smoothstep(0.78, 1, p);
  // The links and glow have fixed colours; the node's own colour shows only in the core of the
  // tip.
  const Color dark = at({0.14f, 0.06f, 0.24f, 1}, alpha), metal = at({0.86f, 0.8f, 0.98f, 1}, alpha);
  const Vec2 end = d * f(reveal);
  c.draw_line({0, 0}, end, at({0.62f, 0.3f, 1.0f, 1}, 0.2 * alpha), 12, true);
  c.draw_line({0, 0}, end, at({0.7f, 0.42f, 1.0f, 1}, 0.3 * alpha), 6, true);
  // Only whole links of 6.4 pixels are drawn: 100 pixels of reveal give 15. The rest, under one
  // link, is bridged by the glow lines and the tip.
  const int links = static_cast<int>(std::floor(reveal / 6.4));
  for (int i = 0; i < links; ++i) {
    const Vec2 centre = d * f(6.4 * i + 3.2);
    // Even links are seen from the front as flattened rings, odd ones edge-on as bars, each with a
    // dark stroke beneath the metal one as its outline.
    if (i % 2 == 0) {
      frame(c, centre, theta, 0.56);
      ring(c, {0, 0}, 4.4, 16, dark, 2.8, true);
      ring(c, {0, 0}, 4.4, 16, metal, 1.5, true);
      c.draw_arc({0, 0}, 4.4f, 1.1f * PI, 1.6f * PI, 4, white_at(alpha), 0.9f, true);
    } else {
      frame(c, centre, theta, 1);
      c.draw_line({-4.2f, 0}, {4.2f, 0}, dark, 3.2f);
      c.draw_line({-3.6f, 0}, {3.6f, 0}, metal, 1.7f);
    }
  }
  frame(c, end, theta, 1);
  const std::array<Vec2, 4> outer{Vec2{11.5f, 0}, Vec2{0, -6}, Vec2{-5.5f, 0}, Vec2{0, 6}};
  const std::array<Vec2, 4> inner{Vec2{9, 0}, Vec2{0, -4}, Vec2{-3.5f, 0}, Vec2{0, 4}};
  c.draw_colored_polygon(outer, dark);
  c.draw_colored_polygon(inner, lightened(color, 0.5, 0.5, alpha));
  unframe(c);
}

}  // namespace torlune::screens::fx
