#include "engine/scheduler.hpp"

#include <algorithm>
#include <cmath>

#include "engine/node.hpp"

namespace torlune::engine {
namespace {
// Deadlines closer than this (in real seconds) count as the same instant; creation order decides.
constexpr double SAME_INSTANT = 1e-9;
}  // namespace

std::uint32_t Scheduler::_alloc() {
  if (!_free_slots.empty()) {
    std::uint32_t s = _free_slots.back();
    _free_slots.pop_back();
    return s;
  }
  if (_slots == _chunks.size() * CHUNK) _chunks.push_back(std::make_unique<Chunk>());
  return _slots++;
}

void Scheduler::_free(std::uint32_t slot) {
  Entry& e = _entry(slot);
  e.used = false;
  ++e.gen;
  --_live;
  if (!e.firing) _recycle(slot);  // else once the running callback returns
}

void Scheduler::_recycle(std::uint32_t slot) {
  Entry& e = _entry(slot);
  e.fn = nullptr;
  e.resume = {};
  e.owner.reset();
  e.task_owner = nullptr;
  _free_slots.push_back(slot);
}

void Scheduler::_push(std::uint32_t slot) {
  Entry& e = _entry(slot);
  auto& heap = _heaps[static_cast<int>(e.base)];
  heap.push_back(HeapItem{e.deadline, e.seq, slot, e.gen});
  std::push_heap(heap.begin(), heap.end(), Later{});
}

Scheduler::Id Scheduler::add(TimeBase base, double delay, double interval, Node* owner, std::function<void()>&& fn) {
  if (!std::isfinite(delay) || delay < 0) delay = 0;
  if (!std::isfinite(interval)) interval = 0;
  std::uint32_t slot = _alloc();
  Entry& e = _entry(slot);
  e.fn = std::move(fn);
  e.owned = owner != nullptr;
  if (owner) e.owner = NodeRef(owner);
  e.base = base;
  e.deadline = now(base) + delay;
  e.interval = interval > 0 ? interval : 0;
  e.seq = ++_seq;
  e.used = true;
  ++_live;
  _due_known = false;
  _push(slot);
  return Id{slot, e.gen};
}

Scheduler::Id Scheduler::add_resume(TimeBase base, double delay, std::coroutine_handle<> h, Node* owner) {
  if (!std::isfinite(delay) || delay < 0) delay = 0;
  std::uint32_t slot = _alloc();
  Entry& e = _entry(slot);
  e.resume = h;
  e.task_owner = owner;
  e.owned = false;
  e.base = base;
  e.deadline = now(base) + delay;
  e.interval = 0;
  e.seq = ++_seq;
  e.used = true;
  ++_live;
  _due_known = false;
  _push(slot);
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
  ++_stale[static_cast<int>(_entry(id.slot).base)];
  _free(id.slot);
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
    const Entry& e = _entry(top.slot);
    if (e.used && e.gen == top.gen) return &top;
    std::pop_heap(heap.begin(), heap.end(), Later{});
    heap.pop_back();
    --_stale[base];
  }
  return nullptr;
}

double Scheduler::real_until(TimeBase base, double clock_time) const {
  double left = clock_time - now(base);
  if (base == TimeBase::Real) return left;
  if (_scale <= 0 || (base == TimeBase::Game && _paused)) return left <= 0 ? left : NEVER;
  return left / _scale;
}

void Scheduler::_compute_due() {
  double best = NEVER;
  for (int b = 0; b < 3; ++b) {
    if (const HeapItem* top = _top(b)) best = std::min(best, real_until(static_cast<TimeBase>(b), top->deadline));
  }
  _due = best == NEVER ? NEVER : std::max(best, 0.0);
  _due_known = true;
}

void Scheduler::advance(double real) {
  if (!(real > 0)) return;
  _due_known = false;
  _now[static_cast<int>(TimeBase::Real)] += real;
  _now[static_cast<int>(TimeBase::GameUnpausable)] += real * _scale;
  if (!_paused) _now[static_cast<int>(TimeBase::Game)] += real * _scale;
}

bool Scheduler::fire_next() {
  // Candidates: the top of each clock that is due now.
  int pick = -1;
  std::uint64_t pick_seq = 0;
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
  _due_known = false;
  for (int b = 0; b < 3; ++b) {
    if (!tops[b] || due[b] > earliest + SAME_INSTANT) continue;
    if (pick < 0 || tops[b]->seq < pick_seq) {
      pick = b;
      pick_seq = tops[b]->seq;
    }
  }
  auto& heap = _heaps[pick];
  HeapItem item = heap.front();
  std::pop_heap(heap.begin(), heap.end(), Later{});
  heap.pop_back();
  Entry& e = _entry(item.slot);
  // The clock may lag the deadline by rounding; never let time run backwards for the callback.
  double& clock = _now[pick];
  if (clock < e.deadline) clock = e.deadline;
  ++_fired;

  if (e.resume) {
    std::coroutine_handle<> h = e.resume;
    Node* owner = e.task_owner;
    _free(item.slot);
    if (owner && owner->is_queued_for_deletion()) return true;  // the frame dies with the node
    h.resume();
    return true;
  }
  if (e.owned && !e.owner.alive()) {
    _free(item.slot);
    return true;
  }
  if (e.interval > 0) {
    // Reschedule before the call so that cancel() inside the callback works on this timer.
    e.deadline += e.interval;
    e.seq = ++_seq;
    _push(item.slot);
    e.firing = true;
    e.fn();
    e.firing = false;
    if (!e.used) _recycle(item.slot);  // cancelled by its own callback
    return true;
  }
  std::function<void()> fn = std::move(e.fn);
  _free(item.slot);
  fn();
  return true;
}

}  // namespace torlune::engine
