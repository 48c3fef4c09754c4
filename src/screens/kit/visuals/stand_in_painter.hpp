#pragma once
// What the stand-in figures' painters share: figure units and small shaping helpers, the element
// palettes, the painter that draws lit, outlined shapes onto a software canvas, and the looks and
// poses of the two kinds of figure. The humanoids (heroes and upright monsters) are painted in
// stand_in_humanoids.cpp, the other monsters' body plans in stand_in_monsters.cpp, and
// stand_in_art.cpp picks the painter for a frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "render/software_canvas.hpp"
#include "screens/kit/visuals/stand_in_art.hpp"

// Figures are modelled in "figure units": the feet at (0, 0), y growing downward, a standing
// figure about 100 units tall, facing right. Each animation is a pose function of its phase
// t in [0, 1); the painter maps figure units onto the frame and draws every part as a shaded
// shape (per-point colours lit from the upper left) with a dark outline.

namespace torlune::screens::visuals::stand_in {

using render::Color;
using render::Vec2;
using render::Vertex;
inline constexpr float PI = 3.14159265f;
inline constexpr Vec2 LIGHT{-0.55f, -0.83f};

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smooth(float v) {
  v = clamp01(v);
  return v * v * (3 - 2 * v);
}
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
// 0 -> 1 -> 0 over [a, b], peaking at the middle.
inline float bump(float t, float a, float b) {
  if (t <= a || t >= b) return 0;
  return std::sin((t - a) / (b - a) * PI);
}
// Direction of an angle measured from straight down, positive toward the facing side.
inline Vec2 dir(float a) { return {std::sin(a), std::cos(a)}; }
inline Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
inline Color lighten(Color c, float f) { return c.lerp(Color{1, 1, 1, c.a}, f); }
inline Color hex(std::uint32_t v) { return Color::hex(v); }

// ---- palettes -------------------------------------------------------------------------------

struct Palette {
  Color main, accent, trim, glow;
};

enum class Element { Fire, Earth, Wind, Water, Light, Dark };

inline Palette palette(Element e) {
  switch (e) {
    case Element::Fire: return {hex(0xC8402E), hex(0x6E2A22), hex(0xF2B34A), hex(0xFF8A3C)};
    case Element::Earth: return {hex(0x8A6A3E), hex(0x4E6B34), hex(0xC9A56A), hex(0xB8D26A)};
    case Element::Wind: return {hex(0x3FA88E), hex(0x2C5E66), hex(0xDDEFD2), hex(0x8CF0C8)};
    case Element::Water: return {hex(0x3A78C8), hex(0x23406E), hex(0xBFE3F2), hex(0x6CCBFF)};
    case Element::Light: return {hex(0xE8D7A0), hex(0x3B5DA8), hex(0xF6C94C), hex(0xFFF0A0)};
    case Element::Dark: return {hex(0x5B3C86), hex(0x2A1F3D), hex(0xB07CE0), hex(0xC46CFF)};
  }
  return {};
}

// ---- painter --------------------------------------------------------------------------------

class Painter {
 public:
  Painter(render::SoftwareCanvas& canvas, const StandInFrame& f)
      : _c(canvas), _pixel(f.style == StandInFrame::Style::Pixel) {
    _scale = static_cast<float>(f.figure_height / 100.0);
    _origin = {static_cast<float>(f.feet_x), static_cast<float>(f.feet_y)};
    _outline = (_pixel ? 1.0f : 1.7f) / _scale;
    place(0, {0, 0}, 1);
  }
  // The whole figure turned by `rotation` about `pivot` (figure units), then moved by `shift`.
  void place(float rotation, Vec2 pivot, float alpha, Vec2 shift = {}) {
    _alpha = alpha;
    render::Transform2D t = render::Transform2D::make(_origin, 0, {_scale, _scale});
    t = t * render::Transform2D::make(pivot + shift, rotation) * render::Transform2D::make(pivot * -1.0f);
    _c.set_transform(t);
  }
  bool pixel() const { return _pixel; }
  float outline_width() const { return _outline; }

