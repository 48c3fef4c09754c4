#pragma once
// The battle's sounds through the game's sound player: each name the fight asks for plays once on
// the SFX bus. The pitch is drawn from the process's own random source, never from the fight's,
// so a fight with sound plays out exactly as the same fight without.
#include "battle/sound_sink.hpp"
#include "engine/node_ref.hpp"

namespace torlune::screens {

class BattleSound final : public battle::SoundSink {
 public:
  // `anchor` tells the sound player which running tree the sounds belong to (the tree's root);
  // without one every sound is silent.
  void set_anchor(engine::Node* anchor) { _anchor = anchor; }
  void play(std::string_view name, double volume_db) override;

 private:
  engine::NodeRef _anchor;
};

}  // namespace torlune::screens
