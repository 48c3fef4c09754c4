/*
 * Computes each curve in its "in" form and derives the other eases by mirroring and halving it.
 * ease settles both ends of the range first, so the helpers work on progress from 0 to 1 and keep
 * no state.
 */
#include "engine/easing.hpp"

#include <algorithm>
#include <cmath>

namespace torlune::engine {
namespace {

constexpr double PI = 3.14159265358979323846;

double pow_in(double t, int n) {
  double r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

// Four arcs of one parabola, which meet at height 1 because 7.5625 is 2.75 squared. Each later arc
// recentres t on its lowest point: at t = 1.5 / 2.75 the result is 0.75.
double bounce_out(double t) {
  constexpr double n1 = 7.5625, d1 = 2.75;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5 / d1;
    return n1 * t * t + 0.75;
  }
  if (t < 2.5 / d1) {
    t -= 2.25 / d1;
    return n1 * t * t + 0.9375;
  }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

// The "in" form of each curve; the other eases are built from it.
double ease_in(Trans trans, double t) {
  switch (trans) {
    case Trans::Linear: return t;
    case Trans::Sine: return 1 - std::cos(t * PI / 2);
    case Trans::Quad: return pow_in(t, 2);
    case Trans::Cubic: return pow_in(t, 3);
    case Trans::Quart: return pow_in(t, 4);
    case Trans::Quint: return pow_in(t, 5);
    // The power is still about 0.001 at t = 0, so zero is returned explicitly.
    case Trans::Expo: return t <= 0 ? 0 : std::pow(2.0, 10 * t - 10);
    case Trans::Circ: return 1 - std::sqrt(std::max(0.0, 1 - t * t));
    // Dips below zero before rising: t = 0.5 gives about -0.088.
    case Trans::Back: {
      constexpr double c1 = 1.70158, c3 = c1 + 1;
      return c3 * t * t * t - c1 * t * t;
    }
    case Trans::Elastic: {
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      constexpr double c4 = 2 * PI / 3;
      return -std::pow(2.0, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
    }
    case Trans::Bounce: return 1 - bounce_out(1 - t);
  }
  return t;
}

// Mirrors the curve in time and value: Quad at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
double ease_out(Trans trans, double t) { return 1 - ease_in(trans, 1 - t); }

}  // namespace

double ease(Trans trans, Ease e, double t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  switch (e) {
    case Ease::In: return ease_in(trans, t);
    case Ease::Out: return ease_out(trans, t);
    // Each half runs a whole curve at double speed and half height, meeting at 0.5: Quad at 0.25
    // gives 0.125.
    case Ease::InOut: return t < 0.5 ? ease_in(trans, 2 * t) / 2 : 0.5 + ease_out(trans, 2 * t - 1) / 2;
    case Ease::OutIn: return t < 0.5 ? ease_out(trans, 2 * t) / 2 : 0.5 + ease_in(trans, 2 * t - 1) / 2;
  }
  return t;
}

}  // namespace torlune::engine
