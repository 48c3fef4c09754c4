#pragma once
// SceneTree: the root node, the frame loop and the tree-wide state.
//
// One frame, `step(real_delta)`:
//   1. drain platform::MainQueue (answers from worker threads)
//   2. dispatch the queued input events (InputRouter)
//   3. _process(delta) of every node that can process, in tree order (delta = real × time_scale)
//   4. time: the three clocks move by real_delta; the span is split at every timer deadline and
//      tween step, so timers, tween steps and the tasks they resume run in exact deadline order
//   5. tasks waiting for the next frame resume
//   6. deferred calls ("at the end of the frame"); calls queued meanwhile run in the same phase
//   7. nodes queued for deletion are freed; a requested screen change happens
//   8. the draw hook (installed by the renderer; the engine draws nothing)
// Tasks woken by a signal or a reply resume at the next safe point: after the callback, timer or
// event that woke them returns, never inside `emit` itself.
//
// The manual clock: tests and headless runs call `advance(seconds)` (one frame of that length,
// exact in deadline order) and `run_until_idle()` / `run_until(done)`, which jump from deadline
// to deadline, so a headless fight runs in milliseconds. Nothing here reads the wall clock.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "engine/input_router.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "engine/signal.hpp"
#include "engine/waker.hpp"
#include "platform/main_queue.hpp"

namespace torlune::engine {

class Tween;
class InputEvent;

enum class Repeat : std::uint8_t { No, Yes };

// A timer as `add_timer` answers it. Copyable; valid while the tree lives.
class TimerHandle {
 public:
  TimerHandle() = default;
  TimerHandle(SceneTree* tree, Scheduler::Id id) : _tree(tree), _id(id) {}
  void cancel();
  bool active() const;
  double time_left() const;

 private:
  SceneTree* _tree = nullptr;
  Scheduler::Id _id;
};

// What happened in the last frame (for the frame-rate overlay, tests and benchmarks).
struct FrameStats {
  std::uint64_t frame = 0;
  double real_delta = 0;
  double game_delta = 0;
  std::uint32_t queued_posts = 0;   // MainQueue callbacks run
  std::uint32_t input_events = 0;
  std::uint32_t processed = 0;      // _process calls
  std::uint32_t timers_fired = 0;   // timer callbacks and timed task resumes
  std::uint32_t tweens_stepped = 0;
  std::uint32_t tasks_resumed = 0;  // resumes through signals, replies and next_frame
  std::uint32_t deferred_calls = 0;
  std::uint32_t nodes_freed = 0;
};

class SceneTree {
 public:
  using ScreenFactory = std::function<std::unique_ptr<Node>()>;
  using DrawHook = std::function<void(SceneTree&)>;

  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  Node& root() { return *_root; }
  const Node& root() const { return *_root; }

  // --- the frame ----------------------------------------------------------------------------
  void step(double real_delta);
  // Manual clock: one frame of `seconds`, every deadline inside it in order.
  void advance(double seconds) { step(seconds); }
  // Fast-forward: frames that jump straight to the next deadline (or 1/60 s while something waits
  // for the next frame) until nothing is left to wait for. False when `max_seconds` of real time
  // passed first (a repeating timer keeps a tree busy forever).
  bool run_until_idle(double max_seconds = 3600.0);
  // Fast-forward until `done()` holds (checked after every frame). False on time-out.
  bool run_until(const std::function<bool()>& done, double max_seconds = 3600.0);
  // The same for any callable, called in place (no std::function in between).
  template <class F>
  bool run_until(F&& done, double max_seconds = 3600.0) {
    return _fast_forward(&done, max_seconds);
  }
  // Real seconds until the next timer deadline or tween step (infinity when none).
  double next_deadline_in() { return std::min(_scheduler.next_due_in(), _tween_due_in()); }
  // Something will happen on the next frame whatever the clock says (deferred calls, frees,
  // resumes, a screen change, tasks waiting for the next frame).
  bool has_frame_work() const { return _work != 0 || (_main_queue && _main_queue->pending() > 0); }
  std::uint64_t frame() const { return _stats.frame; }
  const FrameStats& stats() const { return _stats; }
  // Which MainQueue to drain (tests may give their own; default the process-wide one).
  void set_main_queue(platform::MainQueue* queue) { _main_queue = queue; }

