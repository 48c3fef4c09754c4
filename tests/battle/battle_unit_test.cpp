// The battle unit: set-up, bar, turn hooks, cooldowns, lookups and the damage, healing and
// status pipeline on a real field with scripted rolls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/arena_rules.hpp"
#include "battle/battle_field.hpp"
#include "battle/battle_unit.hpp"
#include "data/chapter_standard.hpp"

using torlune::data::ArenaRules;

namespace torlune::battle {
namespace {

using test::BattleField;
using test::plain_record;

// Drives a BattleUnit on a small field through set-up, the turn hooks and the damage, healing and
// status calls, then compares exact numbers. The fixture supplies hero(), enemy() and add() to
// place units, rng to queue rolls in the order the unit draws them, and fx and sounds to record
// words, effects and sound names. Recorders gather from every earlier call, so tests clear them
// just before the step they check. The arithmetic relies on plain records having no defence and
// 100 speed. Chapter and arena settings are static, so a test that changes them puts them back.
class BattleUnitTest : public ::testing::Test, public BattleField {};

TEST_F(BattleUnitTest, SetupCopiesTheRecord) {
  data::HeroData d;  // an unfilled record
  d.base_atk_pct = 10.0;
  d.base_m_atk = 55;
  d.base_penetration = 80.0;
  d.base_spd = 111;
  d.base_spd_frac = -0.4;
  rng.push({0.9});  // the bar start: 0.9 x 0.5
  auto* u = field->make_child<BattleUnit>(ctx, "u");
  u->setup_unit(d);
  // The 1000 health, 120 attack and the defences were not set above, so they come from the
  // record's own defaults. Only the fields given values differ.
  EXPECT_EQ(u->max_hp, 1000);
  EXPECT_EQ(u->current_hp, 1000);
  EXPECT_EQ(u->p_atk, 132);  // 120 x 1.1
  EXPECT_EQ(u->m_atk, 61);   // 60.5 rounds away from zero
  EXPECT_EQ(u->p_def, 80);
  EXPECT_EQ(u->m_def, 60);
  // The record asks for 80 but set-up caps penetration at 60, so a change of that cap shows here
  // first.
  EXPECT_DOUBLE_EQ(u->penetration, 60.0);
  EXPECT_DOUBLE_EQ(u->def_cap, 70.0);
  EXPECT_DOUBLE_EQ(u->current_atb, 0.45);
  EXPECT_EQ(u->skill_2_current_cd, 3);
  EXPECT_EQ(u->skill_3_current_cd, 4);
  EXPECT_EQ(fx.bound, 1);
  // A second set-up makes a fresh status set and binds the overlay only once.
  u->apply_spd_mod("slow", -0.5, 2);
  u->setup_unit(d);
  // The slow goes away with the old set, and spd comes from the record again instead of staying
  // halved.
  EXPECT_TRUE(u->statuses().entries().empty());
  EXPECT_EQ(u->spd, 111);
  EXPECT_EQ(fx.bound, 1);
  // The bar: (111 - 0.4) x 0.05 = 5.53 a tick.
  u->current_atb = 0.0;
  // The unit shows a whole speed of 111 but fills its bar with the fraction included. Using the
  // rounded value would give 5.55 and fail the check.
  u->advance_atb(0.05);
  EXPECT_NEAR(u->current_atb, 5.53, 1e-9);
}

TEST_F(BattleUnitTest, BarFillsInTwentyTicksAndKeepsTheSurplus) {
  BattleUnit* u = hero("u");
  int ticks = 0;
  // At 100 speed a tick of 0.05 adds 5. The random start is below 0.5, so the bar stands under
  // 95.5 after 19 ticks and passes 100 on the twentieth wherever it started.
  while (u->current_atb < 100.0) {
    u->advance_atb(0.05);
    ++ticks;
  }
  EXPECT_EQ(ticks, 20);
  // Ending a turn takes 100 off and keeps the rest: 104.6 leaves 4.6 and 104.5 leaves 4.5. A bar
  // of 99 must stop at 0 rather than go to -1.
  for (double bar : {104.6, 104.5, 99.0}) {
    u->current_atb = bar;
    u->on_turn_end();
    EXPECT_NEAR(u->current_atb, std::max(0.0, bar - 100.0), 1e-9) << bar;
  }
  // The last pass above left the bar at 0, so any fill on a dead unit would show as 5.
  u->is_alive = false;
  u->advance_atb(0.05);
  EXPECT_DOUBLE_EQ(u->current_atb, 0.0);
}

TEST_F(BattleUnitTest, CooldownsCountOnLostTurnsToo) {
  BattleUnit* u = hero("u");
  BattleUnit* foe = enemy("foe");
  // The one-turn stun costs the first of the three turns. If lost turns did not count, skill 2
  // would still be waiting on the third turn and the last entry would be false.
  u->apply_status(Kind::STUN, 1, {}, foe);
  std::vector<bool> usable;
  for (int turn = 0; turn < 3; ++turn) {
    u->on_turn_start();
    usable.push_back(u->can_use_skill(2));
    u->on_turn_end();
  }
  EXPECT_EQ(usable, (std::vector<bool>{false, false, true}));

  // Silence leaves skill 1 only; slots outside 1..3 never.
  u->skill_2_current_cd = 0;
  u->skill_3_current_cd = 0;
  EXPECT_TRUE(u->can_use_skill(3));
  u->apply_status(Kind::SILENCE, 2, {}, foe);
  EXPECT_TRUE(u->can_use_skill(1));
  EXPECT_FALSE(u->can_use_skill(2));
  EXPECT_FALSE(u->can_use_skill(3));
  EXPECT_FALSE(u->can_use_skill(0));
  EXPECT_FALSE(u->can_use_skill(4));

  data::HeroData no_ult = plain_record("imp");
  no_ult.skill_3_name = "";
  // With a maximum cooldown of 0 there is nothing to wait for, so the refusal has to come from the
  // record lacking a third skill.
  no_ult.skill_3_max_cd = 0;
  BattleUnit* imp = add(no_ult, false);
  EXPECT_FALSE(imp->can_use_skill(3));
}

TEST_F(BattleUnitTest, TurnStartDealsDamageOverTimeBeforeTheLostTurn) {
  BattleUnit* u = hero("u", 1000);
  BattleUnit* foe = enemy("foe");
  StatusData poison;
  poison.power = 30;
  u->apply_status(Kind::POISON, 2, poison, foe);
  u->apply_status(Kind::STUN, 1, {}, foe);
  // Applying the poison and the stun showed words of their own. Clearing here leaves just what the
  // turn start produces, whose order proves that damage comes before the stun check.
  fx.clear();
  u->on_turn_start();
  EXPECT_EQ(u->current_hp, 970);
  EXPECT_EQ(u->skip_reason, "stun");
  EXPECT_EQ(fx.texts(), (std::vector<std::string>{"30", "STUN"}));
  EXPECT_EQ(foe->damage_dealt_total, 0);  // damage over time is credited to nobody

  // Killed by it: no skip reason.
  BattleUnit* weak = hero("weak", 20);
  weak->apply_status(Kind::POISON, 2, poison, foe);
  weak->apply_status(Kind::STUN, 1, {}, foe);
  weak->on_turn_start();
  EXPECT_FALSE(weak->is_alive);
  EXPECT_EQ(weak->skip_reason, "");
  // Death ends the turn start before the stun is looked at, so the stun is neither reported nor
  // used up.
  EXPECT_TRUE(weak->statuses().has(Kind::STUN));
}

TEST_F(BattleUnitTest, WorldBossCreditsDamageOverTimeToItsSource) {
  BattleUnit* boss = enemy("world_boss", 1'000'000);
  // Bleed is reckoned from dot_hp_base when that is set: 2 % of 10,000 is 200. Taken from the
  // boss's full health it would be 20,000.
  boss->dot_hp_base = 10'000;
  BattleUnit* vesper = hero("vesper");
  boss->apply_status(Kind::BLEED, 3, {}, vesper);
  boss->on_turn_start();
  EXPECT_EQ(boss->current_hp, 1'000'000 - 200);
  // For an ordinary unit the source's total stays at 0, as the turn-start test above checks with
  // its poison.
  EXPECT_EQ(vesper->damage_dealt_total, 200);
}

TEST_F(BattleUnitTest, RegenerationIsCreditedToItsSource) {
  BattleUnit* raina = hero("raina");
  BattleUnit* u = hero("u");
  u->current_hp = 500;
  StatusData regen;
  regen.pct = 0.06;
  u->apply_status(Kind::REGEN, 2, regen, raina);
  u->on_turn_start();
  // 6 % of the 1000 maximum is 60, whatever the current health is; 6 % of the 500 left would be
  // 30.
  EXPECT_EQ(u->current_hp, 560);
  EXPECT_EQ(raina->heal_done_total, 60);
  EXPECT_EQ(u->heal_done_total, 0);
  // Turn start makes the unit itself the current actor, and direct healing is credited to that
  // actor. Regeneration therefore has to name its source, or raina's 60 would land on u.
  EXPECT_EQ(ctx.current_actor.get(), u);

  // The row passive's regeneration heals the unit itself and credits it.
  u->passive_regen_pct = 0.02;
  u->on_turn_start();
  // The passive adds 2 % of 1000, which is 20, and raina's status, still running because no turn
  // end has come, adds another 60. Each share goes to its own healer, so raina reaches 120.
  EXPECT_EQ(u->current_hp, 580 + 60);
  EXPECT_EQ(u->heal_done_total, 20);
  EXPECT_EQ(raina->heal_done_total, 120);
}

TEST_F(BattleUnitTest, TeamOpponentAndCleaveLookups) {
  BattleUnit* a = hero("a");
  BattleUnit* b = hero("b");
  BattleUnit* e_front = enemy("front");
  BattleUnit* e_back = add(plain_record("back"), false, FormationRow::BACK);
  BattleUnit* e_back2 = add(plain_record("back2"), false, FormationRow::BACK);
  // A fallen unit stays in its own team's list but is left out of the opponents' list, as the last
  // lookup from e_back shows. Callers that want living allies must filter the team list
  // themselves.
  b->is_alive = false;
  EXPECT_EQ(a->_get_team_units(), (UnitList{a, b}));
  EXPECT_EQ(a->_get_opponent_units(), (UnitList{e_front, e_back, e_back2}));
  // The aimed unit stands in the back row, yet the cleave falls on the front row while someone
  // lives there. Once e_front is dead it moves to the back row and takes in everyone living there.
  EXPECT_EQ(a->_get_cleave_targets(*e_back), (UnitList{e_front}));
  e_front->is_alive = false;
  EXPECT_EQ(a->_get_cleave_targets(*e_back), (UnitList{e_back, e_back2}));
  EXPECT_EQ(e_back->_get_opponent_units(), (UnitList{a}));

  // A unit without a parent has no siblings to search, so its team is empty and does not even hold
  // the unit itself.
  BattleUnit loose(ctx, "loose");
  EXPECT_TRUE(loose._get_team_units().empty());
}

// The lookups keep the field's units between calls: every way a unit comes, goes or moves shows
// at the next lookup, in the field's order, and a unit of another parent sees only its siblings.
TEST_F(BattleUnitTest, LookupsFollowUnitsComingGoingAndMoving) {
  BattleUnit* a = hero("a");
  BattleUnit* e1 = enemy("e1");
  EXPECT_EQ(a->_get_opponent_units(), (UnitList{e1}));
  BattleUnit* e2 = enemy("e2");
  EXPECT_EQ(a->_get_opponent_units(), (UnitList{e1, e2}));
  field->move_child(e2, 0);
  EXPECT_EQ(a->_get_opponent_units(), (UnitList{e2, e1}));
  // A node that is not a unit may sit anywhere among the children, even first, without being
  // listed or upsetting the order of the units.
  auto* other_node = field->make_child<engine::Node>("not_a_unit");
  field->move_child(other_node, 0);
  EXPECT_EQ(a->_get_opponent_units(), (UnitList{e2, e1}));

  engine::Node* camp = tree.root().make_child<engine::Node>("Camp");
  // Both units share one tree but not one parent, so neither may see the other until stray is
  // reparented. It then joins at the end of the field's order.
  auto* stray = camp->make_child<BattleUnit>(ctx, "stray");
  stray->is_player_team = false;
  EXPECT_TRUE(stray->_get_opponent_units().empty());
  EXPECT_EQ(a->_get_opponent_units(), (UnitList{e2, e1}));
  stray->reparent(field);
  EXPECT_EQ(a->_get_opponent_units(), (UnitList{e2, e1, stray}));

  // The removed unit is still alive and owned by the caller, so a lookup through it must work and
  // find nothing. Destroying it afterwards must leave no trace in the field's kept list.
  std::unique_ptr<engine::Node> taken = field->remove_child(e2);
  EXPECT_EQ(a->_get_opponent_units(), (UnitList{e1, stray}));
  EXPECT_TRUE(static_cast<BattleUnit*>(taken.get())->_get_team_units().empty());
  taken.reset();
  EXPECT_EQ(a->_get_team_units(), (UnitList{a}));
  {
    // A parent that goes takes its units without removing them one by one.
    auto box = std::make_unique<engine::Node>("Box");
    BattleUnit* boxed = box->make_child<BattleUnit>(ctx, "boxed");
    // A plain node serves as a parent just as well as the field: the unit finds itself among its
    // children. The check after the block shows that destroying the box leaves the field's list
    // unchanged.
    EXPECT_EQ(boxed->_get_team_units(), (UnitList{boxed}));
  }
  EXPECT_EQ(a->_get_opponent_units(), (UnitList{e1, stray}));
}

TEST_F(BattleUnitTest, KitIdentityTests) {
  data::HeroData d = plain_record("monster");
  // The id says monster, so the match has to come from the name, and text after the name does not
  // spoil it.
  d.hero_name = "Aiden (Guest)";
  BattleUnit* guest = add(d);
  EXPECT_TRUE(guest->_is_aiden());
  EXPECT_FALSE(guest->_is_lumi());
  EXPECT_TRUE(hero("rift_warden")->_is_rift_warden());
  BattleUnit blank(ctx, "blank");
  EXPECT_FALSE(blank._is_aiden());  // no record
}

TEST_F(BattleUnitTest, AHitMarksEverythingItTouches) {
  BattleUnit* attacker = hero("a");
  BattleUnit* target = enemy("t", 1000);
  std::vector<std::pair<int, double>> received;
  target->damage_received.connect([&](int amount, double mult) { received.push_back({amount, mult}); });
  attacker->hero_data.element = ElementType::FIRE;
  target->hero_data.element = ElementType::EARTH;
  attacker->crit = 100.0;
  rng.push({0.0, 0.0});  // hit, critical
  // Fire against earth is worth 1.5 and the critical hit doubles: 100 x 1.5 x 2 = 300. The signal
  // and the damage number carry the 1.5 alone, with the critical hit told separately.
  EXPECT_EQ(target->take_damage(100, *attacker), 300);
  EXPECT_EQ(target->current_hp, 700);
  EXPECT_TRUE(target->last_hit_was_crit);
  EXPECT_EQ(received, (std::vector<std::pair<int, double>>{{300, 1.5}}));
  EXPECT_EQ(sounds.names(), (std::vector<std::string>{"hit", "crit_hit"}));
  EXPECT_EQ(sounds.played[0].second, -4.0);
  EXPECT_EQ(fx.shakes, (std::vector<double>{1.0}));
  ASSERT_EQ(fx.damage.size(), 1u);
  EXPECT_TRUE(fx.damage[0].crit);
  EXPECT_EQ(fx.damage[0].multiplier, 1.5);

  // A miss: the miss word and sound, nothing else, and no wake-up.
  target->apply_status(Kind::SLEEP, 2, {}, attacker);
  sounds.played.clear();
  fx.clear();
  attacker->accuracy = 1.0;
  target->evasion = 100.0;
  rng.push({0.99});
  EXPECT_EQ(target->take_damage(100, *attacker), 0);
  EXPECT_EQ(fx.texts(), (std::vector<std::string>{"MISS"}));
  EXPECT_EQ(sounds.names(), (std::vector<std::string>{"miss_whoosh"}));
  EXPECT_TRUE(target->statuses().has(Kind::SLEEP));
  EXPECT_EQ(target->current_hp, 700);
}

TEST_F(BattleUnitTest, SkillUpScaleAndFrozenElement) {
  BattleUnit* wind = hero("w");
  wind->hero_data.element = ElementType::WIND;
  BattleUnit* fire = enemy("f", 5000);
  fire->hero_data.element = ElementType::FIRE;
  EXPECT_EQ(fire->take_damage(100, *wind), 100);
  fire->apply_status(Kind::FREEZE, 2, {}, wind);
  EXPECT_EQ(fire->effective_element(), ElementType::WATER);
  // The element is read before the hit breaks the freeze. Wind against water gives 150 on this
  // hit, and the next one meets fire again at the plain factor.
  EXPECT_EQ(fire->take_damage(100, *wind), 150);
  EXPECT_EQ(fire->effective_element(), ElementType::FIRE);  // the hit broke the freeze
  wind->skill_up_scale = 1.2;
  EXPECT_EQ(fire->take_damage(100, *wind), 120);
  // The attacker's total gathers all three hits: 100 + 150 + 120.
  EXPECT_EQ(wind->damage_dealt_total, 370);
}

TEST_F(BattleUnitTest, FloorsReductionAndShields) {
  BattleUnit* a = hero("a");
  a->hero_data.element = ElementType::FIRE;
  BattleUnit* t = enemy("t");
  t->hero_data.element = ElementType::WATER;
  t->p_def = 400;
  EXPECT_EQ(t->take_damage(1, *a), 1);  // 1 x 0.5 x 0.34 raised to 1

  StatusData dr;
  // The flat cut is far larger than the hit, and the floor of 1 still holds after it.
  dr.flat = 1000;
  t->apply_status(Kind::DAMAGE_REDUCTION, 2, dr, t);
  EXPECT_EQ(t->take_damage(500, *a), 1);

  StatusData shield;
  // Reduction works before the shield. Only the single point left over reaches the shield of 5,
  // which takes it whole, so the hit returns 0 even though the floor had held it at 1.
  shield.amount = 5;
  t->apply_status(Kind::SHIELD, 2, shield, t);
  t->apply_status(Kind::SLEEP, 2, {}, a);
  fx.clear();
  const int hp = t->current_hp;
  EXPECT_EQ(t->take_damage(500, *a), 0);
  EXPECT_EQ(t->current_hp, hp);
  EXPECT_EQ(fx.texts(), (std::vector<std::string>{"ABSORB", "WAKE"}));
  EXPECT_FALSE(t->statuses().has(Kind::SLEEP));  // woken by a fully absorbed hit
}

TEST_F(BattleUnitTest, DamageOverTimeNeverWakes) {
  BattleUnit* t = enemy("t");
  BattleUnit* a = hero("a");
  t->apply_status(Kind::SLEEP, 3, {}, a);
  EXPECT_EQ(t->take_true_damage(40, "PSN"), 40);
  EXPECT_TRUE(t->statuses().has(Kind::SLEEP));
  // Zero and negative amounts are turned away with 0, so a negative value cannot serve as healing.
  EXPECT_EQ(t->take_true_damage(0, "PSN"), 0);
  EXPECT_EQ(t->take_true_damage(-5), 0);
}

TEST_F(BattleUnitTest, GuardianTakesHalfWithItsOwnRolls) {
  BattleUnit* aiden = hero("aiden", 2000);
  BattleUnit* ally = hero("ally", 1000);
  BattleUnit* foe = enemy("foe");
  ally->current_hp = 400;
  aiden->_apply_aegis_guard();
  // The guard picks the living ally, here at 400 of 1000 health, rather than Aiden himself.
  EXPECT_EQ(aiden->get_aegis_target(), ally);
  ASSERT_TRUE(aiden->statuses().find(Kind::STAT_MOD, "aegis_def"));
  EXPECT_EQ(aiden->p_def, 0);  // 30 % of nothing

  const int draws = rng.draws();
  // An odd hit is split so that the guardian takes the larger part: 101 becomes 51 and 50. The
  // return value is the sum of both parts, so the attacker still sees the whole 101.
  EXPECT_EQ(ally->take_damage(101, *foe), 101);
  EXPECT_EQ(aiden->current_hp, 2000 - 51);
  EXPECT_EQ(ally->current_hp, 400 - 50);
  EXPECT_EQ(rng.draws() - draws, 4);  // hit and critical rolls for each part

  // The split must not create damage. The guardian takes the single point and the ally's half is
  // 0, not raised to the floor of 1.
  EXPECT_EQ(ally->take_damage(1, *foe), 1);
  EXPECT_EQ(ally->current_hp, 350);
  EXPECT_EQ(aiden->current_hp, 1948);

  // The guardian's own hits are never shared; a dead guardian shares nothing.
  EXPECT_EQ(aiden->take_damage(10, *foe), 10);
  // The link stays in Aiden's statuses because only the flag is changed, so sharing has to check
  // that the guardian is alive as well as linked.
  aiden->is_alive = false;
  EXPECT_EQ(ally->take_damage(10, *foe), 10);
  EXPECT_EQ(ally->current_hp, 340);
}

// With several links on the field a hit goes to the one guarding its target, wherever it stands.
TEST_F(BattleUnitTest, OnlyTheGuardianLinkedToTheTargetShares) {
  BattleUnit* first = hero("first", 2000);
  BattleUnit* second = hero("second", 2000);
  BattleUnit* ward_a = hero("ward_a");
  BattleUnit* ward_b = hero("ward_b");
  BattleUnit* foe = enemy("foe");
  auto link = [](BattleUnit* guardian, BattleUnit* ward) {
    StatusData d;
    d.protected_unit = UnitRef(ward);
    d.hidden = true;
    // The link lives on the guardian and points to the ward. A hit on the ward therefore has to
    // find its guardian among the other units, and taking the first link found would charge the
    // wrong one.
    guardian->statuses().apply(Kind::GUARDIAN, 2, d, guardian);
  };
  link(first, ward_a);
  link(second, ward_b);
  EXPECT_EQ(ward_b->take_damage(100, *foe), 100);
  EXPECT_EQ(first->current_hp, 2000);
  EXPECT_EQ(second->current_hp, 2000 - 50);
  EXPECT_EQ(ward_b->current_hp, 1000 - 50);
  EXPECT_EQ(ward_a->take_damage(100, *foe), 100);
  EXPECT_EQ(first->current_hp, 2000 - 50);
  EXPECT_EQ(ward_a->current_hp, 1000 - 50);
  // A unit nobody guards takes the whole hit while links elsewhere stand.
  EXPECT_EQ(foe->take_damage(100, *first), 100);
  EXPECT_EQ(foe->current_hp, 900);
  EXPECT_EQ(second->current_hp, 2000 - 50);
}

TEST_F(BattleUnitTest, AidenAloneGuardsHimselfAndTakesWholeHits) {
  BattleUnit* aiden = hero("aiden");
  BattleUnit* fallen = hero("fallen");
  BattleUnit* foe = enemy("foe");
  // The only ally is dead and must not be picked, which leaves Aiden as his own ward. A link to
  // oneself must not split the hit or pass it on again.
  fallen->is_alive = false;
  aiden->_apply_aegis_guard();
  EXPECT_EQ(aiden->get_aegis_target(), aiden);
  EXPECT_EQ(aiden->take_damage(100, *foe), 100);
  EXPECT_EQ(aiden->current_hp, 900);
  // A second guard replaces the first link and announces its removal.
  fx.fx.clear();
  aiden->_apply_aegis_guard();
  EXPECT_EQ(aiden->statuses().entries().size(), 2u);  // aegis_def and one link
  int removals = 0;
  // The effects were cleared just before the second guard, so the count covers the replaced link
  // alone.
  for (const auto& f : fx.fx) removals += f.recipe == "aegis_barrier_remove";
  EXPECT_GE(removals, 2);
}

TEST_F(BattleUnitTest, OverkillImmortalAndReflection) {
  BattleUnit* a = hero("a");
  BattleUnit* t = enemy("t", 120);
  int deaths = 0;
  t->unit_died.connect([&](BattleUnit*) { ++deaths; });
  // The full 500 is returned and added to both totals although only 120 health was there to lose.
  // The second blow on the dead unit returns 0 and must not raise the death signal again.
  EXPECT_EQ(t->take_damage(500, *a), 500);
  EXPECT_EQ(t->damage_taken_total, 500);
  EXPECT_EQ(a->damage_dealt_total, 500);
  EXPECT_FALSE(t->is_alive);
  EXPECT_EQ(t->current_hp, 0);
  EXPECT_EQ(t->take_damage(500, *a), 0);
  EXPECT_EQ(deaths, 1);

  BattleUnit* imm = enemy("imm", 100);
  imm->apply_status(Kind::IMMORTAL, 2, {}, imm);
  StatusData r;
  r.ratio = 0.3;
  imm->apply_status(Kind::REFLECT, 2, r, imm);
  // 30 % of 7 is 2.1, sent back as 2.
  EXPECT_EQ(imm->take_damage(7, *a), 7);
  EXPECT_EQ(a->current_hp, 1000 - 2);
  // The unit has 93 health left and stops at 1, but the reflection counts the whole hit: 30 % of
  // 500 is 150, not a share of the 92 really lost.
  EXPECT_EQ(imm->take_damage(500, *a), 500);
  EXPECT_EQ(imm->current_hp, 1);
  EXPECT_TRUE(imm->is_alive);
  EXPECT_EQ(a->current_hp, 1000 - 2 - 150);  // it survived, so it reflects

  BattleUnit* mirror = enemy("mirror", 50);
  mirror->apply_status(Kind::REFLECT, 2, r, mirror);
  EXPECT_EQ(mirror->take_damage(60, *a), 60);
  EXPECT_EQ(a->current_hp, 848);  // a lethal hit sends nothing back

  BattleUnit* lab = enemy("lab", 10);
  // This flag holds health at 1 by itself, without an IMMORTAL status.
  lab->lab_immortal = true;
  lab->take_damage(100, *a);
  EXPECT_EQ(lab->current_hp, 1);
}

TEST_F(BattleUnitTest, HealingCases) {
  BattleUnit* healer = hero("healer");
  BattleUnit* u = hero("u");
  BattleUnit* foe = enemy("foe");
  ctx.current_actor = UnitRef(healer);
  u->current_hp = 500;
  StatusData p;
  p.power = 1;
  u->apply_status(Kind::POISON, 2, p, foe);
  // Poison takes 30 off a heal of 100. HEAL_DOWN then takes 30 more from the same 100 rather than
  // from the remaining 70, which gives 40. The healer is credited with what arrived, 70 + 40.
  EXPECT_EQ(u->heal(100), 70);
  u->apply_status(Kind::HEAL_DOWN, 2, {}, foe);
  EXPECT_EQ(u->heal(100), 40);
  EXPECT_EQ(healer->heal_done_total, 110);
  EXPECT_EQ(fx.heals.size(), 2u);

  u->current_hp = u->max_hp;
  EXPECT_EQ(u->heal(100), 0);
  EXPECT_EQ(fx.heals.size(), 2u);  // no number at full health
  EXPECT_EQ(u->heal(0), 0);

  // Healing an enemy credits nobody; healing the dead does nothing.
  ctx.current_actor = UnitRef(foe);
  u->current_hp = 100;
  u->statuses().drop_kind(Kind::POISON);
  u->statuses().drop_kind(Kind::HEAL_DOWN);
  u->heal_received_bonus = 0.1;
  EXPECT_EQ(u->heal(100), 110);
  EXPECT_EQ(foe->heal_done_total, 0);
  u->is_alive = false;
  EXPECT_EQ(u->heal(100), 0);

  ArenaRules::start();
  // At this round arena healing is halved, so 100 becomes 50. The rules are static, so without the
  // stop below they would carry over into later tests.
  ArenaRules::round_number = 20;
  BattleUnit* late = hero("late");
  late->current_hp = 100;
  EXPECT_EQ(late->heal(100), 50);
  ArenaRules::stop();
}

TEST_F(BattleUnitTest, StatusWordsAndSounds) {
  BattleUnit* u = hero("u");
  BattleUnit* foe = enemy("foe");
  struct Step {
    Kind kind;
    StatusData data;
    std::string id;
    bool applied;
    std::string word;
    std::string sound;
  };
  StatusData cci;
  // A chance of 1 makes the immunity certain, so the last step needs no scripted roll.
  cci.chance = 1.0;
  const std::vector<Step> steps = {
      {Kind::STUN, {}, "", true, "STUN", "st_stun"},
      {Kind::STUN, {}, "", false, "ACTIVE", ""},
      {Kind::FREEZE, {}, "", true, "FROZEN", "st_freeze"},
      {Kind::STAT_MOD, StatusData::stat_change({Stat::spd}, -0.2), "slow", true, "SLOW", ""},
      {Kind::STAT_MOD, StatusData::stat_change({Stat::p_atk, Stat::m_atk}, 0.2).with_label("ATK UP"), "atk", true,
       "ATK UP", "st_buff"},
      {Kind::TAUNT, {}, "", true, "TAUNT", ""},
      {Kind::STAT_MOD, StatusData::stat_change({Stat::crit}, 0.1).with_hidden(), "hidden", true, "", ""},
      {Kind::CC_IMMUNE, cci, "", true, "CC IMMUNE", ""},
      {Kind::SLEEP, {}, "", false, "IMMUNE", "st_block"},
  };
  // All steps act on the same unit and earlier statuses stay on it, so their order matters. The
  // second stun meets the first, and the sleep fails because the immunity has come just before it.
  // The freeze still lands beside the stun.
  for (const Step& s : steps) {
    fx.clear();
    sounds.played.clear();
    EXPECT_EQ(u->apply_status(s.kind, 2, s.data, foe, s.id), s.applied) << s.word;
    EXPECT_EQ(fx.texts(), s.word.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.word});
    EXPECT_EQ(sounds.names(), s.sound.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.sound});
  }
  // Stat-change words are red when they lower and green when they raise.
  fx.clear();
  u->apply_def_mod("break", -0.2, 2);
  u->apply_def_mod("raise", 0.2, 2);
  ASSERT_EQ(fx.words.size(), 2u);
  EXPECT_EQ(fx.words[0].text, "DEF DOWN");
  EXPECT_EQ(fx.words[0].color, (Rgb{1.0, 0.45, 0.4}));
  EXPECT_EQ(fx.words[1].color, (Rgb{0.5, 1.0, 0.6}));

