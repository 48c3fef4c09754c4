#pragma once
// Shorthands of the recipe tables (kinds, anchors, the palette, the two common strip shapes) and
// the rows the sequences play that the battle never calls by name. Only the recipe files use it.
#include "screens/kit/fx/fx_recipes.hpp"

namespace torlune::screens::fx::rows {

using K = SkillFx::Kind;
using namespace palette;

inline constexpr Vec2 BODY = anchor::BODY;
inline constexpr Vec2 GROUND = anchor::GROUND;
inline constexpr Vec2 FOOT = anchor::FOOT;
inline constexpr Vec2 FEET{0, 0};  // drops fall to the unit's very feet
inline constexpr Vec2 GALE_HAWK_CHEST = anchor::GALE_HAWK_CHEST;
inline constexpr Vec2 GOLEM_CHEST = anchor::GOLEM_CHEST;
inline constexpr Vec2 WARDEN_CHEST = anchor::WARDEN_CHEST;
inline constexpr Vec2 HIGH_BODY = anchor::HIGH_BODY;

// A hit strip centred on the body point.
constexpr RecipeStrip body_strip(std::string_view name, double size, double life, double fps = 10) {
  return RecipeStrip{.name = name, .at = BODY, .size = size, .life = life, .fps = fps};
}

// A strip standing on the ground (its art's lowest row on the anchor).
constexpr RecipeStrip foot_strip(std::string_view name, double size, double life, double fps, Vec2 at = FOOT) {
  return RecipeStrip{.name = name, .at = at, .size = size, .life = life, .foot = true, .fps = fps};
}

// Varek's split on a target below half health: larger, with a gold ring.
extern const Recipe ROOT_SPLIT_FINISHER;

// The parts of the link rows that sit on the second unit: the strip and its fallback.
extern const Recipe AEGIS_LINK_ON_ALLY;
extern const Recipe CONSTELLATION_LINK_ON_TARGET;

// The Golem's guard and the Shieldbearer's taunt, whose drawing depends on other pictures.
extern const Recipe ROCK_HIDE_GUARD;
extern const Recipe BULWARK_TAUNT;

}  // namespace torlune::screens::fx::rows
