/*
 * Paints the mascot's pictures in code and serves them as if they were PNG files in one folder.
 * `mount` adds an instance to a `Vfs` as a fallback; a requested path goes through `mood_of` to a
 * mood, `paint` draws that mood the first time it is asked for, and `_cache` keeps the result for
 * later reads. `read` encodes the same image as PNG bytes, and `list` names the paths that
 * `mood_of` accepts. The mood names therefore have to agree between `MOODS` and the branches in
 * `paint`.
 */
#include "screens/tutorial/mascot_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "render/software_canvas.hpp"
#include "screens/tutorial/tutorial_drawing.hpp"

namespace torlune::screens::tutorial {

using engine::Color;
using engine::Vec2;

namespace {

constexpr const char* DIR = "mascot_game/";
// Both `mood_of` and `list` build file names from this table. A name added here without a branch
// in `paint` is still served, with the small smile and the resting paws.
constexpr std::array<const char*, 8> MOODS{"smile", "sleep", "notice", "worry", "sword", "heart", "point", "question"};
constexpr float PI = std::numbers::pi_v<float>;

// The palette: pale lavender fur (the lobby mascot's lids use the same colour), deep indigo ink.
constexpr Color FUR{0.93f, 0.91f, 0.99f, 1};
constexpr Color FUR_SHADE{0.74f, 0.70f, 0.92f, 1};
constexpr Color INK{0.22f, 0.2f, 0.45f, 1};
constexpr Color INNER_EAR{0.98f, 0.72f, 0.82f, 1};
constexpr Color BLUSH{0.99f, 0.62f, 0.72f, 0.55f};
constexpr Color GOLD{1.0f, 0.84f, 0.36f, 1};
constexpr Color GOLD_DEEP{0.85f, 0.58f, 0.16f, 1};
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color SCARF{0.36f, 0.55f, 0.95f, 1};
constexpr Color SCARF_DEEP{0.2f, 0.32f, 0.72f, 1};

// Points stand at equal angle steps, stretched by `r` and only then turned about `c`. The first
// point is not repeated at the end. With n = 4, r = {10, 5} and no turn, the offsets are (10, 0),
// (0, 5), (-10, 0), (0, -5).
std::vector<Vec2> ellipse(Vec2 c, Vec2 r, int n = 48, float turn = 0) {
  std::vector<Vec2> pts;
  pts.reserve(n);
  const float cs = std::cos(turn), sn = std::sin(turn);
  for (int i = 0; i < n; ++i) {
    const float a = 2 * PI * float(i) / float(n);
    const Vec2 p{std::cos(a) * r.x, std::sin(a) * r.y};
    pts.push_back(c + Vec2{p.x * cs - p.y * sn, p.x * sn + p.y * cs});
  }
  return pts;
}

// A shape filled with a top-to-bottom gradient and outlined.
void shape(render::Canvas& c, const std::vector<Vec2>& pts, Color top, Color bottom, float outline = 6) {
  // `pts` must not be empty, since the range starts from its first point.
  float y0 = pts.front().y, y1 = y0;
  for (Vec2 p : pts) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  std::vector<Color> cols;
  cols.reserve(pts.size());
  // The gradient is set per corner by height: in a shape from y = 100 to 200, a corner at 125 is a
  // quarter of the way from `top` to `bottom`. A shape without height takes `top` instead of
  // dividing by zero.
  for (Vec2 p : pts) cols.push_back(top.lerp(bottom, y1 > y0 ? (p.y - y0) / (y1 - y0) : 0));
  c.draw_polygon(pts, cols);
  if (outline > 0) c.draw_polyline(pts, INK, outline, true, true);
}

// The turn moves the points before `shape` colours them, so the shading stays vertical however the
// blob is tilted.
void blob(render::Canvas& c, Vec2 centre, Vec2 r, Color top, Color bottom, float outline = 6, float turn = 0) {
  shape(c, ellipse(centre, r, 48, turn), top, bottom, outline);
}

void star(render::Canvas& c, Vec2 centre, float outer, float inner, Color fill, Color edge) {
  // The edge runs along the points `fill_star` returns, so fill and outline share one shape.
  c.draw_polyline(fill_star(c, centre, 5, outer, inner, fill), edge, 3, true, true);
}

// `s` is half the heart's width, as the curve's x runs from -16 to 16. Its y points up, hence the
// minus sign. With s = 30 the notch lies about 9 above `centre` and the tip about 32 below it.
void heart(render::Canvas& c, Vec2 centre, float s, Color fill) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 40; ++i) {
    const float t = 2 * PI * float(i) / 40;
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    pts.push_back(centre + Vec2{x, -y} * (s / 16));
  }
  // A fan of triangles from the centre fills the shape despite the notch at the top; the `% 40`
  // joins the last point to the first.
  for (int i = 0; i < 40; ++i) {
    const Vec2 tri[3] = {centre, pts[i], pts[(i + 1) % 40]};
    c.draw_colored_polygon(tri, fill);
  }
  c.draw_polyline(pts, INK, 4, true, true);
}

