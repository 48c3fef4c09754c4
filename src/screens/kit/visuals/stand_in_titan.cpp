// The drawn world titan: a hunched giant of dark stone with glowing seams, its upper body rising
// out of the ground, facing left, drawn on the 1208 x 1056 pose canvas (base line at the bottom
// edge, right edge at the canvas's right). Each pose places the head, the jaw and both arms; the
// seams, eyes and open mouth are drawn in a hot orange that the titan's material turns into the
// element's colour and makes glow.
#include <algorithm>
#include <array>
#include <cmath>

#include "render/software_canvas.hpp"
#include "screens/kit/visuals/stand_in_art.hpp"

namespace torlune::screens::visuals {
namespace {

using render::Color;
using render::Vec2;

constexpr int W = 1208;
constexpr int H = 1056;
constexpr Vec2 LIGHT{-0.6f, -0.8f};

struct Arm {
  Vec2 shoulder, elbow, fist;
};
struct TitanPose {
  std::string_view name;
  Vec2 lean;       // whole body shift
  Vec2 head;       // head centre
  float tilt;      // head turn, radians (negative: chin up)
  float jaw;       // 0 closed .. 1 wide open
  float heat;      // seam brightness 0..1
  Arm front, back;
};

constexpr TitanPose POSES[] = {
    {"idle", {0, 0}, {750, 445}, 0.0f, 0.1f, 0.6f, {{640, 430}, {520, 660}, {470, 985}}, {{1050, 440}, {1130, 700}, {1100, 985}}},
    {"slam_up", {10, -20}, {735, 430}, -0.18f, 0.35f, 0.8f, {{650, 410}, {580, 240}, {530, 95}}, {{1050, 430}, {1135, 690}, {1110, 980}}},
    {"slam_mid", {0, -5}, {715, 445}, -0.05f, 0.5f, 0.9f, {{640, 425}, {490, 420}, {430, 590}}, {{1050, 440}, {1130, 700}, {1100, 985}}},
    {"slam_down", {-25, 30}, {690, 500}, 0.15f, 0.6f, 1.0f, {{625, 470}, {510, 720}, {470, 1005}}, {{1040, 470}, {1125, 720}, {1095, 990}}},
    {"sweep_mid", {25, -10}, {745, 440}, -0.08f, 0.2f, 0.8f, {{660, 420}, {760, 300}, {900, 230}}, {{1060, 430}, {1140, 690}, {1110, 980}}},
    {"sweep", {-35, 15}, {690, 470}, 0.1f, 0.45f, 1.0f, {{620, 450}, {370, 760}, {90, 935}}, {{1040, 455}, {1120, 710}, {1090, 985}}},
    {"roar_peak", {5, -25}, {730, 400}, -0.3f, 1.0f, 1.0f, {{645, 400}, {440, 330}, {330, 170}}, {{1055, 410}, {1165, 290}, {1185, 140}}},
    {"breath", {-15, 10}, {700, 470}, 0.12f, 1.0f, 1.0f, {{630, 445}, {510, 680}, {470, 990}}, {{1045, 450}, {1130, 705}, {1100, 985}}},
    {"roar", {0, -10}, {725, 425}, -0.2f, 0.75f, 0.9f, {{645, 420}, {470, 440}, {390, 300}}, {{1055, 425}, {1150, 420}, {1170, 270}}},
    {"emerge_rise", {0, 10}, {715, 470}, 0.05f, 0.3f, 0.7f, {{640, 440}, {470, 640}, {330, 860}}, {{1050, 450}, {1160, 660}, {1150, 880}}},
};

const Color STONE = Color::hex(0x4A4F5E);
const Color STONE_DARK = Color::hex(0x262A35);
const Color STONE_LIT = Color::hex(0x7A8296);
const Color OUTLINE = Color::hex(0x12131A);
const Color HOT = Color::hex(0xFF8A2A);
const Color HOT_CORE = Color::hex(0xFFD27A);

Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Vec2 norm(Vec2 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y);
  return l > 0 ? v / l : Vec2{0, 0};
}
// Lit share of a surface whose outward normal is n (0 dark .. 1 facing the light).
float lit(Vec2 n) { return std::clamp(0.5f - 0.5f * (n.x * LIGHT.x + n.y * LIGHT.y) * -1.0f, 0.0f, 1.0f); }
Color stone_at(float light, float base = 1.0f) {
  const Color c = light < 0.5f ? STONE_DARK.lerp(STONE, light * 2) : STONE.lerp(STONE_LIT, (light - 0.5f) * 2);
  return {c.r * base, c.g * base, c.b * base, 1};
}

class TitanPainter {
 public:
  TitanPainter(render::SoftwareCanvas& c, const TitanPose& p) : _c(c), _p(p) {}

