/*
 * Keeps a tree of named, owned nodes: it links children to parents, finds them by name or path,
 * and carries enter, ready and exit through subtrees. Adding settles the child's name, links it,
 * then runs enter and ready if the parent is in a tree; removal runs exit first, while the child
 * is still linked. Callbacks run in the middle of these walks and may change the child lists, so
 * the loops check the size again at each step. Deletion marks the node as dying, which NodeRef
 * sees through the shared slot table, and then hands it to the tree or destroys it.
 */
#include "engine/node.hpp"

#include <algorithm>
#include <cassert>

#include "core/log.hpp"
#include "core/slot_table.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::engine {
namespace {

constexpr std::size_t NAME_INDEX_FROM = 32;  // children before a parent indexes their names

// Greedy match that backtracks to the latest star only, so it needs no recursion. "L*2" against
// "Label12": the star first takes nothing, then grows by one character per mismatch until the
// final "2" lines up.
bool glob_match(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      // Retry just after the star, with the star covering one more character of the text.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The slot table behind NodeRef (never freed: references may outlive statics).
using NodeSlotTable = core::SlotTable<detail::NodeSlot>;

NodeSlotTable& node_slot_table() {
  static NodeSlotTable* table = new NodeSlotTable;
  return *table;
}

// Whether a child's name may stand as it is (not empty, no path separator, not "." or "..").
bool name_fits(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

Node::Node() = default;
// The name is not checked here; _add_child replaces one that is empty, malformed or already taken.
Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
  _destroying = true;
  _kill_tasks();
  // Children go first, last child first.
  while (!_children.empty()) _children.pop_back();
  // Released last, so a NodeRef to this node still resolves while its tasks and children are being
  // destroyed.
  if (_ref_slot != 0) node_slot_table().release(_ref_slot);
}

std::uint32_t Node::_take_ref_slot() {
  NodeSlotTable& t = node_slot_table();
  // Passing _queued lets a node that is first referenced after queue_free read as dying from the
  // start.
  _ref_slot = t.take(detail::NodeSlot{this, 0, _queued});
  // Taking a slot may move the array, so the pointer that NodeRef reads through is refreshed each
  // time.
  detail::node_slots = t.slots.data();
  return _ref_slot;
}

// --- names ------------------------------------------------------------------------------------

Node* Node::_child_by_name(std::string_view name) const {
  if (_name_index) {
    auto it = _name_index->nodes.find(std::string(name));
    return it == _name_index->nodes.end() ? nullptr : it->second;
  }
  for (const auto& c : _children)
    if (c->_name == name) return c.get();
  return nullptr;
}

namespace {
// "Label12" -> "Label"; a name of digits alone is its own stem.
std::string_view name_stem(std::string_view name) {
  std::size_t end = name.size();
  while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
  return end == 0 ? name : name.substr(0, end);
}
}  // namespace

// The child must already be in _children and carry its final name. With a limit of 32, the 32nd
// child builds the index from the whole list; before that, lookups scan. Once built, the index
// stays even if the count drops again.
void Node::_index_name(Node* child) {
  if (!_name_index && _children.size() >= NAME_INDEX_FROM) {
    _name_index = std::make_unique<NameIndex>();
    for (const auto& c : _children) _name_index->nodes[c->_name] = c.get();
  }
  if (_name_index) _name_index->nodes[child->_name] = child;
}

// Call this while the child still has its old name, since that name is the key to both maps.
void Node::_unindex_name(const Node* child) {
  if (!_name_index) return;
  auto it = _name_index->nodes.find(child->_name);
  // The pointer check keeps an entry that belongs to another node of the same name.
  if (it != _name_index->nodes.end() && it->second == child) _name_index->nodes.erase(it);
  // A number of that stem may be free again.
  _name_index->taken_below.erase(std::string(name_stem(child->_name)));
}

// Returns the cleaned name if it is free, else its stem with the first free number found. "Label"
// taken gives "Label2"; "Label7" taken starts the search at 8.
std::string Node::_unique_child_name(std::string base) const {
  if (base.empty()) base = std::string(type_name());
  // The path separator may not stand in a name.
  for (auto at = base.find('/'); at != std::string::npos; at = base.find('/', at + 1)) base[at] = '_';
  if (base == "." || base == "..") base = "_";
  if (!_child_by_name(base)) return base;
  // Strip a trailing number so "Label2" clashing gives "Label3", not "Label22".
  std::size_t end = base.size();
  while (end > 0 && base[end - 1] >= '0' && base[end - 1] <= '9') --end;
  std::string stem = base.substr(0, end);
  int n = 2;
  if (end < base.size() && end > 0) n = std::max(2, std::atoi(base.c_str() + end) + 1);
  // A name of digits alone has no stem to strip, so "7" taken tries "72" next.
  if (end == 0) stem = base;
  // Every number from 2 below `taken_below` is known to be taken: a search that would start in
  // that run starts past it, and having found the first free number it moves the mark there.
  int* mark = nullptr;
  if (_name_index) {
    auto [it, added] = _name_index->taken_below.try_emplace(stem, 2);
    mark = &it->second;
    // With the mark at 11, a clash on "Row5" would start at 6 and jumps to 11. A clash on "Row20"
    // starts at 21, and moving the mark there would wrongly claim that 11 to 20 are taken.
    if (n > *mark) mark = nullptr;  // a gap below n may be free: the mark stays as it is
    else n = *mark;
  }
  for (;; ++n) {
    std::string candidate = stem + std::to_string(n);
    if (!_child_by_name(candidate)) {
      if (mark) *mark = n + 1;
      return candidate;
    }
  }
}

void Node::set_name(std::string name) {
  if (!_parent) {
    // Without siblings there is nothing to clash with, so the name is taken as given; _add_child
    // checks it later.
    _name = name.empty() ? std::string(type_name()) : std::move(name);
    return;
  }
  if (name == _name) return;
  // Unindexing comes before the rename because it needs the old name. It also drops the stem's
  // mark, so renaming "Label2" to "Label" while "Label" is taken can give "Label2" again.
  _parent->_unindex_name(this);
  _name.clear();  // do not clash with the old self
  _name = _parent->_unique_child_name(std::move(name));
  _parent->_index_name(this);
}

std::string Node::get_path() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n; n = n->_parent) chain.push_back(n);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    path += '/';
    path += (*it)->_name;
  }
  return path;
}

