#pragma once
// The timed steps of one fight waiting for their moment. Each group of steps waits here under an
// id and the engine's timer carries only this queue and the id, a callback small enough to need no
// allocation; the steps themselves keep their captures inline (see InlineFunction). A timer that
// is dropped with its owner leaves its steps here until the fight's context goes.
//
// The steps sit in a pool of slots that is reused as groups run, so a fight's steady stream of
// steps allocates nothing once the pool has grown; a group is a chain of slots, found by its id at
// once (no search). The pool grows by blocks that never move, so a step is made in its slot and
// runs there: nothing is moved on the way in or out, even when a running step grows the pool.
#include <cstdint>
#include <memory>
#include <utility>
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
  Id open() {
    const std::uint32_t slot = _take_slot();
    return _id(slot, _at(slot).uses);
  }
  // Adds a step (anything a Step is made from; an empty one is ignored) to a group that has not
  // run yet (a group that has run takes no more steps).
  template <class F>
  void add(Id id, F&& step) {
    const std::uint32_t head = _head(id);
    if (head == NONE) return;
    Slot& first = _at(head);
    if (!first.step) {  // the group's first step takes the place opened for it
      first.step.emplace(std::forward<F>(step));
      if (first.step) ++_waiting;
      return;
    }
    const std::uint32_t slot = _take_slot();
    Slot& s = _at(slot);
    s.step.emplace(std::forward<F>(step));
    if (!s.step) {
      _free(slot);
      return;
    }
    ++_waiting;
    _at(first.last).next = slot;
    first.last = slot;
  }
  // Runs every step waiting under `id` in the order they were added, and forgets them (running it
  // again does nothing). Steps may add steps (and run other ids) while they run.
  void run(Id id);
  // Runs the steps of `id` after `seconds` of game time, on a timer of `owner` (dropped with it).
  void run_after(engine::Node& owner, double seconds, Id id);
  // Runs `step` after `seconds` of game time, on a timer of `owner`.
  template <class F>
  void after(engine::Node& owner, double seconds, F&& step) {
    const std::uint32_t slot = _take_slot();
    Slot& s = _at(slot);
    s.step.emplace(std::forward<F>(step));
    if (s.step) ++_waiting;
    run_after(owner, seconds, _id(slot, s.uses));
  }

  // Steps waiting.
  std::size_t size() const { return _waiting; }

 private:
  static constexpr std::uint32_t NONE = UINT32_MAX;
  static constexpr std::uint32_t BLOCK_BITS = 4;  // a fight seldom has more than a few groups waiting
  static constexpr std::uint32_t BLOCK = 1u << BLOCK_BITS;
  struct Slot {
    Step step;
    std::uint32_t next = NONE;  // the group's next step
    std::uint32_t last = NONE;  // the group's last step (kept by its first slot)
    std::uint32_t uses = 0;     // bumped each time the slot is freed
    bool open = false;          // holds a group's step (or a fresh group's place)
  };
  static Id _id(std::uint32_t slot, std::uint32_t uses) { return static_cast<Id>(uses) << 32 | slot; }
  Slot& _at(std::uint32_t slot) { return _blocks[slot >> BLOCK_BITS][slot & (BLOCK - 1)]; }
  const Slot& _at(std::uint32_t slot) const { return _blocks[slot >> BLOCK_BITS][slot & (BLOCK - 1)]; }
  // The first slot of the group `id`, NONE once it has run.
  std::uint32_t _head(Id id) const {
    const auto slot = static_cast<std::uint32_t>(id);
    if (slot >= _made) return NONE;
    const Slot& s = _at(slot);
    return s.open && s.uses == static_cast<std::uint32_t>(id >> 32) ? slot : NONE;
  }
  std::uint32_t _take_slot() {
    std::uint32_t slot = _free_head;
    if (slot == NONE) {
      slot = _grow();
    } else {
      _free_head = _at(slot).next;
    }
    Slot& s = _at(slot);
    s.next = NONE;
    s.last = slot;
    s.open = true;
    return slot;
  }
  std::uint32_t _grow();  // a new slot at the end
  // Closes the slot (an id naming it has run) without giving it back yet.
  void _close(Slot& s) {
    s.open = false;
    ++s.uses;
  }
  void _give_back(Slot& s, std::uint32_t slot) {
    s.next = _free_head;
    _free_head = slot;
  }
  void _free(std::uint32_t slot) {
    Slot& s = _at(slot);  // its step is empty
    _close(s);
    _give_back(s, slot);
  }

  std::vector<std::unique_ptr<Slot[]>> _blocks;
  std::uint32_t _made = 0;          // slots in the blocks so far
  std::uint32_t _free_head = NONE;  // the free slots are chained through `next`
  std::size_t _waiting = 0;
};

}  // namespace torlune::battle
