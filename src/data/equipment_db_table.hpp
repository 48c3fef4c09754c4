/*
 * Gives the gear rules access to constant lookup tables whose values are defined once in a single
 * source file, and adds two small row types that pair one string key with another.
 */
#pragma once
// Declarations of the gear tables that only the gear rules read (equipment_db_table.cpp).
#include <array>
#include <string_view>

#include "data/equipment_db.hpp"

namespace torlune::data::gear_table {

struct HeroWeapon {
  std::string_view hero;
  std::string_view kind;
};

struct MaterialFile {
  std::string_view item;
  std::string_view file;
};

// Namespace-scope constants have internal linkage by default, so these extern declarations must be
// seen before the definitions.
extern const std::array<TierDef, 11> TIER1_DEFS;
extern const std::array<TierDef, 11> TIER2_DEFS;
extern const std::array<TierDef, 11> TIER3_DEFS;
extern const std::array<RollRange, 16> TIER1_RANGE;
extern const std::array<MilestoneRow, 10> MILESTONE_BONUS;
extern const std::array<TextPair, 12> SLOT_TEXTS;
extern const std::array<TextPair, 5> RARITY_TEXTS;
extern const std::array<HeroWeapon, 11> HERO_WEAPON;
extern const std::array<MaterialFile, 4> MATERIAL_FILES;

}  // namespace torlune::data::gear_table
