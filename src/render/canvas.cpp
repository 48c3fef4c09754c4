/*
 * Records drawing calls as DrawCommand values and passes them to submit(); no pixels are produced
 * here. Each command carries a copy of the current state, its transform and clip, so later changes
 * do not affect commands already submitted. The transform is built from an item part and a draw
 * part, and clips are kept on a stack that save() and restore() also track. Calls with too little
 * to draw, such as a null texture or too few points, are dropped without a command.
 */
#include "render/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "render/texture.hpp"

namespace torlune::render {

// The sign of the radius does not matter. Radius 20 gives 31.4, rounded up to 32 points; radius 5
// gives 8, raised to 12; radius 100 gives 158, cut to 128.
int circle_point_count(float radius_pixels) {
  // About one segment per 4 pixels of circumference, between 12 and 128.
  int n = int(std::ceil(std::fabs(radius_pixels) * engine::TAU / 4.0f));
  return std::clamp(n, 12, 128);
}

// Starting a new item drops the previous item's draw transform, so it cannot leak into this one.
void Canvas::set_transform(const Transform2D& t) {
  _item_transform = t;
  _draw_transform = Transform2D{};
  _apply_transform();
}

void Canvas::draw_set_transform(Vec2 position, float rotation, Vec2 scale) {
  _draw_transform = Transform2D::make(position, rotation, scale);
  _apply_transform();
}

void Canvas::draw_set_transform_matrix(const Transform2D& t) {
  _draw_transform = t;
  _apply_transform();
}

// Rebuilt from both parts each time, so successive draw_set_transform calls replace one another
// instead of adding up.
void Canvas::_apply_transform() { _state.transform = _item_transform * _draw_transform; }

// The rect alone describes an axis-aligned clip exactly. Under any other transform it is too
// coarse, so the four transformed corners are kept as well, in order around the shape. Rects are
// intersected into one, while quads pile up and all of them apply. An x range of 0 to 100 narrowed
// by 50 to 150 becomes 50 to 100.
void narrow_clip(std::optional<Rect2>& clip, std::vector<ClipQuad>& quads, const Transform2D& xf, const Rect2& local) {
  Rect2 r = xf.xform_rect(local);
  clip = clip ? clip->intersection(r) : r;
  if (!xf.is_axis_aligned())
    quads.push_back({xf.xform(local.position), xf.xform(local.position + Vec2{local.size.x, 0}), xf.xform(local.end()),
                     xf.xform(local.position + Vec2{0, local.size.y})});
}

// The old clip is stored before it is narrowed, so pop_clip() can bring it back exactly. The rect
// is read under the transform in force now; later transform changes do not move the clip.
void Canvas::push_clip(const Rect2& local_rect) {
  _clip_stack.push_back({_state.clip, _state.clip_quads});
  narrow_clip(_state.clip, _state.clip_quads, _state.transform, local_rect);
}

void Canvas::pop_clip() {
  if (_clip_stack.empty()) return;
  _state.clip = _clip_stack.back().rect;
  _state.clip_quads = std::move(_clip_stack.back().quads);
  _clip_stack.pop_back();
}

// Replaces the clip rather than narrowing it, and takes the rect in target coordinates, untouched
// by the transform. It pushes the old clip too, so each set_clip() or clear_clip() is undone by
// one pop_clip().
void Canvas::set_clip(std::optional<Rect2> target_rect) {
  _clip_stack.push_back({_state.clip, _state.clip_quads});
  _state.clip = target_rect;
  _state.clip_quads.clear();
}

void Canvas::clear_clip() { set_clip(std::nullopt); }

// Stores only the depth of the clip stack, not its entries; the clip in force is part of the
// state.
void Canvas::save() { _saved.push_back({_state, _item_transform, _draw_transform, _clip_stack.size()}); }

void Canvas::restore() {
  if (_saved.empty()) return;
  Saved s = std::move(_saved.back());
  _saved.pop_back();
  _state = std::move(s.state);
  _item_transform = s.item;
  _draw_transform = s.draw;
  // Drops clips pushed since save(): saved at depth 2 and now at 5, the stack returns to 2. If it
  // was popped to 1 meanwhile it stays at 1, since growing it would add empty entries.
  _clip_stack.resize(std::min(_clip_stack.size(), s.clip_depth));
}

// Both stacks are emptied, so a leftover pop_clip() or restore() does nothing afterwards.
void Canvas::reset_state() {
  _state = DrawState{};
  _item_transform = _draw_transform = Transform2D{};
  _clip_stack.clear();
  _saved.clear();
}

DrawCommand Canvas::_make(DrawKind kind, Color color) const {
  DrawCommand c;
  c.kind = kind;
  c.state = _state;
  c.color = color;
  return c;
}

void Canvas::draw_line(Vec2 from, Vec2 to, Color color, float width, bool antialiased) {
  DrawCommand c = _make(DrawKind::Line, color);
  c.points = {from, to};
  c.width = width;
  c.antialiased = antialiased;
  submit(std::move(c));
}

void Canvas::draw_polyline(std::span<const Vec2> points, Color color, float width, bool antialiased, bool closed) {
  if (points.size() < 2) return;
  DrawCommand c = _make(DrawKind::Polyline, color);
  c.points.assign(points.begin(), points.end());
  c.colors = {color};
  c.width = width;
  c.antialiased = antialiased;
  c.closed = closed;
  submit(std::move(c));
}

void Canvas::draw_polyline_colors(std::span<const Vec2> points, std::span<const Color> colors, float width,
                                  bool antialiased, bool closed) {
  // Needs a segment and at least one colour, as colors[0] becomes the command's main colour. The
  // number of colours is not matched against the points here.
  if (points.size() < 2 || colors.empty()) return;
  DrawCommand c = _make(DrawKind::Polyline, colors[0]);
  c.points.assign(points.begin(), points.end());
  c.colors.assign(colors.begin(), colors.end());
  c.width = width;
  c.antialiased = antialiased;
  c.closed = closed;
  submit(std::move(c));
}

void Canvas::draw_dashed_line(Vec2 from, Vec2 to, Color color, float width, float dash) {
  DrawCommand c = _make(DrawKind::DashedLine, color);
  c.points = {from, to};
  c.width = width;
  // A dash of zero or less would never advance along the line, so 2 is used.
  c.dash = dash > 0 ? dash : 2.0f;
  submit(std::move(c));
}

void Canvas::draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int point_count, Color color,
                      float width, bool antialiased) {
  if (point_count < 2) return;
  DrawCommand c = _make(DrawKind::Arc, color);
  c.center = center;
  c.radii = {radius, radius};
  c.start_angle = start_angle;
  c.end_angle = end_angle;
  c.point_count = point_count;
  c.width = width;
  c.antialiased = antialiased;
  submit(std::move(c));
}