  void paint() {
    limb(_p.back, 0.72f);
    torso();
    limb(_p.front, 1.0f);
    head();
  }

 private:
  Vec2 at(Vec2 v) const { return v + _p.lean; }

  // A shaded convex outline: each point coloured by its outward normal from `centre`.
  void blob(const std::vector<Vec2>& pts, Vec2 centre, float base, float outline = 7) {
    std::vector<Color> cols;
    for (Vec2 q : pts) cols.push_back(stone_at(lit(norm(q - centre)), base));
    std::vector<Vec2> ring = pts;
    ring.push_back(pts.front());
    _c.draw_polygon(pts, cols);
    _c.draw_polyline(ring, OUTLINE, outline, true);
  }

  void seam(std::vector<Vec2> pts, float width) {
    const Color hot = HOT.lerp(HOT_CORE, 0.3f * _p.heat);
    _c.draw_polyline(pts, Color{hot.r, hot.g, hot.b, 0.35f + 0.3f * _p.heat}, width * 2.4f, true);
    _c.draw_polyline(pts, hot, width, true);
  }

  // A rock-plated arm from shoulder through elbow to a fist.
  void limb(const Arm& a, float base) {
    const Vec2 s = at(a.shoulder), e = at(a.elbow), f = at(a.fist);
    segment(s, e, 105, 82, base);
    segment(e, f, 82, 70, base);
    joint(e, 62, base);
    // The fist: a heavy block of knuckles.
    const Vec2 d = norm(f - e);
    const Vec2 n{-d.y, d.x};
    std::vector<Vec2> fist;
    for (int i = 0; i < 10; ++i) {
      const float ang = i / 10.0f * 6.2831853f;
      const float r = 88 + 10 * std::sin(ang * 3);
      fist.push_back(f + d * (std::cos(ang) * r * 0.85f) + n * (std::sin(ang) * r));
    }
    blob(fist, f + Vec2{-10, -14}, base * 0.95f);
    for (int k = -1; k <= 1; ++k) {
      const Vec2 c = f + d * 40 + n * (k * 38.0f);
      _c.draw_line(c - d * 26, c + d * 10, OUTLINE, 5, true);
    }
    seam({lerp(s, e, 0.25f) + n * 10, lerp(s, e, 0.55f) - n * 12, lerp(s, e, 0.8f) + n * 6}, 7);
    seam({lerp(e, f, 0.3f) - n * 8, lerp(e, f, 0.65f) + n * 10}, 6);
  }

  void segment(Vec2 a, Vec2 b, float wa, float wb, float base) {
    const Vec2 d = norm(b - a);
    const Vec2 n{-d.y, d.x};
    const std::vector<Vec2> pts{a + n * wa, b + n * wb, b - n * wb, a - n * wa};
    std::vector<Color> cols{stone_at(lit(n), base), stone_at(lit(n), base), stone_at(lit(n * -1), base),
                            stone_at(lit(n * -1), base)};
    _c.draw_polygon(pts, cols);
    _c.draw_line(a + n * wa, b + n * wb, OUTLINE, 7, true);
    _c.draw_line(a - n * wa, b - n * wb, OUTLINE, 7, true);
  }

