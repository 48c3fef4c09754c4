#pragma once
// Gui: the interface side of a scene tree's input. One per tree, made when first asked for; it
// registers itself in the tree's InputRouter:
//   - Focus stage: key, text and composition events go to the focused control (text fields);
//     what it does not accept travels on to the unhandled-input handlers (screens close their
//     windows on Escape there);
//   - Gui stage: pointer events go to the control under the pointer (see Control for the order
//     and the mouse filters), with hover (mouse_entered / mouse_exited), the held-button control,
//     focus on click, popups (a press outside the open popup closes it and is eaten), tooltips
//     after TOOLTIP_DELAY seconds of real time, the cursor shape, and drag and drop.
// Drag and drop: after the pointer moves DRAG_THRESHOLD with a button held, the pressed control
// (then its parents) is asked for drag data; a control answering data starts the drag and may set
// a preview. On release the control under the pointer (then its parents) is asked can_drop_data
// and, when it accepts, receives drop_data. Every control then hears drag_ended(accepted).
#include <functional>
#include <memory>

#include "core/json.hpp"
#include "engine/scheduler.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas_layer.hpp"
#include "ui/control.hpp"

namespace torlune::ui {

class Gui {
 public:
  static constexpr double TOOLTIP_DELAY = 0.5;
  static constexpr float DRAG_THRESHOLD = 10.0f;
  // Layer of the overlay that holds popups, tooltips and drag previews.
  static constexpr int OVERLAY_LAYER = 1000;

  // The tree's GUI, made and registered on first use.
  static Gui& of(engine::SceneTree& tree);
  // The tree's GUI if one was made.
  static Gui* find(const engine::SceneTree& tree);

  explicit Gui(engine::SceneTree& tree);
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  engine::SceneTree& tree() { return *_tree; }

  // The topmost control under a canvas point that takes the pointer (mouse filter not Ignore),
  // or null.
  Control* control_at(Vec2 canvas_point) const;
  Control* hovered() const { return _hovered.get(); }
  Control* focus_owner() const { return _focus.get(); }
  // The control that got the press of the held button.
  Control* pressed_control() const { return _mouse_focus.get(); }
  // Drops the press being held without a release (the held control and its parents hear
  // _pointer_cancelled), for a helper that takes the tap over and clicks elsewhere.
  void cancel_pointer_hold();
  void set_focus(Control* control);
  Vec2 pointer() const { return _pointer; }

  // --- drag and drop ---
  bool is_dragging() const { return _dragging; }
  const json& drag_data() const { return _drag_data; }
  Control* drag_source() const { return _drag_source.get(); }
  Control* drag_preview() const { return _preview.get(); }
  bool last_drag_accepted() const { return _last_drag_accepted; }
  // Starts a drag by hand (a long press, say).
  void start_drag(Control* source, json data, std::unique_ptr<Control> preview = nullptr);
  void set_drag_preview(std::unique_ptr<Control> preview);
  // Ends a running drag as refused.
  void cancel_drag();
  engine::Signal<bool> drag_finished;

  // --- popups ---
  // Popups open above everything; while one is open the pointer reaches only open popups, and a
  // press outside closes the topmost (calling its close function) and is eaten.
  void open_popup(Control* popup, std::function<void()> on_close);
  void close_popup(Control* popup);
  Control* top_popup() const;
  // A layer above the screens for popups, tooltips and previews (made on first use).
  render::CanvasLayer& overlay();

  // --- tooltips, cursor, text input ---
  Control* tooltip() const { return _tooltip.get(); }
  CursorShape cursor() const { return _cursor; }
  // Called when the cursor shape changes. Default: SDL's system cursors (once video runs).
  std::function<void(CursorShape)> cursor_hook;
  // Called when a text field gains or loses focus: on, and the caret's rectangle in canvas units
  // (SDL_StartTextInput / SDL_SetTextInputRect / on-screen keyboard). Default: SDL's calls.
  std::function<void(bool on, Rect2 caret)> text_input_hook;
  void set_text_input(bool on, Rect2 caret);
  // The on-screen keyboard's rectangle in canvas units (empty when hidden); the platform layer
  // reports it, screens move fields out of its way.
  void set_keyboard_rect(Rect2 rect);
  // Lays out the controls that are placed in the canvas (not inside another control) again when
  // the canvas size changed; the GUI checks this every frame by itself.
  void check_canvas_size();
  Rect2 keyboard_rect() const { return _keyboard_rect; }
  engine::Signal<Rect2> keyboard_rect_changed;

 private:
  friend class Control;
  void _control_exiting(Control* c);
  void _control_hidden(Control* c);
  void _on_focus_stage(InputEvent& e);
  void _on_gui_stage(InputEvent& e);
  void _on_motion(InputEvent& e, Vec2 pos, std::uint32_t mask);
  void _on_button(InputEvent& e, Vec2 pos, bool pressed, std::uint32_t mask);
  bool _deliver(Control* target, InputEvent& e);
  void _set_hovered(Control* c);
  void _update_cursor();
  void _hide_tooltip();
  void _show_tooltip();
  void _try_start_drag();
  void _finish_drag(Vec2 pos);
  void _end_drag(bool accepted);
  void _notify_all(const std::function<void(Control&)>& fn);
  Control* _pick(Vec2 p, const engine::Node* within) const;

  engine::SceneTree* _tree;
  engine::NodeRef _root;
  engine::InputRouter::HandlerId _focus_handler = 0, _gui_handler = 0;
  engine::Ref<Control> _hovered, _focus, _mouse_focus, _tooltip, _preview, _drag_source, _drag_candidate;
  engine::Ref<render::CanvasLayer> _overlay;
  struct Popup {
    engine::Ref<Control> control;
    std::function<void()> on_close;
  };
  std::vector<Popup> _popups;
  engine::TimerHandle _tooltip_timer;
  Vec2 _pointer, _press_pos;
  json _drag_data;
  bool _dragging = false;
  bool _in_drag_query = false;
  bool _last_drag_accepted = false;
  CursorShape _cursor = CursorShape::Arrow;
  Rect2 _keyboard_rect;
  Vec2 _canvas_size;
};

}  // namespace torlune::ui
