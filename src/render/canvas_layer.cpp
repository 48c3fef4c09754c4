/*
 * Places a layer on the target and keeps the canvas offset, canvas size and window pixels in the
 * scene tree's globals. Each is stored as a JSON array of two numbers and read back through
 * read_vec.
 */
#include "render/canvas_layer.hpp"

#include "engine/scene_tree.hpp"

namespace torlune::render {

namespace {
constexpr const char* OFFSET_KEY = "render.canvas_offset";
constexpr const char* SIZE_KEY = "render.canvas_size";
constexpr const char* PIXELS_KEY = "render.window_pixels";

Vec2 read_vec(const engine::SceneTree& tree, const char* key, Vec2 def) {
  json v = tree.get_global(key);
  // Anything but an array of exactly two numbers yields `def`, so a malformed global does not
  // throw here.
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return def;
  return {v[0].get<float>(), v[1].get<float>()};
}
}  // namespace

Transform2D CanvasLayer::get_final_transform() const {
  Transform2D t = get_transform();
  // Multiplied from the left, so the layer's scale and rotation leave the offset alone: with scale
  // 2 and offset (10, 0), local (5, 0) lands at (20, 0).
  if (_follow_viewport && tree_or_null()) t = Transform2D::translation(canvas_offset(*tree_or_null())) * t;
  return t;
}

void set_canvas_offset(engine::SceneTree& tree, Vec2 offset) { tree.set_global(OFFSET_KEY, json::array({offset.x, offset.y})); }
Vec2 canvas_offset(const engine::SceneTree& tree) { return read_vec(tree, OFFSET_KEY, {0, 0}); }
void set_canvas_size(engine::SceneTree& tree, Vec2 size) { tree.set_global(SIZE_KEY, json::array({size.x, size.y})); }
Vec2 canvas_size(const engine::SceneTree& tree) { return read_vec(tree, SIZE_KEY, {1152, 648}); }
void set_window_pixels(engine::SceneTree& tree, Vec2 size) { tree.set_global(PIXELS_KEY, json::array({size.x, size.y})); }
// Falls back in two steps: the canvas size if one was set, else that getter's own default.
Vec2 window_pixels(const engine::SceneTree& tree) { return read_vec(tree, PIXELS_KEY, canvas_size(tree)); }

}  // namespace torlune::render
