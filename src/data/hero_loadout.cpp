/*
 * Turns a HeroLoadout into JSON and back; to_json writes the same five keys that from_json reads,
 * so a key has to be renamed in both.
 */
#include "data/hero_loadout.hpp"

#include <algorithm>
#include <cstdint>

#include "data/skill_up.hpp"

namespace torlune::data {

HeroLoadout HeroLoadout::from_json(const json& j) {
  HeroLoadout h;
  h.hero_id = core::text(j, "hero_id");
  // The clamp works on the 64-bit value, so the cast to int cannot lose anything.
  h.slot = static_cast<int>(std::clamp<std::int64_t>(core::integer(j, "slot", -1), -1, 1000));
  h.level = static_cast<int>(std::clamp<std::int64_t>(core::integer(j, "level", 1), -1000, 1000));
  h.ups = SkillUp::clean(core::array(j, "ups"));
  for (const auto& piece : core::array(j, "items")) {
    if (piece.is_object()) h.items.push_back(GearPiece::from_json(piece));
  }
  return h;
}

json HeroLoadout::to_json() const {
  json list = json::array();
  for (const auto& piece : items) list.push_back(piece.to_json());
  return {{"hero_id", hero_id}, {"slot", slot}, {"level", level}, {"ups", ups}, {"items", std::move(list)}};
}

}  // namespace torlune::data
