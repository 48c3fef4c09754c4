#include "screens/lobby/town_view.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using namespace lobby_draw;

namespace {

constexpr float PI = 3.14159265f;
constexpr float W = 1152, H = 648;
const Color INK = ui_kit::UIKit::INK;

// A wavy ridge across the world from y `base` with bumps of `height`.
std::vector<Vec2> ridge(float base, float height, float seed, float bottom) {
  std::vector<Vec2> pts;
  // 49 points, 24 units apart. The wave factor stays between 0.1 and 1, so the ridge lies between
  // base - height and base - 0.1 * height: for base 200 and height 70, from 130 to 193. A
  // different seed shifts both waves and gives another outline.
  for (int i = 0; i <= 48; ++i) {
    const float x = W * float(i) / 48;
    const float y = base - height * (0.55f + 0.45f * std::sin(x * 0.011f + seed) * std::cos(x * 0.004f + seed * 2.1f));
    pts.push_back({x, y});
  }
  // The top edge runs left to right, so the right bottom corner comes first; the other order would
  // cross the polygon over itself.
  pts.push_back({W, bottom});
  pts.push_back({0, bottom});
  return pts;
}

// Every part is a fraction of size measured up from the foot, and tone from 0 to 1 goes from the
// darker to the lighter green. At size 56 the trunk is about 34 high and the crown reaches about
// 81 above the foot. The crown is drawn last because it hides the trunk's upper end.
void draw_tree(render::Canvas& canvas, Vec2 foot, float size, float tone) {
  canvas.draw_ellipse(foot + Vec2{0, 2}, {size * 0.55f, size * 0.14f}, {0, 0, 0, 0.22f}, true, -1, true);
  canvas.draw_rect({foot.x - size * 0.08f, foot.y - size * 0.6f, size * 0.16f, size * 0.6f}, {0.36f, 0.24f, 0.14f, 1});
  const Color leaf = Color{0.2f, 0.45f, 0.22f, 1}.lerp({0.32f, 0.58f, 0.28f, 1}, tone);
  canvas.draw_circle(foot + Vec2{0, -size * 0.95f}, size * 0.5f, shade(leaf, -0.25f), true, -1, true);
  canvas.draw_circle(foot + Vec2{-size * 0.3f, -size * 0.7f}, size * 0.36f, shade(leaf, -0.1f), true, -1, true);
  canvas.draw_circle(foot + Vec2{size * 0.3f, -size * 0.72f}, size * 0.36f, leaf, true, -1, true);
  canvas.draw_circle(foot + Vec2{-size * 0.1f, -size * 1.1f}, size * 0.3f, shade(leaf, 0.15f), true, -1, true);
}

// The lit head is centred 50 above the foot. The backdrop relies on that distance when it turns
// head positions into feet, so change both together.
void lamp(render::Canvas& canvas, Vec2 foot) {
  canvas.draw_line(foot, foot + Vec2{0, -46}, {0.15f, 0.14f, 0.16f, 1}, 3, true);
  canvas.draw_rect({foot.x - 6, foot.y - 56, 12, 12}, {0.18f, 0.16f, 0.18f, 1});
  canvas.draw_rect({foot.x - 4, foot.y - 54, 8, 8}, {1.0f, 0.86f, 0.5f, 1});
  canvas.draw_circle(foot + Vec2{0, -50}, 14, {1.0f, 0.85f, 0.45f, 0.18f}, true, -1, true);
}

// Lets building shapes be written as fractions and scaled to pixels here; with s = 200, {0.5,
// 0.25} becomes (100, 50).
std::vector<Vec2> pts_of(std::initializer_list<Vec2> l, float s) {
  std::vector<Vec2> out;
  for (Vec2 p : l) out.push_back(p * s);
  return out;
}

// Fills a shape with a vertical gradient by colouring each corner according to its height between
// the shape's highest and lowest points, then inks the closed outline. Corners at y 100, 150 and
// 200 get the top colour, an even mix and the bottom colour. The list must not be empty, since the
// first point is read at once.
void filled(render::Canvas& canvas, const std::vector<Vec2>& pts, Color top, Color bottom) {
  float y0 = pts[0].y, y1 = pts[0].y;
  for (const Vec2& p : pts) {
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  std::vector<Color> cols;
  // A shape with no height takes the top colour throughout, which avoids dividing by zero.
  for (const Vec2& p : pts) cols.push_back(top.lerp(bottom, y1 > y0 ? (p.y - y0) / (y1 - y0) : 0));
  canvas.draw_polygon(pts, cols);
  canvas.draw_polyline(pts, INK.with_alpha(0.7f), 1.6f, true, true);
}

void box_shape(render::Canvas& canvas, float s, float x0, float y0, float x1, float y1, Color top, Color bottom) {
  filled(canvas, pts_of({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, s), top, bottom);
}

// Draws the shipped picture over the whole control and answers true; without one, sets the
// canvas to world units (1152 x 648 over the control) for the drawn stand-in and answers false.
bool picture_or_world_units(render::Canvas& canvas, const char* path, Vec2 size) {
  // The picture path leaves the transform alone. After a false answer the caller has to reset the
  // transform when its drawing is done.
  if (auto pic = render::TextureCache::shared().get(path)) {
    canvas.draw_texture_rect(pic, {{0, 0}, size});
    return true;
  }
  canvas.draw_set_transform({0, 0}, 0, {size.x / W, size.y / H});
  return false;
}

// The centre for the plaza, the fountain and the start of every path. The radii equal the plaza's
// outer ellipse in the backdrop, and the half width is half of the widest path stroke, 46; those
// are written as plain numbers there, so keep them in step.
const Vec2 PLAZA{576, 468};
constexpr Vec2 PLAZA_RADII{236, 92};
constexpr float PATH_HALF_WIDTH = 23;
// The fountain's basin in the plaza's middle is not walked on.
constexpr Vec2 FOUNTAIN_RADII{92, 40};
// Lamp heads and waterfalls, in world pixels and fractions of the world, where the ambience puts
// its lamp glows and sparkles.
constexpr Vec2 LAMP_HEADS[4] = {{0.406f * W, 0.665f * H}, {0.583f * W, 0.665f * H}, {0.075f * W, 0.42f * H}, {0.935f * W, 0.5f * H}};
// Position and size as fractions of the world. The second fall starts at 0.945 and is 0.055 wide,
// so it ends exactly at the right edge.
constexpr Rect2 FALLS[2] = {{0.0f, 0.3f, 0.07f, 0.3f}, {0.945f, 0.5f, 0.055f, 0.16f}};

// The paths from the plaza to each building and out of the town, three points each.
std::vector<std::array<Vec2, 3>> town_paths() {
  // The last end lies at y 660, below the world's 648, so that path runs off the bottom edge
  // instead of stopping short of it.
  const Vec2 ends[4] = {{540, 268}, {864, 404}, {230, 342}, {560, 660}};
  std::vector<std::array<Vec2, 3>> out;
  // The middle point is moved sideways by 12 % of the height difference, which bends the path
  // slightly. For the end (864, 404) the halfway point (720, 436) moves by -7.68 to about (712,
  // 436).
  for (const Vec2& e : ends) out.push_back({PLAZA, (PLAZA + e) * 0.5f + Vec2{(e.y - PLAZA.y) * 0.12f, 0}, e});
  return out;
}

// Projects p onto the line and clamps the result to the segment, so beyond an end the distance is
// taken to that end. From (0, 0) to (10, 0), the point (5, 3) is 3 away and (13, 4) is 5 away. The
// small floor on the divisor covers a segment whose ends coincide.
float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float t = std::clamp((p - a).dot(ab) / std::max(ab.dot(ab), 1e-6f), 0.0f, 1.0f);
  return (p - (a + ab * t)).length();
}

}  // namespace

// Returns cols * rows bytes, row after row, with 1 for ground that can be walked on and 0
// elsewhere. A cell is open on the plaza or near a path, except within the fountain's ellipse.
// Zero columns or rows give an empty mask.
std::vector<std::uint8_t> TownBackdrop::walk_mask(int cols, int rows) {
  std::vector<std::uint8_t> mask(size_t(cols * rows), 0);
  const auto paths = town_paths();
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      // Tests the cell's centre in world units: on a 96 x 54 grid a cell is 12 units wide and cell
      // (0, 0) is tested at (6, 6).
      const Vec2 p{(float(x) + 0.5f) * W / float(cols), (float(y) + 0.5f) * H / float(rows)};
      // Dividing by the radii turns each ellipse into a unit circle, so a squared length of 1
      // marks its edge. A point 118 to the right of the centre gives 0.25 for the plaza and about
      // 1.65 for the fountain: on the plaza and clear of the basin.
      const Vec2 q = (p - PLAZA) / PLAZA_RADII;
      const Vec2 fq = (p - PLAZA) / FOUNTAIN_RADII;
      bool open = q.dot(q) <= 1.0f;
      // The ground beside a path is walked too, so the edge shave leaves the path's middle.
      for (const auto& path : paths) {
        // Each path has two segments. The search stops at the first hit, and a cell already open
        // through the plaza skips it.
        for (int i = 0; !open && i < 2; ++i) open = segment_distance(p, path[size_t(i)], path[size_t(i) + 1]) <= PATH_HALF_WIDTH + 10;
      }
      // The fountain is taken out last because every path starts at the plaza's centre and would
      // otherwise open the basin again.
      mask[size_t(y * cols + x)] = open && fq.dot(fq) > 1.0f;
    }
  }
  return mask;
}

