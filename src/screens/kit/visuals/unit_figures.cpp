/*
 * Turns a scene name or hero id into a figure and hangs it on a battle unit. attach_unit_figure
 * makes the figure, finds or creates the unit's holder node and puts the figure beneath it; the
 * holder then follows the unit's position each frame. A scene that matches nothing gives null, and
 * the unit gets its placeholder instead.
 */
#include "screens/kit/visuals/unit_figures.hpp"

#include <cmath>

#include "battle/battle_unit.hpp"
#include "data/team_roster.hpp"
#include "screens/kit/visuals/world_titan_visual.hpp"

namespace torlune::screens::visuals {
namespace {

constexpr std::string_view HOLDER_NAME = "UnitFigureHolder";

// Keeps the figure on its unit: the unit is a plain node with a battlefield position, so the
// holder copies that position every frame and draws on layer floor(y / 4).
class FigureHolder final : public render::Node2D {
 public:
  // Following at once sets place and layer before the first _process.
  explicit FigureHolder(const battle::BattleUnit& unit) : Node2D(std::string(HOLDER_NAME)), _unit(&unit) { follow(); }
  void follow() {
    set_position(_unit->position);
    // Floor also rounds down below zero: y = 410 gives 102.5 and layer 102, y = -2 gives -1 where
    // a bare cast would give 0.
    set_z_index(static_cast<int>(std::floor(_unit->position.y / 4.0f)));
  }

 protected:
  void _process(double) override { follow(); }

 private:
  const battle::BattleUnit* _unit;
};

}  // namespace

std::unique_ptr<UnitFigure> make_scene_figure(std::string_view scene) {
  for (const auto& h : HeroFigure::all())
    if (scene == HeroFigure::scene_name(h.id)) return std::make_unique<HeroFigure>(h);
  // A monster record names "assets/monsters/<id>/<Name>Monster"; the bare scene name also works.
  for (const auto& m : MonsterVisual::all()) {
    const std::string name = MonsterVisual::scene_name(m.id);
    const std::string path = "assets/monsters/" + std::string(m.id) + "/" + name;
    if (scene == name || scene == path) return std::make_unique<MonsterVisual>(m);
  }
  if (is_world_titan_scene(scene)) return std::make_unique<WorldTitanVisual>();
  return nullptr;
}

bool is_world_titan_scene(std::string_view scene) {
  return scene == WorldTitanVisual::SCENE || scene == WorldTitanVisual::SCENE_PATH;
}

std::unique_ptr<HeroFigure> make_hero_figure(std::string_view hero_id) {
  if (data::TeamRoster::hero(hero_id) == nullptr) return nullptr;
  const HeroFigureConstants* c = HeroFigure::constants(hero_id);
  return c != nullptr ? std::make_unique<HeroFigure>(*c) : nullptr;
}

render::Node2D* figure_holder(const battle::BattleUnit& unit) {
  return dynamic_cast<render::Node2D*>(unit.get_node(HOLDER_NAME));
}

battle::UnitVisual* attach_unit_figure(battle::BattleUnit& unit, std::string_view scene, double size_boost) {
  auto figure = make_scene_figure(scene);
  if (!figure) {
    unit.create_placeholder_visual();
    return unit.placeholder_visual();
  }
  render::Node2D* holder = figure_holder(unit);
  if (holder == nullptr) holder = unit.add_child(std::make_unique<FigureHolder>(unit));
  UnitFigure* made = holder->add_child(std::move(figure));
  // Does nothing if _ready already ran it on entering the tree; otherwise it completes the figure
  // before the caller gets it.
  made->setup();
  if (auto* monster = dynamic_cast<MonsterVisual*>(made)) {
    // The boost is shared by all painted sprites, so it is set for this one attach and put back to
    // 1.0, or the next attach would inherit it.
    PaintedSprite::size_boost = size_boost;
    PaintedSprite::attach(monster, monster->monster().id);
    PaintedSprite::size_boost = 1.0;
  }
  return made;
}

}  // namespace torlune::screens::visuals
