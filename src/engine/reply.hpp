#pragma once
// Reply<T>: a value that arrives later, completed on the main thread (a backend answer).
//
//   Reply<RpcResult> Backend::start_stage(...) {
//     Reply<RpcResult> reply;
//     _http.post(..., [reply](RpcResult r) mutable { reply.resolve(std::move(r)); });  // main thread
//     return reply;
//   }
//   RpcResult r = co_await backend.start_stage(id);       // in a Task: resumes in the frame loop
//   backend.start_stage(id).then(this, [this](const RpcResult& r) { ... });  // owner-bound
//
// Copies share one state. The first `resolve` wins; later ones are ignored. Awaiting a resolved
// reply does not suspend. A reply that is never resolved leaves its awaiting task suspended until
// its node goes, so producers must always answer (with an error value on failure).
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/node_ref.hpp"
#include "engine/waker.hpp"

namespace torlune::engine {

template <class T>
class Reply {
  struct Waiter {
    SceneTree* tree = nullptr;
    detail::WakeId wake;
  };
  struct Callback {
    NodeRef owner;
    bool owned;
    std::function<void(const T&)> fn;
  };
  struct State {
    std::optional<T> value;
    std::vector<Waiter*> waiters;
    std::vector<Callback> callbacks;
  };

 public:
  Reply() : _s(std::make_shared<State>()) {}
  static Reply resolved(T value) {
    Reply r;
    r.resolve(std::move(value));
    return r;
  }

  // Main thread only (worker threads hand over through platform::MainQueue first).
  void resolve(T value) {
    if (_s->value) return;
    _s->value.emplace(std::move(value));
    auto waiters = std::move(_s->waiters);
    _s->waiters.clear();
    for (Waiter* w : waiters) wake_schedule(*w->tree, w->wake);
    auto callbacks = std::move(_s->callbacks);
    _s->callbacks.clear();
    for (auto& c : callbacks)
      if (!c.owned || c.owner.alive()) c.fn(*_s->value);
  }
  bool ready() const { return _s->value.has_value(); }
  const T& value() const { return *_s->value; }

  // Calls `fn` when resolved (at once when it already is), unless `owner` went first.
  template <class F>
  void then(Node* owner, F&& fn) {
    if (_s->value) {
      if (!owner || NodeRef(owner).alive()) fn(*_s->value);
      return;
    }
    _s->callbacks.push_back(Callback{NodeRef(owner), owner != nullptr, std::forward<F>(fn)});
  }

  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<State> s) : _s(std::move(s)) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    ~Awaiter() {
      if (_w.tree) {
        std::erase(_s->waiters, &_w);
        wake_release(*_w.tree, _w.wake);
      }
    }
    bool await_ready() const noexcept { return _s->value.has_value(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      Node* owner = h.promise().owner;
      _w.tree = owner ? detail::tree_of(owner) : nullptr;
      if (!_w.tree) {
        detail::log_await_outside_tree("a reply");
        return;
      }
      _w.wake = detail::wake_create(*_w.tree, h, owner);
      _s->waiters.push_back(&_w);
    }
    T await_resume() { return *_s->value; }

   private:
    std::shared_ptr<State> _s;
    Waiter _w;
  };
  Awaiter operator co_await() const { return Awaiter(_s); }

 private:
  static void wake_schedule(SceneTree& tree, detail::WakeId id) { detail::wake_schedule(tree, id); }
  static void wake_release(SceneTree& tree, detail::WakeId id) { detail::wake_release(tree, id); }

  std::shared_ptr<State> _s;
};

}  // namespace torlune::engine
