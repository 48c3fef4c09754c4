#pragma once
// A squad as the formation rules see it, held on the stack for squads of up to six.
#include <vector>

#include <boost/container/small_vector.hpp>

#include "battle/unit_placement.hpp"
#include "data/formation.hpp"

namespace torlune::battle {

class SquadPlacement {
 public:
  explicit SquadPlacement(const std::vector<BattleUnit*>& squad) {
    _placed.reserve(squad.size());
    for (BattleUnit* unit : squad) _placed.emplace_back(unit);
    for (UnitPlacement& placed : _placed) _units.push_back(&placed);
  }
  SquadPlacement(const SquadPlacement&) = delete;
  SquadPlacement& operator=(const SquadPlacement&) = delete;

  data::Formation::Units units() const { return {_units.data(), _units.size()}; }

 private:
  boost::container::small_vector<UnitPlacement, 6> _placed;
  boost::container::small_vector<data::FormationUnit*, 6> _units;  // into _placed
};

}  // namespace torlune::battle