// ---------------------------------------------------------------------------------------------
// Backdrop

TownBackdrop::TownBackdrop() : Control("Background") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  // The drawn town is many layers drawn once; the GL back end keeps it as one picture.
  set_kept_as_picture(true);
}

// Layers go from far to near and later ones cover earlier ones, so the order of the blocks is part
// of the picture.
void TownBackdrop::_draw(render::Canvas& canvas) {
  if (picture_or_world_units(canvas, BACKGROUND, size())) return;
  // Sky: a clear afternoon, deep blue above, warm at the horizon.
  auto sky = vertical("lobby/sky", 256,
                      {{0.0f, Color::hex(0x2E4C8E)}, {0.45f, Color::hex(0x6F9AD6)}, {0.8f, Color::hex(0xBFD6EE)},
                       {1.0f, Color::hex(0xF4DDB0)}});
  canvas.draw_texture_rect(sky, {0, 0, W, 250});
  auto sun = radial("lobby/sun", 128, {{0.0f, {1, 0.97f, 0.85f, 1}}, {0.18f, {1, 0.93f, 0.7f, 0.9f}}, {1.0f, {1, 0.85f, 0.5f, 0}}});
  canvas.draw_texture_rect(sun, {860, 20, 180, 180});
  // Clouds.
  const Vec2 clouds[5] = {{150, 60}, {420, 40}, {700, 85}, {980, 55}, {300, 120}};
  // Each cloud is four overlapping ellipses spread evenly about its centre, the second and fourth
  // raised by 8. The scale cycles through 0.8, 0.95 and 1.1.
  for (int i = 0; i < 5; ++i) {
    const Vec2 c = clouds[i];
    const float k = 0.8f + 0.15f * float(i % 3);
    for (int j = 0; j < 4; ++j) {
      canvas.draw_ellipse(c + Vec2{(float(j) - 1.5f) * 26 * k, (j % 2) * -8.0f}, {34 * k, 16 * k}, {1, 1, 1, 0.55f}, true, -1, true);
    }
  }
  // Far mountains and hills.
  filled(canvas, ridge(200, 70, 1.3f, 260), Color::hex(0x7C8FBF), Color::hex(0x9FB0D6));
  filled(canvas, ridge(228, 40, 4.2f, 270), Color::hex(0x5E7FA0), Color::hex(0x7E9CB6));
  // The town wall with towers along the far edge of the town.
  canvas.draw_rect({0, 206, W, 40}, Color::hex(0x8D8378));
  // Battlements 16 wide with gaps of 13. They reach 2 units into the wall's top at 206, so no seam
  // shows.
  for (int i = 0; i < 40; ++i) canvas.draw_rect({float(i) * 29.0f, 198, 16, 10}, Color::hex(0x8D8378));
  canvas.draw_line({0, 246}, {W, 246}, INK.with_alpha(0.5f), 2, true);
  for (float x : {40.0f, 330.0f, 760.0f, 1090.0f}) {
    canvas.draw_rect({x, 168, 46, 80}, Color::hex(0x9A9084));
    canvas.draw_rect({x, 168, 46, 80}, INK.with_alpha(0.55f), false, 1.5f);
    // The eaves stand out 6 on both sides of the 46 wide tower, and the peak is over its middle.
    const Vec2 roof[3] = {{x - 6, 170}, {x + 23, 132}, {x + 52, 170}};
    canvas.draw_colored_polygon(roof, Color::hex(0x6E3B36));
    canvas.draw_polyline(roof, INK.with_alpha(0.6f), 1.5f, true, true);
    canvas.draw_rect({x + 17, 190, 12, 18}, Color::hex(0x3A3140));
  }
  // Grass.
  auto grass = vertical("lobby/grass", 256, {{0.0f, Color::hex(0x7FA55A)}, {0.5f, Color::hex(0x5F8C45)}, {1.0f, Color::hex(0x44703A)}});
  // Starts above the sky's lower end at 250, so the two overlap and leave no gap at the horizon.
  canvas.draw_texture_rect(grass, {0, 244, W, H - 244});
  // Tufts are scattered by wrapping multiples of fixed steps instead of random numbers, so every
  // redraw puts them in the same places. Tuft 9 lands at x 1237.5 - 1152 = 85.5 and y 260 + 641.7
  // - 378 = 523.7.
  for (int i = 0; i < 160; ++i) {
    const float x = std::fmod(float(i) * 137.5f, W);
    const float y = 260 + std::fmod(float(i) * 71.3f, H - 270);
    canvas.draw_line({x, y}, {x + 3, y - 6}, {0.3f, 0.5f, 0.25f, 0.55f}, 1.2f);
  }
  // Two waterfalls down the rocks at the town's edges.
  for (const Rect2& f : FALLS) {
    // The fractions become world units here; the rocks, water, streaks and foam below are all
    // placed from this rectangle.
    const Rect2 r{f.position.x * W, f.position.y * H, f.size.x * W, f.size.y * H};
    canvas.draw_rect({r.position.x - 8, r.position.y - 6, r.size.x + 16, r.size.y + 8}, Color::hex(0x6F6A74));
    canvas.draw_rect({r.position.x - 8, r.position.y - 6, r.size.x + 16, r.size.y + 8}, INK.with_alpha(0.45f), false, 1.5f);
    auto water = vertical("lobby/falls", 128, {{0.0f, Color::hex(0x9FD4F4)}, {0.6f, Color::hex(0x5FA8E0)}, {1.0f, Color::hex(0xCFEFFF)}});
    canvas.draw_texture_rect(water, r);
    for (int i = 0; i < 5; ++i) {
      const float x = r.position.x + r.size.x * (0.15f + 0.17f * float(i));
      canvas.draw_line({x, r.position.y + 4}, {x, r.end().y - 6}, {1, 1, 1, 0.35f}, 1.5f);
    }
    canvas.draw_ellipse({r.position.x + r.size.x * 0.5f, r.end().y}, {r.size.x * 0.7f, 7}, {0.9f, 0.97f, 1, 0.8f}, true, -1, true);
  }
  // Paths from the plaza to each building and out of the town.
  const Vec2 plaza = PLAZA;
  // Widest stroke first, so the narrower ones leave a dark edge of 4 on each side and a pale
  // middle. The paths come before the plaza, which covers the place where they all meet.
  for (const auto& path : town_paths()) {
    canvas.draw_polyline(path, Color::hex(0x9C8662), 46, true);
    canvas.draw_polyline(path, Color::hex(0xD8C497), 38, true);
    canvas.draw_polyline(path, Color::hex(0xE6D6AE), 12, true);
  }
  // Plaza with cobbles and the fountain.
  canvas.draw_ellipse(plaza, {236, 92}, Color::hex(0x9C8662), true, -1, true);
  canvas.draw_ellipse(plaza, {230, 88}, Color::hex(0xCDBA92), true, -1, true);
  for (int ring = 1; ring <= 3; ++ring) {
    canvas.draw_ellipse(plaza, {230.0f * float(ring) / 4, 88.0f * float(ring) / 4}, Color::hex(0xB8A47C), false, 1.5f, true);
  }
  // One joint line every 15 degrees. The inner ends lie just inside the basin's 66 x 24 ellipse,
  // which is drawn afterwards and hides them.
  for (int i = 0; i < 24; ++i) {
    const float a = 2 * PI * float(i) / 24;
    canvas.draw_line(plaza + Vec2{std::cos(a) * 60, std::sin(a) * 23}, plaza + Vec2{std::cos(a) * 228, std::sin(a) * 87},
                     Color::hex(0xB8A47C), 1.2f);
  }
  canvas.draw_ellipse(plaza + Vec2{0, 6}, {70, 26}, {0, 0, 0, 0.2f}, true, -1, true);
  canvas.draw_ellipse(plaza, {66, 24}, Color::hex(0x8A8C98), true, -1, true);
  canvas.draw_ellipse(plaza + Vec2{0, -3}, {56, 18}, Color::hex(0x4C8FD0), true, -1, true);
  canvas.draw_ellipse(plaza + Vec2{-14, -7}, {22, 5}, {0.8f, 0.92f, 1, 0.6f}, true, -1, true);
  canvas.draw_ellipse(plaza, {66, 24}, INK.with_alpha(0.6f), false, 1.6f, true);
  canvas.draw_rect({plaza.x - 7, plaza.y - 44, 14, 40}, Color::hex(0x9EA0AC));
  canvas.draw_ellipse(plaza + Vec2{0, -44}, {22, 7}, Color::hex(0xA9ABB8), true, -1, true);
  // Takes the values -1 and 1, giving a water jet to the left and its mirror image to the right.
  for (int side = -1; side <= 1; side += 2) {
    const Vec2 arc[4] = {plaza + Vec2{0, -52}, plaza + Vec2{side * 14.0f, -60}, plaza + Vec2{side * 26.0f, -40},
                         plaza + Vec2{side * 32.0f, -12}};
    canvas.draw_polyline(arc, {0.75f, 0.9f, 1, 0.8f}, 3, true);
  }
  // Flower beds and trees around the plaza and the edges.
  for (int i = 0; i < 40; ++i) {
    const float a = 2 * PI * float(i) / 40;
    const Vec2 p = plaza + Vec2{std::cos(a) * 252, std::sin(a) * 104};
    // Leaves out beds near the top and bottom of the ring, where paths cross it. The places are 9
    // degrees apart, so 81, 90 and 99 degrees and the three opposite them are skipped, while 72
    // degrees, with a cosine of 0.31, stays.
    if (std::fabs(std::cos(a)) < 0.2f) continue;
    const Color petals[3] = {{0.95f, 0.45f, 0.5f, 1}, {1, 0.85f, 0.35f, 1}, {0.75f, 0.55f, 0.95f, 1}};
    canvas.draw_circle(p, 3.2f, petals[i % 3], true, -1, false, 8);
  }
  for (const Vec2& p : {Vec2{70, 330}, Vec2{30, 470}, Vec2{1090, 300}, Vec2{1120, 520}, Vec2{400, 262}, Vec2{700, 262},
                        Vec2{990, 560}}) {
    // The leaf tone comes from the tree's x, so trees differ but keep their colour between
    // redraws: x 70 gives 25.9 and so a tone of 0.9.
    draw_tree(canvas, p, 56, std::fmod(p.x * 0.37f, 1.0f));
  }
  // The lamps stand where the ambience lights them: their heads 50 above the feet.
  for (const Vec2& head : LAMP_HEADS) lamp(canvas, head + Vec2{0, 50});
  // Undoes the world scaling set at the start of the drawn version, so it doesn't carry over to
  // later drawing.
  canvas.draw_set_transform({0, 0});
}

