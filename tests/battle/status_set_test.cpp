// Stacking, refresh, counting, stat changes, damage over time, shields and reduction of the
// status set, on a bare stat block with a recording listener.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/scripted_rng.hpp"
#include "battle/status_set.hpp"

namespace torlune::battle {
namespace {

using test::ScriptedRng;

class Recorder : public StatusSet::Listener {
 public:
  void on_statuses_changed() override { ++changed; }
  void on_entry_removed(const StatusEntry& e) override { removed.emplace_back(e.id); }
  int changed = 0;
  std::vector<std::string> removed;
};

class StatusSetTest : public ::testing::Test {
 protected:
  StatusSetTest() : set(&bearer, rng, &recorder) {
    bearer.max_hp = 1000;
    bearer.current_hp = 1000;
    bearer.spd = 100;
    bearer.p_def = 100;
    bearer.m_def = 50;
  }

  // The bearer's turn start as the unit runs it: serial, damage over time, lost turn.
  struct TurnStart {
    DotHits dots;
    std::string skip;
  };
  TurnStart start_turn() {
    ++bearer._turn_serial;
    TurnStart t;
    t.dots = set.tick_dots();
    t.skip = std::string(set.consume_skip());
    return t;
  }
  void end_turn() { set.on_turn_end(bearer._turn_serial); }

  ScriptedRng rng;
  CombatStats bearer;
  CombatStats other;
  Recorder recorder;
  StatusSet set;
};

TEST_F(StatusSetTest, ControlsNeverStackAndAreUsedUpOneAtATime) {
  EXPECT_EQ(set.apply(Kind::STUN, 1, {}, &other), ApplyResult::applied);
  EXPECT_EQ(set.apply(Kind::STUN, 3, {}, &other, "other_id"), ApplyResult::active);
  ASSERT_EQ(set.entries().size(), 1u);
  EXPECT_EQ(set.entries()[0].turns, 1);

  EXPECT_EQ(set.apply(Kind::FREEZE, 2, {}, &other), ApplyResult::applied);
  // One stun turn first, then two frozen turns, then the unit acts.
  EXPECT_EQ(start_turn().skip, "stun");
  end_turn();
  EXPECT_EQ(start_turn().skip, "freeze");
  end_turn();
  EXPECT_EQ(start_turn().skip, "freeze");
  end_turn();
  EXPECT_EQ(start_turn().skip, "");
  EXPECT_TRUE(set.entries().empty());
  EXPECT_EQ(recorder.removed, (std::vector<std::string>{"STN", "FRZ"}));
}

TEST_F(StatusSetTest, HitEndsFreezeAndSleepButNotStun) {
  set.apply(Kind::FREEZE, 2, {}, &other);
  set.apply(Kind::SLEEP, 2, {}, &other);
  set.apply(Kind::STUN, 1, {}, &other);
  EXPECT_TRUE(set.on_hit());
  EXPECT_FALSE(set.has(Kind::FREEZE));
  EXPECT_FALSE(set.has(Kind::SLEEP));
  EXPECT_TRUE(set.has(Kind::STUN));
  EXPECT_FALSE(set.on_hit());
}

TEST_F(StatusSetTest, ControlImmunityRollsAtEveryAttempt) {
  StatusData cci;
  cci.chance = 1.0;
  set.apply(Kind::CC_IMMUNE, StatusSet::PERMANENT, cci);
  for (Kind k : {Kind::STUN, Kind::FREEZE, Kind::SLEEP, Kind::SILENCE, Kind::FEAR, Kind::TAUNT}) {
    EXPECT_EQ(set.apply(k, 1, {}, &other), ApplyResult::cc_immune) << StatusSet::meta(k).name;
  }
  EXPECT_EQ(rng.draws(), 6);
  // Debuffs that are not controls pass without a roll.
  EXPECT_EQ(set.apply(Kind::BLEED, 3, {}, &other), ApplyResult::applied);
  EXPECT_EQ(rng.draws(), 6);

  // A partial immunity lets a control through when the roll is at or above its chance.
  StatusSet partial(&other, rng);
  StatusData half;
  half.chance = 0.5;
  partial.apply(Kind::CC_IMMUNE, 5, half);
  rng.push({0.49, 0.5});
  EXPECT_EQ(partial.apply(Kind::STUN, 1), ApplyResult::cc_immune);
  EXPECT_EQ(partial.apply(Kind::STUN, 1), ApplyResult::applied);
}

TEST_F(StatusSetTest, DebuffImmunityRefusesDebuffsIncludingLoweringStatChanges) {
  set.apply(Kind::BLEED, 3, {}, &other);
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::spd}, -0.2), &other, "slow");
  set.apply(Kind::SHIELD, 2, [] { StatusData d; d.amount = 10; return d; }());
  EXPECT_EQ(set.cleanse_all(3), 2);
  EXPECT_EQ(bearer.spd, 100);
  const StatusEntry* imu = set.find(Kind::DEBUFF_IMMUNE);
  ASSERT_NE(imu, nullptr);
  EXPECT_EQ(imu->id, "IMU");
  EXPECT_EQ(imu->turns, 3);
  EXPECT_EQ(set.apply(Kind::POISON, 2, {}, &other), ApplyResult::immune);
  EXPECT_EQ(set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::p_def}, -0.1)), ApplyResult::immune);
  EXPECT_EQ(set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::p_def}, 0.1)), ApplyResult::applied);
  EXPECT_TRUE(set.has(Kind::SHIELD));
  // A second cleanse raises the immunity to at least the new count, never lowers it.
  EXPECT_EQ(set.cleanse_all(2), 0);
  EXPECT_EQ(set.find(Kind::DEBUFF_IMMUNE)->turns, 3);
  set.cleanse_all(5);
  EXPECT_EQ(set.find(Kind::DEBUFF_IMMUNE)->turns, 5);
}

