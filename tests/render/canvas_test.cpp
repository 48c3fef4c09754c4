// Recording canvas: what is recorded, under which state, and how it tessellates.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

#include "render/canvas_queries.hpp"
#include "render/recording_canvas.hpp"
#include "render/tessellator.hpp"
#include "render/texture.hpp"

namespace torlune::render {
namespace {

using test::commands_of;

// Sums half the absolute cross product of each triangle, so winding does not matter. Overlapping
// triangles are counted twice, which means an area that matches the shape also speaks against
// overlaps. The loop bound skips one or two leftover indices at the end.
float mesh_area(const Mesh& m) {
  float a = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 p0 = m.vertices[m.indices[i]].pos, p1 = m.vertices[m.indices[i + 1]].pos, p2 = m.vertices[m.indices[i + 2]].pos;
    a += std::fabs((p1 - p0).cross(p2 - p0)) * 0.5f;
  }
  return a;
}

TexturePtr blank_texture(int w, int h) { return Texture::from_image(Image(w, h, {255, 255, 255, 255})); }

TEST(RecordingCanvas, RecordsCircleWithStateAndFinalColour) {
  RecordingCanvas c;
  c.set_modulate(Color(2, 1, 0.5f, 0.5f));
  c.set_blend_mode(BlendMode::Add);
  c.set_transform(Transform2D::translation({100, 50}));
  c.draw_circle({36, 36}, 33, Color::rgba8(255, 128, 0));
  ASSERT_EQ(c.commands().size(), 1u);
  const DrawCommand& cmd = c.commands()[0];
  EXPECT_EQ(cmd.kind, DrawKind::Circle);
  EXPECT_EQ(cmd.center, Vec2(36, 36));
  EXPECT_FLOAT_EQ(cmd.radius(), 33);
  EXPECT_EQ(cmd.color, Color::rgba8(255, 128, 0));
  // The modulate is applied by final_color() and not baked into cmd.color: (1, 128/255, 0, 1) x
  // (2, 1, 0.5, 0.5) gives a red of 2, left unclamped, and an alpha of 0.5.
  EXPECT_TRUE(cmd.final_color().is_equal_approx(Color(2, 128 / 255.0f, 0, 0.5f)));
  EXPECT_EQ(cmd.state.blend, BlendMode::Add);
  // The centre is stored in local units, and the state's transform moves it: (36, 36) + (100, 50).
  EXPECT_TRUE(test::target_center(cmd).is_equal_approx({136, 86}));
  EXPECT_EQ(cmd.point_count, 0);  // automatic
}

TEST(Tessellation, AutomaticCirclePointsFollowTheSizeOnTarget) {
  // The same circle recorded in local units gets finer when the item is scaled up.
  RecordingCanvas small, big;
  small.draw_circle({0, 0}, 10, Color::white());
  big.set_transform(Transform2D::scaling({8, 8}));
  big.draw_circle({0, 0}, 10, Color::white());
  size_t n_small = small.mesh().vertices.size(), n_big = big.mesh().vertices.size();
  EXPECT_EQ(n_small, size_t(circle_point_count(10)));
  // The point count follows from the radius on the target, 10 x 8 = 80, although the recorded
  // radius is still 10.
  EXPECT_EQ(n_big, size_t(circle_point_count(80)));
  EXPECT_GT(n_big, n_small);
}

TEST(RecordingCanvas, DrawTransformComposesInsideItemTransformAndResets) {
  RecordingCanvas c;
  c.set_transform(Transform2D::make({10, 0}, 0, {2, 2}));
  c.draw_set_transform({5, 5}, engine::PI / 2);
  c.draw_line({1, 0}, {2, 0}, Color::white());
  // Setting the item transform again must drop the draw transform. If it lingered, the second line
  // would land at (20, 12) like the first, instead of at 1 x 2 + 10 = 12 on the x axis.
  c.set_transform(Transform2D::make({10, 0}, 0, {2, 2}));  // new item: draw transform gone
  c.draw_line({1, 0}, {2, 0}, Color::white());
  const auto& cmds = c.commands();
  // item(draw(p)): draw rotates (1,0) to (0,1) and adds (5,5) -> (5,6); item doubles and shifts.
  EXPECT_TRUE(cmds[0].state.transform.xform({1, 0}).is_equal_approx({20, 12}));
  EXPECT_TRUE(cmds[1].state.transform.xform({1, 0}).is_equal_approx({12, 0}));
}

TEST(RecordingCanvas, ClipsNestAsIntersectionsInTargetPixels) {
  RecordingCanvas c;
  c.set_transform(Transform2D::translation({100, 100}));
  c.push_clip(Rect2{0, 0, 50, 50});
  c.draw_rect(Rect2{0, 0, 10, 10}, Color::white());
  c.push_clip(Rect2{30, -20, 100, 40});
  c.draw_rect(Rect2{0, 0, 10, 10}, Color::white());
  c.pop_clip();
  c.draw_rect(Rect2{0, 0, 10, 10}, Color::white());
  c.pop_clip();
  c.draw_rect(Rect2{0, 0, 10, 10}, Color::white());
  const auto& cmds = c.commands();
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].state.clip, Rect2(100, 100, 50, 50));
  // The second clip covers x 130 to 230 and y 80 to 120 on the target. Cut by the first, which
  // covers 100 to 150 both ways, it leaves x 130 to 150 and y 100 to 120.
  EXPECT_EQ(cmds[1].state.clip, Rect2(130, 100, 20, 20));
  EXPECT_EQ(cmds[2].state.clip, Rect2(100, 100, 50, 50));
  EXPECT_FALSE(cmds[3].state.clip.has_value());
}

