#pragma once
// Signal<Args...>: a list of callbacks fired by `emit`.
//
//   button->pressed.connect(this, [this] { _on_start(); });   // dies with `this`
//   auto c = backend.save_updated.connect([](const json& s) { ... });  c.disconnect();
//   hero_died.connect_once(this, [this](int id) { ... });
//   auto [a, b] = co_await two_arg_signal;                      // inside a Task
//
// Emission is safe against anything the callbacks do: disconnecting (themselves or others),
// connecting (new slots hear the next emission), emitting again, or freeing the owner node.
// A connection bound to an owner node is skipped once the node is queued for deletion and removed
// once it is destroyed, so a freed window never receives a call.
// A callback may take the signal's arguments or none at all.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/connection.hpp"
#include "engine/node_ref.hpp"
#include "engine/waker.hpp"

namespace torlune::engine {

template <class... Args>
class Signal;

namespace detail {

template <class... Args>
struct SignalResult {
  using type = std::tuple<std::decay_t<Args>...>;
};
template <>
struct SignalResult<> {
  using type = void;
};
template <class A>
struct SignalResult<A> {
  using type = std::decay_t<A>;
};

template <class... Args>
class SignalAwaiter;

// Room for one element inside the object that owns a vector, so a signal's first slot needs no
// allocation of its own (most signals never get a second).
template <class T>
struct InlineRoom {
  alignas(T) unsigned char bytes[sizeof(T)];
  bool used = false;
};

// Hands the room to the first allocation of a single element, everything else to the heap.
template <class T>
class FirstInRoomAllocator {
 public:
  using value_type = T;
  explicit FirstInRoomAllocator(InlineRoom<T>* room) : _room(room) {}
  template <class U>
  FirstInRoomAllocator(const FirstInRoomAllocator<U>&) {}  // NOLINT: a rebound copy uses the heap only

  T* allocate(std::size_t n) {
    if (n == 1 && _room != nullptr && !_room->used) {
      _room->used = true;
      return reinterpret_cast<T*>(_room->bytes);
    }
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    if (_room != nullptr && p == reinterpret_cast<T*>(_room->bytes)) {
      _room->used = false;
      return;
    }
    std::allocator<T>().deallocate(p, n);
  }
  friend bool operator==(const FirstInRoomAllocator& a, const FirstInRoomAllocator& b) { return a._room == b._room; }

 private:
  template <class U>
  friend class FirstInRoomAllocator;
  InlineRoom<T>* _room = nullptr;
};

}  // namespace detail

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  using Result = typename detail::SignalResult<Args...>::type;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() {
    if (!_s) return;
    if (_s->emitting > 0) {  // destroyed by one of its own callbacks: the emission finishes safely
      for (auto& slot : _s->slots) slot.dead = true;
      _s->pending.clear();
    } else {
      _s->slots.clear();
      _s->pending.clear();
    }
  }

  // Bound to `owner`: never called after the owner is queued for deletion or freed.
  template <class F>
  Connection connect(Node* owner, F&& fn) {
    return _connect(NodeRef(owner), true, false, std::forward<F>(fn));
  }
  template <class F>
  Connection connect_once(Node* owner, F&& fn) {
    return _connect(NodeRef(owner), true, true, std::forward<F>(fn));
  }
  // Not bound to a node: lives until disconnected or the signal goes away.
  template <class F>
  Connection connect(F&& fn) {
    return _connect(NodeRef(), false, false, std::forward<F>(fn));
  }
  template <class F>
  Connection connect_once(F&& fn) {
    return _connect(NodeRef(), false, true, std::forward<F>(fn));
  }

  template <class... A>
  [[gnu::always_inline]] void emit(A&&... args) {
    // With no slot nothing runs. `pending` needs no look: it fills only during an emission, and
    // `slots` loses entries only between emissions, so while `pending` holds some, `slots` does too.
    // Kept inline: hot loops emit to signals that mostly nobody hears.
    if (_s && !_s->slots.empty()) _emit(args...);
  }

  // Live connections (owners alive, not disconnected).
  std::size_t connection_count() const {
    if (!_s) return 0;
    std::size_t n = 0;
    for (const auto* v : {&_s->slots, &_s->pending})
      for (const auto& slot : *v)
        if (!slot.dead && (!slot.owned || slot.owner.alive())) ++n;
    return n;
  }
  bool has_connections() const { return connection_count() > 0; }
  void disconnect_all() {
    if (!_s) return;
    for (auto* v : {&_s->slots, &_s->pending})
      for (auto& slot : *v) slot.dead = true;
    _s->dirty = true;
    if (_s->emitting == 0) _s->compact();
  }

  detail::SignalAwaiter<Args...> operator co_await() { return detail::SignalAwaiter<Args...>(*this); }

