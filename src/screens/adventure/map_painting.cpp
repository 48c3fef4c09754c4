/*
 * Paints the world map and the stage maps from code alone, with shapes, gradients and strokes sent
 * straight to the canvas. Two painters lay down a background, then land and water, then scattered
 * marks, and a vignette last; later calls cover earlier ones, so their order is the depth order.
 * Positions are fractions of the map size and most mark sizes are fractions of its shorter side.
 * Scatter comes from a hash of fixed seeds rather than a running generator, so the same size and
 * arguments give the same picture on every repaint, and no state is kept between calls.
 */
#include "screens/adventure/map_painting.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

namespace torlune::screens {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float PI = 3.14159265f;

// A repeatable number in 0..1 for a seed.
float rnd(std::uint32_t seed) {
  // Shifts and wrapping multiplies spread neighbouring seeds apart. Only the low 24 bits are kept,
  // which a float holds exactly, so the largest result is 16777215/16777216 and 1 is never
  // reached. Seed 0 gives 0.
  seed ^= seed >> 16;
  seed *= 0x7feb352dU;
  seed ^= seed >> 15;
  seed *= 0x846ca68bU;
  seed ^= seed >> 16;
  return (seed & 0xffffff) / float(0x1000000);
}

Color mix(Color a, Color b, float t) { return a.lerp(b, t); }
Color alpha(Color c, float a) { return c.with_alpha(a); }

// A soft-edged blob: an outline around `centre` whose radius wanders with a few sines.
std::vector<Vec2> blob(Vec2 centre, Vec2 radii, std::uint32_t seed, float wobble = 0.18f, int points = 72) {
  std::vector<Vec2> out;
  out.reserve(points);
  // Uses seed, seed + 1 and seed + 2, so blobs need seeds at least three apart to share no phase.
  const float p1 = rnd(seed) * 2 * PI, p2 = rnd(seed + 1) * 2 * PI, p3 = rnd(seed + 2) * 2 * PI;
  for (int i = 0; i < points; ++i) {
    const float a = 2 * PI * i / points;
    // The weights add up to 1, so k stays within 1 - wobble and 1 + wobble: 0.82 to 1.18 at the
    // default. Whole multiples of the angle make the outline meet itself without a step.
    const float k = 1 + wobble * (0.55f * std::sin(3 * a + p1) + 0.3f * std::sin(5 * a + p2) +
                                  0.15f * std::sin(11 * a + p3));
    out.push_back(centre + Vec2{std::cos(a) * radii.x * k, std::sin(a) * radii.y * k});
  }
  return out;
}

// Grows or shrinks the outline about `centre`: at k = 1.05 a point 100 units out moves to 105.
std::vector<Vec2> scaled(const std::vector<Vec2>& pts, Vec2 centre, float k) {
  std::vector<Vec2> out;
  out.reserve(pts.size());
  for (Vec2 p : pts) out.push_back(centre + (p - centre) * k);
  return out;
}

// A filled blob with a lighter middle, drawn as a fan so the colour grades toward the centre.
void shaded_blob(render::Canvas& canvas, const std::vector<Vec2>& outline, Vec2 centre, Color edge, Color middle) {
  for (std::size_t i = 0; i < outline.size(); ++i) {
    // The modulo joins the last point to the first and closes the ring. The fan needs an outline
    // with one radius per angle around `centre`, as blob() makes, or its triangles would overlap.
    const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    const Vec2 tri[3] = {centre, a, b};
    const Color cols[3] = {middle, edge, edge};
    canvas.draw_polygon(tri, cols);
  }
}

// Painted land: a dark rim, a soft shore band, the body graded toward its middle.
void land(render::Canvas& canvas, Vec2 centre, Vec2 radii, std::uint32_t seed, Color body, float wobble = 0.18f) {
  const auto outline = blob(centre, radii, seed, wobble);
  // Largest layer first, so each leaves a ring of the one below. Where the outline is 100 units
  // out, the shore shows from 101.5 to 105 and the rim from 100 to 101.5.
  canvas.draw_colored_polygon(scaled(outline, centre, 1.05f), alpha(mix(body, Color{0.95f, 0.9f, 0.7f, 1}, 0.5f), 0.55f));
  canvas.draw_colored_polygon(scaled(outline, centre, 1.015f), alpha(mix(body, Color::black(), 0.45f), 0.8f));
  shaded_blob(canvas, outline, centre, mix(body, Color::black(), 0.12f), mix(body, Color::white(), 0.18f));
}

void gradient_rect(render::Canvas& canvas, Vec2 size, Color top, Color bottom) {
  // Corners run clockwise from the top left, and the colours below must keep that order.
  const Vec2 pts[4] = {{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}};
  const Color cols[4] = {top, top, bottom, bottom};
  canvas.draw_polygon(pts, cols);
}

void vignette(render::Canvas& canvas, Vec2 size, float strength) {
  // The band follows the shorter side, so it is equally deep on all four edges: about 104 units on
  // a 1152x648 map. The strips overlap in the corners, which therefore get darker.
  const float band = std::min(size.x, size.y) * 0.16f;
  // Both ends share one RGB, so only the opacity fades across a band.
  const Color dark{0.02f, 0.03f, 0.08f, strength}, clear{0.02f, 0.03f, 0.08f, 0};
  const Vec2 sides[4][4] = {
      {{0, 0}, {size.x, 0}, {size.x, band}, {0, band}},
      {{0, size.y - band}, {size.x, size.y - band}, {size.x, size.y}, {0, size.y}},
      {{0, 0}, {band, 0}, {band, size.y}, {0, size.y}},
      {{size.x - band, 0}, {size.x, 0}, {size.x, size.y}, {size.x - band, size.y}},
  };
  // Each row matches the corner order of the same row in `sides`, with `dark` on the map's edge. A
  // strip whose corners are reordered needs its colours reordered too.
  const Color cols[4][4] = {
      {dark, dark, clear, clear}, {clear, clear, dark, dark}, {dark, clear, clear, dark}, {clear, dark, dark, clear}};
  for (int i = 0; i < 4; ++i) canvas.draw_polygon(sides[i], cols[i]);
}

// `foot` is the point on the ground and y grows downwards, so the parts go up by subtracting. With
// h = 100 the trunk ends 30 above the foot and the crown spans 24 to 92, hiding the joint.
void tree(render::Canvas& canvas, Vec2 foot, float h, Color leaf) {
  canvas.draw_ellipse(foot + Vec2{0, 1}, {h * 0.38f, h * 0.1f}, {0, 0, 0, 0.25f});
  canvas.draw_rect({foot.x - h * 0.05f, foot.y - h * 0.3f, h * 0.1f, h * 0.3f}, {0.3f, 0.2f, 0.12f, 1});
  canvas.draw_circle(foot - Vec2{0, h * 0.58f}, h * 0.34f, mix(leaf, Color::black(), 0.3f), true, -1, true);
  canvas.draw_circle(foot - Vec2{h * 0.05f, h * 0.64f}, h * 0.27f, leaf, true, -1, true);
  canvas.draw_circle(foot - Vec2{h * 0.12f, h * 0.74f}, h * 0.1f, mix(leaf, Color::white(), 0.3f), true, -1, true);
}

void pine(render::Canvas& canvas, Vec2 foot, float h, Color leaf) {
  canvas.draw_ellipse(foot + Vec2{0, 1}, {h * 0.3f, h * 0.08f}, {0, 0, 0, 0.25f});
  for (int k = 0; k < 3; ++k) {
    // Tiers start at 0.2, 0.45 and 0.7 of h and are 0.38 h tall, so each overlaps the one below by
    // 0.13 h; the tip ends at 1.08 h.
    const float y = foot.y - h * (0.2f + 0.25f * k);
    const float w = h * (0.34f - 0.08f * k);
    const Vec2 tri[3] = {{foot.x, y - h * 0.38f}, {foot.x + w, y}, {foot.x - w, y}};
    canvas.draw_colored_polygon(tri, mix(leaf, Color::white(), 0.06f * k));
  }
}

void mountain(render::Canvas& canvas, Vec2 foot, float w, float h, Color rock) {
  // The peak stands slightly right of the foot, and both faces share the vertical edge below it:
  // the light one is 0.55 w wide, the dark one 0.45 w.
  const Vec2 peak{foot.x + w * 0.05f, foot.y - h};
  const Vec2 left[3] = {{foot.x - w * 0.5f, foot.y}, peak, {foot.x + w * 0.05f, foot.y}};
  const Vec2 right[3] = {peak, {foot.x + w * 0.5f, foot.y}, {foot.x + w * 0.05f, foot.y}};
  canvas.draw_colored_polygon(left, mix(rock, Color::white(), 0.15f));
  canvas.draw_colored_polygon(right, mix(rock, Color::black(), 0.25f));
  // The outer corners are fitted to the slopes: 0.28 h below the peak the right slope is 0.126 w
  // out, and the cap reaches 0.13 w. Moving the peak means refitting them.
  const Vec2 snow[5] = {peak, {peak.x + w * 0.13f, peak.y + h * 0.28f}, {peak.x + w * 0.03f, peak.y + h * 0.22f},
                        {peak.x - w * 0.06f, peak.y + h * 0.3f}, {peak.x - w * 0.15f, peak.y + h * 0.27f}};
  canvas.draw_colored_polygon(snow, {0.96f, 0.97f, 1.0f, 0.95f});
}

void dune(render::Canvas& canvas, Vec2 centre, float w, Color sand) {
  // With y pointing down, angles between PI and 2 PI pass over the top, so the crest lies about
  // `w` above `centre`.
  canvas.draw_arc(centre, w, PI * 1.15f, PI * 1.85f, 18, mix(sand, Color::white(), 0.35f), 3, true);
  canvas.draw_arc(centre + Vec2{0, 4}, w, PI * 1.2f, PI * 1.8f, 18, mix(sand, Color::black(), 0.25f), 2, true);
}

void grass(render::Canvas& canvas, Vec2 at, float h, Color c) {
  for (int k = -1; k <= 1; ++k) canvas.draw_line(at, at + Vec2{k * h * 0.35f, -h}, c, 1.5f, true);
}

void flower(render::Canvas& canvas, Vec2 at, Color petal) {
  for (int k = 0; k < 5; ++k) {
    const float a = k * 2 * PI / 5;
    // Petals and heart have fixed sizes in canvas units, so a flower is 4.2 units in radius on a
    // map of any size.
    canvas.draw_circle(at + Vec2{std::cos(a), std::sin(a)} * 2.4f, 1.8f, petal, true, -1, true);
  }
  canvas.draw_circle(at, 1.4f, {1, 0.9f, 0.4f, 1}, true, -1, true);
}

void waves(render::Canvas& canvas, Vec2 size, std::uint32_t seed, int count, Color c) {
  for (int i = 0; i < count; ++i) {
    // Each wave takes offsets 0, 3 and 5 from a base that steps by 7, so no two draws share a
    // seed.
    const Vec2 p{rnd(seed + i * 7) * size.x, rnd(seed + i * 7 + 3) * size.y};
    const float w = 6 + rnd(seed + i * 7 + 5) * 10;
    canvas.draw_arc(p, w, PI * 1.2f, PI * 1.8f, 10, c, 1.6f, true);
  }
}

// A winding river as a thick stroke with a lighter core.
void river(render::Canvas& canvas, const std::vector<Vec2>& path, float width, Color water) {
  // Widest stroke first; the extra 3 units leave a dark bank of 1.5 on each side at any width.
  canvas.draw_polyline(path, mix(water, Color::black(), 0.35f), width + 3, true);
  canvas.draw_polyline(path, water, width, true);
  canvas.draw_polyline(path, mix(water, Color::white(), 0.35f), width * 0.3f, true);
}

// Turns map fractions into canvas points: {0.5, 0.25} on 1152x648 becomes {576, 162}.
std::vector<Vec2> at_scale(std::initializer_list<Vec2> fractions, Vec2 size) {
  std::vector<Vec2> out;
  for (Vec2 f : fractions) out.push_back(f * size);
  return out;
}

}  // namespace

