#pragma once
// A table of slots that weak references find their target through: a reference keeps a slot
// number and the slot's generation, and reads its target only while the generations match.
// Slot 0 is never handed out (it stands for "nothing"). A freed slot is cleared, its generation
// moves on (never back to 0) and it goes to the next holder. `Slot` is an aggregate with a
// `generation` field whose default state holds nothing.
#include <cstdint>
#include <vector>

namespace torlune::core {

template <class Slot>
struct SlotTable {
  std::vector<Slot> slots{Slot{}};
  std::vector<std::uint32_t> free;

  // A slot for a new holder, filled with `filled` (a reused slot keeps its generation, a new one
  // starts at 1). The slots may have moved afterwards: callers that keep `slots.data()` refresh it.
  std::uint32_t take(Slot filled) {
    if (free.empty()) {
      filled.generation = 1;
      slots.push_back(filled);
      return static_cast<std::uint32_t>(slots.size() - 1);
    }
    const std::uint32_t i = free.back();
    free.pop_back();
    filled.generation = slots[i].generation;
    slots[i] = filled;
    return i;
  }
  void release(std::uint32_t i) {
    std::uint32_t next = slots[i].generation + 1;
    slots[i] = Slot{};
    slots[i].generation = next == 0 ? 1 : next;
    free.push_back(i);
  }
};

}  // namespace torlune::core
