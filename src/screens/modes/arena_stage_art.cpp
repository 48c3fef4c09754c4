/*
 * Draws the arena from plain shapes: a night crowd behind the page, a fixed stage with floor,
 * crystals and banners, burning braziers and hero shadows. Pictures are built back to front, so a
 * later call covers an earlier one and the order of calls is part of the result. The shape helpers
 * take a canvas and an anchor point, and y grows downwards, so heights are subtracted. The
 * backdrop scales with its control, while the stage uses fixed design coordinates. Only the
 * brazier keeps a changing value, a clock that _process advances and _draw reads.
 */
#include "screens/modes/arena_stage_art.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "render/canvas.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::modes {

using engine::Rect2;
using ui_kit::UIKit;
namespace ld = lobby_draw;

namespace {

constexpr float PI = 3.14159265f;

// A small fixed hash, so the crowd is the same on every frame and every run.
float noise(int i) {
  // Unsigned arithmetic wraps on overflow by definition, so the large multiplications are well
  // defined.
  std::uint32_t h = std::uint32_t(i) * 2654435761u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 16 bits over 65535 give a value from 0 to 1, both ends included. Index 0 hashes to 0
  // and so gives exactly 0.
  return float(h & 0xffff) / 65535.0f;
}

// Returns n points starting at the right end, at angle 0, without repeating the first one. That
// suits a filled polygon; a caller that wants a closed line must append the front point itself.
std::vector<Vec2> ellipse(Vec2 c, Vec2 r, int n) {
  std::vector<Vec2> pts;
  pts.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const float a = 2 * PI * float(i) / float(n);
    pts.push_back(c + Vec2{r.x * std::cos(a), r.y * std::sin(a)});
  }
  return pts;
}

// A crystal: a tall hexagon cut in a light and a dark half with a bright edge.
void crystal(render::Canvas& canvas, Vec2 base, float height, float width, float lean) {
  // base is the foot, and lean moves the tip sideways by its full amount but the upper corners by
  // only 0.6 of it. With height 250, width 80, lean 0 and base (566, 345), the tip is at (566, 95)
  // and the lower left corner at (526, 290).
  const Vec2 tip = base + Vec2{lean, -height};
  const Vec2 l = base + Vec2{-width * 0.5f, -height * 0.22f};
  const Vec2 r = base + Vec2{width * 0.5f, -height * 0.25f};
  const Vec2 ul = base + Vec2{-width * 0.42f + lean * 0.6f, -height * 0.78f};
  const Vec2 ur = base + Vec2{width * 0.4f + lean * 0.6f, -height * 0.8f};
  // The foot is listed twice so that the polyline at the end closes; the fill takes just the first
  // six points.
  const Vec2 outline[7] = {base, r, ur, tip, ul, l, base};
  canvas.draw_colored_polygon(std::span<const Vec2>(outline, 6), {0.24f, 0.42f, 0.72f, 1});
  // The light half covers the left side up to the line from foot to tip, painted over the dark
  // body.
  const Vec2 lit[5] = {base, tip, ul, l, base};
  canvas.draw_colored_polygon(std::span<const Vec2>(lit, 4), {0.46f, 0.7f, 0.95f, 1});
  const Vec2 face[4] = {base + Vec2{0, -height * 0.1f}, base + Vec2{width * 0.18f + lean * 0.2f, -height * 0.55f}, tip,
                        base + Vec2{-width * 0.05f, -height * 0.5f}};
  canvas.draw_colored_polygon(face, {0.72f, 0.9f, 1.0f, 0.55f});
  canvas.draw_polyline(outline, {0.08f, 0.14f, 0.3f, 1}, 2.0f, true);
}

