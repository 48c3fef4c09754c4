#pragma once
// Control: the base of every interface element. A control is a rectangle placed by anchors and
// offsets inside its parent control (or inside the canvas when its parent is not a control):
//
//   left edge = parent width * anchor_left + offset_left, and so on for the four sides.
//
// set_position / set_size keep the anchors and move the offsets. The size never goes below the
// combined minimum size (the custom minimum and what the content needs). Containers place their
// children with fit_child_in_rect. Pivot, rotation and scale turn and scale the control about the
// pivot without changing its layout rectangle.
//
// Pointer input: the GUI (ui::Gui) finds the topmost control under the pointer (canvas layer,
// then z-index, then reverse tree order) and calls gui_input on it. A control with
// MouseFilter::Pass lets unaccepted events rise to its parent controls; Stop ends the event there
// (marked handled, so nothing beneath hears it: a full-screen shade blocks every click); Ignore
// controls are not hit at all.
//
// Themes: theme items (colours, constants, fonts, font sizes, style boxes, icons) are looked up in
// the control's own overrides, then in the themes set on it and its ancestors, then in the
// default theme, under the control's theme type chain ("CheckBox" then "Button").
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "render/canvas_item.hpp"
#include "render/texture.hpp"
#include "ui/style_box.hpp"

namespace torlune::render {
class Font;
}

namespace torlune::ui {

using engine::Color;
using engine::InputEvent;
using engine::Rect2;
using engine::Transform2D;
using engine::Vec2;
using FontPtr = std::shared_ptr<render::Font>;

class Theme;
using ThemePtr = std::shared_ptr<Theme>;

enum Side : std::uint8_t { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };

// Size flags: bits of how a container treats a child along one axis.
namespace size_flags {
inline constexpr std::uint8_t SHRINK_BEGIN = 0;
inline constexpr std::uint8_t FILL = 1;
inline constexpr std::uint8_t EXPAND = 2;
inline constexpr std::uint8_t EXPAND_FILL = FILL | EXPAND;
inline constexpr std::uint8_t SHRINK_CENTER = 4;
inline constexpr std::uint8_t SHRINK_END = 8;
}  // namespace size_flags

enum class MouseFilter : std::uint8_t { Stop, Pass, Ignore };
enum class FocusMode : std::uint8_t { None, Click, All };
enum class CursorShape : std::uint8_t { Arrow, PointingHand, Drag, IBeam, Move };

enum class LayoutPreset : std::uint8_t {
  TopLeft, TopRight, BottomLeft, BottomRight,
  CenterLeft, CenterTop, CenterRight, CenterBottom, Center,
  LeftWide, TopWide, RightWide, BottomWide, VCenterWide, HCenterWide,
  FullRect,
};

class Control : public render::CanvasItem {
 public:
  Control() : Control(std::string{}) {}
  explicit Control(std::string name);
  ~Control() override;
  std::string_view type_name() const override { return "Control"; }

  // --- layout -------------------------------------------------------------------------------
  void set_anchor(Side side, float anchor, bool keep_offset = true);
  float anchor(Side side) const { return _anchor[side]; }
  void set_offset(Side side, float offset);
  float offset(Side side) const { return _offset[side]; }
  void set_anchors_preset(LayoutPreset preset);
  // Anchors of the preset, with offsets that keep the current size (FullRect: offsets 0, `margin`
  // pulls the four sides in).
  void set_anchors_and_offsets_preset(LayoutPreset preset, float margin = 0);

  void set_position(Vec2 position);  // in the parent's units
  Vec2 position() const { return _pos; }
  void set_size(Vec2 size);
  Vec2 size() const { return _size; }
  void set_rect(const Rect2& rect);  // position and size; anchors kept
  Rect2 rect() const { return {_pos, _size}; }
  void set_global_position(Vec2 global);
  Vec2 global_position() const { return to_global({}); }
  // The rectangle in canvas units (without rotation and scale).
  Rect2 global_rect() const;
  // Size the anchors measure against: the parent control's size, or the canvas.
  Vec2 parent_area_size() const;

