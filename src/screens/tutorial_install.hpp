#pragma once
// Puts the tutorial in place for a run: the backend's child factory makes the one manager when
// the backend starts, and the stage map and the battle ask that manager whether a start of a
// stage is the practice fight.
#include <string>
#include <vector>

#include "backend/backend.hpp"

namespace torlune::screens::tutorial {

// `no_display`: a run without a display (the manager is then switched off for the run).
void install(backend::Backend& backend, bool no_display, std::vector<std::string> args);

}  // namespace torlune::screens::tutorial
