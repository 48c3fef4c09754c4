#pragma once
// Battle elements and the damage multiplier of an attacker's element against a defender's.
// Fire beats earth beats wind beats water beats fire; light and dark beat each other.
#include "data/hero_data.hpp"

namespace torlune::battle {

using ElementType = data::ElementType;

class ElementalSystem {
 public:
  static constexpr double ADVANTAGE_MULTIPLIER = 1.5;
  static constexpr double DISADVANTAGE_MULTIPLIER = 0.5;
  static constexpr double NEUTRAL_MULTIPLIER = 1.0;
  static constexpr int ELEMENT_COUNT = 7;

  // Attacker element (rows) against defender element (columns), NONE..DARK. An element outside
  // the table counts as NONE.
  static double get_elemental_multiplier(ElementType attacker_elem, ElementType defender_elem);
};

}  // namespace torlune::battle