// --- children ---------------------------------------------------------------------------------

bool Node::_add_child(std::unique_ptr<Node> child) {
  if (!child) return false;
  if (child->_parent) {
    core::log_error("add_child: '" + child->_name + "' already has a parent");
    return false;
  }
  // A cycle would make the parent walks endless and leave the nodes owning each other.
  if (child.get() == this || child->is_ancestor_of(this)) {
    core::log_error("add_child: a node cannot be its own descendant");
    return false;
  }
  // Ownership moves into _children below, so the raw pointer is kept for the steps after that.
  Node* c = child.get();
  // Most children come with a free, well-formed name: keep it as it stands.
  if (!name_fits(c->_name) || _child_by_name(c->_name)) c->_name = _unique_child_name(std::move(c->_name));
  c->_parent = this;
  _children.push_back(std::move(child));
  _index_name(c);
  c->_notification(Notification::Parented);
  if (_tree) {
    // Linking and indexing are finished by now, so the enter callbacks can already look up the
    // child and its siblings.
    c->_propagate_enter(_tree);
    // An enter callback may have moved the child elsewhere or out of the tree, in which case ready
    // is not run from here.
    if (c->_parent == this && c->_tree) c->_propagate_ready();
  }
  _notification(Notification::ChildOrderChanged);
  return true;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  if (!child || child->_parent != this) return nullptr;
  // Exit runs before unlinking, so the callbacks still see the parent, the path and the tree.
  if (child->_tree) child->_propagate_exit();
  // The exit callbacks may have moved things around; look the child up again.
  auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& p) { return p.get() == child; });
  if (it == _children.end()) return nullptr;
  std::unique_ptr<Node> out = std::move(*it);
  _unindex_name(child);
  _children.erase(it);
  child->_parent = nullptr;
  child->_notification(Notification::Unparented);
  // A parent that is itself in its destructor is not notified.
  if (!_destroying) _notification(Notification::ChildOrderChanged);
  return out;
}

