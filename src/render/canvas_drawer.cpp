/*
 * Turns a node tree into a sorted list of entries and plays them into a canvas. _walk goes down
 * the tree with the transform, modulate, clip and z reached so far, brings each shown item's draw
 * cache up to date and has _emit file an entry in the current bucket; draw() then sorts and
 * replays. Entries point at their items without owning them, so entries() may be followed only
 * while those items live.
 */
#include "render/canvas_drawer.hpp"

#include <algorithm>
#include <cmath>

#include "render/canvas_item.hpp"
#include "render/canvas_layer.hpp"

namespace torlune::render {

void CanvasDrawer::draw(engine::Node& root, Canvas& canvas, const Transform2D& canvas_transform) {
  _buckets.clear();
  _entries.clear();
  _surface = canvas.surface_scale();
  // Bucket 0 is the default canvas; it must exist before the walk, which starts with that index.
  _buckets.push_back({0, 0, {}});
  _walk(&root, 0, canvas_transform, Color::white(), Clip{}, 0, canvas_transform);

  // Stable, so layers with equal numbers keep the order the walk met them in, yet stay separate
  // buckets whose z values are never compared. Sorting moves the buckets, so it has to wait until
  // the walk is done with their indices.
  std::stable_sort(_buckets.begin(), _buckets.end(), [](const Bucket& a, const Bucket& b) { return a.layer < b.layer; });
  for (Bucket& b : _buckets) {
    std::stable_sort(b.entries.begin(), b.entries.end(), [](const Entry& x, const Entry& y) {
      return x.z != y.z ? x.z < y.z : x.order < y.order;
    });
    for (Entry& e : b.entries) _entries.push_back(e);
  }

  for (const Entry& e : _entries) {
    // KeptDrawing carries only a rectangular clip, so an item under clip quads is replayed command
    // by command.
    if (e.item->kept_as_picture() && e.clip_quads.empty() &&
        canvas.draw_kept({e.item->picture_id(), e.item->draw_revision(), &e.item->draw_cache(), e.transform, e.modulate,
                          e.clip}))
      continue;
    for (const DrawCommand& cached : e.item->draw_cache()) {
      DrawCommand c = cached;
      // The cached transform acts first, then the item's: for an item at (100, 0) scaled by 2, a
      // command recorded with offset (5, 0) puts local (1, 0) at (112, 0).
      c.state.transform = e.transform * cached.state.transform;
      c.state.modulate = e.modulate * cached.state.modulate;
      // Clips made inside _draw were recorded in local units; the item's clip is in target pixels.
      c.state.clip = e.clip;
      c.state.clip_quads = e.clip_quads;
      if (cached.state.clip) narrow_clip(c.state.clip, c.state.clip_quads, e.transform, *cached.state.clip);
      for (const ClipQuad& q : cached.state.clip_quads)
        c.state.clip_quads.push_back({e.transform.xform(q[0]), e.transform.xform(q[1]), e.transform.xform(q[2]),
                                      e.transform.xform(q[3])});
      canvas.replay(std::move(c));
    }
  }
}

// The bucket is passed as an index because a nested CanvasLayer appends to _buckets, which may
// reallocate and would leave a reference dangling.
void CanvasDrawer::_walk(engine::Node* node, size_t bucket, const Transform2D& parent_xform, Color parent_modulate,
                         const Clip& clip, int parent_z, const Transform2D& canvas_transform) {
  auto children_of = [&](engine::Node* n, size_t b, const Transform2D& xf, Color mod, const Clip& cl, int z) {
    for (const auto& child : n->children()) _walk(child.get(), b, xf, mod, cl, z, canvas_transform);
  };

  if (auto* layer = dynamic_cast<CanvasLayer*>(node)) {
    if (!layer->is_visible()) return;
    _buckets.push_back({layer->layer(), std::uint32_t(_buckets.size()), {}});
    size_t b = _buckets.size() - 1;
    Transform2D xf = layer->follow_viewport() ? canvas_transform * layer->get_transform() : layer->get_transform();
    // Modulate, clip and z start afresh below a layer. A hidden item above it still hides it,
    // because the walk stops there.
    children_of(node, b, xf, Color::white(), Clip{}, 0);
    return;
  }

  auto* item = dynamic_cast<CanvasItem*>(node);
  if (!item) {
    // Plain nodes pass their drawing parent's state through.
    children_of(node, bucket, parent_xform, parent_modulate, clip, parent_z);
    return;
  }
  if (!item->is_visible()) return;
  Transform2D xf = parent_xform * item->get_transform();
  Color inherited = parent_modulate * item->modulate();
  int z = item->is_z_relative() ? parent_z + item->z_index() : item->z_index();
  // Clamped at each level, so the children add to the clamped value: 4000 + 200 gives 4096, and a
  // relative child at -100 then sorts at 3996.
  z = std::clamp(z, CanvasItem::Z_MIN, CanvasItem::Z_MAX);
  Clip child_clip = clip;
  if (item->is_clipping_children()) narrow_clip(child_clip.rect, child_clip.quads, xf, item->clip_rect());
  const Vec2 s = xf.scale();
  // Must run before the entry is replayed. The larger axis decides the scale: (2, 1) on a surface
  // of (1.5, 1.5) asks for 3.
  item->update_draw_cache(std::max(std::abs(s.x * _surface.x), std::abs(s.y * _surface.y)));
  // Children shown behind the parent come first, then the parent, then the rest. Plain-Node
  // children count as in front.
  for (const auto& child : node->children()) {
    auto* ci = dynamic_cast<CanvasItem*>(child.get());
    if (ci && ci->is_show_behind_parent()) _walk(ci, bucket, xf, inherited, child_clip, z, canvas_transform);
  }
  // self_modulate is multiplied in only here, so the children never see it.
  _emit(item, bucket, xf, inherited * item->self_modulate(), child_clip, z);
  for (const auto& child : node->children()) {
    auto* ci = dynamic_cast<CanvasItem*>(child.get());
    if (!(ci && ci->is_show_behind_parent())) _walk(child.get(), bucket, xf, inherited, child_clip, z, canvas_transform);
  }
}

void CanvasDrawer::_emit(CanvasItem* item, size_t bucket, const Transform2D& xform, Color modulate, const Clip& clip,
                         int z) {
  Bucket& b = _buckets[bucket];
  Entry e;
  e.item = item;
  e.layer = b.layer;
  e.z = z;
  e.order = std::uint32_t(b.entries.size());
  e.transform = xform;
  e.modulate = modulate;
  e.clip = clip.rect;
  e.clip_quads = clip.quads;
  b.entries.push_back(e);
}

}  // namespace torlune::render