// A thick stroke with round ends (marks drawn as pen lines: "!", "?", "z").
void pen(render::Canvas& c, std::span<const Vec2> pts, float width, Color col) {
  // The whole ink stroke goes down before any colour, or the ink of the end caps would cover the
  // coloured line. The extra 6 in width leaves a rim of 3 on each side, and the circles round off
  // the ends. `pts` must not be empty.
  c.draw_polyline(pts, INK, width + 6, true);
  c.draw_circle(pts.front(), (width + 6) * 0.5f, INK, true, -1, true);
  c.draw_circle(pts.back(), (width + 6) * 0.5f, INK, true, -1, true);
  c.draw_polyline(pts, col, width, true);
  c.draw_circle(pts.front(), width * 0.5f, col, true, -1, true);
  c.draw_circle(pts.back(), width * 0.5f, col, true, -1, true);
}

void eye(render::Canvas& c, Vec2 centre, bool closed) {
  if (closed) {
    std::vector<Vec2> arc;
    // A lid that sags in the middle: from 13 left of the centre, through 7 below it, to 13 right.
    for (int i = 0; i <= 10; ++i) {
      const float a = PI * float(i) / 10;
      arc.push_back(centre + Vec2{-std::cos(a) * 13, std::sin(a) * 7});
    }
    c.draw_polyline(arc, INK, 5, true);
    return;
  }
  c.draw_colored_polygon(ellipse(centre, {12, 16}, 32, -0.17f), INK);
  c.draw_circle(centre + Vec2{-4, -6}, 4.6f, WHITE, true, -1, true);
  c.draw_circle(centre + Vec2{4, 6}, 2.2f, {1, 1, 1, 0.8f}, true, -1, true);
}

// A paw: a small round mitt with three toe lines.
void paw(render::Canvas& c, Vec2 centre, float r, float turn) {
  blob(c, centre, {r, r * 0.86f}, FUR, FUR_SHADE, 5, turn);
  for (int i = -1; i <= 1; ++i) {
    const float a = turn + float(i) * 0.45f - PI / 2;
    const Vec2 d{std::cos(a), std::sin(a)};
    const Vec2 line[2] = {centre + d * (r * 0.25f), centre + d * (r * 0.7f)};
    c.draw_polyline(line, {INK.r, INK.g, INK.b, 0.55f}, 2.5f, true);
  }
}

}  // namespace

