/*
 * Routes a scene tree's input to its controls and keeps the state that spans events: focus, hover,
 * pointer hold, tooltip, popups and drag. Key-like events go to the focused control, while pointer
 * events first pick the topmost control under the point and then rise through its parents. A press
 * makes its target the holder, which receives motion and releases until the last button is up,
 * unless an ancestor takes over or a drag begins. Controls are remembered through references that
 * are read again at each use, so a control that has died reads as null.
 */
#include "ui/gui.hpp"

#include <SDL.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/input_event.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/scroll_container.hpp"

namespace torlune::ui {

using engine::InputRouter;
using engine::Node;

namespace {

// Each Gui sits behind a unique_ptr so its address stays fixed when the vector grows or is
// compacted; the input handlers and the canvas watcher hold that address.
struct Registry {
  struct Entry {
    engine::SceneTree* tree;
    engine::NodeRef root;
    std::unique_ptr<Gui> gui;
  };
  std::vector<Entry> entries;
};

Registry& registry() {
  static Registry r;
  return r;
}

void sdl_text_input(bool on, Rect2 caret) {
  // Without SDL video this does nothing. The caret rectangle is sent on each call, even while text
  // input is already active, so it can follow a moving caret.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on) {
    SDL_Rect r{int(caret.position.x), int(caret.position.y), int(caret.size.x), int(caret.size.y)};
    SDL_SetTextInputRect(&r);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
  } else if (SDL_IsTextInputActive()) {
    SDL_StopTextInput();
  }
}

// The system cursor for a shape, made once.
void sdl_cursor(CursorShape shape) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // Indexed by the shape's enum value, so a new CursorShape needs room here as well as a case
  // below.
  static SDL_Cursor* made[5] = {};
  SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
  switch (shape) {
    case CursorShape::Arrow: id = SDL_SYSTEM_CURSOR_ARROW; break;
    case CursorShape::PointingHand: id = SDL_SYSTEM_CURSOR_HAND; break;
    case CursorShape::Drag: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case CursorShape::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
    case CursorShape::Move: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
  }
  auto& c = made[static_cast<int>(shape)];
  // A failed creation leaves the slot null: the present cursor stays, and the next request for
  // this shape tries again.
  if (!c) c = SDL_CreateSystemCursor(id);
  if (c) SDL_SetCursor(c);
}

// Asks the GUI every frame whether the canvas changed size (a window resize or rotation).
class CanvasSizeWatch : public Node {
 public:
  explicit CanvasSizeWatch(Gui* gui) : Node("GuiCanvasWatch"), _gui(gui) { set_process_mode(engine::ProcessMode::Always); }

 protected:
  void _process(double) override { _gui->check_canvas_size(); }

 private:
  Gui* _gui;
};

}  // namespace

// Makes the Gui on first use. The returned reference holds until some later call, for whichever
// tree, finds this tree's root dead and drops the entry.
Gui& Gui::of(engine::SceneTree& tree) {
  auto& entries = registry().entries;
  // Entries whose tree went away (its root died) are dropped; a new tree may reuse the address.
  std::erase_if(entries, [](const Registry::Entry& e) { return !e.root.get(); });
  for (auto& e : entries)
    if (e.tree == &tree && e.root.get() == &tree.root()) return *e.gui;
  entries.push_back({&tree, engine::NodeRef(&tree.root()), std::make_unique<Gui>(tree)});
  return *entries.back().gui;
}

// Unlike of(), this never makes a Gui and answers null when the tree has none.
Gui* Gui::find(const engine::SceneTree& tree) {
  for (auto& e : registry().entries)
    if (e.tree == &tree && e.root.get() == &tree.root()) return e.gui.get();
  return nullptr;
}

Gui::Gui(engine::SceneTree& tree) : _tree(&tree), _root(&tree.root()) {
  text_input_hook = sdl_text_input;
  cursor_hook = sdl_cursor;
  _focus_handler = tree.input().add_handler(InputRouter::Stage::Focus, &tree.root(),
                                            [this](InputEvent& e) { _on_focus_stage(e); });
  _gui_handler = tree.input().add_handler(InputRouter::Stage::Gui, &tree.root(),
                                          [this](InputEvent& e) { _on_gui_stage(e); });
  // Taken now so that the watcher reacts only to later changes.
  _canvas_size = render::canvas_size(tree);
  // Made at the end of the frame: the GUI is often born while the tree is adding nodes.
  tree.call_deferred(&tree.root(), [this] {
    if (Node* root = _root.get()) root->make_child<CanvasSizeWatch>(this);
  });
}

