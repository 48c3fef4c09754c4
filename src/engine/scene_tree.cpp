/*
 * Drives a tree of nodes one frame at a time and holds the queues that connect the phases. Work
 * asked for during a frame goes into a vector and sets a bit in _work; step() tests the bits, and
 * the phase that empties a queue clears its bit before running callbacks, so requests they make
 * are kept. Callbacks may change the tree at nearly every point, so walks run over flat lists
 * whose entries are nulled instead of erased, and lists are rebuilt only while no walk is running.
 * Coroutines are resumed through run_resumes(), called after callbacks, so a woken task runs
 * before the next phase begins.
 */
#include "engine/scene_tree.hpp"

#include <algorithm>
#include <cmath>

#include "core/log.hpp"
#include "engine/input_event.hpp"
#include "engine/tween.hpp"
#include "platform/main_queue.hpp"

namespace torlune::engine {
namespace {
// Rounds of deferred calls in one frame; a call that queues itself again would otherwise keep the
// frame from ending.
constexpr int DEFERRED_ROUNDS = 100;
// Bounds the loop in _advance_time, which would not end if callbacks kept creating work that is
// due at once.
constexpr std::uint32_t SPLITS_PER_FRAME = 10'000'000;
// A deadline this close counts as inside the frame: late in a long run the real clock cannot
// represent a step as small as a game-time deadline may ask for (at a high time scale).
constexpr double SAME_INSTANT = 1e-9;

// NaN, infinities and negative values become 0, so such a delta gives a frame in which no time
// passes.
double sane(double v) { return std::isfinite(v) && v > 0 ? v : 0; }
}  // namespace

// --- handles and free functions ----------------------------------------------------------------

void TimerHandle::cancel() {
  // A default-made handle has no tree: cancelling it does nothing, and the two queries below
  // answer false and 0.
  if (_tree) _tree->scheduler().cancel(_id);
}
bool TimerHandle::active() const { return _tree && _tree->scheduler().active(_id); }
double TimerHandle::time_left() const { return _tree ? _tree->scheduler().time_left(_id) : 0; }

// Stricter than the member add_timer, which accepts a null owner: the tree is found through the
// owner here, so without one there is nowhere to schedule. The empty handle returned can still be
// used.
TimerHandle add_timer(Node* owner, double seconds, Repeat repeat, TimerCallback fn) {
  if (!owner || !owner->is_inside_tree()) {
    core::log_warn("add_timer: the owner is not inside a scene tree; nothing scheduled");
    return {};
  }
  SceneTree& tree = *owner->tree_or_null();
  // The clock is picked now, from what the owner's runs_when_paused() answers at this moment.
  return tree._add_timer(SceneTree::game_base_for(owner), owner, seconds, repeat, std::move(fn));
}

TimerHandle add_real_timer(Node* owner, double seconds, Repeat repeat, TimerCallback fn) {
  if (!owner || !owner->is_inside_tree()) {
    core::log_warn("add_real_timer: the owner is not inside a scene tree; nothing scheduled");
    return {};
  }
  return owner->tree_or_null()->_add_timer(TimeBase::Real, owner, seconds, repeat, std::move(fn));
}

namespace detail {
SceneTree* tree_of(const Node* node) { return node ? node->tree_or_null() : nullptr; }
WakeId wake_create(SceneTree& tree, std::coroutine_handle<> handle, Node* owner) { return tree.make_wake(handle, owner); }
void wake_schedule(SceneTree& tree, WakeId id) { tree.schedule_wake(id); }
void wake_release(SceneTree& tree, WakeId id) { tree.release_wake(id); }
void log_await_outside_tree(const char* what) {
  core::log_warn(std::string("a task awaited ") + what + " outside a scene tree; it will not resume");
}
}  // namespace detail

// --- construction ----------------------------------------------------------------------------

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) {
  _main_queue = &platform::MainQueue::instance();
  _root->set_process(false);  // a plain node: nothing of its own to run each frame
  // Entering comes before ready, so the root already knows its tree when its ready step runs.
  _root->_propagate_enter(this);
  _root->_propagate_ready();
}

