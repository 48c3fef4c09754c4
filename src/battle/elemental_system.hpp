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
  // the table counts as NONE. (Asked on every hit, so the table sits here for inlining.)
  static double get_elemental_multiplier(ElementType attacker_elem, ElementType defender_elem) {
    return TABLE[index_of(attacker_elem)][index_of(defender_elem)];
  }

 private:
  static constexpr double A = ADVANTAGE_MULTIPLIER;
  static constexpr double D = DISADVANTAGE_MULTIPLIER;
  static constexpr double N = NEUTRAL_MULTIPLIER;
  // NONE, FIRE, EARTH, WIND, WATER, LIGHT, DARK
  static constexpr double TABLE[ELEMENT_COUNT][ELEMENT_COUNT] = {
      {N, N, N, N, N, N, N},  // NONE
      {N, N, A, N, D, N, N},  // FIRE
      {N, D, N, A, N, N, N},  // EARTH
      {N, N, D, N, A, N, N},  // WIND
      {N, A, N, D, N, N, N},  // WATER
      {N, N, N, N, N, N, A},  // LIGHT
      {N, N, N, N, N, A, N},  // DARK
  };
  static constexpr int index_of(ElementType e) {
    const int i = static_cast<int>(e);
    return (i >= 0 && i < ELEMENT_COUNT) ? i : 0;
  }
};

}  // namespace torlune::battle
