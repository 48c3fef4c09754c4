#pragma once
// Node: one object of the scene tree.
//
// A node owns its children (`std::unique_ptr`), has a name that is unique among its siblings
// (a clash gets a number: "Label", "Label2", ...), groups, metas (JSON) and a process mode that
// says whether it runs while the tree is paused.
//
// Lifecycle, in the order the tree calls it:
//   _enter_tree()   parent first, then children, each time the node joins a tree
//   _ready()        children first, then the parent, once in the node's life
//   _process(dt)    every frame while it can process (dt is game time: scaled, 0-free while paused)
//   _input(e) / _unhandled_input(e)   see InputRouter
//   _exit_tree()    children first, then the parent, each time it leaves
// Classes that build on Node (CanvasItem, Control) hook `_notification`, which is called for the
// same moments (and for child-order changes) before the user-facing virtual, so subclasses of
// those classes may override the virtuals without calling the base.
//
// `queue_free()` frees the node (and its subtree) at the end of the frame; from the call on, its
// owner-bound signal connections, timers, tweens and tasks stop.
#include <cstdint>
#include <coroutine>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/json.hpp"
#include "engine/node_ref.hpp"
#include "engine/signal.hpp"

namespace torlune::engine {

class SceneTree;
class InputEvent;

enum class ProcessMode : std::uint8_t {
  Inherit,     // as the parent (the root counts as Pausable)
  Pausable,    // runs while the tree is not paused
  WhenPaused,  // runs only while the tree is paused
  Always,      // runs paused or not
  Disabled,    // never processes
};

enum class Notification : std::uint8_t {
  EnterTree,
  Ready,
  ExitTree,
  Parented,           // the node got a parent (before entering the tree)
  Unparented,         // the node lost its parent (after leaving the tree)
  ChildOrderChanged,  // sent to a parent when children were added, removed or moved
  MovedInParent,      // sent to a child whose sibling index changed through move_child
  Predelete,          // the node is about to be destroyed by the tree (tasks are already gone)
};

class Node {
 public:
  Node();
  explicit Node(std::string name);
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // A short class label for logs and paths of unnamed nodes.
  virtual std::string_view type_name() const { return "Node"; }

  // --- name and path ------------------------------------------------------------------------
  const std::string& name() const { return _name; }
  void set_name(std::string name);
  // "/root/Screen/Panel" inside a tree, else the path from the topmost ancestor.
  std::string get_path() const;

  // --- children -----------------------------------------------------------------------------
  // Takes ownership; answers the child. An empty name becomes the type name; a clash gets a
  // number. A child that already has a parent is refused (null).
  template <class T>
  T* add_child(std::unique_ptr<T> child) {
    static_assert(std::is_base_of_v<Node, T>);
    T* raw = child.get();
    return _add_child(std::unique_ptr<Node>(std::move(child))) ? raw : nullptr;
  }
  template <class T, class... A>
  T* make_child(A&&... args) {
    return add_child(std::make_unique<T>(std::forward<A>(args)...));
  }
  // Gives the child back (it leaves the tree first); null when it is not a child of this node.
  // The answer is the child's only owner: dropping it deletes the child there and then.
  [[nodiscard]] std::unique_ptr<Node> remove_child(Node* child);
  // Takes the child out at once (its name is free for a new sibling) and deletes it at the end of
  // the frame, as queue_free does, so code still running on it (the signal that asked for the
  // rebuild) ends first. Outside a tree it is deleted at once. False when it is not a child.
  bool free_child(Node* child);
  // Moves this node under another parent, keeping it (it leaves and re-enters the tree).
  bool reparent(Node* new_parent);
  void move_child(Node* child, int index);  // negative counts from the end
  int get_index() const;                    // among the siblings; -1 without a parent
  int get_child_count() const { return static_cast<int>(_children.size()); }
  Node* get_child(int index) const;  // negative counts from the end; null when out of range
  std::vector<Node*> get_children() const;
  const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
  Node* get_parent() const { return _parent; }
  bool is_ancestor_of(const Node* node) const;

  // "Panel/Content", "../Other", ".", absolute "/root/Screen/Panel". Null when not found.
  Node* get_node(std::string_view path) const;
  template <class T>
  T* get_node(std::string_view path) const {
    return dynamic_cast<T*>(get_node(path));
  }
  bool has_node(std::string_view path) const { return get_node(path) != nullptr; }
  // First descendant (depth first, in child order) whose name matches; `*` and `?` wildcards.
  Node* find_child(std::string_view pattern, bool recursive = true) const;
  template <class T>
  T* find_child(std::string_view pattern, bool recursive = true) const {
    return dynamic_cast<T*>(find_child(pattern, recursive));
  }
  std::vector<Node*> find_children(std::string_view pattern, bool recursive = true) const;