  // A filled outline shape lit from the upper left: each point's colour goes from `dark` to
  // `light` by how much its outward direction faces the light.
  void shape(const std::vector<Vec2>& pts, Color light, Color dark, bool outline = true) {
    if (pts.size() < 3) return;
    Vec2 c{};
    for (Vec2 p : pts) c += p;
    c = c * (1.0f / pts.size());
    // One linear gradient across the shape, lightest on the side facing the light.
    std::vector<Color> cols;
    cols.reserve(pts.size());
    float reach = 1e-4f;
    for (Vec2 p : pts) reach = std::max(reach, std::fabs((p - c).dot(LIGHT)));
    for (Vec2 p : pts) {
      const float k = 0.5f + 0.5f * (p - c).dot(LIGHT) / reach;
      cols.push_back(a(dark.lerp(light, 0.15f + 0.85f * k)));
    }
    // The outline: the shape pushed out from its middle by the outline width, in dark, under it.
    if (outline) {
      std::vector<Vec2> rim;
      rim.reserve(pts.size());
      for (Vec2 p : pts) {
        const Vec2 d = p - c;
        const float len = d.length();
        rim.push_back(len > 1e-4f ? p + d * (_outline / len) : p);
      }
      flat(rim, shade(dark, 0.45f));
    }
    _c.draw_polygon(pts, cols);
  }
  void flat(const std::vector<Vec2>& pts, Color color) {
    if (pts.size() >= 3) _c.draw_colored_polygon(pts, a(color));
  }
  void stroke(const std::vector<Vec2>& pts, Color color, bool closed, float width = 0) {
    _c.draw_polyline(pts, a(color), width > 0 ? width : _outline, false, closed);
  }
  void line(Vec2 p, Vec2 q, Color color, float width) {
    std::vector<Vec2> pts{p, q};
    _c.draw_polyline(pts, a(color), std::max(width, _pixel ? 1.0f / _scale : 0.3f), !_pixel, false);
  }
  // A limb or tapered part: the hull of a circle at `p` (radius rp) and at `q` (radius rq).
  void capsule(Vec2 p, Vec2 q, float rp, float rq, Color light, Color dark) {
    shape(capsule_points(p, q, rp, rq), light, dark);
  }
  static std::vector<Vec2> capsule_points(Vec2 p, Vec2 q, float rp, float rq) {
    Vec2 d = q - p;
    float len = d.length();
    if (len < 1e-3f) d = {0, 1}, len = 1;
    d = d * (1.0f / len);
    const float base = std::atan2(d.y, d.x);
    std::vector<Vec2> pts;
    constexpr int N = 8;
    for (int i = 0; i <= N; ++i) {
      const float ang = base - PI / 2 + PI * i / N;
      pts.push_back(q + Vec2{std::cos(ang), std::sin(ang)} * rq);
    }
    for (int i = 0; i <= N; ++i) {
      const float ang = base + PI / 2 + PI * i / N;
      pts.push_back(p + Vec2{std::cos(ang), std::sin(ang)} * rp);
    }
    return pts;
  }
  static std::vector<Vec2> ellipse_points(Vec2 c, Vec2 r, int n = 20, float rot = 0) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) {
      const float ang = 2 * PI * i / n;
      Vec2 p{std::cos(ang) * r.x, std::sin(ang) * r.y};
      pts.push_back(c + p.rotated(rot));
    }
    return pts;
  }
  void ellipse(Vec2 c, Vec2 r, Color light, Color dark, float rot = 0) { shape(ellipse_points(c, r, 22, rot), light, dark); }
  void dot(Vec2 c, float r, Color color) { flat(ellipse_points(c, {r, r}, 10), color); }
  // A soft round glow: full colour at the centre fading out at the rim.
  void glow(Vec2 c, float r, Color color, float strength) {
    if (strength <= 0.01f || _pixel) {
      if (strength > 0.3f) dot(c, r * 0.45f, lighten(color, 0.4f));
      return;
    }
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    v.push_back({c, {}, a(color.with_alpha(0.85f * strength))});
    constexpr int N = 18;
    for (int i = 0; i < N; ++i) {
      const float ang = 2 * PI * i / N;
      v.push_back({c + Vec2{std::cos(ang), std::sin(ang)} * r, {}, a(color.with_alpha(0))});
      idx.insert(idx.end(), {0u, std::uint32_t(1 + i), std::uint32_t(1 + (i + 1) % N)});
    }
    _c.draw_triangles(std::move(v), std::move(idx));
    dot(c, r * 0.22f, lighten(color, 0.7f).with_alpha(strength));
  }
  void ring(Vec2 c, Vec2 r, Color color, float width, float strength) {
    if (strength <= 0.01f) return;
    auto pts = ellipse_points(c, r, 28);
    _c.draw_polyline(pts, a(color.with_alpha(strength)), width, !_pixel, true);
  }
  void shadow(float width, float strength = 1.0f) {
    if (_pixel) return;
    // Resting on the feet line, so the picture's lowest row stays at the feet.
    const float ry = width * 0.12f;
    flat(ellipse_points({0, 0.8f - ry}, {width, ry}, 18), Color{0, 0, 0, 0.22f * strength});
  }

 private:
  Color a(Color c) const { return c.with_alpha(c.a * _alpha); }
  render::SoftwareCanvas& _c;
  bool _pixel;
  float _scale = 1, _outline = 1, _alpha = 1;
  Vec2 _origin;
};