TEST_F(StatusSetTest, BleedHitsAtFirstThenEveryThirdTurnStart) {
  set.apply(Kind::BLEED, 4, {}, &other);
  std::vector<int> amounts;
  for (int turn = 0; turn < 5; ++turn) {
    TurnStart t = start_turn();
    amounts.push_back(t.dots.empty() ? 0 : t.dots[0].amount);
    if (!t.dots.empty()) {
      EXPECT_EQ(t.dots[0].kind, "BLD");
      EXPECT_EQ(t.dots[0].source.get(), &other);
    }
    end_turn();
  }
  EXPECT_EQ(amounts, (std::vector<int>{20, 0, 0, 20, 0}));
  EXPECT_FALSE(set.has(Kind::BLEED));
}

TEST_F(StatusSetTest, PoisonAndBurnOfTwoTurnsHitOnce) {
  for (Kind k : {Kind::POISON, Kind::BURN}) {
    CombatStats unit;
    StatusSet s(&unit, rng);
    StatusData d;
    d.power = 17;
    s.apply(k, 2, d, &other);
    int hits = 0;
    for (int turn = 0; turn < 4; ++turn) {
      ++unit._turn_serial;
      for (const DotHit& h : s.tick_dots()) {
        EXPECT_EQ(h.amount, 17);
        ++hits;
      }
      s.on_turn_end(unit._turn_serial);
    }
    EXPECT_EQ(hits, 1) << StatusSet::meta(k).name;
    EXPECT_TRUE(s.entries().empty());
  }
}

TEST_F(StatusSetTest, BleedStacksUpToFiveAndTheSixthOnlyRaisesTurns) {
  for (int i = 0; i < 5; ++i) set.apply(Kind::BLEED, 2 + i, {}, &other);
  set.apply(Kind::BLEED, 9, {}, &other);
  ASSERT_EQ(set.entries().size(), 1u);
  const StatusEntry& e = set.entries()[0];
  EXPECT_EQ(e.data.stacks, 5);
  EXPECT_NEAR(e.data.pct_sum, 0.10, 1e-12);
  EXPECT_EQ(e.turns, 9);
  ++bearer._turn_serial;
  DotHits hits = set.tick_dots();
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].amount, 100);  // 10 % of 1000
  EXPECT_EQ(set.badges()[0].stacks, 5);
}

TEST_F(StatusSetTest, BleedOnTheWorldBossUsesItsOrdinaryHealth) {
  bearer.max_hp = 5'000'000;
  bearer.dot_hp_base = 20'000;
  StatusData d;
  d.pct = 0.03;
  set.apply(Kind::BLEED, 3, d, &other);
  ++bearer._turn_serial;
  EXPECT_EQ(set.tick_dots()[0].amount, 600);
  // A tiny base still bleeds at least 1.
  CombatStats small;
  small.max_hp = 10;
  StatusSet s(&small, rng);
  s.apply(Kind::BLEED, 3);
  ++small._turn_serial;
  EXPECT_EQ(s.tick_dots()[0].amount, 1);
}