void Gui::check_canvas_size() {
  const Vec2 now = render::canvas_size(*_tree);
  if (now == _canvas_size) return;
  _canvas_size = now;
  // Controls whose parent is not a control measure their anchors against the canvas.
  std::vector<engine::Ref<Control>> tops;
  // The walk stops at the first control on each branch. Updating starts only after the walk and
  // goes through references, so a rect update may change the tree or free a control still in the
  // list.
  std::function<void(Node*)> collect = [&](Node* n) {
    for (const auto& c : n->children()) {
      if (auto* ctl = dynamic_cast<Control*>(c.get())) tops.emplace_back(ctl);
      else collect(c.get());
    }
  };
  if (Node* r = _root.get()) collect(r);
  for (auto& ref : tops)
    if (Control* c = ref.get()) c->_update_rect();
}

Gui::~Gui() = default;

// --- picking ----------------------------------------------------------------------------------

namespace {
// State of one search for the topmost control at canvas point `p`. Nodes in `skip` are left out
// with their subtrees, and a non-null `within` limits candidates to that node and its descendants.
struct Pick {
  Vec2 p;
  const Node* within = nullptr;
  std::vector<const Node*> skip;
  Control* best = nullptr;
  std::tuple<int, int, std::uint32_t> best_key{};
  std::uint32_t order = 0;
};

// `xform`: local -> canvas of the drawing parent (as CanvasItem::get_global_transform builds it,
// kept along the walk instead of climbing the tree for every node).
void walk(Node* n, int layer, bool clipped, bool inside_within, const Transform2D& xform, Pick& pk) {
  for (const Node* s : pk.skip)
    if (s == n) return;
  Transform2D here = xform;
  if (auto* cl = dynamic_cast<render::CanvasLayer*>(n)) {
    if (!cl->is_visible()) return;
    layer = cl->layer();
    // A canvas layer starts afresh: its own transform and layer number replace those inherited
    // from above.
    here = cl->get_final_transform();
  }
  if (n == pk.within) inside_within = true;
  if (auto* ci = dynamic_cast<render::CanvasItem*>(n)) {
    if (!ci->is_visible()) return;
    here = xform * ci->get_transform();
    const Vec2 local = here.affine_inverse().xform(pk.p);
    auto* c = dynamic_cast<Control*>(n);
    const bool inside = c ? c->has_point(local) : ci->clip_rect().has_point(local);
    ++pk.order;
    if (c && !clipped && inside && inside_within && c->mouse_filter() != MouseFilter::Ignore) {
      // Compared left to right: layer 1 with z 0 beats layer 0 with z 5. At equal layer and z the
      // later visit wins, so a child beats its parent and a later sibling an earlier one.
      std::tuple<int, int, std::uint32_t> key{layer, ci->absolute_z_index(), pk.order};
      if (!pk.best || key > pk.best_key) {
        pk.best = c;
        pk.best_key = key;
      }
    }
    // Tested after the item's own candidacy, because clipping bars only what lies below it in the
    // tree.
    if (ci->is_clipping_children() && !inside) clipped = true;
    // The control keeps the point from its children.
    if (c && !clipped && inside_within && c->claims_point(local)) return;
  }
  for (const auto& child : n->children()) walk(child.get(), layer, clipped, inside_within, here, pk);
}
}  // namespace

Control* Gui::_pick(Vec2 p, const Node* within) const {
  Node* root = _root.get();
  if (!root) return nullptr;
  Pick pk;
  pk.p = p;
  pk.within = within;
  // The tooltip and the drag preview stay near the pointer and would hide what is beneath.
  // Skipping the whole subtree matters for a preview, since only its root is set to ignore the
  // pointer.
  if (auto* t = _tooltip.get()) pk.skip.push_back(t);
  if (auto* pv = _preview.get()) pk.skip.push_back(pv);
  walk(root, 0, false, within == nullptr, Transform2D::translation(render::canvas_offset(*_tree)), pk);
  return pk.best;
}

// While a popup is open, only controls inside the top one can be found; a point outside it gives
// null even if another control is there.
Control* Gui::control_at(Vec2 canvas_point) const { return _pick(canvas_point, top_popup()); }

// --- focus --------------------------------------------------------------------------------------

