/*
 * Keeps the item list in the button and copies it into a PopupMenu whenever the list opens. A
 * press leads to show_popup(), and the menu's index_pressed comes back through select() before
 * item_selected goes out. Both lists hold separators at the same places, so an index means the
 * same item in each.
 */
#include "ui/option_button.hpp"

#include <cmath>

#include "ui/gui.hpp"

namespace torlune::ui {

OptionButton::OptionButton(std::string name) : Button({}, std::move(name)) {
  set_text_alignment(render::HAlign::Left);
  pressed.connect(this, [this] { show_popup(); });
}

void OptionButton::_exit_tree() {
  // The menu hangs on the overlay, not below this button, so it has to be freed here; a later
  // show_popup() builds a new one.
  if (auto* p = _popup.get()) p->queue_free();
  _popup.reset();
}

void OptionButton::add_item(std::string text, int id) {
  PopupMenu::Item it;
  it.text = std::move(text);
  // Separators count too: after one item and one separator, the next default id is 2.
  it.id = id < 0 ? int(_items.size()) : id;
  _items.push_back(std::move(it));
  // With nothing chosen, a newly added item becomes the choice, and item_selected stays silent.
  if (_selected < 0) select(int(_items.size()) - 1);
}

void OptionButton::add_separator() {
  PopupMenu::Item it;
  it.separator = true;
  it.disabled = true;
  _items.push_back(it);
}

void OptionButton::clear() {
  _items.clear();
  select(-1);
}

void OptionButton::set_item_disabled(int i, bool disabled) {
  if (i >= 0 && i < item_count()) _items[size_t(i)].disabled = disabled;
}
void OptionButton::set_item_tooltip(int i, std::string tooltip) {
  if (i >= 0 && i < item_count()) _items[size_t(i)].tooltip = std::move(tooltip);
}
void OptionButton::set_item_text(int i, std::string text) {
  if (i < 0 || i >= item_count()) return;
  _items[size_t(i)].text = std::move(text);
  if (i == _selected) set_text(_items[size_t(i)].text);
}

void OptionButton::select(int index) {
  // Out-of-range indices and separators clear the choice and the label. A disabled item can still
  // be selected by code.
  if (index < 0 || index >= item_count() || _items[size_t(index)].separator) {
    _selected = -1;
    set_text({});
    return;
  }
  _selected = index;
  set_text(_items[size_t(index)].text);
}

int OptionButton::selected_id() const { return _selected < 0 ? -1 : _items[size_t(_selected)].id; }

void OptionButton::show_popup() {
  if (!tree_or_null() || _items.empty()) return;
  PopupMenu* p = _popup.get();
  if (!p) {
    p = Gui::of(tree()).overlay().make_child<PopupMenu>(std::string(name()) + "Popup");
    // The list lives on the overlay, outside this tree branch: it takes the nearest theme along.
    for (engine::Node* n = this; n; n = n->get_parent())
      if (auto* c = dynamic_cast<Control*>(n); c && c->theme()) {
        p->set_theme(c->theme());
        break;
      }
    p->index_pressed.connect(this, [this](int i) {
      select(i);
      item_selected.emit(i);
    });
    _popup = p;
  }
  // Refilling at each opening picks up items, texts and disabled states changed since the last
  // one.
  p->clear();
  for (size_t i = 0; i < _items.size(); ++i) {
    const auto& it = _items[i];
    if (it.separator) {
      p->add_separator();
      continue;
    }
    p->add_item(it.text, it.id);
    p->set_item_disabled(int(i), it.disabled);
    p->set_item_tooltip(int(i), it.tooltip);
  }
  Rect2 g = global_rect();
  // The list opens at the button's bottom left corner, at least as wide as the button.
  p->popup({g.position.x, g.end().y}, g.size.x);
}

float OptionButton::_trailing_room() const { return float(get_theme_constant("arrow_margin")) + 12; }

void OptionButton::_draw_extra(render::Canvas& canvas, const Rect2& content) {
  // A small downward triangle at the right.
  const float w = 10, h = 6;
  Vec2 c{content.end().x - w * 0.5f, content.center().y};
  const Vec2 pts[3] = {{c.x - w * 0.5f, c.y - h * 0.5f}, {c.x + w * 0.5f, c.y - h * 0.5f}, {c.x, c.y + h * 0.5f}};
  canvas.draw_colored_polygon(pts, get_theme_color("arrow_color"));
}

}  // namespace torlune::ui
