#pragma once
// What every unit of one fight shares: the fight's random source (every roll draws from it),
// the presentation sinks (null in headless runs) and the unit whose turn started last.
#include "battle/combat_stats.hpp"
#include "battle/effect_sink.hpp"
#include "battle/sound_sink.hpp"

namespace torlune::core {
class Rng;
}

namespace torlune::battle {

class BattleContext {
 public:
  explicit BattleContext(core::Rng& random) : rng(random) {}
  BattleContext(const BattleContext&) = delete;
  BattleContext& operator=(const BattleContext&) = delete;

  core::Rng& rng;
  EffectSink* fx = &NullEffectSink::instance();
  SoundSink* sound = &NullSoundSink::instance();
  // The unit whose turn started last (heals are credited to it).
  UnitRef current_actor;
};

}  // namespace torlune::battle
