#pragma once
// Making figures by scene or hero name. Every name from outside (a scene of a battle record, an
// arena snapshot's hero id) is matched against the eleven hero figures and the 44 monster figures and the world titan
// first; only a known figure's own id ever reaches a frame path.
#include <memory>
#include <string_view>

#include "screens/kit/visuals/hero_figure.hpp"
#include "screens/kit/visuals/monster_visual.hpp"

namespace torlune::battle {
class BattleUnit;
}

namespace torlune::screens::visuals {

// The figure of a scene: "AidenHero" ... "VesperHero", a monster's "<Name>Monster" or its record's
// scene path "assets/monsters/<id>/<Name>Monster" (the world titan's "WorldTitanMonster" too). Null for
// any other name. Not yet set up.
std::unique_ptr<UnitFigure> make_scene_figure(std::string_view scene);
// Whether a scene name is the world titan's.
bool is_world_titan_scene(std::string_view scene);

// A hero figure by hero id (the lobby town's walkers, the arena page's pedestals): null when the
// id is not a catalogued hero with a figure. Not yet set up (it sets itself up on entering the
// tree; call setup() to have it complete at once).
std::unique_ptr<HeroFigure> make_hero_figure(std::string_view hero_id);

// The battle's one way to give a unit its figure: makes the scene's figure, adds it under the
// unit (on a holder that keeps it on the unit's position and drawing layer), sets it up, and for
// a monster lays the painted overlay over it with `size_boost`. An unknown scene gets the unit's
// placeholder. Answers what the unit should keep as its visual.
battle::UnitVisual* attach_unit_figure(battle::BattleUnit& unit, std::string_view scene, double size_boost);

// The holder attach_unit_figure puts between the unit and its figure, or null.
render::Node2D* figure_holder(const battle::BattleUnit& unit);

}  // namespace torlune::screens::visuals