// Draws from back to front in fixed canvas coordinates, so the order of the blocks decides what
// covers what. An empty or unknown mood is no error; it gets the default face and paws.
render::Image MascotArt::paint(const std::string& mood) {
  render::SoftwareCanvas c(WIDTH, HEIGHT);
  const bool sleep = mood == "sleep";

  // Tail: a fluffy crescent behind the body, gold tipped.
  {
    std::vector<Vec2> tail;
    // The outer edge is laid down forwards and the inner edge backwards, 25 points each, so that
    // together they make one closed outline.
    for (int i = 0; i <= 24; ++i) {
      const float t = float(i) / 24;
      const float a = PI * (0.15f + 0.95f * t);
      tail.push_back(Vec2{110, 300} + Vec2{std::cos(a) * -70, std::sin(a) * -120} * (1.0f - 0.15f * t));
    }
    for (int i = 24; i >= 0; --i) {
      const float t = float(i) / 24;
      const float a = PI * (0.15f + 0.95f * t);
      tail.push_back(Vec2{118, 300} + Vec2{std::cos(a) * -34, std::sin(a) * -80} * (1.0f - 0.1f * t));
    }
    // The crescent is filled as 24 narrow quads, since it is hollow on one side. Outer point i
    // faces inner point 49 - i: the first quad uses points 0, 1, 48 and 49. The colour shifts from
    // `FUR` towards `FUR_SHADE` along the way.
    for (std::size_t i = 0; i + 1 < tail.size() / 2; ++i) {
      const std::size_t j = tail.size() - 1 - i;
      const Vec2 quad[4] = {tail[i], tail[i + 1], tail[j - 1], tail[j]};
      c.draw_colored_polygon(quad, FUR.lerp(FUR_SHADE, float(i) / 24));
    }
    c.draw_polyline(tail, INK, 6, true, true);
    c.draw_circle(tail[24], 15, GOLD, true, -1, true);
    c.draw_circle(tail[24], 15, INK, false, 4, true);
  }

  // Ears, then the body and head in one round shape.
  const std::vector<Vec2> left_ear{{140, 160}, {150, 28}, {228, 118}};
  const std::vector<Vec2> right_ear{{262, 104}, {352, 22}, {348, 150}};
  for (const auto* ear : {&left_ear, &right_ear}) {
    shape(c, *ear, FUR_SHADE, FUR, 6);
    const Vec2 mid = ((*ear)[0] + (*ear)[2]) * 0.5f;
    // Corners 0 and 2 are the ear's base and corner 1 its tip. Each is drawn towards the middle of
    // the base, which shrinks the pink part inside the outline: the left ear's tip moves from
    // (150, 28) to about (160, 61).
    const std::vector<Vec2> inner{(*ear)[0].lerp(mid, 0.45f), (*ear)[1].lerp(mid, 0.3f), (*ear)[2].lerp(mid, 0.45f)};
    c.draw_colored_polygon(inner, INNER_EAR);
  }
  blob(c, {238, 250}, {150, 138}, FUR, FUR_SHADE, 6);
  // Belly patch and a soft light on the crown.
  c.draw_colored_polygon(ellipse({250, 318}, {82, 62}), {1, 1, 1, 0.55f});
  c.draw_colored_polygon(ellipse({210, 150}, {58, 26}, 40, -0.2f), {1, 1, 1, 0.45f});

  // Scarf with a gold star clasp.
  {
    std::vector<Vec2> band;
    // Top edge from left to right, then bottom edge from right to left, so the outline does not
    // cross itself. The sine makes both edges sag: halfway along, the band reaches from y = 272 to
    // 302.
    for (int i = 0; i <= 16; ++i) band.push_back({120 + 16.5f * float(i), 262 + 10 * std::sin(PI * float(i) / 16)});
    for (int i = 16; i >= 0; --i) band.push_back({128 + 15.5f * float(i), 290 + 12 * std::sin(PI * float(i) / 16)});
    shape(c, band, SCARF, SCARF_DEEP, 5);
    const std::vector<Vec2> tail{{300, 282}, {338, 300}, {322, 346}, {296, 300}};
    shape(c, tail, SCARF, SCARF_DEEP, 5);
    // Drawn after the band and the hanging end, so the clasp covers the place where they meet.
    star(c, {292, 284}, 17, 7.5f, GOLD, GOLD_DEEP);
  }

  // Face: blush, eyes (the lobby mascot's lids close over these points), mouth.
  c.draw_colored_polygon(ellipse({212, 212}, {22, 13}), BLUSH);
  c.draw_colored_polygon(ellipse({330, 196}, {19, 12}), BLUSH);
  eye(c, {246, 176}, sleep);
  eye(c, {296, 167}, sleep);
  // Worry changes only the face; its paws come from the last branch of the prop chain below.
  if (mood == "worry") {
    const Vec2 brow_l[2] = {{232, 146}, {258, 152}};
    const Vec2 brow_r[2] = {{284, 144}, {308, 136}};
    c.draw_polyline(brow_l, INK, 4, true);
    c.draw_polyline(brow_r, INK, 4, true);
    const Vec2 wobble[5] = {{258, 208}, {266, 203}, {274, 208}, {282, 203}, {290, 208}};
    c.draw_polyline(wobble, INK, 4, true);
    const std::vector<Vec2> drop{{350, 120}, {362, 146}, {350, 154}, {338, 146}};
    shape(c, drop, {0.75f, 0.9f, 1, 1}, {0.45f, 0.7f, 0.98f, 1}, 3);
  } else {
    std::vector<Vec2> smile;
    // These moods get a deep, filled mouth, the others a shallow line. The plain picture has no
    // mood name and so gets the line, which sets it apart from "smile".
    const bool big = mood == "heart" || mood == "smile" || mood == "point";
    for (int i = 0; i <= 10; ++i) {
      const float a = PI * float(i) / 10;
      smile.push_back(Vec2{272, 200} + Vec2{-std::cos(a) * 15, std::sin(a) * (big ? 11.0f : 6.0f)});
    }
    if (big) {
      c.draw_colored_polygon(smile, {0.72f, 0.28f, 0.42f, 1});
      c.draw_polyline(smile, INK, 4, true, true);
    } else {
      c.draw_polyline(smile, INK, 4, true);
    }
  }

  // Feet.
  blob(c, {180, 380}, {40, 24}, FUR, FUR_SHADE, 5);
  blob(c, {290, 384}, {40, 24}, FUR, FUR_SHADE, 5);

  // Arms and the mood's prop.
  if (mood == "point") {
    // The right paw raised, pointing up and ahead.
    const std::vector<Vec2> arm{{330, 270}, {372, 196}, {394, 208}, {356, 286}};
    shape(c, arm, FUR, FUR_SHADE, 5);
    // The paw covers the end of the arm, and the finger is drawn after it so that it stands in
    // front.
    paw(c, {386, 188}, 22, 0.5f);
    const std::vector<Vec2> finger{{392, 170}, {402, 128}, {416, 134}, {406, 174}};
    shape(c, finger, FUR, FUR_SHADE, 4);
    paw(c, {150, 306}, 24, -0.4f);
  } else if (mood == "sword") {
    // A small wooden practice sword held up in the right paw.
    const std::vector<Vec2> blade{{352, 260}, {392, 90}, {404, 78}, {408, 96}, {370, 264}};
    shape(c, blade, {0.97f, 0.98f, 1, 1}, {0.7f, 0.76f, 0.88f, 1}, 4);
    const std::vector<Vec2> guard{{334, 262}, {390, 276}, {386, 290}, {330, 276}};
    shape(c, guard, GOLD, GOLD_DEEP, 4);
    // Comes after blade and guard, so the paw seems to hold the sword.
    paw(c, {360, 290}, 24, 0.3f);
    paw(c, {132, 300}, 24, -0.4f);
  } else if (mood == "heart") {
    heart(c, {372, 92}, 30, {0.96f, 0.36f, 0.5f, 1});
    heart(c, {60, 120}, 18, {1.0f, 0.55f, 0.65f, 1});
    paw(c, {150, 300}, 24, -0.4f);
    paw(c, {330, 300}, 24, 0.4f);
  } else if (mood == "notice") {
    const Vec2 bar[2] = {{384, 40}, {380, 104}};
    pen(c, bar, 14, GOLD);
    // Radius 10 under radius 7 leaves an ink rim of 3, the same as `pen` gives the bar above the
    // dot.
    c.draw_circle({378, 132}, 10, INK, true, -1, true);
    c.draw_circle({378, 132}, 7, GOLD, true, -1, true);
    paw(c, {150, 300}, 24, -0.4f);
    paw(c, {330, 300}, 24, 0.4f);
  } else if (mood == "question") {
    std::vector<Vec2> hook;
    for (int i = 0; i <= 14; ++i) {
      // The angle runs from -PI to 0.35 PI: from the left at (356, 66), over the top and down to
      // about (391, 87). The point added after the loop draws the stem in to x = 380, above the
      // dot.
      const float a = PI * (-1.0f + 1.35f * float(i) / 14);
      hook.push_back(Vec2{380, 66} + Vec2{std::cos(a), std::sin(a)} * 24);
    }
    hook.push_back({380, 112});
    pen(c, hook, 12, {0.6f, 0.8f, 1, 1});
    c.draw_circle({380, 136}, 10, INK, true, -1, true);
    c.draw_circle({380, 136}, 7, {0.6f, 0.8f, 1, 1}, true, -1, true);
    paw(c, {150, 300}, 24, -0.4f);
    paw(c, {316, 226}, 24, 0.9f);  // a paw at the chin, thinking
  } else if (mood == "sleep") {
    // Corners in writing order, top left, top right, bottom left, bottom right, so the middle
    // stretch is the letter's diagonal.
    const Vec2 z1[4] = {{352, 60}, {382, 60}, {352, 92}, {382, 92}};
    pen(c, z1, 8, {0.8f, 0.85f, 1, 1});
    const Vec2 z2[4] = {{392, 22}, {410, 22}, {392, 42}, {410, 42}};
    pen(c, z2, 6, {0.8f, 0.85f, 1, 1});
    paw(c, {196, 318}, 24, -0.2f);
    paw(c, {290, 320}, 24, 0.2f);
  } else {
    // Reached by "smile", "worry" and the plain picture.
    paw(c, {150, 300}, 24, -0.4f);
    paw(c, {330, 300}, 24, 0.4f);
  }
  // A few sparkles around the calm pose.
  if (mood.empty() || mood == "smile") {
    star(c, {372, 84}, 16, 5, {1, 0.95f, 0.65f, 1}, GOLD_DEEP);
    star(c, {64, 160}, 11, 4, {1, 0.95f, 0.65f, 1}, GOLD_DEEP);
  }
  return c.take_image();
}

