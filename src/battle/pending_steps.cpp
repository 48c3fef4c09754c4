#include "battle/pending_steps.hpp"

#include "engine/scene_tree.hpp"

namespace torlune::battle {

std::uint32_t PendingSteps::_grow() {
  _slots.emplace_back();
  return static_cast<std::uint32_t>(_slots.size() - 1);
}

PendingSteps::Id PendingSteps::open() {
  const std::uint32_t slot = _take_slot();
  return _id(slot, _slots[slot].uses);
}

void PendingSteps::add(Id id, Step&& step) {
  const std::uint32_t head = _head(id);
  if (head == NONE || !step) return;
  ++_waiting;
  if (!_slots[head].step) {  // the group's first step takes the place opened for it
    _slots[head].step = std::move(step);
    return;
  }
  const std::uint32_t slot = _take_slot();  // may move the slots: look them up again below
  _slots[slot].step = std::move(step);
  Slot& first = _slots[head];
  _slots[first.last].next = slot;
  first.last = slot;
}

void PendingSteps::run(Id id) {
  // The group's slots are freed as its steps are taken out, the first at once (so the id has
  // run), the others as their turn comes: a step that adds steps never gets a slot still to run.
  std::uint32_t slot = _head(id);
  while (slot != NONE) {
    Slot& s = _slots[slot];
    const std::uint32_t next = s.next;
    const Step step = std::move(s.step);
    _free(slot);
    if (step) {
      --_waiting;
      step();  // may add steps and so move the slots
    }
    slot = next;
  }
}

void PendingSteps::run_after(engine::Node& owner, double seconds, Id id) {
  owner.tree().add_timer(&owner, seconds, engine::Repeat::No, [this, id] { run(id); });
}

void PendingSteps::after(engine::Node& owner, double seconds, Step&& step) {
  const std::uint32_t slot = _take_slot();
  if (step) ++_waiting;
  _slots[slot].step = std::move(step);
  run_after(owner, seconds, _id(slot, _slots[slot].uses));
}

}  // namespace torlune::battle
