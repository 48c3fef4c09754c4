#pragma once
// The battle grid every team stands on: a front and a back row of three lanes.
#include <cstdint>

namespace torlune::data {

enum class FormationRow : std::uint8_t { FRONT, BACK };
enum class FormationLane : std::uint8_t { TOP, MID, BOTTOM };

}  // namespace torlune::data