// A banner hanging from a bar: a cloth with a forked foot, a gold trim and a crest.
void banner(render::Canvas& canvas, Vec2 top, float w, float h, Color cloth) {
  // The bar reaches 0.62 of the width to each side, so it sticks out past the cloth by 0.12 of the
  // width.
  canvas.draw_line(top + Vec2{-w * 0.62f, 0}, top + Vec2{w * 0.62f, 0}, {0.55f, 0.4f, 0.2f, 1}, 5, true);
  canvas.draw_circle(top + Vec2{-w * 0.62f, 0}, 5, UIKit::GOLD, true, -1, true);
  canvas.draw_circle(top + Vec2{w * 0.62f, 0}, 5, UIKit::GOLD, true, -1, true);
  // The cloth starts 2 below the bar. With top.y 40 and h 230 its two points end at 270, and the
  // notch between them is 36.8 higher, at 233.2.
  const float x0 = top.x - w / 2, x1 = top.x + w / 2, y0 = top.y + 2, y1 = top.y + h;
  const Vec2 cloth_pts[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {top.x, y1 - h * 0.16f}, {x0, y1}};
  canvas.draw_colored_polygon(cloth_pts, cloth);
  // The strip's lower right corner must stay on the cloth. At 0.22 of the width the forked edge
  // has risen about 0.07 of h, so a corner raised by 0.1 of h stays above it.
  const Vec2 shade_pts[4] = {{x0, y0}, {x0 + w * 0.22f, y0}, {x0 + w * 0.22f, y1 - h * 0.1f}, {x0, y1}};
  canvas.draw_colored_polygon(shade_pts, ld::shade(cloth, -0.3f));
  const Vec2 trim[6] = {{x0, y0}, {x1, y0}, {x1, y1}, {top.x, y1 - h * 0.16f}, {x0, y1}, {x0, y0}};
  canvas.draw_polyline(trim, UIKit::GOLD, 2.5f, true);
  // The crest: crossed blades in a ring.
  const Vec2 c{top.x, top.y + h * 0.42f};
  const float r = w * 0.3f;
  canvas.draw_circle(c, r, ld::shade(cloth, -0.45f), true, -1, true);
  canvas.draw_arc(c, r, 0, 2 * PI, 32, UIKit::GOLD, 2, true);
  // The blade ends lie about 0.85 r from the centre, so they stay inside the ring.
  canvas.draw_line(c + Vec2{-r * 0.6f, r * 0.6f}, c + Vec2{r * 0.6f, -r * 0.6f}, UIKit::CREAM, 3, true);
  canvas.draw_line(c + Vec2{r * 0.6f, r * 0.6f}, c + Vec2{-r * 0.6f, -r * 0.6f}, UIKit::CREAM, 3, true);
}

// A flat diamond tile of the floor.
void floor_tile(render::Canvas& canvas, Vec2 c, float r) {
  // The tile is flattened to 0.3 of its half width to look like it lies on the floor: r 44 gives
  // 88 by 26.4. The inner diamond shrinks both axes by about two thirds, which keeps the border
  // even in proportion.
  const Vec2 outer[4] = {c + Vec2{0, -r * 0.3f}, c + Vec2{r, 0}, c + Vec2{0, r * 0.3f}, c + Vec2{-r, 0}};
  canvas.draw_colored_polygon(outer, {0.16f, 0.3f, 0.5f, 1});
  const Vec2 inner[4] = {c + Vec2{0, -r * 0.2f}, c + Vec2{r * 0.66f, 0}, c + Vec2{0, r * 0.2f}, c + Vec2{-r * 0.66f, 0}};
  canvas.draw_colored_polygon(inner, {0.42f, 0.7f, 0.95f, 1});
  const Vec2 ring[5] = {outer[0], outer[1], outer[2], outer[3], outer[0]};
  canvas.draw_polyline(ring, {0.7f, 0.88f, 1.0f, 0.8f}, 1.5f, true);
}

}  // namespace

// ==== ArenaBackdrop =============================================================================

ArenaBackdrop::ArenaBackdrop() : Control("ArenaBackdrop") { set_mouse_filter(ui::MouseFilter::Ignore); }

