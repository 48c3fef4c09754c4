#pragma once
// VirtualGrid: a scroll container that lays cells on a fixed grid and builds only the lines near
// the visible part (plus `buffer` lines on each side), freeing the others as the view moves.
// A line is a row of cells (vertical) or one cell (horizontal). The factory builds the cell of a
// real entry; the blank factory the filler of an index at or past the count. Cells are never
// pooled: a line that comes back into range is built anew. Set up once; to show other data,
// build a new grid.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/node_ref.hpp"
#include "ui/scroll_container.hpp"

namespace torlune::ui_kit {

class VirtualGrid : public ui::ScrollContainer {
 public:
  using Factory = std::function<std::unique_ptr<ui::Control>(int index)>;

  explicit VirtualGrid(std::string name = {});
  std::string_view type_name() const override { return "VirtualGrid"; }

  bool horizontal = false;  // set before setup
  int buffer = 2;

  void setup(int count, int columns, engine::Vec2 pitch, Factory factory, int min_rows = 0,
             Factory blank_factory = nullptr);

  int count() const { return _count; }
  int columns() const { return _columns; }
  int rows() const;
  int total_cells() const { return _total; }
  engine::Vec2 pitch() const { return _pitch; }
  ui::Control* holder() const { return _holder; }
  bool is_set_up() const { return _holder != nullptr; }

  // Lines built now (ascending), and the cell at an index (null when not built or left empty).
  std::vector<int> built_lines() const;
  ui::Control* cell(int index) const;
  int built_cell_count() const;

  // Brings the built lines in line with the view (runs on scroll and resize by itself).
  void refresh();

 private:
  void _build_line(int line);
  std::unique_ptr<ui::Control> _make(int index);

  int _count = 0;
  int _columns = 1;
  engine::Vec2 _pitch{80, 80};
  Factory _factory;
  Factory _blank;
  int _total = 0;
  ui::Control* _holder = nullptr;
  std::map<int, std::vector<std::pair<int, engine::Ref<ui::Control>>>> _lines;
};

}  // namespace torlune::ui_kit