  // --- tree ---------------------------------------------------------------------------------
  bool is_inside_tree() const { return _tree != nullptr; }
  SceneTree& tree() const;               // only inside a tree
  SceneTree* tree_or_null() const { return _tree; }
  bool is_ready() const { return _ready_done; }
  void queue_free();
  bool is_queued_for_deletion() const { return _queued; }
  // Runs `fn` at the end of the frame unless this node is freed first.
  void call_deferred(std::function<void()> fn);

  // --- groups and metas ---------------------------------------------------------------------
  void add_to_group(std::string_view group);
  void remove_from_group(std::string_view group);
  bool is_in_group(std::string_view group) const;
  const std::vector<std::string>& groups() const { return _groups; }

  void set_meta(std::string_view key, json value);
  json get_meta(std::string_view key, const json& def = nullptr) const;
  bool has_meta(std::string_view key) const;
  void remove_meta(std::string_view key);

  // --- processing ---------------------------------------------------------------------------
  void set_process_mode(ProcessMode mode);
  ProcessMode process_mode() const { return _process_mode; }
  // The mode after inheritance (never Inherit once inside a tree).
  ProcessMode effective_process_mode() const { return _effective_mode; }
  // Whether the node runs now, with the tree's pause state.
  bool can_process() const;
  // Whether the node runs while the tree is paused (its game-time timers and tweens keep going).
  bool runs_when_paused() const {
    return _effective_mode == ProcessMode::Always || _effective_mode == ProcessMode::WhenPaused;
  }
  void set_process(bool enabled);
  bool is_processing() const { return _process_enabled; }

  // --- signals ------------------------------------------------------------------------------
  Signal<> tree_entered;
  Signal<> ready;
  Signal<> tree_exiting;

 protected:
  virtual void _enter_tree() {}
  virtual void _ready() {}
  virtual void _process(double delta) {}
  virtual void _exit_tree() {}
  virtual void _input(InputEvent& event) {}
  virtual void _unhandled_input(InputEvent& event) {}
  // Framework hook (CanvasItem, Control): called for every Notification, before the virtual above.
  virtual void _notification(Notification what) {}

 private:
  friend class SceneTree;
  friend class NodeRef;
  friend struct TaskAccess;

  bool _add_child(std::unique_ptr<Node> child);
  std::string _unique_child_name(std::string base) const;
  Node* _child_by_name(std::string_view name) const;
  void _index_name(Node* child);
  void _unindex_name(const Node* child);
  void _propagate_enter(SceneTree* tree);
  void _propagate_ready();
  void _propagate_exit();
  void _update_effective_mode();
  void _predelete();
  void _mark_dying();
  void _kill_tasks();
  // The slot in the table behind NodeRef, taken on first use.
  std::uint32_t _ref_slot_index() { return _ref_slot != 0 ? _ref_slot : _take_ref_slot(); }
  [[gnu::noinline]] std::uint32_t _take_ref_slot();  // once per node: kept out of every reference's path

  // Tasks owned by this node (see task.hpp).
  struct OwnedTask {
    std::uint64_t id;
    std::coroutine_handle<> handle;
  };
  void _adopt_task(std::uint64_t id, std::coroutine_handle<> h);
  void _finish_task(std::coroutine_handle<> h);  // destroys it
  bool _cancel_task(std::uint64_t id);
  bool _has_task(std::uint64_t id) const;

  std::string _name;
  Node* _parent = nullptr;
  SceneTree* _tree = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  // For nodes with many children: the children by name, and per name stem ("Row" of "Row12") a
  // number below which every numbered name of that stem is taken, where the search for a free one
  // starts (20,000 rows of one name would otherwise try every number before theirs).
  struct NameIndex {
    std::unordered_map<std::string, Node*> nodes;
    std::unordered_map<std::string, int> taken_below;
  };
  std::unique_ptr<NameIndex> _name_index;
  std::vector<std::string> _groups;
  json _metas;
  std::vector<OwnedTask> _tasks;
  std::uint32_t _ref_slot = 0;  // in detail::node_slots; 0: never referenced
  std::uint32_t _list_index = UINT32_MAX;       // slot in the tree's flat node list
  std::uint32_t _processor_index = UINT32_MAX;  // slot in its list of nodes that process
  ProcessMode _process_mode = ProcessMode::Inherit;
  ProcessMode _effective_mode = ProcessMode::Pausable;
  bool _ready_done = false;
  bool _queued = false;
  bool _process_enabled = true;
  bool _destroying = false;
};

}  // namespace torlune::engine
