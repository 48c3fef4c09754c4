#include "ui_kit/virtual_list.hpp"

#include <algorithm>
#include <cmath>

#include "ui/scroll_container.hpp"

namespace torlune::ui_kit {

using engine::Vec2;

VirtualList::VirtualList(std::string name) : Control(std::move(name)) { set_mouse_filter(ui::MouseFilter::Ignore); }

VirtualList::~VirtualList() { _unhook(); }

void VirtualList::setup(int count, float row_height, float gap, Factory factory) {
  if (_set_up) return;  // set up once
  _set_up = true;
  _count = std::max(0, count);
  _row_height = std::max(1.0f, row_height);
  _gap = std::max(0.0f, gap);
  _factory = std::move(factory);
  // Hooked first: growing to the new height already asks which rows are in view.
  if (is_inside_tree()) _hook();
  update_minimum_size();
  refresh();
}

Vec2 VirtualList::_get_minimum_size() const {
  if (_count == 0) return {_min_width, 0};
  return {_min_width, float(_count) * pitch() - _gap};
}

void VirtualList::_enter_tree() {
  if (_set_up) _hook();
}

void VirtualList::_exit_tree() { _unhook(); }

void VirtualList::_on_resized() {
  for (auto& [index, ref] : _rows)
    if (auto* r = ref.get()) _place(index, r);
  refresh();
}

void VirtualList::_hook() {
  _unhook();
  // The list itself and every control up to its scroll area: a move of any of them moves the
  // list under the view (a heading above it rebuilt, the page laid out again, the area
  // scrolled), and a list hidden with its page builds its rows once the page shows again.
  for (engine::Node* n = this; n; n = n->get_parent()) {
    auto* c = dynamic_cast<ui::Control*>(n);
    if (!c) break;
    _hooks.push_back(c->item_rect_changed.connect(this, [this] { refresh(); }));
    _hooks.push_back(c->visibility_changed.connect(this, [this] { refresh(); }));
    if (auto* s = dynamic_cast<ui::ScrollContainer*>(c)) {
      _scroll = s;
      _hooks.push_back(s->scrolled.connect(this, [this](Vec2) { refresh(); }));
      break;
    }
  }
}

void VirtualList::_unhook() {
  for (engine::Connection& c : _hooks) c.disconnect();
  _hooks.clear();
  _scroll = nullptr;
}

std::pair<float, float> VirtualList::_view() const {
  // Outside a scroll area nothing hides a row.
  if (!_scroll) return {0, std::max(size().y, get_combined_minimum_size().y)};
  const float top = _scroll->global_position().y - global_position().y;
  return {top, top + _scroll->size().y};
}

std::pair<int, int> VirtualList::rows_in_view() const {
  if (_count == 0) return {-1, -1};
  const auto [top, bottom] = _view();
  const double step = pitch();
  if (bottom <= 0 || !std::isfinite(top) || !std::isfinite(bottom)) return {-1, -1};
  // Clamped before they turn into indices: a view far past either end stays in range.
  const double n = _count;
  const int first = int(std::clamp(std::floor(top / step), 0.0, n));
  // A row counts while any of it shows: the last row starting above the bottom edge.
  const int last = int(std::clamp(std::ceil(bottom / step), 0.0, n)) - 1;
  if (last < first) return {-1, -1};
  return {first, last};
}

bool VirtualList::_shown() const {
  // A list on its way out (a page being rebuilt hides and frees the old one) builds nothing.
  for (const engine::Node* n = this; n; n = n->get_parent()) {
    const auto* c = dynamic_cast<const ui::Control*>(n);
    if (!c) break;
    if (!c->is_visible() || c->is_queued_for_deletion()) return false;
    if (c == _scroll) break;
  }
  return true;
}

void VirtualList::refresh() {
  if (!_set_up || !is_inside_tree() || _refreshing || !_shown()) return;
  _refreshing = true;
  // A row taller than the pitch makes every row taller, which moves the range: go again.
  for (int round = 0; round < 4; ++round) {
    const float before = _row_height;
    int first = 0, last = -1;
    if (const auto [in_first, in_last] = rows_in_view(); in_first >= 0) {
      first = std::max(0, in_first - buffer);
      last = std::min(_count - 1, in_last + buffer);
    }
    for (auto it = _rows.begin(); it != _rows.end();) {
      if (it->first >= first && it->first <= last) {
        ++it;
        continue;
      }
      if (auto* c = it->second.get()) c->queue_free();
      it = _rows.erase(it);
    }
    for (int i = first; i <= last; ++i)
      if (!_rows.count(i)) _build(i);
    if (_row_height == before) break;
    for (auto& [index, ref] : _rows)
      if (auto* r = ref.get()) _place(index, r);
    update_minimum_size();
  }
  _refreshing = false;
}

void VirtualList::_build(int index) {
  auto made = _factory ? _factory(index) : nullptr;
  if (!made) {
    _rows[index] = nullptr;
    return;
  }
  ui::Control* row = add_child(std::move(made));
  _rows[index] = row;
  const Vec2 need = row->get_combined_minimum_size();
  if (need.y > _row_height) _row_height = need.y;
  if (need.x > _min_width) {
    _min_width = need.x;
    update_minimum_size();
  }
  _place(index, row);
}

void VirtualList::_place(int index, ui::Control* row) const {
  row->set_rect({0, float(index) * pitch(), size().x, _row_height});
}

void VirtualList::show_row(int index) {
  if (!_set_up || index < 0 || index >= _count || !_scroll) return;
  const auto [top, bottom] = _view();
  const float from = float(index) * pitch();
  const float to = from + _row_height;
  float shift = 0;
  if (from < top) shift = from - top;
  else if (to > bottom) shift = std::min(to - bottom, from - top);
  if (shift != 0) _scroll->set_v_scroll(_scroll->v_scroll() + shift);
  refresh();
}

std::vector<int> VirtualList::built_rows() const {
  std::vector<int> out;
  for (const auto& [index, ref] : _rows)
    if (ref.get()) out.push_back(index);
  return out;
}

ui::Control* VirtualList::row(int index) const {
  auto it = _rows.find(index);
  return it == _rows.end() ? nullptr : it->second.get();
}

int VirtualList::built_row_count() const { return int(built_rows().size()); }

}  // namespace torlune::ui_kit
