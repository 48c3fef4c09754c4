#pragma once
// Tween: a timeline of steps bound to an owner node.
//
//   create_tween(this).tween_property(panel, &Panel::set_alpha, 0.0, 1.0, 0.5)
//       .trans(Trans::Cubic).ease(Ease::Out);
//   auto& tw = create_tween(this).set_loops(3);
//   tw.tween_property(badge, prop(&Badge::scale, &Badge::set_scale), Vec2{1.2f, 1.2f}, 0.2);
//   tw.parallel().tween_property(badge, &Badge::set_tint, Color::white(), gold, 0.2);
//   tw.tween_interval(0.5);
//   tw.tween_callback([this] { _reveal(); });
//   TweenRef ref = tw;   // later: ref.kill()
//
// Steps run one after the other; `parallel()` makes the next step start with the previous one,
// `set_parallel()` makes every following step do so, `chain()` starts a new sequential step.
// A property step's start value is taken when the step starts: the given `from`, else the
// getter's value (use `prop(getter, setter)`). A step whose target node is freed does nothing.
// The tween runs on game time (scaled, paused with its owner) unless `set_real_time()`. When the
// owner is queued for deletion or freed the tween stops without `finished`.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/easing.hpp"
#include "engine/math.hpp"
#include "engine/node_ref.hpp"
#include "engine/scheduler.hpp"
#include "engine/signal.hpp"

namespace torlune::engine {

class Node;
class SceneTree;
class Tween;
class TweenRef;

// Linear blend used by property steps. Overload for other value types as needed.
inline double interpolate(double a, double b, double t) { return a + (b - a) * t; }
inline float interpolate(float a, float b, double t) { return a + (b - a) * static_cast<float>(t); }
inline Vec2 interpolate(Vec2 a, Vec2 b, double t) { return a.lerp(b, static_cast<float>(t)); }
inline Color interpolate(Color a, Color b, double t) { return a.lerp(b, static_cast<float>(t)); }

// A getter and a setter, so a property step can read its own start value.
template <class G, class S>
struct Property {
  G get;
  S set;
};
template <class G, class S>
constexpr Property<G, S> prop(G getter, S setter) {
  return {getter, setter};
}

class Tweener {
 public:
  virtual ~Tweener() = default;
  double delay_time() const { return _delay; }
  double duration() const { return _duration; }

 protected:
  friend class Tween;
  explicit Tweener(Tween* tween) : _tween(tween) {}
  virtual void _on_start() {}
  virtual void _apply(double progress) {}  // raw progress 0..1 (property steps ease it)
  void _update(double group_elapsed);
  void _reset() { _started = _finished = false; }
  double _end() const { return _delay + _duration; }

  Tween* _tween;
  double _delay = 0;
  double _duration = 0;
  Trans _trans = Trans::Linear;
  Ease _ease = Ease::InOut;
  bool _started = false;
  bool _finished = false;
};

template <class V>
class PropertyTweener final : public Tweener {
 public:
  PropertyTweener& trans(Trans t) {
    _trans = t;
    return *this;
  }
  PropertyTweener& ease(Ease e) {
    _ease = e;
    return *this;
  }
  PropertyTweener& delay(double seconds) {
    _delay = seconds > 0 ? seconds : 0;
    return *this;
  }
  PropertyTweener& from(V value) {
    _from = std::move(value);
    return *this;
  }
  // The target value is added to the start value.
  PropertyTweener& as_relative() {
    _relative = true;
    return *this;
  }
  Tween& tween() { return *_tween; }
  operator TweenRef() const;  // NOLINT(google-explicit-constructor)

  // Built by Tween.
  PropertyTweener(Tween* tween, NodeRef target, bool has_target, std::function<void(const V&)> set,
                  std::function<V()> get, std::optional<V> from, V to, double duration)
      : Tweener(tween), _target(std::move(target)), _has_target(has_target), _set(std::move(set)),
        _get(std::move(get)), _from(std::move(from)), _to(std::move(to)) {
    _duration = duration > 0 ? duration : 0;
  }

 private:
  bool _target_ok() const { return !_has_target || _target.get() != nullptr; }
  void _on_start() override {
    if (!_target_ok()) return;
    if (_from) _start = *_from;
    else if (_get) _start = _get();
    else _start = _to;
    _end_value = _relative ? _start + _to : _to;
  }
  void _apply(double progress) override {
    if (!_target_ok()) return;
    _set(interpolate(_start, _end_value, engine::ease(_trans, _ease, progress)));
  }

  NodeRef _target;
  bool _has_target;
  std::function<void(const V&)> _set;
  std::function<V()> _get;
  std::optional<V> _from;
  V _to;
  V _start{};
  V _end_value{};
  bool _relative = false;
};

class CallbackTweener final : public Tweener {
 public:
  CallbackTweener& delay(double seconds) {
    _delay = seconds > 0 ? seconds : 0;
    return *this;
  }
  Tween& tween() { return *_tween; }
  CallbackTweener(Tween* tween, std::function<void()> fn) : Tweener(tween), _fn(std::move(fn)) {}