TEST(RecordingCanvas, SaveRestoreBringsBackEveryStateField) {
  RecordingCanvas c;
  c.set_modulate(Color(0.5f, 0.5f, 0.5f, 1));
  c.push_clip(Rect2{0, 0, 10, 10});
  c.save();
  c.set_modulate(Color(3, 3, 3, 1));
  c.set_blend_mode(BlendMode::Multiply);
  c.set_texture_filter(TextureFilter::Nearest);
  c.set_transform(Transform2D::translation({7, 7}));
  // This clip is never popped. The restore has to remove it and bring back the 10 by 10 clip that
  // was in force at the save.
  c.push_clip(Rect2{0, 0, 1, 1});
  c.restore();
  c.draw_rect(Rect2{0, 0, 1, 1}, Color::white());
  const DrawState& s = c.commands()[0].state;
  EXPECT_EQ(s.modulate, Color(0.5f, 0.5f, 0.5f, 1));
  // Blend, filter and transform were not set before the save, so these three lines check that the
  // defaults return.
  EXPECT_EQ(s.blend, BlendMode::Mix);
  EXPECT_EQ(s.filter, TextureFilter::Linear);
  EXPECT_EQ(s.transform, Transform2D{});
  EXPECT_EQ(s.clip, Rect2(0, 0, 10, 10));
}

TEST(RecordingCanvas, NullTextureAndTooFewPointsDrawNothing) {
  RecordingCanvas c;
  c.draw_texture(nullptr, {0, 0});
  c.draw_texture_rect(nullptr, Rect2{0, 0, 5, 5});
  c.draw_nine_slice(nullptr, Rect2{0, 0, 5, 5}, {}, {});
  const Vec2 two[2] = {{0, 0}, {1, 1}};
  c.draw_colored_polygon(two, Color::white());
  // The span takes one of the two points, as a polyline needs two to form a segment. The arc below
  // asks for a single point for the same reason, while the polygon above has two points where a
  // triangle needs three.
  c.draw_polyline(std::span<const Vec2>(two, 1), Color::white());
  c.draw_arc({0, 0}, 5, 0, 1, 1, Color::white());
  EXPECT_TRUE(c.commands().empty());
}

struct NineCase {
  const char* name;
  Rect2 dst, src;
  NineSlice m;
  Rect2 top_left_dst, center_dst, bottom_right_dst, center_src;
};

