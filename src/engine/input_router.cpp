/*
 * Keeps one sorted handler list per stage and puts off structural changes while any stage runs.
 * Additions wait in _pending and removals only set a flag; _settle applies both once the outermost
 * run_stage ends. That keeps the index and references in its loop valid when a handler adds,
 * removes or runs another stage.
 */
#include "engine/input_router.hpp"

#include <algorithm>

#include "engine/input_event.hpp"
#include "engine/node.hpp"

namespace torlune::engine {

void InputRouter::_insert(Stage stage, Entry e) {
  auto& list = _stages[static_cast<int>(stage)];
  // Sorted: higher priority first, stable among equals.
  int p = e.priority;
  // Stops at the first strictly lower priority, so a new 3 goes after the existing 3s in 5, 3, 3,
  // 1.
  auto at = std::find_if(list.begin(), list.end(), [&](const Entry& o) { return o.priority < p; });
  list.insert(at, std::move(e));
}

InputRouter::HandlerId InputRouter::add_handler(Stage stage, Node* owner, Handler fn, int priority) {
  HandlerId id = _next++;
  // The owned flag separates a handler added without an owner, which stays, from one whose owner
  // has died.
  Entry e{id, priority, NodeRef(owner), owner != nullptr, std::move(fn), false};
  if (_running > 0) _pending.emplace_back(stage, std::move(e));  // joins after the running stage
  else _insert(stage, std::move(e));
  return id;
}

void InputRouter::remove_handler(HandlerId id) {
  for (auto& list : _stages)
    for (auto& e : list)
      if (e.id == id) {
        e.removed = true;  // safe while a stage runs (even from the handler itself): erased afterwards
        _dirty = true;
      }
  std::erase_if(_pending, [&](const auto& p) { return p.second.id == id; });
  if (_running == 0) _settle();
}

void InputRouter::_settle() {
  if (_dirty) {
    for (auto& l : _stages) std::erase_if(l, [](const Entry& e) { return e.removed; });
    _dirty = false;
  }
  auto pending = std::move(_pending);
  _pending.clear();
  // Inserted in the order they were added, which keeps ties in that order.
  for (auto& [stage, e] : pending) _insert(stage, std::move(e));
}

bool InputRouter::run_stage(Stage stage, InputEvent& event) {
  auto& list = _stages[static_cast<int>(stage)];
  ++_running;
  for (std::size_t i = 0; i < list.size() && !event.handled; ++i) {
    Entry& e = list[i];
    if (e.removed || !e.fn) continue;
    if (e.owned && !e.owner.alive()) {
      // Only flagged here, as erasing would shift the entries under the loop.
      e.removed = true;
      _dirty = true;
      continue;
    }
    e.fn(event);  // the list neither grows nor shrinks while a stage runs
  }
  // A nested run leaves the counter above zero, so the outer loop's list is untouched.
  if (--_running == 0) _settle();
  return event.handled;
}

std::size_t InputRouter::handler_count(Stage stage) const {
  std::size_t n = 0;
  for (const auto& e : _stages[static_cast<int>(stage)])
    if (!e.removed && e.fn && (!e.owned || e.owner.alive())) ++n;
  for (const auto& [s, e] : _pending)
    if (s == stage && e.fn) ++n;
  return n;
}

}  // namespace torlune::engine