void Canvas::draw_circle(Vec2 center, float radius, Color color, bool filled, float width, bool antialiased,
                         int point_count) {
  DrawCommand c = _make(DrawKind::Circle, color);
  c.center = center;
  c.radii = {radius, radius};
  c.filled = filled;
  c.width = width;
  c.antialiased = antialiased;
  c.point_count = point_count > 2 ? point_count : 0;  // 0: chosen from the size on the target
  submit(std::move(c));
}

void Canvas::draw_ellipse(Vec2 center, Vec2 radii, Color color, bool filled, float width, bool antialiased,
                          int point_count) {
  DrawCommand c = _make(DrawKind::Ellipse, color);
  c.center = center;
  c.radii = radii;
  c.filled = filled;
  c.width = width;
  c.antialiased = antialiased;
  c.point_count = point_count > 2 ? point_count : 0;
  submit(std::move(c));
}

void Canvas::draw_rect(const Rect2& rect, Color color, bool filled, float width) {
  DrawCommand c = _make(DrawKind::Rect, color);
  c.rect = rect;
  c.filled = filled;
  c.width = width;
  submit(std::move(c));
}

void Canvas::draw_polygon(std::span<const Vec2> points, std::span<const Color> colors, std::span<const Vec2> uvs,
                          TexturePtr texture) {
  if (points.size() < 3 || colors.empty()) return;
  DrawCommand c = _make(DrawKind::Polygon, colors[0]);
  c.points.assign(points.begin(), points.end());
  c.colors.assign(colors.begin(), colors.end());
  // Texture coordinates count only when there is one per point; otherwise they are left out and
  // the polygon is still submitted.
  if (uvs.size() == points.size()) c.uvs.assign(uvs.begin(), uvs.end());
  c.texture = std::move(texture);
  submit(std::move(c));
}