TEST_F(StatusSetTest, PoisonPowerComesFromTheSourceAndStacksAdd) {
  CombatStats a;  // 0.3 x 100 = 30
  a.m_atk = 100;
  a.p_atk = 0;
  CombatStats b;  // 0.3 x 100 + 0.3 x 67 = 50.1 -> 50
  b.m_atk = 100;
  b.p_atk = 67;
  set.apply(Kind::POISON, 2, {}, &a);
  set.apply(Kind::POISON, 3, {}, &b);
  ASSERT_EQ(set.entries().size(), 1u);
  EXPECT_EQ(set.entries()[0].data.stacks, 2);
  EXPECT_EQ(set.entries()[0].data.power, 80);
  EXPECT_EQ(set.entries()[0].turns, 3);

  struct Case {
    Kind kind;
    int m_atk, p_atk;
    bool has_source;
    int power;
  };
  const std::vector<Case> cases = {
      {Kind::POISON, 0, 0, true, 1},      // at least 1
      {Kind::POISON, 5, 0, false, 1},     // no source: 1
      {Kind::BURN, 100, 100, true, 90},   // 0.6 x 100 + 0.3 x 100
      {Kind::BURN, 1, 0, true, 1},        // 0.6 rounds to 1
      {Kind::POISON, 5, 0, true, 2},      // 1.5 rounds half away to 2
  };
  for (const Case& c : cases) {
    CombatStats src;
    src.m_atk = c.m_atk;
    src.p_atk = c.p_atk;
    CombatStats unit;
    StatusSet s(&unit, rng);
    s.apply(c.kind, 2, {}, c.has_source ? &src : nullptr);
    EXPECT_EQ(s.entries()[0].data.power, c.power) << c.m_atk << "/" << c.p_atk;
  }
}

TEST_F(StatusSetTest, SlowsTakeTheCurrentValueAndRevertExactly) {
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::spd}, -0.2), &other, "slow_a");
  EXPECT_EQ(bearer.spd, 80);
  set.apply(Kind::STAT_MOD, 3, StatusData::stat_change({Stat::spd}, -0.2), &other, "slow_b");
  EXPECT_EQ(bearer.spd, 64);
  start_turn();
  end_turn();
  start_turn();
  end_turn();  // slow_a ends
  EXPECT_EQ(bearer.spd, 84);
  start_turn();
  end_turn();  // slow_b ends
  EXPECT_EQ(bearer.spd, 100);
  EXPECT_EQ(recorder.removed, (std::vector<std::string>{"slow_a", "slow_b"}));
}

TEST_F(StatusSetTest, StatFloorsAndSameIdReplacement) {
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::spd}, -1.0), nullptr, "stop");
  EXPECT_EQ(bearer.spd, 1);
  set.drop_kind(Kind::STAT_MOD);
  EXPECT_EQ(bearer.spd, 100);

  // Re-applying under one id never compounds.
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::p_def, Stat::m_def}, 0.3), nullptr, "guard");
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::p_def, Stat::m_def}, 0.3), nullptr, "guard");
  EXPECT_EQ(bearer.p_def, 130);
  EXPECT_EQ(bearer.m_def, 65);  // 15 rounds from 50 x 0.3
  EXPECT_EQ(set.entries().size(), 1u);
  EXPECT_TRUE(recorder.removed.empty() || recorder.removed.back() != "guard");  // silent replace

  // Fractional stats stop at 0 and get exactly their loss back.
  bearer.crit = 15.0;
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::crit}, 0.0, -40.0), nullptr, "blind");
  EXPECT_DOUBLE_EQ(bearer.crit, 0.0);
  set.remove(set.find(Kind::STAT_MOD, "blind"));
  EXPECT_DOUBLE_EQ(bearer.crit, 15.0);

  // Whole stats: whole part of the flat amount plus the rounded percentage.
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::max_hp}, 0.08, 2.7), nullptr, "hp");
  EXPECT_EQ(bearer.max_hp, 1082);
  EXPECT_EQ(bearer.current_hp, 1000);  // health is left alone
}

// A change re-applied under its id goes to the end of the list as a new entry would, whether it
// was the last entry (renewed where it is) or not (taken out first): only the new values count.
TEST_F(StatusSetTest, ReappliedChangeIsMadeAfreshAtTheEnd) {
  struct Case {
    const char* how;
    std::vector<std::string> before;  // ids applied first, in order
    std::vector<std::string> after;   // ids in list order once "slow" is applied again
    int spd;                          // the old slow given back, then a tenth of that taken
  };
  const Case cases[] = {
      {"last", {"haste", "slow"}, {"haste", "slow"}, 108},       // 120 -> 60, back to 120, -12
      {"not last", {"slow", "haste"}, {"haste", "slow"}, 99},    // 50 -> 60, back to 110, -11
      {"alone", {"slow"}, {"slow"}, 90},
  };
  for (const Case& c : cases) {
    CombatStats bearer;
    bearer.spd = 100;
    StatusSet s(&bearer, rng);
    for (const std::string& id : c.before) {
      const double pct = id == "slow" ? -0.5 : 0.2;
      s.apply(Kind::STAT_MOD, 5, StatusData::stat_change({Stat::spd}, pct).with_label("OLD"), &other, id);
    }
    bearer._turn_serial = 7;
    s.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::spd}, -0.1), &bearer, "slow");
    std::vector<std::string> ids;
    for (const StatusEntry& e : s.entries()) ids.emplace_back(e.id);
    EXPECT_EQ(ids, c.after) << c.how;
    const StatusEntry* slow = s.find(Kind::STAT_MOD, "slow");
    ASSERT_NE(slow, nullptr) << c.how;
    EXPECT_EQ(slow->turns, 2) << c.how;
    EXPECT_EQ(slow->serial, 7) << c.how;
    EXPECT_EQ(slow->source.get(), &bearer) << c.how;
    EXPECT_TRUE(slow->data.label.empty()) << c.how;
    EXPECT_EQ(slow->data.abbr, "SPD-") << c.how;
    EXPECT_EQ(s.find(Kind::STAT_MOD), &s.entries()[0]) << c.how;
    EXPECT_EQ(bearer.spd, c.spd) << c.how;
    s.drop_kind(Kind::STAT_MOD);
    EXPECT_EQ(bearer.spd, 100) << c.how;
  }
}