  // --- pause and time -----------------------------------------------------------------------
  void set_paused(bool paused);
  bool paused() const { return _paused; }
  void set_time_scale(double scale);  // negative or NaN counts as 0
  double time_scale() const { return _time_scale; }
  double game_time() const { return _scheduler.now(TimeBase::Game); }
  double real_time() const { return _scheduler.now(TimeBase::Real); }
  double now(TimeBase base) const { return _scheduler.now(base); }
  // The clock that game-time work of `owner` uses: unpausable when the node runs while paused.
  static TimeBase game_base_for(const Node* owner) {
    return owner && owner->runs_when_paused() ? TimeBase::GameUnpausable : TimeBase::Game;
  }
  Scheduler& scheduler() { return _scheduler; }

  // --- timers -------------------------------------------------------------------------------
  // Game time (scaled, stopped by pause unless the owner runs while paused). Bound to `owner`
  // (may be null for a tree-wide timer).
  // `fn`: any callable (or a TimerCallback); it is made in the timer's own slot.
  template <class F = TimerCallback>
  TimerHandle add_timer(Node* owner, double seconds, Repeat repeat, F&& fn) {
    return _add_timer(game_base_for(owner), owner, seconds, repeat, std::forward<F>(fn));
  }
  // Real time: neither the time scale nor pause affect it.
  template <class F = TimerCallback>
  TimerHandle add_real_timer(Node* owner, double seconds, Repeat repeat, F&& fn) {
    return _add_timer(TimeBase::Real, owner, seconds, repeat, std::forward<F>(fn));
  }

  // --- tweens -------------------------------------------------------------------------------
  // A tween bound to `owner` (stops when the owner goes); it starts on its own in this frame's
  // time phase. The reference lives until the tween finishes or is killed, then until the frame's
  // end; keep a TweenRef to reach it later.
  Tween& create_tween(Node* owner);
  std::size_t running_tweens() const;
  // Tweens bound to `node` (or every tween when null) that are still running.
  void kill_tweens(Node* owner);

  // --- deferred calls -----------------------------------------------------------------------
  void call_deferred(std::function<void()> fn);
  void call_deferred(Node* owner, std::function<void()> fn);  // skipped when the owner goes

  // --- globals ------------------------------------------------------------------------------
  // Named values shared between screens ("hero_page_open", "stage_map_chapter", ...).
  void set_global(std::string_view name, json value);
  json get_global(std::string_view name, const json& def = nullptr) const;
  bool has_global(std::string_view name) const;
  bool erase_global(std::string_view name);
  // Reads the value and removes it (values that are read once by the receiving screen).
  json take_global(std::string_view name, const json& def = nullptr);

  // --- screens ------------------------------------------------------------------------------
  void register_screen(std::string name, ScreenFactory factory);
  bool has_screen(std::string_view name) const;
  std::vector<std::string> screen_names() const;
  // At the end of this frame the current screen is freed, then the new one is made and added as
  // the last child of the root. From the call on, the old screen counts as queued for deletion
  // (its timers, tasks and owner-bound slots stop). Unknown names are refused (logged, false).
  // The last call of a frame wins.
  bool change_screen(std::string_view name);
  void change_screen_to(std::unique_ptr<Node> screen);
  Node* current_screen() const { return _current_screen.get(); }
  const std::string& current_screen_name() const { return _current_screen_name; }
  Signal<Node*> screen_changed;

  // --- groups -------------------------------------------------------------------------------
  std::vector<Node*> get_nodes_in_group(std::string_view group);
  Node* get_first_node_in_group(std::string_view group);
  void call_group(std::string_view group, const std::function<void(Node&)>& fn);

  // --- input --------------------------------------------------------------------------------
  InputRouter& input() { return _input; }
  // Queued for the input phase of the next frame.
  void push_input(std::unique_ptr<InputEvent> event);
  // Routed now (pre-filters, focus, GUI, _input/_unhandled_input); answers whether it was handled.
  bool dispatch_input(InputEvent& event);