// The nodes are torn down by hand because _root is the first data member among the private ones:
// left to the implicit destruction, which runs in reverse order, it would go after the lists and
// queues that _node_exited and the queueing methods write to. Nodes already taken out go first,
// while the rest of the tree still stands.
SceneTree::~SceneTree() {
  _destroying = true;
  _delete_taken_out();
  _root->_propagate_exit();
  _root->_predelete();
  _root.reset();
  _tweens.clear();
  _deferred.clear();
  _input_queue.clear();
  _work = 0;
}

// --- the node list -----------------------------------------------------------------------------

void SceneTree::_node_entered(Node* node) {
  // UINT32_MAX marks a node that has no place in _list yet. It gets one at the next rebuild, which
  // waits until no walk is running, so a node added during a walk is not visited by that walk.
  node->_list_index = UINT32_MAX;
  _list_dirty = true;
}

// Entries are nulled, not erased, so the positions a running walk counts on do not shift.
// Comparing the entry with the node matters because a stored index can be left over from an
// earlier build of the list and now belong to another node.
void SceneTree::_node_exited(Node* node) {
  _list_dirty = true;
  std::uint32_t i = node->_list_index;
  if (i < _list.size() && _list[i] == node) _list[i] = nullptr;
  node->_list_index = UINT32_MAX;
  std::uint32_t p = node->_processor_index;
  if (p < _processors.size() && _processors[p] == node) _processors[p] = nullptr;
  node->_processor_index = UINT32_MAX;
}

// Depth-first with an explicit stack. Children are pushed last to first so that the first child is
// popped first: for a root with children A (child A1) and B, the stack gives root, A, A1, B. Must
// not run during a walk, as it replaces the entries the walk is indexing.
void SceneTree::_rebuild_list() {
  _list.clear();
  std::vector<Node*>& stack = _list_stack;  // kept between rebuilds, like _list
  stack.clear();
  stack.push_back(_root.get());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->_list_index = static_cast<std::uint32_t>(_list.size());
    _list.push_back(n);
    for (std::size_t i = n->_children.size(); i-- > 0;) stack.push_back(n->_children[i].get());
  }
  _list_dirty = false;
  // _processor_at stores positions in _list, which have just changed.
  _processors_stale = true;
}

// Turning processing off needs no more than the stale mark, since _process_one checks the flag
// again before each call.
void SceneTree::_process_toggled(bool enabled) {
  _processors_stale = true;
  if (enabled && _processing) {
    _process_widened = true;
    _processors_end = 0;  // the walk stops after the current node and goes on through _list
  }
}

// A node left out here keeps its former _processor_index; _node_exited copes with that by checking
// the entry before it nulls it.
void SceneTree::_rebuild_processors() {
  _processors.clear();
  _processor_at.clear();
  for (std::size_t i = 0; i < _list.size(); ++i) {
    Node* n = _list[i];
    if (!n || !n->_process_enabled || n->_queued) continue;
    n->_processor_index = static_cast<std::uint32_t>(_processors.size());
    _processors.push_back(n);
    _processor_at.push_back(static_cast<std::uint32_t>(i));
  }
  _processors_stale = false;
}

// The conditions are tested at call time, although _processors was already filtered, because an
// earlier node in the same walk may have disabled or queued this one. The node is not touched
// after _process, which may have removed it.
void SceneTree::_process_one(Node* n, double delta, bool paused) {
  if (!n || !n->_process_enabled || n->_queued) return;
  ProcessMode m = n->_effective_mode;
  bool run = m == ProcessMode::Always || (m == ProcessMode::Pausable && !paused) ||
             (m == ProcessMode::WhenPaused && paused);
  if (!run) return;
  n->_process(delta);
  ++_stats.processed;
  run_resumes();
}

