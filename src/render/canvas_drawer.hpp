#pragma once
// Draws a scene tree into a Canvas: layers by number (layer 0 is the default canvas), inside a
// layer by absolute z-index, then tree order (show_behind_parent children just before their
// parent). Invisible items hide their subtree; clipping items clip themselves and their
// children. Each item's cached drawing is replayed with its global transform, modulate product,
// clip, blend mode, material and texture filter.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/node.hpp"
#include "render/canvas.hpp"

namespace torlune::render {

class CanvasItem;

class CanvasDrawer {
 public:
  struct Entry {
    CanvasItem* item = nullptr;
    int layer = 0;
    int z = 0;
    std::uint32_t order = 0;  // tree order inside the layer
    Transform2D transform;    // local -> target pixels
    Color modulate;           // parent modulates x modulate x self_modulate
    std::optional<Rect2> clip;
    std::vector<ClipQuad> clip_quads;
  };

  // Draws every visible item under `root`; `canvas_transform` is applied to layer 0 (the canvas
  // offset) and to layers that follow the viewport.
  void draw(engine::Node& root, Canvas& canvas, const Transform2D& canvas_transform = {});
  // The entries of the last draw, in drawing order (tests read it).
  const std::vector<Entry>& entries() const { return _entries; }

 private:
  struct Bucket {
    int layer;
    std::uint32_t seq;
    std::vector<Entry> entries;
  };
  struct Clip {
    std::optional<Rect2> rect;
    std::vector<ClipQuad> quads;
  };
  void _walk(engine::Node* node, size_t bucket, const Transform2D& parent_xform, Color parent_modulate,
             const Clip& clip, int parent_z, const Transform2D& canvas_transform);
  void _emit(CanvasItem* item, size_t bucket, const Transform2D& xform, Color modulate, const Clip& clip, int z);

  std::vector<Bucket> _buckets;
  std::vector<Entry> _entries;
  Vec2 _surface{1, 1};  // the canvas's pixels per target unit, for this draw
};

}  // namespace torlune::render