void paint_world_map(render::Canvas& canvas, Vec2 s) {
  gradient_rect(canvas, s, {0.22f, 0.45f, 0.85f, 1}, {0.62f, 0.82f, 0.97f, 1});
  waves(canvas, s, 11, 70, {1, 1, 1, 0.22f});
  // Marks are sized by the shorter side, so they keep their proportions on a wide map while
  // positions stretch with both sides.
  const float u = std::min(s.x, s.y);
  // The continent and its lands.
  land(canvas, s * Vec2{0.5f, 0.5f}, s * Vec2{0.47f, 0.42f}, 3, {0.62f, 0.7f, 0.42f, 1}, 0.12f);
  // The four regions lie on the continent and must follow it, or it would cover them.
  land(canvas, s * Vec2{0.19f, 0.27f}, s * Vec2{0.16f, 0.2f}, 21, {0.2f, 0.42f, 0.24f, 1});
  land(canvas, s * Vec2{0.17f, 0.74f}, s * Vec2{0.15f, 0.16f}, 31, {0.52f, 0.78f, 0.36f, 1});
  land(canvas, s * Vec2{0.76f, 0.2f}, s * Vec2{0.2f, 0.15f}, 41, {0.9f, 0.75f, 0.45f, 1});
  land(canvas, s * Vec2{0.82f, 0.52f}, s * Vec2{0.13f, 0.15f}, 51, {0.66f, 0.66f, 0.7f, 1});
  // Rolling plains between the lands: soft hill shadows, copses and a cart road.
  for (int i = 0; i < 14; ++i) {
    // Base seeds 1500 and 1600 are further apart than the 14 marks, so x and y draw separate
    // numbers.
    const Vec2 p = s * Vec2{0.3f + rnd(1500 + i) * 0.42f, 0.22f + rnd(1600 + i) * 0.55f};
    canvas.draw_ellipse(p, s * Vec2{0.05f, 0.025f}, {0.45f, 0.56f, 0.3f, 0.35f});
    canvas.draw_ellipse(p - Vec2{0, u * 0.006f}, s * Vec2{0.04f, 0.017f}, {0.72f, 0.8f, 0.5f, 0.3f});
  }
  {
    const auto road = at_scale({{0.2f, 0.62f}, {0.27f, 0.56f}, {0.35f, 0.6f}, {0.45f, 0.66f}, {0.56f, 0.62f},
                                {0.64f, 0.5f}, {0.68f, 0.38f}, {0.72f, 0.3f}},
                               s);
    for (std::size_t i = 0; i + 1 < road.size(); ++i)
      canvas.draw_dashed_line(road[i], road[i + 1], {0.55f, 0.42f, 0.25f, 0.7f}, u * 0.006f, u * 0.012f);
  }
  {
    const Vec2 c = s * Vec2{0.56f, 0.86f};
    // The river drawn later ends at {0.6, 0.8}, about 0.75 of the way from this centre to the
    // unwobbled edge. The outline shrinks to 0.85 at most, so the mouth always falls inside the
    // lake.
    const auto o = blob(c, s * Vec2{0.12f, 0.09f}, 61, 0.15f);
    canvas.draw_colored_polygon(scaled(o, c, 1.08f), {0.75f, 0.85f, 0.9f, 0.6f});
    shaded_blob(canvas, o, c, {0.12f, 0.3f, 0.58f, 1}, {0.05f, 0.14f, 0.34f, 1});
  }
  // The rift: a violet scar with a glowing crack.
  {
    const Vec2 c = s * Vec2{0.45f, 0.5f};
    const auto o = blob(c, s * Vec2{0.085f, 0.075f}, 71, 0.25f);
    canvas.draw_colored_polygon(scaled(o, c, 1.25f), {0.45f, 0.25f, 0.6f, 0.25f});
    shaded_blob(canvas, o, c, {0.3f, 0.16f, 0.42f, 1}, {0.18f, 0.08f, 0.28f, 1});
    // The crack is given in map fractions, not relative to `c`, so moving the rift means moving
    // these points as well.
    const auto crack = at_scale({{0.41f, 0.45f}, {0.435f, 0.49f}, {0.45f, 0.48f}, {0.46f, 0.53f}, {0.49f, 0.55f}}, s);
    canvas.draw_polyline(crack, {0.85f, 0.55f, 1.0f, 0.5f}, 6, true);
    canvas.draw_polyline(crack, {1.0f, 0.85f, 1.0f, 1}, 2, true);
  }
  // A river from the peaks to the lake.
  river(canvas, at_scale({{0.79f, 0.6f}, {0.74f, 0.66f}, {0.69f, 0.7f}, {0.66f, 0.76f}, {0.6f, 0.8f}}, s), u * 0.008f,
        {0.35f, 0.6f, 0.9f, 1});
  // Forest, meadow, desert and mountain marks.
  for (int i = 0; i < 26; ++i) {
    // The ranges, x 0.08 to 0.30 and y 0.14 to 0.40, are matched by hand to the dark green land at
    // {0.19, 0.27}; the later loops follow their own lands in the same way.
    const Vec2 p = s * Vec2{0.08f + rnd(100 + i) * 0.22f, 0.14f + rnd(200 + i) * 0.26f};
    pine(canvas, p, u * (0.035f + rnd(300 + i) * 0.02f), {0.12f, 0.32f, 0.16f, 1});
  }
  for (int i = 0; i < 34; ++i) {
    const Vec2 p = s * Vec2{0.06f + rnd(400 + i) * 0.22f, 0.62f + rnd(500 + i) * 0.24f};
    // Every third mark is a flower: 12 of the 34, the rest grass.
    if (i % 3 == 0) flower(canvas, p, {1.0f, 0.95f, 0.95f, 0.9f});
    else grass(canvas, p, u * 0.014f, {0.28f, 0.5f, 0.2f, 0.8f});
  }
  for (int i = 0; i < 9; ++i) {
    const Vec2 p = s * Vec2{0.62f + rnd(600 + i) * 0.3f, 0.12f + rnd(700 + i) * 0.16f};
    dune(canvas, p, u * 0.035f, {0.9f, 0.75f, 0.45f, 1});
  }
  for (int i = 0; i < 12; ++i) {
    const Vec2 p = s * Vec2{0.32f + rnd(1700 + i) * 0.36f, 0.62f + rnd(1800 + i) * 0.12f};
    tree(canvas, p, u * (0.03f + rnd(1900 + i) * 0.015f), {0.3f, 0.5f, 0.22f, 1});
  }
  for (int i = 0; i < 6; ++i) {
    // This range takes in the river's first point, {0.79, 0.6}; coming after the river, the
    // mountains can cover its source.
    const Vec2 p = s * Vec2{0.73f + rnd(800 + i) * 0.17f, 0.5f + rnd(900 + i) * 0.14f};
    mountain(canvas, p, u * (0.09f + rnd(950 + i) * 0.04f), u * (0.08f + rnd(980 + i) * 0.05f),
             {0.55f, 0.56f, 0.62f, 1});
  }
  vignette(canvas, s, 0.45f);
}

