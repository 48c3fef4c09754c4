#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>

#include "core/log.hpp"
#include "engine/node.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::engine {
namespace {
constexpr double EPS = 1e-9;
}

void Tweener::_update(double group_elapsed) {
  if (_finished || group_elapsed + EPS < _delay) return;
  if (!_started) {
    _started = true;
    _on_start();
  }
  double local = group_elapsed - _delay;
  double progress = 1;
  if (_duration > 0 && local + EPS < _duration) progress = std::clamp(local / _duration, 0.0, 1.0);
  if (progress >= 1) _finished = true;
  _apply(progress);
}

Tween::Tween(SceneTree* tree, Node* owner, TimeBase base)
    : _tree(tree), _owner(owner), _owned(owner != nullptr), _base(base),
      _clock_last(tree ? tree->now(base) : 0) {
  if (!tree) _running = false;
}

void Tween::_place(std::unique_ptr<Tweener> step) {
  bool join = !_groups.empty() && (_parallel_all || _parallel_next) && !_groups.back().started;
  _parallel_next = false;
  if (!join) _groups.emplace_back();
  _groups.back().steps.push_back(std::move(step));  // the group's length is taken when it starts
}

IntervalTweener& Tween::tween_interval(double seconds) {
  return _add(std::make_unique<IntervalTweener>(this, seconds));
}

CallbackTweener& Tween::tween_callback(std::function<void()> fn) {
  return _add(std::make_unique<CallbackTweener>(this, std::move(fn)));
}

Tween& Tween::set_parallel(bool parallel) {
  _parallel_all = parallel;
  return *this;
}

Tween& Tween::parallel() {
  _parallel_next = true;
  return *this;
}

Tween& Tween::chain() {
  _parallel_next = false;
  // The next step opens a new group; with set_parallel on, the ones after it join that group.
  if (!_groups.empty() && !_groups.back().steps.empty()) _groups.emplace_back();
  return *this;
}

Tween& Tween::set_loops(int loops) {
  _loops = loops < 0 ? 0 : loops;
  return *this;
}

Tween& Tween::set_trans(Trans t) {
  _default_trans = t;
  return *this;
}

Tween& Tween::set_ease(Ease e) {
  _default_ease = e;
  return *this;
}

Tween& Tween::set_speed_scale(double speed) {
  _speed = std::isfinite(speed) && speed > 0 ? speed : 0;
  return *this;
}

Tween& Tween::set_real_time(bool real) {
  TimeBase base = real ? TimeBase::Real : SceneTree::game_base_for(_owner.get());
  if (base != _base && _tree) {
    _base = base;
    _clock_last = _tree->now(base);
  }
  return *this;
}

void Tween::kill() {
  _running = false;
}

void Tween::_advance_to_clock() {
  if (!_tree) return;
  double now = _tree->now(_base);
  double dt = now - _clock_last;
  _clock_last = now;
  if (!_running) return;
  if (_owned && !_owner.alive()) {
    _running = false;
    return;
  }
  if (_paused) return;
  _step(dt > 0 ? dt * _speed : 0);
}

void Tween::_step(double dt) {
  // An empty group at the end (chain() with nothing after it) counts for nothing.
  if (!_groups.empty() && _groups.back().steps.empty()) _groups.pop_back();
  if (_groups.empty()) {
    _running = false;
    finished.emit();
    return;
  }
  if (_loops == 0) {
    double total = 0;
    for (const auto& g : _groups)
      for (const auto& st : g.steps) total = std::max(total, st->_end());
    if (total <= EPS) {
      core::log_warn("tween: an endless loop of zero length runs once");
      _loops = 1;
    }
  }
  _elapsed += dt;
  for (;;) {
    // Looked up again after every call out: a callback may append steps (and so move _groups).
    auto group = [this]() -> Group& { return _groups[_current]; };
    if (!group().started) {
      Group& g = group();
      g.started = true;
      g.elapsed = 0;
      g.duration = 0;  // delays and lengths may have been set after the step was added
      for (auto& st : g.steps) {
        st->_reset();
        g.duration = std::max(g.duration, st->_end());
      }
    }
    double use = std::min(dt, std::max(0.0, group().duration - group().elapsed));
    group().elapsed += use;
    dt -= use;
    // A started group never gains steps, so its step list keeps its size.
    for (std::size_t i = 0; i < group().steps.size(); ++i) {
      group().steps[i]->_update(group().elapsed);
      if (!_running) return;  // killed by a callback
    }
    if (group().elapsed + EPS < group().duration) return;
    for (std::size_t i = 0; i < group().steps.size(); ++i) {
      if (!group().steps[i]->_finished) group().steps[i]->_update(group().duration + 2 * EPS);
      if (!_running) return;
    }
    ++_current;
    if (_current < _groups.size()) continue;
    ++_loops_done;
    loop_finished.emit(_loops_done);
    if (!_running) return;
    if (_loops != 0 && _loops_done >= _loops) {
      _running = false;
      finished.emit();
      return;
    }
    // The next loop starts at this instant (its first group captures its start values now).
    _current = 0;
    for (auto& grp : _groups) grp.started = false;
  }
}

double Tween::_clock_due_in() const {
  if (!_running || _paused || _groups.empty() || _speed <= 0) return Scheduler::NEVER;
  const Group& g = _groups[_current];
  if (!g.started) return 0;
  double next = g.duration - g.elapsed;
  for (const auto& s : g.steps) {
    // A delayed step starts (a callback fires) at its own moment inside the group.
    if (!s->_started && s->_delay > g.elapsed) next = std::min(next, s->_delay - g.elapsed);
  }
  return std::max(0.0, next) / _speed;
}

Tween& create_tween(Node* owner) {
  if (owner && owner->is_inside_tree()) return owner->tree().create_tween(owner);
  core::log_warn("create_tween: the owner is not inside a scene tree; the tween will not run");
  static std::shared_ptr<Tween> dead;
  dead = std::make_shared<Tween>(nullptr, owner, TimeBase::Game);
  return *dead;
}

}  // namespace torlune::engine
