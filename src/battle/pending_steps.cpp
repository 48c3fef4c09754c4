#include "battle/pending_steps.hpp"

#include "engine/scene_tree.hpp"

namespace torlune::battle {

std::uint32_t PendingSteps::_grow() {
  if ((_made & (BLOCK - 1)) == 0) _blocks.push_back(std::make_unique<Slot[]>(BLOCK));
  return _made++;
}

void PendingSteps::run(Id id) {
  // Each slot is closed before its step runs (the first one so the id has run and the group
  // takes no more steps) and given back once the step is done: a step that adds steps never gets
  // the slot it runs in, nor one of its group still to run.
  std::uint32_t slot = _head(id);
  while (slot != NONE) {
    Slot& s = _at(slot);  // blocks never move: `s` holds while its step adds steps
    const std::uint32_t next = s.next;
    _close(s);
    if (s.step) {
      --_waiting;
      s.step();
      s.step.reset();
    }
    _give_back(s, slot);
    slot = next;
  }
}

void PendingSteps::run_after(engine::Node& owner, double seconds, Id id) {
  owner.tree().add_timer(&owner, seconds, engine::Repeat::No, [this, id] { run(id); });
}

}  // namespace torlune::battle