// ---- humanoids (heroes and upright monsters) -------------------------------------------------

enum class Weapon { None, Sword, Greatsword, Staff, Bow, Daggers, Mace, Scythe, Spear, Claws, Orb };
enum class Head { Bare, Hood, WitchHat, Helm, Circlet, Horns, Halo, Leaves, Wrapped };
enum class Hair { Short, Long, Ponytail, Spiky, None };

struct Look {
  Color skin = hex(0xF1C9A5);
  Color hair = hex(0x6B4A2E);
  Color cloth = hex(0x7080A0);
  Color cloth2 = hex(0x404860);
  Color metal = hex(0xC9D1DC);
  Color glow = hex(0xFFE08A);
  Weapon weapon = Weapon::Sword;
  bool shield = false;
  Head head = Head::Bare;
  Hair hair_style = Hair::Short;
  bool cape = false;
  bool robe = false;
  bool floating = false;  // no legs: a wisp of cloth or flame below the waist
  float build = 1.0f;     // shoulder and limb thickness
  float size = 1.0f;      // overall height factor
  bool glowing_eyes = false;
  bool wings = false;
  bool tail = false;
};

struct Pose {
  Vec2 shift;            // whole body, figure units
  float lean = 0;        // torso, radians (positive leans forward)
  float head_tilt = 0;
  float thigh_f = 0.12f, shin_f = -0.05f, thigh_b = -0.12f, shin_b = -0.08f;
  float arm_f = 0.25f, fore_f = 0.7f, arm_b = -0.2f, fore_b = 0.35f;
  float weapon = 2.5f;   // absolute angle of the weapon
  float glow = 0;        // casting light at the front hand
  float aura = 0;        // ring around the figure
  float fall = 0;        // death: 0 standing .. 1 lying
  float draw = 0;        // bow string pull
  bool front = false;    // facing the viewer
  float wing = 0;        // wing beat -1..1
};

Pose humanoid_pose(std::string_view anim, float t, const Look& look);
void draw_humanoid(Painter& pt, const Look& look, const Pose& p);
Look hero_look(std::string_view id);

// ---- monsters -------------------------------------------------------------------------------

enum class Plan { Humanoid, Beast, Flyer, Blob, Serpent, Crab };
enum Feature : unsigned {
  HORNS = 1, ANTLERS = 2, WINGS = 4, TAIL = 8, SHELL = 16, MANE = 32, TUSKS = 64, EARS = 128, CAP = 256,
  TENTACLES = 512, STINGER = 1024, HOOD = 2048, LEAVES = 4096, FLOAT = 8192, MOTH = 16384,
};

struct MonsterLook {
  std::string_view id;
  Plan plan;
  Element element;
  unsigned features;
  std::uint32_t body;  // main colour
  std::uint32_t belly;
};

struct MonsterPose {
  Vec2 shift;
  float bob = 0;      // -1..1 breathing / hover
  float lunge = 0;    // 0..1 forward strike
  float rear = 0;     // 0..1 rearing up (special)
  float glow = 0;     // 0..1 casting
  float aura = 0;
  float stride = 0;   // leg phase for run
  bool running = false;
  float fall = 0;
  float wing = 0;
};

const MonsterLook* monster_look(std::string_view id);
Look humanoid_monster_look(const MonsterLook& m);
MonsterPose monster_pose(std::string_view anim, float t);
void draw_beast(Painter& pt, const MonsterLook& m, const MonsterPose& p);
void draw_flyer(Painter& pt, const MonsterLook& m, const MonsterPose& p);
void draw_blob(Painter& pt, const MonsterLook& m, const MonsterPose& p);
void draw_serpent(Painter& pt, const MonsterLook& m, const MonsterPose& p);
void draw_crab(Painter& pt, const MonsterLook& m, const MonsterPose& p);

}  // namespace torlune::screens::visuals::stand_in