TEST(NineSlice, CellRectangles) {
  // Margins are given as left, top, right, bottom. In the uneven case the centre is 50 - 2 - 8 =
  // 40 wide and 40 - 4 - 10 = 26 high, and its source starts at (32 + 2, 16 + 4). In the small
  // case a width of 6 cannot hold 6 + 6, so both side margins halve to 3 and the centre gets no
  // width. The height of 30 has room, so the vertical margins stay at 6, and the source rectangle
  // does not shrink.
  const NineCase cases[] = {
      {"plain", {10, 20, 100, 60}, {0, 0, 24, 24}, {6, 6, 6, 6}, {10, 20, 6, 6}, {16, 26, 88, 48}, {104, 74, 6, 6},
       {6, 6, 12, 12}},
      {"uneven margins in an atlas region", {0, 0, 50, 40}, {32, 16, 20, 30}, {2, 4, 8, 10}, {0, 0, 2, 4},
       {2, 4, 40, 26}, {42, 30, 8, 10}, {34, 20, 10, 16}},
      {"smaller than its margins: corners shrink in proportion", {0, 0, 6, 30}, {0, 0, 24, 24}, {6, 6, 6, 6},
       {0, 0, 3, 6}, {3, 6, 0, 18}, {3, 24, 3, 6}, {6, 6, 12, 12}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto cells = nine_slice_cells(tc.dst, tc.src, tc.m);
    // Cells run row by row, so 0 is the top left, 4 the centre and 8 the bottom right.
    EXPECT_TRUE(cells[0].dst.is_equal_approx(tc.top_left_dst));
    EXPECT_TRUE(cells[4].dst.is_equal_approx(tc.center_dst));
    EXPECT_TRUE(cells[8].dst.is_equal_approx(tc.bottom_right_dst));
    EXPECT_TRUE(cells[4].src.is_equal_approx(tc.center_src));
    float area = 0;
    for (const auto& cell : cells) area += cell.dst.area();
    EXPECT_NEAR(area, tc.dst.area(), 1e-3);  // the cells tile the box exactly
  }
}

TEST(NineSlice, HollowBoxSkipsTheCentreQuad) {
  auto tex = blank_texture(24, 24);
  RecordingCanvas full, hollow;
  full.draw_nine_slice(tex, Rect2{0, 0, 100, 60}, {}, {6, 6, 6, 6, true});
  hollow.draw_nine_slice(tex, Rect2{0, 0, 100, 60}, {}, {6, 6, 6, 6, false});
  EXPECT_EQ(full.mesh().indices.size(), 9u * 6);
  EXPECT_EQ(hollow.mesh().indices.size(), 8u * 6);
  // The missing area is the centre cell: 100 - 12 = 88 by 60 - 12 = 48. The frame that remains
  // covers 6000 - 4224 = 1776.
  EXPECT_NEAR(mesh_area(hollow.mesh()), 100 * 60 - 88 * 48, 1e-2);
}

struct PolygonCase {
  const char* name;
  std::vector<Vec2> points;
  float area;
};

TEST(Tessellation, PolygonsTriangulateToTheirExactArea) {
  std::vector<Vec2> star;
  // Ten points, 36 degrees apart, alternate between radius 10 and radius 4, so every second corner
  // is concave.
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 ? 4.0f : 10.0f, a = i * engine::PI / 5;
    star.push_back(Vec2{std::cos(a), std::sin(a)} * r);
  }
  // Star area: 10 triangles (centre, outer, inner).
  float star_area = 10 * 0.5f * 10 * 4 * std::sin(engine::PI / 5);
  // The same points backwards: triangulation must accept either winding.
  std::vector<Vec2> star_cw(star.rbegin(), star.rend());
  const PolygonCase cases[] = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
      {"L shape (concave)", {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 20}, {0, 20}}, 175},
      {"L shape other winding", {{0, 20}, {5, 20}, {5, 5}, {20, 5}, {20, 0}, {0, 0}}, 175},
      {"star", star, star_area},
      {"star clockwise", star_cw, star_area},
      {"with a collinear point", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    RecordingCanvas c;
    c.draw_colored_polygon(tc.points, Color::white());
    Mesh m = c.mesh();
    // A simple polygon of n points splits into n - 2 triangles, so the ten point star gives 8
    // triangles and 24 indices. The collinear case must still give 3 triangles for its 5 points,
    // so the point on the edge may not be dropped.
    EXPECT_EQ(m.indices.size(), (tc.points.size() - 2) * 3);
    EXPECT_NEAR(mesh_area(m), tc.area, 1e-2);
  }
}