bool Node::free_child(Node* child) {
  if (!child || child->_parent != this) return false;
  // Read before the removal, because exit callbacks could take this node out of the tree as well.
  SceneTree* tree = _tree;
  // Marked before the exit callbacks run, so alive() is already false for references to the child
  // during them.
  child->_mark_dying();
  std::unique_ptr<Node> owned = remove_child(child);
  if (!owned) return false;
  if (tree && !tree->_destroying) {
    tree->_queue_delete(std::move(owned));
  } else {
    owned->_predelete();
    owned.reset();
  }
  return true;
}

// The checks come first because removal already fires the exit callbacks. A node without a parent
// is refused, since ownership is taken over from the parent.
bool Node::reparent(Node* new_parent) {
  if (!new_parent || new_parent == _parent || new_parent == this || is_ancestor_of(new_parent)) return false;
  std::unique_ptr<Node> self = _parent ? _parent->remove_child(this) : nullptr;
  if (!self) return false;
  return new_parent->_add_child(std::move(self));
}

void Node::move_child(Node* child, int index) {
  if (!child || child->_parent != this) return;
  int n = get_child_count();
  if (index < 0) index += n;
  // Out-of-range positions are clamped, unlike in get_child, which answers null. With five
  // children, -1 becomes 4 and 9 also becomes 4.
  index = std::clamp(index, 0, n - 1);
  int from = child->get_index();
  if (from == index) return;
  auto moved = std::move(_children[from]);
  _children.erase(_children.begin() + from);
  // The index is the final position: moving b in a b c d e to 3 leaves a c d e after the erase,
  // then gives a c d b e.
  _children.insert(_children.begin() + index, std::move(moved));
  if (_tree) _tree->_list_dirty = true;
  child->_notification(Notification::MovedInParent);
  _notification(Notification::ChildOrderChanged);
}