void SceneTree::_process_from(std::size_t first, double delta, bool paused) {
  for (std::size_t i = first; i < _list.size(); ++i) _process_one(_list[i], delta, paused);
}

void SceneTree::_walk_processors(double delta) {
  // Only the outermost walk may rebuild; an inner one would pull the lists from under the walk
  // around it.
  if (_walking == 0) {
    if (_list_dirty) _rebuild_list();
    if (_processors_stale) _rebuild_processors();
  }
  ++_walking;
  // The pause state is read once: a node that pauses the tree does not stop this frame's walk.
  const bool paused = _paused;
  if (_processors_stale) {
    _process_from(0, delta, paused);  // inside another walk: _list is as that walk left it
  } else {
    _processing = true;
    _process_widened = false;
    _processors_end = _processors.size();
    std::size_t k = 0;
    // Say the processors stand at 2, 5 and 9 in _list and the node at 2 enables the one at 4.
    // _processors_end becomes 0, the loop stops with k = 1, and the walk goes on from
    // _processor_at[0] + 1 = 3, reaching 4, 5 and 9. A node enabled behind the current position
    // waits for the next frame.
    while (k < _processors_end) {
      Node* n = _processors[k++];
      if (n) _process_one(n, delta, paused);
    }
    _processing = false;
    // Cut short after the node at k - 1: go on from where that node stood in _list.
    if (_process_widened) _process_from(_processor_at[k - 1] + 1, delta, paused);
  }
  --_walking;
}

// --- the frame --------------------------------------------------------------------------------

// Only step() runs it, once a frame: inlined there, a frame makes one call less.
[[gnu::always_inline]] inline void SceneTree::_advance_time(double real) {
  // The end is fixed on the real clock up front, so the many small advances below are measured
  // against one target. With real = 0.1 and timers due at 0.04 and 0.07, the clocks move by 0.04,
  // 0.03 and finally 0.03.
  const double target = _scheduler.now(TimeBase::Real) + real;
  for (std::uint32_t splits = 0;; ++splits) {
    if (splits >= SPLITS_PER_FRAME) {
      core::log_error("scene tree: too many timer events in one frame; the rest wait for the next");
      break;
    }
    double timer_due = _scheduler.next_due_in();
    double tween_due = _tween_due_in();
    double due = std::min(timer_due, tween_due);
    double left = target - _scheduler.now(TimeBase::Real);
    // Written as a negated comparison so that a NaN also leaves the loop; NEVER is infinite and
    // leaves it too.
    if (!(due <= left + SAME_INSTANT)) break;
    if (due > 0) _scheduler.advance(due);
    // Tweens are brought up to the instant before its timers fire, so a timer callback sees
    // tweened values for that same moment.
    _step_tweens();
    run_resumes();
    // One timer at a time: a task woken by a timer runs before the next timer due at the same
    // instant.
    while (_scheduler.fire_next()) {
      ++_stats.timers_fired;
      run_resumes();
    }
  }
  double left = target - _scheduler.now(TimeBase::Real);
  // The remainder can be zero or slightly negative, because a deadline up to SAME_INSTANT past the
  // target was accepted; the clocks are then left where they are.
  if (left > 0) _scheduler.advance(left);
  _step_tweens();
  run_resumes();
}

