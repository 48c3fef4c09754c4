#include "data/dungeon_db.hpp"

namespace torlune::data {

int DungeonDB::tier() { return tier_source && tier_source() >= 2 ? 2 : 1; }

int DungeonDB::hero_count() { return tier() == 2 ? HEROES_TIER2 : HEROES_TIER1; }

}  // namespace torlune::data