void Gui::set_focus(Control* control) {
  // A control that takes no focus counts as null, so asking for it clears the present focus.
  if (control && control->focus_mode() == FocusMode::None) control = nullptr;
  Control* old = _focus.get();
  if (old == control) return;
  // Stored before the signals go out, so a focus_exited handler already sees the new focus.
  _focus = control;
  if (old) {
    old->focus_exited.emit();
    old->queue_redraw();
  }
  if (control) {
    control->focus_entered.emit();
    control->queue_redraw();
    // Scroll areas that follow focus bring the control into view (off by default).
    for (Control* a = control->parent_control(); a; a = a->parent_control())
      if (auto* s = dynamic_cast<ScrollContainer*>(a); s && s->follow_focus()) s->ensure_control_visible(control);
  }
}

void Gui::set_text_input(bool on, Rect2 caret) {
  if (text_input_hook) text_input_hook(on, caret);
}

void Gui::set_keyboard_rect(Rect2 rect) {
  if (rect == _keyboard_rect) return;
  _keyboard_rect = rect;
  keyboard_rect_changed.emit(rect);
}

// Clears what still points at a control leaving the tree; focus and hover are also cleared when
// they rest on a descendant. Its popup entry is dropped without running on_close, unlike in
// close_popup.
void Gui::_control_exiting(Control* c) {
  if (_focus.get() == c || (_focus.get() && c->is_ancestor_of(_focus.get()))) set_focus(nullptr);
  if (_hovered.get() == c || (_hovered.get() && c->is_ancestor_of(_hovered.get()))) _set_hovered(nullptr);
  if (_mouse_focus.get() == c) _mouse_focus.reset();
  if (_drag_candidate.get() == c) _drag_candidate.reset();
  std::erase_if(_popups, [c](const Popup& p) { return p.control.get() == c || !p.control.get(); });
}

void Gui::_control_hidden(Control* c) {
  auto inside = [c](Control* x) { return x && (x == c || c->is_ancestor_of(x)); };
  if (inside(_focus.get())) set_focus(nullptr);
  if (inside(_hovered.get())) _set_hovered(nullptr);
  if (inside(_mouse_focus.get())) _mouse_focus.reset();
  // Iterates over a copy because close_popup erases from _popups. Only hiding the popup control
  // itself closes it; when an ancestor is hidden the entry stays and top_popup passes over it.
  for (auto& p : std::vector<Popup>(_popups))
    if (p.control.get() == c) close_popup(c);
}

// --- routing ------------------------------------------------------------------------------------

void Gui::_on_focus_stage(InputEvent& e) {
  if (e.is_pointer()) return;
  Control* f = _focus.get();
  // Only the focused control is asked: these events do not rise to its parents, and a hidden
  // control gets none.
  if (!f || !f->is_visible_in_tree()) return;
  f->gui_input(e);
  if (!e.handled) f->gui_input_signal.emit(e);
}

// Offers the event to the target and then its parents until one handles it or, except for the
// wheel, one stops it. Controls set to Ignore are passed over. Returns whether the event was used
// up.
bool Gui::_deliver(Control* target, InputEvent& e) {
  // The wheel rises past controls that stop the pointer, so a list of buttons still scrolls.
  const bool wheel = e.kind() == engine::InputKind::PointerWheel;
  bool stopped = false;
  for (Control* c = target; c; c = c->parent_control()) {
    if (c->mouse_filter() == MouseFilter::Ignore) continue;
    c->gui_input(e);
    if (!e.handled) c->gui_input_signal.emit(e);
    if (e.handled) return true;
    if (c->mouse_filter() == MouseFilter::Stop) {
      stopped = true;
      if (!wheel) break;
    }
  }
  // A stopping control uses up the event even if nobody handled it. For the wheel this waits until
  // the parents have been asked, because accepting earlier would end the loop at the button.
  if (stopped) e.accept();
  return stopped;
}

void Gui::_on_gui_stage(InputEvent& e) {
  switch (e.kind()) {
    case engine::InputKind::PointerMotion: {
      auto& m = *e.as<engine::PointerMotionEvent>();
      _on_motion(e, m.pos, m.button_mask);
      break;
    }
    case engine::InputKind::PointerButton: {
      auto& b = *e.as<engine::PointerButtonEvent>();
      _on_button(e, b.pos, b.pressed, b.button_mask);
      break;
    }
    case engine::InputKind::PointerWheel:
    case engine::InputKind::Touch:
    case engine::InputKind::TouchDrag: {
      // Fingers also arrive as emulated mouse events; here they only reach the control beneath.
      _pointer = e.position();
      if (Control* t = control_at(e.position())) _deliver(t, e);
      break;
    }
    default: break;
  }
}

