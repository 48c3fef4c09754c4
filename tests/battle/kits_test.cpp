// The hero, monster and table-driven kits: dispatch, the shared rules, each kit's edge cases, the
// motions' release times in battle time and the projectile launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/battle_field.hpp"
#include "battle/dungeon_kit.hpp"
#include "battle/generic_kit.hpp"
#include "battle/hero_kit.hpp"
#include "battle/kit_registry.hpp"
#include "battle/monster_kit.hpp"
#include "battle/projectile.hpp"
#include "data/dungeon_kits.hpp"

namespace torlune::battle {
namespace {

using test::BattleField;
using test::plain_record;

// A visual that can be painted and has sprite frames (for Aiden's, Lumi's and Vesper's variants).
class FakeVisual : public UnitVisual {
 public:
  // Leaves tip empty, so no staff tip is offered until a test sets one.
  explicit FakeVisual(bool painted = false) : painted(painted) {}
  bool uses_2d() const override { return painted; }
  bool has_sprite_frames() const override { return true; }
  void play_animation(std::string_view name) override { played.emplace_back(name); }
  std::optional<engine::Vec2> staff_tip_2d() const override { return tip; }
  bool painted;
  std::optional<engine::Vec2> tip;
  std::vector<std::string> played;
};

// Off cooldown, with the kit its id picks.
BattleUnit* ready(BattleUnit* u) {
  // Both counters are zeroed so that skills 2 and 3 can be cast at once. The kit is chosen from
  // the unit's record, so id and name must be final before this call.
  u->skill_2_current_cd = 0;
  u->skill_3_current_cd = 0;
  u->kit = KitRegistry::for_unit(*u);
  return u;
}

// Records projectiles and afterimages, at the battle time they appear.
class KitEffects : public test::RecordingEffects {
 public:
  int skill_fx_quality() const override { return quality; }
  void afterimage(BattleUnit&, Rgb, double) override { ghosts.push_back(tree->game_time()); }
  void projectile_launched(const std::shared_ptr<const Projectile>& p) override {
    // Keeps a shared reference, so a test can still read the projectile's position and arrival
    // flag after the flight is over.
    shots.push_back(p);
    shot_times.push_back(tree->game_time());
  }
  int quality = 1;
  // Must point at the tree of the field under test before an afterimage or projectile is recorded,
  // since both handlers read the battle time through it.
  engine::SceneTree* tree = nullptr;
  std::vector<double> ghosts;
  std::vector<std::shared_ptr<const Projectile>> shots;
  std::vector<double> shot_times;
};

class KitsTest : public ::testing::Test {
 protected:
  KitsTest() {
    f.ctx.fx = &fx;
    fx.tree = &f.tree;
  }

  // A unit with its kit, standing at `at`; physical units hit with 100 p_atk, magical with m_atk.
  BattleUnit* unit(const std::string& id, bool player, engine::Vec2 at, FormationRow row = FormationRow::FRONT,
                   int hp = 1000) {
    data::HeroData d = plain_record(id, hp);
    // Attack 100 and physical defence 0 make damage read as a percentage of attack: an expected
    // 140 is a 1.4 multiplier.
    d.base_p_atk = 100;
    d.base_m_atk = 100;
    d.base_p_def = 0;
    BattleUnit* u = f.add(d, player, row);
    u->position = at;
    // Follows the position because the draw depth comes from it. Moving the unit later without
    // this call leaves the old depth in place.
    u->update_depth();
    return ready(u);
  }
  BattleUnit* hero(const std::string& id, engine::Vec2 at = {200, 400}) { return unit(id, true, at); }
  BattleUnit* foe(const std::string& id = "dummy", FormationRow row = FormationRow::FRONT,
                  engine::Vec2 at = {800, 400}, int hp = 1000) {
    return unit(id, false, at, row, hp);
  }
  // Lets every timer, tween and projectile run out.
  void settle() { f.tree.run_until_idle(10.0); }
  // Without a unit, the recipe is counted across the whole field. Counts add up until fx.clear(),
  // so a test with two casts must filter by unit or clear in between.
  int fx_count(std::string_view recipe, const BattleUnit* on = nullptr) const {
    return static_cast<int>(std::count_if(fx.fx.begin(), fx.fx.end(), [&](const auto& e) {
      return e.recipe == recipe && (on == nullptr || e.unit == on);
    }));
  }
  int words(std::string_view text, const BattleUnit* on) const {
    return static_cast<int>(std::count_if(fx.words.begin(), fx.words.end(),
                                          [&](const auto& w) { return w.text == text && w.unit == on; }));
  }