TownFront::TownFront() : Control("Front") { set_mouse_filter(ui::MouseFilter::Ignore); }

void TownFront::_draw(render::Canvas& canvas) {
  if (picture_or_world_units(canvas, FRONT, size())) return;
  // Foliage in the near corners frames the town.
  const Color dark{0.14f, 0.3f, 0.16f, 1}, mid{0.2f, 0.4f, 0.2f, 1};
  // Each pass draws one bush on the left and its partner at W - x on the right. Going inward the
  // radius shrinks from 46 to 28, and the two shades are swapped between the sides.
  for (int i = 0; i < 7; ++i) {
    const float x = -20 + float(i) * 34;
    canvas.draw_circle({x, 640 - float(i % 3) * 10}, 46 - float(i) * 3, i % 2 ? dark : mid, true, -1, true);
    canvas.draw_circle({W - x, 640 - float((i + 1) % 3) * 10}, 46 - float(i) * 3, i % 2 ? mid : dark, true, -1, true);
  }
  canvas.draw_set_transform({0, 0});
}

// ---------------------------------------------------------------------------------------------
// Buildings

const render::ShaderPtr& TownBuilding::outline_shader() {
  // Built on the first call and then shared by all buildings; what differs between them is kept in
  // their own materials.
  static const render::ShaderPtr shader = [] {
    // Looks along 16 directions, 22.5 degrees apart, for opaque texels: 2.5 and 5 away for the
    // line, 9 and 14 away for the halo. At full glow, a clear texel 4 from a solid edge becomes
    // solid glow colour, and one 12 away gets alpha 0.45 * 0.8 = 0.36. At glow 0 the picture comes
    // out unchanged. Distances are in texels, so the line scales with the picture, and the picture
    // needs a clear margin of about 14 texels for the whole halo to fit.
    auto sh = render::Shader::create(R"(
uniform float glow;
uniform vec4 glow_color;
void fragment() {
  float own = COLOR.a;
  float near_a = 0.0;
  float far_a = 0.0;
  for (int i = 0; i < 16; ++i) {
    float ang = float(i) * 0.3927;
    vec2 dir = vec2(cos(ang), sin(ang)) * TEXTURE_PIXEL_SIZE;
    near_a = max(near_a, max(texture(TEXTURE, UV + dir * 2.5).a, texture(TEXTURE, UV + dir * 5.0).a));
    far_a = max(far_a, max(texture(TEXTURE, UV + dir * 9.0).a, texture(TEXTURE, UV + dir * 14.0).a));
  }
  float line = clamp(near_a - own, 0.0, 1.0);
  float halo = clamp(far_a - max(near_a, own), 0.0, 1.0) * 0.45;
  vec3 c = COLOR.rgb * (1.0 + 0.14 * glow);
  c = mix(c, glow_color.rgb, line * glow);
  float a = max(own, line * glow);
  c = mix(c, glow_color.rgb, halo * glow * (1.0 - own));
  a = max(a, halo * glow * 0.8);
  COLOR = vec4(c, a);
}
)", {}, "lobby/building_outline");
    sh->set_default("glow", 0.0f);
    sh->set_default("glow_color", GLOW_COLOR);
    return sh;
  }();
  return shader;
}

