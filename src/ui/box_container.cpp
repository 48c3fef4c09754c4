/*
 * Measures and places children along one axis, with along() and across() letting the same code
 * serve rows and columns. _get_minimum_size adds up the children's minimums and gaps; _sort starts
 * from the same minimums, shares spare room among expanders, then hands each child its rectangle
 * through fit_child.
 */
#include "ui/box_container.hpp"

#include <algorithm>
#include <cmath>

namespace torlune::ui {

namespace {
float along(Vec2 v, bool vertical) { return vertical ? v.y : v.x; }
float across(Vec2 v, bool vertical) { return vertical ? v.x : v.y; }
}  // namespace

Vec2 BoxContainer::_get_minimum_size() const {
  float main = 0, cross = 0;
  auto kids = layout_children();
  for (Control* c : kids) {
    Vec2 m = c->get_combined_minimum_size();
    main += along(m, _vertical);
    cross = std::max(cross, across(m, _vertical));
  }
  // The guard matters because size() is unsigned: with no children, size() - 1 would wrap to a
  // huge number.
  if (kids.size() > 1) main += float(separation()) * float(kids.size() - 1);
  return _vertical ? Vec2{cross, main} : Vec2{main, cross};
}

void BoxContainer::_sort() {
  auto kids = layout_children();
  if (kids.empty()) return;
  const float sep = float(separation());
  const float total = along(size(), _vertical);
  const float cross = across(size(), _vertical);

  struct Slot {
    Control* c;
    float min, len;
    bool expand;
  };
  std::vector<Slot> slots;
  float min_sum = sep * float(kids.size() - 1);
  for (Control* c : kids) {
    float m = along(c->get_combined_minimum_size(), _vertical);
    bool ex = ((_vertical ? c->v_size_flags() : c->h_size_flags()) & size_flags::EXPAND) != 0;
    slots.push_back({c, m, m, ex});
    min_sum += m;
  }

  // Share out the spare room among the expanders; an expander whose share is under its minimum
  // keeps the minimum and the rest is shared again.
  float spare_total = total - min_sum;
  bool any_expand = false;
  for (auto& s : slots) any_expand |= s.expand;
  if (any_expand && spare_total > 0) {
    std::vector<Slot*> pool;
    float pool_min = 0;
    for (auto& s : slots)
      if (s.expand) {
        pool.push_back(&s);
        pool_min += s.min;
      }
    // The pool shares its own minimums plus the spare room. Take width 300, gaps of 10, a fixed
    // child of 50 and two expanders of equal ratio with minimums 150 and 20. The minimums and gaps
    // come to 240, so spare is 60 and room is 230. A share of 115 is under 150, so the first keeps
    // 150; room falls to 80 and the second gets all of it.
    float room = spare_total + pool_min;  // what the pool shares between them
    bool changed = true;
    while (changed && !pool.empty()) {
      changed = false;
      float ratio_sum = 0;
      for (Slot* s : pool) ratio_sum += s->c->stretch_ratio();
      // With no positive ratio there is nothing to divide by, so the expanders keep their
      // minimums.
      if (ratio_sum <= 0) break;
      for (size_t i = 0; i < pool.size(); ++i) {
        float share = room * pool[i]->c->stretch_ratio() / ratio_sum;
        if (share < pool[i]->min) {
          room -= pool[i]->min;
          pool.erase(pool.begin() + long(i));
          changed = true;
          // Room and ratio sum are both out of date after a removal, so the pass starts over. Each
          // repeat shrinks the pool by one, so the loop ends.
          break;
        }
      }
      if (!changed)
        for (Slot* s : pool) s->len = room * s->c->stretch_ratio() / ratio_sum;
    }
  }

  float used = sep * float(slots.size() - 1);
  for (auto& s : slots) used += s.len;
  float at = 0;
  // Alignment applies only when no expander can take up spare room. If the children need more than
  // the box has, the offset is negative: 130 centred in 100 starts at -15.
  if (!any_expand || spare_total <= 0) {
    if (_align == BoxAlignment::Center) at = std::floor((total - used) * 0.5f);
    else if (_align == BoxAlignment::End) at = total - used;
  }
  // Round the edges, not the lengths, so the row ends exactly where it should.
  for (auto& s : slots) {
    // Three children of 33.33 in 100 with no gap get edges 0, 33, 67 and 100, so widths of 33, 34
    // and 33 with no pixel lost.
    float from = std::round(at), to = std::round(at + s.len);
    Rect2 r = _vertical ? Rect2{0, from, cross, to - from} : Rect2{from, 0, to - from, cross};
    fit_child(s.c, r);
    at += s.len + sep;
  }
}

}  // namespace torlune::ui
