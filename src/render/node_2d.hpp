#pragma once
// Node2D: a canvas item with a position, rotation and (possibly non-uniform) scale.
#include "render/canvas_item.hpp"

namespace torlune::render {

class Node2D : public CanvasItem {
 public:
  Node2D() = default;
  explicit Node2D(std::string name) : CanvasItem(std::move(name)) {}
  std::string_view type_name() const override { return "Node2D"; }

  void set_position(Vec2 p) { _position = p; }
  Vec2 position() const { return _position; }
  void set_rotation(float radians) { _rotation = radians; }
  float rotation() const { return _rotation; }
  void set_rotation_degrees(float deg) { _rotation = deg * engine::PI / 180.0f; }
  float rotation_degrees() const { return _rotation * 180.0f / engine::PI; }
  void set_scale(Vec2 s) { _scale = s; }
  Vec2 scale() const { return _scale; }

  void translate(Vec2 by) { _position += by; }
  void rotate(float radians) { _rotation += radians; }
  void apply_scale(Vec2 by) { _scale *= by; }

  Vec2 global_position() const { return get_global_transform().origin; }
  // Moves the node so its origin lands on `p` in target pixels.
  void set_global_position(Vec2 p);
  float global_rotation() const { return get_global_transform().rotation(); }
  void look_at(Vec2 global_point);

  // Scale, then rotation, then translation.
  Transform2D get_transform() const override { return Transform2D::make(_position, _rotation, _scale); }

 private:
  Vec2 _position;
  float _rotation = 0;
  Vec2 _scale{1, 1};
};

}  // namespace torlune::render
