/*
 * Starts coroutine tasks on an owner node and parks their waits in the tree's scheduler or its
 * next-frame wakes. start() hands the frame to the owner and resumes it at once; a TaskRef later
 * finds it through the owner and an id. The awaiters register on suspend and withdraw in their
 * destructors, so a frame destroyed mid-wait is not resumed.
 */
#include "engine/task.hpp"

#include "core/log.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::engine {

struct TaskAccess {
  static void adopt(Node* owner, std::uint64_t id, std::coroutine_handle<> h) { owner->_adopt_task(id, h); }
  static void finish(Node* owner, std::coroutine_handle<> h) { owner->_finish_task(h); }
  static bool cancel(Node* owner, std::uint64_t id) { return owner->_cancel_task(id); }
  static bool has(const Node* owner, std::uint64_t id) { return owner->_has_task(id); }
};

namespace {
TaskFailureHook task_failure_hook = nullptr;
}

void set_task_failure_hook(TaskFailureHook hook) { task_failure_hook = hook; }

namespace detail {

void TaskPromiseBase::unhandled_exception() noexcept {
  failed = true;
  std::string what = "task ended by an exception";
  try {
    // Rethrown only to learn its type: a std::exception adds its text, anything else keeps the
    // bare message.
    throw;
  } catch (const std::exception& e) {
    what += std::string(": ") + e.what();
  } catch (...) {
  }
  core::log_error(what);
  if (task_failure_hook) task_failure_hook(what);
}

void TaskPromiseBase::finish_started(Node* owner, std::coroutine_handle<> h) noexcept { TaskAccess::finish(owner, h); }

void WaitAwaiter::_suspend(std::coroutine_handle<> h, Node* task_owner) {
  // The awaiter's own node picks tree and clock; the scheduler still checks the task's owner
  // before resuming.
  Node* clock_node = _node ? _node : task_owner;
  _tree = tree_of(clock_node);
  if (!_tree) {
    log_await_outside_tree("a wait");
    return;
  }
  TimeBase base = _real ? TimeBase::Real : SceneTree::game_base_for(clock_node);
  _id = _tree->scheduler().add_resume(base, _seconds, h, task_owner);
}

WaitAwaiter::~WaitAwaiter() {
  // Harmless after the wait has fired: firing raises the slot's gen, say from 4 to 5, so an id
  // holding 4 no longer matches.
  if (_tree && _id.valid()) _tree->scheduler().cancel(_id);
}

void NextFrameAwaiter::_suspend(std::coroutine_handle<> h, Node* task_owner) {
  Node* node = _node ? _node : task_owner;
  _tree = tree_of(node);
  if (!_tree) {
    log_await_outside_tree("the next frame");
    return;
  }
  _wake = _tree->make_wake(h, task_owner);
  _tree->wake_next_frame(_wake);
}

NextFrameAwaiter::~NextFrameAwaiter() {
  if (_tree) _tree->release_wake(_wake);
}

}  // namespace detail

namespace {
std::uint64_t g_next_task_id = 1;
}

TaskRef start(Node* owner, Task task) {
  if (!task.valid()) return {};
  auto h = task.release();
  if (!owner) owner = h.promise().owner;
  if (!owner) {
    core::log_error("start: a task needs an owner node");
    // release() gave up the frame, so this path must destroy it.
    h.destroy();
    return {};
  }
  std::uint64_t id = g_next_task_id++;
  h.promise().owner = owner;
  h.promise().id = id;
  TaskAccess::adopt(owner, id, h);
  // Taken before the resume, since the task's body may free the owner.
  NodeRef ref(owner);
  h.resume();  // may finish (and destroy the frame) before returning
  return TaskRef(std::move(ref), id);
}

TaskRef start(Task task) { return start(nullptr, std::move(task)); }

bool TaskRef::running() const {
  Node* n = _owner.get();
  return n && TaskAccess::has(n, _id);
}

void TaskRef::cancel() {
  if (Node* n = _owner.get()) TaskAccess::cancel(n, _id);
}

}  // namespace torlune::engine
