#pragma once
// CanvasLayer: a separate drawing layer with its own transform. Layers draw in order of their
// layer number (the default canvas is layer 0; equal numbers keep tree order); z-indices of items
// only compare within a layer. Layer 0's items follow the tree's canvas offset (the battlefield
// centring); other layers do not unless follow_viewport is on.
#include "engine/node.hpp"
#include "render/render_types.hpp"

namespace torlune::render {

class CanvasLayer : public engine::Node {
 public:
  CanvasLayer() = default;
  explicit CanvasLayer(int layer, std::string name = {}) : Node(std::move(name)), _layer(layer) {}
  std::string_view type_name() const override { return "CanvasLayer"; }

  void set_layer(int layer) { _layer = layer; }
  int layer() const { return _layer; }
  void set_visible(bool v) { _visible = v; }
  bool is_visible() const { return _visible; }
  void set_offset(Vec2 offset) { _offset = offset; }
  Vec2 offset() const { return _offset; }
  void set_rotation(float radians) { _rotation = radians; }
  float rotation() const { return _rotation; }
  void set_scale(Vec2 scale) { _scale = scale; }
  Vec2 scale() const { return _scale; }
  void set_follow_viewport(bool follow) { _follow_viewport = follow; }
  bool follow_viewport() const { return _follow_viewport; }

  // The layer's transform (without the canvas offset).
  Transform2D get_transform() const { return Transform2D::make(_offset, _rotation, _scale); }
  // Including the canvas offset when it follows the viewport.
  Transform2D get_final_transform() const;

 private:
  int _layer = 1;
  Vec2 _offset;
  float _rotation = 0;
  Vec2 _scale{1, 1};
  bool _visible = true;
  bool _follow_viewport = false;
};

// The tree-wide canvas offset applied to layer 0 (kept in the tree's globals so every screen can
// set it without reaching the renderer).
void set_canvas_offset(engine::SceneTree& tree, Vec2 offset);
Vec2 canvas_offset(const engine::SceneTree& tree);
// The visible canvas size (larger than the reference with expand aspect); run_windowed keeps it
// current, headless runs see the 1152x648 reference.
void set_canvas_size(engine::SceneTree& tree, Vec2 size);
Vec2 canvas_size(const engine::SceneTree& tree);
// The window's drawable size in physical pixels (more than the canvas on a large or HiDPI
// screen), for art that has a high-resolution tier; run_windowed keeps it current, headless runs
// see the canvas size.
void set_window_pixels(engine::SceneTree& tree, Vec2 size);
Vec2 window_pixels(const engine::SceneTree& tree);

}  // namespace torlune::render
