#include "battle/kit_registry.hpp"

#include "battle/battle_unit.hpp"
#include "battle/dungeon_kit.hpp"
#include "battle/generic_kit.hpp"
#include "battle/hero_kit.hpp"
#include "battle/monster_kit.hpp"
#include "data/dungeon_kits.hpp"

namespace torlune::battle {
namespace {

using Hero = HeroKit::Hero;

struct HeroRow {
  std::string_view id;
  Hero hero;
};

// The order in which a unit's id is matched (Aiden also by a display name containing "Aiden").
constexpr HeroRow HEROES[] = {
    {"lumi", Hero::LUMI},     {"stella", Hero::STELLA}, {"nerissa", Hero::NERISSA}, {"varek", Hero::VAREK},
    {"mira", Hero::MIRA},     {"eldrin", Hero::ELDRIN}, {"raina", Hero::RAINA},     {"vesper", Hero::VESPER},
    {"orrin", Hero::ORRIN},   {"sylvara", Hero::SYLVARA},
};

}  // namespace

std::shared_ptr<UnitKit> KitRegistry::for_unit(const BattleUnit& unit) {
  if (unit._is_aiden()) return HeroKit::shared(Hero::AIDEN);
  const std::string& id = unit.hero_data.hero_id;
  for (const HeroRow& row : HEROES) {
    if (row.id == id) return HeroKit::shared(row.hero);
  }
  for (std::size_t i = 0; i < std::size(MonsterKit::IDS); ++i) {
    if (MonsterKit::IDS[i] == id) return MonsterKit::shared(static_cast<MonsterKit::Monster>(i));
  }
  if (data::DungeonKits::has_kit(id)) return DungeonKit::shared(id);
  return GenericKit::shared();
}

}  // namespace torlune::battle
