#include "battle/kit_registry.hpp"

#include "battle/generic_kit.hpp"

namespace torlune::battle {

// Every unit fights with the generic kit until the hero and monster kits are in.
std::shared_ptr<UnitKit> KitRegistry::for_unit(const BattleUnit&) { return GenericKit::shared(); }

}  // namespace torlune::battle
