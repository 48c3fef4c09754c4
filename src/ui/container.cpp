#include "ui/container.hpp"

#include "engine/scene_tree.hpp"

namespace torlune::ui {

void Container::queue_sort() {
  if (_sort_queued) return;
  if (!tree_or_null()) return;  // laid out when it enters the tree
  _sort_queued = true;
  call_deferred([this] {
    if (_sort_queued) sort_now();
  });
}

void Container::sort_now() {
  _update_rect();  // grow to a minimum that changed since
  // Cleared after growing: the resize would queue this very sort again. What the children do
  // while they are placed may still queue the next one.
  _sort_queued = false;
  _sort();
  sort_children.emit();
}

std::vector<Control*> Container::layout_children() const {
  std::vector<Control*> out;
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get()); ctl && ctl->is_visible()) out.push_back(ctl);
  return out;
}

void Container::fit_child(Control* child, Rect2 rect) {
  const Vec2 min = child->get_combined_minimum_size();
  Rect2 r = rect;
  auto place = [](std::uint8_t flags, float min_len, float& pos, float& len) {
    if (flags & size_flags::FILL) return;
    float used = std::min(min_len, len);
    if (flags & size_flags::SHRINK_CENTER) pos += std::floor((len - used) * 0.5f);
    else if (flags & size_flags::SHRINK_END) pos += len - used;
    len = used;
  };
  place(child->h_size_flags(), min.x, r.position.x, r.size.x);
  place(child->v_size_flags(), min.y, r.position.y, r.size.y);
  fit_child_in_rect(child, r);
}

}  // namespace torlune::ui
