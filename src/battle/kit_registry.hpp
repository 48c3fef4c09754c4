#pragma once
// Which kit a unit fights with, chosen by its hero id when the driver builds it.
#include <memory>

#include "battle/unit_kit.hpp"

namespace torlune::battle {

class BattleUnit;

class KitRegistry {
 public:
  // The hand-written hero and monster kits, the table-driven monster kit, else the generic kit.
  static std::shared_ptr<UnitKit> for_unit(const BattleUnit& unit);
};

}  // namespace torlune::battle