 private:
  struct Slot {
    Fn fn;
    NodeRef owner;
    std::uint32_t id = 0;
    bool owned = false;
    bool once = false;
    bool dead = false;
  };
  struct State final : detail::SignalState {
    using SlotList = std::vector<Slot, detail::FirstInRoomAllocator<Slot>>;
    detail::InlineRoom<Slot> first_slot;  // before `slots`, which uses it
    SlotList slots{detail::FirstInRoomAllocator<Slot>(&first_slot)};
    // Connected during an emission; joins after it.
    SlotList pending{detail::FirstInRoomAllocator<Slot>(nullptr)};
    std::uint32_t next_id = 1;
    int emitting = 0;
    bool dirty = false;

    Slot* find(std::uint32_t id) {
      for (auto* v : {&slots, &pending})
        for (auto& slot : *v)
          if (slot.id == id) return &slot;
      return nullptr;
    }
    void disconnect(std::uint32_t id) override {
      if (Slot* slot = find(id)) {
        slot->dead = true;
        dirty = true;
        if (emitting == 0) compact();
      }
    }
    bool connected(std::uint32_t id) const override {
      for (const auto* v : {&slots, &pending})
        for (const auto& slot : *v)
          if (slot.id == id) return !slot.dead && (!slot.owned || slot.owner.alive());
      return false;
    }
    void compact() {
      if (dirty) {
        std::erase_if(slots, [](const Slot& s) { return s.dead || (s.owned && !s.owner.get()); });
        dirty = false;
      }
      if (!pending.empty()) {
        for (auto& p : pending)
          if (!p.dead) slots.push_back(std::move(p));
        pending.clear();
      }
    }
  };

  template <class... A>
  [[gnu::noinline]] void _emit(A&... args) {
    std::shared_ptr<State> s = _s;  // a callback may destroy the signal itself
    ++s->emitting;
    const std::size_t n = s->slots.size();
    for (std::size_t i = 0; i < n; ++i) {
      Slot& slot = s->slots[i];
      if (slot.dead) continue;
      if (slot.owned && !slot.owner.alive()) {
        slot.dead = true;
        s->dirty = true;
        continue;
      }
      if (slot.once) {
        slot.dead = true;
        s->dirty = true;
      }
      slot.fn(args...);
    }
    if (--s->emitting == 0) s->compact();
  }

  template <class F>
  Connection _connect(NodeRef owner, bool owned, bool once, F&& fn) {
    if (!_s) _s = std::make_shared<State>();
    if (owned && !owner.alive()) return {};
    // Drop slots of freed owners now and then, so a long-lived signal does not collect them.
    if (_s->emitting == 0 && _s->slots.size() >= 8 && (_s->slots.size() & 7) == 0) {
      _s->dirty = true;
      _s->compact();
    }
    Slot slot;
    if constexpr (std::is_invocable_v<F&, Args&...>) {
      slot.fn = std::forward<F>(fn);
    } else {
      static_assert(std::is_invocable_v<F&>, "callback must take the signal's arguments or none");
      slot.fn = [f = std::forward<F>(fn)](const std::decay_t<Args>&...) mutable { f(); };
    }
    slot.owner = std::move(owner);
    slot.owned = owned;
    slot.once = once;
    slot.id = _s->next_id++;
    std::uint32_t id = slot.id;
    (_s->emitting > 0 ? _s->pending : _s->slots).push_back(std::move(slot));
    return Connection(std::weak_ptr<detail::SignalState>(_s), id);
  }

  std::shared_ptr<State> _s;
};

namespace detail {

// `co_await signal` inside a Task: resumes (in the frame loop) with the arguments of the next
// emission. The connection and the pending resume go away with the task's frame.
template <class... Args>
class SignalAwaiter {
 public:
  using Result = typename SignalResult<Args...>::type;
  using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;

  explicit SignalAwaiter(Signal<Args...>& signal) : _signal(&signal) {}
  SignalAwaiter(const SignalAwaiter&) = delete;
  SignalAwaiter& operator=(const SignalAwaiter&) = delete;
  ~SignalAwaiter() {
    _conn.disconnect();
    if (_tree) wake_release(*_tree, _wake);
  }

  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    Node* owner = h.promise().owner;
    _tree = owner ? tree_of(owner) : nullptr;
    if (!_tree) {
      log_await_outside_tree("a signal");
      return;
    }
    _wake = wake_create(*_tree, h, owner);
    _conn = _signal->connect_once([this](const std::decay_t<Args>&... args) {
      if constexpr (std::is_void_v<Result>) {
        _value = true;
      } else if constexpr (sizeof...(Args) == 1) {
        _value.emplace(args...);
      } else {
        _value.emplace(std::make_tuple(args...));
      }
      wake_schedule(*_tree, _wake);
    });
  }
  Result await_resume() {
    if constexpr (!std::is_void_v<Result>) return std::move(*_value);
  }

 private:
  Signal<Args...>* _signal;
  Connection _conn;
  SceneTree* _tree = nullptr;
  WakeId _wake;
  std::optional<Stored> _value;
};

}  // namespace detail
}  // namespace torlune::engine