  void joint(Vec2 c, float r, float base) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 14; ++i) {
      const float ang = i / 14.0f * 6.2831853f;
      pts.push_back(c + Vec2{std::cos(ang), std::sin(ang)} * r);
    }
    blob(pts, c, base, 6);
  }

  void torso() {
    // Shoulders to the ground: a hunched mass, wider below, its back ridge to the right.
    const std::vector<Vec2> body{at({560, 520}),  at({600, 400}), at({700, 330}), at({860, 290}),
                                 at({1010, 320}), at({1110, 400}), at({1160, 560}), at({1190, 760}),
                                 at({1208, 1060}), at({600, 1060}), at({575, 800})};
    blob(body, at({800, 520}), 1.0f, 9);
    // Chest plates and their glowing seams.
    const Vec2 c = at({860, 640});
    const std::vector<Vec2> plate{c + Vec2{-190, -150}, c + Vec2{-40, -200}, c + Vec2{120, -150},
                                  c + Vec2{150, 40},   c + Vec2{-20, 110},  c + Vec2{-200, 30}};
    blob(plate, c + Vec2{-60, -120}, 1.12f, 6);
    seam({c + Vec2{-190, -150}, c + Vec2{-110, -40}, c + Vec2{-20, 110}}, 9);
    seam({c + Vec2{-40, -200}, c + Vec2{-30, -70}, c + Vec2{-110, -40}}, 7);
    seam({c + Vec2{120, -150}, c + Vec2{40, -30}, c + Vec2{150, 40}}, 7);
    // The core: a hot heart in the chest.
    const Color hot = HOT.lerp(HOT_CORE, 0.5f);
    _c.draw_circle(c + Vec2{-30, -30}, 46, Color{hot.r, hot.g, hot.b, 0.35f});
    _c.draw_circle(c + Vec2{-30, -30}, 26, HOT_CORE);
    // Lower body seams running into the ground.
    seam({at({680, 860}), at({760, 960}), at({730, 1056})}, 8);
    seam({at({1000, 820}), at({960, 930}), at({1020, 1056})}, 8);
    seam({at({1130, 600}), at({1080, 700}), at({1120, 790})}, 6);
    // Shoulder spikes along the back ridge.
    for (int i = 0; i < 4; ++i) {
      const Vec2 b = at({780.0f + i * 95.0f, 300.0f + i * i * 14.0f});
      const std::vector<Vec2> spike{b + Vec2{-34, 16}, b + Vec2{10, -110 + i * 14.0f}, b + Vec2{40, 18}};
      blob(spike, b + Vec2{-10, -20}, 0.9f, 5);
    }
  }

  void head() {
    const Vec2 h = at(_p.head);
    const float ca = std::cos(_p.tilt) * 1.3f, sa = std::sin(_p.tilt) * 1.3f;
    auto rot = [&](Vec2 v) { return h + Vec2{v.x * ca - v.y * sa, v.x * sa + v.y * ca}; };
    // The jaw drops with the roar; the mouth (MOUTH on the canvas) sits between skull and jaw.
    const float open = 22 + 70 * _p.jaw;
    const std::vector<Vec2> jaw{rot({-120, 20}), rot({-40, 30}), rot({60, 40}), rot({50, 60 + open}),
                                rot({-60, 50 + open}), rot({-135, 30 + open * 0.8f})};
    blob(jaw, rot({-40, 10}), 0.9f, 6);
    // Mouth inside.
    const std::vector<Vec2> mouth{rot({-128, 28}), rot({40, 40}), rot({30, 42 + open * 0.85f}), rot({-120, 30 + open * 0.7f})};
    const Color hot = HOT.lerp(HOT_CORE, _p.jaw);
    _c.draw_colored_polygon(mouth, Color{0.28f + 0.5f * _p.jaw, 0.08f + 0.2f * _p.jaw, 0.04f, 1});
    if (_p.jaw > 0.4f) _c.draw_circle(rot({-60, 36 + open * 0.45f}), 20 + 26 * _p.jaw, Color{hot.r, hot.g, hot.b, 0.8f});
    for (int i = 0; i < 5; ++i) {
      const Vec2 t = rot({-115.0f + i * 34.0f, 30});
      _c.draw_colored_polygon(std::vector<Vec2>{t, t + Vec2{14, 0}, t + Vec2{7, 16}}, Color::hex(0xE8E0CC));
    }
    // Skull: a heavy brow over the eyes, horns sweeping back.
    const std::vector<Vec2> skull{rot({-150, 20}), rot({-160, -40}), rot({-110, -110}), rot({0, -140}),
                                  rot({90, -100}), rot({110, -20}), rot({60, 40}), rot({-40, 30})};
    blob(skull, rot({-60, -80}), 1.08f, 7);
    for (int side = 0; side < 2; ++side) {
      const Vec2 root = rot({side == 0 ? -60.0f : 40.0f, -115});
      const std::vector<Vec2> horn{root + Vec2{-22, 10}, root + Vec2{60, -90 - side * 20.0f}, root + Vec2{150, -120 - side * 10.0f},
                                   root + Vec2{70, -60}, root + Vec2{26, 8}};
      blob(horn, root + Vec2{40, -60}, 0.85f + 0.1f * side, 5);
    }
    _c.draw_line(rot({-150, -42}), rot({-10, -60}), OUTLINE, 9, true);
    for (Vec2 e : {Vec2{-112, -30}, Vec2{-40, -36}}) {
      _c.draw_ellipse(rot(e), {30, 14}, Color{HOT.r, HOT.g, HOT.b, 0.45f});
      _c.draw_ellipse(rot(e), {17, 7}, HOT_CORE);
    }
    seam({rot({-20, -130}), rot({0, -90}), rot({-30, -60})}, 5);
  }

  render::SoftwareCanvas& _c;
  const TitanPose& _p;
};

// The burning pit, stored at 0.6 of its full size: 1400 x 420 with the rim line on row 133.
constexpr int PIT_W = 1400;
constexpr int PIT_H = 420;
constexpr float RIM = 133.2f;

