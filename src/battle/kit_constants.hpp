/*
 * Gives every fight number a name at compile time; there is no state and no logic here. The
 * monster values are read in MonsterKit::execute_skill, where a ratio is passed with an attack
 * stat to KitSteps::hit and a percentage and its turn count go together to a speed or defence
 * change. The monsters' delays, lunge distances and sound levels are literals in monster_kit.cpp,
 * so changing a number here alters the outcome of a skill but not its motion.
 */
#pragma once
// The numbers of every hand-written kit: ratios multiply the kit's stat, chances are 0..1,
// percentages are fractions of the current value, turns are status durations, points are offsets
// from a unit's feet for the player side (mirrored in x for the enemy side). The hero page's skill
// rows read them too. `BattleUnit` inherits them, so they read as `BattleUnit::LUMI_GALE_RATIO`.
#include "engine/math.hpp"

namespace torlune::battle {

// Every member is static constexpr, so inheriting the struct brings in names and adds no data to a
// unit. All names share that one scope, which is why each carries its owner's prefix: without it,
// VESPER_BLOOM_RATIO and MIRA_BLOOM_RATIO would collide.
struct KitConstants {
  // Aiden.
  static constexpr double AIDEN_TAUNT_CHANCE = 0.7;
  static constexpr int AIDEN_TAUNT_TARGETS = 2;
  // The sign carries the direction: a negative percentage lowers a stat and a positive one raises
  // it, so -0.1 on a value of 200 means 20 less.
  static constexpr double AIDEN_TAUNT_ATK_PCT = -0.1;
  static constexpr double AIDEN_PAINTED_ULT_HIT = 0.72;
  // Lumi.
  static constexpr double LUMI_GUST_RATIO = 1.0;
  static constexpr double LUMI_GALE_RATIO = 1.4;
  static constexpr double LUMI_GALE_SLOW_CHANCE = 0.5;
  static constexpr double LUMI_GALE_SLOW_PCT = -0.2;
  static constexpr double LUMI_TEMPEST_RATIO = 2.5;
  static constexpr double LUMI_TEMPEST_HASTE_PCT = 0.25;
  // Lumi's group has this single turn count beside two speed percentages, so look at both effects
  // before changing it.
  static constexpr int LUMI_EFFECT_TURNS = 2;
  // Stella.
  static constexpr double STELLA_BOLT_RATIO = 1.0;
  static constexpr double STELLA_BREAK_RATIO = 1.7;
  // Exactly half of STELLA_BREAK_RATIO today, but written as its own number: raising 1.7 does not
  // move it.
  static constexpr double STELLA_BREAK_LINK_RATIO = 0.85;
  static constexpr int STELLA_BREAK_LINKS = 2;
  static constexpr int STELLA_STARFALL_HITS = 5;
  // Taken once per hit, 5 hits at 0.44 add up to 2.2 times the stat, so the hit count and this
  // ratio have to be balanced together.
  static constexpr double STELLA_STARFALL_RATIO = 0.44;
  static constexpr double STELLA_STARFALL_STUN_CHANCE = 0.08;
  static constexpr int STELLA_STARFALL_STUN_TURNS = 1;
  // This and the delay below are times, not ratios, chances or turns.
  static constexpr double STELLA_STARFALL_INTERVAL = 0.2;
  static constexpr double STELLA_STARFALL_IMPACT_DELAY = 0.3;
  // Nerissa.
  static constexpr double NERISSA_NEEDLE_RATIO = 1.0;
  static constexpr double NERISSA_NEEDLE_SLOW_CHANCE = 0.15;
  static constexpr double NERISSA_NEEDLE_SLOW_PCT = -0.1;
  static constexpr int NERISSA_EFFECT_TURNS = 2;
  static constexpr double NERISSA_CHILL_RATIO = 1.3;
  static constexpr double NERISSA_CHILL_FREEZE_CHANCE = 0.5;
  static constexpr double NERISSA_GLACIER_RATIO = 1.2;
  static constexpr double NERISSA_GLACIER_FREEZE_CHANCE = 0.35;
  static constexpr int NERISSA_FREEZE_TURNS = 2;
  // Raina.
  static constexpr double RAINA_SPLASH_RATIO = 1.0;
  static constexpr double RAINA_SPLASH_HEAL_RATIO = 0.12;
  static constexpr double RAINA_TIDE_HEAL_RATIO = 0.75;
  static constexpr double RAINA_AQUA_HEAL_RATIO = 1.3;
  static constexpr double RAINA_REGEN_PCT = 0.06;
  static constexpr int RAINA_REGEN_TURNS = 2;
  // Vesper.
  static constexpr double VESPER_THORN_RATIO = 1.05;
  static constexpr double VESPER_THORN_BLEED_CHANCE = 0.35;
  static constexpr double VESPER_BLOOM_RATIO = 1.5;
  static constexpr double VESPER_BLOOM_BLEED_CHANCE = 0.7;
  static constexpr double VESPER_REQUIEM_RATIO = 1.8;
  // Equal to the chance on the next line by value only; the two are separate numbers and can be
  // changed apart.
  static constexpr double VESPER_REQUIEM_BLEED_BONUS = 0.7;
  static constexpr double VESPER_REQUIEM_BLEED_CHANCE = 0.7;
  static constexpr int VESPER_BLEED_TURNS = 4;
  // Varek.
  static constexpr double VAREK_SWING_RATIO = 1.0;
  static constexpr double VAREK_SPLIT_RATIO = 1.65;
  static constexpr double VAREK_SPLIT_FINISH_RATIO = 2.15;
  static constexpr double VAREK_SPLIT_FINISH_HP = 0.5;
  static constexpr double VAREK_FURY_RATIO = 1.5;
  static constexpr double VAREK_FURY_ATK_PCT = 0.2;
  static constexpr int VAREK_FURY_TURNS = 2;
  // Mira.
  static constexpr double MIRA_SEED_RATIO = 0.9;
  static constexpr double MIRA_SEED_SHIELD_RATIO = 0.3;
  static constexpr int MIRA_SEED_SHIELD_TURNS = 2;
  static constexpr double MIRA_WARD_RATIO = 0.8;
  static constexpr int MIRA_WARD_TURNS = 3;
  static constexpr double MIRA_BLOOM_RATIO = 0.9;
  static constexpr double MIRA_BLOOM_DEF_PCT = 0.3;
  static constexpr double MIRA_BLOOM_ATK_PCT = 0.2;
  static constexpr int MIRA_BLOOM_TURNS = 2;
  // Eldrin.
  static constexpr double ELDRIN_BASH_RATIO = 1.0;
  static constexpr double ELDRIN_STANCE_TAUNT_CHANCE = 0.7;
  static constexpr double ELDRIN_STANCE_DEF_PCT = 0.4;
  static constexpr int ELDRIN_STANCE_TURNS = 2;
  static constexpr double ELDRIN_FOREST_RATIO = 0.9;
  static constexpr double ELDRIN_FOREST_SLOW_CHANCE = 0.7;
  static constexpr double ELDRIN_FOREST_SLOW_PCT = -0.15;
  static constexpr int ELDRIN_FOREST_TURNS = 2;
  static constexpr double ELDRIN_FOREST_GUARD_PCT = 0.2;
  // Sylvara.
  static constexpr double SYLVARA_ARROW_RATIO = 1.0;
  static constexpr double SYLVARA_MARK_CHANCE = 0.4;
  static constexpr double SYLVARA_MARK_DEF_PCT = -0.15;
  static constexpr int SYLVARA_MARK_TURNS = 2;
  static constexpr double SYLVARA_SNARE_RATIO = 1.75;
  static constexpr double SYLVARA_SNARE_SLOW_CHANCE = 0.7;
  static constexpr double SYLVARA_SNARE_SLOW_PCT = -0.25;
  static constexpr int SYLVARA_SNARE_TURNS = 2;
  static constexpr double SYLVARA_QUAKE_RATIO = 2.1;
  static constexpr double SYLVARA_QUAKE_DEF_CHANCE = 0.6;
  static constexpr double SYLVARA_QUAKE_DEF_PCT = -0.2;
  static constexpr int SYLVARA_QUAKE_TURNS = 2;
  // Orrin.
  static constexpr double ORRIN_SWEEP_RATIO = 1.0;
  static constexpr double ORRIN_CHAIN_RATIO = 1.1;
  static constexpr double ORRIN_STUN_CHANCE = 0.6;
  static constexpr int ORRIN_STUN_TURNS = 1;
  static constexpr double ORRIN_SEAL_RATIO = 1.9;
  static constexpr double ORRIN_SILENCE_CHANCE = 0.6;
  static constexpr int ORRIN_SILENCE_TURNS = 2;

