#include "screens/start/google_glyph.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "render/canvas.hpp"

namespace torlune::screens {

namespace {

using engine::Vec2;

// The mark on a 48 x 48 design square: a ring about (24, 24) between radius 14.5 and 24, open at
// the upper right between the red arc's end and the blue bar's top edge, cut into four colours
// along the slanted seams of Google's mark. Angles in degrees on screen (0 to the right, growing
// clockwise as y points down); each piece lists its outer arc, then its inner arc back.
constexpr float CENTRE = 24.0f;
constexpr float OUTER = 24.0f;
constexpr float INNER = 14.5f;
constexpr float BAR_TOP = 20.0f;     // the bar's top edge, level with the opening's lower side
constexpr float BAR_BOTTOM = 29.0f;  // ... and its bottom edge

struct Piece {
  float outer_from, outer_to;  // outer arc
  float inner_from, inner_to;  // inner arc, walked back
};
// Red: the top, from the opening over to the upper left.
constexpr Piece RED_ARC{-48.0f, -153.3f, -161.2f, -49.8f};
// Yellow: the left side.
constexpr Piece YELLOW_ARC{206.7f, 153.3f, 161.2f, 198.8f};
// Green: the bottom, round to the lower right.
constexpr Piece GREEN_ARC{153.3f, 48.9f, 56.2f, 161.2f};

float rad(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// Points along an arc, about one every 6 degrees.
void arc(std::vector<Vec2>& out, float radius, float from, float to) {
  const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(to - from) / 6.0f)));
  for (int i = 0; i <= steps; ++i) {
    const float a = rad(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
    out.push_back({CENTRE + radius * std::cos(a), CENTRE + radius * std::sin(a)});
  }
}

std::vector<Vec2> ring_piece(const Piece& p) {
  std::vector<Vec2> out;
  arc(out, OUTER, p.outer_from, p.outer_to);
  arc(out, INNER, p.inner_from, p.inner_to);
  return out;
}

// Blue: the right side below the opening and the bar into the middle.
std::vector<Vec2> blue_piece() {
  std::vector<Vec2> out;
  const float top = std::asin((BAR_TOP - CENTRE) / OUTER) * 180.0f / std::numbers::pi_v<float>;
  const float bottom = std::asin((BAR_BOTTOM - CENTRE) / INNER) * 180.0f / std::numbers::pi_v<float>;
  arc(out, OUTER, GREEN_ARC.outer_to, top);
  out.push_back({CENTRE, BAR_TOP});
  out.push_back({CENTRE, BAR_BOTTOM});
  arc(out, INNER, bottom, GREEN_ARC.inner_from);
  return out;
}

}  // namespace

GoogleGlyph::GoogleGlyph() : Control("GoogleGlyph") {
  set_custom_minimum_size({24, 24});
  set_size({24, 24});
  set_mouse_filter(ui::MouseFilter::Ignore);
}

std::vector<GoogleGlyph::Shape> GoogleGlyph::shapes() {
  return {{RED, ring_piece(RED_ARC)}, {YELLOW, ring_piece(YELLOW_ARC)}, {GREEN, ring_piece(GREEN_ARC)}, {BLUE, blue_piece()}};
}

void GoogleGlyph::_draw(render::Canvas& canvas) {
  // The design square fitted into the control, centred.
  const float side = std::min(size().x, size().y);
  const float k = side / 48.0f;
  const Vec2 at = (size() - Vec2{side, side}) * 0.5f;
  for (const Shape& shape : shapes()) {
    std::vector<Vec2> points;
    points.reserve(shape.points.size());
    for (Vec2 p : shape.points) points.push_back(at + p * k);
    canvas.draw_colored_polygon(points, shape.color);
    // A thin antialiased rim in the same colour softens the edges at 24 px.
    canvas.draw_polyline(points, shape.color, 0.75f, true, true);
  }
}

}  // namespace torlune::screens