  void set_custom_minimum_size(Vec2 size);
  Vec2 custom_minimum_size() const { return _custom_min; }
  // max(custom minimum, what the content needs).
  Vec2 get_combined_minimum_size() const;
  // Call when what _get_minimum_size answers may have changed; when the combined minimum really
  // changed, the control grows to it and parent containers lay out again.
  void update_minimum_size();

  void set_h_size_flags(std::uint8_t flags);
  std::uint8_t h_size_flags() const { return _hflags; }
  void set_v_size_flags(std::uint8_t flags);
  std::uint8_t v_size_flags() const { return _vflags; }
  void set_stretch_ratio(float ratio);
  float stretch_ratio() const { return _stretch_ratio; }

  void set_pivot_offset(Vec2 pivot) { _pivot = pivot; }
  Vec2 pivot_offset() const { return _pivot; }
  void set_rotation(float radians) { _rotation = radians; }
  float rotation() const { return _rotation; }
  void set_scale(Vec2 scale) { _scale = scale; }
  Vec2 scale() const { return _scale; }

  void set_clip_contents(bool clip) { set_clip_children(clip); }
  bool is_clipping_contents() const { return is_clipping_children(); }

  Rect2 get_item_rect() const override { return {{}, _size}; }
  Transform2D get_transform() const override;
  // Whether a point in local units is inside (controls with odd shapes override).
  virtual bool has_point(Vec2 local) const;
  // A control that answers true takes the pointer at that point even over its own children
  // (a scroll area's bars).
  virtual bool claims_point(Vec2 local) const { return false; }

  // The nearest Control parent (skipping plain nodes), or null.
  Control* parent_control() const;

  // --- input --------------------------------------------------------------------------------
  void set_mouse_filter(MouseFilter f) { _mouse_filter = f; }
  MouseFilter mouse_filter() const { return _mouse_filter; }
  void set_focus_mode(FocusMode m);
  FocusMode focus_mode() const { return _focus_mode; }
  void grab_focus();
  void release_focus();
  bool has_focus() const;
  void set_tooltip_text(std::string text) { _tooltip = std::move(text); }
  const std::string& tooltip_text() const { return _tooltip; }
  // The tooltip for a point (local units); defaults to tooltip_text().
  virtual std::string get_tooltip(Vec2 local) const { return _tooltip; }
  void set_default_cursor_shape(CursorShape c) { _cursor = c; }
  CursorShape default_cursor_shape() const { return _cursor; }
  virtual CursorShape get_cursor_shape(Vec2 local) const { return _cursor; }
  bool is_hovered() const;
  // Called for pointer events over the control (local positions in the event are canvas units:
  // use to_local) and for key and text events while it has focus. Accept to stop the event.
  virtual void gui_input(InputEvent& event) {}

  // --- drag and drop --------------------------------------------------------------------------
  // A source answers the data of a drag starting at `local` (null: no drag). It may set a preview.
  virtual json get_drag_data(Vec2 local);
  virtual bool can_drop_data(Vec2 local, const json& data);
  virtual void drop_data(Vec2 local, const json& data);
  // Every control in the tree hears the end of a drag, with whether a target took it.
  virtual void drag_ended(bool accepted) {}
  // Every control hears that a drag started (buttons drop their press).
  virtual void drag_started() {}
  // Set instead of overriding (screens build controls without subclassing).
  std::function<json(Vec2)> drag_data_fn;
  std::function<bool(Vec2, const json&)> can_drop_fn;
  std::function<void(Vec2, const json&)> drop_fn;
  // Shown under the pointer while this control's drag runs (only during get_drag_data).
  void set_drag_preview(std::unique_ptr<Control> preview);

  // --- theme --------------------------------------------------------------------------------
  void set_theme(ThemePtr theme);
  const ThemePtr& theme() const { return _theme; }
  // A named variation used before the class's own types ("HeaderButton" before "Button").
  void set_theme_type_variation(std::string type);
  const std::string& theme_type_variation() const { return _variation; }
  // The class's theme types, most specific first ({"CheckBox", "Button"}).
  virtual std::vector<std::string_view> theme_types() const { return {"Control"}; }

