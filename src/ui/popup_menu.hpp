#pragma once
// PopupMenu: a list of items (text, id, disabled, tooltip; separators) shown above everything
// until an item is chosen or the player presses outside it (Gui's popup rules: the outside press
// only closes the menu). Choosing happens on the release of a press that began on the menu, so
// the click that opened the menu never chooses. Emits id_pressed / index_pressed, then hides.
// Put it on the GUI overlay (Gui::overlay()) or any layer that is not clipped.
#include "ui/control.hpp"

namespace torlune::ui {

class PopupMenu : public Control {
 public:
  struct Item {
    std::string text;
    int id = -1;
    bool disabled = false;
    bool separator = false;
    std::string tooltip;
    json meta;
  };

  explicit PopupMenu(std::string name = {});
  std::string_view type_name() const override { return "PopupMenu"; }
  std::vector<std::string_view> theme_types() const override { return {"PopupMenu"}; }

  // id -1: the item's index.
  void add_item(std::string text, int id = -1);
  void add_separator();
  void clear();
  int item_count() const { return int(_items.size()); }
  const Item& item(int index) const { return _items[size_t(index)]; }
  void set_item_text(int index, std::string text);
  void set_item_disabled(int index, bool disabled);
  void set_item_tooltip(int index, std::string tooltip);
  void set_item_meta(int index, json meta);
  int index_of_id(int id) const;  // -1 when missing

  // Shows with the top-left at a canvas point (kept on the canvas), at least `min_width` wide.
  void popup(Vec2 canvas_pos, float min_width = 0);
  void popup_at_pointer();
  void close();
  bool is_open() const { return is_visible(); }
  int hovered_index() const { return _hover; }
  // The row of an item in local units.
  Rect2 item_rect(int index) const;

  void gui_input(InputEvent& event) override;
  std::string get_tooltip(Vec2 local) const override;
  engine::Signal<int> id_pressed;
  engine::Signal<int> index_pressed;
  engine::Signal<> popup_hide;

 protected:
  Vec2 _get_minimum_size() const override;
  void _draw(render::Canvas& canvas) override;

 private:
  float _row_height() const;
  float _row_h(int index) const;
  int _index_at(Vec2 local) const;
  void _changed();
  std::vector<Item> _items;
  int _hover = -1;
  bool _press_inside = false;
  bool _closing = false;
};

}  // namespace torlune::ui