void ArenaBackdrop::_draw(render::Canvas& canvas) {
  const Vec2 s = size();
  // An empty control has nothing to show, and its unit u would be zero or negative.
  if (s.x <= 0 || s.y <= 0) return;
  const auto sky = ld::vertical("arena/night_sky", 128,
                                {{0.0f, {0.03f, 0.04f, 0.12f, 1}}, {0.55f, {0.1f, 0.09f, 0.22f, 1}}, {1.0f, {0.05f, 0.04f, 0.09f, 1}}});
  canvas.draw_texture_rect(sky, {{0, 0}, s});
  // Sizes follow the height alone, so a wider page gets more heads in a row, not bigger ones. A
  // height of 1296 gives u = 2.
  const float u = s.y / 648.0f;  // the design height's unit
  // Stars over the rim of the stands.
  for (int i = 0; i < 60; ++i) {
    // The index ranges for x, y, radius and brightness do not overlap, so a star's place is not
    // tied to its size. Stars reach down to 0.22 of the height, and the first tier, starting at
    // 0.16, covers the lower ones.
    const Vec2 at{noise(i) * s.x, noise(i + 500) * s.y * 0.22f};
    canvas.draw_circle(at, (0.6f + noise(i + 900) * 1.2f) * u, {0.85f, 0.9f, 1.0f, 0.25f + 0.5f * noise(i + 77)}, true, -1, true);
  }
  // Three tiers of stands, each a darker wall holding a row of heads and shoulders.
  const std::array<float, 3> tops{0.16f, 0.27f, 0.39f};
  const std::array<float, 3> head{7.5f, 9.0f, 10.5f};
  for (size_t tier = 0; tier < tops.size(); ++tier) {
    const float y = tops[tier] * s.y;
    // A tier ends where the next begins, and the last at 0.56, where the floor starts. At a height
    // of 648 the first tier runs from about 103.7 to 175.
    const float bottom = (tier + 1 < tops.size() ? tops[tier + 1] : 0.56f) * s.y;
    // The wall's brightness rises from 0.06 at the back to 0.11 at the front.
    const float k = 0.06f + 0.025f * float(tier);
    canvas.draw_rect({{0, y}, {s.x, bottom - y}}, {k, k * 0.95f, k * 1.6f, 1});
    canvas.draw_line({0, y}, {s.x, y}, {0.35f, 0.3f, 0.42f, 0.6f}, 2 * u);
    const float r = head[tier] * u;
    const Color body{0.015f, 0.015f, 0.04f, 1};
    int n = 0;
    // The row starts and ends one radius outside the control, so heads are cut by the edges
    // instead of leaving gaps. The step of 2.3 r with a jitter of up to 0.4 r either way lets
    // neighbours overlap.
    for (float x = -r; x < s.x + r; x += r * 2.3f, ++n) {
      // The tier shifts the number by 1000 to give the three rows different patterns.
      const int id = int(tier) * 1000 + n;
      const float jitter = (noise(id) - 0.5f) * r * 0.8f;
      const float lift = noise(id + 300) * r * 0.7f;
      // The lift is at most 0.7 r, so the top of a head reaches the tier's upper line at most.
      const Vec2 c{x + jitter, y + r * 1.7f - lift};
      canvas.draw_circle(c, r, body, true, -1, true);
      // The shoulders widen down to exactly the tier's bottom, leaving no gap above the next wall.
      const Vec2 shoulders[4] = {c + Vec2{-r * 1.25f, r * 0.9f}, c + Vec2{r * 1.25f, r * 0.9f},
                                 c + Vec2{r * 1.5f, bottom - c.y}, c + Vec2{-r * 1.5f, bottom - c.y}};
      canvas.draw_colored_polygon(shoulders, body);
      // A raised arm or a waved pennant now and then.
      if (noise(id + 700) > 0.86f) {
        // About one figure in seven gets here. The hand can rise above the tier's top line and
        // overlap the row behind, which works because the tiers are drawn from the back.
        const Vec2 hand = c + Vec2{r * 0.9f, -r * 2.2f};
        canvas.draw_line(c + Vec2{r * 0.8f, r * 0.6f}, hand, body, r * 0.5f, true);
        if (noise(id + 800) > 0.5f) {
          const Color flag = noise(id + 850) > 0.5f ? Color{0.55f, 0.12f, 0.12f, 1} : Color{0.14f, 0.24f, 0.55f, 1};
          const Vec2 pennant[3] = {hand, hand + Vec2{r * 1.8f, r * 0.5f}, hand + Vec2{0, r * 1.1f}};
          canvas.draw_colored_polygon(pennant, flag);
        }
      }
    }
  }
  // Torchlight along the front wall of the stands.
  const auto warm = ld::radial("arena/torch_glow", 64, {{0.0f, {1.0f, 0.62f, 0.25f, 0.55f}}, {1.0f, {1.0f, 0.5f, 0.2f, 0}}});
  for (int i = 0; i < 7; ++i) {
    // The glows sit in the middle of seven equal columns. At 1152 by 648 they are about 164.6
    // apart and 180 wide, so they run into each other.
    const Vec2 c{(float(i) + 0.5f) / 7.0f * s.x, 0.55f * s.y};
    canvas.draw_texture_rect(warm, {c - Vec2{90 * u, 50 * u}, {180 * u, 100 * u}});
  }
  // The floor must come last because it cuts the glows: at a height of 648 they reach down to
  // 406.4, while the floor starts at about 362.9.
  canvas.draw_rect({{0, 0.56f * s.y}, {s.x, 0.44f * s.y}}, {0.07f, 0.065f, 0.1f, 1});
}

