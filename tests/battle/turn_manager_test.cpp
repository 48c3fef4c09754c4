// The turn loop: ready order, carried surplus, passed turns, death checks, waves and the end of
// the battle, on the manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_field.hpp"
#include "battle/turn_manager.hpp"
#include "core/log.hpp"

namespace torlune::battle {
namespace {

class TurnManagerTest : public ::testing::Test, public test::BattleField {
 protected:
  TurnManagerTest() {
    tm = tree.root().make_child<TurnManager>();
    tm->turn_started.connect([this](BattleUnit* u) { started.push_back(u); });
    tm->wave_cleared.connect([this] { ++waves; });
    tm->battle_ended.connect([this](bool won) { ended.push_back(won); });
    core::set_log_quiet(true);
    core::set_log_sink([this](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~TurnManagerTest() override {
    core::set_log_sink(nullptr);
    core::set_log_quiet(false);
  }

  BattleUnit* reg(BattleUnit* u) {
    tm->register_unit(u);
    return u;
  }

  TurnManager* tm = nullptr;
  std::vector<BattleUnit*> started;
  std::vector<bool> ended;
  std::vector<std::string> lines;
  int waves = 0;
};

TEST_F(TurnManagerTest, EqualBarsGoToTheFirstRegistered) {
  BattleUnit* foe = reg(enemy("foe"));
  BattleUnit* ally = reg(hero("ally"));
  tm->start_battle();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], foe);
  EXPECT_EQ(tm->active_unit, foe);
  EXPECT_DOUBLE_EQ(ally->current_atb, 100.0);  // ready, not chosen, keeps its bar
  tm->finish_current_turn();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1], ally);
  EXPECT_DOUBLE_EQ(ally->current_atb, 105.0);  // one more tick before the next choice
}

TEST_F(TurnManagerTest, HigherBarFirstAndAFasterUnitMayOvertake) {
  BattleUnit* a = reg(hero("a"));
  BattleUnit* b = reg(hero("b"));
  BattleUnit* c = reg(enemy("c", 1000, 200));
  a->current_atb = 100.0;
  b->current_atb = 102.0;
  c->current_atb = 93.0;
  tm->start_battle();  // one tick: a 105, b 107, c 103
  EXPECT_EQ(started, (std::vector<BattleUnit*>{b}));
  tm->finish_current_turn();  // b keeps 7; next tick: a 110, b 12, c 113
  EXPECT_EQ(started, (std::vector<BattleUnit*>{b, c}));
  EXPECT_NEAR(b->current_atb, 12.0, 1e-9);
  tm->finish_current_turn();
  EXPECT_EQ(started.back(), a);
}

TEST_F(TurnManagerTest, SurplusCarriesIntoTheNextCycle) {
  BattleUnit* a = reg(hero("a"));
  reg(enemy("slow", 1000, 1));
  a->current_atb = 99.5;
  tm->start_battle();
  EXPECT_NEAR(a->current_atb, 104.5, 1e-9);
  tm->finish_current_turn();
  // a's next turn starts from 4.5: 20 more ticks reach 104.5 again.
  EXPECT_EQ(started.size(), 2u);
  EXPECT_NEAR(a->current_atb, 104.5, 1e-9);
}

TEST_F(TurnManagerTest, StunnedUnitPassesAfterNineTenthsWithoutTurnStarted) {
  BattleUnit* stunned = reg(hero("stunned", 1000, 200));
  BattleUnit* foe = reg(enemy("foe"));
  stunned->apply_status(Kind::STUN, 1, {}, foe);
  tm->start_battle();
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(tm->active_unit, stunned);
  EXPECT_EQ(stunned->skip_reason, "stun");
  tree.advance(0.89);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(tm->active_unit, stunned);
  tree.advance(0.02);
  // The pass ended the turn; the faster unit came round again before the foe.
  ASSERT_FALSE(started.empty());
  EXPECT_FALSE(stunned->statuses().has(Kind::STUN));
  EXPECT_EQ(started[0], stunned);
  EXPECT_EQ(foe->current_atb > 0.0, true);
}

TEST_F(TurnManagerTest, BleedDeathAtTurnStartPassesThenDecides) {
  BattleUnit* weak = reg(hero("weak", 10));
  BattleUnit* foe = reg(enemy("foe", 1000, 50));
  weak->apply_status(Kind::BLEED, 3, [] { StatusData d; d.pct = 2.0; return d; }(), foe);
  tm->start_battle();
  EXPECT_FALSE(weak->is_alive);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(lines, (std::vector<std::string>{"Unit fallen: weak"}));
  EXPECT_TRUE(ended.empty());
  tree.advance(0.9);
  EXPECT_EQ(ended, (std::vector<bool>{false}));
  EXPECT_EQ(lines.back(), "--- DEFEAT! All allies defeated. ---");
  EXPECT_FALSE(tm->is_battle_active);
  EXPECT_EQ(tm->active_unit, nullptr);
}

TEST_F(TurnManagerTest, LastEnemyFallingWhileAHeroWaitsEndsItsTurn) {
  BattleUnit* h = reg(hero("h", 1000, 200));
  BattleUnit* foe = reg(enemy("foe"));
  tm->start_battle();
  ASSERT_EQ(started, (std::vector<BattleUnit*>{h}));
  foe->take_true_damage(5000, "reflect");  // a late hit lands after the action
  EXPECT_EQ(lines, (std::vector<std::string>{"Unit fallen: foe"}));
  tree.advance(0.69);
  EXPECT_TRUE(ended.empty());
  tree.advance(0.02);
  EXPECT_EQ(ended, (std::vector<bool>{true}));
  EXPECT_EQ(lines.back(), "--- VICTORY! All enemies defeated. ---");
  EXPECT_LT(h->current_atb, 100.0);  // its turn was ended
}

TEST_F(TurnManagerTest, DeathCheckLeavesAnActingUnitAlone) {
  BattleUnit* h = reg(hero("h", 1000, 200));
  BattleUnit* foe = reg(enemy("foe"));
  tm->start_battle();
  h->acting = true;
  foe->take_true_damage(5000);
  tree.advance(1.0);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(tm->active_unit, h);
  h->acting = false;
  tm->finish_current_turn();  // the driver's own end of the action decides
  EXPECT_EQ(ended, (std::vector<bool>{true}));
  tm->finish_current_turn();  // a second report is harmless
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(TurnManagerTest, WaveClearedOnceThenNothingUntilResumed) {
  tm->has_next_wave = [] { return true; };
  BattleUnit* h = reg(hero("h", 1000, 200));
  BattleUnit* foe = reg(enemy("foe"));
  tm->start_battle();
  foe->take_true_damage(5000);
  tm->finish_current_turn();
  EXPECT_EQ(waves, 1);
  EXPECT_TRUE(ended.empty());
  EXPECT_TRUE(tm->is_battle_active);
  tree.advance(5.0);  // the death check stays quiet during the transition
  EXPECT_EQ(waves, 1);
  EXPECT_EQ(started.size(), 1u);

  BattleUnit* removed[] = {foe};
  tm->unregister_units(removed);
  BattleUnit* next = reg(enemy("next"));
  tm->has_next_wave = [] { return false; };
  tm->resume_after_wave();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_TRUE(started[1] == h || started[1] == next);
  EXPECT_EQ(tm->units.size(), 2u);
}

TEST_F(TurnManagerTest, EndCheckCases) {
  struct Case {
    std::string name;
    bool hero_alive, enemy_alive, hero_present, enemy_present, next_wave;
    int waves;
    std::vector<bool> ended;
  };
  const std::vector<Case> cases = {
      {"both sides empty is a victory", false, false, true, true, false, 0, {true}},
      {"both empty with a next wave is still a victory", false, false, true, true, true, 0, {true}},
      {"no enemy registered", true, false, true, false, false, 0, {true}},
      {"no enemy registered, next wave", true, false, true, false, true, 1, {}},
      {"no hero left", false, true, true, true, false, 0, {false}},
      {"both stand", true, true, true, true, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::BattleField f;
    auto* t = f.tree.root().make_child<TurnManager>();
    int w = 0;
    std::vector<bool> e;
    t->wave_cleared.connect([&] { ++w; });
    t->battle_ended.connect([&](bool won) { e.push_back(won); });
    if (c.next_wave) t->has_next_wave = [] { return true; };
    if (c.hero_present) {
      BattleUnit* h = f.hero("h");
      h->is_alive = c.hero_alive;
      t->register_unit(h);
    }
    if (c.enemy_present) {
      BattleUnit* e = f.enemy("e");
      e->is_alive = c.enemy_alive;
      t->register_unit(e);
    }
    t->is_battle_active = true;
    t->_end_check();
    EXPECT_EQ(w, c.waves);
    EXPECT_EQ(e, c.ended);
  }
  // start_battle with no enemy at all: victory at once.
  reg(hero("alone"));
  tm->start_battle();
  EXPECT_EQ(ended, (std::vector<bool>{true}));
  EXPECT_TRUE(started.empty());
}

TEST_F(TurnManagerTest, EndCheckFindsEachSideWhereverItStands) {
  // A field in registration order: H/E a living hero/enemy, h/e a fallen one. The living sides
  // are looked for from both ends, so the other side may stand anywhere between fallen units.
  struct Case {
    std::string field;
    std::vector<bool> ended;  // empty: the fight goes on
  };
  const std::vector<Case> cases = {
      {"HE", {}},        {"EH", {}},          {"hHeE", {}},       {"eEHe", {}},
      {"HEh", {}},       {"hEhhHe", {}},      {"HhhhhE", {}},     {"Ehhh", {false}},
      {"hhEe", {false}}, {"eHhe", {true}},    {"HHHeee", {true}}, {"eeeH", {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    test::BattleField f;
    auto* t = f.tree.root().make_child<TurnManager>();
    std::vector<bool> e;
    t->battle_ended.connect([&](bool won) { e.push_back(won); });
    for (size_t i = 0; i < c.field.size(); ++i) {
      const char k = c.field[i];
      const std::string name = std::string(1, k) + std::to_string(i);
      BattleUnit* u = (k == 'H' || k == 'h') ? f.hero(name) : f.enemy(name);
      u->is_alive = k == 'H' || k == 'E';
      t->register_unit(u);
    }
    t->is_battle_active = true;
    EXPECT_EQ(t->_end_check(), !c.ended.empty());
    EXPECT_EQ(e, c.ended);
  }
}

TEST_F(TurnManagerTest, BothSidesFallingInOneActionIsAVictory) {
  BattleUnit* h = reg(hero("h", 1000, 200));
  BattleUnit* foe = reg(enemy("foe"));
  tm->start_battle();
  foe->take_true_damage(5000);
  h->take_true_damage(5000);
  tm->finish_current_turn();
  EXPECT_EQ(ended, (std::vector<bool>{true}));
  EXPECT_EQ(lines.back(), "--- VICTORY! All enemies defeated. ---");
}

TEST_F(TurnManagerTest, RegistrationIsOnceAndUnregisteringStopsListening) {
  BattleUnit* h = reg(hero("h"));
  reg(h);
  EXPECT_EQ(tm->units.size(), 1u);
  h->take_true_damage(5000);
  EXPECT_EQ(lines, (std::vector<std::string>{"Unit fallen: h"}));

  BattleUnit* gone = reg(enemy("gone"));
  BattleUnit* removed[] = {gone};
  tm->unregister_units(removed);
  EXPECT_EQ(tm->units.size(), 1u);
  gone->take_true_damage(5000);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(TurnManagerTest, StalePassAfterAnOutsideEndDoesNothing) {
  BattleUnit* stunned = reg(hero("stunned", 1000, 200));
  BattleUnit* foe = reg(enemy("foe"));
  stunned->apply_status(Kind::STUN, 1, {}, foe);
  tm->start_battle();
  // The driver ends the fight for a time limit.
  tm->is_battle_active = false;
  tm->battle_ended.emit(false);
  const double bar = stunned->current_atb;
  tree.advance(2.0);
  EXPECT_DOUBLE_EQ(stunned->current_atb, bar);  // the pass never ended the turn
  EXPECT_TRUE(started.empty());
  tm->start_battle();  // nothing runs while a turn is open: the loop needs finish first
  EXPECT_EQ(tm->active_unit, stunned);
}

}  // namespace
}  // namespace torlune::battle

namespace torlune::battle {
namespace {

TEST_F(TurnManagerTest, BarsThatCannotFillDoNotHangTheLoop) {
  // Broken records with no speed: after the safety stop the fullest bar (the first registered
  // among equals) acts instead of the loop spinning for ever.
  BattleUnit* a = reg(hero("a", 1000, 0));
  BattleUnit* b = reg(enemy("b", 1000, 0));
  b->current_atb = 0.0;
  a->current_atb = 0.0;
  tm->start_battle();
  EXPECT_EQ(started, (std::vector<BattleUnit*>{a}));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("no bar can fill"), std::string::npos);
}

TEST_F(TurnManagerTest, TheTurnHandlerHearsFirstAndStopsWithItsOwner) {
  // The fixture's listener was connected before the handler was set: the handler still goes
  // first, the signal's listeners still hear every turn, and a handler whose owner is queued for
  // deletion is skipped like a connection bound to it.
  static std::vector<std::string>* heard = nullptr;
  std::vector<std::string> order;
  heard = &order;
  tm->turn_started.connect([&order](BattleUnit*) { order.emplace_back("signal"); });
  engine::Node* owner = tree.root().make_child<engine::Node>("owner");
  tm->set_turn_handler(owner, [](engine::Node& self, BattleUnit* u) {
    heard->push_back(self.name() + ":" + u->hero_data.hero_id);
  });
  BattleUnit* a = reg(hero("a"));
  reg(enemy("b"));
  tm->start_battle();
  EXPECT_EQ(order, (std::vector<std::string>{"owner:a", "signal"}));
  owner->queue_free();
  tm->finish_current_turn();
  EXPECT_EQ(order, (std::vector<std::string>{"owner:a", "signal", "signal"}));
  EXPECT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], a);
  heard = nullptr;
}

}  // namespace
}  // namespace torlune::battle

namespace torlune::battle {
namespace {

// A plain attack on the first living opponent.
class FirstFoeKit : public UnitKit {
 public:
  int execute_skill(BattleUnit& self, int, BattleUnit* target) override {
    return target != nullptr ? target->take_damage(self.p_atk, self) : 0;
  }
};

struct FightLog {
  bool won = false;
  int turns = 0;
  std::vector<long long> dealt;
  bool operator==(const FightLog&) const = default;
};

// A whole fight on the fast-forwarded clock; every roll comes from one source seeded once.
FightLog fight(std::uint64_t seed) {
  engine::SceneTree tree;
  core::Rng rng(seed);
  BattleContext ctx(rng);
  auto kit = std::make_shared<FirstFoeKit>();
  auto* field = tree.root().make_child<engine::Node>("Field");
  auto* tm = tree.root().make_child<TurnManager>();
  for (int i = 0; i < 6; ++i) {
    data::HeroData d = test::plain_record((i < 3 ? "h" : "m") + std::to_string(i), 600, 90 + 7 * i);
    d.base_p_atk = 90 + 5 * i;
    d.base_accuracy = 10;
    d.base_evasion = 20;
    d.base_crit = 30;
    auto* u = field->make_child<BattleUnit>(ctx, d, d.hero_id);
    u->is_player_team = i < 3;
    u->kit = kit;
    tm->register_unit(u);
  }
  FightLog log;
  tm->turn_started.connect(tm, [&](BattleUnit* u) {
    ++log.turns;
    const UnitList foes = u->_get_opponent_units();
    u->execute_skill(1, foes.empty() ? nullptr : foes.front());
    tree.add_timer(tm, 0.5, engine::Repeat::No, [tm] { tm->finish_current_turn(); });
  });
  tm->battle_ended.connect(tm, [&](bool won) { log.won = won; });
  tm->start_battle();
  EXPECT_TRUE(tree.run_until_idle());
  EXPECT_FALSE(tm->is_battle_active);
  for (BattleUnit* u : tm->units) log.dealt.push_back(u->damage_dealt_total);
  return log;
}

TEST(TurnLoopFight, AFixedSeedRepeatsTheFight) {
  core::set_log_quiet(true);
  const FightLog a = fight(7);
  const FightLog b = fight(7);
  const FightLog c = fight(8);
  core::set_log_quiet(false);
  EXPECT_GT(a.turns, 6);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.dealt, c.dealt);
}

}  // namespace
}  // namespace torlune::battle