void Canvas::draw_colored_polygon(std::span<const Vec2> points, Color color, std::span<const Vec2> uvs,
                                  TexturePtr texture) {
  // The span points at this function's own parameter, which is fine because draw_polygon copies
  // the colours before it returns.
  draw_polygon(points, std::span<const Color>(&color, 1), uvs, std::move(texture));
}

void Canvas::draw_triangles(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, TexturePtr texture) {
  if (vertices.empty()) return;
  DrawCommand c = _make(DrawKind::Triangles, Color::white());
  c.vertices = std::move(vertices);
  c.indices = std::move(indices);
  c.texture = std::move(texture);
  submit(std::move(c));
}

void Canvas::draw_texture(const TexturePtr& texture, Vec2 position, Color modulate) {
  if (!texture) return;
  draw_texture_rect_region(texture, Rect2{position, texture->size()}, Rect2{{0, 0}, texture->size()}, modulate);
}

void Canvas::draw_texture_rect(const TexturePtr& texture, const Rect2& rect, bool tile, Color modulate,
                               bool transpose) {
  if (!texture) return;
  DrawCommand c = _make(DrawKind::TextureRect, modulate);
  c.texture = texture;
  c.rect = rect;
  c.src = Rect2{{0, 0}, texture->size()};
  c.tile = tile;
  c.transpose = transpose;
  submit(std::move(c));
}

// The source is passed on as given, which lets AnimatedSprite2D hand in a mirrored one.
void Canvas::draw_texture_rect_region(const TexturePtr& texture, const Rect2& rect, const Rect2& src, Color modulate,
                                      bool transpose) {
  if (!texture) return;
  DrawCommand c = _make(DrawKind::TextureRect, modulate);
  c.texture = texture;
  c.rect = rect;
  c.src = src;
  c.transpose = transpose;
  submit(std::move(c));
}

void Canvas::draw_nine_slice(const TexturePtr& texture, const Rect2& rect, const Rect2& src, const NineSlice& margins,
                             Color modulate) {
  if (!texture) return;
  DrawCommand c = _make(DrawKind::NineSliceBox, modulate);
  c.texture = texture;
  c.rect = rect;
  // A source without area means the whole texture.
  c.src = src.has_area() ? src : Rect2{{0, 0}, texture->size()};
  c.nine = margins;
  submit(std::move(c));
}

// Cuts both rects at three columns and three rows and pairs the pieces. With margins of 10 and 30
// on a box 100 wide, the target columns start at 0, 10 and 70. On a box 20 wide the margins shrink
// by 0.5 to 5 and 15, which leaves the middle column no width. Width and height shrink
// independently.
std::array<NineSliceCell, 9> nine_slice_cells(const Rect2& dst, const Rect2& src, const NineSlice& m) {
  // Target margins equal the source margins unless the box is too small for both.
  float l = m.left, r = m.right, t = m.top, b = m.bottom;
  float w = std::fabs(dst.size.x), h = std::fabs(dst.size.y);
  if (l + r > w && l + r > 0) {
    float k = w / (l + r);
    l *= k;
    r *= k;
  }
  if (t + b > h && t + b > 0) {
    float k = h / (t + b);
    t *= k;
    b *= k;
  }
  const float dx[4] = {dst.position.x, dst.position.x + l, dst.position.x + w - r, dst.position.x + w};
  const float dy[4] = {dst.position.y, dst.position.y + t, dst.position.y + h - b, dst.position.y + h};
  // The source is cut at the full margins even when the target ones shrank, so a corner is
  // squeezed as a whole instead of cropped.
  const float sx[4] = {src.position.x, src.position.x + m.left, src.position.x + src.size.x - m.right,
                       src.position.x + src.size.x};
  const float sy[4] = {src.position.y, src.position.y + m.top, src.position.y + src.size.y - m.bottom,
                       src.position.y + src.size.y};
  std::array<NineSliceCell, 9> cells;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Row by row from the top left, so index 4 is the centre. Neighbours share the same cut
      // value, which leaves no gap between them.
      NineSliceCell& cell = cells[row * 3 + col];
      cell.dst = Rect2{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      cell.src = Rect2{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
    }
  }
  return cells;
}

}  // namespace torlune::render