// ==== ArenaStageArt =============================================================================

ArenaStageArt::ArenaStageArt() : Control("ArenaStageArt") { set_mouse_filter(ui::MouseFilter::Ignore); }

void ArenaStageArt::_draw(render::Canvas& canvas) {
  // The front wall of the stands with its gate.
  canvas.draw_rect({{0, 330}, {1152, 40}}, {0.12f, 0.1f, 0.16f, 1});
  for (float x = 0; x < 1152; x += 48) canvas.draw_line({x, 330}, {x, 370}, {0.05f, 0.04f, 0.08f, 1}, 2);
  canvas.draw_line({0, 330}, {1152, 330}, {0.6f, 0.48f, 0.26f, 1}, 3);
  canvas.draw_line({0, 370}, {1152, 370}, {0.04f, 0.03f, 0.06f, 1}, 3);
  // The floor: a wide ring of stone, a paler inner floor and a gold-lined circle.
  const auto outer = ellipse({576, 500}, {640, 170}, 64);
  // This ellipse spans x from -64 to 1216, past both sides of the 1152 box, so no side end of the
  // floor shows. Its top, at 330, meets the top of the wall.
  canvas.draw_colored_polygon(outer, {0.17f, 0.15f, 0.22f, 1});
  const auto mid = ellipse({576, 496}, {560, 138}, 64);
  // The centres move up by 4 from ring to ring, which makes the bands wider in front than behind:
  // 36 against 28 for the outer one.
  canvas.draw_colored_polygon(mid, {0.24f, 0.22f, 0.31f, 1});
  const auto inner = ellipse({576, 492}, {440, 100}, 64);
  canvas.draw_colored_polygon(inner, {0.28f, 0.26f, 0.36f, 1});
  auto ring = inner;
  ring.push_back(inner.front());
  canvas.draw_polyline(ring, {0.82f, 0.68f, 0.38f, 0.7f}, 2.5f, true);
  auto rim = mid;
  rim.push_back(mid.front());
  canvas.draw_polyline(rim, {0.1f, 0.09f, 0.13f, 1}, 3, true);
  // Flagstone seams radiating from the centre.
  for (int i = 0; i < 16; ++i) {
    // The half step puts the first seam at 11.25 degrees, so no seam runs straight along an axis.
    const float a = 2 * PI * (float(i) + 0.5f) / 16.0f;
    const Vec2 from{576 + 120 * std::cos(a), 492 + 27 * std::sin(a)};
    // The outer ends stop just inside the 560 by 138 floor ellipse, so the seams do not cross its
    // rim.
    const Vec2 to{576 + 555 * std::cos(a), 496 + 136 * std::sin(a)};
    canvas.draw_line(from, to, {0.12f, 0.11f, 0.16f, 0.7f}, 1.5f, true);
  }
  // The back crystals: the great one in the middle and three small ones on plinths.
  const Vec2 plinths[3] = {{235, 246}, {851, 251}, {1108, 205}};
  const float heights[3] = {110, 110, 96};
  for (int i = 0; i < 3; ++i) {
    const Vec2 p = plinths[i];
    canvas.draw_rect({p + Vec2{-34, 0}, {68, 90}}, {0.16f, 0.14f, 0.2f, 1});
    canvas.draw_rect({p + Vec2{-40, -8}, {80, 12}}, {0.3f, 0.27f, 0.36f, 1});
    // The foot is set 2 below the top of the cap and drawn after it, so the crystal stands on the
    // cap. The second crystal leans left, the others right.
    crystal(canvas, p + Vec2{0, -6}, heights[i], 44, i == 1 ? -6.0f : 6.0f);
  }
  canvas.draw_rect({{505, 330}, {120, 40}}, {0.2f, 0.18f, 0.26f, 1});
  crystal(canvas, {530, 336}, 150, 50, -12);
  crystal(canvas, {604, 336}, 160, 52, 10);
  // The tallest crystal is drawn last because it overlaps the inner sides of the two beside it.
  crystal(canvas, {566, 345}, 250, 80, 0);
  // Banners between the crystals and at the edges.
  banner(canvas, {70, 40}, 78, 230, {0.55f, 0.1f, 0.12f, 1});
  banner(canvas, {1082, 40}, 78, 230, {0.55f, 0.1f, 0.12f, 1});
  banner(canvas, {395, 70}, 62, 170, {0.12f, 0.22f, 0.52f, 1});
  banner(canvas, {745, 70}, 62, 170, {0.12f, 0.22f, 0.52f, 1});
  // The five crystal tiles of the floor.
  const Vec2 tiles[5] = {{576, 513}, {348, 495}, {806, 493}, {173, 434}, {960, 436}};
  for (const Vec2 t : tiles) floor_tile(canvas, t, 44);
}

