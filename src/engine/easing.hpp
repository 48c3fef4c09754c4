#pragma once
// Easing curves: a transition (the curve's family) and an ease (which end it bends).
// `ease(trans, ease, t)` maps t in [0, 1] to the eased progress; 0 and 1 map exactly to 0 and 1.
// Back and Elastic overshoot in between.
#include <cstdint>

namespace torlune::engine {

enum class Trans : std::uint8_t { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Ease : std::uint8_t { In, Out, InOut, OutIn };

double ease(Trans trans, Ease ease, double t);

}  // namespace torlune::engine