  BattleField f;
  KitEffects fx;
};

// --- dispatch -----------------------------------------------------------------------------------

TEST_F(KitsTest, DispatchPicksTheKitByIdInOrder) {
  struct Case {
    std::string id;
    std::string name;
    const std::type_info& kit;
  };
  // Taken from the table rather than written out, so the case keeps working when the rows change.
  const std::string table_monster(data::DungeonKits::KITS.front().monster_id);
  const std::vector<Case> cases = {
      {"aiden", "aiden", typeid(HeroKit)},         {"guest", "Sir Aiden", typeid(HeroKit)},
      {"lumi", "lumi", typeid(HeroKit)},           {"sylvara", "sylvara", typeid(HeroKit)},
      {"rift_imp", "rift_imp", typeid(MonsterKit)}, {"rift_warden", "rift_warden", typeid(MonsterKit)},
      {table_monster, table_monster, typeid(DungeonKit)}, {"world_titan", "world_titan", typeid(DungeonKit)},
      {"sample_zephyr", "Zephyr", typeid(GenericKit)},
  };
  for (const Case& c : cases) {
    data::HeroData d = plain_record(c.id);
    d.hero_name = c.name;
    BattleUnit* u = f.add(d, false);
    auto kit = KitRegistry::for_unit(*u);
    // typeid on a reference to a polymorphic base gives the type of the object behind it, which is
    // the kit that was really picked.
    const UnitKit& k = *kit;
    EXPECT_EQ(typeid(k), c.kit) << c.id << " / " << c.name;
  }
  data::HeroData named = plain_record("guest");
  named.hero_name = "Aiden the Guest";
  auto kit = KitRegistry::for_unit(*f.add(named));
  // The id says guest, so the name alone must have led to Aiden's kit. The cast relies on that
  // dispatch having produced a HeroKit.
  EXPECT_EQ(static_cast<HeroKit&>(*kit).hero(), HeroKit::Hero::AIDEN);
}

TEST_F(KitsTest, ExecuteSkillSetsTheScaleOfTheSlotFirst) {
  BattleUnit* lumi = hero("lumi");
  BattleUnit* target = foe();
  // One level adds 0.1 to the scale: level 2 in the second place gives slot 2 a scale of 1.2,
  // level 1 in the third gives slot 3 a scale of 1.1. Slot 7 has no level and must fall back to
  // 1.0 instead of keeping the 1.1 of the cast before it.
  lumi->skill_up_levels = {0, 2, 1};
  const struct {
    int slot;
    double scale;
  } cases[] = {{1, 1.0}, {2, 1.2}, {3, 1.1}, {7, 1.0}};
  for (const auto& c : cases) {
    lumi->skill_2_current_cd = lumi->skill_3_current_cd = 0;
    lumi->execute_skill(c.slot, target);
    EXPECT_DOUBLE_EQ(lumi->skill_up_scale, c.scale) << c.slot;
  }
}

// --- shared rules ---------------------------------------------------------------------------------

TEST_F(KitsTest, AreaSkillsTakeTheFrontRowOrEveryoneWhenNobodyStandsInFront) {
  BattleUnit* lumi = hero("lumi");
  BattleUnit* back = foe("a", FormationRow::BACK, {900, 380});
  BattleUnit* front = foe("b", FormationRow::FRONT, {800, 420});
  // The back unit is passed as the target on purpose: the skill picks its victims by row, so the
  // front unit takes the 140 and the named target nothing.
  lumi->execute_skill(2, back);
  EXPECT_EQ(front->damage_taken_total, 140);
  EXPECT_EQ(back->damage_taken_total, 0);
  EXPECT_EQ(lumi->skill_2_current_cd, lumi->hero_data.skill_2_max_cd);

  // With the front row fallen, the whole living side is hit.
  front->take_true_damage(front->current_hp);
  // The first cast spent the cooldown, and a second would be refused without this reset.
  lumi->skill_2_current_cd = 0;
  lumi->execute_skill(2, back);
  EXPECT_EQ(back->damage_taken_total, 140);
}

TEST_F(KitsTest, RefusedSkillsAndGoneTargetsDoNothing) {
  BattleUnit* vesper = hero("vesper");
  BattleUnit* stella = hero("stella", {200, 460});
  BattleUnit* target = foe();
  // On cooldown: nothing, the counter stays.
  vesper->skill_2_current_cd = 2;
  EXPECT_EQ(vesper->execute_skill(2, target), 0);
  EXPECT_EQ(vesper->skill_2_current_cd, 2);
  // A gone target: Vesper keeps her cooldown, Stella spends hers.
  vesper->skill_2_current_cd = 0;
  EXPECT_EQ(vesper->execute_skill(2, nullptr), 0);
  EXPECT_EQ(vesper->skill_2_current_cd, 0);
  EXPECT_EQ(stella->execute_skill(2, nullptr), 0);
  EXPECT_EQ(stella->skill_2_current_cd, stella->hero_data.skill_2_max_cd);
  // No ultimate name: skill 3 is refused.
  vesper->hero_data.skill_3_name.clear();
  // Skill 3 is off cooldown here, so the empty name is what refuses it. The damage check after it
  // covers all the casts in this test.
  EXPECT_EQ(vesper->execute_skill(3, target), 0);
  EXPECT_EQ(target->damage_taken_total, 0);
}

// --- Aiden ----------------------------------------------------------------------------------------

TEST_F(KitsTest, AidenAloneGuardsHimselfWithoutALink) {
  BattleUnit* aiden = hero("aiden");
  foe();
  EXPECT_EQ(aiden->execute_skill(2, nullptr), 0);
  EXPECT_NE(aiden->statuses().find(Kind::STAT_MOD, "aegis_def"), nullptr);
  // With no ally on the field, Aiden is his own guard target. A link needs two units, so the
  // barrier is shown without one.
  EXPECT_EQ(aiden->get_aegis_target(), aiden);
  EXPECT_EQ(fx_count("aegis_link"), 0);
  EXPECT_EQ(fx_count("aegis_barrier"), 1);

  // With a weaker ally, the ally is guarded and linked.
  BattleUnit* ally = hero("raina", {200, 460});
  // At 700 of 1000 the ally has the lower health and is chosen over Aiden himself.
  ally->take_true_damage(300);
  aiden->skill_2_current_cd = 0;
  aiden->execute_skill(2, nullptr);
  EXPECT_EQ(aiden->get_aegis_target(), ally);
  EXPECT_EQ(fx_count("aegis_link"), 1);
  // Counted on the ally, because the barrier from the first cast on Aiden is still in the record.
  EXPECT_EQ(fx_count("aegis_barrier", ally), 1);
}

TEST_F(KitsTest, GleamingChargeTauntsAtMostTwoSurvivors) {
  BattleUnit* aiden = hero("aiden");
  aiden->p_def = 100;
  // With 100 health this one dies to the charge, which shows that a fallen enemy does not use up
  // one of the two taunts.
  BattleUnit* weak = foe("weak", FormationRow::FRONT, {800, 380}, 100);
  std::vector<BattleUnit*> tough;
  for (int i = 0; i < 3; ++i) tough.push_back(foe("tough", FormationRow::FRONT, {800, 400.0f + 20 * i}));
  BattleUnit* back = foe("back", FormationRow::BACK, {900, 400});
  f.rng.set_fallback(0.0);  // every roll lands (hits, debuffs) and every hit is critical-free? crits land too
  aiden->execute_skill(3, weak);
  EXPECT_FALSE(weak->is_alive);
  EXPECT_EQ(back->damage_taken_total, 0);
  // Which two of the three are taunted is left open. The test fixes just the number, and that as
  // many carry the ATK DOWN.
  int taunted = 0;
  int atk_down = 0;
  for (BattleUnit* u : tough) {
    taunted += u->statuses().has(Kind::TAUNT) ? 1 : 0;
    atk_down += u->statuses().find(Kind::STAT_MOD, "vow_taunt_atk") != nullptr ? 1 : 0;
  }
  EXPECT_EQ(taunted, 2);
  EXPECT_EQ(atk_down, 2);
  EXPECT_FALSE(back->statuses().has(Kind::TAUNT));

  // An enemy already taunted shows "ACTIVE" and gets no ATK DOWN.
  BattleUnit* solo_aiden = aiden;
  // Old ATK DOWN entries are cleared so that the last check can find one only if the second charge
  // adds it.
  for (BattleUnit* u : tough) u->statuses().remove(u->statuses().find(Kind::STAT_MOD, "vow_taunt_atk"));
  for (BattleUnit* u : {tough[0], tough[1]}) u->take_true_damage(u->current_hp);
  ASSERT_TRUE(tough[2]->is_alive);
  // The unit may have been the one left out by the first charge, so it gets a taunt here if it has
  // none. Either way the second charge meets an enemy already taunted.
  if (!tough[2]->statuses().has(Kind::TAUNT)) tough[2]->apply_status(Kind::TAUNT, 3, {}, solo_aiden);
  solo_aiden->skill_3_current_cd = 0;
  // Drops the words of the first charge, so the count of ACTIVE starts from zero.
  fx.clear();
  solo_aiden->execute_skill(3, tough[2]);
  EXPECT_EQ(words("ACTIVE", tough[2]), 1);
  EXPECT_EQ(tough[2]->statuses().find(Kind::STAT_MOD, "vow_taunt_atk"), nullptr);
}

TEST_F(KitsTest, GleamingChargeAtAnAllBackRowRunsAtTheFirstAndHitsAll) {
  BattleUnit* aiden = hero("aiden");
  aiden->p_def = 100;
  BattleUnit* first = foe("a", FormationRow::BACK, {900, 380});
  BattleUnit* second = foe("b", FormationRow::BACK, {900, 460});
  bool released = false;
  double released_at = -1;
  // The motion calls back at the moment of release, and the skill itself is cast from inside that
  // callback, as its damage belongs to that moment.
  aiden->perform_aiden_ultimate([&] {
    released = true;
    released_at = f.tree.game_time();
    aiden->execute_skill(3, first);
  });
  // Stops right at the release, while Aiden still stands at the target. Running until idle would
  // bring him home before the position could be read.
  f.tree.run_until([&] { return released; }, 2.0);
  EXPECT_NEAR(released_at, 0.44, 1e-6);
  // He halts 42 short of the first enemy: 900 - 42 = 858.
  EXPECT_NEAR(aiden->position.x, first->position.x - 42.0f, 1e-3);
  EXPECT_EQ(first->damage_taken_total, 220);
  EXPECT_EQ(second->damage_taken_total, 220);
  settle();
  EXPECT_NEAR(aiden->position.x, 200.0f, 1e-3);
}

TEST_F(KitsTest, GleamingChargeWithoutEnemiesReleasesAtOnceAndPlaysItself) {
  BattleUnit* aiden = hero("aiden");
  auto visual = std::make_unique<FakeVisual>();
  aiden->visual_sprite = visual.get();
  bool released = false;
  aiden->perform_aiden_ultimate([&] { released = true; });
  // True without advancing the tree, so the callback ran inside the call. With no run-up the
  // started flag stays false, and the skill then plays the ultimate animation itself, once.
  EXPECT_TRUE(released);
  EXPECT_FALSE(aiden->_aiden_ultimate_animation_started);
  aiden->execute_skill(3, nullptr);
  EXPECT_EQ(visual->played, std::vector<std::string>{"ultimate"});
  // The visual dies at the end of this test body, before the fixture's field, so the unit must let
  // go of it first.
  aiden->visual_sprite = nullptr;
}

TEST_F(KitsTest, PaintedChargeKeepsItsTimingAndSkipsGhostsAtQualityZero) {
  for (int quality : {1, 0}) {
    // A new field for each quality starts the clock at zero, which lets both passes expect the
    // same release time.
    BattleField field;
    KitEffects effects;
    effects.tree = &field.tree;
    effects.quality = quality;
    field.ctx.fx = &effects;
    data::HeroData d = plain_record("aiden");
    BattleUnit* aiden = ready(field.add(d, true));
    aiden->position = {200, 400};
    BattleUnit* target = field.add(plain_record("dummy"), false);
    target->position = {800, 400};
    FakeVisual visual(true);
    aiden->visual_sprite = &visual;
    double released_at = -1;
    aiden->perform_aiden_ultimate([&] { released_at = field.tree.game_time(); });
    field.tree.run_until_idle(5.0);
    EXPECT_NEAR(released_at, 0.72, 1e-6) << quality;
    if (quality == 0) {
      EXPECT_TRUE(effects.ghosts.empty());
    } else {
      // Stops the test on a wrong count, since the loop below indexes five entries. The ghosts run
      // from 0.5 to 0.644, all before the release at 0.72.
      ASSERT_EQ(effects.ghosts.size(), 5u);
      for (int i = 0; i < 5; ++i) EXPECT_NEAR(effects.ghosts[i], 0.5 + 0.036 * i, 1e-6);
    }
    aiden->visual_sprite = nullptr;
  }
}

// --- Stella ---------------------------------------------------------------------------------------

TEST_F(KitsTest, ConstellationBreakLinksUpToTwoOthers) {
  for (int others : {0, 1, 3}) {
    BattleField field;
    field.ctx.fx = &fx;
    BattleUnit* stella = ready(field.add(plain_record("stella"), true));
    stella->m_atk = 100;
    BattleUnit* main = field.add(plain_record("main"), false);
    std::vector<BattleUnit*> rest;
    for (int i = 0; i < others; ++i) rest.push_back(field.add(plain_record("other"), false));
    // The return value covers the main target alone: 170 from 100 attack. A linked enemy takes
    // half of that, 85, which is how the loop below recognises it.
    EXPECT_EQ(stella->execute_skill(2, main), 170);
    int linked = 0;
    for (BattleUnit* u : rest) {
      if (u->damage_taken_total == 85) ++linked;
    }
    // With three others just two are linked, with one just that one, and with none the skill still
    // hits its main target.
    EXPECT_EQ(linked, std::min(others, 2)) << others;
  }
}

TEST_F(KitsTest, StarfallVolleysFireOnTimeAndStunEachEnemyOnce) {
  BattleUnit* stella = hero("stella");
  BattleUnit* a = foe("a");
  BattleUnit* b = foe("b", FormationRow::FRONT, {800, 460});
  BattleUnit* stunned = foe("c", FormationRow::FRONT, {800, 520});
  stunned->apply_status(Kind::STUN, 5, {}, nullptr);
  std::vector<double> hits;
  // Records when damage really arrives, since the skill returns before the first volley.
  a->damage_received.connect(a, [&](int, double) { hits.push_back(f.tree.game_time()); });
  // Hits draw two values each (hit, crit); a stun roll below 0.08 lands on the first volley.
  f.rng.set_fallback(0.5);
  // The first two values are the hit and critical rolls of the first volley on a, and 0.01 is its
  // stun roll. After them the fallback of 0.5 fails the remaining stun rolls, so b is never
  // stunned.
  f.rng.push({0.5, 0.5, 0.01});
  EXPECT_EQ(stella->execute_skill(3, a), 0);
  EXPECT_EQ(a->damage_taken_total, 0);
  settle();
  ASSERT_EQ(hits.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(hits[i], 0.3 + 0.2 * i, 1e-6);
  // Five volleys of 44, at 0.3, 0.5, 0.7, 0.9 and 1.1 seconds.
  EXPECT_EQ(a->damage_taken_total, 5 * 44);
  EXPECT_TRUE(a->statuses().has(Kind::STUN));
  // b was never stunned: it shows RESIST once at the end; a and the stunned one do not.
  EXPECT_EQ(words("RESIST", b), 1);
  EXPECT_EQ(words("RESIST", a), 0);
  EXPECT_EQ(words("RESIST", stunned), 0);
}

TEST_F(KitsTest, StarfallStopsWhenStellaLeaves) {
  BattleUnit* stella = hero("stella");
  BattleUnit* a = foe();
  stella->execute_skill(3, a);
  // Past the first volley at 0.3 and before the second at 0.5. Stella is then freed with four
  // volleys still to come, and none of them may land.
  f.tree.advance(0.35);
  EXPECT_EQ(a->damage_taken_total, 44);
  stella->queue_free();
  settle();
  EXPECT_EQ(a->damage_taken_total, 44);
}

// --- Raina, Varek, Mira ---------------------------------------------------------------------------

TEST_F(KitsTest, BubbleSplashHealsTheWeakestAllyEvenOnAMiss) {
  BattleUnit* raina = hero("raina");
  BattleUnit* hurt = hero("vesper", {200, 460});
  BattleUnit* target = foe();
  hurt->take_true_damage(500);
  target->evasion = 100;  // hits can miss now
  f.rng.push({0.999});  // the hit misses
  EXPECT_EQ(raina->execute_skill(1, target), 0);
  EXPECT_EQ(target->damage_taken_total, 0);
  // 500 left after the true damage, plus a heal of 12 that does not depend on the hit landing.
  EXPECT_EQ(hurt->current_hp, 512);
  EXPECT_EQ(fx_count("splash_heal", hurt), 1);
  // Everyone at full health: nothing restored, no number.
  hurt->heal(1000);
  // The heal above and the splash before it may have left numbers in the list, so it is emptied
  // before the cast that must add none.
  fx.heals.clear();
  raina->execute_skill(1, target);
  EXPECT_TRUE(fx.heals.empty());
}

TEST_F(KitsTest, RootSplitterFinishesOnlyStrictlyBelowHalf) {
  const struct {
    int hp_left;
    int expected;
  } cases[] = {{500, 165}, {499, 215}, {1000, 165}};
  // The limit is tested from both sides: 500 of 1000 is exactly half and gives the normal 165, 499
  // is below it and gives 215. A fresh field per case keeps health and cooldowns apart.
  for (const auto& c : cases) {
    BattleField field;
    BattleUnit* varek = ready(field.add(plain_record("varek"), true));
    varek->p_atk = 100;
    BattleUnit* target = field.add(plain_record("dummy"), false);
    target->take_true_damage(1000 - c.hp_left);
    EXPECT_EQ(varek->execute_skill(2, target), c.expected) << c.hp_left;
  }
}

TEST_F(KitsTest, MiraShieldsOnOneAllyMergeIntoOne) {
  BattleUnit* mira = hero("mira");
  BattleUnit* ally = hero("aiden", {200, 460});
  BattleUnit* target = foe();
  ally->take_true_damage(400);
  mira->execute_skill(1, target);  // shield 30 on the weakest (the ally)
  mira->execute_skill(2, nullptr);  // 80 on each
  const StatusEntry* shield = ally->statuses().find(Kind::SHIELD);
  ASSERT_NE(shield, nullptr);
  // 30 from skill 1 and 80 from skill 2 end up in a single entry of 110. The count below makes
  // sure no second shield entry exists.
  EXPECT_EQ(shield->data.amount.value_or(0), 110);
  EXPECT_EQ(shield->turns, 3);
  int shields = 0;
  for (const StatusEntry& e : ally->statuses().entries()) shields += e.kind == Kind::SHIELD ? 1 : 0;
  EXPECT_EQ(shields, 1);
  // Green Thumb makes her shields larger.
  mira->shield_received_bonus = 0.2;
  // Without the removal the new shield would merge into the old one and hide its own size, which
  // is 80 x 1.2 = 96.
  mira->statuses().remove(mira->statuses().find(Kind::SHIELD));
  mira->skill_2_current_cd = 0;
  mira->execute_skill(2, nullptr);
  EXPECT_EQ(mira->statuses().find(Kind::SHIELD)->data.amount.value_or(0), 96);
}

// --- monsters -------------------------------------------------------------------------------------

TEST_F(KitsTest, ShieldbearerTauntsEveryHeroWithoutARoll) {
  BattleUnit* bearer = foe("rift_shieldbearer");
  BattleUnit* a = hero("aiden");
  BattleUnit* b = hero("lumi", {200, 460});
  BattleUnit* other = foe("dummy", FormationRow::BACK, {900, 400});
  // Taunted by another monster beforehand, b must keep that taunter and show ACTIVE, while a, who
  // is free, turns to the shieldbearer.
  b->apply_status(Kind::TAUNT, 3, {}, other);
  f.rng.set_fallback(0.999);  // any roll would fail
  EXPECT_EQ(bearer->execute_skill(2, a), 0);
  EXPECT_EQ(a->get_taunt_target(), bearer);
  EXPECT_EQ(b->get_taunt_target(), other);
  EXPECT_EQ(words("ACTIVE", b), 1);
  EXPECT_NE(bearer->statuses().find(Kind::STAT_MOD, "bulwark_stance"), nullptr);
}

TEST_F(KitsTest, GolemHideAtFullHealthStillRaisesDefence) {
  BattleUnit* golem = foe("cursed_stone_golem");
  hero("aiden");
  golem->execute_skill(2, nullptr);
  // Nothing was missing, so no heal number may appear. The defence bonus must not hang on the heal
  // having restored anything.
  EXPECT_TRUE(fx.heals.empty());
  EXPECT_NE(golem->statuses().find(Kind::STAT_MOD, "rock_hide"), nullptr);
}

TEST_F(KitsTest, BunnySpeedsUpBeforeItsHitEvenOnAMiss) {
  BattleUnit* bunny = foe("cursed_bunny");
  BattleUnit* target = hero("aiden");
  target->evasion = 100;
  // With evasion at 100 this roll misses. The speed bonus is expected all the same, so it must not
  // be made to depend on the hit's result.
  f.rng.push({0.999});
  EXPECT_EQ(bunny->execute_skill(2, target), 0);
  EXPECT_NE(bunny->statuses().find(Kind::STAT_MOD, "frenzy_hop"), nullptr);
}

TEST_F(KitsTest, MonsterSlowsOfOneIdReplaceAndOfTwoIdsCoexist) {
  BattleUnit* hawk = foe("cursed_gale_hawk");
  BattleUnit* phantom = foe("rift_phantom", FormationRow::BACK, {900, 400});
  BattleUnit* target = hero("aiden");
  hawk->execute_skill(2, target);
  hawk->skill_2_current_cd = 0;
  hawk->execute_skill(2, target);
  phantom->execute_skill(2, target);
  int slows = 0;
  for (const StatusEntry& e : target->statuses().entries()) slows += e.kind == Kind::STAT_MOD ? 1 : 0;
  // Three casts, two entries: the hawk's second slow replaces its first because they share an id,
  // while the phantom's has its own and stands beside it.
  EXPECT_EQ(slows, 2);
}

// --- table-driven monsters ------------------------------------------------------------------------

const data::DungeonKits::Row* first_row(const std::function<bool(const data::MonsterKit&)>& pick) {
  // Bound by reference, so the returned address is that of the row in the table. A copy would
  // leave the pointer dangling after the loop. Null means that no row fits, which the callers rule
  // out with ASSERT_NE.
  for (const auto& row : data::DungeonKits::KITS) {
    if (pick(row.kit)) return &row;
  }
  return nullptr;
}

TEST_F(KitsTest, ATableHitThatMissesStillTriesTheDebuff) {
  // Rows that hit a whole side are left out, so that the two scripted values belong to one target.
  const auto* row = first_row([](const data::MonsterKit& k) { return k.debuff.has_value() && !k.hits_all(); });
  ASSERT_NE(row, nullptr);
  BattleUnit* monster = foe(std::string(row->monster_id));
  BattleUnit* target = hero("aiden");
  target->evasion = 100;
  f.rng.push({0.999, 0.0});  // the hit misses, the debuff roll lands
  monster->execute_skill(row->slot, target);
  EXPECT_EQ(target->damage_taken_total, 0);
  EXPECT_EQ(target->statuses().entries().size(), 1u) << row->monster_id;
  // Compares two truths: whether a cooldown was started, and whether the row sits in slot 2 or 3.
  // A row in slot 1 must leave both counters at the zero set by ready().
  EXPECT_EQ(monster->skill_2_current_cd + monster->skill_3_current_cd > 0, row->slot > 1);
}

TEST_F(KitsTest, ATableHealGoesToTheWeakestAlly) {
  const auto* row = first_row([](const data::MonsterKit& k) { return k.heal.has_value(); });
  ASSERT_NE(row, nullptr);
  BattleUnit* healer = foe(std::string(row->monster_id));
  BattleUnit* first = foe("dummy", FormationRow::BACK, {900, 380});
  BattleUnit* weakest = foe("dummy", FormationRow::BACK, {900, 460});
  hero("aiden");
  first->take_true_damage(200);
  weakest->take_true_damage(600);
  healer->execute_skill(row->slot, nullptr);
  // 400 of 1000 was left, the lowest share on that side, so any gain shows that the heal went
  // there. The other ally must stay at 800.
  EXPECT_GT(weakest->current_hp, 400);
  EXPECT_EQ(first->current_hp, 800);
  // On equal ratios the first in battlefield order wins; alone, the healer heals itself.
  weakest->heal(400);
  // The kit's heal had already lifted the weakest above 400, so 400 more takes it past the 800 of
  // the first, who is now the lowest.
  EXPECT_EQ(healer->_get_lowest_hp_ally(), first);
}

TEST_F(KitsTest, TableRowsChangeStatsUnderTheMonsterAndSlotId) {
  const auto* row = first_row([](const data::MonsterKit& k) { return k.mod.has_value() && k.mod->on == "self"; });
  ASSERT_NE(row, nullptr);
  BattleUnit* monster = foe(std::string(row->monster_id));
  hero("aiden");
  monster->execute_skill(row->slot, nullptr);
  // Monster id and slot make up the status id, so two skills of one monster, or one slot of two
  // monsters, do not replace each other's changes.
  const std::string id = "dungeon_" + std::string(row->monster_id) + "_" + std::to_string(row->slot);
  EXPECT_NE(monster->statuses().find(Kind::STAT_MOD, id), nullptr) << id;
  // A slot without a table row does nothing and returns 0.
  EXPECT_EQ(DungeonKit::_execute_dungeon_skill(*monster, 9, nullptr), 0);
}

// --- motions --------------------------------------------------------------------------------------

struct Timing {
  std::string id;
  int slot;
  double release;  // seconds from the start of the action; projectile skills: the launch
  // Picks the painted visual, which has its own timing: Aiden's skill 1 releases at 0.4 instead of
  // 0.2.
  bool painted = false;
};

TEST_F(KitsTest, ReleaseTimesInBattleTime) {
  const std::vector<Timing> table = {
      {"aiden", 1, 0.2},      {"aiden", 1, 0.4, true}, {"aiden", 3, 0.44},   {"aiden", 3, 0.72, true},
      {"lumi", 1, 0.36},      {"lumi", 2, 0.42},       {"lumi", 3, 0.42},    {"stella", 1, 0.36},
      {"stella", 2, 0.42},    {"stella", 3, 0.5},      {"nerissa", 1, 0.35}, {"nerissa", 2, 0.5},
      {"nerissa", 3, 0.5},    {"raina", 1, 0.36},      {"raina", 2, 0.42},   {"raina", 3, 0.42},
      {"vesper", 1, 0.27},    {"vesper", 2, 0.4, true}, {"vesper", 2, 0.3},  {"vesper", 3, 0.4, true},
      {"vesper", 3, 0.45},    {"varek", 1, 0.4},       {"varek", 2, 0.44},   {"varek", 3, 0.55},
      {"mira", 1, 0.336},     {"mira", 2, 0.464},      {"mira", 3, 0.464},   {"eldrin", 1, 0.4},
      {"eldrin", 2, 0.4},     {"eldrin", 3, 0.42},     {"sylvara", 1, 0.42}, {"sylvara", 2, 0.5},
      {"sylvara", 3, 0.5},    {"orrin", 1, 0.35},      {"orrin", 2, 0.4},    {"orrin", 3, 0.5},
      {"rift_imp", 1, 0.3},   {"rift_imp", 2, 0.44},   {"cursed_gale_hawk", 1, 0.3},
      {"cursed_gale_hawk", 2, 0.38}, {"cursed_stone_golem", 1, 0.55}, {"rift_warden", 3, 0.5},
      {"cinder_lizard", 2, 0.46},
  };
  // Shown (tweens) and headless (timers): the same release; the unit is home again after.
  struct Run {
    double launch = -1;
    double release = -1;
    float home_x = 0;
  };
  const auto run = [](const Timing& t, bool shown) {
    BattleField field;
    KitEffects effects;
    effects.tree = &field.tree;
    if (shown) field.ctx.fx = &effects;
    // The headless run has no recording effects, so its shot list stays empty and only its release
    // can be compared.
    if (!shown) field.ctx.fx = &NullEffectSink::instance();
    // The side is read from the id: those with an underscore are monsters and stand at 900, the
    // rest are heroes at 200. A hero id with an underscore in the table would be put on the wrong
    // side.
    const bool hero_side = t.id.find('_') == std::string::npos;
    BattleUnit* u = field.add(plain_record(t.id), hero_side);
    u->position = {hero_side ? 200.0f : 900.0f, 400};
    ready(u);
    BattleUnit* target = field.add(plain_record("dummy"), !hero_side);
    target->position = {hero_side ? 800.0f : 300.0f, 400};
    FakeVisual visual(t.painted);
    u->visual_sprite = &visual;
    Run r;
    u->perform_skill(t.slot, target, [&] { r.release = field.tree.game_time(); });
    field.tree.run_until_idle(5.0);
    // For a projectile skill the table gives the launch, not the release callback. Where nothing
    // was shot the two are the same moment.
    r.launch = effects.shot_times.empty() ? r.release : effects.shot_times.front();
    r.home_x = u->position.x;
    // The visual was declared after the field and is destroyed before it, so the pointer is
    // cleared first.
    u->visual_sprite = nullptr;
    return r;
  };
  for (const Timing& t : table) {
    const std::string what = t.id + " skill " + std::to_string(t.slot) + (t.painted ? " painted" : "");
    const Run shown = run(t, true);
    const Run headless = run(t, false);
    EXPECT_NEAR(shown.launch, t.release, 1e-6) << what;
    // Covers the projectile skills too: their callback must come at the same battle time whether
    // or not the shot is shown.
    EXPECT_NEAR(headless.release, shown.release, 1e-6) << what;
    const float home = t.id.find('_') == std::string::npos ? 200.0f : 900.0f;
    EXPECT_NEAR(shown.home_x, home, 1e-3) << what;
    EXPECT_NEAR(headless.home_x, home, 1e-3) << what;
  }
}

TEST_F(KitsTest, AGoneTargetLaunchesNothing) {
  BattleUnit* lumi = hero("lumi");
  BattleUnit* target = foe();
  bool released = false;
  lumi->perform_skill(1, target, [&] { released = true; });
  // Lumi's skill 1 launches at 0.36, so at 0.1 the target disappears during the wind-up. The shot
  // is dropped and the callback never runs.
  f.tree.advance(0.1);
  target->queue_free();
  settle();
  EXPECT_TRUE(fx.shots.empty());
  EXPECT_FALSE(released);
  lumi->play_ranged_attack(nullptr, [&] { released = true; });
  EXPECT_TRUE(fx.shots.empty());
  EXPECT_FALSE(released);
}

TEST_F(KitsTest, LungesStopShortOnTheirOwnSideAndDrawInFront) {
  BattleUnit* imp = foe("rift_imp", FormationRow::FRONT, {900, 433});
  BattleUnit* target = hero("aiden", {300, 520});
  EXPECT_EQ(imp->draw_depth, 108);
  std::optional<engine::Vec2> at_hit;
  int depth_at_hit = 0;
  // The last argument is the gap to the target: the imp comes from the right and stops at 300 + 40
  // = 340.
  imp->_monster_lunge(target, 0.1, 0.2, [&] {
    at_hit = imp->position;
    depth_at_hit = imp->draw_depth;
  }, 40.0);
  // A second lunge begun mid-way returns to the first home.
  f.tree.advance(0.2);
  // Begun while the imp is away from home. If this lunge took its starting point as home, the imp
  // would end up stranded there instead of back at 900, 433.
  imp->_monster_lunge(target, 0.0, 0.1, [] {}, 40.0);
  settle();
  ASSERT_TRUE(at_hit.has_value());
  EXPECT_NEAR(at_hit->x, 340.0f, 1e-3);
  // Higher than the imp's own 108 at home, so it is drawn further forward for the time it stands
  // at the hero's line.
  EXPECT_EQ(depth_at_hit, 133);
  EXPECT_NEAR(imp->position.x, 900.0f, 1e-3);
  EXPECT_NEAR(imp->position.y, 433.0f, 1e-3);
  EXPECT_EQ(imp->draw_depth, 108);
}

TEST_F(KitsTest, LungeActionsWithAGoneTargetReleaseAtOnce) {
  for (const std::string id : {"vesper", "varek", "orrin", "rift_imp", "cinder_lizard"}) {
    BattleUnit* u = unit(id, id.find('_') == std::string::npos, {200, 400});
    bool released = false;
    u->perform_skill(1, nullptr, [&] { released = true; });
    // No time has passed since the call, so the release came from inside it. This differs from a
    // ranged attack, which drops its callback when the target is gone.
    EXPECT_TRUE(released) << id;
  }
}

TEST_F(KitsTest, PlaceholderVisualIsTintedByElementAndOffersNoAnimations) {
  const struct {
    data::ElementType element;
    Rgb tint;
  } cases[] = {{data::ElementType::FIRE, {1.0, 0.4, 0.4}}, {data::ElementType::WATER, {0.4, 0.7, 1.0}},
               {data::ElementType::DARK, {0.7, 0.4, 1.0}}, {data::ElementType::NONE, {}}};
  for (const auto& c : cases) {
    data::HeroData d = plain_record("sample");
    d.element = c.element;
    BattleUnit* u = f.add(d, false);
    u->position = {700, 400};
    u->create_placeholder_visual();
    ASSERT_NE(u->visual_sprite, nullptr);
    // An element without a colour of its own, here NONE, keeps the default tint.
    EXPECT_EQ(u->visual_sprite->tint(), c.tint);
    EXPECT_FALSE(u->visual_sprite->offers_play_animation());
    EXPECT_EQ(u->get_body_center_global(), u->position);  // no animations: the origin
    u->_play_visual_animation("attack");                  // does nothing
    // None of the figure members: no painted overlay, no sprite frames, no `death` to play.
    EXPECT_FALSE(u->visual_sprite->has_painted_overlay());
    EXPECT_FALSE(u->visual_sprite->has_sprite_frames());
    EXPECT_FALSE(u->visual_sprite->has_animation("death"));
    EXPECT_FALSE(u->visual_sprite->uses_2d());
    EXPECT_FALSE(u->visual_sprite->body_center().has_value());
  }
}

// --- projectiles ------------------------------------------------------------------------------------

TEST_F(KitsTest, ProjectilesLaunchFromTheTableAndFlyToAFixedPoint) {
  BattleUnit* lumi = unit("lumi", false, {900, 400});
  BattleUnit* target = hero("aiden", {300, 400});
  lumi->play_ranged_attack(target, [] {});
  ASSERT_EQ(fx.shots.size(), 1u);
  auto shot = fx.shots.front();
  EXPECT_EQ(shot->style, "wind");
  // Launched from the enemy side, the offset points left: 900 - 42 = 858, and 62 up from 400 gives
  // 338. Lumi on the hero side starts at 200 + 42 = 242.
  EXPECT_NEAR(shot->position.x, 858.0f, 1e-3);
  EXPECT_NEAR(shot->position.y, 338.0f, 1e-3);
  // The target moves: the aim point stays where its body centre was.
  const engine::Vec2 aim = shot->target_pos;
  target->position = {100, 200};
  settle();
  EXPECT_TRUE(shot->arrived);
  // The tolerance is there because a projectile counts as arrived a few pixels before its aim
  // point.
  EXPECT_NEAR(shot->position.x, aim.x, 5.0f);
  EXPECT_NEAR(shot->position.y, aim.y, 5.0f);

  // The painted staff tip only counts for a painted Lumi; Stella takes hers whenever offered.
  FakeVisual painted(true);
  painted.tip = engine::Vec2{54, -73};
  BattleUnit* lumi2 = hero("lumi", {200, 400});
  BattleUnit* stella = hero("stella", {200, 460});
  BattleUnit* enemy = foe();
  FakeVisual plain(false);
  // Lumi must ignore this tip, as the visual is not painted, and launch from 242. Stella uses it
  // and launches from 200 + 10 = 210.
  plain.tip = engine::Vec2{10, -10};
  lumi2->visual_sprite = &plain;
  stella->visual_sprite = &plain;
  lumi2->play_ranged_attack(enemy, [] {});
  stella->play_ranged_attack(enemy, [] {});
  lumi2->visual_sprite = &painted;
  lumi2->play_ranged_attack(enemy, [] {});
  ASSERT_EQ(fx.shots.size(), 4u);
  EXPECT_NEAR(fx.shots[1]->position.x, 242.0f, 1e-3);
  EXPECT_NEAR(fx.shots[2]->position.x, 210.0f, 1e-3);
  EXPECT_EQ(fx.shots[2]->speed, 950);
  // With the painted visual Lumi's tip counts: 200 + 54 = 254.
  EXPECT_NEAR(fx.shots[3]->position.x, 254.0f, 1e-3);
  lumi2->visual_sprite = nullptr;
  stella->visual_sprite = nullptr;
  settle();
}

// Sylvara's visual scales her bow grip; a table-driven monster shoots an orb of its element.
class ScaledVisual : public FakeVisual {
 public:
  // Scales the bow offset: 33 x 1.026 = 33.858 to the side and 79 x 1.026 = 81.054 upward, the
  // numbers expected in the test below.
  std::optional<double> display_scale() const override { return 1.026; }
  std::optional<double> height_factor() const override { return 1.0; }
};

TEST_F(KitsTest, BowOffsetAndTableOrbsLaunchFromTheirPoints) {
  BattleUnit* sylvara = hero("sylvara", {200, 400});
  BattleUnit* target = foe();
  ScaledVisual bow;
  sylvara->visual_sprite = &bow;
  sylvara->play_ranged_attack(target, [] {});
  // The launch point was taken during the call, so the visual can be detached before the
  // projectile has finished its flight.
  sylvara->visual_sprite = nullptr;
  const auto* row = first_row([](const data::MonsterKit& k) { return k.mode == "projectile"; });
  ASSERT_NE(row, nullptr);
  data::HeroData d = plain_record(std::string(row->monster_id));
  // The row decides that an orb is shot, the element of the record decides its colour.
  d.element = data::ElementType::FIRE;
  BattleUnit* monster = ready(f.add(d, false));
  monster->position = {900, 400};
  monster->play_ranged_attack(hero("aiden", {300, 400}), [] {});
  ASSERT_EQ(fx.shots.size(), 2u);
  EXPECT_EQ(fx.shots[0]->style, "crystal_arrow");
  EXPECT_NEAR(fx.shots[0]->position.x, 200 + 33.858f, 1e-3);
  EXPECT_NEAR(fx.shots[0]->position.y, 400 - 81.054f, 1e-3);
  EXPECT_EQ(fx.shots[1]->style, "orb");
  EXPECT_EQ(fx.shots[1]->speed, 750);
  EXPECT_EQ(fx.shots[1]->orb_color, (Rgb{1.0, 0.5, 0.2}));
  EXPECT_NEAR(fx.shots[1]->position.x, 870.0f, 1e-3);  // in front: toward the heroes
  settle();
}

TEST(ProjectileTest, FlightArrivalRotationAndStrips) {
  Projectile p;
  p.position = {0, 0};
  p.target_pos = {100, 0};
  p.speed = 100;
  int calls = 0;
  p.on_hit_callback = [&] { ++calls; };
  p.enter();
  EXPECT_DOUBLE_EQ(p.rotation, 0.0);
  EXPECT_FALSE(p.advance(0.5));
  // 0.5 s and 0.46 s at speed 100 make 96 of 100 pixels. Further calls go on returning true, but
  // the callback count below must stay at 1.
  EXPECT_TRUE(p.advance(0.46));  // 4 px short: close enough
  EXPECT_TRUE(p.advance(0.1));
  EXPECT_EQ(calls, 1);

  Projectile origin;
  origin.position = {10, 10};
  origin.target_pos = {0, 0};
  origin.enter();
  // A target at exactly (0, 0) leaves the rotation alone, although the line from (10, 10) runs
  // diagonally.
  EXPECT_DOUBLE_EQ(origin.rotation, 0.0);

  // A strip is looked up once per run; a missing one falls back to the drawn form.
  int asked = 0;
  Projectile::set_strip_loader([&](std::string_view path) -> std::optional<Projectile::Strip> {
    ++asked;
    // 400 by 100 is read as four square frames side by side.
    if (path.find("orb_bolt") != std::string_view::npos) return Projectile::Strip{400, 100};
    return std::nullopt;
  });
  Projectile orb;
  orb.style = "orb";
  orb.modulate = {1.0, 0.4, 0.3};
  orb.enter();
  EXPECT_TRUE(orb.additive);
  EXPECT_TRUE(orb.smooth);
  EXPECT_EQ(orb.modulate, Rgb{});
  orb._time = 0.42;  // frame 5 of 4 -> 1
  EXPECT_EQ(orb.strip_frame(), 1);
  Projectile again;
  again.style = "orb";
  again.enter();
  Projectile wisp;
  wisp.style = "wisp";
  wisp.enter();
  EXPECT_FALSE(wisp.additive);
  wisp.enter();
  // Four entries with a style, two lookups: one for orb and one for wisp. The failed lookup is
  // remembered as well, so the second wisp does not ask again.
  EXPECT_EQ(asked, 2);
  // The loader holds a reference to the local counter and must not outlive this test.
  Projectile::set_strip_loader(nullptr);
}

TEST(ProjectileTest, EveryStyleDrawsAFallbackWithoutItsStripAndNothingWithIt) {
  Projectile::set_strip_loader(nullptr);  // every strip missing
  for (const auto& row : Projectile::STRIPS) {
    Projectile p;
    p.style = std::string(row.style);
    p.enter();
    EXPECT_FALSE(p.drawn_form().empty()) << row.style;
    // The form moves with time (trails drift, pulses breathe, the star spins) except the still shard.
    p._time = 0.0;
    const auto first = p.drawn_form();
    p._time = 0.1;
    const auto later = p.drawn_form();
    bool moved = false;
    // Compares only the shapes that both moments have, as their number may differ over time.
    for (std::size_t i = 0; i < std::min(first.size(), later.size()); ++i) {
      moved = moved || first[i].radius != later[i].radius || first[i].points != later[i].points ||
              first[i].from_angle != later[i].from_angle;
    }
    EXPECT_EQ(moved, row.style != "ice") << row.style;
  }
  Projectile plain;
  plain.enter();
  EXPECT_TRUE(plain.drawn_form().empty());
  // The star was found missing a moment ago, so this passes only if setting a loader also forgets
  // earlier lookups.
  Projectile::set_strip_loader([](std::string_view) { return Projectile::Strip{120, 120}; });
  Projectile strip;
  strip.style = "star";
  strip.enter();
  EXPECT_TRUE(strip.drawn_form().empty());
  EXPECT_EQ(strip.strip_frame(), 0);  // one frame
  Projectile::set_strip_loader(nullptr);
}

TEST(ProjectileTest, OrbHaloPulsesAroundItsColour) {
  Projectile orb;
  orb.style = "orb";
  orb.orb_color = {0.6, 0.95, 0.35};
  orb.enter();
  // At pi / 40 the product 20 t is pi / 2, where the sine peaks at 1.
  orb._time = 3.14159265358979 / 40.0;  // sin(20 t) = 1: the halo at its widest
  const auto shapes = orb.drawn_form();
  ASSERT_GE(shapes.size(), 6u);
  // The halo is found by its place in the list, so a change to the drawing order of the orb must
  // be followed here.
  const Projectile::Shape& halo = shapes[5];
  EXPECT_NEAR(halo.radius, 13.2, 1e-6);
  EXPECT_NEAR(halo.alpha, 0.3, 1e-9);
  EXPECT_EQ(halo.color, orb.orb_color);
}

}  // namespace
}  // namespace torlune::battle
