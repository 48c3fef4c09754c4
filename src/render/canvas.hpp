#pragma once
// The immediate 2D drawing API. A node's _draw() receives a Canvas; every call becomes a
// DrawCommand carrying the current state (transform, modulate, clip, blend mode, filter,
// material). Back ends: RecordingCanvas (keeps the commands, for tests) and GlCanvas (batches
// them into GL draws).
//
// Angles are radians, y points down. Widths are in local units; a width <= 0 means one target
// pixel. Colours are not clamped.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "render/draw_command.hpp"

namespace torlune::render {

// A still item's drawing offered to a back end that can keep it as a picture between frames:
// its cached commands (local units), where they land and how they are tinted this frame.
struct KeptDrawing {
  std::uint64_t id = 0;        // the item's picture id
  std::uint64_t revision = 0;  // changes whenever the item records a new drawing
  const std::vector<DrawCommand>* commands = nullptr;
  Transform2D transform;  // local -> target units
  Color modulate;
  std::optional<Rect2> clip;  // target units
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // ---- state ----
  // The item transform (local -> target pixels); resets the extra draw transform.
  void set_transform(const Transform2D& t);
  // An extra transform applied inside the item transform, like a draw-time offset.
  void draw_set_transform(Vec2 position, float rotation = 0.0f, Vec2 scale = {1, 1});
  void draw_set_transform_matrix(const Transform2D& t);
  const Transform2D& transform() const { return _state.transform; }
  void set_modulate(Color c) { _state.modulate = c; }
  Color modulate() const { return _state.modulate; }
  void set_blend_mode(BlendMode m) { _state.blend = m; }
  BlendMode blend_mode() const { return _state.blend; }
  void set_texture_filter(TextureFilter f) { _state.filter = f; }
  void set_material(MaterialPtr m) { _state.material = std::move(m); }
  // Narrows the clip to `local_rect` (in local units; under a rotation the clip is the turned
  // rectangle). pop_clip() restores the previous clip.
  void push_clip(const Rect2& local_rect);
  void pop_clip();
  // Drops every clip (pop_clip() still restores the earlier ones).
  void clear_clip();
  std::optional<Rect2> clip() const { return _state.clip; }
  // Replaces the clip with a rectangle in target pixels (nullopt: none); pop_clip() undoes it.
  void set_clip(std::optional<Rect2> target_rect);
  // Saves and restores the whole state.
  void save();
  void restore();
  const DrawState& state() const { return _state; }
  // Back to the identity state with no clip (start of a frame).
  void reset_state();
  // Pixels of the surface per target unit: a window that scales its content draws the canvas
  // larger or smaller than its pixels (1 where units are pixels, as in render targets).
  virtual Vec2 surface_scale() const { return {1, 1}; }

  // ---- lines ----
  void draw_line(Vec2 from, Vec2 to, Color color, float width = -1, bool antialiased = false);
  void draw_polyline(std::span<const Vec2> points, Color color, float width = -1, bool antialiased = false,
                     bool closed = false);
  void draw_polyline_colors(std::span<const Vec2> points, std::span<const Color> colors, float width = -1,
                            bool antialiased = false, bool closed = false);
  void draw_dashed_line(Vec2 from, Vec2 to, Color color, float width = -1, float dash = 2.0f);
  // `point_count` points from start to end angle, stroked with `width`.
  void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int point_count, Color color,
                float width = -1, bool antialiased = false);

  // ---- shapes ----
  // point_count 0 lets the tessellator choose from the size the shape reaches on the target.
  void draw_circle(Vec2 center, float radius, Color color, bool filled = true, float width = -1,
                   bool antialiased = false, int point_count = 0);
  void draw_ellipse(Vec2 center, Vec2 radii, Color color, bool filled = true, float width = -1,
                    bool antialiased = false, int point_count = 0);
  void draw_rect(const Rect2& rect, Color color, bool filled = true, float width = -1);
  // Convex or concave simple polygon. `colors`: one colour or one per point. `uvs`: empty or one
  // per point (0..1 over the texture).
  void draw_polygon(std::span<const Vec2> points, std::span<const Color> colors, std::span<const Vec2> uvs = {},
                    TexturePtr texture = nullptr);
  void draw_colored_polygon(std::span<const Vec2> points, Color color, std::span<const Vec2> uvs = {},
                            TexturePtr texture = nullptr);
  // Arbitrary triangles (glyph runs, particles). Vertex positions are local.
  void draw_triangles(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, TexturePtr texture = nullptr);

  // ---- textures (a null texture draws nothing) ----
  void draw_texture(const TexturePtr& texture, Vec2 position, Color modulate = Color::white());
  // The whole texture stretched over `rect` (or repeated when `tile`).
  void draw_texture_rect(const TexturePtr& texture, const Rect2& rect, bool tile = false,
                         Color modulate = Color::white(), bool transpose = false);
  // `src` (texels) of the texture over `rect`. Negative sizes mirror.
  void draw_texture_rect_region(const TexturePtr& texture, const Rect2& rect, const Rect2& src,
                                Color modulate = Color::white(), bool transpose = false);
  // A stretched box whose corners keep their size. `src` empty means the whole texture.
  void draw_nine_slice(const TexturePtr& texture, const Rect2& rect, const Rect2& src, const NineSlice& margins,
                       Color modulate = Color::white());

  // Sends a ready-made command with the state it carries (replaying cached drawing).
  void replay(DrawCommand command) { submit(std::move(command)); }
  // Draws a still item's drawing from a picture kept since an earlier frame (made again when the
  // drawing, its placement or its tint changes). False: this back end keeps no pictures, or not
  // this drawing, and the caller replays the commands.
  virtual bool draw_kept(const KeptDrawing& drawing) { return false; }

 protected:
  // Receives every command with its state filled in.
  virtual void submit(DrawCommand&& command) = 0;

 private:
  DrawCommand _make(DrawKind kind, Color color) const;
  void _apply_transform();

  DrawState _state;
  Transform2D _item_transform;
  Transform2D _draw_transform;
  struct SavedClip {
    std::optional<Rect2> rect;
    std::vector<ClipQuad> quads;
  };
  std::vector<SavedClip> _clip_stack;
  struct Saved {
    DrawState state;
    Transform2D item, draw;
    size_t clip_depth;
  };
  std::vector<Saved> _saved;
};

// Default number of points for a full circle of `radius` target pixels.
int circle_point_count(float radius_pixels);

}  // namespace torlune::render