void SceneTree::step(double real_delta) {
  if (_in_step) {
    core::log_error("scene tree: step() called from inside a frame; ignored");
    return;
  }
  // Clears the flag on each way out of step(), an exception from a callback included; otherwise
  // later frames would be refused.
  struct InStep {
    bool& flag;
    explicit InStep(bool& f) : flag(f) { flag = true; }
    ~InStep() { flag = false; }
  } in_step(_in_step);
  real_delta = sane(real_delta);
  _stats = FrameStats{};
  // Counted up before any callback runs, so a next-frame wait made during this frame carries this
  // number and is not taken by it.
  _stats.frame = ++_frame;
  _stats.real_delta = real_delta;
  // Scaled even when paused, because nodes that run while paused still receive it; only the
  // reported figure becomes 0.
  double game_delta = real_delta * _time_scale;  // what processing nodes see (paused ones don't run)
  _stats.game_delta = _paused ? 0 : game_delta;

  if (_main_queue) _stats.queued_posts = static_cast<std::uint32_t>(_main_queue->drain());
  run_resumes();

  if (_work & WORK_INPUT) {
    // The queue is moved out and its bit cleared before dispatching, so an event pushed by a
    // handler lands in an empty queue, sets the bit again and waits for the next frame.
    auto events = std::move(_input_queue);
    _input_queue.clear();
    _set_work(WORK_INPUT, false);
    for (auto& e : events) dispatch_input(*e);
  }

  _process_nodes(game_delta);
  run_resumes();

  _advance_time(real_delta);

  if (_work & WORK_NEXT_FRAME) _take_next_frame_waits();
  run_resumes();

  if (_work & (WORK_DEFERRED | WORK_FREES | WORK_SCREEN)) _end_of_frame();
  // Finished tweens are dropped here and not where they end, which keeps the index loop in
  // _step_tween_list valid.
  if (!_tweens.empty()) std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return !t->is_valid(); });

  if (_draw_hook) _draw_hook(*this);
}

// Tasks that asked for the next frame during an earlier frame.
void SceneTree::_take_next_frame_waits() {
  // A wait made in frame 7, or between frames 7 and 8, holds 7 and is taken in frame 8 (7 < 8).
  // One made earlier in frame 8 holds 8 and is kept for frame 9.
  _next_frame_run.clear();
  for (const FrameWait& w : _next_frame) {
    if (w.frame < _frame) _resume_queue.push_back(w.id);
    else _next_frame_run.push_back(w);
  }
  _next_frame.swap(_next_frame_run);
  _next_frame_run.clear();
  _set_work(WORK_NEXT_FRAME, !_next_frame.empty());
  _set_work(WORK_RESUMES, !_resume_queue.empty());
}

// Deferred calls go first so that nodes they queue are freed in this same frame. The second round
// of frees takes nodes queued while the screen was being changed. Calls deferred during the frees
// or the screen change wait for the next frame.
void SceneTree::_end_of_frame() {
  if (_work & WORK_DEFERRED) _run_deferred_calls();
  _free_queued();
  if (_work & WORK_SCREEN) _make_pending_screen();
  _free_queued();
}

double SceneTree::_tweens_due_in() const {
  double best = Scheduler::NEVER;
  for (const auto& t : _tweens) {
    double d = t->_clock_due_in();
    if (d == Scheduler::NEVER) continue;
    // Tweens may run on different clocks, so each deadline is turned into real seconds before they
    // are compared.
    best = std::min(best, _scheduler.real_until(t->time_base(), _scheduler.now(t->time_base()) + d));
  }
  // A tween already past its deadline counts as due now, not as a negative wait.
  return best == Scheduler::NEVER ? best : std::max(0.0, best);
}

void SceneTree::_step_tween_list() {
  // Index loop: a tween callback may create tweens (they start at this instant).
  for (std::size_t i = 0; i < _tweens.size(); ++i) {
    // The copy keeps the tween alive and reachable when a callback creates another one and the
    // vector moves its elements.
    std::shared_ptr<Tween> t = _tweens[i];
    if (!t->is_valid()) continue;
    t->_advance_to_clock();
    ++_stats.tweens_stepped;
    run_resumes();
  }
}

void SceneTree::_log_fast_forward_gave_up() { core::log_error("scene tree: fast-forward gave up (frames without progress)"); }

bool SceneTree::run_until_idle(double max_seconds) {
  // A null Done means "until idle"; the cast is there because a bare nullptr would not let the
  // template deduce its type.
  return _fast_forward(static_cast<const std::function<bool()>*>(nullptr), max_seconds);
}
bool SceneTree::run_until(const std::function<bool()>& done, double max_seconds) {
  return _fast_forward(&done, max_seconds);
}

