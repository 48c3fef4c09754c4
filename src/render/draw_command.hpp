#pragma once
// One recorded drawing call with the canvas state it was made under. The recording back end keeps
// these for tests; the GL back end tessellates each into its batch.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "render/render_types.hpp"

namespace torlune::render {

// Margins of a nine-slice box in source texels (and equal target pixels).
struct NineSlice {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool draw_center = true;
  constexpr bool operator==(const NineSlice&) const = default;
};

// Corners of a clip rectangle that a rotation or skew turned off the axes (target pixels).
using ClipQuad = std::array<Vec2, 4>;

// The state every command carries.
struct DrawState {
  Transform2D transform;           // local units -> target pixels
  Color modulate{1, 1, 1, 1};      // product of the item's modulates; multiplies every colour
  std::optional<Rect2> clip;       // in target pixels (for turned clips: the rectangle covering them)
  std::vector<ClipQuad> clip_quads;  // turned clips; drawing stays inside every one
  BlendMode blend = BlendMode::Mix;
  TextureFilter filter = TextureFilter::Linear;
  MaterialPtr material;
  bool operator==(const DrawState&) const = default;
};

enum class DrawKind : std::uint8_t {
  Line,         // points[0..1], width, antialiased
  Polyline,     // points (closed when `closed`), colors (1 or per point), width, antialiased
  DashedLine,   // points[0..1], width, dash
  Arc,          // center, radii.x, start_angle, end_angle, point_count, width
  Circle,       // center, radii.x, filled (else width), point_count (0: automatic)
  Ellipse,      // center, radii, filled (else width), point_count (0: automatic)
  Rect,         // rect, filled (else width)
  Polygon,      // points, colors (1 or per point), uvs (0..1, optional), texture (optional)
  TextureRect,  // texture, rect (target), src (texels), tile, transpose
  NineSliceBox, // texture, rect (target), src (texels), nine
  Triangles,    // vertices (local positions), indices, texture (optional)
};

struct DrawCommand {
  DrawKind kind = DrawKind::Line;
  DrawState state;
  Color color{1, 1, 1, 1};  // as asked by the caller, before modulate
  std::vector<Vec2> points;
  std::vector<Color> colors;
  std::vector<Vec2> uvs;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  Vec2 center;
  Vec2 radii;
  float start_angle = 0;
  float end_angle = 0;
  int point_count = 0;
  Rect2 rect;
  Rect2 src;
  NineSlice nine;
  TexturePtr texture;
  float width = -1;  // <= 0: one target pixel
  float dash = 0;
  bool antialiased = false;
  bool filled = true;
  bool closed = false;
  bool tile = false;
  bool transpose = false;

  float radius() const { return radii.x; }
  // The colour that reaches the target: color * modulate.
  Color final_color() const { return color * state.modulate; }
};

// Narrows a clip by `local` seen through `xf`: the covering rectangle always, plus the exact
// quad when `xf` turns it off the axes.
void narrow_clip(std::optional<Rect2>& clip, std::vector<ClipQuad>& quads, const Transform2D& xf, const Rect2& local);

// The nine (target, source) rectangle pairs of a nine-slice box. Margins larger than the target
// shrink in proportion so the corners never overlap; a zero-width middle cell is still listed.
struct NineSliceCell {
  Rect2 dst;
  Rect2 src;
};
std::array<NineSliceCell, 9> nine_slice_cells(const Rect2& dst, const Rect2& src, const NineSlice& margins);

}  // namespace torlune::render
