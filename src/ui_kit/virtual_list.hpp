#pragma once
// VirtualList: a column of rows of one height that lies anywhere inside a scroll area (the
// nearest ScrollContainer above it, however deep) and builds only the rows near the visible part
// of that area, plus `buffer` rows on each side, freeing the others as the view moves. It takes
// the height of all its rows, so the scroll bar and whatever follows the list sit where they
// would with every row built, and a page that scrolls as a whole (a heading, the list, a footer)
// keeps scrolling as one.
//
// Rows fill the list's width and are `row_height` high, `gap` apart. A row whose content needs
// more height than that makes every row that much taller (a longer translation, a larger font).
// The factory answers the row of an index (null leaves its place empty). Rows are never pooled:
// a row that comes back into range is built anew. Set up once; to show other data, build a new
// list (the scroll area keeps its offset, so the view stays where it was).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/connection.hpp"
#include "engine/node_ref.hpp"
#include "ui/control.hpp"

namespace torlune::ui {
class ScrollContainer;
}

namespace torlune::ui_kit {

class VirtualList : public ui::Control {
 public:
  using Factory = std::function<std::unique_ptr<ui::Control>(int index)>;

  explicit VirtualList(std::string name = {});
  ~VirtualList() override;
  std::string_view type_name() const override { return "VirtualList"; }

  int buffer = 2;

  void setup(int count, float row_height, float gap, Factory factory);

  int count() const { return _count; }
  float row_height() const { return _row_height; }
  float pitch() const { return _row_height + _gap; }
  bool is_set_up() const { return _set_up; }
  // The scroll area the list follows (null outside one).
  ui::ScrollContainer* scroll_area() const { return _scroll; }

  // Rows built now (ascending), and the row of an index (null when not built or left empty).
  std::vector<int> built_rows() const;
  ui::Control* row(int index) const;
  int built_row_count() const;
  // The first and last index wholly or partly in view (-1, -1 when none).
  std::pair<int, int> rows_in_view() const;

  // Scrolls the area just enough to show the row of `index` whole (and builds it).
  void show_row(int index);
  // Brings the built rows in line with the view (runs by itself on scroll, resize and layout).
  void refresh();

 protected:
  engine::Vec2 _get_minimum_size() const override;
  void _enter_tree() override;
  void _exit_tree() override;
  void _on_resized() override;

 private:
  void _hook();
  void _unhook();
  bool _shown() const;
  // The part of the list the scroll area shows, in the list's own units.
  std::pair<float, float> _view() const;
  void _build(int index);
  void _place(int index, ui::Control* row) const;

  int _count = 0;
  float _row_height = 40;
  float _gap = 0;
  float _min_width = 0;
  bool _set_up = false;
  bool _refreshing = false;
  Factory _factory;
  ui::ScrollContainer* _scroll = nullptr;
  std::vector<engine::Connection> _hooks;
  std::map<int, engine::Ref<ui::Control>> _rows;
};

}  // namespace torlune::ui_kit