// --- pause and time ---------------------------------------------------------------------------

void SceneTree::set_paused(bool paused) {
  _paused = paused;
  // Both settings are passed together, here and in set_time_scale, so a scale set during a pause
  // is kept for when the pause ends.
  _scheduler.set_rate(_paused, _time_scale);
}

void SceneTree::set_time_scale(double scale) {
  // Infinity is turned into 0 as well, which stops scaled time instead of making it jump.
  _time_scale = std::isfinite(scale) && scale > 0 ? scale : 0;
  _scheduler.set_rate(_paused, _time_scale);
}

void SceneTree::_warn_no_period(TimeBase base) {
  core::log_warn(base == TimeBase::Real ? "add_real_timer: a repeating timer needs a period; it fires once"
                                        : "add_timer: a repeating timer needs a period; it fires once");
}

// --- tweens ------------------------------------------------------------------------------------

Tween& SceneTree::create_tween(Node* owner) {
  auto t = std::make_shared<Tween>(this, owner, game_base_for(owner));
  // Held by pointer, so the reference returned stays good when the vector grows.
  _tweens.push_back(t);
  return *t;
}

// The list also holds finished tweens until the end of step(), so its size would count too many.
std::size_t SceneTree::running_tweens() const {
  return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(),
                                                [](const std::shared_ptr<Tween>& t) { return t->is_valid(); }));
}

// Tweens are marked and left in the list, so this can be called from a tween callback while the
// list is being stepped.
void SceneTree::kill_tweens(Node* owner) {
  for (auto& t : _tweens)
    if (!owner || t->owner() == owner) t->kill();
}

// --- deferred calls and frees ------------------------------------------------------------------

void SceneTree::call_deferred(std::function<void()> fn) {
  _deferred.push_back(Deferred{std::move(fn), NodeRef(), false});
  _work |= WORK_DEFERRED;
}

void SceneTree::call_deferred(Node* owner, std::function<void()> fn) {
  // The owned flag tells "never had an owner" from "the owner is gone", which an empty NodeRef
  // alone could not; only the second case skips the call.
  _deferred.push_back(Deferred{std::move(fn), NodeRef(owner), owner != nullptr});
  _work |= WORK_DEFERRED;
}

// Two buffers take turns: calls run from _deferred_run while new ones go to _deferred, so the
// reference d stays valid when a call queues more. A call that queues itself once runs 100 times
// in one frame; the last copy stays in _deferred with its bit set for the next frame.
void SceneTree::_run_deferred_calls() {
  for (int round = 0; round < DEFERRED_ROUNDS && !_deferred.empty(); ++round) {
    _deferred_run.swap(_deferred);
    _set_work(WORK_DEFERRED, false);  // _deferred holds what the calls queue meanwhile
    for (std::size_t i = 0; i < _deferred_run.size(); ++i) {
      Deferred& d = _deferred_run[i];
      if (d.owned && !d.owner.alive()) continue;
      d.fn();
      ++_stats.deferred_calls;
      run_resumes();
    }
    _deferred_run.clear();
  }
  if (!_deferred.empty()) core::log_warn("scene tree: deferred calls keep queueing more; the rest run next frame");
}

void SceneTree::_queue_free(Node* node) {
  // A NodeRef is enough here because the parent still owns the node; _queue_delete below takes
  // ownership, since its nodes have no parent left.
  _free_queue.push_back(NodeRef(node));
  _work |= WORK_FREES;
}

void SceneTree::_queue_delete(std::unique_ptr<Node> node) {
  _taken_out.push_back(std::move(node));
  _set_work(WORK_FREES, true);
}