  u->is_alive = false;
  fx.clear();
  // A dead unit refuses without a word, unlike the refusals above, which show ACTIVE or IMMUNE.
  EXPECT_FALSE(u->apply_status(Kind::BLEED, 2, {}, foe));
  EXPECT_TRUE(fx.words.empty());
}

TEST_F(BattleUnitTest, DebuffTriesRollWithTheSkillUpScale) {
  BattleUnit* src = hero("src");
  BattleUnit* t = enemy("t");
  src->skill_up_scale = 1.2;  // base 0.35 becomes 0.42
  // A roll must fall below the scaled chance: 0.41 is under 0.42 and lands, 0.43 is not. Without
  // the scale both would fail against 0.35.
  rng.push({0.41, 0.43});
  EXPECT_TRUE(t->try_apply_debuff(Kind::BLEED, 2, 0.35, src));
  fx.clear();
  EXPECT_FALSE(t->try_apply_debuff(Kind::POISON, 2, 0.35, src));
  EXPECT_EQ(fx.texts(), (std::vector<std::string>{"RESIST"}));
  // Without a source there is no roll.
  const int draws = rng.draws();
  // Even a chance of 0.01 succeeds here, and the draw count stays the same, so rolls scripted for
  // later steps are not used up.
  EXPECT_TRUE(t->try_apply_debuff(Kind::SILENCE, 1, 0.01, nullptr));
  EXPECT_EQ(rng.draws(), draws);
  // A bare roll shows nothing.
  fx.clear();
  rng.push({0.35});
  // The roll equals the chance, and equal counts as a failure. The scale of 1.2 on src plays no
  // part, since 0.42 would have let 0.35 through.
  EXPECT_FALSE(src->roll_debuff(*t, 0.35));
  EXPECT_TRUE(fx.words.empty());
}

