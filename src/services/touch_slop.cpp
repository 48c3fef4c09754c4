/*
 * Turns a near miss on a small button into a click on it. The input handler remembers the left
 * press and, when the release ends a short tap, searches the whole tree for the nearest button in
 * reach. If there is one, the release is accepted and a synthetic move, press and release at the
 * button's centre follow in a deferred call. While these are being sent, _sending makes the
 * handler ignore them.
 */
#include "services/touch_slop.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "services/device_info.hpp"
#include "ui/base_button.hpp"
#include "ui/gui.hpp"

namespace torlune::services {
namespace {
using engine::Vec2;

// Whether the button's centre lies inside every clipping parent above it.
bool centre_unclipped(const ui::BaseButton& b, Vec2 centre_global) {
  // Each clip rectangle is tested in its own parent's coordinates, so the global point is
  // converted again at every level. A button scrolled mostly out of a clipping list fails here.
  for (const engine::Node* n = b.get_parent(); n; n = n->get_parent()) {
    auto* ci = dynamic_cast<const render::CanvasItem*>(n);
    if (!ci || !ci->is_clipping_children()) continue;
    if (!ci->clip_rect().has_point(ci->to_local(centre_global))) return false;
  }
  return true;
}

// Visits a parent before its children. The callback must not add or remove nodes, since the child
// lists are being iterated.
template <class F>
void each_node(engine::Node& n, const F& fn) {
  fn(n);
  for (const auto& c : n.children()) each_node(*c, fn);
}
}  // namespace

TouchSlop::TouchSlop() : TouchSlop(DeviceInfo::current().touch_screen && DeviceInfo::current().display) {}

TouchSlop::TouchSlop(bool active) : engine::Node("TouchSlop"), _active(active) {
  set_process_mode(engine::ProcessMode::Always);
}

void TouchSlop::_enter_tree() {
  // Before the tutorial's filters and the interface.
  _handler = tree().input().add_handler(engine::InputRouter::Stage::PreFilter, this,
                                        [this](engine::InputEvent& e) { _on_input(e); }, 1000);
}

void TouchSlop::_exit_tree() {
  if (_handler) tree().input().remove_handler(_handler);
  _handler = 0;
  // A press seen before leaving the tree must not pair with a release after entering it again.
  _following = false;
}

void TouchSlop::_on_input(engine::InputEvent& e) {
  if (_sending || !_active) return;
  auto* b = e.as<engine::PointerButtonEvent>();
  if (!b || b->button != engine::MouseButton::Left) return;
  const double now = tree().real_time();
  if (b->pressed) {
    _following = true;
    _press_pos = b->pos;
    _press_time = now;
    return;
  }
  if (!_following) return;
  _following = false;
  // Both limits are inclusive. A move of (10, 10) has length 14.14 and is no tap, while (9, 9) at
  // 12.73 still is.
  if ((b->pos - _press_pos).length() > MAX_TAP_MOVE || now - _press_time > MAX_TAP_SECONDS) return;
  ui::BaseButton* target = nearest_button(b->pos);
  if (!target) return;
  e.accept();
  _click(target);
}

ui::BaseButton* TouchSlop::nearest_button(Vec2 point) const {
  if (!is_inside_tree()) return nullptr;
  ui::BaseButton* best = nullptr;
  float best_distance = std::numeric_limits<float>::infinity();
  bool on_a_button = false;
  each_node(tree().root(), [&](engine::Node& n) {
    if (on_a_button) return;
    auto* b = dynamic_cast<ui::BaseButton*>(&n);
    if (!b || b->is_disabled() || !b->is_visible_in_tree() || b->mouse_filter() == ui::MouseFilter::Ignore ||
        b->is_queued_for_deletion())
      return;
    const engine::Transform2D xf = b->get_global_transform();
    const Vec2 scale = xf.scale();
    const float sx = std::abs(scale.x), sy = std::abs(scale.y);
    const Vec2 size = b->size();
    const Vec2 on_screen{size.x * sx, size.y * sy};
    // A button scaled or sized to nothing must stop here: the inverse transform and the divisions
    // by sx and sy below need scales other than zero.
    if (on_screen.x <= 0 || on_screen.y <= 0) return;
    const Vec2 local = xf.affine_inverse().xform(point);
    if (b->has_point(local)) {
      on_a_button = true;  // a hit needs no help
      return;
    }
    // The missing size is split between both sides and divided by the scale to give local units. A
    // 20-unit-wide button at scale 2 shows 40 wide, lacks 16, so gets 8 per side on screen, which
    // is 4 in local units.
    const float grow_x = std::max(0.0f, (MIN_TARGET - on_screen.x) / 2) / sx;
    const float grow_y = std::max(0.0f, (MIN_TARGET - on_screen.y) / 2) / sy;
    if (local.x < -grow_x || local.x > size.x + grow_x || local.y < -grow_y || local.y > size.y + grow_y) return;
    const Vec2 centre = size * 0.5f;
    if (!centre_unclipped(*b, xf.xform(centre))) return;
    const float distance = (local - centre).length() * std::max(sx, sy);
    // Strictly less, so of two equally distant buttons the one visited first wins.
    if (distance < best_distance) {
      best_distance = distance;
      best = b;
    }
  });
  return on_a_button ? nullptr : best;
}

void TouchSlop::_click(ui::BaseButton* button) {
  const Vec2 centre = button->to_global(button->size() * 0.5f);
  // The press that started the tap is dropped; the click follows once this event is done.
  if (auto* gui = ui::Gui::find(tree())) gui->cancel_pointer_hold();
  // Captures the centre point and not the button, so the button may be freed before the deferred
  // call runs. The move goes first so that the pointer is already at the centre when the press
  // arrives.
  tree().call_deferred(this, [this, centre] {
    _sending = true;
    engine::PointerMotionEvent move;
    move.pos = centre;
    tree().dispatch_input(move);
    engine::PointerButtonEvent down;
    down.pos = centre;
    down.pressed = true;
    down.button_mask = engine::button_bit(engine::MouseButton::Left);
    tree().dispatch_input(down);
    engine::PointerButtonEvent up;
    up.pos = centre;
    up.pressed = false;
    up.button_mask = 0;
    tree().dispatch_input(up);
    _sending = false;
  });
}

}  // namespace torlune::services
