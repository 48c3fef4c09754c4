/*
 * Turns anchors and offsets into a rectangle, holds it at or above the combined minimum, and
 * resolves theme items up the tree. Layout setters write anchors or offsets and then call
 * _update_rect, which computes the edges, and _apply_rect, which clamps, stores and passes a size
 * change on to anchored children. Minimum sizes are cached; a change drops the cache here and in
 * the unbroken chain of Container parents, which then queue a sort. Focus, hover and drag previews
 * live in the tree's Gui, so those methods have no effect or answer false outside a tree.
 */
#include "ui/control.hpp"

#include <algorithm>

#include "engine/scene_tree.hpp"
#include "render/canvas_layer.hpp"
#include "ui/container.hpp"
#include "ui/gui.hpp"
#include "ui/theme.hpp"

namespace torlune::ui {

namespace {
// A function-local static is built on first use, so a resolver can be installed even during the
// static initialisation of another source file.
FontRoleResolver& role_resolver() {
  static FontRoleResolver r;
  return r;
}

// Anchors (left, top, right, bottom) of each preset.
struct PresetAnchors {
  float a[4];
};
PresetAnchors preset_anchors(LayoutPreset p) {
  switch (p) {
    case LayoutPreset::TopLeft: return {{0, 0, 0, 0}};
    case LayoutPreset::TopRight: return {{1, 0, 1, 0}};
    case LayoutPreset::BottomLeft: return {{0, 1, 0, 1}};
    case LayoutPreset::BottomRight: return {{1, 1, 1, 1}};
    case LayoutPreset::CenterLeft: return {{0, 0.5f, 0, 0.5f}};
    case LayoutPreset::CenterTop: return {{0.5f, 0, 0.5f, 0}};
    case LayoutPreset::CenterRight: return {{1, 0.5f, 1, 0.5f}};
    case LayoutPreset::CenterBottom: return {{0.5f, 1, 0.5f, 1}};
    case LayoutPreset::Center: return {{0.5f, 0.5f, 0.5f, 0.5f}};
    case LayoutPreset::LeftWide: return {{0, 0, 0, 1}};
    case LayoutPreset::TopWide: return {{0, 0, 1, 0}};
    case LayoutPreset::RightWide: return {{1, 0, 1, 1}};
    case LayoutPreset::BottomWide: return {{0, 1, 1, 1}};
    case LayoutPreset::VCenterWide: return {{0.5f, 0, 0.5f, 1}};
    case LayoutPreset::HCenterWide: return {{0, 0.5f, 1, 0.5f}};
    case LayoutPreset::FullRect: return {{0, 0, 1, 1}};
  }
  // Reached with a value outside the enum, such as one cast from an integer; it acts as TopLeft.
  return {{0, 0, 0, 0}};
}
}  // namespace

void set_font_role_resolver(FontRoleResolver resolver) { role_resolver() = std::move(resolver); }

FontPtr font_for_role(std::string_view role) {
  // Calling an empty std::function throws, so a missing resolver is tested for first.
  if (role.empty() || !role_resolver()) return nullptr;
  return role_resolver()(role);
}

Control::Control(std::string name) : CanvasItem(std::move(name)) {
  visibility_changed.connect(this, [this] { _on_visibility_changed(); });
}

Control::~Control() = default;

// --- layout -----------------------------------------------------------------------------------

Control* Control::parent_control() const { return dynamic_cast<Control*>(get_parent()); }

Vec2 Control::parent_area_size() const {
  if (auto* p = parent_control()) return p->size();
  // With neither a parent control nor a tree the area is zero, so the anchors add nothing and the
  // offsets alone give the rectangle. Entering the tree computes it again.
  if (auto* t = tree_or_null()) return render::canvas_size(*t);
  return {};
}

void Control::_update_rect() {
  const Vec2 area = parent_area_size();
  // In an area 800 wide, anchors 0.5 and 0.5 with offsets -100 and 100 give edges 300 and 500, a
  // width of 200.
  Vec2 begin{area.x * _anchor[SIDE_LEFT] + _offset[SIDE_LEFT], area.y * _anchor[SIDE_TOP] + _offset[SIDE_TOP]};
  Vec2 end{area.x * _anchor[SIDE_RIGHT] + _offset[SIDE_RIGHT], area.y * _anchor[SIDE_BOTTOM] + _offset[SIDE_BOTTOM]};
  _apply_rect(begin, end - begin);
}

void Control::_apply_rect(Vec2 pos, Vec2 size) {
  const Vec2 min = get_combined_minimum_size();
  // The position is left as asked, so growth goes right and down: 80 by 20 with a minimum of 100
  // by 30 becomes 100 by 30 at the same place.
  size = {std::max(size.x, min.x), std::max(size.y, min.y)};
  const bool moved = !(pos == _pos);
  // True for any change of size, shrinking included. A move alone stops after item_rect_changed,
  // since children are placed in this control's own units.
  const bool grown = !(size == _size);
  if (!moved && !grown) return;
  // Stored before anything is told, because the children below measure their anchors against
  // size().
  _pos = pos;
  _size = size;
  item_rect_changed.emit();
  if (!grown) return;
  queue_redraw();
  // Only children anchored to something other than the top-left corner move with the size.
  for (const auto& c : children())
    if (auto* child = dynamic_cast<Control*>(c.get()))
      if (child->_anchor[SIDE_LEFT] != 0 || child->_anchor[SIDE_TOP] != 0 || child->_anchor[SIDE_RIGHT] != 0 ||
          child->_anchor[SIDE_BOTTOM] != 0)
        child->_update_rect();
  _on_resized();
  // Children placed by fit_child_in_rect have anchors of 0, so the loop above passes them over and
  // a sort has to place them.
  if (auto* self = dynamic_cast<Container*>(this)) self->queue_sort();
  resized.emit();
}

void Control::set_anchor(Side side, float anchor, bool keep_offset) {
  const Vec2 area = parent_area_size();
  const float extent = (side == SIDE_LEFT || side == SIDE_RIGHT) ? area.x : area.y;
  const float old = _anchor[side];
  _anchor[side] = anchor;
  // The offset takes up the anchor's move, so the edge stays where it is: a left anchor going from
  // 0 to 0.5 in an area 400 wide takes 200 off the offset. With keep_offset the edge moves
  // instead.
  if (!keep_offset) _offset[side] -= (anchor - old) * extent;
  _update_rect();
}

void Control::set_offset(Side side, float offset) {
  _offset[side] = offset;
  _update_rect();
}

void Control::set_anchors_preset(LayoutPreset preset) {
  auto p = preset_anchors(preset);
  // Offsets stay as they were, so the rectangle shifts with the anchors: in an area 800 wide,
  // offsets 0 and 100 under TopRight give edges 800 and 900.
  for (int s = 0; s < 4; ++s) _anchor[s] = p.a[s];
  _update_rect();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, float margin) {
  auto p = preset_anchors(preset);
  const Vec2 area = parent_area_size();
  const Vec2 sz = _size;
  for (int s = 0; s < 4; ++s) _anchor[s] = p.a[s];
  // Each axis: a stretched axis keeps `margin` to both edges; a point axis keeps the size,
  // placed at the anchor (begin, centre or end).
  for (int axis = 0; axis < 2; ++axis) {
    const int b = axis == 0 ? SIDE_LEFT : SIDE_TOP, e = axis == 0 ? SIDE_RIGHT : SIDE_BOTTOM;
    const float len = axis == 0 ? sz.x : sz.y;
    (void)area;
    // RightWide with margin 10 and a size of 200 by 50: across, both anchors are 1, so the offsets
    // are -210 and -10; down, the anchors are 0 and 1, so they are 10 and -10.
    if (_anchor[b] != _anchor[e]) {
      _offset[b] = margin;
      _offset[e] = -margin;
    } else if (_anchor[b] == 0) {
      _offset[b] = margin;
      _offset[e] = margin + len;
    } else if (_anchor[b] == 1) {
      _offset[b] = -margin - len;
      _offset[e] = -margin;
    } else {
      // A centred axis does not use the margin: a length of 50 gives offsets -25 and 25.
      _offset[b] = -len * 0.5f;
      _offset[e] = len * 0.5f;
    }
  }
  _update_rect();
}

void Control::set_rect(const Rect2& rect) {
  const Vec2 area = parent_area_size();
  // Solves the edge formula for the offset: in an area 800 wide, a right edge at 780 with a right
  // anchor of 1 gives -20. The offsets hold the size asked for, even where the minimum makes _size
  // larger.
  _offset[SIDE_LEFT] = rect.position.x - area.x * _anchor[SIDE_LEFT];
  _offset[SIDE_TOP] = rect.position.y - area.y * _anchor[SIDE_TOP];
  _offset[SIDE_RIGHT] = rect.end().x - area.x * _anchor[SIDE_RIGHT];
  _offset[SIDE_BOTTOM] = rect.end().y - area.y * _anchor[SIDE_BOTTOM];
  _update_rect();
}

// Passes the current _size, which may have been raised to the minimum, so a move writes that
// larger size into the offsets.
void Control::set_position(Vec2 position) { set_rect({position, _size}); }
void Control::set_size(Vec2 size) { set_rect({_pos, size}); }

void Control::set_global_position(Vec2 global) {
  // Positions are in the drawing parent's units, so the point goes back through that item or
  // canvas layer. With neither, canvas units are used as they are.
  engine::Node* dp = render::drawing_parent(this);
  Vec2 local = global;
  if (auto* ci = dynamic_cast<render::CanvasItem*>(dp)) local = ci->to_local(global);
  else if (auto* layer = dynamic_cast<render::CanvasLayer*>(dp))
    local = layer->get_final_transform().affine_inverse().xform(global);
  set_position(local);
}

Rect2 Control::global_rect() const { return {global_position(), _size}; }

void Control::fit_child_in_rect(Control* child, Rect2 rect) {
  if (!child) return;
  // With anchors at 0 the offsets are plain edges, and the child stops following the parent's size
  // by itself. A rect smaller than the child's minimum still grows in _apply_rect.
  for (float& a : child->_anchor) a = 0;
  child->_offset[SIDE_LEFT] = rect.position.x;
  child->_offset[SIDE_TOP] = rect.position.y;
  child->_offset[SIDE_RIGHT] = rect.end().x;
  child->_offset[SIDE_BOTTOM] = rect.end().y;
  child->_update_rect();
}

void Control::set_custom_minimum_size(Vec2 size) {
  if (size == _custom_min) return;
  _custom_min = size;
  update_minimum_size();
}

Vec2 Control::get_combined_minimum_size() const {
  // The content is measured once and the answer kept. A subclass whose needs change must call
  // update_minimum_size, or the old value stays in use.
  if (!_min_cache) {
    Vec2 own = _get_minimum_size();
    _min_cache = Vec2{std::max(own.x, _custom_min.x), std::max(own.y, _custom_min.y)};
  }
  return *_min_cache;
}

void Control::update_minimum_size() {
  // Copied before the reset for the comparison below. When it is empty, nothing has been measured
  // since the last reset, so the change cannot be ruled out and is passed on.
  const std::optional<Vec2> before = _min_cache;
  _min_cache.reset();
  // Inside a tree the parents hear only of a minimum that really moved: a label whose wrapped
  // height is the same at its new width, or a text change of the same extent, lays nothing out
  // again. (Outside a tree nothing listens yet and the text is not worth measuring.)
  if (before && tree_or_null() && get_combined_minimum_size() == *before) return;
  minimum_size_changed.emit();
  // A size under the new minimum grows at once.
  if (!_in_rect_update) {
    // Resizing can lead back into this method through _on_resized or a listener. The flag makes
    // that inner call skip the resize, while it still informs the parents.
    _in_rect_update = true;
    _update_rect();
    _in_rect_update = false;
  }
  _invalidate_container_parents();
}

void Control::_invalidate_container_parents() {
  // Containers above only forget their minimum and lay out at the end of the frame (growing to
  // the new minimum first), so adding many children costs one layout, not one per child.
  for (auto* c = dynamic_cast<Container*>(parent_control()); c; c = dynamic_cast<Container*>(c->parent_control())) {
    // Cleared before the signal, so a listener that asks for the minimum gets a fresh one. The
    // walk ends at the first parent that is not a Container, so a plain Control between two
    // containers stops it.
    c->_min_cache.reset();
    c->minimum_size_changed.emit();
    c->queue_sort();
  }
}

void Control::set_h_size_flags(std::uint8_t flags) {
  _hflags = flags;
  if (auto* c = dynamic_cast<Container*>(parent_control())) c->queue_sort();
}

void Control::set_v_size_flags(std::uint8_t flags) {
  _vflags = flags;
  if (auto* c = dynamic_cast<Container*>(parent_control())) c->queue_sort();
}

void Control::set_stretch_ratio(float ratio) {
  _stretch_ratio = std::max(0.0f, ratio);
  if (auto* c = dynamic_cast<Container*>(parent_control())) c->queue_sort();
}

Transform2D Control::get_transform() const {
  if (_rotation == 0 && _scale == Vec2{1, 1}) return Transform2D::translation(_pos);
  // Read from the right: bring the pivot to the origin, scale and turn, then move back and to the
  // position. With pivot (50, 50) and scale 2, local (0, 0) lands 50 left of and 50 above _pos.
  return Transform2D::translation(_pos + _pivot) * Transform2D::make({}, _rotation, _scale) *
         Transform2D::translation(-_pivot);
}

bool Control::has_point(Vec2 local) const { return Rect2{{}, _size}.has_point(local); }

// --- focus and input ----------------------------------------------------------------------------

void Control::set_focus_mode(FocusMode m) {
  _focus_mode = m;
  // A control that can no longer take focus must not go on holding it.
  if (m == FocusMode::None && has_focus()) release_focus();
}

void Control::grab_focus() {
  // A request made before the control is in a tree is dropped, not remembered, so ask after adding
  // it.
  if (_focus_mode == FocusMode::None || !tree_or_null()) return;
  Gui::of(tree()).set_focus(this);
}

void Control::release_focus() {
  if (!has_focus()) return;
  Gui::of(tree()).set_focus(nullptr);
}

bool Control::has_focus() const {
  // Asking must cope with a tree that has no Gui yet; the answer is then false.
  Gui* g = tree_or_null() ? Gui::find(*tree_or_null()) : nullptr;
  return g && g->focus_owner() == this;
}

bool Control::is_hovered() const {
  Gui* g = tree_or_null() ? Gui::find(*tree_or_null()) : nullptr;
  return g && g->hovered() == this;
}

json Control::get_drag_data(Vec2 local) { return drag_data_fn ? drag_data_fn(local) : json(); }
// An unset can_drop_fn refuses, so a target built without subclassing needs it as well as drop_fn.
bool Control::can_drop_data(Vec2 local, const json& data) { return can_drop_fn && can_drop_fn(local, data); }
void Control::drop_data(Vec2 local, const json& data) {
  if (drop_fn) drop_fn(local, data);
}

void Control::set_drag_preview(std::unique_ptr<Control> preview) {
  // The preview is owned by this call, so outside a tree it is destroyed on return.
  if (!tree_or_null()) return;
  Gui::of(tree()).set_drag_preview(std::move(preview));
}

void Control::_on_visibility_changed() {
  // layout_children leaves out hidden controls, so showing and hiding both change what the
  // containers above measure and place.
  _invalidate_container_parents();
  if (!is_visible() && tree_or_null())
    if (Gui* g = Gui::find(*tree_or_null())) g->_control_hidden(this);
}

void Control::_notification(engine::Notification what) {
  CanvasItem::_notification(what);
  switch (what) {
    case engine::Notification::EnterTree:
      Gui::of(tree());  // the tree's GUI starts routing pointer events once a control is in it
      // The canvas and the ancestors' themes may differ from what was known outside the tree, so
      // the old minimum has to go before _update_rect clamps to it.
      _min_cache.reset();
      _update_rect();
      _on_theme_changed();
      _invalidate_container_parents();
      // queue_sort does nothing outside a tree, so requests made before this point were dropped
      // and one is made now.
      if (auto* self = dynamic_cast<Container*>(this)) self->queue_sort();
      break;
    case engine::Notification::ExitTree:
      if (Gui* g = Gui::find(tree())) g->_control_exiting(this);
      _invalidate_container_parents();
      break;
    default: break;
  }
}

// --- theme ----------------------------------------------------------------------------------------

void Control::set_theme(ThemePtr theme) {
  _theme = std::move(theme);
  _propagate_theme_changed();
}

void Control::set_theme_type_variation(std::string type) {
  _variation = std::move(type);
  _propagate_theme_changed();
}

void Control::_propagate_theme_changed() {
  // Dropped first, so that whatever _on_theme_changed or a listener measures uses the new theme.
  _min_cache.reset();
  _on_theme_changed();
  queue_redraw();
  theme_changed.emit();
  for (const auto& c : children())
    if (auto* child = dynamic_cast<Control*>(c.get())) child->_propagate_theme_changed();
  // Comes after the children, whose own caches have been renewed by then. Unless something
  // measured this control since the reset above, there is no earlier minimum to compare, and the
  // change is announced even if the size is the same.
  update_minimum_size();
}

template <class T>
std::optional<T> Control::_lookup(const std::string& name,
                                  std::optional<T> (Theme::*get)(std::string_view, std::string_view) const,
                                  const std::map<std::string, T>& overrides) const {
  // An entry here ends the search even if it holds a null pointer: fonts and style boxes then take
  // their fallback, while an icon comes back null.
  if (auto it = overrides.find(name); it != overrides.end()) return it->second;
  std::vector<std::string_view> types;
  if (!_variation.empty()) types.push_back(_variation);
  for (auto t : theme_types()) types.push_back(t);
  // The nearer theme beats the more specific type: if the parent's theme has the item for "Button"
  // and the grandparent's for "CheckBox", a CheckBox gets the parent's. Nodes without a theme are
  // passed over and do not end the walk.
  for (const engine::Node* n = this; n; n = n->get_parent()) {
    auto* c = dynamic_cast<const Control*>(n);
    if (!c || !c->_theme) continue;
    for (auto t : types)
      if (auto v = (c->_theme.get()->*get)(name, t)) return v;
  }
  const auto& def = Theme::default_theme();
  for (auto t : types)
    if (auto v = (def.get()->*get)(name, t)) return v;
  return std::nullopt;
}

void Control::add_theme_color_override(const std::string& n, Color c) {
  // A colour does not go through _propagate_theme_changed as the other overrides do: no minimum is
  // dropped and theme_changed is not emitted. A subclass that caches a colour would not hear of
  // it.
  _color_ovr[n] = c;
  queue_redraw();
}
void Control::add_theme_constant_override(const std::string& n, int v) {
  _const_ovr[n] = v;
  _propagate_theme_changed();
}
void Control::add_theme_font_override(const std::string& n, FontPtr f) {
  _font_ovr[n] = std::move(f);
  _propagate_theme_changed();
}
void Control::add_theme_font_size_override(const std::string& n, int s) {
  _font_size_ovr[n] = s;
  _propagate_theme_changed();
}
void Control::add_theme_stylebox_override(const std::string& n, StyleBoxPtr b) {
  _box_ovr[n] = std::move(b);
  _propagate_theme_changed();
}
void Control::add_theme_icon_override(const std::string& n, render::TexturePtr i) {
  _icon_ovr[n] = std::move(i);
  _propagate_theme_changed();
}
void Control::remove_theme_overrides() {
  _color_ovr.clear();
  _const_ovr.clear();
  _font_ovr.clear();
  _font_size_ovr.clear();
  _box_ovr.clear();
  _icon_ovr.clear();
  _propagate_theme_changed();
}

Color Control::get_theme_color(const std::string& name) const {
  // A name found nowhere gives white; has_theme_color tells that from a white that was set.
  return _lookup(name, &Theme::color, _color_ovr).value_or(Color::white());
}
int Control::get_theme_constant(const std::string& name) const {
  return _lookup(name, &Theme::constant, _const_ovr).value_or(0);
}
FontPtr Control::get_theme_font(const std::string& name) const {
  // A null font counts as not found. The next choice is the nearest theme that has a default font,
  // then the default theme's own.
  if (auto f = _lookup(name, &Theme::font, _font_ovr); f && *f) return *f;
  for (const engine::Node* n = this; n; n = n->get_parent())
    if (auto* c = dynamic_cast<const Control*>(n); c && c->_theme && c->_theme->default_font())
      return c->_theme->default_font();
  return Theme::default_theme()->default_font();
}
int Control::get_theme_font_size(const std::string& name) const {
  if (auto s = _lookup(name, &Theme::font_size, _font_size_ovr)) return *s;
  // Unlike for fonts, the nearest theme settles it: its default size is taken without a test,
  // whatever the themes further up hold.
  for (const engine::Node* n = this; n; n = n->get_parent())
    if (auto* c = dynamic_cast<const Control*>(n); c && c->_theme) return c->_theme->default_font_size();
  return Theme::default_theme()->default_font_size();
}
StyleBoxPtr Control::get_theme_stylebox(const std::string& name) const {
  if (auto b = _lookup(name, &Theme::stylebox, _box_ovr); b && *b) return *b;
  // One empty box is shared by all these lookups, so it must not be altered through the result.
  static const StyleBoxPtr empty = StyleBoxEmpty::make();
  return empty;
}
render::TexturePtr Control::get_theme_icon(const std::string& name) const {
  return _lookup(name, &Theme::icon, _icon_ovr).value_or(nullptr);
}
bool Control::has_theme_color(const std::string& name) const {
  return _lookup(name, &Theme::color, _color_ovr).has_value();
}
bool Control::has_theme_stylebox(const std::string& name) const {
  // Tells that an entry exists, which may be a null override; get_theme_stylebox still answers the
  // empty box for that one.
  return _lookup(name, &Theme::stylebox, _box_ovr).has_value();
}

}  // namespace torlune::ui