// Tries three states in order: a running drag, a held control with a button down, and plain
// hovering. Only the last delivers to whatever is under the pointer.
void Gui::_on_motion(InputEvent& e, Vec2 pos, std::uint32_t mask) {
  _pointer = pos;
  if (_dragging) {
    if (auto* pv = _preview.get()) pv->set_position(pos - pv->size() * 0.5f);
    _set_hovered(control_at(pos));
    e.accept();
    return;
  }
  Control* held = _mouse_focus.get();
  if (held && mask != 0) {
    if (_drag_candidate.get() && pos.distance_to(_press_pos) >= DRAG_THRESHOLD) {
      // The attempt clears _drag_candidate, so a press leads to at most one round of drag queries,
      // even if the pointer moves on.
      _try_start_drag();
      if (_dragging) {
        e.accept();
        return;
      }
    }
    // Ancestors may take the gesture over (drag scrolling).
    for (Control* a = held->parent_control(); a; a = a->parent_control()) {
      if (a->_intercept_pointer(e)) {
        // The controls between the old holder and the new one lose the gesture. With a button in a
        // box in a scroll area, the button and the box are cancelled, and the scroll area receives
        // this motion and the ones after it.
        for (Control* c = held; c && c != a; c = c->parent_control()) c->_pointer_cancelled();
        _mouse_focus = a;
        held = a;
        break;
      }
    }
    _set_hovered(control_at(pos));
    // The holder gets the motion even when the pointer has left it, so sliders and the like keep
    // following.
    held->gui_input(e);
    if (!e.handled) held->gui_input_signal.emit(e);
    e.accept();
    return;
  }
  Control* target = control_at(pos);
  _set_hovered(target);
  if (target) _deliver(target, e);
}

void Gui::_on_button(InputEvent& e, Vec2 pos, bool pressed, std::uint32_t mask) {
  _pointer = pos;
  _hide_tooltip();
  if (pressed) {
    if (Control* popup = top_popup()) {
      Control* inside = control_at(pos);
      // A press outside the top popup closes that popup alone and is used up, so neither a popup
      // beneath nor the control under the pointer sees it.
      if (!inside) {
        close_popup(popup);
        e.accept();
        return;
      }
    }
    Control* target = control_at(pos);
    _set_hovered(target);
    // A press on empty canvas ends keyboard focus but is left unaccepted.
    if (!target) {
      set_focus(nullptr);
      return;
    }
    // Only the press that begins a hold sets the holder, the drag candidate and the focus. A
    // second button pressed meanwhile changes none of them.
    if (!_mouse_focus.get()) {
      _mouse_focus = target;
      _drag_candidate = target;
      _press_pos = pos;
      // The first control up the chain that takes focus by click gets it; a click elsewhere
      // ends a field's editing.
      Control* focusable = nullptr;
      for (Control* c = target; c; c = c->parent_control())
        if (c->focus_mode() != FocusMode::None) {
          focusable = c;
          break;
        }
      if (focusable != _focus.get()) set_focus(focusable);
    }
    // Ancestors watch presses too (a scroll area remembers where a drag may start).
    for (Control* a = target->parent_control(); a; a = a->parent_control()) a->_intercept_pointer(e);
    // A further button pressed over another control still belongs to the holder.
    if (Control* held = _mouse_focus.get(); held && held != target) {
      held->gui_input(e);
      e.accept();
      return;
    }
    _deliver(target, e);
    return;
  }
  // Release.
  if (_dragging) {
    // The drop waits for the last button: with two down, releasing one leaves the mask nonzero and
    // the drag goes on.
    if (mask == 0) _finish_drag(pos);
    e.accept();
    return;
  }
  // Read before the reset below, so the holder still receives the release that ends its hold.
  Control* held = _mouse_focus.get();
  if (mask == 0) {
    _mouse_focus.reset();
    _drag_candidate.reset();
  }
  if (held) {
    held->gui_input(e);
    if (!e.handled) held->gui_input_signal.emit(e);
    e.accept();
    // During the hold the pointer may have moved to another control.
    _set_hovered(control_at(pos));
    return;
  }
  // Reached when the hold was cancelled before the release, for instance by cancel_pointer_hold.
  if (Control* t = control_at(pos)) _deliver(t, e);
}