// The base class is initialised before the members, so the id is read for the control's name
// before it is moved into the field. Whether a picture was found here decides how the building is
// drawn from then on.
TownBuilding::TownBuilding(std::string id, std::string picture_path) : Control("Building_" + id), _id(std::move(id)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  _picture = render::TextureCache::shared().get(picture_path);
  if (_picture) {
    // One material per building, so that lighting one leaves the others dark.
    _material = render::Material::create(outline_shader());
    _material->set_param("glow", 0.0f);
    set_material(_material);
  }
}

void TownBuilding::set_glow(float g) {
  _glow = std::clamp(g, 0.0f, 1.0f);
  if (_material) _material->set_param("glow", _glow);
  queue_redraw();
}

// Fades the glow towards the target. Outside the tree there is nothing to run a tween, so the
// value is set at once.
void TownBuilding::hover_to(float target) {
  if (!is_inside_tree()) {
    set_glow(target);
    return;
  }
  // Stops the fade still running, or two tweens would write the glow in turn. This covers every
  // tween tied to the building, so one added for another purpose would end here too.
  tree().kill_tweens(this);
  auto& tw = tree().create_tween(this);
  // Starts from the present glow, so a pointer leaving at 0.4 fades down from 0.4 without a jump.
  // The time is the same however short the way.
  tw.tween_method<float>([this](float g) { set_glow(g); }, _glow, target, HOVER_SECONDS);
}

