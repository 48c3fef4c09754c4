#include "screens/kit/visuals/stand_in_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "render/software_canvas.hpp"

// Figures are modelled in "figure units": the feet at (0, 0), y growing downward, a standing
// figure about 100 units tall, facing right. Each animation is a pose function of its phase
// t in [0, 1); the painter maps figure units onto the frame and draws every part as a shaded
// shape (per-point colours lit from the upper left) with a dark outline.

namespace torlune::screens::visuals {
namespace {

using render::Color;
using render::Vec2;
using render::Vertex;
constexpr float PI = 3.14159265f;
constexpr Vec2 LIGHT{-0.55f, -0.83f};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float smooth(float v) {
  v = clamp01(v);
  return v * v * (3 - 2 * v);
}
float mix(float a, float b, float t) { return a + (b - a) * t; }
// 0 -> 1 -> 0 over [a, b], peaking at the middle.
float bump(float t, float a, float b) {
  if (t <= a || t >= b) return 0;
  return std::sin((t - a) / (b - a) * PI);
}
// Direction of an angle measured from straight down, positive toward the facing side.
Vec2 dir(float a) { return {std::sin(a), std::cos(a)}; }
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Color lighten(Color c, float f) { return c.lerp(Color{1, 1, 1, c.a}, f); }
Color hex(std::uint32_t v) { return Color::hex(v); }

// ---- palettes -------------------------------------------------------------------------------

struct Palette {
  Color main, accent, trim, glow;
};

enum class Element { Fire, Earth, Wind, Water, Light, Dark };

Palette palette(Element e) {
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

Pose humanoid_pose(std::string_view anim, float t, const Look& look) {
  Pose p;
  const float s = std::sin(2 * PI * t);
  const bool ranged = look.weapon == Weapon::Staff || look.weapon == Weapon::Bow || look.weapon == Weapon::Orb;
  p.shift.y = -s * 1.1f;
  p.arm_f += s * 0.05f;
  p.arm_b -= s * 0.04f;
  p.wing = s;
  if (look.weapon == Weapon::Staff || look.weapon == Weapon::Orb) p.weapon = 3.05f, p.arm_f = 0.5f, p.fore_f = 1.3f;
  if (look.weapon == Weapon::Bow) p.weapon = 3.1f, p.arm_f = 0.35f, p.fore_f = 0.9f;
  if (look.weapon == Weapon::Daggers) p.weapon = 1.9f, p.arm_b = 0.3f, p.fore_b = 1.2f;
  if (look.weapon == Weapon::Spear || look.weapon == Weapon::Scythe) p.weapon = 3.0f, p.arm_f = 0.45f, p.fore_f = 1.25f;
  if (look.floating) p.shift.y -= 6 + s * 2.0f;
  if (anim == "idle_front") {
    p.front = true;
  } else if (anim == "run") {
    const float r = std::sin(2 * PI * t), c = std::cos(2 * PI * t);
    p.lean = 0.2f;
    p.thigh_f = 0.65f * r;
    p.thigh_b = -0.65f * r;
    p.shin_f = p.thigh_f - 0.55f * (1 + c) * 0.5f - 0.2f;
    p.shin_b = p.thigh_b - 0.55f * (1 - c) * 0.5f - 0.2f;
    p.arm_f = -0.55f * r + 0.2f;
    p.arm_b = 0.55f * r;
    p.fore_f = p.arm_f + 1.1f;
    p.fore_b = p.arm_b + 1.0f;
    p.shift.y = -std::fabs(r) * 3.0f;
    if (!ranged) p.weapon = 2.0f;
  } else if (anim == "attack" || anim == "special" || anim == "ultimate") {
    const bool special = anim == "special", ult = anim == "ultimate";
    const float wind = smooth(t / 0.38f), hit = smooth((t - 0.38f) / 0.2f), back = smooth((t - 0.62f) / 0.38f);
    const float k = wind * (1 - back);
    if (ranged) {
      p.arm_f = mix(p.arm_f, 1.6f, k);
      p.fore_f = mix(p.fore_f, 1.75f, k);
      p.lean = mix(0, -0.12f, wind) * (1 - back) + 0.12f * hit * (1 - back);
      if (look.weapon == Weapon::Bow) {
        p.arm_b = mix(p.arm_b, 1.45f, k);
        p.fore_b = mix(p.fore_b, 1.55f, k) - 1.2f * wind * (1 - hit);
        p.weapon = mix(3.1f, 1.57f, k);
        p.draw = wind * (1 - hit);
      } else {
        p.weapon = mix(p.weapon, 2.35f, k);
        p.arm_b = mix(p.arm_b, special || ult ? 2.6f : 0.6f, k);
        p.fore_b = mix(p.fore_b, special || ult ? 2.9f : 0.9f, k);
      }
      p.glow = wind * (1 - back) * (ult ? 1.6f : special ? 1.25f : 1.0f);
    } else {
      p.arm_f = mix(mix(p.arm_f, -2.7f, wind), -4.5f, hit);
      p.arm_f = mix(p.arm_f, 0.25f + (p.arm_f - 0.25f) * 0.0f, back);
      p.fore_f = p.arm_f + mix(0.4f, 0.1f, hit);
      p.weapon = mix(mix(p.weapon, -2.9f, wind), -4.55f, hit);
      p.weapon = mix(p.weapon, look.weapon == Weapon::Daggers ? 1.9f : 2.5f, back);
      p.lean = (-0.15f * wind + 0.45f * hit) * (1 - back);
      p.shift.x = 10.0f * hit * (1 - back);
      p.thigh_f = mix(0.12f, 0.55f, hit * (1 - back));
      p.thigh_b = mix(-0.12f, -0.45f, hit * (1 - back));
      p.shin_b = p.thigh_b - 0.1f;
      if (look.weapon == Weapon::Daggers) p.arm_b = mix(0.3f, 1.6f, hit * (1 - back)), p.fore_b = p.arm_b + 0.2f;
      p.glow = (special || ult) ? wind * (1 - back) * 1.2f : 0;
    }
    if (ult) {
      p.shift.y += 5 * bump(t, 0.0f, 0.3f) - 16 * bump(t, 0.25f, 0.62f);
      p.aura = bump(t, 0.2f, 0.95f);
    } else if (special) {
      p.aura = 0.6f * bump(t, 0.3f, 0.9f);
    }
  } else if (anim == "death") {
    p.fall = smooth(t * 1.15f);
    p.arm_f = mix(p.arm_f, 1.2f, p.fall);
    p.arm_b = mix(p.arm_b, 1.0f, p.fall);
    p.fore_f = p.arm_f + 0.3f;
    p.fore_b = p.arm_b + 0.3f;
    p.thigh_f = mix(p.thigh_f, 0.5f, p.fall);
    p.shin_f = mix(p.shin_f, 0.1f, p.fall);
    p.head_tilt = -0.3f * p.fall;
    p.shift.y = 0;
  }
  return p;
}

struct Rig {
  Vec2 hip, chest, neck, head, shoulder;
  Vec2 knee_f, foot_f, knee_b, foot_b;
  Vec2 elbow_f, hand_f, elbow_b, hand_b;
};

Rig build_rig(const Pose& p, const Look& look) {
  const float z = look.size;
  Rig r;
  r.hip = Vec2{0, -44 * z} + p.shift;
  const Vec2 up = Vec2{std::sin(p.lean), -std::cos(p.lean)};
  r.chest = r.hip + up * (14 * z);
  r.shoulder = r.hip + up * (24 * z);
  r.neck = r.hip + up * (27 * z);
  r.head = r.neck + Vec2{std::sin(p.lean + p.head_tilt), -std::cos(p.lean + p.head_tilt)} * (11 * z);
  r.knee_f = r.hip + Vec2{2.5f * z, 0} + dir(p.thigh_f) * (22 * z);
  r.foot_f = r.knee_f + dir(p.shin_f) * (21 * z);
  r.knee_b = r.hip + Vec2{-2.5f * z, 0} + dir(p.thigh_b) * (22 * z);
  r.foot_b = r.knee_b + dir(p.shin_b) * (21 * z);
  r.elbow_f = r.shoulder + Vec2{3 * z, 0} + dir(p.arm_f) * (14 * z);
  r.hand_f = r.elbow_f + dir(p.fore_f) * (13 * z);
  r.elbow_b = r.shoulder + Vec2{-3 * z, 0} + dir(p.arm_b) * (14 * z);
  r.hand_b = r.elbow_b + dir(p.fore_b) * (13 * z);
  return r;
}

void draw_weapon(Painter& pt, const Look& look, const Pose& p, Vec2 hand, float z) {
  const Vec2 d = dir(p.weapon);
  const Vec2 n{-d.y, d.x};
  const Color metal = look.metal, dark_metal = shade(look.metal, 0.55f);
  switch (look.weapon) {
    case Weapon::Sword:
    case Weapon::Greatsword: {
      const float len = (look.weapon == Weapon::Greatsword ? 46.0f : 36.0f) * z;
      const float w = (look.weapon == Weapon::Greatsword ? 3.6f : 2.5f) * z;
      const Vec2 base = hand + d * (3 * z), tip = hand + d * len;
      pt.shape({base + n * w, tip - d * (6 * z) + n * w, tip, tip - d * (6 * z) - n * w, base - n * w}, lighten(metal, 0.35f), dark_metal);
      pt.line(base + d * (2 * z), tip - d * (7 * z), lighten(metal, 0.7f), 0.5f * z);
      pt.capsule(hand - n * (6 * z) + d * (2.5f * z), hand + n * (6 * z) + d * (2.5f * z), 1.4f * z, 1.4f * z, look.glow, shade(look.glow, 0.5f));
      pt.capsule(hand - d * (5 * z), hand + d * (1 * z), 1.3f * z, 1.3f * z, hex(0x6A4A30), hex(0x3A2818));
      if (p.glow > 0 || p.aura > 0) pt.glow(tip - d * (10 * z), 16 * z, look.glow, std::max(p.glow, p.aura) * 0.7f);
      break;
    }
    case Weapon::Staff:
    case Weapon::Spear:
    case Weapon::Scythe: {
      const Vec2 top = hand + d * (40 * z), bottom = hand - d * (30 * z);
      pt.capsule(bottom, top, 1.5f * z, 1.5f * z, hex(0x9A7048), hex(0x4A3020));
      if (look.weapon == Weapon::Staff) {
        pt.shape({top + n * (4 * z), top + d * (4 * z) + n * (7 * z), top + d * (8 * z), top + d * (4 * z) - n * (7 * z), top - n * (4 * z)},
                 look.glow, shade(look.glow, 0.5f));
        pt.ellipse(top + d * (7 * z), {5 * z, 5 * z}, lighten(look.glow, 0.6f), shade(look.glow, 0.7f));
        pt.glow(top + d * (7 * z), 20 * z, look.glow, 0.35f + p.glow);
      } else if (look.weapon == Weapon::Spear) {
        pt.shape({top - n * (3 * z), top + d * (14 * z), top + n * (3 * z)}, lighten(metal, 0.3f), dark_metal);
      } else {
        const Vec2 back{-n.x, -n.y};
        pt.shape({top, top + back * (26 * z) + d * (-10 * z), top + back * (18 * z) + d * (-4 * z), top + d * (3 * z)},
                 lighten(metal, 0.3f), dark_metal);
      }
      break;
    }
    case Weapon::Bow: {
      std::vector<Vec2> arc;
      const float bend = 10 * z;
      for (int i = 0; i <= 10; ++i) {
        const float u = -1 + 2.0f * i / 10;
        arc.push_back(hand + d * (u * 26 * z) + n * (-bend * (1 - u * u)) * -1.0f);
      }
      std::vector<Vec2> thick = arc;
      for (int i = 10; i >= 0; --i) thick.push_back(arc[i] + n * (2.2f * z) * (1 - 0.6f * std::fabs(-1 + 2.0f * i / 10)));
      pt.shape(thick, hex(0xB98A52), hex(0x5A3A1E));
      const Vec2 pull = hand + n * (-(4 + 14 * p.draw) * z) * -1.0f;
      pt.stroke({arc.front(), pull, arc.back()}, hex(0xEEE6D0), false, 0.5f * z);
      if (p.draw > 0.2f) pt.line(pull, hand + n * (10 * z), hex(0xD8C8A0), 0.9f * z);
      if (p.glow > 0) pt.glow(hand + n * (8 * z), 12 * z, look.glow, p.glow);
      break;
    }
    case Weapon::Daggers: {
      const Vec2 tip = hand + d * (17 * z);
      pt.shape({hand + n * (1.8f * z), tip, hand - n * (1.8f * z)}, lighten(metal, 0.4f), dark_metal);
      break;
    }
    case Weapon::Mace: {
      const Vec2 head = hand + d * (24 * z);
      pt.capsule(hand - d * (4 * z), head, 1.6f * z, 1.6f * z, hex(0x8A6A48), hex(0x3A2818));
      pt.ellipse(head, {6.5f * z, 6.5f * z}, lighten(metal, 0.3f), dark_metal);
      for (int i = 0; i < 6; ++i) {
        const Vec2 o = Vec2{std::cos(i * PI / 3), std::sin(i * PI / 3)};
        pt.shape({head + o * (5 * z) + Vec2{-o.y, o.x} * (2 * z), head + o * (10 * z), head + o * (5 * z) - Vec2{-o.y, o.x} * (2 * z)}, metal, dark_metal);
      }
      break;
    }
    case Weapon::Claws:
      for (int i = -1; i <= 1; ++i) {
        const Vec2 base = hand + n * (i * 1.6f * z);
        pt.shape({base + n * (0.8f * z), base + d * (9 * z) + n * (i * 1.0f * z), base - n * (0.8f * z)}, hex(0xEDE6DA), hex(0x807060));
      }
      break;
    case Weapon::Orb:
      pt.ellipse(hand + Vec2{4 * z, -6 * z}, {6 * z, 6 * z}, lighten(look.glow, 0.5f), shade(look.glow, 0.6f));
      pt.glow(hand + Vec2{4 * z, -6 * z}, 18 * z, look.glow, 0.4f + p.glow);
      break;
    case Weapon::None: break;
  }
}

void draw_humanoid(Painter& pt, const Look& look, const Pose& p) {
  const float z = look.size;
  const float b = look.build;
  // Death: the figure topples backward about its heels and comes to rest on the ground.
  // It slides forward as it falls so the body lies across its feet point, inside the frame.
  if (p.fall > 0) pt.place(-1.5f * p.fall, {-6 * z, -2 * z}, 1, {46 * z * p.fall, 0});
  if (p.fall < 0.5f) pt.shadow(22 * z * b, 1 - p.fall * 2);
  Rig r = build_rig(p, look);
  const Color skin = look.skin, skin_d = shade(look.skin, 0.7f);
  const Color cloth = look.cloth, cloth_d = shade(look.cloth, 0.55f);
  const Color cloth2 = look.cloth2, cloth2_d = shade(look.cloth2, 0.55f);
  if (p.aura > 0) pt.ring({0, -48 * z}, {34 * z, 52 * z}, look.glow, 2.2f * z, p.aura * 0.8f);
  if (p.aura > 0) pt.glow({0, -50 * z}, 56 * z, look.glow, p.aura * 0.45f);

  if (p.front) {
    // Facing the viewer: a symmetric stance.
    const Vec2 hip{0, r.hip.y}, sh{0, r.shoulder.y};
    if (look.cape) pt.shape({sh + Vec2{-12 * z * b, -1}, sh + Vec2{12 * z * b, -1}, Vec2{15 * z, -8 * z}, Vec2{-15 * z, -8 * z}}, cloth2, cloth2_d);
    if (!look.floating) {
      pt.capsule(hip + Vec2{-5 * z, 0}, Vec2{-6 * z, -2 * z}, 4.2f * z * b, 3.2f * z * b, cloth2, cloth2_d);
      pt.capsule(hip + Vec2{5 * z, 0}, Vec2{6 * z, -2 * z}, 4.2f * z * b, 3.2f * z * b, cloth2, cloth2_d);
      pt.ellipse({-6.5f * z, -1.5f * z}, {4.5f * z, 2.2f * z}, hex(0x5A4030), hex(0x2A1C12));
      pt.ellipse({6.5f * z, -1.5f * z}, {4.5f * z, 2.2f * z}, hex(0x5A4030), hex(0x2A1C12));
    }
    pt.shape({sh + Vec2{-11 * z * b, 0}, sh + Vec2{11 * z * b, 0}, hip + Vec2{8 * z * b, 2 * z}, hip + Vec2{-8 * z * b, 2 * z}}, cloth, cloth_d);
    if (look.robe || look.floating) pt.shape({hip + Vec2{-8 * z * b, 0}, hip + Vec2{8 * z * b, 0}, Vec2{13 * z, -4 * z}, Vec2{-13 * z, -4 * z}}, cloth, cloth_d);
    pt.capsule(sh + Vec2{-12 * z * b, 2 * z}, hip + Vec2{-14 * z * b, 2 * z}, 3.4f * z * b, 2.8f * z, cloth, cloth_d);
    pt.capsule(sh + Vec2{12 * z * b, 2 * z}, hip + Vec2{14 * z * b, 2 * z}, 3.4f * z * b, 2.8f * z, cloth, cloth_d);
    pt.ellipse(hip + Vec2{-14 * z * b, 3 * z}, {2.8f * z, 2.8f * z}, skin, skin_d);
    pt.ellipse(hip + Vec2{14 * z * b, 3 * z}, {2.8f * z, 2.8f * z}, skin, skin_d);
    pt.flat(Painter::ellipse_points(hip + Vec2{0, -12 * z}, {2.6f * z, 2.6f * z}, 8), look.glow);
    const Vec2 head{0, r.head.y};
    if (look.hair_style == Hair::Long) pt.shape({head + Vec2{-10 * z, -3 * z}, head + Vec2{10 * z, -3 * z}, head + Vec2{10 * z, 14 * z}, head + Vec2{-10 * z, 14 * z}}, look.hair, shade(look.hair, 0.6f));
    pt.ellipse(head, {9.5f * z, 10.5f * z}, skin, skin_d);
    pt.dot(head + Vec2{-3.5f * z, 1 * z}, 1.3f * z, look.glowing_eyes ? look.glow : hex(0x2A2030));
    pt.dot(head + Vec2{3.5f * z, 1 * z}, 1.3f * z, look.glowing_eyes ? look.glow : hex(0x2A2030));
    if (look.hair_style != Hair::None && look.head == Head::Bare)
      pt.shape({head + Vec2{-10.5f * z, 0}, head + Vec2{-8 * z, -9 * z}, head + Vec2{0, -12 * z}, head + Vec2{8 * z, -9 * z}, head + Vec2{10.5f * z, 0}, head + Vec2{4 * z, -5 * z}, head + Vec2{-4 * z, -5 * z}},
               look.hair, shade(look.hair, 0.6f));
    if (look.head == Head::Hood || look.head == Head::WitchHat || look.head == Head::Helm)
      pt.shape({head + Vec2{-11 * z, 4 * z}, head + Vec2{-10 * z, -8 * z}, head + Vec2{0, -13 * z}, head + Vec2{10 * z, -8 * z}, head + Vec2{11 * z, 4 * z}, head + Vec2{7 * z, -4 * z}, head + Vec2{-7 * z, -4 * z}}, look.head == Head::Helm ? look.metal : cloth2, look.head == Head::Helm ? shade(look.metal, 0.5f) : cloth2_d);
    if (look.head == Head::WitchHat) pt.shape({head + Vec2{-15 * z, -7 * z}, head + Vec2{15 * z, -7 * z}, head + Vec2{3 * z, -30 * z}}, cloth2, cloth2_d);
    if (look.head == Head::Horns) {
      pt.shape({head + Vec2{-6 * z, -8 * z}, head + Vec2{-14 * z, -20 * z}, head + Vec2{-3 * z, -10 * z}}, hex(0xE8DCC8), hex(0x7A6A58));
      pt.shape({head + Vec2{6 * z, -8 * z}, head + Vec2{14 * z, -20 * z}, head + Vec2{3 * z, -10 * z}}, hex(0xE8DCC8), hex(0x7A6A58));
    }
    if (look.head == Head::Halo) pt.ring(head + Vec2{0, -14 * z}, {9 * z, 2.5f * z}, look.glow, 1.4f * z, 1);
    if (look.head == Head::Circlet) pt.line(head + Vec2{-9 * z, -4 * z}, head + Vec2{9 * z, -4 * z}, look.glow, 1.2f * z);
    return;
  }

  // Back wing, back arm, back leg, cape: behind the body.
  if (look.wings) {
    const float beat = 0.35f * p.wing;
    std::vector<Vec2> wing{r.shoulder + Vec2{-2 * z, 0}, r.shoulder + Vec2{-22 * z, -22 * z - beat * 10 * z}, r.shoulder + Vec2{-30 * z, -6 * z - beat * 8 * z}, r.shoulder + Vec2{-20 * z, 2 * z}, r.shoulder + Vec2{-12 * z, 10 * z}};
    pt.shape(wing, shade(cloth2, 1.3f), shade(cloth2, 0.5f));
  }
  if (look.tail) {
    pt.capsule(r.hip + Vec2{-4 * z, 2 * z}, r.hip + Vec2{-20 * z, 14 * z + p.wing * 3}, 2.4f * z, 1.0f * z, cloth2, cloth2_d);
    pt.shape({r.hip + Vec2{-20 * z, 10 * z + p.wing * 3}, r.hip + Vec2{-27 * z, 15 * z + p.wing * 3}, r.hip + Vec2{-19 * z, 18 * z + p.wing * 3}}, look.glow, shade(look.glow, 0.5f));
  }
  if (look.cape) {
    const Vec2 sway{-4.0f * z - std::fabs(p.lean) * 10 * z, 0};
    pt.shape({r.shoulder + Vec2{-5 * z, -2 * z}, r.shoulder + Vec2{4 * z, -2 * z}, r.hip + Vec2{-2 * z, 26 * z} + sway, r.hip + Vec2{-17 * z, 24 * z} + sway}, cloth2, cloth2_d);
  }
  pt.capsule(r.shoulder + Vec2{-3 * z, 0}, r.elbow_b, 3.4f * z * b, 2.8f * z * b, shade(cloth, 0.8f), shade(cloth_d, 0.8f));
  pt.capsule(r.elbow_b, r.hand_b, 2.8f * z * b, 2.4f * z, shade(skin, 0.85f), shade(skin_d, 0.85f));
  if (look.shield) {
    pt.shape({r.hand_b + Vec2{-9 * z, -12 * z}, r.hand_b + Vec2{9 * z, -12 * z}, r.hand_b + Vec2{9 * z, 2 * z}, r.hand_b + Vec2{0, 14 * z}, r.hand_b + Vec2{-9 * z, 2 * z}}, look.metal, shade(look.metal, 0.45f));
    pt.shape({r.hand_b + Vec2{-4 * z, -7 * z}, r.hand_b + Vec2{4 * z, -7 * z}, r.hand_b + Vec2{0, 6 * z}}, look.glow, shade(look.glow, 0.5f));
  } else if (look.weapon == Weapon::Daggers) {
    Pose second = p;
    second.weapon = p.arm_b + 1.7f;
    draw_weapon(pt, look, second, r.hand_b, z);
  }
  if (look.floating) {
    const float w = p.wing * 3;
    pt.shape({r.hip + Vec2{-9 * z * b, -2 * z}, r.hip + Vec2{9 * z * b, -2 * z}, r.hip + Vec2{6 * z, 20 * z}, r.hip + Vec2{-4 * z + w, 34 * z}, r.hip + Vec2{-8 * z, 18 * z}},
             cloth, cloth_d);
  } else {
    pt.capsule(r.hip + Vec2{-2.5f * z, 0}, r.knee_b, 4.4f * z * b, 3.4f * z * b, shade(cloth2, 0.8f), shade(cloth2_d, 0.8f));
    pt.capsule(r.knee_b, r.foot_b + Vec2{0, -2 * z}, 3.4f * z * b, 2.8f * z * b, shade(cloth2, 0.8f), shade(cloth2_d, 0.8f));
    pt.capsule(r.foot_b + Vec2{-1 * z, -1.5f * z}, r.foot_b + Vec2{5 * z, -1.2f * z}, 2.6f * z, 2.2f * z, hex(0x4A3426), hex(0x22160E));
    pt.capsule(r.hip + Vec2{2.5f * z, 0}, r.knee_f, 4.6f * z * b, 3.5f * z * b, cloth2, cloth2_d);
    pt.capsule(r.knee_f, r.foot_f + Vec2{0, -2 * z}, 3.5f * z * b, 2.9f * z * b, cloth2, cloth2_d);
    pt.capsule(r.foot_f + Vec2{-1 * z, -1.5f * z}, r.foot_f + Vec2{6 * z, -1.2f * z}, 2.8f * z, 2.3f * z, hex(0x5A4030), hex(0x2A1C12));
  }
  // Torso and skirt.
  const Vec2 up = (r.shoulder - r.hip).normalized(), side{-up.y, up.x};
  const float sw = 9.5f * z * b, ww = 7.5f * z * b;
  if (look.robe) {
    pt.shape({r.hip - side * ww, r.hip + side * ww, r.hip + side * (ww + 5 * z) - up * (22 * z), r.hip - side * (ww + 3 * z) - up * (22 * z)}, cloth, cloth_d);
  } else {
    pt.shape({r.hip - side * ww, r.hip + side * ww, r.hip + side * (ww + 2 * z) - up * (8 * z), r.hip - side * (ww + 2 * z) - up * (8 * z)}, cloth2, cloth2_d);
  }
  std::vector<Vec2> torso{r.shoulder - side * sw, r.shoulder + side * sw, r.hip + side * ww, r.hip - side * ww};
  pt.shape(torso, cloth, cloth_d);
  pt.line(r.hip + up * (2 * z) - side * ww, r.hip + up * (2 * z) + side * ww, shade(look.cloth2, 0.8f), 2.2f * z);
  pt.dot(r.chest + up * (3 * z) + side * (1.5f * z), 2.2f * z, look.glow);
  // Head.
  const Vec2 face = r.head;
  if (look.hair_style == Hair::Long || look.hair_style == Hair::Ponytail) {
    const Vec2 tail_end = look.hair_style == Hair::Long ? face + Vec2{-9 * z, 16 * z} : face + Vec2{-15 * z, 8 * z + p.wing * 1.5f};
    pt.capsule(face + Vec2{-5 * z, -4 * z}, tail_end, 6 * z, 3 * z, look.hair, shade(look.hair, 0.6f));
  }
  pt.capsule(r.neck + up * (-2 * z), r.neck, 2.6f * z, 2.6f * z, skin, skin_d);
  pt.ellipse(face, {9.5f * z, 10.5f * z}, skin, skin_d);
  if (look.glowing_eyes) {
    pt.dot(face + Vec2{5 * z, 0.5f * z}, 1.5f * z, look.glow);
    pt.glow(face + Vec2{5 * z, 0.5f * z}, 5 * z, look.glow, 0.6f);
  } else if (p.fall > 0.85f) {
    pt.line(face + Vec2{3.6f * z, 0.6f * z}, face + Vec2{6.8f * z, 0.6f * z}, hex(0x2A2030), 0.7f * z);  // eyes shut
  } else {
    pt.flat(Painter::ellipse_points(face + Vec2{5.2f * z, 0.3f * z}, {1.9f * z, 2.3f * z}, 10), hex(0xFAF6F0));
    pt.dot(face + Vec2{5.9f * z, 0.6f * z}, 1.2f * z, hex(0x2A2030));
    pt.line(face + Vec2{2.6f * z, -2.6f * z}, face + Vec2{7 * z, -2.9f * z}, shade(look.hair, 0.7f), 0.7f * z);  // brow
  }
  pt.line(face + Vec2{8 * z, 5 * z}, face + Vec2{5.5f * z, 5.5f * z}, shade(skin_d, 0.7f), 0.6f * z);
  pt.dot(face + Vec2{-1.5f * z, 3 * z}, 1.8f * z, Color{0.95f, 0.55f, 0.5f, 0.35f});  // cheek
  switch (look.head) {
    case Head::Hood:
      pt.shape({face + Vec2{-12 * z, 8 * z}, face + Vec2{-11 * z, -7 * z}, face + Vec2{-2 * z, -13 * z}, face + Vec2{8 * z, -10 * z}, face + Vec2{11 * z, -3 * z}, face + Vec2{3 * z, -5 * z}, face + Vec2{0, 6 * z}},
               cloth2, cloth2_d);
      break;
    case Head::WitchHat:
      pt.shape({face + Vec2{-16 * z, -6 * z}, face + Vec2{14 * z, -8 * z}, face + Vec2{5 * z, -11 * z}, face + Vec2{-10 * z, -33 * z}, face + Vec2{-4 * z, -11 * z}}, cloth2, cloth2_d);
      pt.line(face + Vec2{-5 * z, -10 * z}, face + Vec2{6 * z, -11 * z}, look.glow, 1.4f * z);
      break;
    case Head::Helm:
      pt.shape({face + Vec2{-11 * z, 4 * z}, face + Vec2{-10 * z, -8 * z}, face + Vec2{0, -13 * z}, face + Vec2{10 * z, -7 * z}, face + Vec2{11 * z, 1 * z}, face + Vec2{2 * z, -1 * z}, face + Vec2{-2 * z, 5 * z}},
               look.metal, shade(look.metal, 0.45f));
      pt.shape({face + Vec2{-2 * z, -12 * z}, face + Vec2{-9 * z, -22 * z}, face + Vec2{3 * z, -13 * z}}, look.glow, shade(look.glow, 0.5f));
      break;
    case Head::Horns:
      pt.shape({face + Vec2{-2 * z, -8 * z}, face + Vec2{-8 * z, -23 * z}, face + Vec2{3 * z, -10 * z}}, hex(0xE8DCC8), hex(0x7A6A58));
      pt.shape({face + Vec2{4 * z, -8 * z}, face + Vec2{6 * z, -22 * z}, face + Vec2{8 * z, -7 * z}}, hex(0xD8CCB8), hex(0x6A5A48));
      break;
    case Head::Halo: pt.ring(face + Vec2{0, -15 * z}, {9 * z, 2.5f * z}, look.glow, 1.4f * z, 1); break;
    case Head::Leaves:
      for (int i = 0; i < 5; ++i) {
        const Vec2 c = face + Vec2{-8 * z + i * 4 * z, -9 * z - (i % 2) * 3 * z};
        pt.ellipse(c, {4 * z, 2.4f * z}, look.glow, shade(look.glow, 0.45f), -0.6f + i * 0.3f);
      }
      break;
    case Head::Wrapped:
      for (int i = 0; i < 4; ++i) pt.line(face + Vec2{-9 * z, -6 * z + i * 4 * z}, face + Vec2{9 * z, -8 * z + i * 4.5f * z}, shade(look.skin, 0.75f), 0.8f * z);
      break;
    case Head::Circlet: pt.line(face + Vec2{-9 * z, -5 * z}, face + Vec2{9 * z, -6 * z}, look.glow, 1.3f * z); [[fallthrough]];
    case Head::Bare:
      if (look.hair_style == Hair::Spiky) {
        pt.shape({face + Vec2{-11 * z, 2 * z}, face + Vec2{-13 * z, -8 * z}, face + Vec2{-6 * z, -9 * z}, face + Vec2{-6 * z, -16 * z}, face + Vec2{0, -11 * z}, face + Vec2{5 * z, -16 * z}, face + Vec2{6 * z, -10 * z}, face + Vec2{12 * z, -8 * z}, face + Vec2{8 * z, -4 * z}, face + Vec2{-4 * z, -4 * z}, face + Vec2{-6 * z, 3 * z}},
                 look.hair, shade(look.hair, 0.6f));
      } else if (look.hair_style != Hair::None) {
        pt.shape({face + Vec2{-10.5f * z, 4 * z}, face + Vec2{-10 * z, -6 * z}, face + Vec2{-3 * z, -12 * z}, face + Vec2{6 * z, -11 * z}, face + Vec2{11 * z, -5 * z}, face + Vec2{9 * z, -3 * z}, face + Vec2{0, -5 * z}, face + Vec2{-4 * z, 3 * z}},
                 look.hair, shade(look.hair, 0.6f));
      }
      break;
  }
  // Front arm with the weapon.
  if (look.weapon == Weapon::Bow || look.weapon == Weapon::Staff || look.weapon == Weapon::Spear || look.weapon == Weapon::Scythe)
    draw_weapon(pt, look, p, r.hand_f, z);
  pt.capsule(r.shoulder + Vec2{3 * z, 0}, r.elbow_f, 3.6f * z * b, 3.0f * z * b, cloth, cloth_d);
  pt.capsule(r.elbow_f, r.hand_f, 3.0f * z * b, 2.5f * z, skin, skin_d);
  if (!(look.weapon == Weapon::Bow || look.weapon == Weapon::Staff || look.weapon == Weapon::Spear || look.weapon == Weapon::Scythe))
    draw_weapon(pt, look, p, r.hand_f, z);
  pt.ellipse(r.hand_f, {2.8f * z, 2.8f * z}, skin, skin_d);
  if (p.glow > 0) pt.glow(r.hand_f + Vec2{3 * z, -2 * z}, 22 * z, look.glow, std::min(p.glow, 1.2f) * 0.8f);
}

// ---- hero looks -----------------------------------------------------------------------------

Look hero_look(std::string_view id) {
  Look l;
  auto el = [&](Element e) {
    const Palette p = palette(e);
    l.cloth = p.main;
    l.cloth2 = p.accent;
    l.glow = p.glow;
  };
  if (id == "aiden") {
    el(Element::Light);
    l.cloth = hex(0x3C6FC8), l.cloth2 = hex(0x243A6E), l.hair = hex(0xE9C35A), l.weapon = Weapon::Sword, l.shield = true, l.cape = true,
    l.hair_style = Hair::Spiky, l.build = 1.1f;
  } else if (id == "lumi") {
    el(Element::Wind);
    l.hair = hex(0x9CE0C0), l.weapon = Weapon::Staff, l.head = Head::WitchHat, l.robe = true, l.hair_style = Hair::Long, l.build = 0.9f;
  } else if (id == "raina") {
    el(Element::Water);
    l.hair = hex(0x3E6CB8), l.weapon = Weapon::Staff, l.robe = true, l.hair_style = Hair::Ponytail, l.head = Head::Circlet, l.build = 0.9f;
  } else if (id == "vesper") {
    el(Element::Fire);
    l.cloth = hex(0x2E2A3A), l.cloth2 = hex(0xA82E2E), l.hair = hex(0xB8322A), l.weapon = Weapon::Daggers, l.hair_style = Hair::Ponytail,
    l.cape = true, l.build = 0.92f;
  } else if (id == "sylvara") {
    el(Element::Earth);
    l.cloth = hex(0x4E8A3E), l.cloth2 = hex(0x5A4028), l.hair = hex(0xE8D8A0), l.weapon = Weapon::Bow, l.hair_style = Hair::Long, l.head = Head::Leaves,
    l.build = 0.9f;
  } else if (id == "orrin") {
    el(Element::Earth);
    l.cloth = hex(0x8C6A3A), l.cloth2 = hex(0x4A3A2A), l.hair = hex(0x5A3A22), l.weapon = Weapon::Mace, l.shield = true, l.head = Head::Helm,
    l.metal = hex(0xB8B0A0), l.build = 1.3f;
  } else if (id == "stella") {
    el(Element::Light);
    l.cloth = hex(0xF0E6C8), l.cloth2 = hex(0xC8A040), l.hair = hex(0xF6E7A8), l.weapon = Weapon::Staff, l.robe = true, l.head = Head::Halo,
    l.hair_style = Hair::Long, l.build = 0.88f;
  } else if (id == "varek") {
    el(Element::Dark);
    l.cloth = hex(0x3A2E4E), l.cloth2 = hex(0x1E1828), l.hair = hex(0xD8D8E8), l.weapon = Weapon::Greatsword, l.head = Head::Horns, l.cape = true,
    l.metal = hex(0x9A8CC0), l.build = 1.15f;
  } else if (id == "mira") {
    el(Element::Water);
    l.cloth = hex(0x58B0C8), l.cloth2 = hex(0x2A5A78), l.hair = hex(0xF0B0C8), l.weapon = Weapon::Staff, l.robe = true, l.hair_style = Hair::Ponytail,
    l.build = 0.88f;
  } else if (id == "eldrin") {
    el(Element::Earth);
    l.cloth = hex(0x6E7A48), l.cloth2 = hex(0x3E3426), l.hair = hex(0xC8C8C0), l.weapon = Weapon::Spear, l.shield = true, l.head = Head::Hood,
    l.cape = true, l.build = 1.2f;
  } else if (id == "nerissa") {
    el(Element::Dark);
    l.cloth = hex(0x4A2E6A), l.cloth2 = hex(0x241638), l.hair = hex(0x2A2040), l.weapon = Weapon::Staff, l.robe = true, l.head = Head::Hood,
    l.hair_style = Hair::Long, l.build = 0.88f;
  }
  return l;
}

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

constexpr MonsterLook MONSTER_LOOKS[] = {
    {"abyss_kraken", Plan::Blob, Element::Water, TENTACLES, 0x6A3C8C, 0xC890D8},
    {"ancient_treant", Plan::Humanoid, Element::Earth, LEAVES, 0x6A4A2E, 0x8AAA4A},
    {"ash_guardian", Plan::Humanoid, Element::Fire, HORNS, 0x5A5058, 0xE86A3A},
    {"ash_vulture", Plan::Flyer, Element::Fire, 0, 0x5A4640, 0xD8C8B0},
    {"barkplate_knight", Plan::Humanoid, Element::Earth, 0, 0x7A5A3A, 0x9AB85A},
    {"bubble_jelly", Plan::Blob, Element::Water, TENTACLES | FLOAT, 0x7ACAF0, 0xE0F6FF},
    {"cinder_lizard", Plan::Beast, Element::Fire, TAIL, 0xC8582E, 0xF2C05A},
    {"creeping_vine", Plan::Serpent, Element::Earth, LEAVES, 0x4E8A3A, 0xC8D86A},
    {"cursed_bunny", Plan::Beast, Element::Dark, EARS, 0xB8A8C8, 0xF0E8F4},
    {"cursed_gale_hawk", Plan::Flyer, Element::Wind, TAIL, 0x3E6E6A, 0xD8E8C8},
    {"cursed_mummy", Plan::Humanoid, Element::Dark, 0, 0xD8CCA8, 0x7A5A9A},
    {"cursed_spore", Plan::Blob, Element::Earth, CAP, 0x8A6AA0, 0xE8D8B8},
    {"cursed_stone_golem", Plan::Humanoid, Element::Earth, 0, 0x8A8478, 0xA8E06A},
    {"cyclone_wyvern", Plan::Flyer, Element::Wind, HORNS | TAIL, 0x3A8A7A, 0xCCE8B8},
    {"dune_burrower", Plan::Serpent, Element::Earth, 0, 0xC8A060, 0xF0D8A0},
    {"dusk_reaver", Plan::Humanoid, Element::Dark, HOOD, 0x3A2A4A, 0xC46CFF},
    {"eldrin_possessed", Plan::Humanoid, Element::Dark, HORNS, 0x4A3A5A, 0xC46CFF},
    {"ember_djinn", Plan::Humanoid, Element::Fire, FLOAT, 0xE0683A, 0xFFD060},
    {"ember_drake", Plan::Beast, Element::Fire, WINGS | HORNS | TAIL, 0xB83A2A, 0xF2B04A},
    {"ember_kobold", Plan::Humanoid, Element::Fire, EARS | TAIL, 0xB86A3A, 0xF2C05A},
    {"flame_sphinx", Plan::Beast, Element::Fire, WINGS | MANE | TAIL, 0xD89A48, 0xFFD880},
    {"gale_owl", Plan::Flyer, Element::Wind, EARS, 0x8A7A5A, 0xE8DCC0},
    {"giant_mushroom", Plan::Blob, Element::Earth, CAP, 0xC84A3A, 0xF0E4CC},
    {"gloom_moth", Plan::Flyer, Element::Dark, MOTH, 0x5A4A7A, 0xD8B8F0},
    {"halo_sentinel", Plan::Humanoid, Element::Light, 0, 0xE8E0C8, 0xF6C94C},
    {"light_wisp", Plan::Blob, Element::Light, FLOAT, 0xFFF0B0, 0xFFFFFF},
    {"magma_tortoise", Plan::Beast, Element::Fire, SHELL | TAIL, 0x6A4A3A, 0xFF8A3C},
    {"mossback_boar", Plan::Beast, Element::Earth, TUSKS | LEAVES, 0x6A4A34, 0x7AA048},
    {"nightmare_stag", Plan::Beast, Element::Dark, ANTLERS, 0x3A2A4A, 0xC46CFF},
    {"pollen_wasp", Plan::Flyer, Element::Wind, STINGER, 0xE8C040, 0x3A3020},
    {"radiant_lion", Plan::Beast, Element::Light, MANE | TAIL, 0xE8C068, 0xFFF0B8},
    {"rift_imp", Plan::Humanoid, Element::Dark, HORNS | WINGS | TAIL, 0x7A3A8A, 0xE07AF0},
    {"rift_phantom", Plan::Humanoid, Element::Dark, HOOD | FLOAT, 0x4A4070, 0x9AE0FF},
    {"rift_shieldbearer", Plan::Humanoid, Element::Dark, HORNS, 0x4A3A60, 0xB07CE0},
    {"rift_warden", Plan::Humanoid, Element::Dark, HOOD | FLOAT, 0x2E2440, 0xC46CFF},
    {"root_colossus", Plan::Humanoid, Element::Earth, LEAVES, 0x5A4030, 0x9AC05A},
    {"root_fiend", Plan::Humanoid, Element::Earth, HORNS, 0x5E4A30, 0xB8D26A},
    {"rotwood_stag", Plan::Beast, Element::Earth, ANTLERS | LEAVES, 0x6A5034, 0x9AB85A},
    {"scorch_scorpion", Plan::Crab, Element::Fire, STINGER, 0xB84A2A, 0xF2A04A},
    {"shadow_sprite", Plan::Blob, Element::Dark, FLOAT | WINGS, 0x4A3A6A, 0xC46CFF},
    {"storm_wolf", Plan::Beast, Element::Wind, EARS | TAIL, 0x6A7A8A, 0xD8E8F0},
    {"sun_cobra", Plan::Serpent, Element::Light, HOOD, 0xD8B048, 0xFFF0B0},
    {"thorn_shaman", Plan::Humanoid, Element::Earth, LEAVES, 0x5A6A38, 0xC8D86A},
    {"tide_crab", Plan::Crab, Element::Water, 0, 0x3A78C8, 0xBFE3F2},
};

const MonsterLook* monster_look(std::string_view id) {
  for (const auto& m : MONSTER_LOOKS)
    if (m.id == id) return &m;
  return nullptr;
}

// Upright monsters reuse the humanoid rig with a monster's colours, head and weapon.
Look humanoid_monster_look(const MonsterLook& m) {
  Look l;
  const Palette p = palette(m.element);
  l.skin = hex(m.body);
  l.cloth = shade(hex(m.body), 0.85f);
  l.cloth2 = shade(hex(m.body), 0.55f);
  l.glow = hex(m.belly);
  l.metal = lighten(hex(m.body), 0.35f);
  l.hair_style = Hair::None;
  l.glowing_eyes = true;
  l.weapon = Weapon::Claws;
  l.head = (m.features & HORNS) ? Head::Horns : (m.features & HOOD) ? Head::Hood : (m.features & LEAVES) ? Head::Leaves : Head::Bare;
  l.floating = (m.features & FLOAT) != 0;
  l.wings = (m.features & WINGS) != 0;
  l.tail = (m.features & TAIL) != 0;
  const std::string_view id = m.id;
  if (id == "ancient_treant" || id == "root_colossus") l.build = 1.6f, l.weapon = Weapon::Claws;
  if (id == "cursed_stone_golem") l.build = 1.8f, l.weapon = Weapon::None, l.head = Head::Bare;
  if (id == "ash_guardian") l.build = 1.5f, l.weapon = Weapon::Mace, l.shield = true, l.metal = hex(0x8A8088);
  if (id == "barkplate_knight") l.build = 1.3f, l.weapon = Weapon::Sword, l.shield = true, l.head = Head::Helm, l.metal = hex(0x9A7A52);
  if (id == "cursed_mummy") l.head = Head::Wrapped, l.cloth = hex(0xC8BC98), l.cloth2 = hex(0x8A7E62);
  if (id == "dusk_reaver" || id == "rift_warden") l.weapon = Weapon::Scythe, l.metal = hex(0xA8A0C8), l.cape = true;
  if (id == "rift_warden") l.build = 1.3f;
  if (id == "eldrin_possessed") l.weapon = Weapon::Spear, l.shield = true, l.skin = hex(0xB8A8C8), l.hair_style = Hair::Short, l.hair = hex(0x8A8AA0), l.cape = true;
  if (id == "ember_djinn" || id == "rift_phantom") l.weapon = Weapon::Orb, l.robe = false;
  if (id == "ember_kobold") l.weapon = Weapon::Daggers, l.size = 0.85f;
  if (id == "halo_sentinel") l.weapon = Weapon::Spear, l.shield = true, l.head = Head::Halo, l.metal = hex(0xF0E8D0), l.glowing_eyes = false, l.skin = hex(0xE8D8C0);
  if (id == "rift_imp") l.size = 0.85f;
  if (id == "rift_shieldbearer") l.weapon = Weapon::Mace, l.shield = true, l.build = 1.35f, l.metal = hex(0x7A6A9A);
  if (id == "thorn_shaman") l.weapon = Weapon::Staff, l.robe = true, l.head = Head::Leaves;
  if (id == "root_fiend") l.build = 1.25f;
  (void)p;
  return l;
}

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

MonsterPose monster_pose(std::string_view anim, float t) {
  MonsterPose p;
  p.bob = std::sin(2 * PI * t);
  p.wing = std::sin(2 * PI * t * (anim == "idle" ? 1 : 2));
  if (anim == "run") {
    p.running = true;
    p.stride = 2 * PI * t;
    p.shift.y = -std::fabs(std::sin(2 * PI * t)) * 3;
  } else if (anim == "attack" || anim == "special" || anim == "ultimate") {
    const float wind = smooth(t / 0.4f), back = smooth((t - 0.6f) / 0.4f);
    const float hit = smooth((t - 0.4f) / 0.15f);
    p.lunge = hit * (1 - back);
    p.shift.x = -4 * wind * (1 - hit) + 14 * p.lunge;
    if (anim != "attack") {
      p.rear = wind * (1 - back);
      p.glow = wind * (1 - back);
      p.aura = anim == "ultimate" ? bump(t, 0.15f, 0.95f) : 0.5f * bump(t, 0.3f, 0.9f);
    }
  } else if (anim == "death") {
    p.fall = smooth(t * 1.15f);
  }
  return p;
}

void legs(Painter& pt, Vec2 hip, float len, float r, float phase, bool running, Color c, Color d, float splay) {
  const float a = running ? 0.6f * std::sin(phase) : 0.0f;
  const Vec2 knee = hip + dir(a + splay) * (len * 0.5f);
  const Vec2 foot = knee + dir(a * 0.4f - std::max(0.0f, std::cos(phase)) * (running ? 0.5f : 0) + splay * 1.5f) * (len * 0.5f);
  pt.capsule(hip, knee, r, r * 0.8f, c, d);
  pt.capsule(knee, foot, r * 0.8f, r * 0.7f, c, d);
  pt.ellipse(foot + Vec2{r * 0.3f, -r * 0.2f}, {r * 0.9f, r * 0.55f}, shade(c, 0.7f), shade(d, 0.7f));
}

void draw_beast(Painter& pt, const MonsterLook& m, const MonsterPose& p) {
  const Color body = hex(m.body), dark = shade(body, 0.55f), belly = hex(m.belly);
  const Palette pal = palette(m.element);
  const bool small = (m.features & EARS) && m.id == "cursed_bunny";
  const bool shell = m.features & SHELL;
  const float leg = shell ? 18 : small ? 22 : 34;
  const float body_y = -(leg + (shell ? 14 : 16)) + p.bob * 1.2f + p.fall * (leg * 0.8f);
  const float tilt = -0.35f * p.rear + 0.15f * p.lunge + 0.25f * p.fall;
  pt.place(tilt, {-20, body_y}, 1, p.shift);
  pt.shadow(40, 1 - p.fall * 0.5f);
  if (p.aura > 0) pt.glow({0, body_y}, 70, pal.glow, p.aura * 0.5f);
  const Vec2 c{0, body_y};
  const float bx = shell ? 34 : small ? 24 : 34, by = shell ? 22 : small ? 20 : 18;
  const float legs_len = leg * (1 - 0.7f * p.fall);
  const float splay = p.fall * 0.9f;
  const Vec2 wing_root = c + Vec2{-4, -by * 0.8f};
  if (m.features & WINGS) {
    const float beat = p.wing * 0.5f + p.rear;
    pt.shape({wing_root, wing_root + Vec2{-26, -34 - beat * 14}, wing_root + Vec2{-48, -20 - beat * 10}, wing_root + Vec2{-40, -6}, wing_root + Vec2{-20, 2}},
             shade(body, 1.15f), shade(dark, 0.8f));
  }
  if (m.features & TAIL) {
    const Vec2 t0 = c + Vec2{-bx * 0.85f, -4}, t1 = c + Vec2{-bx - 22, -10 + p.bob * 3 - (m.id == "cinder_lizard" ? -14 : 14)};
    pt.capsule(t0, t1, 5, 2, body, dark);
    if (m.element == Element::Fire) pt.glow(t1, 10, pal.glow, 0.8f);
  }
  // Far legs, body, near legs.
  legs(pt, c + Vec2{bx * 0.55f, by * 0.4f}, legs_len, 5, p.stride + PI, p.running, shade(body, 0.75f), shade(dark, 0.75f), -splay);
  legs(pt, c + Vec2{-bx * 0.6f, by * 0.4f}, legs_len, 5.5f, p.stride, p.running, shade(body, 0.75f), shade(dark, 0.75f), -splay);
  pt.ellipse(c, {bx, by}, body, dark);
  pt.shape({c + Vec2{-bx * 0.7f, by * 0.3f}, c + Vec2{bx * 0.7f, by * 0.3f}, c + Vec2{bx * 0.4f, by * 0.9f}, c + Vec2{-bx * 0.5f, by * 0.9f}}, belly, shade(belly, 0.6f), false);
  if (shell) {
    pt.ellipse(c + Vec2{-2, -8}, {bx * 0.95f, by * 0.85f}, hex(0x5A4A3E), hex(0x2A2018));
    for (int i = -1; i <= 1; ++i) pt.line(c + Vec2{i * 12.0f, -24}, c + Vec2{i * 14.0f, 6}, pal.glow, 1.6f);
    pt.glow(c + Vec2{0, -12}, 26, pal.glow, 0.45f + p.glow * 0.5f);
  }
  if (m.features & LEAVES) {
    for (int i = 0; i < 4; ++i) pt.ellipse(c + Vec2{-16.0f + i * 10, -by * 0.85f - (i % 2) * 3}, {6, 3.2f}, belly, shade(belly, 0.5f), -0.4f + i * 0.25f);
  }
  legs(pt, c + Vec2{bx * 0.45f, by * 0.5f}, legs_len, 5.5f, p.stride, p.running, body, dark, splay);
  legs(pt, c + Vec2{-bx * 0.5f, by * 0.5f}, legs_len, 6, p.stride + PI, p.running, body, dark, splay);
  // Head.
  const float head_r = small ? 14 : shell ? 10 : 13;
  const Vec2 neck = c + Vec2{bx * 0.75f, -by * 0.35f};
  const Vec2 head = neck + Vec2{12 + 6 * p.lunge, -10 - 6 * p.rear + 10 * p.fall} + Vec2{0, p.bob * 0.8f};
  if (m.features & MANE) pt.ellipse(neck + Vec2{4, -6}, {20, 22}, hex(m.belly), shade(hex(m.belly), 0.5f));
  pt.capsule(neck, head, 10, head_r * 0.8f, body, dark);
  if (m.features & EARS) {
    const float ear = small ? 18 : 10;
    pt.capsule(head + Vec2{-4, -head_r * 0.6f}, head + Vec2{-9, -head_r - ear}, 3.2f, 2.2f, body, dark);
    pt.capsule(head + Vec2{2, -head_r * 0.6f}, head + Vec2{0, -head_r - ear}, 3.2f, 2.2f, lighten(body, 0.15f), dark);
  }
  if (m.features & HORNS) {
    pt.shape({head + Vec2{-4, -8}, head + Vec2{-14, -22}, head + Vec2{1, -10}}, hex(0xE8DCC8), hex(0x7A6A58));
  }
  if (m.features & ANTLERS) {
    const Color ant = m.element == Element::Dark ? pal.glow : hex(0xD8C8A0);
    for (float s : {-1.0f, 1.0f}) {
      const Vec2 base = head + Vec2{-2 + s * 3, -head_r * 0.7f};
      const Vec2 tip = base + Vec2{-8 + s * 6, -26};
      pt.capsule(base, tip, 2, 1.2f, ant, shade(ant, 0.45f));
      pt.capsule(base + (tip - base) * 0.5f, base + (tip - base) * 0.5f + Vec2{-9, -6}, 1.4f, 1, ant, shade(ant, 0.45f));
      pt.capsule(base + (tip - base) * 0.75f, base + (tip - base) * 0.75f + Vec2{6, -7}, 1.4f, 1, ant, shade(ant, 0.45f));
    }
    if (m.element == Element::Dark) pt.glow(head + Vec2{-2, -30}, 22, pal.glow, 0.4f);
  }
  pt.ellipse(head, {head_r, head_r * 0.85f}, body, dark);
  pt.ellipse(head + Vec2{head_r * 0.75f, head_r * 0.25f}, {head_r * 0.55f, head_r * 0.42f}, lighten(body, 0.2f), dark);
  if (m.features & TUSKS) pt.shape({head + Vec2{head_r * 0.9f, head_r * 0.4f}, head + Vec2{head_r * 1.5f, -head_r * 0.2f}, head + Vec2{head_r * 0.8f, head_r * 0.1f}}, hex(0xF4ECD8), hex(0x8A7A60));
  const Color eye = m.element == Element::Dark || p.glow > 0 ? pal.glow : hex(0x201820);
  pt.dot(head + Vec2{head_r * 0.3f, -head_r * 0.2f}, 2.2f, p.fall > 0.8f ? shade(body, 0.3f) : eye);
  if (m.element == Element::Dark) pt.glow(head + Vec2{head_r * 0.3f, -head_r * 0.2f}, 7, pal.glow, 0.6f * (1 - p.fall));
  if (p.glow > 0) pt.glow(head + Vec2{head_r * 1.4f, 0}, 26, pal.glow, p.glow);
}

void draw_flyer(Painter& pt, const MonsterLook& m, const MonsterPose& p) {
  const Color body = hex(m.body), dark = shade(body, 0.55f), belly = hex(m.belly);
  const Palette pal = palette(m.element);
  const bool insect = (m.features & (STINGER | MOTH)) != 0;
  const bool owl = m.id == "gale_owl";
  const float hover = -46 - 5 * p.bob * (1 - p.fall);
  const float y = mix(hover, -12, p.fall);
  pt.place(0.15f * p.lunge - 0.2f * p.rear + 1.2f * p.fall, {0, y}, 1, p.shift + Vec2{0, p.running ? -4.0f : 0.0f});
  pt.shadow(26, 0.6f);
  if (p.aura > 0) pt.glow({0, y}, 64, pal.glow, p.aura * 0.5f);
  const Vec2 c{0, y};
  const float beat = (p.fall > 0 ? 0.2f : p.wing) * (insect ? 1.3f : 1.0f);
  auto wing = [&](float side_shift, float shade_f) {
    const Vec2 root = c + Vec2{-2 + side_shift, -8};
    if (m.features & MOTH) {
      pt.shape({root, root + Vec2{-30, -40 - beat * 14}, root + Vec2{-48, -18 - beat * 8}, root + Vec2{-30, 0}}, shade(belly, shade_f), shade(body, 0.6f * shade_f));
      pt.dot(root + Vec2{-28, -20 - beat * 8}, 5, pal.glow);
      pt.shape({root, root + Vec2{-26, 8}, root + Vec2{-34, 22 - beat * 4}, root + Vec2{-12, 14}}, shade(belly, 0.85f * shade_f), shade(body, 0.5f * shade_f));
    } else if (insect) {
      pt.ellipse(root + Vec2{-14, -16 - beat * 8}, {18, 7}, Color{0.9f, 0.95f, 1.0f, 0.55f}, Color{0.6f, 0.7f, 0.8f, 0.5f}, -0.9f - beat * 0.3f);
    } else {
      std::vector<Vec2> w{root, root + Vec2{-14, -26 - beat * 20}, root + Vec2{-40, -34 - beat * 24}, root + Vec2{-56, -22 - beat * 18}, root + Vec2{-44, -14 - beat * 10}, root + Vec2{-50, -4 - beat * 6}, root + Vec2{-34, -2}, root + Vec2{-38, 6}, root + Vec2{-14, 6}};
      pt.shape(w, shade(body, 1.1f * shade_f), shade(dark, 0.8f * shade_f));
      for (int i = 1; i < 4; ++i) pt.line(root + Vec2{-8.0f * i, -4}, w[size_t(1 + i)], shade(dark, 0.8f), 0.8f);
    }
  };
  wing(6, 0.75f);
  if (m.features & TAIL) {
    pt.shape({c + Vec2{-14, -2}, c + Vec2{-38, 6 + p.bob * 3}, c + Vec2{-42, 14 + p.bob * 3}, c + Vec2{-14, 8}}, shade(body, 0.9f), dark);
  }
  if (m.features & STINGER) {
    pt.ellipse(c + Vec2{-18, 6}, {16, 11}, body, dark, 0.4f);
    for (int i = 0; i < 3; ++i) pt.line(c + Vec2{-26.0f + i * 7, -2}, c + Vec2{-22.0f + i * 7, 16}, hex(0x2A2018), 3.0f);
    pt.shape({c + Vec2{-30, 12}, c + Vec2{-42 + 6 * p.lunge, 22 - 4 * p.lunge}, c + Vec2{-28, 18}}, hex(0x2A2018), hex(0x100A08));
  }
  // Legs and talons.
  if (!insect) {
    pt.capsule(c + Vec2{2, 12}, c + Vec2{6 + 8 * p.lunge, 26}, 2.2f, 1.6f, hex(0xE0B050), hex(0x806020));
    pt.capsule(c + Vec2{-4, 12}, c + Vec2{-2 + 8 * p.lunge, 26}, 2.2f, 1.6f, hex(0xD0A040), hex(0x705018));
  }
  const Vec2 br = owl ? Vec2{18, 22} : insect ? Vec2{13, 10} : Vec2{22, 14};
  pt.ellipse(c, br, body, dark, owl ? 0 : -0.15f);
  pt.ellipse(c + Vec2{4, 4}, {br.x * 0.6f, br.y * 0.6f}, belly, shade(belly, 0.6f));
  const Vec2 head = c + (owl ? Vec2{4, -22} : Vec2{20 + 6 * p.lunge, -12});
  const float hr = owl ? 14 : insect ? 8 : 10;
  pt.ellipse(head, {hr, hr * 0.9f}, body, dark);
  if (owl) {
    pt.ellipse(head + Vec2{-5, 0}, {5, 5}, belly, shade(belly, 0.6f));
    pt.ellipse(head + Vec2{6, 0}, {5, 5}, belly, shade(belly, 0.6f));
    pt.dot(head + Vec2{-4, 0}, 2.2f, hex(0x201820));
    pt.dot(head + Vec2{7, 0}, 2.2f, hex(0x201820));
    pt.shape({head + Vec2{-10, -10}, head + Vec2{-13, -22}, head + Vec2{-4, -13}}, body, dark);
    pt.shape({head + Vec2{10, -10}, head + Vec2{14, -22}, head + Vec2{4, -13}}, body, dark);
    pt.shape({head + Vec2{0, 3}, head + Vec2{3, 3}, head + Vec2{1.5f, 8}}, hex(0xF0C040), hex(0x806020));
  } else {
    pt.shape({head + Vec2{hr * 0.7f, -3}, head + Vec2{hr * 2.0f + 4 * p.lunge, 2}, head + Vec2{hr * 0.7f, 4}}, insect ? hex(0x2A2018) : hex(0xF0C040), hex(0x806020));
    pt.dot(head + Vec2{3, -2}, 2.0f, m.element == Element::Dark ? pal.glow : hex(0x201820));
    if (m.features & HORNS) pt.shape({head + Vec2{-4, -6}, head + Vec2{-16, -16}, head + Vec2{0, -8}}, hex(0xE8DCC8), hex(0x7A6A58));
    if (insect) pt.stroke({head + Vec2{2, -6}, head + Vec2{8, -16}, head + Vec2{14, -18}}, hex(0x2A2018), false, 1.0f);
  }
  wing(-4, 1.0f);
  if (p.glow > 0) pt.glow(head + Vec2{hr * 2, 0}, 24, pal.glow, p.glow);
}

void draw_blob(Painter& pt, const MonsterLook& m, const MonsterPose& p) {
  const Color body = hex(m.body), dark = shade(body, 0.55f), belly = hex(m.belly);
  const Palette pal = palette(m.element);
  const bool floating = m.features & FLOAT;
  const bool cap = m.features & CAP;
  const float squash = 1 + 0.06f * p.bob - 0.15f * p.lunge + 0.12f * p.rear;
  const float melt = p.fall;
  const float rx = (cap ? 22 : 30) * (1 + 0.5f * melt) / std::sqrt(squash), ry = (cap ? 26 : 30) * squash * (1 - 0.65f * melt);
  const float lift = floating ? (20 + 6 * p.bob) * (1 - melt) : 0;
  const Vec2 c{0, -ry - lift};
  pt.place(0, {0, 0}, 1, p.shift);
  pt.shadow(rx * 1.1f, floating ? 0.6f : 1);
  if (p.aura > 0) pt.glow(c, 70, pal.glow, p.aura * 0.5f);
  if (m.id == "light_wisp") {
    pt.glow(c, 50, pal.glow, 0.7f * (1 - melt * 0.7f));
    for (int i = 0; i < 3; ++i) {
      const float a = 2 * PI * (i / 3.0f) + p.bob;
      pt.dot(c + Vec2{std::cos(a) * 34, std::sin(a) * 14}, 3, lighten(pal.glow, 0.5f));
    }
  }
  if (m.features & TENTACLES) {
    const int n = m.id == "abyss_kraken" ? 6 : 4;
    for (int i = 0; i < n; ++i) {
      const float x = -rx * 0.8f + (2 * rx * 0.8f) * i / (n - 1);
      const float wave = std::sin(p.bob * 2 + i) * 6;
      const float len = (m.id == "abyss_kraken" ? 40 : 26) * (1 - 0.5f * melt);
      const Vec2 a = c + Vec2{x, ry * 0.6f}, b = a + Vec2{wave + (i % 2 ? 6 : -6) + 12 * p.lunge, len};
      pt.capsule(a, b, m.id == "abyss_kraken" ? 6 : 3, 1.5f, shade(body, 0.85f), dark);
    }
  }
  if (m.features & WINGS) {
    for (float s : {-1.0f, 1.0f})
      pt.ellipse(c + Vec2{s * rx * 0.9f, -ry * 0.6f}, {14, 6}, Color{0.85f, 0.8f, 1, 0.6f}, Color{0.5f, 0.4f, 0.8f, 0.5f}, s * (0.7f + 0.3f * p.wing));
  }
  if (cap) {
    pt.capsule(c + Vec2{0, ry * 0.9f}, c + Vec2{0, -ry * 0.2f}, rx * 0.55f, rx * 0.5f, belly, shade(belly, 0.6f));
    const Vec2 cc = c + Vec2{0, -ry * 0.3f};
    std::vector<Vec2> dome;
    for (int i = 0; i <= 16; ++i) {
      const float a = PI + PI * i / 16;
      dome.push_back(cc + Vec2{std::cos(a) * rx * 1.6f, std::sin(a) * ry * 1.1f});
    }
    dome.push_back(cc + Vec2{rx * 1.3f, 5});
    dome.push_back(cc + Vec2{-rx * 1.3f, 5});
    pt.shape(dome, body, dark);
    for (int i = 0; i < 5; ++i) pt.dot(cc + Vec2{-rx + i * rx * 0.5f, -ry * 0.55f - (i % 2) * ry * 0.3f}, 3.6f, belly);
    pt.dot(c + Vec2{rx * 0.15f, ry * 0.25f}, 2.4f, m.element == Element::Dark || p.glow > 0 ? pal.glow : hex(0x201820));
    pt.dot(c + Vec2{rx * 0.5f, ry * 0.25f}, 2.4f, m.element == Element::Dark || p.glow > 0 ? pal.glow : hex(0x201820));
  } else {
    const Color fill = m.id == "bubble_jelly" ? body.with_alpha(0.85f) : body;
    pt.ellipse(c, {rx, ry}, lighten(fill, 0.2f), dark);
    pt.ellipse(c + Vec2{-rx * 0.35f, -ry * 0.45f}, {rx * 0.22f, ry * 0.14f}, Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0.2f}, -0.5f);
    const Color eye = m.element == Element::Light ? hex(0x6A5020) : m.element == Element::Dark ? pal.glow : hex(0x201820);
    if (melt < 0.8f) {
      pt.ellipse(c + Vec2{rx * 0.2f, -ry * 0.05f}, {4, 5}, Color{1, 1, 1, 1}, hex(0xC0C8D0));
      pt.ellipse(c + Vec2{rx * 0.55f, -ry * 0.05f}, {4, 5}, Color{1, 1, 1, 1}, hex(0xC0C8D0));
      pt.dot(c + Vec2{rx * 0.25f, -ry * 0.02f}, 2.2f, eye);
      pt.dot(c + Vec2{rx * 0.6f, -ry * 0.02f}, 2.2f, eye);
    }
    if (m.id == "abyss_kraken") pt.dot(c + Vec2{rx * 0.4f, ry * 0.4f}, 5, shade(body, 0.3f));
  }
  if (p.glow > 0) pt.glow(c + Vec2{rx, 0}, 30, pal.glow, p.glow);
}

void draw_serpent(Painter& pt, const MonsterLook& m, const MonsterPose& p) {
  const Color body = hex(m.body), dark = shade(body, 0.55f), belly = hex(m.belly);
  const Palette pal = palette(m.element);
  const bool worm = m.id == "dune_burrower";
  const bool vine = m.features & LEAVES;
  pt.place(0, {0, 0}, 1, p.shift);
  pt.shadow(34);
  if (p.aura > 0) pt.glow({0, -50}, 64, pal.glow, p.aura * 0.5f);
  if (worm) pt.ellipse({0, -4}, {40, 9}, hex(0xC8A868), hex(0x7A6038));
  // The body: a chain of discs from the ground coil up to the head.
  const int n = 14;
  std::vector<Vec2> spine;
  const float rise = 80 * (1 - 0.75f * p.fall) + 8 * p.rear;
  for (int i = 0; i < n; ++i) {
    const float u = i / float(n - 1);
    const float sway = std::sin(u * 5 + p.bob * 1.5f) * 8 * (1 - u * 0.3f);
    Vec2 pt_u = worm ? Vec2{-6 + sway * 0.6f + 16 * u * p.lunge, -u * rise}
                     : Vec2{-28 + u * 34 + sway + 14 * u * u * p.lunge, -10 - u * u * rise + (1 - u) * 2};
    if (p.fall > 0) pt_u.x += u * 30 * p.fall;
    spine.push_back(pt_u);
  }
  for (int i = 0; i < n; ++i) {
    const float u = i / float(n - 1);
    const float r = worm ? 12 - 3 * u : 9 - 3 * u;
    if (i + 1 < n) pt.capsule(spine[size_t(i)], spine[size_t(i + 1)], r, r * 0.95f, body, dark);
    if (vine && i % 3 == 1) pt.ellipse(spine[size_t(i)] + Vec2{8, -2}, {8, 3.5f}, belly, shade(belly, 0.5f), 0.5f);
  }
  const Vec2 head = spine.back() + Vec2{6, -4};
  if (m.features & HOOD) pt.ellipse(head + Vec2{-4, 4}, {14, 20}, shade(body, 0.9f), dark);
  if (m.features & HOOD) pt.ellipse(head + Vec2{-4, 6}, {7, 13}, belly, shade(belly, 0.6f));
  if (worm) {
    pt.ellipse(head, {14, 12}, body, dark);
    for (int i = 0; i < 6; ++i) {
      const float a = -PI / 2 + (i - 2.5f) * 0.4f;
      pt.shape({head + Vec2{std::cos(a) * 8, std::sin(a) * 8}, head + Vec2{std::cos(a) * 17, std::sin(a) * 17}, head + Vec2{std::cos(a + 0.2f) * 9, std::sin(a + 0.2f) * 9}}, hex(0xF4ECD8), hex(0x8A7A60));
    }
  } else if (vine) {
    pt.ellipse(head, {12, 10}, hex(0xD85A8A), hex(0x7A2A4A));
    for (int i = 0; i < 5; ++i) {
      const float a = 2 * PI * i / 5 + p.bob * 0.2f;
      pt.ellipse(head + Vec2{std::cos(a) * 10, std::sin(a) * 10}, {7, 4}, hex(0xF08AB0), hex(0x9A3A5A), a);
    }
    pt.dot(head, 4, hex(0xF6D860));
  } else {
    pt.ellipse(head, {12, 8}, body, dark, 0.2f);
    pt.dot(head + Vec2{4, -3}, 2, m.element == Element::Light ? hex(0xB02010) : pal.glow);
    if (p.lunge > 0.2f) pt.stroke({head + Vec2{11, 2}, head + Vec2{18, 3}, head + Vec2{20, 0}}, hex(0xD02040), false, 1.2f);
  }
  if (p.glow > 0) pt.glow(head + Vec2{14, 0}, 26, pal.glow, p.glow);
}

void draw_crab(Painter& pt, const MonsterLook& m, const MonsterPose& p) {
  const Color body = hex(m.body), dark = shade(body, 0.55f), belly = hex(m.belly);
  const Palette pal = palette(m.element);
  const bool scorpion = m.features & STINGER;
  const float y = -26 + p.bob * 1.2f + p.fall * 14;
  pt.place(0.2f * p.fall, {0, y}, 1, p.shift);
  pt.shadow(44);
  if (p.aura > 0) pt.glow({0, y}, 64, pal.glow, p.aura * 0.5f);
  const Vec2 c{0, y};
  for (int i = 0; i < 3; ++i) {
    const float ph = (p.running ? p.bob * 2 : 0) + i;
    for (float s : {-1.0f, 1.0f}) {
      const Vec2 hip = c + Vec2{s * (10 + i * 6.0f), 8};
      const Vec2 knee = hip + Vec2{s * 12, -6 + std::sin(ph) * 3};
      const Vec2 foot = knee + Vec2{s * 6, 24 - y - 26 + (1 - p.fall) * 0 - p.fall * 10};
      pt.capsule(hip, knee, 2.6f, 2.2f, shade(body, s > 0 ? 0.85f : 0.7f), dark);
      pt.capsule(knee, Vec2{foot.x, std::min(foot.y, -1.0f)}, 2.2f, 1.2f, shade(body, s > 0 ? 0.85f : 0.7f), dark);
    }
  }
  if (scorpion) {
    std::vector<Vec2> tail;
    for (int i = 0; i <= 6; ++i) {
      const float a = PI * 0.95f - i * 0.42f + p.lunge * 0.4f - p.fall * 0.5f;
      tail.push_back(c + Vec2{-26, -6} + Vec2{std::cos(a) * 22 - 6, -std::sin(a) * 28 - i * 2});
    }
    for (size_t i = 0; i + 1 < tail.size(); ++i) pt.capsule(tail[i], tail[i + 1], 6 - i * 0.5f, 5.5f - i * 0.5f, body, dark);
    pt.shape({tail.back(), tail.back() + Vec2{12, 4}, tail.back() + Vec2{2, 8}}, pal.glow, shade(pal.glow, 0.5f));
    pt.glow(tail.back() + Vec2{6, 4}, 10, pal.glow, 0.6f);
  }
  pt.ellipse(c, {scorpion ? 30.0f : 36.0f, 17}, body, dark);
  pt.ellipse(c + Vec2{0, 8}, {24, 7}, belly, shade(belly, 0.6f));
  // Claws.
  for (float s : {0.0f, 1.0f}) {
    const Vec2 arm0 = c + Vec2{18 + s * 4, -2 + s * 6};
    const Vec2 claw = arm0 + Vec2{18 + 12 * p.lunge, -14 + s * 10 - 8 * p.rear};
    pt.capsule(arm0, claw, 4, 4, shade(body, s ? 1.0f : 0.8f), dark);
    const float open = 0.25f + 0.4f * std::max(p.rear, 1 - p.lunge) * (1 - p.fall);
    pt.shape({claw + Vec2{-4, -4}, claw + Vec2{14, -10 - open * 10}, claw + Vec2{6, 0}, claw + Vec2{14, 4 + open * 8}, claw + Vec2{-2, 6}}, lighten(body, 0.15f), dark);
  }
  for (float s : {-1.0f, 1.0f}) {
    const Vec2 stalk = c + Vec2{12 + s * 5, -14};
    pt.line(c + Vec2{10 + s * 5, -10}, stalk, dark, 2);
    pt.ellipse(stalk, {3.6f, 3.6f}, Color{1, 1, 1, 1}, hex(0xB0B8C0));
    pt.dot(stalk + Vec2{1, 0}, 1.6f, hex(0x201820));
  }
  if (p.glow > 0) pt.glow(c + Vec2{42, -14}, 26, pal.glow, p.glow);
}

float phase(const StandInFrame& f) {
  const int count = std::max(f.frame_count, 1);
  float t = static_cast<float>(f.frame) / static_cast<float>(count);
  if (f.animation == "death" || f.animation == "attack" || f.animation == "special" || f.animation == "ultimate") {
    // One-shot animations run from their first to their last frame inclusive.
    t = count > 1 ? static_cast<float>(f.frame) / static_cast<float>(count - 1) : 1.0f;
  }
  return t - std::floor(t) + (t >= 1.0f && f.animation == "death" ? 1.0f : 0.0f);
}

// Paints the frame's figure onto `canvas` (of the frame's size).
void paint(render::SoftwareCanvas& canvas, const StandInFrame& f) {
  Painter pt(canvas, f);
  const float t = std::min(phase(f), 1.0f);
  if (f.subject == StandInFrame::Subject::Hero) {
    const Look look = hero_look(f.id);
    draw_humanoid(pt, look, humanoid_pose(f.animation, t, look));
    return;
  }
  const MonsterLook* m = monster_look(f.id);
  if (m == nullptr) return;
  const MonsterPose mp = monster_pose(f.animation, t);
  switch (m->plan) {
    case Plan::Humanoid: {
      const Look look = humanoid_monster_look(*m);
      Pose hp = humanoid_pose(f.animation, t, look);
      hp.front = false;  // monsters have no front-facing pose
      draw_humanoid(pt, look, hp);
      break;
    }
    case Plan::Beast: draw_beast(pt, *m, mp); break;
    case Plan::Flyer: draw_flyer(pt, *m, mp); break;
    case Plan::Blob: draw_blob(pt, *m, mp); break;
    case Plan::Serpent: draw_serpent(pt, *m, mp); break;
    case Plan::Crab: draw_crab(pt, *m, mp); break;
  }
}

}  // namespace

render::Image draw_stand_in(const StandInFrame& f) {
  render::SoftwareCanvas canvas(f.size, f.size);
  paint(canvas, f);
  return canvas.take_image();
}

StandInPart draw_stand_in_part(const StandInFrame& f) {
  render::SoftwareCanvas canvas(f.size, f.size);
  paint(canvas, f);
  StandInPart part;
  part.frame_size = canvas.width();
  part.at = canvas.drawn_bounds();
  part.image = canvas.take_image(part.at);
  return part;
}

render::Image StandInPart::whole() const {
  render::Image out(frame_size, frame_size);
  out.blit(image, at.x, at.y);
  return out;
}

render::PixelRect head_box(const render::Image& frame) {
  const int w = frame.width(), h = frame.height();
  if (w <= 0 || h <= 0) return {};
  const int band = std::max(4, w * 3 / 16);  // either side of the middle
  const int wide = std::max(3, w * 3 / 32);  // opaque pixels a head row holds at least
  auto opaque = [&](int x, int y) { return frame.pixel(x, y).a > 128; };
  int top = -1;
  for (int y = 0; y < h && top < 0; ++y) {
    int n = 0;
    for (int x = std::max(0, w / 2 - band); x < std::min(w, w / 2 + band); ++x) n += opaque(x, y);
    if (n >= wide) top = y;
  }
  if (top < 0) return {};
  const int side = std::max(8, h * 5 / 16);
  long sum = 0, count = 0;
  for (int y = top; y < std::min(h, top + side * 2 / 3); ++y) {
    for (int x = std::max(0, w / 2 - band); x < std::min(w, w / 2 + band); ++x) {
      if (opaque(x, y)) sum += x, ++count;
    }
  }
  const int cx = count ? int(sum / count) : w / 2;
  const int x0 = std::clamp(cx - side / 2, 0, std::max(0, w - side));
  const int y0 = std::clamp(top - side / 8, 0, std::max(0, h - side));
  return {x0, y0, std::min(side, w), std::min(side, h)};
}

}  // namespace torlune::screens::visuals