void SceneTree::_delete_taken_out() {
  // Deleting may take out more (a predelete hook): those are deleted in the same loop.
  while (!_taken_out.empty()) {
    // Moved out and popped before the hook runs, because the hook may push to _taken_out and move
    // its elements. The newest node is deleted first.
    std::unique_ptr<Node> owned = std::move(_taken_out.back());
    _taken_out.pop_back();
    owned->_predelete();
    owned.reset();
    ++_stats.nodes_freed;
  }
}

void SceneTree::_free_queued_nodes() {
  // Frees may queue more (a predelete hook): those go in the next round. The two buffers swap,
  // so neither gives up its room.
  std::vector<NodeRef>& batch = _free_run;
  while (!_free_queue.empty() || !_taken_out.empty()) {
    batch.swap(_free_queue);
    _set_work(WORK_FREES, false);  // _free_queue holds what the frees queue meanwhile
    _delete_taken_out();
    for (const NodeRef& ref : batch) {
      Node* n = ref.get();
      if (!n) continue;  // already gone with an ancestor
      Node* parent = n->get_parent();
      // Without a parent there is no owner to take the node from. The root is in the same
      // position, so queueing it for deletion has no effect here and is not logged.
      if (!parent) {
        if (n != _root.get())
          core::log_warn("queue_free: '" + n->name() + "' was detached before the frame end; its holder keeps it");
        continue;
      }
      // Removal comes before _predelete, so the hook runs on a node that is already out of the
      // tree.
      std::unique_ptr<Node> owned = parent->remove_child(n);
      owned->_predelete();
      owned.reset();
      ++_stats.nodes_freed;
    }
    batch.clear();
  }
}

// --- globals ---------------------------------------------------------------------------------

void SceneTree::set_global(std::string_view name, json value) {
  // The map compares with std::less<>, so lookups take the string_view directly and a std::string
  // is made only for a new key.
  auto it = _globals.find(name);
  if (it != _globals.end()) it->second = std::move(value);
  else _globals.emplace(std::string(name), std::move(value));
}

// The default stands in for a missing name only; a stored null is returned as null. The result is
// a copy, so changing it does not change the global.
json SceneTree::get_global(std::string_view name, const json& def) const {
  auto it = _globals.find(name);
  return it == _globals.end() ? def : it->second;
}

bool SceneTree::has_global(std::string_view name) const { return _globals.find(name) != _globals.end(); }

bool SceneTree::erase_global(std::string_view name) {
  auto it = _globals.find(name);
  if (it == _globals.end()) return false;
  _globals.erase(it);
  return true;
}

json SceneTree::take_global(std::string_view name, const json& def) {
  auto it = _globals.find(name);
  if (it == _globals.end()) return def;
  json v = std::move(it->second);
  _globals.erase(it);
  return v;
}

// --- screens ---------------------------------------------------------------------------------

void SceneTree::register_screen(std::string name, ScreenFactory factory) { _screens[std::move(name)] = std::move(factory); }

bool SceneTree::has_screen(std::string_view name) const { return _screens.find(name) != _screens.end(); }

// The names come out sorted, as the map keeps them.
std::vector<std::string> SceneTree::screen_names() const {
  std::vector<std::string> out;
  for (const auto& [name, f] : _screens) out.push_back(name);
  return out;
}

// Only records the request; the factory runs in _make_pending_screen. An unknown name is refused
// before anything changes, so an earlier request and the current screen stay as they were.
bool SceneTree::change_screen(std::string_view name) {
  if (!has_screen(name)) {
    core::log_error("change_screen: no screen named '" + std::string(name) + "'");
    return false;
  }
  _work |= WORK_SCREEN;
  _pending_screen_name = std::string(name);
  // Drops a screen handed over by an earlier change_screen_to; if it stayed, it would be used in
  // place of this name's factory.
  _pending_screen.reset();
  // The old screen is on its way out: like queue_free, its timers, tasks and slots stop now.
  if (Node* old = _current_screen.get()) old->_mark_dying();
  return true;
}