// The far wall rising behind the titan and the glow of the fire inside the pit.
void paint_pit_back(render::SoftwareCanvas& c) {
  std::vector<Vec2> wall;
  std::vector<Color> cols;
  const int n = 28;
  for (int i = 0; i <= n; ++i) {
    const float x = PIT_W * i / static_cast<float>(n);
    const float arc = std::sin(static_cast<float>(i) / n * 3.14159f);
    const float jag = (i % 2 == 0 ? 0.0f : 14.0f) + 9 * std::sin(i * 2.7f);
    wall.push_back({x, RIM - 40 - 70 * arc + jag});
    cols.push_back(STONE_DARK.lerp(STONE, 0.4f * arc));
  }
  wall.push_back({PIT_W, RIM + 40});
  cols.push_back(HOT.lerp(STONE_DARK, 0.35f));
  wall.push_back({0, RIM + 40});
  cols.push_back(HOT.lerp(STONE_DARK, 0.35f));
  c.draw_polygon(wall, cols);
  // The fire's light on the far wall, and the molten floor under the rim.
  for (int k = 0; k < 4; ++k) {
    const float r = 1.0f - k * 0.22f;
    c.draw_ellipse({PIT_W * 0.55f, RIM + 30}, {PIT_W * 0.48f * r, 70 * r}, Color{HOT.r, HOT.g, HOT.b, 0.22f});
  }
  c.draw_ellipse({PIT_W * 0.55f, RIM + 40}, {PIT_W * 0.3f, 26}, HOT_CORE.with_alpha(0.7f));
  for (int i = 0; i < 9; ++i) {
    const float x = 90 + i * 150.0f;
    c.draw_polyline(std::vector<Vec2>{{x, RIM - 20}, {x + 18, RIM - 55 - 10 * (i % 3)}, {x - 6, RIM - 85}}, HOT.with_alpha(0.6f), 4, true);
  }
}

// The near lip of the pit, in front of the titan: broken rock with glowing seams.
void paint_pit_front(render::SoftwareCanvas& c) {
  std::vector<Vec2> lip;
  std::vector<Color> cols;
  const int n = 36;
  for (int i = 0; i <= n; ++i) {
    const float x = PIT_W * i / static_cast<float>(n);
    const float jag = (i % 3 == 0 ? -22.0f : 0.0f) + 8 * std::sin(i * 1.9f);
    lip.push_back({x, RIM + 4 + jag});
    cols.push_back(STONE_LIT.lerp(STONE, 0.3f + 0.2f * (i % 2)));
  }
  lip.push_back({PIT_W, PIT_H});
  cols.push_back(STONE_DARK);
  lip.push_back({0, PIT_H});
  cols.push_back(STONE_DARK);
  c.draw_polygon(lip, cols);
  std::vector<Vec2> edge(lip.begin(), lip.begin() + n + 1);
  c.draw_polyline(edge, HOT.with_alpha(0.75f), 7, true);
  c.draw_polyline(edge, OUTLINE, 3, true);
  // Boulders along the lip and seams running down the rock.
  for (int i = 0; i < 11; ++i) {
    const Vec2 b{60 + i * 128.0f + 20 * std::sin(i * 3.1f), RIM + 40 + 25 * std::sin(i * 1.3f)};
    const float r = 34 + 12 * std::sin(i * 2.2f);
    std::vector<Vec2> rock;
    std::vector<Color> rc;
    for (int k = 0; k < 7; ++k) {
      const float a = k / 7.0f * 6.2831853f;
      rock.push_back(b + Vec2{std::cos(a) * r * 1.3f, std::sin(a) * r * 0.8f});
      rc.push_back(stone_at(lit(Vec2{std::cos(a), std::sin(a)}), 0.9f));
    }
    c.draw_polygon(rock, rc);
    rock.push_back(rock.front());
    c.draw_polyline(rock, OUTLINE, 4, true);
  }
  for (int i = 0; i < 7; ++i) {
    const float x = 120 + i * 190.0f;
    c.draw_polyline(std::vector<Vec2>{{x, RIM + 70}, {x - 24, RIM + 140}, {x + 10, RIM + 220}}, HOT.with_alpha(0.8f), 5, true);
  }
}

}  // namespace

bool is_titan_pose(std::string_view picture) {
  if (picture == "base_pit_back" || picture == "base_pit_front") return true;
  return std::any_of(std::begin(POSES), std::end(POSES), [&](const TitanPose& p) { return p.name == picture; });
}

render::Image draw_titan_pose(std::string_view picture) {
  if (picture == "base_pit_back" || picture == "base_pit_front") {
    render::SoftwareCanvas pit(PIT_W, PIT_H);
    if (picture == "base_pit_back") paint_pit_back(pit);
    else paint_pit_front(pit);
    return pit.take_image();
  }
  render::SoftwareCanvas canvas(W, H);
  for (const TitanPose& p : POSES) {
    if (p.name != picture) continue;
    TitanPainter(canvas, p).paint();
    break;
  }
  return canvas.take_image();
}

}  // namespace torlune::screens::visuals
