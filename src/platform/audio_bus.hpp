#pragma once
// The three audio buses: everything goes through Master; music decks play on Music and one-shot
// sounds on SFX (or another bus the caller names).

namespace torlune::platform {

enum class AudioBus { Master, Music, Sfx };

}  // namespace torlune::platform