TEST(Tessellation, PerVertexColoursUvsAndModulate) {
  RecordingCanvas c;
  c.set_modulate(Color(0.5f, 1, 1, 1));
  const Vec2 pts[3] = {{0, 0}, {10, 0}, {0, 10}};
  const Color cols[3] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
  const Vec2 uvs[3] = {{0, 0}, {1, 0}, {0, 1}};
  c.draw_polygon(pts, cols, uvs, blank_texture(4, 4));
  Mesh m = c.mesh();
  ASSERT_EQ(m.vertices.size(), 3u);
  // Vertex colours are multiplied by the modulate while the mesh is built. Its red of 0.5 halves
  // the first vertex, and the green one has no red to lose.
  EXPECT_EQ(m.vertices[0].color, Color(0.5f, 0, 0));
  EXPECT_EQ(m.vertices[1].color, Color(0, 1, 0));
  EXPECT_EQ(m.vertices[2].uv, Vec2(0, 1));
}

TEST(Tessellation, TextureRegionUvsFlipAndTranspose) {
  auto tex = blank_texture(64, 32);
  RecordingCanvas c;
  c.draw_texture_rect_region(tex, Rect2{0, 0, 16, 16}, Rect2{16, 8, 16, 16});
  c.draw_texture_rect_region(tex, Rect2{0, 0, 16, 16}, Rect2{32, 0, -16, 16});  // mirrored
  c.draw_texture_rect_region(tex, Rect2{0, 0, 16, 16}, Rect2{0, 0, 64, 32}, Color::white(), true);
  Mesh m = c.mesh();
  ASSERT_EQ(m.vertices.size(), 12u);
  // Corner order: top-left, top-right, bottom-right, bottom-left.
  EXPECT_EQ(m.vertices[0].uv, Vec2(0.25f, 0.25f));
  EXPECT_EQ(m.vertices[2].uv, Vec2(0.5f, 0.75f));
  // Each rectangle adds four vertices, so the mirrored one starts at index 4. Its negative width
  // makes u run from 32/64 on the left down to 16/64 on the right.
  EXPECT_EQ(m.vertices[4].uv, Vec2(0.5f, 0));
  EXPECT_EQ(m.vertices[5].uv, Vec2(0.25f, 0));
  EXPECT_EQ(m.vertices[9].uv, Vec2(0, 1));  // transposed: top-right shows the bottom-left texel
  EXPECT_EQ(m.vertices[11].uv, Vec2(1, 0));
}

TEST(Tessellation, TiledTextureRepeatsWholeCells) {
  auto tex = blank_texture(10, 10);
  RecordingCanvas c;
  c.draw_texture_rect(tex, Rect2{0, 0, 25, 10}, true);
  Mesh m = c.mesh();
  EXPECT_EQ(m.vertices.size(), 12u);  // 10 + 10 + 5
  // Vertex 9 is the top right of the third cell. That cell is cut to 5 of 10 pixels, so its u ends
  // at 0.5 rather than squeezing the whole texture in.
  EXPECT_EQ(m.vertices[9].uv, Vec2(0.5f, 0));
  EXPECT_NEAR(mesh_area(m), 250, 1e-3);
}

TEST(Tessellation, StrokesCoverLengthTimesWidth) {
  struct Case {
    const char* name;
    // Lambdas that capture nothing convert to a plain function pointer, so each case can carry its
    // own drawing code.
    void (*draw)(Canvas&);
    float area;
  };
  // The areas are worked out on the target. The hairline, drawn with the default width, is 10 x 3
  // long and stays 1 wide, while the explicit width of 3 grows to 6 over a length of 20. The
  // dashes start at 0, 8, 16, 24 and 32, each 4 long and 2 wide. The outline straddles its
  // rectangle by 1 on each side, hence 22 x 12 outside and 18 x 8 inside.
  const Case cases[] = {
      {"line 4 wide", [](Canvas& c) { c.draw_line({0, 0}, {50, 0}, Color::white(), 4); }, 200},
      {"hairline is one pixel under any scale",
       [](Canvas& c) {
         c.set_transform(Transform2D::scaling({3, 3}));
         c.draw_line({0, 0}, {10, 0}, Color::white());
       },
       30},
      {"width scales with the transform",
       [](Canvas& c) {
         c.set_transform(Transform2D::scaling({2, 2}));
         c.draw_line({0, 0}, {10, 0}, Color::white(), 3);
       },
       120},
      {"dashed: 5 dashes of 4", [](Canvas& c) { c.draw_dashed_line({0, 0}, {36, 0}, Color::white(), 2, 4); }, 40},
      {"rect outline", [](Canvas& c) { c.draw_rect(Rect2{0, 0, 20, 10}, Color::white(), false, 2); }, 22 * 12 - 18 * 8},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    RecordingCanvas c;
    tc.draw(c);
    EXPECT_NEAR(mesh_area(c.mesh()), tc.area, 0.05f);
  }
}