// Chapters 2 and 3 have their own scenery; any other number, 0 and negatives included, gets the
// meadow. `hard` leaves the layout alone and changes only the final tint and vignette.
void paint_stage_map(render::Canvas& canvas, Vec2 s, int chapter, bool hard) {
  const float u = std::min(s.x, s.y);
  if (chapter == 2) {
    gradient_rect(canvas, s, {0.13f, 0.27f, 0.17f, 1}, {0.22f, 0.36f, 0.2f, 1});
    land(canvas, s * Vec2{0.3f, 0.35f}, s * Vec2{0.3f, 0.28f}, 211, {0.2f, 0.4f, 0.22f, 1});
    land(canvas, s * Vec2{0.75f, 0.65f}, s * Vec2{0.32f, 0.3f}, 223, {0.25f, 0.44f, 0.24f, 1});
    river(canvas, at_scale({{0.0f, 0.9f}, {0.2f, 0.86f}, {0.38f, 0.92f}, {0.6f, 0.88f}, {0.8f, 0.95f}, {1.0f, 0.9f}}, s),
          u * 0.02f, {0.25f, 0.45f, 0.5f, 1});
    for (int i = 0; i < 90; ++i) {
      const Vec2 p = s * Vec2{rnd(1000 + i), 0.05f + rnd(1100 + i) * 0.9f};
      // Odd marks are pines and even ones round trees, 45 of each; both take their size from the
      // same seed range.
      if (i % 2) pine(canvas, p, u * (0.05f + rnd(1200 + i) * 0.04f), {0.08f, 0.24f, 0.13f, 1});
      else tree(canvas, p, u * (0.05f + rnd(1200 + i) * 0.04f), {0.18f, 0.36f, 0.16f, 1});
    }
    // Cursed mist in hollows.
    for (int i = 0; i < 8; ++i)
      canvas.draw_ellipse(s * Vec2{rnd(1300 + i), rnd(1400 + i)}, s * Vec2{0.12f, 0.04f}, {0.6f, 0.5f, 0.8f, 0.12f});
  } else if (chapter == 3) {
    gradient_rect(canvas, s, {0.93f, 0.72f, 0.45f, 1}, {0.85f, 0.6f, 0.35f, 1});
    land(canvas, s * Vec2{0.25f, 0.7f}, s * Vec2{0.3f, 0.22f}, 311, {0.94f, 0.78f, 0.5f, 1}, 0.1f);
    land(canvas, s * Vec2{0.7f, 0.35f}, s * Vec2{0.35f, 0.25f}, 323, {0.92f, 0.74f, 0.46f, 1}, 0.1f);
    for (int i = 0; i < 40; ++i)
      dune(canvas, s * Vec2{rnd(2000 + i), 0.08f + rnd(2100 + i) * 0.9f}, u * (0.05f + rnd(2200 + i) * 0.05f),
           {0.92f, 0.72f, 0.42f, 1});
    for (int i = 0; i < 10; ++i) {
      const Vec2 p = s * Vec2{rnd(2300 + i), rnd(2400 + i)};
      canvas.draw_ellipse(p, {u * 0.03f, u * 0.018f}, {0.55f, 0.38f, 0.25f, 1});
      // A smaller, paler ellipse shifted up and left makes the stone look lit from that side.
      canvas.draw_ellipse(p - Vec2{u * 0.005f, u * 0.006f}, {u * 0.02f, u * 0.01f}, {0.7f, 0.5f, 0.33f, 1});
    }
    // Embers of the burning sands.
    for (int i = 0; i < 30; ++i)
      canvas.draw_circle(s * Vec2{rnd(2500 + i), rnd(2600 + i)}, 1.5f + rnd(2700 + i) * 2, {1.0f, 0.5f, 0.2f, 0.5f});
  } else {
    gradient_rect(canvas, s, {0.45f, 0.7f, 0.95f, 1}, {0.55f, 0.78f, 0.4f, 1});
    // Rolling hills from the back to the front.
    const Color hills[4] = {{0.42f, 0.66f, 0.35f, 1}, {0.48f, 0.74f, 0.36f, 1}, {0.54f, 0.8f, 0.38f, 1},
                            {0.6f, 0.84f, 0.4f, 1}};
    for (int layer = 0; layer < 4; ++layer) {
      std::vector<Vec2> pts;
      // Layers start at 0.18, 0.38, 0.58 and 0.78 of the height, and the two sines move the edge
      // by at most 0.09 u. Each hill is filled down to the bottom, so drawing them in another
      // order would bury the far ones.
      const float base = s.y * (0.18f + 0.2f * layer);
      // 41 points for 40 steps, so the last lands on the right edge.
      for (int i = 0; i <= 40; ++i) {
        const float x = s.x * i / 40.0f;
        const float y = base + std::sin(i * 0.45f + layer * 1.7f) * u * 0.04f + std::sin(i * 0.17f + layer) * u * 0.05f;
        pts.push_back({x, y});
      }
      // Bottom right before bottom left carries on from the last crest point; swapped, the outline
      // would cross itself.
      pts.push_back({s.x, s.y});
      pts.push_back({0, s.y});
      canvas.draw_colored_polygon(pts, hills[layer]);
    }
    river(canvas, at_scale({{0.0f, 0.55f}, {0.12f, 0.5f}, {0.25f, 0.88f}, {0.45f, 0.96f}, {0.62f, 0.78f}, {0.75f, 0.72f},
                            {0.95f, 0.85f}, {1.0f, 0.8f}},
                           s),
          u * 0.018f, {0.4f, 0.68f, 0.95f, 1});
    for (int i = 0; i < 24; ++i)
      tree(canvas, s * Vec2{rnd(3000 + i), 0.2f + rnd(3100 + i) * 0.75f}, u * (0.045f + rnd(3200 + i) * 0.03f),
           {0.3f, 0.56f, 0.25f, 1});
    for (int i = 0; i < 120; ++i) {
      const Vec2 p = s * Vec2{rnd(3300 + i), 0.25f + rnd(3400 + i) * 0.75f};
      // Multiples of 4 are flowers, and multiples of 8 among them are pink: 0 and 8 pink, 4 and 12
      // nearly white.
      if (i % 4 == 0) flower(canvas, p, i % 8 ? Color{1, 0.95f, 0.95f, 0.9f} : Color{1, 0.7f, 0.8f, 0.9f});
      else grass(canvas, p, u * 0.014f, {0.32f, 0.55f, 0.22f, 0.8f});
    }
    // Wind streaks over the meadow.
    for (int i = 0; i < 7; ++i) {
      const Vec2 p = s * Vec2{rnd(3500 + i), 0.05f + rnd(3600 + i) * 0.3f};
      canvas.draw_arc(p, u * 0.08f, PI * 1.1f, PI * 1.6f, 14, {1, 1, 1, 0.35f}, 2, true);
    }
  }
  // The red wash goes over the finished scenery but under the vignette, so the edges still fade to
  // dark blue.
  if (hard) canvas.draw_rect({{}, s}, {0.35f, 0.02f, 0.05f, 0.35f});
  vignette(canvas, s, hard ? 0.6f : 0.4f);
}

}  // namespace torlune::screens