TEST_F(BattleUnitTest, CleanseAllShowsTheWordAndGrantsImmunity) {
  BattleUnit* u = hero("u");
  BattleUnit* foe = enemy("foe");
  u->apply_spd_mod("slow", -0.2, 2);
  u->apply_status(Kind::BLEED, 2, {}, foe);
  fx.clear();
  EXPECT_EQ(u->cleanse_all_debuffs(), 2);
  EXPECT_EQ(fx.texts(), (std::vector<std::string>{"CLEANSE"}));
  EXPECT_EQ(u->spd, 100);
  // The immunity comes from the cleanse itself, so a new debuff is refused straight away and the
  // single cleanse after it finds nothing to remove.
  EXPECT_FALSE(u->apply_status(Kind::POISON, 2, {}, foe));
  EXPECT_EQ(u->cleanse_one_debuff(), "");
}

TEST_F(BattleUnitTest, RowPassivesAndTheirEnd) {
  BattleUnit* varek = hero("varek");
  BattleUnit* front = hero("front");
  BattleUnit* back = add(plain_record("back"), true, FormationRow::BACK);
  BattleUnit* foe = enemy("foe");
  const UnitList allies = varek->_get_team_units();
  varek->apply_row_passive(allies);
  // The front row gains 8 % of 1000, and current health rises by the same 80, so full units stay
  // full. The whole team is passed in; the row passive leaves out the back row on its own.
  EXPECT_EQ(front->max_hp, 1080);
  EXPECT_EQ(front->current_hp, 1080);
  EXPECT_EQ(varek->max_hp, 1080);
  EXPECT_EQ(back->max_hp, 1000);
  EXPECT_TRUE(front->statuses().badges().empty());  // hidden
  fx.clear();
  // When the passive ends, health is only cut down to the new maximum. From 1050 it goes to 1000;
  // taking the 80 back would leave 970.
  front->current_hp = 1050;
  varek->take_damage(5000, *foe);
  EXPECT_FALSE(varek->is_alive);
  EXPECT_EQ(front->max_hp, 1000);
  EXPECT_EQ(front->current_hp, 1000);
  EXPECT_TRUE(front->statuses().entries().empty());

  // Flat passives scale with the chapter factor.
  data::ChapterStandard::current = 2;
  BattleUnit* sylvara = hero("sylvara");
  BattleUnit* mate = hero("mate");
  sylvara->apply_row_passive(sylvara->_get_team_units());
  EXPECT_DOUBLE_EQ(mate->crit, 20.0);
  data::ChapterStandard::current = 1;

  // Vesper and monsters have none.
  BattleUnit* vesper = hero("vesper");
  vesper->apply_row_passive(vesper->_get_team_units());
  EXPECT_TRUE(mate->statuses().find(Kind::STAT_MOD, "passive_sylvara"));
  // Vesper's call added nothing, so Sylvara's bonus is still the single entry on mate.
  EXPECT_EQ(mate->statuses().entries().size(), 1u);
}

}  // namespace
}  // namespace torlune::battle