TEST(Tessellation, ArcUsesItsPointCount) {
  RecordingCanvas c;
  c.draw_arc({0, 0}, 20, 0, engine::PI, 9, Color::white(), 2);
  Mesh m = c.mesh();
  EXPECT_EQ(m.indices.size(), 8u * 6);  // 9 points, 8 segments, one quad each
  // Each segment spans 22.5 degrees, so the mitre stretches the half width of 1 to 1 /
  // cos(11.25°), about 1.02. The tolerance of 1.05 leaves room for that.
  for (const auto& v : m.vertices) EXPECT_NEAR(v.pos.length(), 20, 1.05f);  // half the width, mitred
}

TEST(Tessellation, AntialiasedStrokeFadesToTransparentEdges) {
  RecordingCanvas c;
  c.draw_line({0, 0}, {10, 0}, Color(1, 1, 1, 1), 3, true);
  Mesh m = c.mesh();
  int opaque = 0, clear = 0;
  for (const auto& v : m.vertices) {
    if (v.color.a == 1) ++opaque;
    if (v.color.a == 0) {
      ++clear;
      // The line lies on the x axis, so |y| is the distance from its centre.
      EXPECT_NEAR(std::fabs(v.pos.y), 2.0f, 1e-4);  // 1.5 - 0.5 core + 1 rim
    }
  }
  EXPECT_GT(opaque, 0);
  EXPECT_GT(clear, 0);
}

// The stroke as one quad per band and segment, each with vertices of its own: the triangles,
// in their order, that a stroke must still give with its points' edge vertices shared.
std::vector<std::array<Vertex, 3>> per_segment_stroke(std::span<const Vec2> pts, Color ca_all, float width,
                                                      bool closed, bool aa) {
  const size_t n = pts.size();
  // A soft stroke is at least 1 wide, then gives up half a pixel on each side to the rim, but
  // keeps a core of at least 0.25. A width of 4.5 gives 2.25 - 0.5 = 1.75, and 0.6 is raised to 1
  // and ends at 0.25. Hard strokes keep half their width as it is.
  float half = std::max(width, aa ? 1.0f : 0.0f) * 0.5f;
  if (aa) half = std::max(half - 0.5f, 0.25f);
  const float rim = aa ? 1.0f : 0.0f;
  std::vector<Vec2> offs(n);
  // Finds each point's mitre direction from the normals of the segments before and after it. The
  // modulo wraps neighbours round a closed path, and adding n first keeps the unsigned index from
  // going below zero.
  for (size_t i = 0; i < n; ++i) {
    bool has_prev = closed || i > 0, has_next = closed || i + 1 < n;
    Vec2 n0, n1;
    if (has_prev) n0 = (pts[i] - pts[(i + n - 1) % n]).normalized().orthogonal();
    if (has_next) n1 = (pts[(i + 1) % n] - pts[i]).normalized().orthogonal();
    // An end of an open path has one segment, so it borrows that segment's normal and is cut off
    // square.
    if (!has_prev) n0 = n1;
    if (!has_next) n1 = n0;
    Vec2 m = (n0 + n1).normalized();
    // When the path doubles straight back, the two normals cancel and give no direction, so the
    // incoming normal is used.
    if (m.length_squared() < 1e-6f) m = n0;
    // Dividing by the cosine keeps the stroke's width through a bend: at a right angle the offset
    // is 1 / 0.707 = 1.41 long. The floor of 0.5 caps it at 2, or a sharp turn would throw out a
    // very long spike.
    offs[i] = m * (1.0f / std::max(m.dot(n0), 0.5f));
  }
  std::vector<std::array<Vertex, 3>> tris;
  auto quad = [&](Vertex a, Vertex b, Vertex c, Vertex d) {
    tris.push_back({a, b, c});
    tris.push_back({a, c, d});
  };
  // A closed path has one more segment than an open one, and j wraps to 0 to join the last point
  // to the first.
  for (size_t s = 0; s < (closed ? n : n - 1); ++s) {
    size_t i = s, j = (s + 1) % n;
    Vec2 a = pts[i], b = pts[j];
    // The rim fades to the same colour at zero alpha, so the blend across it changes the alpha and
    // not the hue.
    Color c = ca_all, f = ca_all.with_alpha(0);
    // The order is core, then the rim on the +offset side, then the rim on the -offset side. The
    // comparison goes triangle by triangle, so changing this order or the corner order in quad
    // breaks the match.
    quad({a + offs[i] * half, {}, c}, {b + offs[j] * half, {}, c}, {b - offs[j] * half, {}, c}, {a - offs[i] * half, {}, c});
    if (rim > 0) {
      quad({a + offs[i] * (half + rim), {}, f}, {b + offs[j] * (half + rim), {}, f}, {b + offs[j] * half, {}, c},
           {a + offs[i] * half, {}, c});
      quad({a - offs[i] * half, {}, c}, {b - offs[j] * half, {}, c}, {b - offs[j] * (half + rim), {}, f},
           {a - offs[i] * (half + rim), {}, f});
    }
  }
  return tris;
}