  // The hand-written monsters.
  static constexpr double RIFT_IMP_CLAW_RATIO = 1.0;
  // Multiplies p_atk. With a p_atk of 85 the product is 127.5, which rounds away from zero to 128
  // before the victim's take_damage sees it.
  static constexpr double RIFT_IMP_POUNCE_RATIO = 1.5;
  static constexpr double CURSED_BUNNY_NIBBLE_RATIO = 1.0;
  static constexpr double CURSED_BUNNY_FRENZY_RATIO = 1.2;
  // Positive because the bunny applies it to itself; the monsters' other speed percentages are
  // negative and go to heroes.
  static constexpr double CURSED_BUNNY_FRENZY_SPD_PCT = 0.2;
  static constexpr int CURSED_BUNNY_FRENZY_TURNS = 2;
  static constexpr double GALE_HAWK_TALON_RATIO = 1.0;
  // Paid in full by each living hero, not shared out: against three heroes the gust deals 2.7
  // times p_atk in raw damage.
  static constexpr double GALE_HAWK_GUST_RATIO = 0.9;
  static constexpr double GALE_HAWK_GUST_SLOW_PCT = -0.15;
  static constexpr int GALE_HAWK_GUST_TURNS = 2;
  // The highest ratio among the monsters, and it falls on a single target.
  static constexpr double GALE_HAWK_DIVE_RATIO = 2.5;
  static constexpr double CURSED_SPORE_SHOT_RATIO = 1.0;
  // Multiplies m_atk, like the spore's shot, and hits each living hero.
  static constexpr double CURSED_SPORE_MIASMA_RATIO = 0.7;
  static constexpr double CURSED_SPORE_MIASMA_SLOW_PCT = -0.15;
  static constexpr int CURSED_SPORE_MIASMA_TURNS = 2;
  static constexpr double SHIELDBEARER_BASH_RATIO = 0.9;
  static constexpr double SHIELDBEARER_BULWARK_DEF_PCT = 0.3;
  // Covers the defence raise only. The taunt cast with it has its own literal of 1 turn in
  // MonsterKit, so a change here does not lengthen it.
  static constexpr int SHIELDBEARER_BULWARK_TURNS = 2;
  static constexpr double PHANTOM_TOUCH_RATIO = 1.0;
  static constexpr double PHANTOM_WAIL_RATIO = 0.8;
  static constexpr double PHANTOM_WAIL_SLOW_PCT = -0.1;
  static constexpr int PHANTOM_WAIL_TURNS = 2;
  static constexpr double GOLEM_FIST_RATIO = 1.0;
  // A fraction of max_hp, not of the health left: a golem with 1000 max_hp asks for a heal of 30
  // however hurt it is.
  static constexpr double GOLEM_HIDE_HEAL_PCT = 0.03;
  static constexpr double GOLEM_HIDE_DEF_PCT = 0.25;
  static constexpr int GOLEM_HIDE_TURNS = 2;
  static constexpr double GOLEM_QUAKE_RATIO = 1.6;
  // All three Warden ratios multiply m_atk, the scythe blow included.
  static constexpr double WARDEN_SCYTHE_RATIO = 1.1;
  static constexpr double WARDEN_CHAINS_RATIO = 1.2;
  static constexpr double WARDEN_CHAINS_SLOW_PCT = -0.25;
  static constexpr int WARDEN_CHAINS_TURNS = 2;
  static constexpr double WARDEN_COLLAPSE_RATIO = 2.0;

  // Launch points of projectiles.
  static constexpr engine::Vec2 LUMI_STAFF_TIP{42.0f, -62.0f};
  static constexpr engine::Vec2 STELLA_STAFF_TIP{34.0f, -92.0f};
  static constexpr engine::Vec2 NERISSA_STAFF_TIP{68.0f, -76.0f};
  static constexpr engine::Vec2 MIRA_STAFF_TIP{44.0f, -77.0f};
  static constexpr engine::Vec2 RAINA_JAR_TIP{42.0f, -85.0f};
  // The only point of this group with a positive y; the others are negative, meaning above the
  // feet. Check how it is read before treating it like the tips around it.
  static constexpr engine::Vec2 SYLVARA_BOW_GRIP_FRAME{97.0f, 43.0f};
  // Mirroring flips x only, so on the enemy side this point becomes -60, -120.
  static constexpr engine::Vec2 GALE_HAWK_WING_TIP{60.0f, -120.0f};
  static constexpr engine::Vec2 PHANTOM_HAND_TIP{24.0f, -62.0f};
  static constexpr engine::Vec2 CURSED_SPORE_CAP_TIP{6.0f, -82.0f};
};

}  // namespace torlune::battle
