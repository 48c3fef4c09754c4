#pragma once
// One-shot sounds by name for every part of the game. Each play is its own voice, so sounds
// overlap freely; a sound asked for by a window that closes at once still plays to its end.
#include <string>
#include <memory>
#include <string_view>

#include "core/rng.hpp"
#include "engine/node.hpp"
#include "services/audio_out.hpp"

namespace torlune::services {

class SFX {
 public:
  static constexpr double DEFAULT_DB = -8.0;
  static constexpr const char* FOLDER = "audio/sfx/";
  static constexpr double PITCH_MIN = 0.96;
  static constexpr double PITCH_MAX = 1.04;

  // The device and the asset root ("assets/"); without them every play is silent.
  static void configure(AudioOut* audio, std::string asset_root);

  // Plays `name` (`<name>.wav`, else `<name>.mp3`) on the bus SFX at `volume_db`, with a pitch
  // drawn from `rng` (the fight's source in battle; the process source otherwise). `node` only
  // tells which running tree the sound belongs to: a node outside the tree plays nothing.
  // A delay counts scaled game time and also runs while the game is paused.
  static void play(engine::Node* node, std::string_view name, double delay = 0.0, double volume_db = DEFAULT_DB,
                   core::Rng* rng = nullptr);

  // A looping deck on the bus SFX (Master without one) playing `file` under the asset root, not
  // yet started; null without a device or without the file.
  static std::unique_ptr<MusicDeck> open_loop(std::string_view file);

  // A name without a file stays silent and is not looked for again until reset.
  // Forgets the cache, misses too (tests; a new content pack).
  static void reset();
};

}  // namespace torlune::services
