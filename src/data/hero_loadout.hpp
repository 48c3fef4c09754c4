#pragma once
// One hero as it fights in the arena and is stored in a defence snapshot: the hero, its slot in
// the "3/3" template, its level, skill-ups and worn gear. The gear belongs to the pseudo copy
// id "pvp_<hero id>", under which combat power and unit construction look it up.
#include <array>
#include <string>

#include "core/json.hpp"
#include "data/equipment_db.hpp"

namespace torlune::data {

struct HeroLoadout {
  std::string hero_id;
  int slot = 0;
  int level = 10;
  std::array<int, 3> ups{0, 0, 0};
  GearList items;

  // The copy id the loadout's gear is worn by.
  std::string owner() const { return owner_of(hero_id); }
  static std::string owner_of(std::string_view hero_id) { return "pvp_" + std::string(hero_id); }

  // Reads a snapshot entry with the defaults of a missing field; values are not checked here
  // (the arena's snapshot cleaning does that).
  static HeroLoadout from_json(const json& j);
  json to_json() const;
  bool operator==(const HeroLoadout&) const = default;
};

}  // namespace torlune::data
