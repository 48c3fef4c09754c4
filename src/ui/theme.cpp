/*
 * Keeps themed items in one map per kind of value and builds the built-in look out of them.
 * Setters and getters take the item name first and the control type second, and both go through
 * the same joined key. A getter answers for exactly the type it is asked about and gives an empty
 * optional otherwise, so walking from one type to the next is up to the caller. One process-wide
 * slot holds the fallback theme, filled when first asked for or replaced from outside.
 */
#include "ui/theme.hpp"

#include "render/text/font_library.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::ui {

using engine::Color;

// The type comes first here, the reverse of the public calls: type "Button" and name "font_color"
// give "Button/font_color".
std::string Theme::_key(std::string_view type, std::string_view name) {
  std::string k(type);
  k += '/';
  k += name;
  return k;
}

// An empty optional means there is no entry. A stored null pointer comes back as a filled optional
// holding null, so callers can tell "set to nothing" from "not set".
template <class T>
std::optional<T> Theme::_get(const Table<T>& t, std::string_view name, std::string_view type) {
  auto it = t.find(_key(type, name));
  if (it == t.end()) return std::nullopt;
  return it->second;
}

// Setting the same name and type again replaces the old value. Each kind has its own map, so a
// colour and a constant may share a key without clashing. The setters write the map and nothing
// more: they queue no redraw.
void Theme::set_color(std::string_view n, std::string_view t, Color c) { _colors[_key(t, n)] = c; }
void Theme::set_constant(std::string_view n, std::string_view t, int v) { _constants[_key(t, n)] = v; }
void Theme::set_font(std::string_view n, std::string_view t, FontPtr f) { _fonts[_key(t, n)] = std::move(f); }
void Theme::set_font_size(std::string_view n, std::string_view t, int s) { _font_sizes[_key(t, n)] = s; }
// The theme keeps a shared pointer, so changing the box object later also changes what this entry
// yields.
void Theme::set_stylebox(std::string_view n, std::string_view t, StyleBoxPtr b) { _boxes[_key(t, n)] = std::move(b); }
void Theme::set_icon(std::string_view n, std::string_view t, render::TexturePtr i) { _icons[_key(t, n)] = std::move(i); }

std::optional<Color> Theme::color(std::string_view n, std::string_view t) const { return _get(_colors, n, t); }
std::optional<int> Theme::constant(std::string_view n, std::string_view t) const { return _get(_constants, n, t); }
std::optional<Theme::FontPtr> Theme::font(std::string_view n, std::string_view t) const { return _get(_fonts, n, t); }
std::optional<int> Theme::font_size(std::string_view n, std::string_view t) const { return _get(_font_sizes, n, t); }
std::optional<StyleBoxPtr> Theme::stylebox(std::string_view n, std::string_view t) const { return _get(_boxes, n, t); }
std::optional<render::TexturePtr> Theme::icon(std::string_view n, std::string_view t) const {
  return _get(_icons, n, t);
}

namespace {

// A negative margin leaves the box's content margins as StyleBoxFlat::make set them, while 0 is a
// real value and asks for no padding.
std::shared_ptr<StyleBoxFlat> flat(Color bg, float radius, float border = 0, Color border_color = {}, float margin = -1) {
  auto b = StyleBoxFlat::make(bg);
  b->set_corner_radius_all(radius);
  b->set_border_width_all(border);
  b->border_color = border_color;
  if (margin >= 0) b->set_content_margin_all(margin);
  return b;
}

// The slot is a function-local static, so it exists by the time any caller reaches it, whatever
// the order of static initialisation. It starts null, which default_theme() reads as "not built
// yet".
std::shared_ptr<Theme>& default_slot() {
  static std::shared_ptr<Theme> theme;
  return theme;
}

}  // namespace

