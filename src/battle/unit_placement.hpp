#pragma once
// A battle unit as the formation rules see it, so they can put units on slots without knowing
// the battle layer.
#include <vector>

#include "battle/battle_unit.hpp"
#include "data/formation_unit.hpp"

namespace torlune::battle {

class UnitPlacement final : public data::FormationUnit {
 public:
  explicit UnitPlacement(BattleUnit* unit) : _unit(unit) {}

  const data::HeroData& hero_data() const override { return _unit->hero_data; }
  bool is_ranged() const override { return _unit->is_ranged; }
  void set_grid_position(data::FormationRow row, data::FormationLane lane) override {
    _unit->set_grid_position(row, lane);
  }
  void set_z_index(int z) override { _unit->draw_depth = z; }
  engine::Vec2 position() const override { return _unit->position; }
  void set_position(engine::Vec2 pos) override { _unit->position = pos; }
  engine::Node* formation_node() override { return _unit; }

  static std::vector<UnitPlacement> wrap(const std::vector<BattleUnit*>& units) {
    std::vector<UnitPlacement> out;
    out.reserve(units.size());
    for (BattleUnit* u : units) out.emplace_back(u);
    return out;
  }
  // Pointers into `placed` (which must outlive them).
  static std::vector<data::FormationUnit*> pointers(std::vector<UnitPlacement>& placed) {
    std::vector<data::FormationUnit*> out;
    out.reserve(placed.size());
    for (UnitPlacement& p : placed) out.push_back(&p);
    return out;
  }

 private:
  BattleUnit* _unit;
};

}  // namespace torlune::battle