TEST_F(StatusSetTest, DetachedSetChangesNothing) {
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::spd}, -0.5), nullptr, "slow");
  EXPECT_EQ(bearer.spd, 50);
  set.detach();
  const int before = recorder.changed;
  set.drop_kind(Kind::STAT_MOD);
  EXPECT_EQ(bearer.spd, 50);  // the revert no longer reaches the old bearer
  EXPECT_EQ(recorder.changed, before);
}

TEST_F(StatusSetTest, DamageReductionCasesOfTheSet) {
  struct Case {
    std::vector<std::pair<double, double>> entries;  // (flat, pct)
    int hit;
    int expected;
  };
  const std::vector<Case> cases = {
      {{}, 100, 100},
      {{{0, 0.5}, {0, 0.5}}, 100, 10},  // capped at 90 %
      {{{0, 0.2}}, 100, 80},
      {{{500, 0}}, 100, 1},             // flat beyond the hit leaves 1
      {{{10, 0.5}}, 101, 46},           // (101 - 10) x 0.5 = 45.5 -> 46
      {{{0, 0.9}}, 5, 1},               // 0.5 rounds up to 1
  };
  for (const Case& c : cases) {
    CombatStats unit;
    StatusSet s(&unit, rng);
    int n = 0;
    for (auto [flat, pct] : c.entries) {
      StatusData d;
      d.flat = flat;
      d.pct = pct;
      s.apply(Kind::DAMAGE_REDUCTION, 2, d, nullptr, "dr" + std::to_string(n++));
    }
    EXPECT_EQ(s.reduce_damage(c.hit), c.expected) << "hit " << c.hit << ", " << c.entries.size() << " entries";
  }
  // The same id refreshes in value, not in sum.
  StatusData a;
  a.pct = 0.5;
  StatusData b;
  b.pct = 0.2;
  set.apply(Kind::DAMAGE_REDUCTION, 1, a, nullptr, "forest_guard");
  set.apply(Kind::DAMAGE_REDUCTION, 2, b, nullptr, "forest_guard");
  EXPECT_EQ(set.entries().size(), 1u);
  EXPECT_EQ(set.entries()[0].turns, 2);
  EXPECT_EQ(set.reduce_damage(100), 80);
}

TEST_F(StatusSetTest, ShieldsSoakInOrderAndAddUpUnderOneId) {
  StatusData fifty;
  fifty.amount = 50;
  StatusData hundred;
  hundred.amount = 100;
  set.apply(Kind::SHIELD, 2, fifty, nullptr, "first");
  set.apply(Kind::SHIELD, 2, hundred, nullptr, "second");
  EXPECT_EQ(set.absorb(120), 0);
  ASSERT_EQ(set.entries().size(), 1u);
  EXPECT_EQ(set.entries()[0].id, "second");
  EXPECT_EQ(set.entries()[0].data.amount, 30);
  EXPECT_EQ(recorder.removed, (std::vector<std::string>{"first"}));
  EXPECT_EQ(set.absorb(45), 15);
  EXPECT_TRUE(set.entries().empty());

  // One id: amounts add and the longer duration wins; only the amount is kept.
  StatusData labelled;
  labelled.amount = 40;
  labelled.label = "SHIELD";
  set.apply(Kind::SHIELD, 1, labelled, &other, "bark_ward");
  set.apply(Kind::SHIELD, 3, labelled, &other, "bark_ward");
  ASSERT_EQ(set.entries().size(), 1u);
  EXPECT_EQ(set.entries()[0].data.amount, 80);
  EXPECT_EQ(set.entries()[0].turns, 3);
  EXPECT_TRUE(set.entries()[0].data.label.empty());
  EXPECT_EQ(set.absorb(0), 0);
}

