#pragma once
// What every unit of one fight shares: the fight's random source (every roll draws from it),
// the presentation sinks (null in headless runs), the unit whose turn started last and the timed
// steps of the units' motions.
#include "battle/combat_stats.hpp"
#include "battle/effect_sink.hpp"
#include "battle/pending_steps.hpp"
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
  PendingSteps steps;
};

}  // namespace torlune::battle
