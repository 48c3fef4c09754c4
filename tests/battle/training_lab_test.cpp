// What the developer training lab relies on in the battle driver (its set-up value, the lab mode,
// the dummy, the lab levels, lab_start_turns and the passive side), the catalogue record's
// optional numbers in unit construction, and the hero-turn count the tutorial reads.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/training_lab.hpp"
#include "battle/turn_manager.hpp"
#include "core/log.hpp"
#include "data/formation.hpp"
#include "data/monster_db.hpp"
#include "data/monster_rules.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "battle/scene_config.hpp"
#include "lang_scope.hpp"
#include "test_dir.hpp"

namespace torlune::battle {
namespace {

using data::StageDB;

// Records what the driver asks of the screen instead of drawing it: who acted, in order, and how
// often the other calls came. The tests read these lists and counters after moving the clock.
class LabView : public BattleView {
 public:
  void show_action(BattleUnit& unit, int) override { acted.push_back(unit.hero_data.hero_id); }
  void force_auto_on() override { ++auto_on; }
  void refresh_system_buttons() override { ++refreshed; }
  void show_battle_result(bool, const json&, int, const std::vector<json>&, const std::vector<json>&) override {
    ++results;
  }
  std::vector<std::string> acted;
  int auto_on = 0;
  int refreshed = 0;
  int results = 0;
};

// Offline services whose lab panel can be made (as the lab tool's own build has it).
class LabServices : public BattleServices {
 public:
  // Two heroes whatever is asked, in slots 1 and 4. A usual fight therefore has a squad of two,
  // which tells it apart from the lab's single unit.
  data::TeamAssignment battle_assignment(std::string_view, const std::vector<std::string>&) override {
    return {{"aiden#1", 1}, {"raina#1", 4}};
  }
  // The switch between lab and usual fight: a valid training_lab record alone doesn't open the lab
  // while this answers false.
  bool has_lab_panel() override { return panel; }
  void create_lab_panel(BattleDriver& host) override { hosts.push_back(&host); }
  bool logs_events() override { return true; }
  void log_event(std::string_view name, const json&) override { events.emplace_back(name); }
  data::StoryScenes scenes_before(std::string_view stage) override { return {{"before"}}; }
  // Counts the scenes and finishes at once, so a story never holds up the battle. Since
  // scenes_before offers one scene for every stage, a count of 0 shows that no story was played.
  engine::Task run_story(engine::Node*, data::StoryScenes scenes, bool) override {
    stories += static_cast<int>(scenes.size());
    co_return;
  }
  int stage_stars(std::string_view) override { return 0; }
  engine::TaskOf<json> record_stage(std::string, int) override { co_return json::object(); }

  bool panel = true;
  std::vector<BattleDriver*> hosts;
  std::vector<std::string> events;
  int stories = 0;
};

// Opens whole battle scenes on a hand-moved clock, with the recording view and services above in
// place of the real ones. A test sets training_lab first, then calls open(), then advances the
// tree, and reads the results from the driver and the recorders.
class TrainingLabTest : public ::testing::Test {
 protected:
  TrainingLabTest() {
    core::set_log_quiet(true);
    backend::Backend::instance().reset();
    data::TeamRoster::register_backend_rules();
    reset();
  }
  ~TrainingLabTest() override {
    reset();
    core::set_log_quiet(false);
  }
  // These are globals that outlive a test, so they are put back both before and after each one. A
  // null training_lab counts as no set-up at all.
  static void reset() {
    training_lab = nullptr;
    StageDB::current_stage_id = "1-1";
    StageDB::hard = false;
    data::Formation::reset_lanes();
    BattleDriver::reset_run_flags();
  }

  // The stage id and training_lab must be set before the scene is built and enters the tree. The
  // listener is connected before that too, so even a battle that ends early is noted. The tree
  // takes ownership of the scene; the returned driver is valid only as long as the scene is.
  BattleDriver& open(std::string stage) {
    StageDB::current_stage_id = std::move(stage);
    auto scene = std::make_unique<BattlePrototype>(test::scene_config(services, view, {}, 11));
    BattlePrototype* raw = scene.get();
    raw->turn_manager().battle_ended.connect(&raw->turn_manager(), [this](bool won) { ended.push_back(won); });
    tree.root().add_child(std::move(scene));
    _scene = raw;
    return raw->driver();
  }
  engine::Node& scene() { return *_scene; }

