#pragma once
// CanvasItem: a node that draws. Its drawing comes from _draw(Canvas&), recorded once and replayed
// every frame until queue_redraw() asks for a new recording; the item's transform, modulate and
// clip are applied at replay, so moving or fading an item needs no redraw.
//
// Colours: an item's drawing is tinted by (parent modulates x modulate x self_modulate); children
// inherit modulate but not self_modulate. Nothing is clamped: a tint of 3.0 brightens.
// Order: CanvasDrawer sorts by layer, then z-index, then tree order (a child with
// show_behind_parent comes just before its parent).
#include <optional>
#include <vector>

#include "engine/node.hpp"
#include "render/canvas.hpp"

namespace torlune::render {

class CanvasLayer;

// Texture filter of an item; Inherit takes the parent's (the root's is Linear).
enum class ItemTextureFilter : std::uint8_t { Inherit, Nearest, Linear, LinearMipmaps };

class CanvasItem : public engine::Node {
 public:
  static constexpr int Z_MIN = -4096;
  static constexpr int Z_MAX = 4096;

  CanvasItem() = default;
  explicit CanvasItem(std::string name) : Node(std::move(name)) {}
  std::string_view type_name() const override { return "CanvasItem"; }

  // --- visibility ---
  void set_visible(bool v);
  bool is_visible() const { return _visible; }
  // Visible and every CanvasItem / CanvasLayer above it visible.
  bool is_visible_in_tree() const;
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  engine::Signal<> visibility_changed;

  // --- colour ---
  void set_modulate(Color c) { _modulate = c; }
  Color modulate() const { return _modulate; }
  void set_self_modulate(Color c) { _self_modulate = c; }
  Color self_modulate() const { return _self_modulate; }

  // --- order ---
  void set_z_index(int z);  // clamped to Z_MIN..Z_MAX
  int z_index() const { return _z_index; }
  void set_z_as_relative(bool relative) { _z_relative = relative; }
  bool is_z_relative() const { return _z_relative; }
  // The z the item sorts by (relative z added up the CanvasItem parents).
  int absolute_z_index() const;
  void set_show_behind_parent(bool behind) { _behind_parent = behind; }
  bool is_show_behind_parent() const { return _behind_parent; }

  // --- how it draws ---
  void set_blend_mode(BlendMode mode);
  BlendMode blend_mode() const { return _blend; }
  void set_material(MaterialPtr material);
  const MaterialPtr& material() const { return _material; }
  // Draws with the parent's material when this item has none.
  void set_use_parent_material(bool use);
  bool use_parent_material() const { return _use_parent_material; }
  MaterialPtr effective_material() const;
  void set_texture_filter(ItemTextureFilter f);
  ItemTextureFilter texture_filter() const { return _filter; }
  TextureFilter effective_texture_filter() const;

  // --- clipping ---
  // When on, children (and the item itself) are clipped to clip_rect().
  void set_clip_children(bool clip) { _clip_children = clip; }
  bool is_clipping_children() const { return _clip_children; }
  // The item's own rectangle in local units (controls: their size). Empty for plain items.
  virtual Rect2 get_item_rect() const { return {}; }
  // The clip rectangle in local units; defaults to the item rectangle.
  virtual Rect2 clip_rect() const { return get_item_rect(); }

  // --- transforms ---
  // Local transform relative to the parent CanvasItem (identity here; Node2D and controls set it).
  virtual Transform2D get_transform() const { return {}; }
  // Local -> target pixels of this item's layer (includes the canvas offset for layer 0).
  Transform2D get_global_transform() const;
  Vec2 to_global(Vec2 local) const { return get_global_transform().xform(local); }
  Vec2 to_local(Vec2 global) const { return get_global_transform().affine_inverse().xform(global); }
  // The nearest CanvasLayer above the item, or null for the default layer 0.
  CanvasLayer* get_canvas_layer() const;

  // --- drawing ---
  void queue_redraw() { _dirty = true; }
  bool is_redraw_queued() const { return _dirty; }
  // Runs _draw into the cache now if a redraw is queued, or if the item now reaches the screen at
  // another pixel scale (CanvasDrawer calls it with the item's target pixels per local unit; the
  // scale is kept in steps of 1/8, as text rasterises, so a scale tween redraws only at steps).
  void update_draw_cache(float pixel_scale = 1.0f);
  // The cached commands in local units with the item's draw state.
  const std::vector<DrawCommand>& draw_cache() const { return _cache; }
  // Emitted after each _draw recording.
  engine::Signal<> draw;
  // Counts the recordings (a kept picture is made again when it changes).
  std::uint64_t draw_revision() const { return _revision; }

  // A still item (a backdrop drawn once and seldom moved) may be kept by the GL back end as one
  // picture and drawn as a single quad while its drawing, placement and tint stay the same: its
  // many layers are then filled once instead of every frame. Only items drawn with the plain
  // blend and no material or clips inside their drawing are kept; the look is the same.
  void set_kept_as_picture(bool keep) { _kept_as_picture = keep; }
  bool kept_as_picture() const { return _kept_as_picture; }
  std::uint64_t picture_id() const { return _picture_id; }

 protected:
  // Draws in local units.
  virtual void _draw(Canvas& canvas) {}
  void _notification(engine::Notification what) override;

 private:
  std::vector<DrawCommand> _cache;
  Color _modulate{1, 1, 1, 1};
  Color _self_modulate{1, 1, 1, 1};
  MaterialPtr _material;
  int _z_index = 0;
  BlendMode _blend = BlendMode::Mix;
  ItemTextureFilter _filter = ItemTextureFilter::Inherit;
  bool _visible = true;
  bool _z_relative = true;
  bool _behind_parent = false;
  bool _use_parent_material = false;
  bool _clip_children = false;
  bool _dirty = true;
  bool _kept_as_picture = false;
  float _cache_scale = 1.0f;
  std::uint64_t _revision = 0;
  std::uint64_t _picture_id = next_picture_id();
  static std::uint64_t next_picture_id();
};

// The canvas item or layer that is the drawing parent of `node` (skipping plain Nodes).
engine::Node* drawing_parent(const engine::Node* node);

}  // namespace torlune::render
