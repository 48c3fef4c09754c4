/*
 * Keeps the list of buttons that share a group and releases the others when one goes down. Members
 * are held through references that can turn null, so lookups skip empty ones and _remove clears
 * them out.
 */
#include "ui/button_group.hpp"

#include <algorithm>

#include "ui/base_button.hpp"

namespace torlune::ui {

BaseButton* ButtonGroup::pressed_button() const {
  for (const auto& m : _members)
    if (BaseButton* b = m.get(); b && b->is_pressed()) return b;
  return nullptr;
}

std::vector<BaseButton*> ButtonGroup::buttons() const {
  std::vector<BaseButton*> out;
  for (const auto& m : _members)
    if (BaseButton* b = m.get()) out.push_back(b);
  return out;
}

void ButtonGroup::_add(BaseButton* b) { _members.emplace_back(b); }

void ButtonGroup::_remove(BaseButton* b) {
  std::erase_if(_members, [b](const engine::Ref<BaseButton>& r) { return !r.get() || r.get() == b; });
}

void ButtonGroup::_went_down(BaseButton* b) {
  // Loops over the separate list from buttons(), so a toggled handler that changes the membership
  // does not disturb the loop.
  for (BaseButton* other : buttons())
    if (other != b && other->is_pressed()) other->set_pressed(false);
  pressed.emit(b);
}

}  // namespace torlune::ui