void TownBuilding::_draw(render::Canvas& canvas) {
  const Vec2 s = size();
  if (_picture) {
    // The picture fills the box keeping its aspect, centred.
    const Vec2 p{float(_picture->width()), float(_picture->height())};
    // The smaller ratio makes the whole picture fit. A 400 x 200 picture in a 200 x 200 box is
    // scaled by 0.5 to 200 x 100 and placed 50 down.
    const float k = std::min(s.x / p.x, s.y / p.y);
    const Vec2 d = p * k;
    canvas.draw_texture_rect(_picture, {(s - d) * 0.5f, d});
    return;
  }
  const float side = std::min(s.x, s.y);
  // The base sits at 86 % of the box: a soft shadow on the ground.
  canvas.draw_ellipse({side * 0.5f, side * 0.865f}, {side * 0.36f, side * 0.05f}, {0, 0, 0, 0.28f}, true, -1, true);
  if (_glow > 0.001f) {
    // The stand-in's halo: a soft gold ring beyond the silhouette.
    const Vec2 c{side * 0.5f, side * 0.58f};
    // Largest ring first, from 0.4 of the side down to 0.325. Each adds an alpha of 0.09 at full
    // glow, so the layers build up to about 0.31 in the middle and thin out towards the rim.
    for (int i = 4; i >= 1; --i) {
      canvas.draw_ellipse(c, {side * (0.3f + 0.025f * float(i)), side * (0.3f + 0.025f * float(i))},
                          GLOW_COLOR.with_alpha(0.45f * 0.8f * _glow * 0.25f), true, -1, true);
    }
  }
  // The same 14 % brightening that the shader gives a picture. It is set after the shadow and
  // halo, which therefore keep their plain colours.
  const float b = 1 + 0.14f * _glow;
  canvas.set_modulate({b, b, b, 1});
  // Any id other than these two is drawn as the shop.
  if (_id == "summon") _draw_summon(canvas, side);
  else if (_id == "upgrade") _draw_upgrade(canvas, side);
  else _draw_shop(canvas, side);
  // Back to plain white, so the brightening ends with this building.
  canvas.set_modulate({1, 1, 1, 1});
}

