// The drawn forms of the projectile styles, used when a style's strip picture is missing. Trails
// lie behind the projectile along -x, fade with their distance and loop by their drift length;
// pulses are sines of the projectile's time.
#include <cmath>

#include "battle/projectile.hpp"

namespace torlune::battle {
namespace {

using engine::Vec2;
using Shape = Projectile::Shape;
using Kind = Projectile::Shape::Kind;
constexpr double PI = 3.14159265358979323846;

// Moves each channel the given share of its way to 1: a channel of 0.4 lightened by 0.7 becomes
// 0.4 + 0.6 * 0.7 = 0.82. A share of 0 changes nothing and 1 gives white.
Rgb lighten(Rgb c, double by) { return {c.r + (1.0 - c.r) * by, c.g + (1.0 - c.g) * by, c.b + (1.0 - c.b) * by}; }
Rgb darken(Rgb c, double by) { return {c.r * (1.0 - by), c.g * (1.0 - by), c.b * (1.0 - by)}; }
constexpr Rgb WHITE{1.0, 1.0, 1.0};
Vec2 v(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// The centre is the single entry of points. ring and arc start from this shape and change its
// kind, so they keep their centre in the same place.
Shape circle(Vec2 at, double r, Rgb c, double a = 1.0) {
  Shape s;
  s.kind = Kind::CIRCLE;
  s.points = {at};
  s.radius = r;
  s.color = c;
  s.alpha = a;
  return s;
}
Shape ring(Vec2 at, double r, Rgb c, double width, double a = 1.0) {
  Shape s = circle(at, r, c, a);
  s.kind = Kind::RING;
  s.width = width;
  return s;
}
Shape polygon(std::vector<Vec2> pts, Rgb c, double a = 1.0) {
  Shape s;
  s.kind = Kind::POLYGON;
  s.points = std::move(pts);
  s.color = c;
  s.alpha = a;
  return s;
}
// The points are stored as given, with no closing segment added. An outline that has to meet its
// start repeats the first point at the end, as the feather's rim and the bubble's body do.
Shape line(std::vector<Vec2> pts, Rgb c, double width, double a = 1.0) {
  Shape s = polygon(std::move(pts), c, a);
  s.kind = Kind::POLYLINE;
  s.width = width;
  return s;
}
// Centred on the projectile itself. Angles are in radians and, with y pointing down, grow
// clockwise on screen.
Shape arc(double r, double from, double to, Rgb c, double width) {
  Shape s = circle({0, 0}, r, c);
  s.kind = Kind::ARC;
  s.from_angle = from;
  s.to_angle = to;
  s.width = width;
  return s;
}

// `count` trail pieces drifting back at `speed` px/s, looping over `length` px: each piece's
// distance behind the projectile and its fade (1 at the projectile, 0 at the end of the loop).
template <class F>
void trail(double time, int count, double speed, double length, F&& piece) {
  for (int i = 0; i < count; ++i) {
    // The product is taken before the division so the spacing stays fractional; i / count alone
    // would be integer 0. With 4 pieces, speed 120 and length 60 at 0.25 s, piece 3 is at 30 + 45
    // = 75, wraps to 15 px and has a fade of 0.75. A piece wraps when it has nearly faded out,
    // which hides its jump back to the front.
    const double d = std::fmod(time * speed + length * i / count, length);
    piece(i, d, 1.0 - d / length);
  }
}

// A wavy strand of `points` points `step` px apart behind the projectile.
Shape strand(double time, int points, double step, double phase_speed, double phase, double swing, double widen,
             Rgb c, double width) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points; ++i) {
    const double x = -step * i;
    // The swing grows along the strand. With a swing of 3, a widen of 1.5 and 10 points, the first
    // point moves up to 3 px and the last up to 3 * (1 + 1.5 * 9 / 10) = 7.05 px.
    const double amp = swing * (1.0 + widen * i / points);
    pts.push_back(v(x, std::sin(time * phase_speed + phase + i * 0.6) * amp));
  }
  return line(std::move(pts), c, width, 0.8);
}

}  // namespace