TEST(Tessellation, StrokesShareTheirPointsVerticesAndKeepEveryTriangleInOrder) {
  // The turn at (6, 22.25) nearly doubles back, by about 174 degrees, so this path reaches the
  // mitre cap.
  const std::vector<Vec2> zigzag{{3, 4}, {20.5f, 9}, {24, 30}, {6, 22.25f}, {40, 41}};
  std::vector<Vec2> arc;
  for (int i = 0; i < 14; ++i) arc.push_back(Vec2{60, 50} + Vec2{std::cos(0.25f * i) * 30, std::sin(0.25f * i) * 9});
  const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    const char* name;
    const std::vector<Vec2>* pts;
    float width;
    bool closed, aa;
  };
  const Case cases[] = {
      {"open zigzag, soft", &zigzag, 4.5f, false, true},  {"open zigzag, hard", &zigzag, 3, false, false},
      {"squashed arc, soft hairline", &arc, 0.6f, false, true}, {"closed square, soft", &square, 2.8f, true, true},
      {"closed square, hard", &square, 2, true, false},   {"one segment, soft", &square, 9, false, true},
  };
  const Color color{0.6f, 0.3f, 1, 0.45f};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    std::span<const Vec2> pts(*tc.pts);
    // This case borrows the square's points and keeps the first two, which leaves a single open
    // segment.
    if (std::string_view(tc.name) == "one segment, soft") pts = pts.first(2);
    Mesh m;
    stroke_polyline(pts, std::span<const Color>(&color, 1), tc.width, tc.closed, tc.aa, m);
    // Each point owns two core edge vertices, plus two rim vertices when soft. The soft zigzag
    // needs 5 x 4 = 20, where separate quads would take 4 segments x 3 quads x 4 = 48.
    EXPECT_EQ(m.vertices.size(), pts.size() * (tc.aa ? 4 : 2));
    const auto want = per_segment_stroke(pts, color, tc.width, tc.closed, tc.aa);
    // The loop below reads the indices by the expected count, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(m.indices.size(), want.size() * 3);
    for (size_t t = 0; t < want.size(); ++t)
      for (size_t k = 0; k < 3; ++k) {
        const Vertex& got = m.vertices[m.indices[t * 3 + k]];
        // Positions are compared with EXPECT_EQ and not is_equal_approx, so the shared vertices
        // must come from arithmetic that gives the same results as per_segment_stroke.
        EXPECT_EQ(got.pos, want[t][k].pos) << "triangle " << t;
        EXPECT_EQ(got.color, want[t][k].color) << "triangle " << t;
      }
  }
}

TEST(Tessellation, TrianglesKeepIndicesAndDropOutOfRangeOnes) {
  RecordingCanvas c;
  c.set_transform(Transform2D::translation({1, 1}));
  c.draw_triangles({{{0, 0}, {}, Color::white()}, {{1, 0}, {}, Color::white()}, {{0, 1}, {}, Color::white()}},
                   {0, 1, 2, 0, 1, 7});
  Mesh m = c.mesh();
  // Index 7 points past the three vertices and is the one left out; the 0 and 1 before it stay,
  // which gives 5 rather than 3.
  EXPECT_EQ(m.indices.size(), 5u);
  // Mesh positions are already in target space: (1, 0) moved by (1, 1).
  EXPECT_EQ(m.vertices[1].pos, Vec2(2, 1));
}

}  // namespace
}  // namespace torlune::render
