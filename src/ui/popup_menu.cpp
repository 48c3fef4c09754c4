/*
 * Stacks items as rows, opens as a popup registered with Gui and turns pointer input into a
 * choice. Minimum size, hit testing and drawing share the same row heights, so they agree on where
 * a row lies. Visibility is the open state, and a choice closes the menu before its signals go
 * out.
 */
#include "ui/popup_menu.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input_event.hpp"
#include "render/canvas_layer.hpp"
#include "render/text/font.hpp"
#include "render/text/text_canvas.hpp"
#include "render/text/text_layout.hpp"
#include "ui/gui.hpp"

namespace torlune::ui {

namespace {
constexpr float SEPARATOR_HEIGHT = 9;
}

PopupMenu::PopupMenu(std::string name) : Control(std::move(name)) {
  // is_open() and close() read visibility, so a new menu must start hidden.
  hide();
  set_z_index(render::CanvasItem::Z_MAX - 1);
  set_z_as_relative(false);
}

void PopupMenu::_changed() {
  update_minimum_size();
  queue_redraw();
}

void PopupMenu::add_item(std::string text, int id) {
  Item it;
  it.text = std::move(text);
  it.id = id < 0 ? int(_items.size()) : id;
  _items.push_back(std::move(it));
  _changed();
}

void PopupMenu::add_separator() {
  Item it;
  it.separator = true;
  it.disabled = true;
  _items.push_back(it);
  _changed();
}

void PopupMenu::clear() {
  _items.clear();
  // The old hover index would otherwise point at a row that is gone or replaced.
  _hover = -1;
  _changed();
}

void PopupMenu::set_item_text(int i, std::string text) {
  if (i < 0 || i >= item_count()) return;
  _items[size_t(i)].text = std::move(text);
  _changed();
}
void PopupMenu::set_item_disabled(int i, bool disabled) {
  if (i < 0 || i >= item_count()) return;
  _items[size_t(i)].disabled = disabled;
  // Disabling changes colours only, so the minimum size stays valid and _changed() is not needed.
  queue_redraw();
}
void PopupMenu::set_item_tooltip(int i, std::string tooltip) {
  if (i < 0 || i >= item_count()) return;
  _items[size_t(i)].tooltip = std::move(tooltip);
}
void PopupMenu::set_item_meta(int i, json meta) {
  if (i < 0 || i >= item_count()) return;
  _items[size_t(i)].meta = std::move(meta);
}

int PopupMenu::index_of_id(int id) const {
  // Separators keep the default id of -1, so they are skipped to keep them from matching. With
  // duplicate ids the first item wins.
  for (int i = 0; i < item_count(); ++i)
    if (!_items[size_t(i)].separator && _items[size_t(i)].id == id) return i;
  return -1;
}

float PopupMenu::_row_height() const {
  auto font = get_theme_font("font");
  int size = get_theme_font_size("font_size");
  return std::ceil(font->line_height(size)) + 2.0f * float(get_theme_constant("item_v_padding"));
}

float PopupMenu::_row_h(int index) const { return _items[size_t(index)].separator ? SEPARATOR_HEIGHT : _row_height(); }

Vec2 PopupMenu::_get_minimum_size() const {
  render::TextStyle st;
  st.font = get_theme_font("font");
  st.size = get_theme_font_size("font_size");
  float w = 0, h = 0;
  for (int i = 0; i < item_count(); ++i) {
    // A separator adds height but has no say in the width.
    if (!_items[size_t(i)].separator) w = std::max(w, render::measure_text(_items[size_t(i)].text, st));
    h += _row_h(i);
  }
  return Vec2{std::ceil(w) + 2.0f * float(get_theme_constant("item_h_padding")), h} +
         get_theme_stylebox("panel")->minimum_size();
}

Rect2 PopupMenu::item_rect(int index) const {
  Rect2 content = get_theme_stylebox("panel")->content_rect(get_item_rect());
  float y = content.position.y;
  // Sums the rows above the item: with rows 24 high, the item after one item and one separator
  // starts at 24 + 9 = 33. An index past the end gives a rectangle of zero height below the last
  // row.
  for (int i = 0; i < index && i < item_count(); ++i) y += _row_h(i);
  return {content.position.x, y, content.size.x, index < item_count() ? _row_h(index) : 0};
}

int PopupMenu::_index_at(Vec2 local) const {
  for (int i = 0; i < item_count(); ++i)
    if (item_rect(i).has_point(local)) return i;
  return -1;
}

void PopupMenu::popup(Vec2 canvas_pos, float min_width) {
  if (!tree_or_null()) return;
  _hover = -1;
  // Forgetting any earlier press means that the release of the click that opened the menu finds no
  // press to complete.
  _press_inside = false;
  Vec2 sz = get_combined_minimum_size();
  sz.x = std::max(sz.x, min_width);
  const Vec2 canvas = render::canvas_size(tree());
  Vec2 at = canvas_pos;
  // Moves the menu back onto the canvas: 200 wide at x 700 on a canvas of 800 lands at 600. A menu
  // larger than the canvas starts at 0, so its first rows stay reachable.
  if (at.x + sz.x > canvas.x) at.x = std::max(0.0f, canvas.x - sz.x);
  if (at.y + sz.y > canvas.y) at.y = std::max(0.0f, canvas.y - sz.y);
  show();
  set_size(sz);
  set_global_position(at);
  // Gui gets the closing steps as a callback. The _closing guard stops a nested call made during
  // hide(), so one closing emits popup_hide once.
  Gui::of(tree()).open_popup(this, [this] {
    if (_closing) return;
    _closing = true;
    hide();
    _closing = false;
    popup_hide.emit();
  });
  queue_redraw();
}

void PopupMenu::popup_at_pointer() {
  if (!tree_or_null()) return;
  popup(Gui::of(tree()).pointer());
}

void PopupMenu::close() {
  if (!is_visible()) return;
  if (tree_or_null()) Gui::of(tree()).close_popup(this);
  // Still visible means that the callback did not run, for instance outside the tree. The check
  // keeps popup_hide from going out twice.
  if (is_visible()) {
    hide();
    popup_hide.emit();
  }
}

std::string PopupMenu::get_tooltip(Vec2 local) const {
  int i = _index_at(local);
  return i >= 0 ? _items[size_t(i)].tooltip : std::string{};
}

void PopupMenu::gui_input(InputEvent& event) {
  if (auto* m = event.as<engine::PointerMotionEvent>()) {
    int i = _index_at(to_local(m->pos));
    // Separators are added as disabled, so this keeps them from being hovered as well.
    if (i >= 0 && _items[size_t(i)].disabled) i = -1;
    if (i != _hover) {
      _hover = i;
      queue_redraw();
    }
    event.accept();
    return;
  }
  auto* b = event.as<engine::PointerButtonEvent>();
  if (!b) return;
  event.accept();
  if (b->button != engine::MouseButton::Left) return;
  if (b->pressed) {
    _press_inside = true;
    return;
  }
  if (!_press_inside) return;
  _press_inside = false;
  int i = _index_at(to_local(b->pos));
  // A release on a disabled row or on the padding chooses nothing and leaves the menu open.
  if (i < 0 || _items[size_t(i)].disabled) return;
  // The id is read before close(), because a popup_hide handler may change the items.
  const int id = _items[size_t(i)].id;
  close();
  index_pressed.emit(i);
  id_pressed.emit(id);
}

void PopupMenu::_draw(render::Canvas& canvas) {
  get_theme_stylebox("panel")->draw(canvas, get_item_rect());
  render::TextStyle st;
  st.font = get_theme_font("font");
  st.size = get_theme_font_size("font_size");
  const float pad = float(get_theme_constant("item_h_padding"));
  for (int i = 0; i < item_count(); ++i) {
    const Item& it = _items[size_t(i)];
    Rect2 r = item_rect(i);
    if (it.separator) {
      canvas.draw_line({r.position.x + pad * 0.5f, r.center().y}, {r.end().x - pad * 0.5f, r.center().y},
                       get_theme_color("font_separator_color"), 1);
      continue;
    }
    if (i == _hover) get_theme_stylebox("hover")->draw(canvas, r);
    st.color = get_theme_color(it.disabled ? "font_disabled_color" : (i == _hover ? "font_hover_color" : "font_color"));
    render::LayoutOptions o;
    auto layout = render::layout_text(it.text, st, o);
    // Centres the text in its row, with the offset floored to a whole number: 17 high in a row of
    // 24 starts 3 down, not 3.5.
    render::draw_text(canvas, layout, {r.position.x + pad, r.position.y + std::floor((r.size.y - layout.height) * 0.5f)});
  }
}

}  // namespace torlune::ui