 private:
  void _apply(double progress) override {
    if (progress >= 1 && _fn) _fn();
  }
  std::function<void()> _fn;
};

class IntervalTweener final : public Tweener {
 public:
  Tween& tween() { return *_tween; }
  IntervalTweener(Tween* tween, double seconds) : Tweener(tween) { _duration = seconds > 0 ? seconds : 0; }
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  // `tree` may be null: a tween that never runs (an owner outside any tree).
  Tween(SceneTree* tree, Node* owner, TimeBase base);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Setter forms: a member function `void T::set_x(V)` or any `f(T*, V)`; `from` is explicit.
  template <class T, class S, class V>
  PropertyTweener<std::decay_t<V>>& tween_property(T* target, S setter, V from, std::type_identity_t<V> to,
                                                   double duration) {
    using W = std::decay_t<V>;
    return _add_property<T, W>(target, _setter<T, W>(target, setter), nullptr, W(std::move(from)), W(std::move(to)),
                               duration);
  }
  // Getter and setter: the start value is read when the step starts.
  template <class T, class G, class S>
  auto& tween_property(T* target, Property<G, S> p,
                       std::type_identity_t<std::decay_t<std::invoke_result_t<G, T*>>> to, double duration) {
    using W = std::decay_t<std::invoke_result_t<G, T*>>;
    std::function<W()> get = [target, g = p.get] { return static_cast<W>(std::invoke(g, target)); };
    return _add_property<T, W>(target, _setter<T, W>(target, p.set), std::move(get), std::nullopt, std::move(to),
                               duration);
  }
  // Calls `fn` with the eased value from `from` to `to`.
  template <class V>
  PropertyTweener<V>& tween_method(std::function<void(V)> fn, V from, std::type_identity_t<V> to, double duration) {
    std::function<void(const V&)> set = [fn = std::move(fn)](const V& v) { fn(v); };
    return _add(std::make_unique<PropertyTweener<V>>(this, NodeRef(), false, std::move(set), nullptr,
                                                     std::optional<V>(std::move(from)), std::move(to), duration));
  }
  IntervalTweener& tween_interval(double seconds);
  CallbackTweener& tween_callback(std::function<void()> fn);

  Tween& set_parallel(bool parallel = true);
  Tween& parallel();  // the next step runs with the previous one
  Tween& chain();     // the next step starts after the current ones
  // Runs the timeline `loops` times; 0 loops forever.
  Tween& set_loops(int loops = 0);
  Tween& set_trans(Trans t);  // defaults for the following property steps
  Tween& set_ease(Ease e);
  Tween& set_speed_scale(double speed);
  Tween& set_real_time(bool real = true);

  void kill();
  void pause() { _paused = true; }
  void play() { _paused = false; }
  bool is_running() const { return _running && !_paused; }
  bool is_valid() const { return _running; }  // not finished nor killed
  int loops_done() const { return _loops_done; }
  double elapsed() const { return _elapsed; }
  Node* owner() const { return _owner.get(); }
  TimeBase time_base() const { return _base; }

  Signal<> finished;
  Signal<int> loop_finished;

  // Driven by the tree.
  void _advance_to_clock();
  double _clock_due_in() const;  // seconds on the tween's clock until its next step event

 private:
  struct Group {
    std::vector<std::unique_ptr<Tweener>> steps;
    double duration = 0;
    double elapsed = 0;
    bool started = false;
  };

  template <class T, class W, class S>
  static std::function<void(const W&)> _setter(T* target, S setter) {
    return [target, setter](const W& v) { std::invoke(setter, target, v); };
  }
  template <class T, class W>
  PropertyTweener<W>& _add_property(T* target, std::function<void(const W&)> set, std::function<W()> get,
                                    std::optional<W> from, W to, double duration) {
    NodeRef ref;
    bool has_target = false;
    if constexpr (std::is_base_of_v<Node, T>) {
      ref = NodeRef(target);
      has_target = true;
    }
    auto& step = _add(std::make_unique<PropertyTweener<W>>(this, std::move(ref), has_target, std::move(set),
                                                           std::move(get), std::move(from), std::move(to), duration));
    step._trans = _default_trans;
    step._ease = _default_ease;
    return step;
  }
  template <class S>
  S& _add(std::unique_ptr<S> step) {
    S& ref = *step;
    _place(std::move(step));
    return ref;
  }
  void _place(std::unique_ptr<Tweener> step);
  void _step(double dt);
  void _finish_loop_or_end();

  SceneTree* _tree;
  NodeRef _owner;
  bool _owned;
  TimeBase _base;
  double _clock_last;
  std::vector<Group> _groups;
  std::size_t _current = 0;
  double _speed = 1.0;
  double _elapsed = 0;
  int _loops = 1;
  int _loops_done = 0;
  Trans _default_trans = Trans::Linear;
  Ease _default_ease = Ease::InOut;
  bool _parallel_all = false;
  bool _parallel_next = false;
  bool _running = true;
  bool _paused = false;
};

// A weak handle to a tween: safe after the tween finished, was killed or the tree went away.
class TweenRef {
 public:
  TweenRef() = default;
  TweenRef(Tween& tween) : _t(tween.weak_from_this()) {}  // NOLINT(google-explicit-constructor)
  Tween* get() const {
    auto t = _t.lock();
    return t && t->is_valid() ? t.get() : nullptr;
  }
  bool is_running() const {
    auto t = _t.lock();
    return t && t->is_running();
  }
  bool is_valid() const { return get() != nullptr; }
  void kill() {
    if (auto t = _t.lock()) t->kill();
  }

 private:
  std::weak_ptr<Tween> _t;
};

template <class V>
PropertyTweener<V>::operator TweenRef() const {
  return TweenRef(*_tween);
}

// `create_tween(this)`: the owner must be inside a tree.
Tween& create_tween(Node* owner);

}  // namespace torlune::engine
