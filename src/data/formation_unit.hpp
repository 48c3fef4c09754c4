#pragma once
// What the formation rules need of a battle unit: its record, whether it fights from range, its
// grid position, its drawing depth and its place on the field. The battle layer wraps its units
// in it; the rules never see that layer.
#include "data/formation_grid.hpp"
#include "data/hero_data.hpp"
#include "engine/math.hpp"

namespace torlune::engine {
class Node;
}

namespace torlune::data {

class FormationUnit {
 public:
  virtual ~FormationUnit() = default;

  virtual const HeroData& hero_data() const = 0;
  virtual bool is_ranged() const = 0;
  virtual void set_grid_position(FormationRow row, FormationLane lane) = 0;
  // Drawing order: higher numbers are drawn over lower ones.
  virtual void set_z_index(int z) = 0;
  virtual engine::Vec2 position() const = 0;
  virtual void set_position(engine::Vec2 pos) = 0;
  // The scene node that carries the unit, or null. A walk to a slot stops when that node goes.
  virtual engine::Node* formation_node() { return nullptr; }
};

}  // namespace torlune::data
