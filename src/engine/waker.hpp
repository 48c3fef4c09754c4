#pragma once
// What an awaiter needs of the scene tree to resume a suspended task in the frame loop.
// A wake is a slot the awaiter owns: scheduling queues it for the next safe point of the frame,
// releasing it (the awaiter's destructor, when a task frame is destroyed) voids any queued resume.
#include <coroutine>
#include <cstdint>

namespace torlune::engine {

class Node;
class SceneTree;

namespace detail {

struct WakeId {
  std::uint32_t slot = UINT32_MAX;
  std::uint32_t gen = 0;
  bool valid() const { return slot != UINT32_MAX; }
};

SceneTree* tree_of(const Node* node);
WakeId wake_create(SceneTree& tree, std::coroutine_handle<> handle, Node* owner);
void wake_schedule(SceneTree& tree, WakeId id);
void wake_release(SceneTree& tree, WakeId id);
void log_await_outside_tree(const char* what);

}  // namespace detail
}  // namespace torlune::engine