void TownBuilding::_draw_summon(render::Canvas& canvas, float s) {
  const Color stone_top = Color::hex(0xC9CCE0), stone_bot = Color::hex(0x8D91AE);
  const Color roof_top = Color::hex(0x5D6FD8), roof_bot = Color::hex(0x33409A);
  const float g = _glow;
  // Steps and platform.
  box_shape(canvas, s, 0.2f, 0.82f, 0.8f, 0.87f, Color::hex(0xB7B3C4), Color::hex(0x8B879C));
  box_shape(canvas, s, 0.25f, 0.78f, 0.75f, 0.83f, Color::hex(0xC7C3D4), Color::hex(0x9C98AE));
  // Side towers with cone roofs.
  for (float x0 : {0.2f, 0.66f}) {
    box_shape(canvas, s, x0, 0.46f, x0 + 0.14f, 0.8f, stone_top, stone_bot);
    filled(canvas, pts_of({{x0 - 0.02f, 0.47f}, {x0 + 0.07f, 0.26f}, {x0 + 0.16f, 0.47f}}, s), roof_top, roof_bot);
    filled(canvas, pts_of({{x0 + 0.045f, 0.56f}, {x0 + 0.095f, 0.56f}, {x0 + 0.095f, 0.66f}, {x0 + 0.045f, 0.66f}}, s),
           Color::hex(0xFFE9A8), Color::hex(0xE6B75A));
  }
  // Central hall with its arched door and columns.
  box_shape(canvas, s, 0.33f, 0.55f, 0.67f, 0.8f, stone_top, stone_bot);
  filled(canvas, pts_of({{0.3f, 0.56f}, {0.5f, 0.46f}, {0.7f, 0.56f}}, s), roof_top, roof_bot);
  for (float x : {0.37f, 0.44f, 0.56f, 0.63f}) {
    canvas.draw_rect({x * s - 2, 0.58f * s, 4, 0.2f * s}, {1, 1, 1, 0.25f});
  }
  std::vector<Vec2> door;
  // With y pointing down, angles from PI to 2 PI trace the upper half circle from left to right:
  // (0.45, 0.68), over (0.5, 0.63), to (0.55, 0.68). The two floor corners then follow, right
  // before left, to close the door without crossing.
  for (int i = 0; i <= 10; ++i) {
    const float a = PI + PI * float(i) / 10;
    door.push_back(Vec2{0.5f + std::cos(a) * 0.05f, 0.68f + std::sin(a) * 0.05f} * s);
  }
  door.push_back(Vec2{0.55f, 0.8f} * s);
  door.push_back(Vec2{0.45f, 0.8f} * s);
  filled(canvas, door, Color::hex(0x2A2450), Color::hex(0x4A3A80));
  // The floating crystal above the hall, lit from within.
  const Vec2 crystal[6] = {Vec2{0.5f, 0.22f} * s, Vec2{0.56f, 0.32f} * s, Vec2{0.545f, 0.42f} * s,
                           Vec2{0.5f, 0.47f} * s,  Vec2{0.455f, 0.42f} * s, Vec2{0.44f, 0.32f} * s};
  // One colour for each crystal corner, in the same order, so adding a corner needs a colour too.
  const Color cc[6] = {{0.85f, 0.97f, 1, 1}, {0.45f, 0.75f, 1, 1}, {0.25f, 0.5f, 0.95f, 1},
                       {0.35f, 0.6f, 1, 1},  {0.5f, 0.8f, 1, 1},   {0.75f, 0.92f, 1, 1}};
  canvas.draw_polygon(crystal, cc);
  canvas.draw_line(crystal[0], crystal[3], {1, 1, 1, 0.5f}, 1.2f, true);
  canvas.draw_polyline(crystal, INK.with_alpha(0.6f), 1.4f, true, true);
  if (g > 0.001f) canvas.draw_polyline(crystal, GLOW_COLOR.with_alpha(g), 2.5f, true, true);
}