// ==== ArenaBrazier ==============================================================================

ArenaBrazier::ArenaBrazier(double phase) : Node2D("ArenaBrazier"), _t(phase) {}

// The clock only adds up, and the starting phase lets braziers flicker out of step. Without the
// redraw request the flame would keep its last recorded shape.
void ArenaBrazier::_process(double delta) {
  _t += delta;
  queue_redraw();
}

void ArenaBrazier::_draw(render::Canvas& canvas) {
  // Stand and bowl, origin at the foot.
  canvas.draw_ellipse({0, 0}, {22, 6}, {0, 0, 0, 0.35f}, true, -1, true, 20);
  // The legs lean inwards and end at -46, behind the bowl that is painted over them afterwards.
  const Vec2 leg_l[4] = {{-14, 0}, {-9, 0}, {-4, -46}, {-9, -46}};
  const Vec2 leg_r[4] = {{9, 0}, {14, 0}, {9, -46}, {4, -46}};
  canvas.draw_colored_polygon(leg_l, {0.2f, 0.17f, 0.15f, 1});
  canvas.draw_colored_polygon(leg_r, {0.2f, 0.17f, 0.15f, 1});
  const Vec2 bowl[6] = {{-24, -56}, {24, -56}, {18, -44}, {8, -40}, {-8, -40}, {-18, -44}};
  canvas.draw_colored_polygon(bowl, {0.4f, 0.3f, 0.18f, 1});
  canvas.draw_line({-25, -56}, {25, -56}, UIKit::GOLD, 3, true);
  // Glow, then three flame tongues that sway and breathe on the clock.
  const auto glow = ld::radial("arena/brazier_glow", 64, {{0.0f, {1.0f, 0.7f, 0.3f, 0.8f}}, {1.0f, {1.0f, 0.4f, 0.1f, 0}}});
  // The product of the two sines stays within -1 and 1, so the glow's opacity moves between 0.7
  // and 1.
  const float breathe = 0.85f + 0.15f * float(std::sin(_t * 7.3) * std::sin(_t * 3.1 + 1));
  canvas.draw_texture_rect(glow, {{-70, -130}, {140, 130}}, false, {1, 1, 1, breathe});
  const Color colors[3] = {{0.95f, 0.35f, 0.1f, 0.95f}, {1.0f, 0.62f, 0.18f, 0.95f}, {1.0f, 0.9f, 0.55f, 1}};
  const float widths[3] = {18, 12, 6};
  const float heights[3] = {44, 34, 22};
  // The widest, reddest tongue goes first, so the narrow pale core ends up on top.
  for (int i = 0; i < 3; ++i) {
    const float sway = 4.0f * float(std::sin(_t * (5.0 + i) + i * 1.7));
    // The height varies between 0.76 and 1.04 of its base value, so the outer tongue goes from
    // about 33.4 to 45.8. Speeds and phases differ by index to keep the tongues from moving
    // together.
    const float h = heights[i] * (0.9f + 0.14f * float(std::sin(_t * (9.0 + 2 * i) + i)));
    // Only the tip sways; the foot stays fixed on the bowl's rim at -56.
    const Vec2 tongue[5] = {{-widths[i], -56}, {-widths[i] * 0.5f, -56 - h * 0.55f}, {sway, -56 - h},
                            {widths[i] * 0.5f, -56 - h * 0.55f}, {widths[i], -56}};
    canvas.draw_colored_polygon(tongue, colors[i]);
  }
}

// ==== Pedestal ==================================================================================

void Pedestal::_draw(render::Canvas& canvas) { canvas.draw_ellipse({0, 0}, RADII, COLOR, true, -1, false, POINTS); }

}  // namespace torlune::screens::modes