  test::TempUserDir dir;
  test::LangScope en{"en"};
  LabView view;
  LabServices services;
  std::vector<bool> ended;
  // Declared after the view, the services and the list of endings, so it is destroyed before them:
  // the scenes it owns refer to all three.
  engine::SceneTree tree;

 private:
  // Not owned: points to the scene opened last and dangles once that scene is removed, until the
  // next open().
  BattlePrototype* _scene = nullptr;
};

TEST(TrainingLabSetupTest, OnlyARecordIsASetUpAndMissingKeysKeepTheirDefaults) {
  EXPECT_FALSE(TrainingLabSetup::from_value(nullptr));
  EXPECT_FALSE(TrainingLabSetup::from_value("rift_imp"));
  EXPECT_FALSE(TrainingLabSetup::from_value(json::array({1, 2})));
  const auto plain = TrainingLabSetup::from_value(json::object());
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->unit, "aiden");
  EXPECT_EQ(plain->unit_level, 10);
  EXPECT_EQ(plain->dummy_level, 10);
  EXPECT_EQ(plain->dummy_element, data::ElementType::NONE);
  const auto set = TrainingLabSetup::from_value(
      {{"unit", "lumi"}, {"unit_level", 25}, {"dummy_level", 3}, {"dummy_element", "water"}});
  ASSERT_TRUE(set);
  EXPECT_EQ(set->unit, "lumi");
  EXPECT_EQ(set->unit_level, 25);
  EXPECT_EQ(set->dummy_level, 3);
  EXPECT_EQ(set->dummy_element, data::ElementType::WATER);
  // An unknown element name falls back to NONE; the record as a whole is still accepted.
  EXPECT_EQ(TrainingLabSetup::from_value({{"dummy_element", "plasma"}})->dummy_element, data::ElementType::NONE);
}

TEST_F(TrainingLabTest, AHeroUnderTestFacesTheDummyWithoutStageStoryOrOutcome) {
  // The dummy level of 0 is deliberately below the range: the dummy is expected to be built at
  // level 1, as the comparison with the rules further down shows.
  training_lab = {{"unit", "lumi"}, {"unit_level", 25}, {"dummy_level", 0}, {"dummy_element", "water"}};
  BattleDriver& d = open("1-4");  // a stage with data: the lab ignores it
  tree.advance(0.0);
  EXPECT_EQ(d.mode(), BattleMode::lab);
  EXPECT_FALSE(d.stage_active());
  EXPECT_EQ(d.lab_hero_level(), 25);
  // The monster level follows unit_level even when the unit under test is a hero; it isn't the
  // dummy's level.
  EXPECT_EQ(d.lab_monster_level(), 25);
  EXPECT_TRUE(d.line_up().empty());
  EXPECT_EQ(services.stories, 0);
  EXPECT_TRUE(services.events.empty());  // no "battle_start"
  ASSERT_EQ(services.hosts, (std::vector<BattleDriver*>{&d}));

  // The lab's unit alone, at the lab level, as no copy.
  ASSERT_EQ(d.player_squad.size(), 1u);
  const BattleUnit& lumi = *d.player_squad[0];
  EXPECT_EQ(lumi.hero_data.hero_id, "lumi");
  EXPECT_TRUE(lumi.hero_data.copy_id.empty());
  EXPECT_EQ(lumi.hero_data.base_max_hp, std::lround(data::TeamRoster::stats_at("lumi", 25).hp));

  // The dummy: a rift imp at level max(1, 0) with rule statistics and a share of 1.
  ASSERT_EQ(d.enemy_squad.size(), 1u);
  const BattleUnit& dummy = *d.enemy_squad[0];
  EXPECT_EQ(dummy.name(), "LabDummy");
  EXPECT_TRUE(dummy.lab_dummy);
  EXPECT_FALSE(dummy.is_player_team);
  EXPECT_EQ(dummy.hero_data.hero_id, "rift_imp");
  EXPECT_EQ(dummy.hero_data.hero_name, "Dummy");
  EXPECT_EQ(dummy.hero_data.element, data::ElementType::WATER);
  EXPECT_FALSE(dummy.hero_data.skill_1_name.empty());
  EXPECT_TRUE(dummy.hero_data.skill_2_name.empty());
  EXPECT_TRUE(dummy.hero_data.skill_3_name.empty());
  // The rules are asked with the id of the open stage, although the lab uses none of that stage's
  // waves or story.
  const auto rules = data::MonsterRules::unit_stats_at_share("1-4", "rift_imp", 1, 1.0);
  EXPECT_EQ(dummy.hero_data.base_max_hp, rules.hp);
  EXPECT_EQ(dummy.hero_data.base_p_atk, rules.p_atk);

  // Nothing moves until the lab tool starts the turns.
  tree.advance(5.0);
  EXPECT_FALSE(d.battle_started());
  EXPECT_TRUE(view.acted.empty());

  // The enemy side passes: only the hero acts, and the dummy's turns are not counted. (The lab
  // tool keeps its dummy standing.)
  d.enemy_squad[0]->lab_immortal = true;
  d.lab_start_turns("enemy");
  EXPECT_TRUE(d.battle_started());
  EXPECT_EQ(view.auto_on, 1);
  EXPECT_EQ(view.refreshed, 1);
  tree.advance(8.0);
  ASSERT_FALSE(view.acted.empty());
  for (const std::string& id : view.acted) EXPECT_EQ(id, "lumi");
  // Both counters agree only if the dummy's passed turns are left out of the total as well.
  EXPECT_EQ(d.turns(), d.hero_turns());

  // A later call only changes the passive side: now the dummy acts and the hero waits.
  d.lab_start_turns("player");
  EXPECT_EQ(view.auto_on, 1);
  // Entries before this index belong to the first phase, where lumi acted, so only the later ones
  // are checked.
  const std::size_t before = view.acted.size();
  const int hero_turns = d.hero_turns();
  tree.advance(8.0);
  ASSERT_GT(view.acted.size(), before);
  for (std::size_t i = before; i < view.acted.size(); ++i) EXPECT_EQ(view.acted[i], "rift_imp");
  EXPECT_EQ(d.hero_turns(), hero_turns);
  EXPECT_EQ(view.results, 0);
}

TEST_F(TrainingLabTest, AMonsterUnderTestFightsAtTheLabLevelAgainstADummyOnTheHeroSide) {
  // Both dummy keys are left out, so the dummy gets the defaults: level 10, not the unit's 30, and
  // no element.
  training_lab = {{"unit", "rift_warden"}, {"unit_level", 30}};
  BattleDriver& d = open("1-1");
  tree.advance(0.0);
  ASSERT_EQ(d.enemy_squad.size(), 1u);
  const BattleUnit& warden = *d.enemy_squad[0];
  EXPECT_EQ(warden.hero_data.hero_id, "rift_warden");
  const auto rules = data::MonsterRules::unit_stats_at_share("1-1", "rift_warden", 30, 1.0);
  EXPECT_EQ(warden.hero_data.base_max_hp, rules.hp);
  EXPECT_EQ(warden.hero_data.base_p_atk, rules.p_atk);
  EXPECT_EQ(warden.hero_data.skill_3_name, "Dimensional Collapse");

  // No hero fights (the line-up is emptied); the dummy stands on the heroes' front middle.
  ASSERT_EQ(d.player_squad.size(), 1u);
  const BattleUnit& dummy = *d.player_squad[0];
  EXPECT_TRUE(dummy.lab_dummy);
  EXPECT_TRUE(dummy.is_player_team);
  EXPECT_EQ(dummy.name(), "LabDummy");
  EXPECT_EQ(dummy.hero_data.element, data::ElementType::NONE);
  const auto rift = data::MonsterRules::unit_stats_at_share("1-1", "rift_imp", 10, 1.0);
  EXPECT_EQ(dummy.hero_data.base_max_hp, rift.hp);
  EXPECT_EQ(dummy.position, BattleDriver::get_slot_position(true, FormationRow::FRONT, FormationLane::MID));
}

TEST_F(TrainingLabTest, AnIdThatIsNeitherLosesAtOnceAndShowsNoResult) {
  // The id is neither a hero nor a monster, so the heroes' side stays empty while one enemy
  // stands. The first end check then finds no living hero and reports a defeat, which in the lab
  // leads to no result screen and no outcome.
  training_lab = {{"unit", "nobody"}};
  BattleDriver& d = open("1-1");
  tree.advance(0.0);
  EXPECT_TRUE(d.player_squad.empty());
  ASSERT_EQ(d.enemy_squad.size(), 1u);
  d.lab_start_turns("player");
  tree.advance(3.0);
  EXPECT_EQ(ended, (std::vector<bool>{false}));
  EXPECT_EQ(view.results, 0);
  EXPECT_FALSE(d.outcome_done());
}

TEST_F(TrainingLabTest, WithoutTheLabPanelOrWithoutARecordTheFightIsAsUsual) {
  struct Case {
    const char* name;
    bool panel;
    json value;
  } cases[] = {
      {"no panel", false, {{"unit", "lumi"}}},
      {"not a record", true, "lumi"},
  };
  // Each row breaks one of the two conditions for the lab: first the panel is missing though the
  // record is good, then the panel is there but the value is a string.
  for (const Case& c : cases) {
    services.panel = c.panel;
    training_lab = c.value;
    BattleDriver& d = open("1-4");
    tree.advance(0.0);
    EXPECT_EQ(d.mode(), BattleMode::story) << c.name;
    EXPECT_TRUE(d.stage_active()) << c.name;
    EXPECT_EQ(d.lab_hero_level(), 0) << c.name;
    EXPECT_EQ(d.player_squad.size(), 2u) << c.name;
    EXPECT_TRUE(d.battle_started()) << c.name;
    EXPECT_TRUE(services.hosts.empty()) << c.name;
    // Takes the scene out of the tree and destroys it through the returned owner, so the next row
    // starts with an empty tree. The reset() here is that of the pointer, not the fixture's.
    tree.root().remove_child(&scene()).reset();
  }
}

TEST_F(TrainingLabTest, HeroTurnsAreNotedOnTheSceneWithoutATutorial) {
  BattleDriver& d = open("1-4");
  tree.advance(6.0);
  // Without at least one hero turn the comparison below could pass on two zeros.
  ASSERT_GT(d.hero_turns(), 0);
  EXPECT_EQ(scene().get_meta("tut_hero_turns"), d.hero_turns());
}

// --- optional numbers of a monster record ------------------------------------------------------

TEST_F(TrainingLabTest, AMonsterRecordsOwnNumbersReplaceTheDefaultsWhereNoRulesApply) {
  BattleDriver& d = open("no-such-stage");  // the sample fight: no stage, no monster rules
  tree.advance(0.0);
  // Both records are copies, so the changes to the tuned one never reach the catalogue.
  data::MonsterDef plain = *data::MonsterDB::find("cinder_lizard");
  data::MonsterDef tuned = plain;
  tuned.accuracy = 40.0;
  tuned.penetration = 12.0;
  tuned.debuff_acc = 30.0;
  tuned.atk_pct = 5.0;
  const data::HeroData& a = d.build_monster_from(plain)->hero_data;
  const data::HeroData& b = d.build_monster_from(tuned)->hero_data;
  EXPECT_EQ(a.base_accuracy, BattleDriver::MONSTER_HIT);
  EXPECT_EQ(a.base_penetration, 0.0);
  EXPECT_EQ(a.base_debuff_acc, 10.0);
  EXPECT_EQ(a.base_atk_pct, 0.0);
  EXPECT_EQ(b.base_accuracy, 40.0);
  EXPECT_EQ(b.base_penetration, 12.0);
  EXPECT_EQ(b.base_debuff_acc, 30.0);
  EXPECT_EQ(b.base_debuff_resis, 10.0);  // not in the record: the default
  EXPECT_EQ(b.base_atk_pct, 5.0);
  EXPECT_EQ(b.base_crit_def, a.base_crit_def);
  EXPECT_EQ(b.base_max_hp, a.base_max_hp);

  // A hard fight adds its bonus on top of the record's debuff numbers.
  StageDB::hard = true;
  // The hard bonus is 15 on top of the record's own 30, giving 45, while accuracy stays at 40. The
  // flag is set after the scene was opened, so it is read each time a monster is built.
  EXPECT_EQ(d.build_monster_from(tuned)->hero_data.base_debuff_acc, 45.0);
  EXPECT_EQ(d.build_monster_from(tuned)->hero_data.base_accuracy, 40.0);
}

// The counterpart of the test above: stage 1-4 has monster rules, so the record's accuracy of 40
// and penetration of 12 are both ignored, and penetration ends at 0.
TEST_F(TrainingLabTest, TheMonsterRulesOverruleARecordsOwnNumbers) {
  BattleDriver& d = open("1-4");
  tree.advance(0.0);
  data::MonsterDef tuned = *data::MonsterDB::find("rift_imp");
  tuned.accuracy = 40.0;
  tuned.penetration = 12.0;
  const data::HeroData& b = d.build_monster_from(tuned)->hero_data;
  EXPECT_NE(b.base_accuracy, 40.0);
  EXPECT_EQ(b.base_penetration, 0.0);
}

}  // namespace
}  // namespace torlune::battle