// Draws the forge from back to front. The chimney reaches down to 0.44 while the roof begins at
// 0.32, so the roof has to come later to cover the chimney's foot.
void TownBuilding::_draw_upgrade(render::Canvas& canvas, float s) {
  const float g = _glow;
  // Chimney first, its mouth at 33.4 % across and 14 % down.
  box_shape(canvas, s, 0.29f, 0.14f, 0.38f, 0.44f, Color::hex(0x8E6E5E), Color::hex(0x6A4E42));
  box_shape(canvas, s, 0.275f, 0.13f, 0.395f, 0.17f, Color::hex(0x5A4036), Color::hex(0x4A342C));
  // Stone walls and the red tiled roof.
  box_shape(canvas, s, 0.2f, 0.5f, 0.82f, 0.86f, Color::hex(0xA39A8E), Color::hex(0x756C62));
  for (int row = 0; row < 4; ++row) {
    const float y = (0.56f + 0.075f * float(row)) * s;
    canvas.draw_line({0.2f * s, y}, {0.82f * s, y}, {0, 0, 0, 0.18f}, 1.2f, true);
  }
  filled(canvas, pts_of({{0.16f, 0.52f}, {0.3f, 0.32f}, {0.74f, 0.32f}, {0.86f, 0.52f}}, s), Color::hex(0xB4493C),
         Color::hex(0x7A2A24));
  // Seven tile lines, each leaning 0.02 to the right towards the ridge. The eaves and the ridge
  // themselves are left to the roof's outline.
  for (int i = 1; i < 8; ++i) {
    const float x = 0.16f + 0.7f * float(i) / 8;
    canvas.draw_line(Vec2{x + 0.02f, 0.33f} * s, Vec2{x, 0.51f} * s, {0, 0, 0, 0.2f}, 1.2f, true);
  }
  // The glowing forge mouth and its embers.
  std::vector<Vec2> mouth;
  // The same half circle as the summoning hall's door, with radius 0.1 about (0.42, 0.7), so the
  // opening runs from 0.32 to 0.52.
  for (int i = 0; i <= 12; ++i) {
    const float a = PI + PI * float(i) / 12;
    mouth.push_back(Vec2{0.42f + std::cos(a) * 0.1f, 0.7f + std::sin(a) * 0.1f} * s);
  }
  mouth.push_back(Vec2{0.52f, 0.86f} * s);
  mouth.push_back(Vec2{0.32f, 0.86f} * s);
  filled(canvas, mouth, Color::hex(0xFFC24A), Color::hex(0xE0521E));
  auto fire = radial("lobby/forge_fire", 64, {{0.0f, {1, 0.8f, 0.3f, 0.8f}}, {1.0f, {1, 0.4f, 0.1f, 0}}});
  // Laid over the finished mouth and centred on it at 0.42 across; its clear rim lets the light
  // spread softly onto the wall.
  canvas.draw_texture_rect(fire, {Vec2{0.28f, 0.6f} * s, Vec2{0.28f, 0.3f} * s});
  // Window, anvil and the hammer sign.
  box_shape(canvas, s, 0.62f, 0.58f, 0.74f, 0.68f, Color::hex(0xFFD98A), Color::hex(0xE8A64A));
  canvas.draw_line(Vec2{0.68f, 0.58f} * s, Vec2{0.68f, 0.68f} * s, INK.with_alpha(0.7f), 2, true);
  filled(canvas, pts_of({{0.6f, 0.8f}, {0.76f, 0.8f}, {0.72f, 0.84f}, {0.74f, 0.87f}, {0.62f, 0.87f}, {0.64f, 0.84f}}, s),
         Color::hex(0x5C6370), Color::hex(0x2E333C));
  box_shape(canvas, s, 0.77f, 0.36f, 0.9f, 0.46f, Color::hex(0x7A5232), Color::hex(0x5A3A22));
  canvas.draw_line(Vec2{0.8f, 0.43f} * s, Vec2{0.87f, 0.39f} * s, ui_kit::UIKit::GOLD, 2.5f, true);
  if (g > 0.001f) {
    // A hand-traced silhouette of walls, roof and chimney, without the hanging sign. It has to be
    // edited along with the shapes above or the gold line will leave the building.
    canvas.draw_polyline(pts_of({{0.16f, 0.52f}, {0.29f, 0.33f}, {0.29f, 0.14f}, {0.38f, 0.14f}, {0.38f, 0.32f}, {0.74f, 0.32f},
                                 {0.86f, 0.52f}, {0.82f, 0.52f}, {0.82f, 0.86f}, {0.2f, 0.86f}, {0.2f, 0.52f}},
                                s),
                         GLOW_COLOR.with_alpha(g), 2.5f, true, true);
  }
}

