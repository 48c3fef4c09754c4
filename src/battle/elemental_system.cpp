#include "battle/elemental_system.hpp"

namespace torlune::battle {
namespace {

constexpr double A = ElementalSystem::ADVANTAGE_MULTIPLIER;
constexpr double D = ElementalSystem::DISADVANTAGE_MULTIPLIER;
constexpr double N = ElementalSystem::NEUTRAL_MULTIPLIER;

// NONE, FIRE, EARTH, WIND, WATER, LIGHT, DARK
constexpr double TABLE[ElementalSystem::ELEMENT_COUNT][ElementalSystem::ELEMENT_COUNT] = {
    {N, N, N, N, N, N, N},  // NONE
    {N, N, A, N, D, N, N},  // FIRE
    {N, D, N, A, N, N, N},  // EARTH
    {N, N, D, N, A, N, N},  // WIND
    {N, A, N, D, N, N, N},  // WATER
    {N, N, N, N, N, N, A},  // LIGHT
    {N, N, N, N, N, A, N},  // DARK
};

int index_of(ElementType e) {
  const int i = static_cast<int>(e);
  return (i >= 0 && i < ElementalSystem::ELEMENT_COUNT) ? i : 0;
}

}  // namespace

double ElementalSystem::get_elemental_multiplier(ElementType attacker_elem, ElementType defender_elem) {
  return TABLE[index_of(attacker_elem)][index_of(defender_elem)];
}

}  // namespace torlune::battle
