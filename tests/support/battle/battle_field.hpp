#pragma once
// A battlefield for tests: a scene tree with a manual clock, a field node holding the units, a
// scripted random source and recording presentation sinks.
#include <memory>
#include <string>

#include "battle/battle_context.hpp"
#include "battle/battle_unit.hpp"
#include "battle/recording_presentation.hpp"
#include "battle/scripted_rng.hpp"
#include "data/hero_data.hpp"
#include "engine/node.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::test {

// A record that always hits, never crits and has no defence: hits land exactly as raw.
inline data::HeroData plain_record(std::string hero_id, int hp = 1000, int spd = 100) {
  data::HeroData d;
  d.hero_id = hero_id;
  d.hero_name = std::move(hero_id);
  d.element = data::ElementType::NONE;
  d.base_max_hp = hp;
  d.base_p_def = 0;
  d.base_m_def = 0;
  d.base_crit = 0.0;
  d.base_crit_resis = 0.0;
  d.base_spd = spd;
  return d;
}

class BattleField {
 public:
  BattleField() : ctx(rng) {
    ctx.fx = &fx;
    ctx.sound = &sounds;
    field = tree.root().make_child<engine::Node>("Field");
  }

  // A unit on the field, set up from `record`, with an empty bar.
  battle::BattleUnit* add(const data::HeroData& record, bool player_side = true,
                          battle::FormationRow row = battle::FormationRow::FRONT) {
    auto* u = field->make_child<battle::BattleUnit>(ctx, record.hero_id);
    u->is_player_team = player_side;
    u->formation_row = row;
    u->setup_unit(record);
    u->current_atb = 0.0;
    return u;
  }
  battle::BattleUnit* hero(const std::string& id, int hp = 1000, int spd = 100) {
    return add(plain_record(id, hp, spd), true);
  }
  battle::BattleUnit* enemy(const std::string& id, int hp = 1000, int spd = 100) {
    return add(plain_record(id, hp, spd), false);
  }

  // Declared before the tree so the units (owned by the tree) go first.
  ScriptedRng rng;  // unscripted draws give 0.5: hits land, nothing is critical
  battle::BattleContext ctx;
  RecordingEffects fx;
  RecordingSounds sounds;
  engine::SceneTree tree;
  engine::Node* field = nullptr;
};

}  // namespace torlune::test
