/*
 * Plays each sound through the anchor's tree, and drops it silently without an anchor.
 */
#include "screens/battle_view/battle_sound.hpp"

#include "services/sfx.hpp"

namespace torlune::screens {

void BattleSound::play(std::string_view name, double volume_db) {
  if (engine::Node* anchor = _anchor.get()) services::SFX::play(anchor, name, 0.0, volume_db);
}

}  // namespace torlune::screens