// Ids and words are held in place up to a length and shared beyond it: either way an entry is
// found by its whole id, and ids that share a long beginning stay apart.
TEST_F(StatusSetTest, LongIdsAndWordsAreKeptWhole) {
  const std::string base(StatusText::INLINE_CAPACITY, 'x');
  struct Case {
    std::string id;
    std::string other_id;  // differs from `id` only at its end
  };
  const Case cases[] = {
      {"short", "shorty"},
      {base, base + "y"},
      {base + "_first", base + "_second"},
  };
  for (const Case& c : cases) {
    StatusSet s(&bearer, rng);
    s.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::p_atk}, 0.1).with_label(c.id + " UP"), nullptr, c.id);
    s.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::p_def}, 0.1), nullptr, c.other_id);
    s.apply(Kind::STAT_MOD, 3, StatusData::stat_change({Stat::p_atk}, 0.1).with_label(c.id + " UP"), nullptr, c.id);
    ASSERT_EQ(s.entries().size(), 2u) << c.id;
    const StatusEntry* found = s.find(Kind::STAT_MOD, c.id);
    ASSERT_NE(found, nullptr) << c.id;
    EXPECT_EQ(found->id, c.id);
    EXPECT_EQ(found->turns, 3) << c.id;
    EXPECT_EQ(found->data.label, c.id + " UP");
    EXPECT_EQ(StatusSet::label_for(Kind::STAT_MOD, found->data), c.id + " UP");
    EXPECT_EQ(s.find(Kind::STAT_MOD, c.other_id)->id, c.other_id);
  }

  // A word grows past the length held in place and keeps every character.
  StatusText word(base.substr(1));
  word += "-+";
  EXPECT_EQ(word, base.substr(1) + "-+");
  EXPECT_EQ(word.size(), base.size() + 1);
}

TEST_F(StatusSetTest, FearGivesIndependentChancesAndCountsEveryTurnStart) {
  set.apply(Kind::FEAR, 2, {}, &other);
  rng.push({0.29, 0.3});
  EXPECT_EQ(start_turn().skip, "fear");
  end_turn();
  EXPECT_TRUE(set.has(Kind::FEAR));
  EXPECT_EQ(start_turn().skip, "");
  EXPECT_FALSE(set.has(Kind::FEAR));
  EXPECT_EQ(rng.draws(), 2);
}

TEST_F(StatusSetTest, TurnEndCountsBySerial) {
  // Placed by another unit between the bearer's turns: covers the next two turns.
  set.apply(Kind::SILENCE, 2, {}, &other);
  // The bearer's own buff during its turn: the rest of this turn and the next two.
  ++bearer._turn_serial;
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::p_atk}, 0.2), &bearer, "self_buff");
  end_turn();  // turn 1 ends: silence counted (2 -> 1), the buff is not
  EXPECT_EQ(set.find(Kind::SILENCE)->turns, 1);
  EXPECT_EQ(set.find(Kind::STAT_MOD)->turns, 2);
  start_turn();
  end_turn();  // turn 2
  EXPECT_FALSE(set.has(Kind::SILENCE));
  EXPECT_EQ(set.find(Kind::STAT_MOD)->turns, 1);
  start_turn();
  EXPECT_TRUE(set.has(Kind::STAT_MOD));
  end_turn();  // turn 3
  EXPECT_FALSE(set.has(Kind::STAT_MOD));

  // A general-rule refresh during the turn restamps the serial; a bleed re-application does not.
  set.apply(Kind::HEAL_DOWN, 1, {}, &other, "hd");
  set.apply(Kind::BLEED, 1, {}, &other);
  ++bearer._turn_serial;
  set.apply(Kind::HEAL_DOWN, 1, {}, &other, "hd");
  set.apply(Kind::BLEED, 1, {}, &other);
  end_turn();
  EXPECT_TRUE(set.has(Kind::HEAL_DOWN));
  EXPECT_FALSE(set.has(Kind::BLEED));
}

TEST_F(StatusSetTest, ReflectCountsOnOpponentTurnsOnly) {
  StatusData r;
  r.ratio = 0.25;
  set.apply(Kind::REFLECT, 2, r);
  set.apply(Kind::REFLECT, 1, {}, nullptr, "second");
  EXPECT_DOUBLE_EQ(set.reflect_ratio(), 0.55);
  start_turn();
  end_turn();
  EXPECT_DOUBLE_EQ(set.reflect_ratio(), 0.55);
  set.on_enemy_turn_end();
  EXPECT_DOUBLE_EQ(set.reflect_ratio(), 0.25);
  set.on_enemy_turn_end();
  EXPECT_DOUBLE_EQ(set.reflect_ratio(), 0.0);
}

