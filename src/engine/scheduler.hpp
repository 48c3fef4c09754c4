#pragma once
// The tree's clocks and its deadline queue.
//
// Three clocks move together as real time passes:
//   Real            real seconds;
//   Game            real × time_scale, stopped while the tree is paused;
//   GameUnpausable  real × time_scale, running while paused (nodes that run when paused use it).
// Each entry (a timer callback or a task to resume) waits in a binary heap of its clock, ordered by
// deadline and then by creation (a repeat counts as created when it is rescheduled); `next_due_in` tells how much real time is left before the
// earliest entry of any clock, so the tree can split a frame at every deadline and run entries in
// exact order. Entries live in a slot pool of fixed-size chunks (addresses stay put while a
// callback adds entries), so a repeating timer or a task's wait allocates nothing once the pool has
// grown.
//
// The frame loop asks `next_due_in` several times between changes (once to size the frame, once
// more when the frame starts its time phase, once after the last timer of a span); the answer is
// kept until an entry is added, cancelled or fired, the clocks move or the rate changes.
#include <algorithm>
#include <array>
#include <coroutine>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/inline_function.hpp"
#include "engine/node_ref.hpp"

namespace torlune::engine {

enum class TimeBase : std::uint8_t { Game, GameUnpausable, Real };

// What a timer runs. A capture of up to four pointers (or a std::function handed on) is kept in
// the timer's slot; only bigger ones go to the heap.
using TimerCallback = core::InlineFunction<32>;

class Scheduler {
 public:
  struct Id {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t gen = 0;
    bool valid() const { return slot != UINT32_MAX; }
  };
  static constexpr double NEVER = std::numeric_limits<double>::infinity();

  // `interval` > 0 repeats (the next deadline is the previous one plus the interval, so repeats
  // never drift); a non-positive interval fires once. A timer with an owner is dropped once the
  // owner is queued for deletion or freed.
  // `fn` is anything a TimerCallback is made from; it is made in the entry's own slot.
  template <class F = TimerCallback>
  Id add(TimeBase base, double delay, double interval, Node* owner, F&& fn) {
    const std::uint32_t slot = _open(base, delay, interval, owner);
    Entry& e = _entry(slot);
    e.fn.emplace(std::forward<F>(fn));
    return Id{slot, e.gen};
  }
  // Resumes `h` once (a task's wait). `owner` is the task's node, checked before resuming.
  Id add_resume(TimeBase base, double delay, std::coroutine_handle<> h, Node* owner);
  bool cancel(Id id);
  bool active(Id id) const;
  double time_left(Id id) const;  // in the entry's own clock; 0 when inactive

  double now(TimeBase base) const { return _now[static_cast<int>(base)]; }
  void set_rate(bool paused, double time_scale) {
    _paused = paused;
    _scale = time_scale;
    _due_known = false;
  }
  bool paused() const { return _paused; }
  double time_scale() const { return _scale; }

  // Real seconds until the earliest live entry (NEVER when none can fall due: empty, or only
  // game-time entries while paused or at time scale 0).
  double next_due_in() {
    if (!_due_known) _compute_due();
    return _due;
  }
  // Real seconds until `clock_time` on `base` (NEVER when that clock stands still).
  double real_until(TimeBase base, double clock_time) const {
    double left = clock_time - now(base);
    if (base == TimeBase::Real) return left;
    if (_scale <= 0 || (base == TimeBase::Game && _paused)) return left <= 0 ? left : NEVER;
    return left / _scale;
  }
  // Moves every clock by `real` seconds.
  void advance(double real) {
    if (!(real > 0)) return;
    _due_known = false;
    _now[static_cast<int>(TimeBase::Real)] += real;
    _now[static_cast<int>(TimeBase::GameUnpausable)] += real * _scale;
    if (!_paused) _now[static_cast<int>(TimeBase::Game)] += real * _scale;
  }
  // Runs the one entry that is due now (earliest deadline, then creation order). False when none.
  // The callback may add or cancel entries.
  bool fire_next() {
    if (_heaps[1].empty() && _heaps[2].empty()) {
      // Only game time has entries (the usual case): no clocks to weigh against each other.
      const HeapItem* top = _top(0);
      double due = top ? real_until(TimeBase::Game, top->deadline) : NEVER;
      if (!(due <= SAME_INSTANT)) {
        // Nothing changed since this look: it answers next_due_in too.
        _due = due == NEVER ? NEVER : std::max(due, 0.0);
        _due_known = true;
        return false;
      }
      _due_known = false;
      _fire(0);
      return true;
    }
    return _fire_next_of_clocks();
  }
  // Deadlines closer than this (in real seconds) count as the same instant; creation order decides.
  static constexpr double SAME_INSTANT = 1e-9;
  std::size_t size() const { return _live; }
  std::uint64_t fired() const { return _fired; }