namespace torlune::battle {
namespace {

TEST_F(BattleUnitTest, ARecordGivenAheadIsSetUpOnEntering) {
  auto unit = std::make_unique<BattleUnit>(ctx, plain_record("late", 640), "late");
  EXPECT_EQ(unit->max_hp, 1000);  // not yet
  // Entering the field is what runs the set-up. Until then the unit holds its own defaults, and
  // health read from it is not that of the record.
  BattleUnit* u = field->add_child(std::move(unit));
  EXPECT_EQ(u->max_hp, 640);
  EXPECT_EQ(u->hero_data.hero_id, "late");
  // Moving it to another parent keeps its statuses working.
  u->apply_spd_mod("slow", -0.5, 2);
  auto* other = tree.root().make_child<engine::Node>("Other");
  u->reparent(other);
  // Removing the slow must still reach the unit's speed after the move and bring it back to the
  // 100 of its record.
  u->statuses().drop_kind(Kind::STAT_MOD);
  EXPECT_EQ(u->spd, 100);
}

}  // namespace
}  // namespace torlune::battle

namespace torlune::battle {
namespace {

// Stands in for the drawn figure. The queries answer from public fields that a test sets, and the
// commands store what they were given, so a test can read back tint, opacity and the order of
// animations.
class FakeVisual : public UnitVisual {
 public:
  bool offers_play_animation() const override { return offers; }
  void play_animation(std::string_view name) override { played.emplace_back(name); }
  bool has_animation(std::string_view name) const override { return name == "death" && has_death; }
  std::optional<engine::Vec2> body_center() const override { return center; }
  Rgb tint() const override { return current_tint; }
  void set_tint(Rgb t) override { current_tint = t; }
  void set_opacity(double a) override { opacity = a; }
  bool has_painted_overlay() const override { return painted; }
  bool play_painted(std::string_view name) override {
    painted_played.emplace_back(name);
    // Reports success each time, so a unit that finds a painted overlay has no reason to fall back
    // on the ordinary animation.
    return true;
  }