// Every call builds new boxes and tables, so changing one returned theme leaves the others alone.
std::shared_ptr<Theme> Theme::make_default() {
  auto t = std::make_shared<Theme>();
  // Marks the font as still to be fetched; no face is opened while the theme is built.
  t->_library_font = true;
  t->set_default_font_size(16);

  const Color text = Color::hex(0xEDE6D6), dim = Color::hex(0x8A8577), accent = Color::hex(0xE3B55B);
  const Color panel = Color::hex(0x1E2230), panel_edge = Color::hex(0x4A5068);

  auto panel_box = flat(panel, 8, 2, panel_edge, 10);
  panel_box->shadow_size = 6;
  panel_box->shadow_offset = {0, 3};
  panel_box->shadow_color = Color{0, 0, 0, 0.45f};
  // Both entries share one box object, so a change made through either shows in the two of them.
  t->set_stylebox("panel", "Panel", panel_box);
  t->set_stylebox("panel", "PanelContainer", panel_box);

  t->set_color("font_color", "Label", text);
  t->set_color("font_outline_color", "Label", Color::black());
  t->set_color("font_shadow_color", "Label", Color::transparent());
  t->set_constant("outline_size", "Label", 0);
  t->set_constant("shadow_offset_x", "Label", 1);
  t->set_constant("shadow_offset_y", "Label", 1);
  t->set_constant("line_spacing", "Label", 0);
  t->set_color("default_color", "RichTextLabel", text);
  t->set_stylebox("normal", "RichTextLabel", StyleBoxEmpty::make());

  // Buttons: a raised plate that lights up on hover and sinks when pressed.
  const Color btn = Color::hex(0x3A4260), btn_edge = Color::hex(0x6D77A0);
  // The five plates share radius 6, border 2 and margin 8, so a change of state alters colours but
  // not the shape or the content inset.
  t->set_stylebox("normal", "Button", flat(btn, 6, 2, btn_edge, 8));
  t->set_stylebox("hover", "Button", flat(Color::hex(0x4A5478), 6, 2, accent, 8));
  t->set_stylebox("pressed", "Button", flat(Color::hex(0x262B40), 6, 2, accent, 8));
  t->set_stylebox("hover_pressed", "Button", flat(Color::hex(0x2E3450), 6, 2, accent, 8));
  t->set_stylebox("disabled", "Button", flat(Color::hex(0x2A2D38), 6, 2, Color::hex(0x3C404C), 8));
  auto focus = flat(Color::transparent(), 6, 2, accent.with_alpha(0.8f), 8);
  // Leaves just the ring, so the box can go over a button plate without hiding it.
  focus->draw_center = false;
  t->set_stylebox("focus", "Button", focus);
  t->set_color("font_color", "Button", text);
  t->set_color("font_hover_color", "Button", Color::white());
  t->set_color("font_pressed_color", "Button", accent);
  t->set_color("font_hover_pressed_color", "Button", accent);
  t->set_color("font_disabled_color", "Button", dim);
  t->set_color("font_outline_color", "Button", Color::black());
  t->set_color("icon_normal_color", "Button", Color::white());
  t->set_color("icon_disabled_color", "Button", Color{1, 1, 1, 0.4f});
  t->set_constant("h_separation", "Button", 6);
  t->set_constant("outline_size", "Button", 0);
  // The check entries hold what the check itself needs; plates and font colours are found under
  // "Button" when the type chain goes on to it.
  t->set_color("check_on_color", "CheckBox", accent);
  t->set_color("check_off_color", "CheckBox", Color::hex(0x151822));
  t->set_constant("check_size", "CheckBox", 20);
  t->set_color("check_on_color", "CheckButton", Color::hex(0x5FB36A));
  t->set_color("check_off_color", "CheckButton", Color::hex(0x50556A));
  t->set_constant("check_size", "CheckButton", 22);
  t->set_color("arrow_color", "OptionButton", text);
  t->set_constant("arrow_margin", "OptionButton", 8);

  // Text field.
  t->set_stylebox("normal", "LineEdit", flat(Color::hex(0x121520), 4, 1, panel_edge, 8));
  // The border grows from 1 to 2 on focus while the content margin stays 8, as in the other two
  // field boxes.
  t->set_stylebox("focus", "LineEdit", flat(Color::hex(0x121520), 4, 2, accent, 8));
  t->set_stylebox("read_only", "LineEdit", flat(Color::hex(0x1A1D26), 4, 1, Color::hex(0x33374A), 8));
  t->set_color("font_color", "LineEdit", text);
  t->set_color("font_placeholder_color", "LineEdit", dim);
  t->set_color("font_uneditable_color", "LineEdit", dim);
  t->set_color("font_selected_color", "LineEdit", Color::white());
  t->set_color("selection_color", "LineEdit", accent.with_alpha(0.45f));
  t->set_color("caret_color", "LineEdit", accent);
  t->set_color("composition_color", "LineEdit", Color::hex(0x9FD3FF));
  t->set_constant("caret_width", "LineEdit", 2);

  // Menus and tooltips.
  t->set_stylebox("panel", "PopupMenu", flat(Color::hex(0x191C28), 6, 1, panel_edge, 6));
  // With a border width of 0 the empty border colour does not matter. The margin of 0 has to be
  // spelled out, since the default of -1 would leave it unset.
  t->set_stylebox("hover", "PopupMenu", flat(Color::hex(0x3A4260), 4, 0, {}, 0));
  t->set_color("font_color", "PopupMenu", text);
  t->set_color("font_hover_color", "PopupMenu", Color::white());
  t->set_color("font_disabled_color", "PopupMenu", dim);
  t->set_color("font_separator_color", "PopupMenu", panel_edge);
  t->set_constant("item_h_padding", "PopupMenu", 10);
  t->set_constant("item_v_padding", "PopupMenu", 6);
  t->set_stylebox("panel", "TooltipPanel", flat(Color::hex(0x0E1018).with_alpha(0.95f), 4, 1, panel_edge, 6));
  t->set_color("font_color", "TooltipLabel", text);
  // Overrides the theme's default size of 16 for this type.
  t->set_font_size("font_size", "TooltipLabel", 14);

  // Range controls.
  t->set_stylebox("slider", "HSlider", flat(Color::hex(0x121520), 3, 1, panel_edge, 0));
  t->set_stylebox("grabber_area", "HSlider", flat(accent.with_alpha(0.7f), 3, 0, {}, 0));
  t->set_color("grabber_color", "HSlider", Color::hex(0xF2E3C0));
  t->set_color("grabber_highlight_color", "HSlider", Color::white());
  // Radius 9 makes the grabber 18 across against a track height of 6, so when centred it stands
  // out 6 on either side.
  t->set_constant("grabber_radius", "HSlider", 9);
  t->set_constant("track_height", "HSlider", 6);
  t->set_stylebox("background", "ProgressBar", flat(Color::hex(0x121520), 4, 1, panel_edge, 0));
  t->set_stylebox("fill", "ProgressBar", flat(Color::hex(0x5FB36A), 4, 0, {}, 0));

  // Scrolling.
  t->set_stylebox("panel", "ScrollContainer", StyleBoxEmpty::make());
  t->set_stylebox("scroll", "ScrollBar", flat(Color{0, 0, 0, 0.25f}, 4, 0, {}, 0));
  t->set_stylebox("grabber", "ScrollBar", flat(Color::hex(0x6D77A0), 4, 0, {}, 0));
  t->set_stylebox("grabber_highlight", "ScrollBar", flat(Color::hex(0x8C96C0), 4, 0, {}, 0));
  t->set_stylebox("grabber_pressed", "ScrollBar", flat(accent, 4, 0, {}, 0));
  t->set_constant("scroll_thickness", "ScrollBar", 8);
  t->set_constant("grabber_min_size", "ScrollBar", 24);

  // Containers.
  t->set_constant("separation", "BoxContainer", 4);
  t->set_constant("h_separation", "GridContainer", 4);
  t->set_constant("v_separation", "GridContainer", 4);
  t->set_constant("h_separation", "FlowContainer", 4);
  t->set_constant("v_separation", "FlowContainer", 4);
  // Stores explicit zeros, so constant() finds a value for each side instead of returning an empty
  // optional.
  for (const char* m : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
    t->set_constant(m, "MarginContainer", 0);
  return t;
}

// Fetches the library font on the first call and clears the flag, so the fetch happens once,
// whatever it returned. The members are mutable because this happens in a const method. A theme
// made with the plain constructor has the flag off and returns null until a font is set.
const Theme::FontPtr& Theme::default_font() const {
  if (_library_font) {
    _default_font = render::FontLibrary::default_font();
    _library_font = false;
  }
  return _default_font;
}

// The reference is to the slot itself and follows a later replacement; copy the pointer to hold on
// to one theme.
const std::shared_ptr<Theme>& Theme::default_theme() {
  auto& slot = default_slot();
  if (!slot) slot = make_default();
  return slot;
}

// Passing null empties the slot, and the next default_theme() call builds the built-in look again.
// Holders of the old pointer keep that theme alive.
void Theme::set_default_theme(std::shared_ptr<Theme> theme) { default_slot() = std::move(theme); }

}  // namespace torlune::ui