// Gives an empty string for the plain picture and nullopt for a path that is not served here, so
// callers must test the optional and not the text. "assets/mascot_game/orlu_sleep.png" gives
// "sleep", with or without the leading "assets/"; a mood that is not in `MOODS` gives nullopt.
std::optional<std::string> MascotArt::mood_of(const std::string& path) {
  std::string p = path;
  if (p.starts_with("assets/")) p.erase(0, 7);
  if (!p.starts_with(DIR)) return std::nullopt;
  p.erase(0, std::char_traits<char>::length(DIR));
  if (p == "orlu2d.png") return std::string();
  for (const char* m : MOODS)
    if (p == std::string("orlu_") + m + ".png") return std::string(m);
  return std::nullopt;
}

void MascotArt::mount(render::Vfs& vfs) {
  const auto names = vfs.mounts();
  // A second call finds the name already mounted and changes nothing, so callers need not keep
  // track.
  if (std::find(names.begin(), names.end(), MOUNT_NAME) != names.end()) return;
  vfs.mount_fallback(std::make_unique<MascotArt>(), std::string(MOUNT_NAME));
}

std::optional<render::Image> MascotArt::read_image(const std::string& path) const {
  const auto mood = mood_of(path);
  if (!mood) return std::nullopt;
  auto it = _cache.find(*mood);
  // Keyed by mood and not by path, so the spellings with and without "assets/" share one painting.
  // Unknown paths have returned by now, which limits the cache to nine images.
  if (it == _cache.end()) it = _cache.emplace(*mood, std::make_shared<const render::Image>(paint(*mood))).first;
  return *it->second;
}

std::optional<std::vector<std::uint8_t>> MascotArt::read(const std::string& path) const {
  auto image = read_image(path);
  if (!image) return std::nullopt;
  // Only the painted image is cached; the PNG encoding is done again on each call.
  return image->encode_png();
}

// `dir` is expected without a slash at its end, as one is added before comparing. That slash also
// keeps "mascot" from matching "mascot_game/". The paths are listed without "assets/", and an
// empty `dir` returns all nine.
std::vector<std::string> MascotArt::list(const std::string& dir) const {
  std::vector<std::string> all{std::string(DIR) + "orlu2d.png"};
  for (const char* m : MOODS) all.push_back(std::string(DIR) + "orlu_" + m + ".png");
  if (dir.empty()) return all;
  std::vector<std::string> out;
  for (auto& p : all)
    if (p.starts_with(dir + "/")) out.push_back(p);
  return out;
}

}  // namespace torlune::screens::tutorial