// Shapes are drawn in the order they are pushed, so trails and glows come before the body and
// highlights last; moving a push_back changes what covers what. A style that matches no branch
// also gives an empty list.
std::vector<Shape> Projectile::drawn_form() const {
  std::vector<Shape> out;
  if (style.empty() || _strip) return out;
  const double t = _time;
  if (style == "orb") {
    trail(t, 5, 120, 46, [&](int, double d, double fade) { out.push_back(circle(v(-d, 0), 4.0 * fade + 1.0, orb_color, 0.6 * fade)); });
    out.push_back(circle({0, 0}, 12.0 * (1.0 + 0.1 * std::sin(t * 20.0)), orb_color, 0.3));
    out.push_back(circle({0, 0}, 8.0, orb_color));
    out.push_back(ring({0, 0}, 8.0, darken(orb_color, 0.5), 1.5));
    out.push_back(circle(v(2.5, -2.5), 3.5, lighten(orb_color, 0.7)));
  } else if (style == "star") {
    const Rgb gold{1.0, 0.85, 0.35}, pale_gold{1.0, 0.95, 0.7}, pale_blue{0.7, 0.85, 1.0}, brown{0.45, 0.3, 0.1};
    trail(t, 6, 130, 60, [&](int i, double d, double fade) {
      const double y = (i % 2 == 0 ? 1 : -1) * 4.0;
      const double r = 2.5 * fade + 0.5;
      out.push_back(polygon({v(-d - r, y), v(-d, y - r), v(-d + r, y), v(-d, y + r)}, pale_gold, fade));
    });
    const double pulse = 1.0 + 0.1 * std::sin(t * 22.0);
    out.push_back(circle({0, 0}, 13.0 * pulse, pale_blue, 0.25));
    out.push_back(circle({0, 0}, 8.0 * pulse, pale_blue, 0.45));
    std::vector<Vec2> star;
    for (int k = 0; k < 8; ++k) {
      // Eight corners 45 degrees apart with radii alternating between 11 and 4 make a star of four
      // points. It turns at 9 radians per second, about 0.7 s for a full turn.
      const double a = t * 9.0 + k * PI / 4.0;
      const double r = k % 2 == 0 ? 11.0 : 4.0;
      star.push_back(v(std::cos(a) * r, std::sin(a) * r));
    }
    out.push_back(polygon(star, gold));
    out.push_back(line(star, brown, 1.2));
    out.push_back(circle({0, 0}, 3.2, WHITE));
  } else if (style == "crystal_arrow") {
    const Rgb green{0.35, 0.9, 0.45}, pale_green{0.75, 1.0, 0.8}, dark_green{0.1, 0.4, 0.15}, brown{0.5, 0.33, 0.15};
    trail(t, 3, 120, 40, [&](int i, double d, double fade) {
      // The three pieces get rows of their own at -5, 0 and 5 px.
      const double y = (i - 1) * 5.0;
      out.push_back(line({v(-d - 8, y), v(-d - 16, y)}, green, 1.5, fade));
    });
    out.push_back(line({v(-20, 0), v(8, 0)}, brown, 2.0));
    out.push_back(polygon({v(-20, 0), v(-26, -5), v(-16, 0), v(-26, 5)}, pale_green));
    out.push_back(polygon({v(16, 0), v(6, -5), v(2, 0), v(6, 5)}, green));
    out.push_back(line({v(16, 0), v(6, -5), v(2, 0), v(6, 5), v(16, 0)}, dark_green, 1.0));
    out.push_back(line({v(4, 0), v(14, 0)}, pale_green, 1.0));
  } else if (style == "wisp") {
    const Rgb dark = darken(CURSE_COLOR, 0.35), pink{1.0, 0.55, 0.85};
    out.push_back(strand(t, 10, 6, 20, 0.0, 3.0, 1.5, dark, 2.0));
    // Half a turn out of phase with the strand above, so the two mirror each other across the
    // flight line and cross wherever they meet it.
    out.push_back(strand(t, 10, 6, 20, PI, 3.0, 1.5, dark, 2.0));
    out.push_back(circle({0, 0}, 11.0 * (1.0 + 0.12 * std::sin(t * 24.0)), CURSE_COLOR, 0.3));
    out.push_back(circle({0, 0}, 7.5, {0.15, 0.05, 0.2}));
    out.push_back(ring({0, 0}, 7.5, pink, 1.5));
    out.push_back(circle(v(2.0, -2.5), 2.0, pink));
  } else if (style == "spore") {
    const Rgb pink{1.0, 0.6, 0.9};
    trail(t, 6, 90, 54, [&](int i, double d, double fade) {
      const double size = i % 2 == 0 ? 3.0 : 2.0;
      // The 54 repeats the loop length passed to trail, so the wobble grows from nothing at the
      // projectile to almost 5 px at the end of the loop. Change both together.
      const double wobble = std::sin(t * 10.0 + i) * (d / 54.0) * 5.0;
      out.push_back(polygon({v(-d, wobble), v(-d + size, wobble), v(-d + size, wobble + size), v(-d, wobble + size)},
                            CURSE_COLOR, fade));
    });
    out.push_back(circle({0, 0}, 9.0 * (1.0 + 0.1 * std::sin(t * 18.0)), CURSE_COLOR, 0.3));
    out.push_back(circle({0, 0}, 6.5, CURSE_COLOR));
    out.push_back(ring({0, 0}, 6.5, OUTLINE_COLOR, 1.2));
    out.push_back(circle(v(1.5, -2.0), 2.0, pink));
    out.push_back(circle(v(-1.5, 1.5), 0.8, WHITE));
  } else if (style == "feather") {
    trail(t, 3, 140, 48, [&](int i, double d, double fade) {
      const double y = (i - 1) * 4.0;
      out.push_back(line({v(-d - 6, y), v(-d - 18, y)}, FEATHER_LIGHT_COLOR, 1.2, fade));
    });
    const double flutter = 1.5 * std::sin(t * 30.0);
    // Flutter widens the front pair of corners while it narrows the rear pair. At its peak of 1.5
    // the front reaches 7.5 px from the axis and the rear 2.5 px, and the vane stays symmetric
    // throughout.
    const std::vector<Vec2> vane = {v(14, 0), v(4, -6 - flutter), v(-12, -4 + flutter), v(-14, 0),
                                    v(-12, 4 - flutter), v(4, 6 + flutter)};
    out.push_back(polygon(vane, FEATHER_COLOR));
    std::vector<Vec2> rim = vane;
    rim.push_back(vane.front());
    out.push_back(line(rim, OUTLINE_COLOR, 1.0));
    out.push_back(line({v(-16, 0), v(12, 0)}, FEATHER_LIGHT_COLOR, 1.0));
    out.push_back(line({v(-14, -3), v(-14, 3)}, CURSE_COLOR, 3.0));
  } else if (style == "bubble") {
    trail(t, 5, 110, 56, [&](int i, double d, double fade) {
      out.push_back(ring(v(-d, (i % 2 == 0 ? 1 : -1) * 3.0), 2.5 * fade + 1.0, WATER_COLOR, 1.0, fade));
    });
    // Added to the width and taken from the height, so the bubble swings between 10.8 by 9.2 px
    // and 9.2 by 10.8 px in radius.
    const double squash = 0.08 * std::sin(t * 22.0);
    std::vector<Vec2> body;
    for (int k = 0; k < 16; ++k) {
      const double a = k * PI / 8.0;
      body.push_back(v(std::cos(a) * 10.0 * (1.0 + squash), std::sin(a) * 10.0 * (1.0 - squash)));
    }
    out.push_back(polygon(body, WATER_COLOR, 0.45));
    // Closed only after the fill has taken its copy, so just the outline carries the repeated
    // corner.
    body.push_back(body.front());
    out.push_back(line(body, DEEP_WATER_COLOR, 1.5));
    out.push_back(arc(7.0, -2.4, -1.2, BREEZE_COLOR, 1.5));
    out.push_back(circle(v(3.0, -4.0), 1.6, WHITE));
    out.push_back(circle(v(-3.0, 3.5), 1.0, WHITE));
  } else if (style == "wind") {
    out.push_back(strand(t, 12, 6, 26, 0.0, 3.0, 0.5, WIND_COLOR, 1.8));
    // The three strands are a third of a turn apart, which makes them weave around the flight line
    // instead of moving together.
    out.push_back(strand(t, 12, 6, 26, 2.0 * PI / 3.0, 3.0, 0.5, BREEZE_COLOR, 1.8));
    out.push_back(strand(t, 12, 6, 26, 4.0 * PI / 3.0, 3.0, 0.5, WIND_COLOR, 1.8));
    trail(t, 4, 120, 60, [&](int i, double d, double fade) {
      out.push_back(circle(v(-d, (i - 1.5) * 3.0), 1.2, WHITE, fade));
    });
    const double spin = t * 18.0;
    out.push_back(arc(11.0, spin, spin + 1.6, BREEZE_COLOR, 1.5));
    // The same arc half a turn further on, so the two always face each other across the core as
    // they spin.
    out.push_back(arc(11.0, spin + PI, spin + PI + 1.6, BREEZE_COLOR, 1.5));
    out.push_back(circle({0, 0}, 7.0, WIND_COLOR));
    out.push_back(circle({0, 0}, 4.0, WHITE));
  } else if (style == "ice") {
    // No drawn form of its own: a pale shard, so a missing strip still shows something.
    const Rgb ice{0.75, 0.92, 1.0};
    out.push_back(polygon({v(12, 0), v(0, -4), v(-10, 0), v(0, 4)}, ice));
    out.push_back(line({v(12, 0), v(0, -4), v(-10, 0), v(0, 4), v(12, 0)}, DEEP_WATER_COLOR, 1.0));
  }
  return out;
}

}  // namespace torlune::battle
