#pragma once
// The rules the backend client needs and may not include itself: the hero catalogue, skill-up
// cleaning and checks, awakening and level caps, and the gear and forge rules it plays on the
// local gear list while nobody is signed in. Installing also lets the power score read the
// backend's gear list.
#include "backend/backend.hpp"

namespace torlune::data {

class BackendRules {
 public:
  static backend::Backend::Rules make();
  // Hands `make()` to the process-wide backend and, unless one is set already, points
  // `PowerScore::equipment_source` at its gear list.
  static void install();
};

}  // namespace torlune::data