  bool offers = true;
  bool has_death = false;
  bool painted = false;
  std::optional<engine::Vec2> center;
  Rgb current_tint{1.0, 1.0, 1.0};
  double opacity = 1.0;
  std::vector<std::string> played;
  std::vector<std::string> painted_played;
};

TEST_F(BattleUnitTest, PlacementBodyCentreAndAnimations) {
  BattleUnit* u = hero("u");
  u->position = {200.0f, 130.0f};
  u->update_depth();
  EXPECT_EQ(u->draw_depth, 32);
  EXPECT_EQ(u->get_body_center_global(), (engine::Vec2{200.0f, 130.0f}));  // no visual
  FakeVisual v;
  u->visual_sprite = &v;
  // With a figure that gives no centre of its own, the point lies 45 above the unit's position:
  // 130 - 45 = 85.
  EXPECT_EQ(u->get_body_center_global(), (engine::Vec2{200.0f, 85.0f}));
  // A centre from the figure is an offset from the unit: 200 + 4 and 130 - 60.
  v.center = engine::Vec2{4.0f, -60.0f};
  EXPECT_EQ(u->get_body_center_global(), (engine::Vec2{204.0f, 70.0f}));
  // A figure that offers no animations is treated as absent. Its centre is ignored and the attack
  // is dropped without being stored for later.
  v.offers = false;
  EXPECT_EQ(u->get_body_center_global(), (engine::Vec2{200.0f, 130.0f}));
  u->_play_visual_animation("attack");
  EXPECT_TRUE(v.played.empty());
  v.offers = true;
  u->_play_visual_animation("attack");
  v.painted = true;
  // With the overlay present the ultimate goes there and not to the figure as well, so played
  // still holds only the attack.
  u->_play_visual_animation("ultimate");
  EXPECT_EQ(v.played, (std::vector<std::string>{"attack"}));
  EXPECT_EQ(v.painted_played, (std::vector<std::string>{"ultimate"}));
}

TEST_F(BattleUnitTest, HitFlashEasesBackOnGameTime) {
  BattleUnit* a = hero("a");
  BattleUnit* t = enemy("t");
  FakeVisual v;
  v.current_tint = {0.9, 0.9, 0.9};
  t->visual_sprite = &v;
  t->take_damage(10, *a);
  EXPECT_EQ(v.current_tint, (Rgb{2.5, 0.3, 0.3}));
  tree.advance(0.1);
  // Halfway back from 2.5 to 0.9 is 1.7. The flash moves only as the tree is advanced, so game
  // time sets its pace.
  EXPECT_NEAR(v.current_tint.r, 1.7, 0.05);
  tree.advance(0.15);
  EXPECT_EQ(v.current_tint, (Rgb{0.9, 0.9, 0.9}));
  t->take_true_damage(5, "PSN");
  EXPECT_EQ(v.current_tint, (Rgb{0.6, 2.0, 0.5}));
  tree.advance(0.3);
  EXPECT_EQ(v.current_tint, (Rgb{0.9, 0.9, 0.9}));  // the first tint stays the one restored
}

TEST_F(BattleUnitTest, DeathMotionWithAndWithoutADeathAnimation) {
  BattleUnit* a = hero("a");
  BattleUnit* t = enemy("t", 10);
  FakeVisual v;
  v.has_death = true;
  t->visual_sprite = &v;
  t->take_damage(50, *a);
  EXPECT_EQ(v.current_tint, (Rgb{1.0, 1.0, 1.0}));  // the flash stops at death
  sounds.played.clear();
  // The steps of 0.24 and 0.02 close in on the start of the death animation, which must wait until
  // about a quarter of a second after the blow.
  tree.advance(0.24);
  EXPECT_TRUE(v.played.empty());
  tree.advance(0.02);
  EXPECT_EQ(v.played, (std::vector<std::string>{"death"}));
  // About half a second after the blow the fall must still be silent, and it sounds within the
  // next tenth. The hit's own sounds were cleared above so that they cannot be taken for it.
  tree.advance(0.25);
  EXPECT_TRUE(sounds.played.empty());
  tree.advance(0.1);
  EXPECT_EQ(sounds.names(), (std::vector<std::string>{"fall"}));

  BattleUnit* f = enemy("f", 10);
  // This figure has no death animation, so the unit fades instead: half gone after 0.3, fully gone
  // by 0.7, and no animation is asked for.
  FakeVisual fade;
  f->visual_sprite = &fade;
  f->take_damage(50, *a);
  tree.advance(0.3);
  EXPECT_NEAR(fade.opacity, 0.5, 0.05);
  tree.advance(0.4);
  EXPECT_DOUBLE_EQ(fade.opacity, 0.0);
  EXPECT_TRUE(fade.played.empty());
}

TEST_F(BattleUnitTest, TurnEndCountsOpponentsReflectionAndForwardsChanges) {
  BattleUnit* h = hero("h");
  BattleUnit* mate = hero("mate");
  BattleUnit* foe = enemy("foe");
  StatusData r;
  r.ratio = 0.3;
  // Both reflections have one turn left, and neither owner takes a turn. Only the one facing h may
  // run out when h ends its turn; the one on h's own side stays.
  foe->apply_status(Kind::REFLECT, 1, r, foe);
  mate->apply_status(Kind::REFLECT, 1, r, mate);
  int changes = 0;
  // Connected after the status was applied, so the one change counted is the expiry, passed on
  // from the status set through the unit's own signal.
  foe->statuses_changed.connect([&] { ++changes; });
  h->on_turn_start();
  h->on_turn_end();
  EXPECT_FALSE(foe->statuses().has(Kind::REFLECT));
  EXPECT_TRUE(mate->statuses().has(Kind::REFLECT));
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace torlune::battle
