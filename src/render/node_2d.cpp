/*
 * Turns goals in target pixels into local position and rotation by way of the parent's transform.
 */
#include "render/node_2d.hpp"

namespace torlune::render {

void Node2D::set_global_position(Vec2 p) {
  // Cancelling the node's own transform on the right leaves the parent's.
  Transform2D parent = get_global_transform() * get_transform().affine_inverse();
  _position = parent.affine_inverse().xform(p);
}

void Node2D::look_at(Vec2 global_point) {
  Vec2 d = global_point - global_position();
  // A zero vector gives no direction, so the rotation stays.
  if (d.length_squared() == 0) return;
  Transform2D parent = get_global_transform() * get_transform().affine_inverse();
  _rotation = d.angle() - parent.rotation();
}

}  // namespace torlune::render
