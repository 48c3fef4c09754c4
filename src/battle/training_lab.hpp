#pragma once
// What the developer training lab relies on in the battle: the engine-wide value `training_lab`
// that the lab tool leaves before it opens the battle scene, and the set-up read from it. The
// tool itself (its scene, panel and dummy picture) is not part of the game; without it the value
// stays null and the lab mode never occurs.
#include <optional>
#include <string>

#include "core/json.hpp"
#include "data/hero_data.hpp"

namespace torlune::battle {

// The engine-wide value the lab tool writes: a record with the keys of TrainingLabSetup, or null.
inline json training_lab;

struct TrainingLabSetup {
  std::string unit = "aiden";  // the hero or monster id under test
  int unit_level = 10;
  int dummy_level = 10;
  data::ElementType dummy_element = data::ElementType::NONE;

  // The set-up the value holds when it is a record (keys missing or of another kind keep their
  // defaults); nothing for any other value.
  static std::optional<TrainingLabSetup> from_value(const json& value);
};

}  // namespace torlune::battle
