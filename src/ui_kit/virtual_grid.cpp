/*
 * Turns a scroll position into a range of line numbers and keeps one map entry for each line in
 * that range. Setup fixes the counts, sizes the holder for the whole grid so the scroll range is
 * right before any cell exists, and connects scrolling and resizing to the refresh. The refresh
 * drops entries outside the range, then builds the missing ones through the factories. Lookups
 * read the same map, so they see only what the last refresh left there.
 */
#include "ui_kit/virtual_grid.hpp"

#include <algorithm>
#include <cmath>

namespace torlune::ui_kit {

using engine::Vec2;

VirtualGrid::VirtualGrid(std::string name) : ScrollContainer(std::move(name)) {}

int VirtualGrid::rows() const { return _columns > 0 ? (_total + _columns - 1) / _columns : 0; }

void VirtualGrid::setup(int count, int columns, Vec2 pitch, Factory factory, int min_rows, Factory blank_factory) {
  if (_holder) return;  // set up once
  _count = std::max(0, count);
  _columns = std::max(1, columns);
  _pitch = pitch;
  _factory = std::move(factory);
  _blank = std::move(blank_factory);
  auto holder = std::make_unique<ui::Control>("Holder");
  holder->set_mouse_filter(ui::MouseFilter::Ignore);
  if (horizontal) {
    set_horizontal_scroll_mode(ui::ScrollMode::Auto);
    set_vertical_scroll_mode(ui::ScrollMode::Disabled);
    _total = _count;
    holder->set_custom_minimum_size({std::max(float(_count) * pitch.x, 1.0f), pitch.y});
  } else {
    set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
    // Rounds up: 7 entries in 3 columns need 3 rows. With min_rows 4 the total is 12, so indices 7
    // to 11 go to the blank factory.
    const int needed = (_count + _columns - 1) / _columns;
    const int r = std::max(min_rows, needed);
    _total = r * _columns;
    holder->set_custom_minimum_size({float(_columns) * pitch.x, float(r) * pitch.y});
  }
  _holder = add_child(std::move(holder));
  scrolled.connect(this, [this](Vec2) { refresh(); });
  resized.connect(this, [this] { refresh(); });
  if (is_inside_tree()) call_deferred([this] { refresh(); });
}

void VirtualGrid::refresh() {
  if (!_holder || !is_inside_tree()) return;
  const float off = horizontal ? h_scroll() : v_scroll();
  const float view = horizontal ? size().x : size().y;
  const float step = std::max(1.0f, horizontal ? _pitch.x : _pitch.y);
  // An empty grid gives -1 here, so the range is empty and nothing is built.
  const int last_line = horizontal ? _count - 1 : rows() - 1;
  const int first = std::max(0, int(std::floor(off / step)) - buffer);
  const int last = std::min(last_line, int(std::floor((off + view) / step)) + buffer);
  for (auto it = _lines.begin(); it != _lines.end();) {
    if (it->first >= first && it->first <= last) {
      ++it;
      continue;
    }
    for (auto& [index, ref] : it->second)
      if (auto* c = ref.get()) c->queue_free();
    it = _lines.erase(it);
  }
  for (int line = first; line <= last; ++line)
    if (!_lines.count(line)) _build_line(line);
}

std::unique_ptr<ui::Control> VirtualGrid::_make(int index) {
  if (index < _count) return _factory ? _factory(index) : nullptr;
  return _blank ? _blank(index) : nullptr;
}

void VirtualGrid::_build_line(int line) {
  // The entry is made even if every factory call returns null, so a refresh does not ask again
  // while the line stays in range.
  auto& cells = _lines[line];
  auto place = [&](int index, Vec2 at) {
    auto made = _make(index);
    if (!made) return;
    made->set_position(at);
    cells.emplace_back(index, _holder->add_child(std::move(made)));
  };
  if (horizontal) {
    place(line, {float(line) * _pitch.x, 0});
    return;
  }
  for (int col = 0; col < _columns; ++col) {
    const int index = line * _columns + col;
    if (index >= _total) break;
    place(index, {float(col) * _pitch.x, float(line) * _pitch.y});
  }
}

std::vector<int> VirtualGrid::built_lines() const {
  std::vector<int> out;
  for (const auto& [line, cells] : _lines) out.push_back(line);
  return out;
}

ui::Control* VirtualGrid::cell(int index) const {
  const int line = horizontal ? index : index / _columns;
  auto it = _lines.find(line);
  if (it == _lines.end()) return nullptr;
  for (const auto& [i, ref] : it->second)
    if (i == index) return ref.get();
  return nullptr;
}

// Cells already gone or queued for deletion are left out.
int VirtualGrid::built_cell_count() const {
  int n = 0;
  for (const auto& [line, cells] : _lines)
    for (const auto& [i, ref] : cells)
      if (ref.get() && !ref.get()->is_queued_for_deletion()) ++n;
  return n;
}

}  // namespace torlune::ui_kit