TEST_F(StatusSetTest, RegenTicksAtTurnStartAndNamesItsSource) {
  StatusData d;
  d.pct = 0.06;
  set.apply(Kind::REGEN, 2, d, &other);
  EXPECT_EQ(set.regen_source(), &other);
  EXPECT_EQ(set.tick_regen(), 60);
  end_turn();
  EXPECT_TRUE(set.has(Kind::REGEN));  // not counted at turn end
  EXPECT_EQ(set.tick_regen(), 60);
  EXPECT_FALSE(set.has(Kind::REGEN));
  EXPECT_EQ(set.tick_regen(), 0);
  EXPECT_EQ(set.regen_source(), nullptr);
}

TEST_F(StatusSetTest, HealMultiplier) {
  EXPECT_DOUBLE_EQ(set.heal_multiplier(), 1.0);
  set.apply(Kind::POISON, 2, {}, &other);
  EXPECT_DOUBLE_EQ(set.heal_multiplier(), 0.7);
  set.apply(Kind::HEAL_DOWN, 2, {}, &other);
  EXPECT_NEAR(set.heal_multiplier(), 0.4, 1e-12);
  StatusData big;
  big.pct = 0.9;
  set.apply(Kind::HEAL_DOWN, 2, big, &other);  // same id: the value is overwritten
  EXPECT_DOUBLE_EQ(set.heal_multiplier(), 0.0);
}

TEST_F(StatusSetTest, TauntTargetOnlyWhileTheSourceLivesAndExists) {
  auto taunter = std::make_unique<CombatStats>();
  set.apply(Kind::TAUNT, 2, {}, taunter.get());
  EXPECT_EQ(set.taunt_target(), taunter.get());
  taunter->is_alive = false;
  EXPECT_EQ(set.taunt_target(), nullptr);
  taunter->is_alive = true;
  taunter.reset();  // a cleared wave's monster is freed
  EXPECT_EQ(set.taunt_target(), nullptr);
  EXPECT_TRUE(set.has(Kind::TAUNT));
}

TEST_F(StatusSetTest, GuardianProtectsTheLinkedUnitAndReplacesItself) {
  CombatStats ally_a, ally_b;
  StatusData link;
  link.protected_unit = &ally_a;
  link.hidden = true;
  set.apply(Kind::GUARDIAN, 2, link, &bearer);
  EXPECT_TRUE(set.protects(&ally_a));
  EXPECT_FALSE(set.protects(nullptr));
  link.protected_unit = &ally_b;
  set.apply(Kind::GUARDIAN, 2, link, &bearer);
  EXPECT_EQ(set.entries().size(), 1u);
  EXPECT_EQ(set.guarded_unit(), &ally_b);
  ally_b.is_alive = false;
  EXPECT_EQ(set.guarded_unit(), &ally_b);  // living or not
}

// Hits look for a guardian only while some set holds a link (and turn ends for reflections only
// while some set reflects): every way an entry ends must count.
TEST_F(StatusSetTest, TheCountOfSetsHoldingAKindFollowsEveryWayAnEntryEnds) {
  CombatStats ward;
  StatusData link;
  link.protected_unit = &ward;
  link.hidden = true;
  struct Case {
    const char* how;
    void (*end)(std::unique_ptr<StatusSet>& s, CombatStats& bearer);
  };
  const Case cases[] = {
      {"dropped", [](std::unique_ptr<StatusSet>& s, CombatStats&) { s->drop_kind(Kind::GUARDIAN); }},
      {"removed", [](std::unique_ptr<StatusSet>& s, CombatStats&) { s->remove(&s->entries()[0]); }},
      {"run out",
       [](std::unique_ptr<StatusSet>& s, CombatStats& bearer) {
         for (int turn = 0; turn < 2; ++turn) s->on_turn_end(++bearer._turn_serial);
       }},
      {"set gone", [](std::unique_ptr<StatusSet>& s, CombatStats&) { s.reset(); }},
  };
  ASSERT_FALSE(StatusSet::any_holds(Kind::GUARDIAN));
  for (const Case& c : cases) {
    CombatStats bearer;
    auto first = std::make_unique<StatusSet>(&bearer, rng);
    StatusSet second(&other, rng);
    first->apply(Kind::GUARDIAN, 2, link, &bearer);
    first->apply(Kind::GUARDIAN, 2, link, &bearer);  // a replaced link is still one
    first->apply(Kind::STUN, 3, {}, &other);
    second.apply(Kind::GUARDIAN, 2, link, &other);
    second.drop_kind(Kind::GUARDIAN);
    EXPECT_TRUE(StatusSet::any_holds(Kind::GUARDIAN)) << c.how;
    c.end(first, bearer);
    EXPECT_FALSE(StatusSet::any_holds(Kind::GUARDIAN)) << c.how;
    EXPECT_EQ(StatusSet::any_holds(Kind::STUN), first != nullptr) << c.how << ": the other kinds stay counted";
  }
  EXPECT_FALSE(StatusSet::any_holds(Kind::STUN));
}

