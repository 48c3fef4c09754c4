#pragma once
// The small-buffer callables of the battle: a skill's release and the timed steps of a motion are
// handed on through several layers (kit, motion, timeline, projectile); a std::function would
// allocate at each layer that wraps them in a bigger capture. The template itself lives in core.
#include "core/inline_function.hpp"

namespace torlune::battle {

using core::InlineFunction;

// A skill's release as the kits hand it to the motions (the driver's fits inside).
using Release = InlineFunction<24>;
// A timed step of a motion; a release with a unit and a target beside it still fits inside.
using Step = InlineFunction<48>;

}  // namespace torlune::battle
