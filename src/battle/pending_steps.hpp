#pragma once
// The timed steps of one fight waiting for their moment. Each group of steps waits here under an
// id and the engine's timer carries only this queue and the id, a callback small enough to need no
// allocation; the steps themselves keep their captures inline (see InlineFunction). A timer that
// is dropped with its owner leaves its steps here until the fight's context goes.
//
// The steps sit in a pool of slots that is reused as groups run, so a fight's steady stream of
// steps allocates nothing once the pool has grown; a group is a chain of slots, found by its id at
// once (no search).
#include <cstdint>
#include <vector>

#include "battle/inline_function.hpp"

namespace torlune::engine {
class Node;
}

namespace torlune::battle {

class PendingSteps {
 public:
  // A group's id: its first slot and that slot's use count, so an id that has run never finds a
  // later group in the same slot.
  using Id = std::uint64_t;

  PendingSteps() = default;
  PendingSteps(const PendingSteps&) = delete;
  PendingSteps& operator=(const PendingSteps&) = delete;

  // A fresh id for a group of steps that run together.
  Id open();
  // Adds a step to a group that has not run yet (a group that has run takes no more steps).
  void add(Id id, Step&& step);
  // Runs every step waiting under `id` in the order they were added, and forgets them (running it
  // again does nothing). Steps may add steps (and run other ids) while they run.
  void run(Id id);
  // Runs the steps of `id` after `seconds` of game time, on a timer of `owner` (dropped with it).
  void run_after(engine::Node& owner, double seconds, Id id);
  // Runs `step` after `seconds` of game time, on a timer of `owner`.
  void after(engine::Node& owner, double seconds, Step&& step);

  // Steps waiting.
  std::size_t size() const { return _waiting; }

 private:
  static constexpr std::uint32_t NONE = UINT32_MAX;
  struct Slot {
    Step step;
    std::uint32_t next = NONE;  // the group's next step
    std::uint32_t last = NONE;  // the group's last step (kept by its first slot)
    std::uint32_t uses = 0;     // bumped each time the slot is freed
    bool open = false;          // holds a group's step (or a fresh group's place)
  };
  static Id _id(std::uint32_t slot, std::uint32_t uses) { return static_cast<Id>(uses) << 32 | slot; }
  // The first slot of the group `id`, NONE once it has run.
  std::uint32_t _head(Id id) const {
    const auto slot = static_cast<std::uint32_t>(id);
    return slot < _slots.size() && _slots[slot].open && _slots[slot].uses == static_cast<std::uint32_t>(id >> 32)
               ? slot
               : NONE;
  }
  std::uint32_t _take_slot() {
    std::uint32_t slot = _free_head;
    if (slot == NONE) {
      slot = _grow();
    } else {
      _free_head = _slots[slot].next;
    }
    Slot& s = _slots[slot];
    s.next = NONE;
    s.last = slot;
    s.open = true;
    return slot;
  }
  std::uint32_t _grow();  // a new slot at the end
  void _free(std::uint32_t slot) {
    Slot& s = _slots[slot];  // its step has been taken out
    s.open = false;
    ++s.uses;
    s.next = _free_head;
    _free_head = slot;
  }

  std::vector<Slot> _slots;
  std::uint32_t _free_head = NONE;  // the free slots are chained through `next`
  std::size_t _waiting = 0;
};

}  // namespace torlune::battle
