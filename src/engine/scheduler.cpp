#include "engine/scheduler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/node.hpp"

namespace torlune::engine {

std::uint32_t Scheduler::_grow() {
  if (_slots == _chunks.size() * CHUNK) _chunks.push_back(std::make_unique<Chunk>());
  return _slots++;
}

// The slot helpers are used only here; inline, they cost a timer a few calls less.

inline void Scheduler::_free(Entry& e, std::uint32_t slot) {
  e.used = false;
  e.seq = 0;  // an item still in a heap goes stale
  ++e.gen;
  --_live;
  if (!e.firing) _recycle(e, slot);  // else once the running callback returns
}

// A task's wait leaves its handle behind, to be cleared where it is taken.
inline void Scheduler::_recycle(Entry& e, std::uint32_t slot) {
  e.fn.reset();
  e.owner.reset();
  _free_slots.push_back(slot);
}

// Takes the top item out: the last one moves down from the top's place.
inline void Scheduler::_pop(int base) {
  auto& heap = _heaps[base];
  const HeapItem last = heap.back();
  heap.pop_back();
  const std::size_t n = heap.size();
  if (n == 0) return;
  std::size_t i = 0;
  for (;;) {
    std::size_t child = 2 * i + 1;
    if (child >= n) break;
    if (child + 1 < n && _before(heap[child + 1], heap[child])) ++child;
    if (!_before(heap[child], last)) break;
    heap[i] = heap[child];
    i = child;
  }
  heap[i] = last;
}

Scheduler::Id Scheduler::add_resume(TimeBase base, double delay, std::coroutine_handle<> h, Node* owner) {
  const std::uint32_t slot = _open(base, delay, 0, static_cast<Node*>(nullptr));
  Entry& e = _entry(slot);
  e.resume = h;
  e.task_owner = owner;
  return Id{slot, e.gen};
}

bool Scheduler::active(Id id) const {
  if (!id.valid() || id.slot >= _slots) return false;
  const Entry& e = _entry(id.slot);
  return e.used && e.gen == id.gen;
}

bool Scheduler::cancel(Id id) {
  if (!active(id)) return false;
  // A live entry always has its item in the heap of its clock; that item goes stale and is
  // dropped once it reaches the top.
  Entry& e = _entry(id.slot);
  ++_stale[static_cast<int>(e.base)];
  e.resume = {};
  e.task_owner = nullptr;
  _free(e, id.slot);
  _due_known = false;
  return true;
}

double Scheduler::time_left(Id id) const {
  if (!active(id)) return 0;
  const Entry& e = _entry(id.slot);
  return std::max(0.0, e.deadline - now(e.base));
}

const Scheduler::HeapItem* Scheduler::_drop_stale(int base) {
  auto& heap = _heaps[base];
  while (!heap.empty()) {
    const HeapItem& top = heap.front();
    if (!_stale_item(top)) return &top;
    _pop(base);
    --_stale[base];
  }
  return nullptr;
}

void Scheduler::_compute_due() {
  double best = NEVER;
  for (int b = 0; b < 3; ++b) {
    if (const HeapItem* top = _top(b)) best = std::min(best, real_until(static_cast<TimeBase>(b), top->deadline));
  }
  _due = best == NEVER ? NEVER : std::max(best, 0.0);
  _due_known = true;
}

bool Scheduler::_fire_next_of_clocks() {
  // Candidates: the top of each clock that is due now.
  double due[3];
  const HeapItem* tops[3];
  double earliest = NEVER;
  for (int b = 0; b < 3; ++b) {
    tops[b] = _top(b);
    due[b] = tops[b] ? real_until(static_cast<TimeBase>(b), tops[b]->deadline) : NEVER;
    if (due[b] <= SAME_INSTANT) earliest = std::min(earliest, due[b]);
  }
  if (earliest == NEVER) {
    // Nothing is due now, and nothing changed since the look above: it answers next_due_in too.
    double best = NEVER;
    for (int b = 0; b < 3; ++b) best = std::min(best, due[b]);
    _due = best == NEVER ? NEVER : std::max(best, 0.0);
    _due_known = true;
    return false;
  }
  int pick = -1;
  std::uint64_t pick_seq = 0;
  for (int b = 0; b < 3; ++b) {
    if (!tops[b] || due[b] > earliest + SAME_INSTANT) continue;
    if (pick < 0 || tops[b]->seq < pick_seq) {
      pick = b;
      pick_seq = tops[b]->seq;
    }
  }
  _due_known = false;
  _fire(pick);
  return true;
}

// Runs the entry at the top of heap `base`.
void Scheduler::_fire(int base) {
  const std::uint32_t slot = _heaps[base].front().slot;
  Entry& e = _entry(slot);
  // The clock may lag the deadline by rounding; never let time run backwards for the callback.
  double& clock = _now[base];
  if (clock < e.deadline) clock = e.deadline;
  ++_fired;
  _pop(base);

  if (e.resume) {
    std::coroutine_handle<> h = std::exchange(e.resume, {});
    Node* owner = std::exchange(e.task_owner, nullptr);
    _free(e, slot);
    if (owner && owner->is_queued_for_deletion()) return;  // the frame dies with the node
    h.resume();
    return;
  }
  if (!e.owner.empty() && !e.owner.alive()) {
    _free(e, slot);
    return;
  }
  e.firing = true;
  if (e.interval > 0) {
    // Reschedule before the call so that cancel() inside the callback works on this timer.
    e.deadline += e.interval;
    e.seq = ++_seq;
    _push(e, slot);
    e.fn();
    e.firing = false;
    if (!e.used) _recycle(e, slot);  // cancelled by its own callback
    return;
  }
  // A one-shot entry is over before its callback runs (its handle is inactive inside); the slot
  // waits for the callback to return before it is reused.
  _free(e, slot);
  e.fn();
  e.firing = false;
  _recycle(e, slot);
}

}  // namespace torlune::engine