  void add_theme_color_override(const std::string& name, Color c);
  void add_theme_constant_override(const std::string& name, int v);
  void add_theme_font_override(const std::string& name, FontPtr font);
  void add_theme_font_size_override(const std::string& name, int size);
  void add_theme_stylebox_override(const std::string& name, StyleBoxPtr box);
  void add_theme_icon_override(const std::string& name, render::TexturePtr icon);
  void remove_theme_overrides();

  Color get_theme_color(const std::string& name) const;
  int get_theme_constant(const std::string& name) const;
  FontPtr get_theme_font(const std::string& name = "font") const;
  int get_theme_font_size(const std::string& name = "font_size") const;
  StyleBoxPtr get_theme_stylebox(const std::string& name) const;  // never null (empty box)
  render::TexturePtr get_theme_icon(const std::string& name) const;
  bool has_theme_color(const std::string& name) const;
  bool has_theme_stylebox(const std::string& name) const;

  // --- signals ------------------------------------------------------------------------------
  engine::Signal<> resized;
  engine::Signal<> item_rect_changed;
  engine::Signal<> minimum_size_changed;
  engine::Signal<> mouse_entered;
  engine::Signal<> mouse_exited;
  engine::Signal<> focus_entered;
  engine::Signal<> focus_exited;
  engine::Signal<InputEvent&> gui_input_signal;
  engine::Signal<> theme_changed;

 protected:
  // What the content needs (containers: their children; labels: the text).
  virtual Vec2 _get_minimum_size() const { return {}; }
  // Called when size or theme changed, and on enter; subclasses lay out here.
  virtual void _on_resized() {}
  virtual void _on_theme_changed() {}
  void _notification(engine::Notification what) override;
  // Ancestors of the control under a held pointer see its motion first; answering true takes the
  // gesture over (a scroll area that starts scrolling by drag). The control that had it hears
  // _pointer_cancelled.
  virtual bool _intercept_pointer(InputEvent& event) { return false; }
  virtual void _pointer_cancelled() {}
  // Places a child (any control) at a rectangle in this control's units.
  void fit_child_in_rect(Control* child, Rect2 rect);
  // Recomputes the rectangle from anchors and offsets.
  void _update_rect();

 private:
  friend class Gui;
  friend class Container;
  void _apply_rect(Vec2 pos, Vec2 size);
  void _propagate_theme_changed();
  void _invalidate_container_parents();
  void _on_visibility_changed();
  template <class T>
  std::optional<T> _lookup(const std::string& name, std::optional<T> (Theme::*get)(std::string_view,
                                                                                     std::string_view) const,
                           const std::map<std::string, T>& overrides) const;

  float _anchor[4] = {0, 0, 0, 0};
  float _offset[4] = {0, 0, 0, 0};
  Vec2 _pos;
  Vec2 _size;
  Vec2 _custom_min;
  mutable std::optional<Vec2> _min_cache;
  Vec2 _pivot;
  float _rotation = 0;
  Vec2 _scale{1, 1};
  std::uint8_t _hflags = size_flags::FILL;
  std::uint8_t _vflags = size_flags::FILL;
  float _stretch_ratio = 1;
  MouseFilter _mouse_filter = MouseFilter::Stop;
  FocusMode _focus_mode = FocusMode::None;
  CursorShape _cursor = CursorShape::Arrow;
  std::string _tooltip;
  ThemePtr _theme;
  std::string _variation;
  std::map<std::string, Color> _color_ovr;
  std::map<std::string, int> _const_ovr;
  std::map<std::string, FontPtr> _font_ovr;
  std::map<std::string, int> _font_size_ovr;
  std::map<std::string, StyleBoxPtr> _box_ovr;
  std::map<std::string, render::TexturePtr> _icon_ovr;
  bool _in_rect_update = false;
};

// The font of a role key ("body", "button", "heading", ...), through the resolver the font
// service installs; null when none is installed or the key is unknown.
using FontRoleResolver = std::function<FontPtr(std::string_view role)>;
void set_font_role_resolver(FontRoleResolver resolver);
FontPtr font_for_role(std::string_view role);

}  // namespace torlune::ui