void SceneTree::change_screen_to(std::unique_ptr<Node> screen) {
  // Null is ignored, so a request made earlier in the frame still stands.
  if (!screen) return;
  _work |= WORK_SCREEN;
  // The name must be read before the next line moves the pointer away.
  _pending_screen_name = screen->name();
  _pending_screen = std::move(screen);
  if (Node* old = _current_screen.get()) old->_mark_dying();
}

void SceneTree::_make_pending_screen() {
  // The bit is cleared and the request moved to locals before any callback. A change asked for by
  // a predelete hook, the factory or a screen_changed slot is then a new request, carried out next
  // frame.
  _set_work(WORK_SCREEN, false);
  std::unique_ptr<Node> next = std::move(_pending_screen);
  std::string name = std::move(_pending_screen_name);
  _pending_screen_name.clear();
  if (Node* old = _current_screen.get()) {
    // A screen that has already been detached is not deleted here, only forgotten.
    if (Node* parent = old->get_parent()) {
      std::unique_ptr<Node> owned = parent->remove_child(old);
      owned->_predelete();
      owned.reset();
      ++_stats.nodes_freed;
    }
  }
  _current_screen.reset();
  _current_screen_name.clear();
  // The old screen is already gone at this point: if the factory makes nothing, the tree is left
  // with no current screen and screen_changed is not emitted.
  if (!next) {
    auto it = _screens.find(name);
    if (it != _screens.end() && it->second) next = it->second();
    if (!next) {
      core::log_error("change_screen: the factory of '" + name + "' made nothing");
      return;
    }
    if (next->name().empty()) {
      // The part after the last slash becomes the node name: "menu/options" gives "options", and a
      // name without a slash is used whole.
      auto slash = name.rfind('/');
      next->set_name(slash == std::string::npos ? name : name.substr(slash + 1));
    }
  }
  Node* raw = _root->add_child(std::move(next));
  _current_screen = raw;
  _current_screen_name = name;
  // Emitted after the current screen and its name are set, so slots that ask the tree for them get
  // the new ones.
  screen_changed.emit(raw);
  run_resumes();
}

// --- groups ----------------------------------------------------------------------------------

std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view group) {
  // During a walk the list cannot be rebuilt, so nodes that entered since the walk began are
  // missing from the answer. Results are in tree order.
  if (_list_dirty && _walking == 0) _rebuild_list();
  std::vector<Node*> out;
  for (Node* n : _list)
    if (n && !n->_groups.empty() && n->is_in_group(group)) out.push_back(n);
  return out;
}

Node* SceneTree::get_first_node_in_group(std::string_view group) {
  auto all = get_nodes_in_group(group);
  return all.empty() ? nullptr : all.front();
}

void SceneTree::call_group(std::string_view group, const std::function<void(Node&)>& fn) {
  // Weak references are taken first because a callback may delete other members of the group;
  // those are skipped. Nodes that join the group meanwhile are not called.
  std::vector<NodeRef> refs;
  for (Node* n : get_nodes_in_group(group)) refs.emplace_back(n);
  for (auto& r : refs)
    if (Node* n = r.get()) fn(*n);
}

// --- input -----------------------------------------------------------------------------------

void SceneTree::push_input(std::unique_ptr<InputEvent> event) {
  if (!event) return;
  _input_queue.push_back(std::move(event));
  _work |= WORK_INPUT;
}

