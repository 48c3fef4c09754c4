/*
 * Plain value types that build on each other: Rect2 is made of two Vec2, Transform2D of three, and
 * xform_rect joins the two; Color stands alone. Operations return new values, apart from the
 * compound assignments. Inputs are not checked unless a method does so itself, so dividing by a
 * zero component follows float rules and gives infinity or NaN. Operator == compares exactly; use
 * is_equal_approx for computed results.
 */
#pragma once
// Small 2D math types shared by the engine, the renderer and the UI: Vec2, Color, Rect2 and
// Transform2D (an affine 2x3 matrix). Header only; float precision like the GPU.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace torlune::engine {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float TAU = 2.0f * PI;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  // Multiplies per component, as a scale does; dot gives the scalar product.
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vec2 operator/(Vec2 o) const { return {x / o.x, y / o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr Vec2& operator*=(Vec2 o) { x *= o.x; y *= o.y; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // The sign tells which side o lies on: (1, 0) cross (0, 1) is 1, and swapping the operands flips
  // it. Parallel vectors give 0.
  constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float length_squared() const { return x * x + y * y; }
  float distance_to(Vec2 o) const { return (o - *this).length(); }
  float angle() const { return std::atan2(y, x); }
  Vec2 normalized() const {
    float l = length();
    // A zero vector stays zero instead of becoming NaN.
    return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
  }
  // Positive angles turn +x towards +y, which looks clockwise with y down: (1, 0) by PI / 2 gives
  // about (0, 1).
  Vec2 rotated(float radians) const {
    float c = std::cos(radians), s = std::sin(radians);
    return {x * c - y * s, x * s + y * c};
  }
  // Perpendicular, turned a quarter to the left in y-down screen space.
  constexpr Vec2 orthogonal() const { return {y, -x}; }
  // t is not clamped, so values outside 0 to 1 extrapolate: from 0 to 10 with t = 1.5 gives 15.
  constexpr Vec2 lerp(Vec2 to, float t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
  Vec2 abs() const { return {std::fabs(x), std::fabs(y)}; }
  Vec2 floor() const { return {std::floor(x), std::floor(y)}; }
  Vec2 round() const { return {std::round(x), std::round(y)}; }
  // The tolerance is absolute and applies to each axis separately; it does not grow with the size
  // of the values.
  bool is_equal_approx(Vec2 o, float eps = 1e-4f) const {
    return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
  }
  static Vec2 from_angle(float radians) { return {std::cos(radians), std::sin(radians)}; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return {v.x * s, v.y * s}; }

// Linear colour with float channels. Channels are not clamped: modulating by 3.0 brightens.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color rgba8(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // 0xRRGGBB or 0xRRGGBBAA when has_alpha.
  static constexpr Color hex(std::uint32_t v, bool has_alpha = false) {
    // Moves the colour into the top three bytes and fills in an opaque alpha, so both forms unpack
    // alike: 0xFF8000 becomes 0xFF8000FF.
    if (!has_alpha) v = (v << 8) | 0xffu;
    return rgba8(int((v >> 24) & 0xff), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff));
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color transparent() { return {0, 0, 0, 0}; }

  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha along with the colour; follow with with_alpha to keep the opacity.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color& operator*=(Color o) { r *= o.r; g *= o.g; b *= o.b; a *= o.a; return *this; }
  constexpr bool operator==(const Color&) const = default;

  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color lerp(Color to, float t) const {
    return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
  }
  bool is_equal_approx(Color o, float eps = 1e-4f) const {
    return std::fabs(r - o.r) <= eps && std::fabs(g - o.g) <= eps && std::fabs(b - o.b) <= eps &&
           std::fabs(a - o.a) <= eps;
  }
  // 8-bit channel, clamped and rounded (for pixels).
  static constexpr std::uint8_t to8(float v) {
    float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128.
    return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
  }
};

// A corner and a size, with position as the minimum corner. Negative sizes are stored as given,
// and has_area is false for them.
struct Rect2 {
  Vec2 position;
  Vec2 size;

  constexpr Rect2() = default;
  constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
  constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}

  constexpr Vec2 end() const { return position + size; }
  constexpr Vec2 center() const { return position + size * 0.5f; }
  constexpr float area() const { return size.x * size.y; }
  constexpr bool has_area() const { return size.x > 0.0f && size.y > 0.0f; }
  // The left and top edges belong to the rectangle, the right and bottom ones do not. Two
  // rectangles side by side therefore never both claim a point on their shared edge.
  constexpr bool has_point(Vec2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
  }
  // Rectangles that only touch do not intersect. A zero-size rectangle strictly inside another
  // does, although intersection then returns an empty one.
  constexpr bool intersects(const Rect2& o) const {
    return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
           position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
  }
  // Overlap of the two rectangles; an empty rectangle when they do not overlap.
  Rect2 intersection(const Rect2& o) const {
    float x0 = std::max(position.x, o.position.x), y0 = std::max(position.y, o.position.y);
    float x1 = std::min(end().x, o.end().x), y1 = std::min(end().y, o.end().y);
    if (x1 <= x0 || y1 <= y0) return Rect2{x0, y0, 0, 0};
    return Rect2{x0, y0, x1 - x0, y1 - y0};
  }
  // An empty rectangle still counts through its position: merging a zero-size one at (0, 0) with 5
  // by 5 at (10, 10) gives 15 by 15 from the origin.
  Rect2 merge(const Rect2& o) const {
    float x0 = std::min(position.x, o.position.x), y0 = std::min(position.y, o.position.y);
    float x1 = std::max(end().x, o.end().x), y1 = std::max(end().y, o.end().y);
    return Rect2{x0, y0, x1 - x0, y1 - y0};
  }
  // A point beyond the right or bottom ends up exactly on that edge, where has_point still answers
  // false.
  Rect2 expand_to(Vec2 p) const {
    float x0 = std::min(position.x, p.x), y0 = std::min(position.y, p.y);
    float x1 = std::max(end().x, p.x), y1 = std::max(end().y, p.y);
    return Rect2{x0, y0, x1 - x0, y1 - y0};
  }
  // Moves all four sides: growing 10 by 10 at (5, 5) by 2 gives 14 by 14 at (3, 3). A negative
  // amount shrinks, and more than half the size makes the size negative.
  constexpr Rect2 grow(float by) const { return Rect2{position - Vec2{by, by}, size + Vec2{by, by} * 2.0f}; }
  constexpr bool operator==(const Rect2&) const = default;
  bool is_equal_approx(const Rect2& o, float eps = 1e-4f) const {
    return position.is_equal_approx(o.position, eps) && size.is_equal_approx(o.size, eps);
  }
};

// Affine transform: columns x and y are the basis, origin the translation.
// Applying it: p' = x * p.x + y * p.y + origin. Composition a * b applies b first.
struct Transform2D {
  Vec2 x{1, 0};
  Vec2 y{0, 1};
  Vec2 origin{0, 0};

  constexpr Transform2D() = default;
  constexpr Transform2D(Vec2 x_, Vec2 y_, Vec2 o) : x(x_), y(y_), origin(o) {}

  // Scale first, then rotate, then translate (the usual node order).
  static Transform2D make(Vec2 position, float rotation = 0.0f, Vec2 scale = {1, 1}) {
    float c = std::cos(rotation), s = std::sin(rotation);
    // Each scale factor multiplies a whole rotated column, which is what applies it before the
    // rotation. With a quarter turn and scale (2, 1), point (1, 0) lands about (0, 2) from
    // position.
    return {Vec2{c, s} * scale.x, Vec2{-s, c} * scale.y, position};
  }
  static constexpr Transform2D translation(Vec2 t) { return {{1, 0}, {0, 1}, t}; }
  static constexpr Transform2D scaling(Vec2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }

  constexpr Vec2 xform(Vec2 p) const { return x * p.x + y * p.y + origin; }
  // Leaves the translation out, for directions and offsets rather than points.
  constexpr Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
  constexpr Transform2D operator*(const Transform2D& o) const {
    // The basis columns are directions, so they skip this transform's translation; o's origin is a
    // point and takes it.
    return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
  }
  // The signed area factor: negative when the transform mirrors, 0 when it flattens everything
  // onto a line or point.
  constexpr float determinant() const { return x.x * y.y - x.y * y.x; }
  Transform2D affine_inverse() const {
    float det = determinant();
    // A flattened transform has no inverse and yields the identity; check determinant first where
    // that matters.
    if (det == 0.0f) return {};
    float idet = 1.0f / det;
    Vec2 ix{y.y * idet, -x.y * idet};
    Vec2 iy{-y.x * idet, x.x * idet};
    Transform2D inv{ix, iy, {}};
    // Needs the inverted basis already in place, since undoing p' = B p + origin puts the origin
    // through it. Scale 2 with origin (10, 0) inverts to scale 0.5 with origin (-5, 0).
    inv.origin = -inv.basis_xform(origin);
    return inv;
  }
  float rotation() const { return std::atan2(x.y, x.x); }
  Vec2 scale() const {
    // A mirror is always reported on y, so scale (-1, 1) without rotation reads back as (1, -1)
    // with a rotation of PI, which describes the same matrix.
    float sign = determinant() < 0.0f ? -1.0f : 1.0f;
    return {x.length(), y.length() * sign};
  }
  // Rectangle covering the transformed rectangle.
  Rect2 xform_rect(const Rect2& r) const {
    Vec2 p0 = xform(r.position);
    // Starts as a zero-size box on one corner and stretches over the other three, because rotation
    // can make any corner the outermost. A unit square turned by 45 degrees gives a box about 1.41
    // wide.
    Rect2 out{p0, {}};
    out = out.expand_to(xform(r.position + Vec2{r.size.x, 0}));
    out = out.expand_to(xform(r.position + Vec2{0, r.size.y}));
    out = out.expand_to(xform(r.end()));
    return out;
  }
  // True when the transform keeps axis-aligned rectangles axis aligned.
  bool is_axis_aligned() const {
    // The first pair matches turns of 0 and 180 degrees, the second 90 and 270, where the axes
    // swap. The tolerance absorbs the rounding left by sin and cos.
    return (std::fabs(x.y) < 1e-6f && std::fabs(y.x) < 1e-6f) || (std::fabs(x.x) < 1e-6f && std::fabs(y.y) < 1e-6f);
  }
  constexpr bool operator==(const Transform2D&) const = default;
  bool is_equal_approx(const Transform2D& o, float eps = 1e-4f) const {
    return x.is_equal_approx(o.x, eps) && y.is_equal_approx(o.y, eps) && origin.is_equal_approx(o.origin, eps);
  }
};

}  // namespace torlune::engine