int Node::get_index() const {
  if (!_parent) return -1;
  const auto& sib = _parent->_children;
  for (std::size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return -1;
}

Node* Node::get_child(int index) const {
  int n = get_child_count();
  if (index < 0) index += n;
  // With three children, -1 reads index 2, while -4 becomes -1 and answers null.
  if (index < 0 || index >= n) return nullptr;
  return _children[index].get();
}

std::vector<Node*> Node::get_children() const {
  std::vector<Node*> out;
  out.reserve(_children.size());
  for (const auto& c : _children) out.push_back(c.get());
  return out;
}

// Strict test: a node is not its own ancestor, and null answers false.
bool Node::is_ancestor_of(const Node* node) const {
  for (const Node* n = node ? node->_parent : nullptr; n; n = n->_parent)
    if (n == this) return true;
  return false;
}

// An empty relative path answers this node. Going above the topmost node with ".." makes the
// cursor null, which ends the loop and becomes the answer.
Node* Node::get_node(std::string_view path) const {
  const Node* cur = this;
  if (!path.empty() && path.front() == '/') {
    while (cur->_parent) cur = cur->_parent;
    path.remove_prefix(1);
    // The first part names the topmost node itself.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    if (first != cur->_name) return nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "A//B" and "A/B/" resolve like "A/B".
    if (part.empty() || part == ".") continue;
    if (part == "..") cur = cur->_parent;
    else cur = cur->_child_by_name(part);
  }
  return const_cast<Node*>(cur);
}

Node* Node::find_child(std::string_view pattern, bool recursive) const {
  for (const auto& c : _children) {
    // A child is tested before its descendants, so a match higher on a branch wins over one below
    // it.
    if (glob_match(pattern, c->_name)) return c.get();
    if (recursive)
      if (Node* found = c->find_child(pattern, true)) return found;
  }
  return nullptr;
}

std::vector<Node*> Node::find_children(std::string_view pattern, bool recursive) const {
  std::vector<Node*> out;
  for (const auto& c : _children) {
    if (glob_match(pattern, c->_name)) out.push_back(c.get());
    if (recursive) {
      auto sub = c->find_children(pattern, true);
      out.insert(out.end(), sub.begin(), sub.end());
    }
  }
  return out;
}

// --- tree ------------------------------------------------------------------------------------

SceneTree& Node::tree() const {
  // Builds with NDEBUG drop this check, so callers must know the node is inside a tree or use
  // tree_or_null.
  assert(_tree && "Node::tree() outside a scene tree");
  return *_tree;
}

void Node::_propagate_enter(SceneTree* tree) {
  // Set before the callbacks, so that children added in them enter through _add_child; the loop
  // below then skips those. The mode is worked out next, and parents go first because an
  // inheriting child reads its parent's result.
  _tree = tree;
  _update_effective_mode();
  tree->_node_entered(this);
  _notification(Notification::EnterTree);
  _enter_tree();
  tree_entered.emit();
  // Index loop: callbacks may add children (which enter on their own) or remove some.
  for (std::size_t i = 0; i < _children.size(); ++i) {
    Node* c = _children[i].get();
    if (!c->_tree && _tree) c->_propagate_enter(tree);
  }
}

void Node::_propagate_ready() {
  for (std::size_t i = 0; i < _children.size(); ++i) {
    Node* c = _children[i].get();
    if (c->_tree) c->_propagate_ready();
  }
  // The flag is set before the callbacks and not cleared on exit, so re-entering a tree, or a
  // child made ready early by _add_child, does not run ready twice.
  if (!_ready_done && _tree) {
    _ready_done = true;
    _notification(Notification::Ready);
    _ready();
    ready.emit();
  }
}

void Node::_propagate_exit() {
  for (std::size_t i = _children.size(); i-- > 0;) {
    // An exit callback may have shortened the list by more than one, leaving this index past the
    // end.
    if (i >= _children.size()) continue;
    Node* c = _children[i].get();
    if (c->_tree) c->_propagate_exit();
  }
  tree_exiting.emit();
  _notification(Notification::ExitTree);
  _exit_tree();
  if (_tree) _tree->_node_exited(this);
  // Cleared last, so the exit callbacks can still use tree().
  _tree = nullptr;
}

void Node::queue_free() {
  // free_child sets the same flag, so a later queue_free on that node does nothing.
  if (_queued) return;
  if (_tree && _tree->_destroying) return;
  _mark_dying();
  if (_tree) _tree->_queue_free(this);
}

void Node::_mark_dying() {
  _queued = true;
  if (_ref_slot != 0) detail::node_slots[_ref_slot].dying = true;
}

void Node::call_deferred(std::function<void()> fn) {
  if (!_tree) {
    core::log_warn("call_deferred: '" + _name + "' is not inside a scene tree");
    return;
  }
  _tree->call_deferred(this, std::move(fn));
}

// --- groups and metas ------------------------------------------------------------------------

void Node::add_to_group(std::string_view group) {
  if (!is_in_group(group)) _groups.emplace_back(group);
}

void Node::remove_from_group(std::string_view group) {
  std::erase_if(_groups, [&](const std::string& g) { return g == group; });
}

bool Node::is_in_group(std::string_view group) const {
  return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::set_meta(std::string_view key, json value) {
  // Null stands for absence: storing it removes the key, so has_meta then answers false.
  if (value.is_null()) {
    remove_meta(key);
    return;
  }
  if (!_metas.is_object()) _metas = json::object();
  _metas[std::string(key)] = std::move(value);
}

json Node::get_meta(std::string_view key, const json& def) const {
  if (!_metas.is_object()) return def;
  auto it = _metas.find(std::string(key));
  return it == _metas.end() ? def : *it;
}

bool Node::has_meta(std::string_view key) const {
  return _metas.is_object() && _metas.contains(std::string(key));
}

void Node::remove_meta(std::string_view key) {
  if (_metas.is_object()) _metas.erase(std::string(key));
}

// --- processing -------------------------------------------------------------------------------

void Node::_update_effective_mode() {
  ProcessMode m = _process_mode;
  if (m == ProcessMode::Inherit) m = _parent ? _parent->_effective_mode : ProcessMode::Pausable;
  if (m == ProcessMode::Inherit) m = ProcessMode::Pausable;
  _effective_mode = m;
}

void Node::set_process_mode(ProcessMode mode) {
  _process_mode = mode;
  // Refresh this node and every descendant that inherits.
  std::vector<Node*> stack{this};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->_update_effective_mode();
    // Children with a mode of their own end the walk, as nothing beneath them depends on this
    // node's mode.
    for (const auto& c : n->_children)
      if (c->_process_mode == ProcessMode::Inherit) stack.push_back(c.get());
  }
}

void Node::set_process(bool enabled) {
  // The tree hears of real changes only, so repeating a value does not report the toggle twice.
  if (enabled == _process_enabled) return;
  _process_enabled = enabled;
  if (_tree) _tree->_process_toggled(enabled);
}

bool Node::can_process() const {
  // Outside a tree nothing counts as paused, so Pausable answers true and WhenPaused false. The
  // set_process switch is not consulted here.
  bool paused = _tree && _tree->paused();
  switch (_effective_mode) {
    case ProcessMode::Always: return true;
    case ProcessMode::Disabled: return false;
    case ProcessMode::WhenPaused: return paused;
    case ProcessMode::Pausable:
    case ProcessMode::Inherit: return !paused;
  }
  return false;
}

// --- deletion and tasks ----------------------------------------------------------------------

void Node::_predelete() {
  for (std::size_t i = _children.size(); i-- > 0;)
    if (i < _children.size()) _children[i]->_predelete();
  _kill_tasks();
  _notification(Notification::Predelete);
}

// From here on the node owns the coroutine frame and destroys it when the task finishes, is
// cancelled or the node goes.
void Node::_adopt_task(std::uint64_t id, std::coroutine_handle<> h) { _tasks.push_back(OwnedTask{id, h}); }

void Node::_finish_task(std::coroutine_handle<> h) {
  for (std::size_t i = 0; i < _tasks.size(); ++i) {
    if (_tasks[i].handle == h) {
      // The last entry fills the gap, so the order of tasks is not kept.
      _tasks[i] = _tasks.back();
      _tasks.pop_back();
      break;
    }
  }
  h.destroy();
}

bool Node::_cancel_task(std::uint64_t id) {
  for (std::size_t i = 0; i < _tasks.size(); ++i) {
    if (_tasks[i].id == id) {
      auto h = _tasks[i].handle;
      _tasks[i] = _tasks.back();
      _tasks.pop_back();
      // The entry is removed before the frame is destroyed, because destructors of its locals may
      // come back to this list. The coroutine must be suspended at this point.
      h.destroy();
      return true;
    }
  }
  return false;
}

bool Node::_has_task(std::uint64_t id) const {
  return std::any_of(_tasks.begin(), _tasks.end(), [&](const OwnedTask& t) { return t.id == id; });
}

void Node::_kill_tasks() {
  // A destroyed frame may (through its locals) end other tasks of this node; take them one by one.
  while (!_tasks.empty()) {
    auto h = _tasks.back().handle;
    // Popped first, so a nested cancel of the same task finds nothing and the frame is not
    // destroyed twice.
    _tasks.pop_back();
    h.destroy();
  }
}

}  // namespace torlune::engine