// Can be called directly as well as from step(); the event is then routed at once, outside the
// input queue.
bool SceneTree::dispatch_input(InputEvent& event) {
  using Stage = InputRouter::Stage;
  ++_stats.input_events;
  auto walk = [&](bool unhandled) {
    if (_list_dirty && _walking == 0) _rebuild_list();
    ++_walking;
    // Backwards through the pre-order list, so children come before their parents and later
    // siblings before earlier ones: root, A, A1, B is visited as B, A1, A, root. It stops as soon
    // as a node marks the event handled.
    for (std::size_t i = _list.size(); i-- > 0 && !event.handled;) {
      Node* n = i < _list.size() ? _list[i] : nullptr;
      if (!n || n->_queued || !n->can_process()) continue;
      if (unhandled) n->_unhandled_input(event);
      else n->_input(event);
    }
    --_walking;
    run_resumes();
  };
  // The answer of this stage decides only whether the _input walk runs; the stages after it look
  // at event.handled.
  bool done = _input.run_stage(Stage::PreFilter, event);
  run_resumes();
  if (!done) walk(false);
  for (Stage s : {Stage::Focus, Stage::Gui, Stage::Unhandled}) {
    if (event.handled) break;
    _input.run_stage(s, event);
    run_resumes();
  }
  if (!event.handled) walk(true);
  return event.handled;
}

// --- wakes ------------------------------------------------------------------------------------

detail::WakeId SceneTree::make_wake(std::coroutine_handle<> h, Node* owner) {
  // Released slots are reused before the vector grows. The id pairs the slot with its current
  // generation, which tells this use of the slot from earlier ones.
  std::uint32_t slot;
  if (!_free_wakes.empty()) {
    slot = _free_wakes.back();
    _free_wakes.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(_wakes.size());
    _wakes.emplace_back();
  }
  Wake& w = _wakes[slot];
  w.handle = h;
  w.owner = owner;
  w.used = true;
  return detail::WakeId{slot, w.gen};
}

void SceneTree::schedule_wake(detail::WakeId id) {
  // Ids whose slot was released or reused are ignored, so a late signal cannot wake a different
  // task.
  if (!id.valid() || id.slot >= _wakes.size() || !_wakes[id.slot].used || _wakes[id.slot].gen != id.gen) return;
  _resume_queue.push_back(id);
  _work |= WORK_RESUMES;
}

void SceneTree::wake_next_frame(detail::WakeId id) {
  if (!id.valid()) return;
  // Stamped with the current frame for _take_next_frame_waits. A wake released before then does no
  // harm: _run_resumes checks the generation again.
  _next_frame.push_back(FrameWait{id, _frame});
  _work |= WORK_NEXT_FRAME;
}

void SceneTree::release_wake(detail::WakeId id) {
  if (!id.valid() || id.slot >= _wakes.size()) return;
  Wake& w = _wakes[id.slot];
  if (!w.used || w.gen != id.gen) return;
  w.used = false;
  w.handle = {};
  w.owner = nullptr;
  // Makes outstanding ids stale: after slot 3 of generation 0 is released, {3, 0} no longer
  // matches, and the next user of the slot gets {3, 1}.
  ++w.gen;
  _free_wakes.push_back(id.slot);
}

void SceneTree::_run_resumes() {
  // Not re-entered (see run_resumes): the outer loop picks up what is scheduled meanwhile.
  _resuming = true;
  while (!_resume_queue.empty()) {
    _resume_run.swap(_resume_queue);
    for (std::size_t i = 0; i < _resume_run.size(); ++i) {
      detail::WakeId id = _resume_run[i];
      if (id.slot >= _wakes.size()) continue;
      Wake& w = _wakes[id.slot];
      if (!w.used || w.gen != id.gen || !w.handle) continue;
      // Handle and owner are copied out because the resumed task may create wakes, which can move
      // _wakes and leave w dangling; w is not used after resume().
      std::coroutine_handle<> h = w.handle;
      Node* owner = w.owner;
      w.handle = {};  // one resume per wake; the awaiter releases the slot
      // The handle is already cleared, so a task whose owner is on its way out is not resumed by a
      // later schedule of this wake either.
      if (owner && owner->is_queued_for_deletion()) continue;
      ++_stats.tasks_resumed;
      h.resume();
    }
    _resume_run.clear();
  }
  _set_work(WORK_RESUMES, false);
  _resuming = false;
}

}  // namespace torlune::engine