TEST_F(StatusSetTest, LabelsAndAbbreviations) {
  struct Case {
    Kind kind;
    StatusData data;
    std::string label;
  };
  StatusData custom = StatusData::stat_change({Stat::p_atk, Stat::m_atk}, 0.2).with_label("ATK UP");
  const std::vector<Case> cases = {
      {Kind::STAT_MOD, StatusData::stat_change({Stat::spd}, -0.2), "SLOW"},
      {Kind::STAT_MOD, StatusData::stat_change({Stat::spd}, 0.25), "HASTE"},
      {Kind::STAT_MOD, StatusData::stat_change({Stat::p_def, Stat::m_def}, -0.15), "DEF DOWN"},
      {Kind::STAT_MOD, StatusData::stat_change({Stat::p_def, Stat::m_def}, 0.3), "DEF UP"},
      {Kind::STAT_MOD, StatusData::stat_change({Stat::crit}, 0.0, -10.0), "CRI DOWN"},
      {Kind::STAT_MOD, StatusData::stat_change({Stat::crit_resis}, 0.1), "CRIT_RESIS UP"},
      {Kind::STAT_MOD, StatusData{}, "ATK UP"},  // no stat means physical attack
      {Kind::STAT_MOD, custom, "ATK UP"},
      {Kind::FREEZE, {}, "FROZEN"},
      {Kind::DEBUFF_IMMUNE, {}, "CLEANSED"},
      {Kind::GUARDIAN, {}, "AEGIS"},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusSet::label_for(c.kind, c.data), c.label);

  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::spd}, -0.2), nullptr, "a");
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::p_def, Stat::m_def}, 0.2), nullptr, "b");
  set.apply(Kind::STAT_MOD, 2, custom.with_abbr("ATK+"), nullptr, "c");
  EXPECT_EQ(set.entries()[0].data.abbr, "SPD-");
  EXPECT_EQ(set.entries()[1].data.abbr, "DEF+");
  EXPECT_EQ(set.entries()[2].data.abbr, "ATK+");
  EXPECT_TRUE(set.entries()[0].debuff);
  EXPECT_FALSE(set.entries()[1].debuff);
}

TEST_F(StatusSetTest, BadgesSkipHiddenEntriesAndCapTurns) {
  set.apply(Kind::STAT_MOD, StatusSet::PERMANENT, StatusData::stat_change({Stat::p_atk}, 0.05).with_hidden(),
            &other, "passive_stella");
  set.apply(Kind::STAT_MOD, StatusSet::PERMANENT, StatusData::stat_change({Stat::m_def}, -0.1), &other, "m");
  set.apply(Kind::BLEED, 3, {}, &other);
  set.apply(Kind::BLEED, 3, {}, &other);
  const std::vector<StatusBadge> b = set.badges();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].abbr, "MDF-");
  EXPECT_EQ(b[0].turns, 99);
  EXPECT_EQ(b[0].stat, "M");
  EXPECT_TRUE(b[0].debuff);
  EXPECT_EQ(b[0].kind, static_cast<int>(Kind::STAT_MOD));
  EXPECT_EQ(b[1].abbr, "BLD");
  EXPECT_EQ(b[1].stacks, 2);
  EXPECT_EQ(b[1].stat, "");
  EXPECT_EQ(b[1].color, (Rgb{0.9, 0.2, 0.2}));
}

TEST_F(StatusSetTest, CleanseOneTakesTheFirstDebuff) {
  set.apply(Kind::SHIELD, 2, [] { StatusData d; d.amount = 5; return d; }());
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::spd}, -0.2), nullptr, "slow");
  set.apply(Kind::STUN, 1, {}, &other);
  EXPECT_EQ(set.cleanse_one(), "SPD-");
  EXPECT_EQ(bearer.spd, 100);
  EXPECT_EQ(set.cleanse_one(), "STN");
  EXPECT_EQ(set.cleanse_one(), "");
  EXPECT_FALSE(set.has_debuff());
}

TEST_F(StatusSetTest, PassivesOfADeadSourceAreDropped) {
  set.apply(Kind::STAT_MOD, StatusSet::PERMANENT,
            [] { StatusData d = StatusData::stat_change({Stat::max_hp}, 0.08); d.passive = true; d.hidden = true; return d; }(),
            &other, "passive_varek");
  set.apply(Kind::STAT_MOD, 2, StatusData::stat_change({Stat::p_atk}, 0.2), &other, "not_passive");
  EXPECT_EQ(bearer.max_hp, 1080);
  EXPECT_EQ(set.drop_passives_of(&other), 1);
  EXPECT_EQ(bearer.max_hp, 1000);
  EXPECT_TRUE(set.find(Kind::STAT_MOD, "not_passive"));
}