// Signals and the tooltip timer depend on a change of control, but the cursor is refreshed on each
// call, since its shape may vary with the point inside one control.
void Gui::_set_hovered(Control* c) {
  Control* old = _hovered.get();
  if (old != c) {
    _hovered = c;
    _hide_tooltip();
    if (old) {
      old->mouse_exited.emit();
      old->queue_redraw();
    }
    if (c) {
      c->mouse_entered.emit();
      c->queue_redraw();
      if (!c->get_tooltip(c->to_local(_pointer)).empty() && !_dragging)
        _tooltip_timer = _tree->add_real_timer(c, TOOLTIP_DELAY, engine::Repeat::No, [this] { _show_tooltip(); });
    }
  }
  _update_cursor();
}

void Gui::_update_cursor() {
  CursorShape shape = CursorShape::Arrow;
  if (_dragging) shape = CursorShape::Drag;
  else if (Control* h = _hovered.get()) shape = h->get_cursor_shape(h->to_local(_pointer));
  if (shape == _cursor) return;
  _cursor = shape;
  if (cursor_hook) cursor_hook(shape);
}

// --- tooltips -----------------------------------------------------------------------------------

void Gui::_hide_tooltip() {
  // Covers both stages: a tooltip still waiting for its delay and one already on screen.
  _tooltip_timer.cancel();
  if (auto* t = _tooltip.get()) t->queue_free();
  _tooltip.reset();
}

void Gui::_show_tooltip() {
  // Checked again because the delay has passed: the control may be gone, a drag may have begun, or
  // the text may differ at the pointer's present place.
  Control* h = _hovered.get();
  if (!h || _dragging) return;
  std::string text = h->get_tooltip(h->to_local(_pointer));
  if (text.empty()) return;
  auto panel = std::make_unique<PanelContainer>("Tooltip");
  panel->set_theme_type_variation("TooltipPanel");
  panel->set_mouse_filter(MouseFilter::Ignore);
  auto* label = panel->make_child<Label>(std::move(text));
  label->set_theme_type_variation("TooltipLabel");
  label->set_mouse_filter(MouseFilter::Ignore);
  PanelContainer* p = overlay().add_child(std::move(panel));
  // Lays the panel out at once, because its size is needed just below to place it.
  p->sort_now();
  // Below-right of the pointer, kept on the canvas.
  const Vec2 canvas = render::canvas_size(*_tree);
  Vec2 at = _pointer + Vec2{12, 18};
  const Vec2 sz = p->size();
  // Too far right, it slides left; too low, it flips above the pointer. On an 800 by 600 canvas
  // with the pointer at (750, 590), a 100 by 30 tooltip first lands at (762, 608) and ends at
  // (700, 556).
  if (at.x + sz.x > canvas.x) at.x = std::max(0.0f, canvas.x - sz.x);
  if (at.y + sz.y > canvas.y) at.y = std::max(0.0f, _pointer.y - sz.y - 4);
  p->set_position(at);
  _tooltip = p;
}

// --- popups -------------------------------------------------------------------------------------

render::CanvasLayer& Gui::overlay() {
  // Made on first need, and again if the earlier layer has died.
  if (auto* o = _overlay.get()) return *o;
  auto* o = _root.get()->make_child<render::CanvasLayer>(OVERLAY_LAYER, "GuiOverlay");
  _overlay = o;
  return *o;
}

void Gui::open_popup(Control* popup, std::function<void()> on_close) {
  // Opening a popup that is already open runs its old on_close first and then puts it on top, so a
  // control has one entry at most.
  close_popup(popup);
  _popups.push_back({popup, std::move(on_close)});
  _hide_tooltip();
}

void Gui::close_popup(Control* popup) {
  for (size_t i = 0; i < _popups.size(); ++i) {
    if (_popups[i].control.get() != popup) continue;
    // The entry is gone before the callback runs, so the callback may itself open or close popups.
    // The control is neither hidden nor freed here; that is up to the callback.
    auto fn = std::move(_popups[i].on_close);
    _popups.erase(_popups.begin() + long(i));
    if (fn) fn();
    return;
  }
}

// Searches from the newest entry down; hidden popups are passed over but keep their place.
Control* Gui::top_popup() const {
  for (auto it = _popups.rbegin(); it != _popups.rend(); ++it)
    if (Control* c = it->control.get(); c && c->is_visible_in_tree()) return c;
  return nullptr;
}

// --- drag and drop ------------------------------------------------------------------------------

