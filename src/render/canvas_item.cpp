/*
 * Holds an item's recorded drawing and works out what it takes from the nodes above it. Setters
 * that affect the recording mark the cache dirty, and update_draw_cache() records again when the
 * item is next drawn. Material, filter, z and global transform are looked up through
 * drawing_parent() on each call and not stored, so reparenting leaves no stale copy of them
 * outside the recorded commands.
 */
#include "render/canvas_item.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/scene_tree.hpp"
#include "render/canvas_layer.hpp"
#include "render/clear_margins.hpp"
#include "render/outline_bake.hpp"
#include "render/recording_canvas.hpp"

namespace torlune::render {

// Stops at a layer as well as at an item. Callers that cast the result to CanvasItem get null for
// a layer, which ends inheritance of z, material and filter there.
engine::Node* drawing_parent(const engine::Node* node) {
  for (engine::Node* p = node->get_parent(); p; p = p->get_parent())
    if (dynamic_cast<CanvasItem*>(p) || dynamic_cast<CanvasLayer*>(p)) return p;
  return nullptr;
}

void CanvasItem::set_visible(bool v) {
  if (_visible == v) return;
  _visible = v;
  visibility_changed.emit();
}

// Checks all ancestors, past layers too, because a hidden item also hides the layers below it. It
// does not ask whether the item is in a tree.
bool CanvasItem::is_visible_in_tree() const {
  if (!_visible) return false;
  for (engine::Node* p = get_parent(); p; p = p->get_parent()) {
    if (auto* ci = dynamic_cast<CanvasItem*>(p); ci && !ci->is_visible()) return false;
    if (auto* layer = dynamic_cast<CanvasLayer*>(p); layer && !layer->is_visible()) return false;
  }
  return true;
}

void CanvasItem::set_z_index(int z) { _z_index = std::clamp(z, Z_MIN, Z_MAX); }

// Clamps at each level of the recursion, as CanvasDrawer::_walk does; the two must agree for this
// to be the z the item sorts by.
int CanvasItem::absolute_z_index() const {
  int z = _z_index;
  if (!_z_relative) return z;
  if (auto* parent = dynamic_cast<CanvasItem*>(drawing_parent(this))) z += parent->absolute_z_index();
  return std::clamp(z, Z_MIN, Z_MAX);
}

void CanvasItem::set_blend_mode(BlendMode mode) {
  if (_blend == mode) return;
  _blend = mode;
  queue_redraw();
}

namespace {
// Children inherit filter and (optionally) material at recording time, so they record again.
void redraw_subtree(engine::Node* n) {
  // Goes on through plain nodes, layers and items with their own settings; for those the extra
  // recording costs time but changes nothing.
  if (auto* ci = dynamic_cast<CanvasItem*>(n)) ci->queue_redraw();
  for (const auto& c : n->children()) redraw_subtree(c.get());
}
}  // namespace

void CanvasItem::set_material(MaterialPtr material) {
  if (_material == material) return;
  _material = std::move(material);
  redraw_subtree(this);
}

void CanvasItem::set_use_parent_material(bool use) {
  if (_use_parent_material == use) return;
  _use_parent_material = use;
  queue_redraw();
}

// An own material wins whatever the flag says. The search climbs past a parent without a material
// only if that parent has the flag set too.
MaterialPtr CanvasItem::effective_material() const {
  if (_material || !_use_parent_material) return _material;
  auto* parent = dynamic_cast<CanvasItem*>(drawing_parent(this));
  return parent ? parent->effective_material() : nullptr;
}

void CanvasItem::set_texture_filter(ItemTextureFilter f) {
  if (_filter == f) return;
  _filter = f;
  redraw_subtree(this);
}

TextureFilter CanvasItem::effective_texture_filter() const {
  switch (_filter) {
    case ItemTextureFilter::Nearest: return TextureFilter::Nearest;
    case ItemTextureFilter::Linear: return TextureFilter::Linear;
    case ItemTextureFilter::LinearMipmaps: return TextureFilter::LinearMipmaps;
    case ItemTextureFilter::Inherit: break;
  }
  auto* parent = dynamic_cast<CanvasItem*>(drawing_parent(this));
  return parent ? parent->effective_texture_filter() : TextureFilter::Linear;
}

Transform2D CanvasItem::get_global_transform() const {
  engine::Node* p = drawing_parent(this);
  if (auto* ci = dynamic_cast<CanvasItem*>(p)) return ci->get_global_transform() * get_transform();
  if (auto* layer = dynamic_cast<CanvasLayer*>(p)) return layer->get_final_transform() * get_transform();
  // With no drawing parent the item is on the default canvas, whose offset is known only inside a
  // tree; a detached item gets just its local transform.
  Transform2D canvas;
  if (tree_or_null()) canvas = Transform2D::translation(canvas_offset(*tree_or_null()));
  return canvas * get_transform();
}

CanvasLayer* CanvasItem::get_canvas_layer() const {
  for (engine::Node* p = get_parent(); p; p = p->get_parent())
    if (auto* layer = dynamic_cast<CanvasLayer*>(p)) return layer;
  return nullptr;
}

void CanvasItem::update_draw_cache(float pixel_scale) {
  // Rounds to the nearest 1/8 so small changes keep the cache: 1.30 becomes 1.25 and 1.33 becomes
  // 1.375. Zero or negative input counts as 1.
  const float scale = pixel_scale > 0 ? std::clamp(std::round(pixel_scale * 8.0f) / 8.0f, 0.25f, 8.0f) : 1.0f;
  if (scale != _cache_scale) {
    _cache_scale = scale;
    _dirty = true;
  }
  if (!_dirty) return;
  // Cleared before _draw runs, so a queue_redraw() made during the recording survives and takes
  // effect at the next update.
  _dirty = false;
  RecordingCanvas rec;
  rec.set_surface_scale({scale, scale});
  // The item's draw state is the default the drawing starts from; _draw may override it.
  rec.set_blend_mode(_blend);
  rec.set_material(effective_material());
  rec.set_texture_filter(effective_texture_filter());
  _cache.clear();
  _draw(rec);
  // Listeners run before the new commands are stored: draw_cache() is still empty and
  // draw_revision() still the old number.
  draw.emit();
  _cache = rec.commands();
  // Pictures drawn with the outline shader search for their outline only where it can be, and
  // pictures are drawn without their clear margins (the same pixels, a fraction of the fill).
  for (DrawCommand& c : _cache) {
    band_outline(c);
    trim_clear_margins(c);
  }
  ++_revision;
}

std::uint64_t CanvasItem::next_picture_id() {
  // Counting starts at 1, so no item gets 0, the default id in KeptDrawing. The atomic keeps ids
  // distinct when items are created on several threads.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

void CanvasItem::_notification(engine::Notification what) {
  // The ancestors may be new, and the recording holds the material and filter taken from them.
  if (what == engine::Notification::EnterTree) queue_redraw();
}

}  // namespace torlune::render