// The quick answers to "does the set hold this kind" follow every way entries come and go.
TEST_F(StatusSetTest, KindQuestionsFollowEveryChangeOfTheEntries) {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  // The first entry of the kind (with the id, unless empty), searched the plain way.
  auto first_of = [&](Kind kind, std::string_view id) -> const StatusEntry* {
    for (const StatusEntry& e : set.entries()) {
      if (e.kind == kind && (id.empty() || e.id == id)) return &e;
    }
    return nullptr;
  };
  auto check = [&](int step) {
    for (int k = 0; k < KIND_COUNT; ++k) {
      const Kind kind = static_cast<Kind>(k);
      const bool held = std::any_of(set.entries().begin(), set.entries().end(),
                                    [kind](const StatusEntry& e) { return e.kind == kind; });
      ASSERT_EQ(set.has(kind), held) << "kind " << k << " after step " << step;
      for (std::string_view id : {"", "a", "b", "IMU", "SHD"}) {
        ASSERT_EQ(set.find(kind, id), first_of(kind, id)) << "kind " << k << " id " << id << " after step " << step;
      }
    }
  };
  for (int step = 0; step < 600; ++step) {
    switch (next(9)) {
      case 0:
      case 1:
      case 2: {
        const Kind kind = static_cast<Kind>(next(KIND_COUNT));
        StatusData d;
        if (kind == Kind::SHIELD) d.amount = 1 + static_cast<int>(next(30));
        if (kind == Kind::STAT_MOD) d = StatusData::stat_change({Stat::spd}, next(2) ? 0.1 : -0.1);
        if (kind == Kind::GUARDIAN) d.protected_unit = UnitRef(&other);
        const char* ids[] = {"", "a", "b"};
        set.apply(kind, 1 + static_cast<int>(next(3)), d, &other, ids[next(3)]);
        break;
      }
      case 3: ++bearer._turn_serial; set.tick_dots(); set.tick_regen(); set.consume_skip(); break;
      case 4: set.on_turn_end(bearer._turn_serial); break;
      case 5: set.on_enemy_turn_end(); set.on_hit(); break;
      case 6: set.absorb(static_cast<int>(next(20))); break;
      case 7:
        if (!set.entries().empty()) set.remove(&set.entries()[next(static_cast<std::uint32_t>(set.entries().size()))]);
        break;
      default:
        if (next(2)) {
          set.cleanse_one();
        } else {
          set.drop_kind(static_cast<Kind>(next(KIND_COUNT)));
        }
        if (next(8) == 0) set.cleanse_all(next(2) ? 2 : 0);
        break;
    }
    check(step);
  }
}


// A listener that hears only some removals is told of exactly those, with the entry as it was
// when it went, and the set is whole again by then.
TEST(StatusSetListenerTest, OnlyTheRemovalsAListenerHearsOfAreTold) {
  class ShieldsOnly : public StatusSet::Listener {
   public:
    void on_statuses_changed() override {}
    bool hears_removal_of(const StatusEntry& e) const override { return e.kind == Kind::SHIELD; }
    void on_entry_removed(const StatusEntry& e) override {
      told.push_back(e.id.str() + ":" + std::to_string(e.data.amount.value_or(-1)) + ":" +
                     std::to_string(set->entries().size()) + ":" + (set->has(Kind::SHIELD) ? "held" : "gone"));
    }
    const StatusSet* set = nullptr;
    std::vector<std::string> told;
  };
  ScriptedRng rng;
  CombatStats bearer;
  ShieldsOnly listener;
  StatusSet set(&bearer, rng, &listener);
  listener.set = &set;
  StatusData shield;
  shield.amount = 40;
  set.apply(Kind::STAT_MOD, 1, StatusData::stat_change({Stat::p_def}, 0.1), nullptr, "def");
  set.apply(Kind::SHIELD, 5, shield, nullptr, "wall");
  set.apply(Kind::SILENCE, 1);
  set.apply(Kind::SHIELD, 5, shield, nullptr, "moat");
  set.on_turn_end(1);  // the stat change and the silence run out, untold
  ASSERT_EQ(set.entries().size(), 2u);
  EXPECT_EQ(set.find(Kind::SHIELD)->id, "wall");
  EXPECT_EQ(set.absorb(50), 0);  // "wall" soaks 40 and goes, "moat" keeps 30
  EXPECT_EQ(listener.told, (std::vector<std::string>{"wall:0:1:held"}));
  set.drop_kind(Kind::SHIELD);
  EXPECT_EQ(listener.told, (std::vector<std::string>{"wall:0:1:held", "moat:30:0:gone"}));
}

}  // namespace
}  // namespace torlune::battle
