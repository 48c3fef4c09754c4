/*
 * Turns the lab tool's loose record into a typed set-up, reading each key over the defaults and
 * matching the element word against a fixed table.
 */
#include "battle/training_lab.hpp"

#include <utility>

namespace torlune::battle {
namespace {

// "fire", "earth", ... as the lab tool names elements; anything else is no element.
data::ElementType element_named(const std::string& key) {
  using E = data::ElementType;
  static constexpr std::pair<const char*, E> NAMES[] = {{"fire", E::FIRE},   {"earth", E::EARTH}, {"wind", E::WIND},
                                                        {"water", E::WATER}, {"light", E::LIGHT}, {"dark", E::DARK}};
  for (const auto& [name, element] : NAMES) {
    // Compares the text exactly, so "fire" matches but "Fire" ends as NONE.
    if (key == name) return element;
  }
  return E::NONE;
}

}  // namespace

std::optional<TrainingLabSetup> TrainingLabSetup::from_value(const json& value) {
  if (!value.is_object()) return std::nullopt;
  TrainingLabSetup setup;
  setup.unit = core::text(value, "unit", setup.unit);
  // The field's own default is the fallback: a record holding only unit_level 30 gives level 30
  // against a level 10 dummy.
  setup.unit_level = static_cast<int>(core::integer(value, "unit_level", setup.unit_level));
  setup.dummy_level = static_cast<int>(core::integer(value, "dummy_level", setup.dummy_level));
  setup.dummy_element = element_named(core::text(value, "dummy_element", ""));
  return setup;
}

}  // namespace torlune::battle
