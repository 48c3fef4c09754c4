#pragma once
// A weak reference to a node: two numbers, free to copy, and null once the node is destroyed.
// Signals, timers, tweens and deferred calls hold their owner through one, so nothing ever calls
// into a freed node.
//
// A node that is referenced takes a slot in a table of live nodes (main thread only, like the
// tree); the slot's generation moves on when the node goes, so an older reference to that slot
// reads null even once another node takes it.
#include <cstddef>
#include <cstdint>

namespace torlune::engine {

class Node;

namespace detail {
struct NodeSlot {
  Node* node = nullptr;
  std::uint32_t generation = 0;
  bool dying = false;  // queued for deletion: owner-bound work stops at once
};
inline NodeSlot* node_slots = nullptr;  // grown by Node; slot 0 is never handed out
}  // namespace detail

class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  // A node converts to its reference (Node or a class built on it, whose definition is in view).
  // Inline everywhere: a node that already has its slot costs two loads.
  template <class N>
  [[gnu::always_inline]] NodeRef(N* node) {  // NOLINT(google-explicit-constructor)
    if (node == nullptr) return;
    _slot = node->_ref_slot_index();
    _generation = detail::node_slots[_slot].generation;
  }

  Node* get() const {
    if (_generation == 0) return nullptr;
    const detail::NodeSlot& slot = detail::node_slots[_slot];
    return slot.generation == _generation ? slot.node : nullptr;
  }
  // The node exists and is not queued for deletion.
  bool alive() const {
    if (_generation == 0) return false;
    const detail::NodeSlot& slot = detail::node_slots[_slot];
    return slot.generation == _generation && !slot.dying;
  }
  // Made without a node (a reference to a freed node is not empty, it reads null).
  bool empty() const { return _generation == 0; }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = NodeRef(); }

 private:
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;  // 0: no node
};

// Typed form: `Ref<Label> label = some_label;` then `if (auto* l = label.get()) ...`.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* node) : _ref(node) {}  // NOLINT(google-explicit-constructor)
  T* get() const { return static_cast<T*>(_ref.get()); }
  T* operator->() const { return get(); }
  bool alive() const { return _ref.alive(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { _ref.reset(); }

 private:
  NodeRef _ref;
};

}  // namespace torlune::engine