void Gui::_notify_all(const std::function<void(Control&)>& fn) {
  // References are collected before the first call, so `fn` may free controls or change the tree.
  // Hidden controls are told too.
  std::vector<engine::Ref<Control>> all;
  std::function<void(Node*)> collect = [&](Node* n) {
    if (auto* c = dynamic_cast<Control*>(n)) all.emplace_back(c);
    for (const auto& ch : n->children()) collect(ch.get());
  };
  if (Node* r = _root.get()) collect(r);
  for (auto& ref : all)
    if (Control* c = ref.get()) fn(*c);
}

void Gui::_try_start_drag() {
  Control* cand = _drag_candidate.get();
  _drag_candidate.reset();
  for (Control* c = cand; c; c = c->parent_control()) {
    if (c->mouse_filter() == MouseFilter::Ignore) continue;
    _in_drag_query = true;
    // Asks about the point of the press, not where the pointer is now, so the item that was
    // grabbed is the one dragged. Null data means this control has nothing to drag, and its parent
    // is asked next.
    json data = c->get_drag_data(c->to_local(_press_pos));
    _in_drag_query = false;
    if (!data.is_null()) {
      // Keep a preview set during the query.
      start_drag(c, std::move(data), nullptr);
      return;
    }
    if (c->mouse_filter() == MouseFilter::Stop) break;
  }
  // Nobody offered data, so a preview made during the queries must go.
  if (auto* pv = _preview.get()) pv->queue_free();
  _preview.reset();
}

void Gui::set_drag_preview(std::unique_ptr<Control> preview) {
  // Previews are taken only during a drag or its query; otherwise the control passed in is
  // destroyed on return.
  if (!preview || (!_in_drag_query && !_dragging)) return;
  if (auto* old = _preview.get()) old->queue_free();
  preview->set_mouse_filter(MouseFilter::Ignore);
  Control* p = overlay().add_child(std::move(preview));
  p->set_position(_pointer - p->size() * 0.5f);
  _preview = p;
}

void Gui::start_drag(Control* source, json data, std::unique_ptr<Control> preview) {
  if (data.is_null()) return;
  // Set before the preview, which set_drag_preview would otherwise refuse when the drag is started
  // outside a query.
  _dragging = true;
  _drag_data = std::move(data);
  _drag_source = source;
  if (preview) set_drag_preview(std::move(preview));
  // The holder and its parents give up their pressed state. With no holder left, the coming
  // release counts as the drop, not as a click.
  if (Control* held = _mouse_focus.get())
    for (Control* c = held; c; c = c->parent_control()) c->_pointer_cancelled();
  _mouse_focus.reset();
  _hide_tooltip();
  _update_cursor();
  _notify_all([](Control& c) { c.drag_started(); });
}

void Gui::_finish_drag(Vec2 pos) {
  bool accepted = false;
  // A copy, so the data outlasts a drop handler that ends the drag and thereby clears _drag_data.
  json data = _drag_data;
  for (Control* c = control_at(pos); c; c = c->parent_control()) {
    if (c->mouse_filter() == MouseFilter::Ignore) continue;
    const Vec2 local = c->to_local(pos);
    if (c->can_drop_data(local, data)) {
      c->drop_data(local, data);
      accepted = true;
      break;
    }
    // A stopping control that refuses the data ends the search, so the controls behind it are not
    // offered the drop.
    if (c->mouse_filter() == MouseFilter::Stop) break;
  }
  _end_drag(accepted);
}

// Ends a hold without a release: later motion counts as hovering. A running drag is left alone;
// cancel_drag ends that.
void Gui::cancel_pointer_hold() {
  if (Control* held = _mouse_focus.get())
    for (Control* c = held; c; c = c->parent_control()) c->_pointer_cancelled();
  _mouse_focus.reset();
  _drag_candidate.reset();
}

void Gui::cancel_drag() {
  if (_dragging) _end_drag(false);
}

void Gui::_end_drag(bool accepted) {
  // All drag state is cleared and the result stored before anyone is told, so a drag_ended handler
  // already finds the drag over. The drag_finished signal follows once the controls have been
  // told.
  _dragging = false;
  _drag_data = nullptr;
  _drag_source.reset();
  if (auto* pv = _preview.get()) pv->queue_free();
  _preview.reset();
  _last_drag_accepted = accepted;
  _update_cursor();
  _notify_all([accepted](Control& c) { c.drag_ended(accepted); });
  drag_finished.emit(accepted);
}

}  // namespace torlune::ui