 private:
  struct Entry {
    TimerCallback fn;
    std::coroutine_handle<> resume;  // set: a task's wait
    NodeRef owner;                   // a timer's owner (empty: none)
    Node* task_owner = nullptr;
    double deadline = 0;
    double interval = 0;
    std::uint64_t seq = 0;  // of its item in the heap; 0 while the slot is free
    std::uint32_t gen = 0;
    TimeBase base = TimeBase::Game;
    bool used = false;
    bool firing = false;  // its callback is running from this slot
  };
  // An entry's place in the heap of its clock. The item is stale (its entry was cancelled, or the
  // slot went to another entry) when the entry's seq no longer matches.
  struct HeapItem {
    double deadline;
    std::uint64_t seq;
    std::uint32_t slot;
  };
  static bool _before(const HeapItem& a, const HeapItem& b) {
    return a.deadline < b.deadline || (a.deadline == b.deadline && a.seq < b.seq);
  }
  // The items of one clock's heap, in room that only grows: a push is a store (with growing out
  // of line), where a vector's push_back would be a call in each of the many places a timer is
  // added from.
  class HeapItems {
   public:
    bool empty() const { return _n == 0; }
    std::size_t size() const { return _n; }
    HeapItem& operator[](std::size_t i) { return _room[i]; }
    HeapItem& front() { return _room[0]; }
    HeapItem& back() { return _room[_n - 1]; }
    void push_back(const HeapItem& item) {
      if (_n == _room.size()) _grow();
      _room[_n++] = item;
    }
    void pop_back() { --_n; }

   private:
    [[gnu::noinline]] void _grow() { _room.resize(_room.empty() ? 16 : 2 * _room.size()); }
    std::vector<HeapItem> _room;
    std::size_t _n = 0;
  };
  static constexpr std::uint32_t CHUNK_BITS = 6;
  static constexpr std::uint32_t CHUNK = 1u << CHUNK_BITS;
  using Chunk = std::array<Entry, CHUNK>;

  Entry& _entry(std::uint32_t slot) { return (*_chunks[slot >> CHUNK_BITS])[slot & (CHUNK - 1)]; }
  const Entry& _entry(std::uint32_t slot) const { return (*_chunks[slot >> CHUNK_BITS])[slot & (CHUNK - 1)]; }
  std::uint32_t _alloc() {
    if (!_free_slots.empty()) {
      std::uint32_t s = _free_slots.back();
      _free_slots.pop_back();
      return s;
    }
    return _grow();
  }
  std::uint32_t _grow();  // a slot never handed out before
  // The slot of a new entry, queued, its callback still empty. Inline in every add(): a timer
  // is opened once per step of a fight, and the call cost as much as half of the work. A
  // template so that Node (whose slot the owner's reference reads) is needed only where it is used.
  template <class N>
  [[gnu::always_inline]] std::uint32_t _open(TimeBase base, double delay, double interval, N* owner) {
    const std::uint32_t slot = _alloc();
    Entry& e = _entry(slot);
    if (owner) e.owner = NodeRef(owner);
    e.base = base;
    e.deadline = now(base) + (delay >= 0 && delay < NEVER ? delay : 0);  // NaN, negative, infinite: 0
    e.interval = interval > 0 && interval < NEVER ? interval : 0;
    e.seq = ++_seq;
    e.used = true;
    ++_live;
    _due_known = false;
    _push(e, slot);
    return slot;
  }
  void _free(Entry& e, std::uint32_t slot);
  void _recycle(Entry& e, std::uint32_t slot);
  // The heaps are sifted by hand: the item moves into the hole once, at its final place.
  [[gnu::always_inline]] void _push(const Entry& e, std::uint32_t slot) {
    auto& heap = _heaps[static_cast<int>(e.base)];
    const HeapItem item{e.deadline, e.seq, slot};
    std::size_t i = heap.size();
    heap.push_back(item);
    while (i > 0) {
      std::size_t parent = (i - 1) / 2;
      if (!_before(item, heap[parent])) break;
      heap[i] = heap[parent];
      i = parent;
    }
    heap[i] = item;
  }
  void _pop(int base);
  // The live top of a heap or null. Cancelled entries leave stale items behind; only a heap that
  // holds some needs its top checked (and popped while stale).
  const HeapItem* _top(int base) {
    auto& heap = _heaps[base];
    if (heap.empty()) return nullptr;
    return _stale[base] == 0 ? &heap.front() : _drop_stale(base);
  }
  const HeapItem* _drop_stale(int base);
  bool _stale_item(const HeapItem& item) const { return _entry(item.slot).seq != item.seq; }
  void _compute_due();
  bool _fire_next_of_clocks();  // fire_next when more than one clock has entries
  void _fire(int base);

  std::vector<std::unique_ptr<Chunk>> _chunks;  // stable addresses: a callback may add entries while it runs
  std::uint32_t _slots = 0;                     // slots handed out so far
  std::vector<std::uint32_t> _free_slots;
  HeapItems _heaps[3];
  std::uint32_t _stale[3] = {0, 0, 0};  // items of cancelled entries still in each heap
  double _now[3] = {0, 0, 0};
  double _due = NEVER;  // next_due_in's answer while _due_known
  bool _due_known = true;
  std::uint64_t _seq = 0;
  std::uint64_t _fired = 0;
  std::size_t _live = 0;
  double _scale = 1.0;
  bool _paused = false;
};

}  // namespace torlune::engine
