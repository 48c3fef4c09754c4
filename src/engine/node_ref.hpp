#pragma once
// A weak reference to a node: cheap to copy (a non-atomic count, main thread only) and null once
// the node is destroyed. Signals, timers, tweens and deferred calls hold their owner through one,
// so nothing ever calls into a freed node.
#include <cstdint>
#include <utility>

namespace torlune::engine {

class Node;

namespace detail {
struct NodeLife {
  Node* node = nullptr;
  std::uint32_t refs = 0;
  bool dying = false;  // queued for deletion: owner-bound work stops at once
};
}  // namespace detail

class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(Node* node);  // NOLINT(google-explicit-constructor): a node converts to its reference
  NodeRef(const NodeRef& o) : _life(o._life) {
    if (_life) ++_life->refs;
  }
  NodeRef(NodeRef&& o) noexcept : _life(std::exchange(o._life, nullptr)) {}
  NodeRef& operator=(const NodeRef& o) {
    if (this != &o) {
      NodeRef tmp(o);
      std::swap(_life, tmp._life);
    }
    return *this;
  }
  NodeRef& operator=(NodeRef&& o) noexcept {
    if (this != &o) {
      _release();
      _life = std::exchange(o._life, nullptr);
    }
    return *this;
  }
  ~NodeRef() { _release(); }

  Node* get() const { return _life ? _life->node : nullptr; }
  // The node exists and is not queued for deletion.
  bool alive() const { return _life && _life->node && !_life->dying; }
  bool empty() const { return _life == nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { _release(); }

 private:
  void _release() {
    if (_life && --_life->refs == 0) delete _life;
    _life = nullptr;
  }
  detail::NodeLife* _life = nullptr;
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
