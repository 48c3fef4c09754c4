#pragma once
// Task: a coroutine owned by a node.
//
//   Task StageTeamPopup::_on_start() {
//     _busy = true;
//     RpcResult r = co_await backend().start_stage(_stage_id);  // a Reply<RpcResult>
//     _busy = false;                                            // never reached if freed meanwhile
//     co_await wait(this, 0.35);                                // game time
//     tree().change_screen("BattlePrototype");
//   }
//   start(this, _on_start());      // or start(_on_start()): a member coroutine knows its node
//
// `start` runs the task at once up to its first suspension; after that it resumes only in the
// frame loop. The node owns the coroutine frame: when the node is freed (or the task cancelled)
// the frame is destroyed, never resumed, and every wait it was in is withdrawn. A task queued for
// deletion with its node is not resumed either.
//
// Awaitables: wait(node, s) (game time; unpausable when the node runs while paused),
// wait_real(node, s), next_frame(node), any Signal (gives its arguments), a Reply<T> (gives T)
// and another task (`co_await load_team()`; a TaskOf<T> gives T). An awaited task runs as part of
// the awaiting one and dies with it.
// A node taken out of the tree (remove_child, kept by its holder) keeps its tasks: their waits
// still fall due, so such a task must not count on `tree()`. Tasks must not outlive their tree.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "engine/waker.hpp"

namespace torlune::engine {

template <class T>
class BasicTask;

// Told of every task that ends by an exception, after the log line (a task that throws leaves
// whatever waited on it waiting for good). The test harness makes it a failure. Null: the log only.
using TaskFailureHook = void (*)(const std::string& what);
void set_task_failure_hook(TaskFailureHook hook);

namespace detail {

struct TaskPromiseBase {
  Node* owner = nullptr;
  std::coroutine_handle<> continuation;  // the task awaiting this one
  std::uint64_t id = 0;                  // non-zero for a task started on a node
  bool failed = false;

  TaskPromiseBase() = default;
  // A member coroutine of a node (or a coroutine whose first parameter is a node) knows its owner.
  // (Pointer convertibility also works for a lambda's closure, which is incomplete in its body.)
  template <class Self, class... A>
    requires std::is_convertible_v<std::remove_cvref_t<Self>*, Node*>
  explicit TaskPromiseBase(Self& self, A&&...) : owner(&self) {}
  template <class Self, class... A>
    requires std::is_convertible_v<Self*, Node*>
  explicit TaskPromiseBase(Self* self, A&&...) : owner(self) {}
  template <class First, class... A>
    requires(!std::is_convertible_v<std::remove_cvref_t<First>*, Node*> &&
             !std::is_convertible_v<std::remove_cvref_t<First>, Node*>)
  explicit TaskPromiseBase(First&&, A&&...) {}

  std::suspend_always initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      TaskPromiseBase& p = h.promise();
      if (p.continuation) return p.continuation;
      if (p.id != 0 && p.owner) finish_started(p.owner, h);  // destroys the frame
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  static void finish_started(Node* owner, std::coroutine_handle<> h) noexcept;
};

template <class T>
struct TaskPromise : TaskPromiseBase {
  using TaskPromiseBase::TaskPromiseBase;
  std::optional<T> value;
  BasicTask<T> get_return_object() noexcept;
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
  using TaskPromiseBase::TaskPromiseBase;
  BasicTask<void> get_return_object() noexcept;
  void return_void() noexcept {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] BasicTask {
 public:
  using promise_type = detail::TaskPromise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  BasicTask() = default;
  explicit BasicTask(Handle h) : _h(h) {}
  BasicTask(BasicTask&& o) noexcept : _h(std::exchange(o._h, {})) {}
  BasicTask& operator=(BasicTask&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  ~BasicTask() {
    if (_h) _h.destroy();
  }

  bool valid() const { return static_cast<bool>(_h); }
  bool done() const { return _h && _h.done(); }
  Handle release() { return std::exchange(_h, {}); }

  // Awaiting another task runs it inside this one (same owner).
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().owner = parent.promise().owner;
      child.promise().continuation = parent;
      return child;
    }
    T await_resume() {
      if constexpr (!std::is_void_v<T>) {
        if (!child || !child.promise().value) return T{};
        return std::move(*child.promise().value);
      }
    }
  };
  Awaiter operator co_await() && noexcept { return Awaiter{_h}; }

 private:
  Handle _h;
};

using Task = BasicTask<void>;
template <class T>
using TaskOf = BasicTask<T>;

template <class T>
BasicTask<T> detail::TaskPromise<T>::get_return_object() noexcept {
  return BasicTask<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline BasicTask<void> detail::TaskPromise<void>::get_return_object() noexcept {
  return BasicTask<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

// A handle to a started task.
class TaskRef {
 public:
  TaskRef() = default;
  TaskRef(NodeRef owner, std::uint64_t id) : _owner(std::move(owner)), _id(id) {}
  // Still suspended somewhere (not finished, not cancelled, owner alive).
  bool running() const;
  // Destroys the coroutine frame (it never resumes). Not from inside the task itself.
  void cancel();

 private:
  NodeRef _owner;
  std::uint64_t _id = 0;
};

// Hands the task to `owner` and runs it up to its first suspension.
TaskRef start(Node* owner, Task task);
// For a member coroutine of a node: the owner is the node it was called on.
TaskRef start(Task task);

namespace detail {

// Awaiter of a timed wait: the pending entry is cancelled when the frame goes.
class WaitAwaiter {
 public:
  WaitAwaiter(Node* node, double seconds, bool real) : _node(node), _seconds(seconds), _real(real) {}
  WaitAwaiter(const WaitAwaiter&) = delete;
  WaitAwaiter& operator=(const WaitAwaiter&) = delete;
  ~WaitAwaiter();
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    _suspend(h, h.promise().owner);
  }
  void await_resume() noexcept { _id = {}; }

 private:
  void _suspend(std::coroutine_handle<> h, Node* task_owner);
  Node* _node;
  double _seconds;
  bool _real;
  SceneTree* _tree = nullptr;
  Scheduler::Id _id;
};

class NextFrameAwaiter {
 public:
  explicit NextFrameAwaiter(Node* node) : _node(node) {}
  NextFrameAwaiter(const NextFrameAwaiter&) = delete;
  NextFrameAwaiter& operator=(const NextFrameAwaiter&) = delete;
  ~NextFrameAwaiter();
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    _suspend(h, h.promise().owner);
  }
  void await_resume() noexcept {}

 private:
  void _suspend(std::coroutine_handle<> h, Node* task_owner);
  Node* _node;
  SceneTree* _tree = nullptr;
  WakeId _wake;
};

}  // namespace detail

// Game-time wait (scaled by time_scale, stopped by pause unless `node` runs while paused).
inline detail::WaitAwaiter wait(Node* node, double seconds) { return {node, seconds, false}; }
// Real-time wait.
inline detail::WaitAwaiter wait_real(Node* node, double seconds) { return {node, seconds, true}; }
// Resumes in the next frame's resume phase.
inline detail::NextFrameAwaiter next_frame(Node* node) { return detail::NextFrameAwaiter(node); }

}  // namespace torlune::engine
