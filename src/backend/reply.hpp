#pragma once
// An answer that arrives later, on the main thread.
//
// `Reply<T>` is both the return type of the backend's asynchronous calls (they are coroutines
// that start at once) and something a caller can wait on:
//
//   RpcResult r = co_await backend.start_stage("1-4");   // inside any coroutine
//   backend.load_save().then([](const RpcResult& r) { ... });   // or with a callback
//
// Completion happens on the main thread (answers come through platform::MainQueue). A node's
// task (engine::Task) is woken through its scene tree, so it resumes at the tree's next safe
// point in the frame loop, and never once its node is freed or queued for deletion. The
// backend's own coroutines resume right where the answer is delivered. Either way a waiting
// coroutine that is destroyed before the answer comes is never resumed: its awaiter withdraws
// when the coroutine frame goes away.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/node_ref.hpp"
#include "engine/waker.hpp"

namespace torlune::backend {

template <typename T>
class Reply {
 public:
  struct State {
    std::optional<T> value;
    std::uint64_t next_id = 1;
    std::vector<std::pair<std::uint64_t, std::function<void(const T&)>>> waiters;

    void complete(T v) {
      if (value) return;
      value.emplace(std::move(v));
      auto list = std::move(waiters);
      waiters.clear();
      for (auto& w : list) w.second(*value);
    }
    std::uint64_t add(std::function<void(const T&)> fn) {
      const std::uint64_t id = next_id++;
      waiters.emplace_back(id, std::move(fn));
      return id;
    }
    void remove(std::uint64_t id) {
      std::erase_if(waiters, [id](const auto& w) { return w.first == id; });
    }
  };

  // A reply that is completed by hand (`complete`), for answers from callbacks.
  Reply() : _state(std::make_shared<State>()) {}
  static Reply ready(T value) {
    Reply r;
    r._state->complete(std::move(value));
    return r;
  }

  bool is_ready() const { return _state->value.has_value(); }
  // Only once ready.
  const T& value() const { return *_state->value; }
  void complete(T value) const { _state->complete(std::move(value)); }
  // Runs `fn` with the answer: at once when it is already here, else when it comes.
  void then(std::function<void(const T&)> fn) const {
    if (_state->value) {
      fn(*_state->value);
    } else {
      _state->add(std::move(fn));
    }
  }

  // The same, bound to a node: not called once the node is gone.
  void then(engine::Node* owner, std::function<void(const T&)> fn) const {
    then([ref = engine::NodeRef(owner), fn = std::move(fn)](const T& v) {
      if (ref.alive()) fn(v);
    });
  }

  // ---- waiting from a coroutine
  struct Awaiter {
    std::shared_ptr<State> state;
    std::uint64_t id = 0;
    engine::SceneTree* tree = nullptr;  // set while a node's task waits
    engine::detail::WakeId wake;

    explicit Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    ~Awaiter() {
      if (id != 0 && !state->value) state->remove(id);
      if (tree) engine::detail::wake_release(*tree, wake);
    }
    bool await_ready() const noexcept { return state->value.has_value(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
      if constexpr (requires { h.promise().owner; }) {
        // A node's task: wake it through its tree.
        engine::Node* owner = h.promise().owner;
        tree = owner ? engine::detail::tree_of(owner) : nullptr;
        if (!tree) {
          engine::detail::log_await_outside_tree("a backend reply");
          return;
        }
        wake = engine::detail::wake_create(*tree, h, owner);
        id = state->add([this](const T&) {
          id = 0;
          engine::detail::wake_schedule(*tree, wake);
        });
      } else {
        id = state->add([this, h](const T&) {
          id = 0;
          h.resume();
        });
      }
    }
    T await_resume() const {
      // Nobody else holds the answer (a reply waited on as a temporary, its call finished): it
      // is handed over rather than copied, so a long list arrives without a copy.
      if (state.use_count() == 1) return std::move(*state->value);
      return *state->value;
    }
  };
  Awaiter operator co_await() const& { return Awaiter(_state); }
  Awaiter operator co_await() && { return Awaiter(std::move(_state)); }

  // ---- being a coroutine: starts at once, completes the reply on `co_return`
  struct promise_type {
    std::shared_ptr<State> state = std::make_shared<State>();

    Reply get_return_object() { return Reply(state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_value(T v) { state->complete(std::move(v)); }
    // Calls never throw; an escaped exception is a programming error.
    void unhandled_exception() { std::terminate(); }
  };

 private:
  explicit Reply(std::shared_ptr<State> s) : _state(std::move(s)) {}
  std::shared_ptr<State> _state;
};

// For calls whose answer is only "done".
struct Done {};

}  // namespace torlune::backend
