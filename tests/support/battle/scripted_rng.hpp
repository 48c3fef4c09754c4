#pragma once
// A random source whose uniform draws are scripted: each randf() takes the next queued value,
// and once the queue is empty returns `fallback`. `draws()` counts how many were taken.
#include <deque>
#include <initializer_list>

#include "core/rng.hpp"

namespace torlune::test {

class ScriptedRng : public core::Rng {
 public:
  explicit ScriptedRng(double fallback = 0.5) : _fallback(fallback) {}
  ScriptedRng(std::initializer_list<double> values, double fallback = 0.5) : _values(values), _fallback(fallback) {}

  void push(std::initializer_list<double> values) { _values.insert(_values.end(), values); }
  void set_fallback(double v) { _fallback = v; }
  int draws() const { return _draws; }
  size_t pending() const { return _values.size(); }

  double randf() override {
    ++_draws;
    if (_values.empty()) return _fallback;
    const double v = _values.front();
    _values.pop_front();
    return v;
  }

 private:
  std::deque<double> _values;
  double _fallback;
  int _draws = 0;
};

}  // namespace torlune::test