  // --- drawing and quitting -----------------------------------------------------------------
  void set_draw_hook(DrawHook hook) { _draw_hook = std::move(hook); }
  void quit(int code = 0) {
    _quit = true;
    _exit_code = code;
  }
  bool quit_requested() const { return _quit; }
  int exit_code() const { return _exit_code; }

  // --- for tasks and awaiters (see waker.hpp) -----------------------------------------------
  detail::WakeId make_wake(std::coroutine_handle<> h, Node* owner);
  void schedule_wake(detail::WakeId id);
  void release_wake(detail::WakeId id);
  void wake_next_frame(detail::WakeId id);
  // Resumes every scheduled task; the tree calls it at each safe point of the frame.
  void run_resumes() {
    if ((_work & WORK_RESUMES) && !_resuming) _run_resumes();
  }

 private:
  friend class Node;
  friend TimerHandle add_timer(Node*, double, Repeat, TimerCallback);
  friend TimerHandle add_real_timer(Node*, double, Repeat, TimerCallback);
  struct Wake {
    std::coroutine_handle<> handle;
    Node* owner = nullptr;
    std::uint32_t gen = 0;
    bool used = false;
  };
  struct Deferred {
    std::function<void()> fn;
    NodeRef owner;
    bool owned = false;
  };
  // What waits for a phase of the frame: one bit per queue, set exactly while that queue holds
  // something, so a frame with nothing queued (the usual fast-forward frame) tests one byte.
  enum WorkBit : std::uint8_t {
    WORK_RESUMES = 1,     // _resume_queue
    WORK_NEXT_FRAME = 2,  // _next_frame
    WORK_DEFERRED = 4,    // _deferred
    WORK_FREES = 8,       // _free_queue
    WORK_SCREEN = 16,     // a screen change is pending
    WORK_INPUT = 32,      // _input_queue
  };
  void _set_work(WorkBit bit, bool on) { _work = static_cast<std::uint8_t>(on ? _work | bit : _work & ~bit); }
  static constexpr double FAST_FORWARD_FRAME = 1.0 / 60.0;  // frame length while tasks wait for frames
  static constexpr std::uint64_t FAST_FORWARD_MAX_FRAMES = 50'000'000;

  void _node_entered(Node* node);
  void _node_exited(Node* node);
  void _process_toggled(bool enabled);
  void _rebuild_list();
  void _rebuild_processors();
  void _process_nodes(double delta) {
    // Nothing to walk: no node processes (a headless fight turns processing off everywhere).
    if (_walking == 0 && !_list_dirty && !_processors_stale && _processors.empty()) return;
    _walk_processors(delta);
  }
  void _walk_processors(double delta);
  void _process_from(std::size_t first, double delta, bool paused);
  void _process_one(Node* n, double delta, bool paused);
  void _advance_time(double real);
  double _tween_due_in() const { return _tweens.empty() ? Scheduler::NEVER : _tweens_due_in(); }
  double _tweens_due_in() const;
  void _step_tweens() {
    if (!_tweens.empty()) _step_tween_list();
  }
  void _step_tween_list();
  void _run_deferred_calls();
  void _free_queued() {
    if (_work & WORK_FREES) _free_queued_nodes();
  }
  void _free_queued_nodes();
  void _make_pending_screen();
  void _end_of_frame();  // deferred calls, frees, the screen change
  void _take_next_frame_waits();
  void _queue_free(Node* node);
  void _queue_delete(std::unique_ptr<Node> node);  // already out of the tree (free_child)
  void _delete_taken_out();
  void _run_resumes();
  // Both kinds of timer.
  template <class F>
  TimerHandle _add_timer(TimeBase base, Node* owner, double seconds, Repeat repeat, F&& fn) {
    // The scheduler makes a delay that is not a finite positive number 0, and such an interval
    // "fire once".
    const bool repeats = repeat == Repeat::Yes;
    if (repeats && !(seconds > 0 && seconds < Scheduler::NEVER)) _warn_no_period(base);
    return TimerHandle(this, _scheduler.add(base, seconds, repeats ? seconds : 0, owner, std::forward<F>(fn)));
  }
  static void _warn_no_period(TimeBase base);

