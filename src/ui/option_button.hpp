#pragma once
// OptionButton: a button showing the chosen item of a list, with a small arrow; pressing it opens
// the list (a PopupMenu on the GUI overlay) below the button. Choosing an item selects it and
// emits item_selected(index); select() by code does not emit.
#include "ui/button.hpp"
#include "ui/popup_menu.hpp"

namespace torlune::ui {

class OptionButton : public Button {
 public:
  explicit OptionButton(std::string name = {});
  std::string_view type_name() const override { return "OptionButton"; }
  std::vector<std::string_view> theme_types() const override { return {"OptionButton", "Button"}; }

  void add_item(std::string text, int id = -1);
  void add_separator();
  void clear();
  int item_count() const { return int(_items.size()); }
  const PopupMenu::Item& item(int index) const { return _items[size_t(index)]; }
  void set_item_disabled(int index, bool disabled);
  void set_item_tooltip(int index, std::string tooltip);
  void set_item_text(int index, std::string text);
  // -1 for none.
  void select(int index);
  int selected() const { return _selected; }
  int selected_id() const;
  // The list while open (null while closed).
  PopupMenu* get_popup() const { return _popup.get(); }
  void show_popup();

  engine::Signal<int> item_selected;

 protected:
  float _trailing_room() const override;
  void _draw_extra(render::Canvas& canvas, const Rect2& content) override;
  void _exit_tree() override;

 private:
  std::vector<PopupMenu::Item> _items;
  int _selected = -1;
  engine::Ref<PopupMenu> _popup;
};

}  // namespace torlune::ui