void TownBuilding::_draw_shop(render::Canvas& canvas, float s) {
  const float g = _glow;
  // Timber house under a green roof.
  box_shape(canvas, s, 0.24f, 0.48f, 0.76f, 0.86f, Color::hex(0xE7D3AE), Color::hex(0xC2A57A));
  // The posts are 6 pixels wide at any building size; only their positions and height scale.
  for (float x : {0.24f, 0.42f, 0.58f, 0.76f}) canvas.draw_rect({x * s - 3, 0.48f * s, 6, 0.38f * s}, Color::hex(0x6B4526));
  canvas.draw_rect({0.24f * s, 0.6f * s - 3, 0.52f * s, 6}, Color::hex(0x6B4526));
  filled(canvas, pts_of({{0.18f, 0.5f}, {0.5f, 0.24f}, {0.82f, 0.5f}}, s), Color::hex(0x4E9E5C), Color::hex(0x2E6A3A));
  filled(canvas, pts_of({{0.43f, 0.4f}, {0.57f, 0.4f}, {0.57f, 0.47f}, {0.43f, 0.47f}}, s), Color::hex(0xFFE7A0),
         Color::hex(0xF0B860));
  // Striped awning over the counter.
  for (int i = 0; i < 8; ++i) {
    const float x0 = 0.2f + 0.6f * float(i) / 8, x1 = 0.2f + 0.6f * float(i + 1) / 8;
    const Color c = i % 2 ? Color::hex(0xF4EEDD) : Color::hex(0xD8443C);
    filled(canvas, pts_of({{x0 + 0.02f, 0.62f}, {x1 + 0.02f, 0.62f}, {x1, 0.7f}, {x0, 0.7f}}, s), c, shade(c, -0.15f));
  }
  box_shape(canvas, s, 0.28f, 0.74f, 0.72f, 0.8f, Color::hex(0x8A5A32), Color::hex(0x6A4224));
  // Goods on the counter, crates and a barrel beside the door.
  const Color goods[4] = {{0.95f, 0.3f, 0.3f, 1}, {1, 0.8f, 0.3f, 1}, {0.5f, 0.8f, 0.4f, 1}, {0.6f, 0.5f, 0.95f, 1}};
  // Goods sit at 0.34, 0.44, 0.54 and 0.64 across. Their lower edge, 0.747, dips just below the
  // counter's top at 0.74, so they seem to rest on it.
  for (int i = 0; i < 4; ++i) canvas.draw_circle(Vec2{0.34f + 0.1f * float(i), 0.725f} * s, 0.022f * s, goods[i], true, -1, true);
  box_shape(canvas, s, 0.12f, 0.76f, 0.22f, 0.86f, Color::hex(0xB07A44), Color::hex(0x87582E));
  box_shape(canvas, s, 0.14f, 0.68f, 0.22f, 0.76f, Color::hex(0xB88450), Color::hex(0x8E6034));
  filled(canvas, pts_of({{0.79f, 0.74f}, {0.87f, 0.74f}, {0.885f, 0.8f}, {0.87f, 0.86f}, {0.79f, 0.86f}, {0.775f, 0.8f}}, s),
         Color::hex(0x9A6438), Color::hex(0x6E4424));
  // The coin sign.
  canvas.draw_line(Vec2{0.76f, 0.52f} * s, Vec2{0.88f, 0.52f} * s, Color::hex(0x3A2A1A), 2.5f, true);
  canvas.draw_circle(Vec2{0.86f, 0.58f} * s, 0.045f * s, ui_kit::UIKit::GOLD, true, -1, true);
  canvas.draw_circle(Vec2{0.86f, 0.58f} * s, 0.045f * s, INK.with_alpha(0.7f), false, 1.5f, true);
  if (g > 0.001f) {
    // Follows the roof and walls of the house; the crates, barrel and coin sign stay outside the
    // lit line.
    canvas.draw_polyline(pts_of({{0.18f, 0.5f}, {0.5f, 0.24f}, {0.82f, 0.5f}, {0.76f, 0.5f}, {0.76f, 0.86f}, {0.24f, 0.86f},
                                 {0.24f, 0.5f}},
                                s),
                         GLOW_COLOR.with_alpha(g), 2.5f, true, true);
  }
}

// ---------------------------------------------------------------------------------------------
// Crystal glow

CrystalGlow::CrystalGlow() : Control("CrystalGlow") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  // Additive blending brightens what lies beneath instead of covering it.
  set_blend_mode(render::BlendMode::Add);
}

void CrystalGlow::_process(double delta) {
  // Down to 0.45 over 1.5 s and back up over 1.5 s, sine in and out: a cosine over 3 s.
  _clock += delta;
  // The alpha is 1 at the start, 0.725 after 0.75 s, 0.45 after 1.5 s and 1 again after 3 s. The
  // pulse works through the modulate colour, so the drawn light itself stays the same.
  set_modulate({1, 1, 1, 0.725f + 0.275f * float(std::cos(PI * _clock / 1.5))});
}

void CrystalGlow::_draw(render::Canvas& canvas) {
  // The outer stop has zero alpha, so the light fades out before the edge of its rectangle and no
  // border shows.
  auto tex = radial("lobby/crystal_glow", 128, {{0.0f, {0.55f, 0.85f, 1.0f, 0.55f}}, {1.0f, {0.3f, 0.55f, 1.0f, 0.0f}}});
  canvas.draw_texture_rect(tex, {{0, 0}, size()});
}

}  // namespace torlune::screens