  std::unique_ptr<Node> _root;
  Scheduler _scheduler;
  InputRouter _input;
  platform::MainQueue* _main_queue = nullptr;

  // Flat pre-order list of the tree for processing and input; rebuilt when the tree changed,
  // entries of nodes that leave during a walk are nulled.
  std::vector<Node*> _list;
  std::vector<Node*> _list_stack;  // the rebuild's walk
  bool _list_dirty = true;
  int _walking = 0;
  // The nodes of _list that had processing on when it was last looked at, in the same order: the
  // frame walks only those (entries of nodes that leave are nulled as in _list). Turning
  // processing on for a node makes the list stale; if that happens during the walk, the walk goes
  // on through the whole of _list from where it stands.
  std::vector<Node*> _processors;
  std::vector<std::uint32_t> _processor_at;  // where each stands in _list
  std::size_t _processors_end = 0;  // how far the walk goes
  bool _processors_stale = true;
  bool _processing = false;       // walking _processors
  bool _process_widened = false;  // a node turned processing on during that walk

  std::vector<Wake> _wakes;
  std::vector<std::uint32_t> _free_wakes;
  std::vector<detail::WakeId> _resume_queue;
  std::vector<detail::WakeId> _resume_run;
  bool _resuming = false;
  struct FrameWait {
    detail::WakeId id;
    std::uint64_t frame;
  };
  std::vector<FrameWait> _next_frame;
  std::vector<FrameWait> _next_frame_run;

  std::vector<std::shared_ptr<Tween>> _tweens;
  std::vector<Deferred> _deferred;
  std::vector<Deferred> _deferred_run;
  std::vector<NodeRef> _free_queue;
  std::vector<NodeRef> _free_run;  // the batch being freed
  std::vector<std::unique_ptr<Node>> _taken_out;  // free_child's nodes, deleted with the frees
  std::vector<std::unique_ptr<InputEvent>> _input_queue;

  std::map<std::string, json, std::less<>> _globals;
  std::map<std::string, ScreenFactory, std::less<>> _screens;
  NodeRef _current_screen;
  std::string _current_screen_name;
  std::string _pending_screen_name;
  std::unique_ptr<Node> _pending_screen;

  DrawHook _draw_hook;
  FrameStats _stats;
  std::uint64_t _frame = 0;
  double _time_scale = 1.0;
  bool _paused = false;
  bool _quit = false;
  int _exit_code = 0;
  bool _destroying = false;
  bool _in_step = false;
  std::uint8_t _work = 0;  // WorkBit

  // Fast-forward frames until `done()` holds (null: until idle) or `max_seconds` passed.
  template <class Done>
  bool _fast_forward(Done* done, double max_seconds) {
    double spent = 0;
    for (std::uint64_t frames = 0; frames < FAST_FORWARD_MAX_FRAMES; ++frames) {
      if (done && (*done)()) return true;
      bool work = has_frame_work();
      double d = next_deadline_in();
      if (!work && d == Scheduler::NEVER) return done ? (*done)() : true;
      if (_work & WORK_NEXT_FRAME) d = std::min(d, FAST_FORWARD_FRAME);
      else if (work) d = 0;
      if (spent + d > max_seconds) {
        step(std::max(0.0, max_seconds - spent));
        return done ? (*done)() : false;
      }
      step(d);
      spent += d;
    }
    _log_fast_forward_gave_up();
    return false;
  }
  static void _log_fast_forward_gave_up();
};

// Free forms, for code inside nodes: `add_timer(this, 6.0, Repeat::Yes, [this] { _tick(); });`
// The owner must be inside a tree (else nothing is scheduled and a warning is logged).
TimerHandle add_timer(Node* owner, double seconds, Repeat repeat, TimerCallback fn);
TimerHandle add_real_timer(Node* owner, double seconds, Repeat repeat, TimerCallback fn);

}  // namespace torlune::engine
