// The battle driver through the battle scene: modes, squads and construction, turn dispatch,
// waves, the end of the fight and its report, the field, and determinism of whole fights.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "battle/battle_args.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/battle_report.hpp"
#include "battle/turn_manager.hpp"
#include "core/log.hpp"
#include "data/arena_rules.hpp"
#include "data/chapter_standard.hpp"
#include "data/formation.hpp"
#include "data/monster_db.hpp"
#include "data/monster_rules.hpp"
#include "data/pvp_match.hpp"
#include "data/repeat_run.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "services/lang.hpp"
#include "battle/scene_config.hpp"
#include "test_dir.hpp"

namespace torlune::battle {
namespace {

using data::StageDB;

// The interface as the driver drives it: what it was shown, and automatic play on or off.
class RecordingView : public BattleView {
 public:
  // One shown action. `at` is game time, so tests can measure the delay between the start of a
  // turn and its action.
  struct Action {
    std::string unit;
    int slot;
    double at;
  };
  void show_wave_banner(std::string_view text, int wave, int count) override { banners.push_back({wave, count}); }
  void show_action(BattleUnit& unit, int slot) override {
    // Monsters carry their id in `hero_id` as well, so this names either side. Without a tree the
    // time reads 0.
    actions.push_back({unit.hero_data.hero_id, slot, tree ? tree->game_time() : 0.0});
  }
  void show_player_turn(BattleUnit& hero) override { player_turns.push_back(&hero); }
  bool is_auto_battle() const override { return auto_on; }
  void show_battle_result(bool won, const json& rewards, int stars, const std::vector<json>& heroes,
                          const std::vector<json>& enemies) override {
    results.push_back(won);
    shown_stars = stars;
    hero_rows = heroes;
    enemy_rows = enemies;
  }
  // Besides counting the call it really switches automatic play off, so the heroes then wait until
  // a test sets `auto_on` and emits the toggle.
  void force_auto_off() override {
    ++auto_forced_off;
    auto_on = false;
  }
  void show_arena_hud(const ArenaSide& l, const ArenaSide& r) override {
    left = l;
    right = r;
  }
  void show_arena_result(bool won, const json&, const std::vector<json>& heroes, const std::vector<json>& foes) override {
    results.push_back(won);
    hero_rows = heroes;
    enemy_rows = foes;
  }
  void apply_repeat_settings() override { ++repeat_settings; }
  void show_prologue_result(bool won) override { prologue.push_back(won); }
  void show_repeat_summary(const json& rewards, int done, int planned, std::string_view reason) override {
    summaries.push_back({done, planned, std::string(reason)});
  }
  // This screen receives no won flag; `true` is recorded so that `results` still gets one entry
  // per result shown.
  void show_world_boss_result(const json&, long long total, const std::vector<json>&,
                              const std::vector<json>&) override {
    results.push_back(true);
    wb_total = total;
  }

  engine::SceneTree* tree = nullptr;
  // On by default, so a fight plays itself to the end unless a test switches it off.
  bool auto_on = true;
  int auto_forced_off = 0;
  int repeat_settings = 0;
  std::vector<bool> prologue;
  struct Summary {
    int done, planned;
    std::string reason;
  };
  std::vector<Summary> summaries;
  ArenaSide left, right;
  std::vector<std::pair<int, int>> banners;
  std::vector<Action> actions;
  std::vector<BattleUnit*> player_turns;
  std::vector<bool> results;
  // -1 means that no result was shown, which 0 stars could not say; `wb_total` starts the same
  // way.
  int shown_stars = -1;
  long long wb_total = -1;
  std::vector<json> hero_rows, enemy_rows;
};

// Offline services with a chosen line-up; records what the driver reports.
class TestServices : public BattleServices {
 public:
  // Ignores the stage and the guests: a test decides the squad by setting `line_up`.
  data::TeamAssignment battle_assignment(std::string_view stage, const std::vector<std::string>& guests) override {
    return line_up;
  }
  int screen_shake() override { return shake_level; }
  bool has_display() override { return display; }
  engine::Vec2 visible_size(engine::SceneTree&) override { return visible; }
  void set_canvas_offset(engine::SceneTree&, engine::Vec2 offset) override { canvas = offset; }
  void clear_canvas_offset(engine::SceneTree&) override { canvas_cleared = true; }
  bool logs_events() override { return true; }
  void log_event(std::string_view name, const json& data) override { events.push_back({std::string(name), data}); }
  int stage_stars(std::string_view) override { return 0; }
  bool has_tutorial() override { return tutorial; }
  // Practice needs both the tutorial switch and stage 1-1, so other tests may open 1-1 as a normal
  // fight.
  bool practice_fight(std::string_view stage) override { return tutorial && stage == "1-1"; }
  void finish_prologue() override { ++prologues_finished; }
  // Names the scene after its stage, so a test can read from `stories` which stage asked for it:
  // "1-2" gives "before_1-2".
  data::StoryScenes scenes_before(std::string_view stage) override { return {{"before_" + std::string(stage)}}; }
  // Records the scenes and returns without waiting, so a story takes no game time. The scenes come
  // by value because a coroutine may outlive its caller's arguments.
  engine::Task run_story(engine::Node*, data::StoryScenes scenes, bool mark_seen) override {
    for (const auto& scene : scenes) {
      stories.push_back(scene.key);
      story_marks.push_back(mark_seen);
    }
    co_return;
  }
  engine::TaskOf<data::BeginResult> begin_stage(std::string stage) override {
    ++begins;
    // An empty `begin_error` means that the stage may begin; a text refuses it and is passed on as
    // the reason.
    co_return data::BeginResult{begin_error.empty(), begin_error};
  }
  engine::TaskOf<json> record_stage(std::string stage, int stars) override {
    records.push_back({stage, stars});
    co_return json{{"gold", 10}};
  }

  // Copy keys ("hero#number") with their formation slots. A key without "#" is taken as a hero id
  // and fights as a guest.
  data::TeamAssignment line_up{{"aiden#1", 1}, {"lumi#1", 4}, {"vesper#1", 0}};
  int shake_level = 2;
  bool display = false;
  engine::Vec2 visible{1152.0f, 648.0f};
  // Starts at a value that centring does not give in these tests, so an offset of {0, 0} shows
  // that it was really written.
  engine::Vec2 canvas{-1.0f, -1.0f};
  bool canvas_cleared = false;
  std::vector<std::pair<std::string, json>> events;
  std::vector<std::pair<std::string, int>> records;
  bool tutorial = false;
  int prologues_finished = 0;
  std::vector<std::string> stories;
  std::vector<bool> story_marks;
  int begins = 0;
  std::string begin_error;
};

class BattleDriverTest : public ::testing::Test {
 protected:
  BattleDriverTest() {
    core::set_log_quiet(true);
    // Keeps Info lines only, so `lines` is the battle log that the tests compare. The sink
    // captures `this` and must be removed before the fixture goes.
    core::set_log_sink([this](core::LogLevel level, std::string_view line) {
      if (level == core::LogLevel::Info) lines.emplace_back(line);
    });
    backend::Backend::instance().reset();
    data::TeamRoster::register_backend_rules();
    reset_state();
    // Gives the view its clock; without it the recorded actions would be stamped 0.
    view.tree = &tree;
  }
  ~BattleDriverTest() override {
    // Removed first, so nothing logged during the teardown can reach `lines` once it is gone.
    core::set_log_sink(nullptr);
    core::set_log_quiet(false);
    reset_state();
  }

  // These are static settings that outlive a test. Resetting them before and after keeps one
  // test's stage, mode or lanes out of the next, whatever order the tests run in.
  static void reset_state() {
    StageDB::current_stage_id = "1-1";
    StageDB::dungeon = {};
    StageDB::hard = false;
    data::PvpMatch::active = false;
    data::PvpMatch::arena = false;
    data::PvpMatch::finished = false;
    data::RepeatRun::reset();
    data::ArenaRules::wb_round = 0;
    data::ChapterStandard::current = 1;
    data::Formation::reset_lanes();
    BattleReport::clear_pending();
    // The command line counts once per run, and all tests share one process; without this a later
    // test's "--stage" would be ignored.
    BattleDriver::reset_run_flags();
  }

  // Works on the line-up as it stands at the moment of the call; copies put into it afterwards are
  // not touched.
  void set_levels(int level) {
    for (const auto& [key, slot] : services.line_up) {
      backend::Backend::instance().set_offline_copy_level(key, level);
    }
  }

  // Builds the scene (its start road runs at once) without running the fight.
  BattlePrototype& open(std::string stage, std::vector<std::string> args = {}, std::uint32_t seed = 7) {
    // The current stage is a static that the scene reads, so it must be set before the scene is
    // built.
    StageDB::current_stage_id = std::move(stage);
    auto scene = std::make_unique<BattlePrototype>(test::scene_config(services, view, std::move(args), seed));
    BattlePrototype* raw = scene.get();
    TurnManager& tm = raw->turn_manager();
    // Connected before the scene enters the tree: the start road runs inside `add_child`, and
    // signals sent there would otherwise be missed.
    tm.wave_cleared.connect(&tm, [this] { ++waves_cleared; });
    tm.battle_ended.connect(&tm, [this](bool won) { ended.push_back(won); });
    // The tree owns the scene from here on. The returned reference holds until the scene is freed,
    // which happens on the next `advance` after `queue_free`.
    tree.root().add_child(std::move(scene));
    return *raw;
  }
  // Runs game time until the outcome is fully handled, report and result screen included, not just
  // until the last unit falls. False means that the fight did not get there.
  bool finish(BattlePrototype& scene) {
    return tree.run_until([&scene] { return scene.driver().outcome_done(); });
  }

  test::TempUserDir dir;
  RecordingView view;
  TestServices services;
  std::vector<std::string> lines;
  int waves_cleared = 0;
  std::vector<bool> ended;
  // Declared last, so it is destroyed first, while the view, the services and the lists that its
  // scenes refer to are still alive.
  engine::SceneTree tree;
};

// --- squads and modes -------------------------------------------------------------------------

TEST_F(BattleDriverTest, HeroesAreBuiltInTheFixedOrderWithTheirNodeNames) {
  // Listed in another order than expected below, so the test shows that the squad's order does not
  // come from the line-up.
  services.line_up = {{"nerissa#1", 0}, {"lumi#1", 2}, {"aiden#1", 5}};
  BattlePrototype& scene = open("1-4");
  BattleDriver& d = scene.driver();
  ASSERT_EQ(d.player_squad.size(), 3u);
  std::vector<std::string> names;
  for (BattleUnit* u : d.player_squad) names.push_back(u->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Aiden_Light", "Lumi_Wind", "Nerissa_Water"}));
  // Heroes are registered first, in the same order, then the first wave.
  const auto& units = scene.turn_manager().units;
  ASSERT_GE(units.size(), 5u);
  EXPECT_EQ(units[0], d.player_squad[0]);
  EXPECT_EQ(units[2], d.player_squad[2]);
  EXPECT_EQ(units[3]->name(), "rift_imp_0");
  EXPECT_EQ(units[4]->name(), "cursed_bunny_1");
  // Each hero stands on the slot its copy was given.
  const auto slots = data::Formation::slots("3/3");
  // The line-up puts aiden on slot 5 and nerissa on slot 0. Sorting the squad must not move
  // anybody, so index 0 stands on slot 5 and index 2 on slot 0.
  EXPECT_EQ(d.player_squad[0]->position, slots[5].pos);
  EXPECT_EQ(d.player_squad[2]->position, slots[0].pos);
  EXPECT_EQ(d.mode(), BattleMode::story);
  EXPECT_EQ(d.seed(), 7u);
}

TEST_F(BattleDriverTest, AStoryWavesMonstersKeepTheirOneLanguageNamesAndFollowTheTuningOfEachFight) {
  struct Seen {
    int hp;
    std::string name, skill_1, skill_2;
  };
  // Opens a fight, copies what the first monster shows and frees the scene. The values must be
  // copies, since the unit dies with its scene.
  auto first_monster = [this] {
    BattlePrototype& scene = open("1-4");
    const BattleUnit& m = *scene.driver().enemy_squad.front();
    Seen seen{m.max_hp, m.hero_data.hero_name, m.hero_data.skill_1_name, m.hero_data.skill_2_name};
    scene.queue_free();
    // Advancing by zero carries out the queued free without letting game time pass, so two scenes
    // never share the tree.
    tree.advance(0.0);
    return seen;
  };
  const data::MonsterDef& imp = *data::MonsterDB::find(StageDB::wave("1-4", 0).units.front());
  ASSERT_EQ(imp.id, "rift_imp");
  // A monster's name and skill names have no Thai pair: a Thai game names them in English too.
  data::set_language("th");
  const Seen thai = first_monster();
  EXPECT_EQ(thai.name, "Rift Imp");
  EXPECT_EQ(thai.skill_1, "Rift Claw");
  EXPECT_EQ(thai.skill_2, "Shadow Pounce");
  data::set_language("en");
  const Seen english = first_monster();
  EXPECT_EQ(english.name, thai.name);
  EXPECT_EQ(english.hp, thai.hp);
  // Doubles the boost for this stage alone. A monster's health is worked out when its fight is
  // built, so the change needs a new fight to show.
  data::MonsterRules::boost_override["1-4"] = 2.0;
  const Seen tuned = first_monster();
  data::MonsterRules::boost_override.clear();
  EXPECT_GT(tuned.hp, english.hp);
  // With the override gone the next fight is back at the old health: the tuning is not kept from
  // fight to fight.
  EXPECT_EQ(first_monster().hp, english.hp);
  // Drops the language source that this test set, so later tests start without it.
  services::Lang::set_source({});
}

TEST_F(BattleDriverTest, AThaiFightWritesTheFallenMonstersEnglishNames) {
  set_levels(20);
  data::set_language("th");
  BattlePrototype& scene = open("1-4");
  ASSERT_TRUE(finish(scene));
  // Switched back only after the fight, so every searched line was written while the game was in
  // Thai.
  data::set_language("en");
  services::Lang::set_source({});
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Unit fallen: Cursed Bunny"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Unit fallen: Rift Imp"), lines.end());
}

TEST_F(BattleDriverTest, AnIdWithoutStageDataFightsTheSampleOpponents) {
  BattlePrototype& scene = open("1-1", {"--stage=test-arena"});
  BattleDriver& d = scene.driver();
  EXPECT_EQ(d.stage_id, "test-arena");
  // The argument beats the "1-1" that `open` wrote, and the static follows it, so later readers
  // see the same stage as the driver.
  EXPECT_EQ(StageDB::current_stage_id, "test-arena");
  EXPECT_EQ(d.mode(), BattleMode::sample);
  EXPECT_FALSE(d.stage_active());
  struct Row {
    std::string node;
    int hp, atk, def, spd;
    bool ranged;
  };
  const std::vector<Row> expected = {{"Pyros_Fire", 1400, 110, 120, 85, false},
                                     {"Zephyr_Wind", 900, 130, 70, 110, true},
                                     {"Umbra_Dark", 850, 175, 50, 120, false}};
  ASSERT_EQ(d.enemy_squad.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].node);
    const BattleUnit& u = *d.enemy_squad[i];
    EXPECT_EQ(u.name(), expected[i].node);
    EXPECT_EQ(u.max_hp, expected[i].hp);
    EXPECT_EQ(u.p_atk, expected[i].atk);
    EXPECT_EQ(u.p_def, expected[i].def);
    EXPECT_EQ(u.spd, expected[i].spd);
    EXPECT_EQ(u.is_ranged, expected[i].ranged);
    EXPECT_FALSE(u.is_player_team);
    // Magic defence is four fifths of the defence, cut to a whole number: 120 gives 96, 70 gives
    // 56 and 50 gives 40.
    EXPECT_EQ(u.m_def, static_cast<int>(expected[i].def * 0.8));
  }
  // The default arrangement for three ("1/2", mirrored) and no waves.
  EXPECT_GT(d.enemy_squad[0]->position.x, 576.0f);
  EXPECT_FALSE(d.has_next_wave());
  EXPECT_TRUE(services.events.empty());  // no stage, no telemetry
  ASSERT_TRUE(finish(scene));
  EXPECT_EQ(ended.size(), 1u);
  EXPECT_EQ(view.results.size(), 1u);
  // -1 would mean that no result was shown; 0 means that one was shown without stars.
  EXPECT_EQ(view.shown_stars, 0);  // a plain result without rewards
  EXPECT_TRUE(services.records.empty());
}

TEST_F(BattleDriverTest, CommandLineStageAndHardApplyOncePerRun) {
  open("1-1", {"--stage=1-6", "--hard"});
  EXPECT_EQ(StageDB::current_stage_id, "1-6");
  EXPECT_TRUE(StageDB::hard);
  tree.root().get_child(0)->queue_free();
  tree.advance(0.0);
  // Cleared by hand, so a second use of "--hard" would show up in the last check.
  StageDB::hard = false;
  // A later scene load uses what the screens left, not the command line.
  BattlePrototype& again = open("1-2", {"--stage=1-6", "--hard"});
  EXPECT_EQ(again.driver().stage_id, "1-2");
  EXPECT_FALSE(StageDB::hard);
}

TEST_F(BattleDriverTest, SeedComesFromTheEnvironmentWhenItIsAWholeNumber) {
  struct Case {
    std::optional<std::string> value;
    std::optional<std::uint32_t> seed;
  };
  const std::vector<Case> cases = {
      {"7", 7u}, {"0", 0u}, {"4294967297", 1u}, {"", std::nullopt}, {"abc", std::nullopt}, {"12x", std::nullopt},
      {std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.value_or("<unset>"));
    // The environment comes in as a function, so the test needs no real variable. "4294967297" is
    // 2^32 + 1 and wraps to 1 in 32 bits, while text that is not wholly a number gives no seed.
    BattleArgs args({}, [&c](std::string_view) { return c.value; });
    EXPECT_EQ(args.seed(), c.seed);
  }
  // The last "--stage" wins, and "--hardly" must not pass for "--hard", so a flag is matched as a
  // whole. A missing environment reader is allowed.
  BattleArgs args({"--stage=1-2", "--stage=2-3", "--hardly"}, nullptr);
  EXPECT_EQ(args.stage(), "2-3");
  EXPECT_FALSE(args.hard());
}

TEST_F(BattleDriverTest, AGuestHeroFightsAtTheRecommendedLevelWithoutACopy) {
  services.line_up = {{"aiden#1", 1}, {"lumi", 4}};  // "lumi" is a hero id: not an owned copy
  // A level that the guest does not share, so the two health checks below cannot both pass if the
  // guest took its level from a copy.
  backend::Backend::instance().set_offline_copy_level("aiden#1", 7);
  BattlePrototype& scene = open("1-3");
  BattleDriver& d = scene.driver();
  ASSERT_EQ(d.player_squad.size(), 2u);
  const BattleUnit& aiden = *d.player_squad[0];
  const BattleUnit& lumi = *d.player_squad[1];
  EXPECT_EQ(aiden.hero_data.copy_id, "aiden#1");
  EXPECT_TRUE(lumi.hero_data.copy_id.empty());
  EXPECT_EQ(lumi.skill_up_levels, (std::array<int, 3>{0, 0, 0}));
  const data::StatBlock at_recommended = data::TeamRoster::stats_at("lumi", StageDB::recommended_level("1-3"));
  const data::StatBlock at_copy = data::TeamRoster::stats_at("aiden", 7);
  // The team bonus is none for two heroes, so the health is the level's.
  EXPECT_EQ(lumi.max_hp, static_cast<int>(std::lround(at_recommended.hp)));
  EXPECT_EQ(aiden.max_hp, static_cast<int>(std::lround(at_copy.hp)));
  EXPECT_EQ(lumi.m_atk, lumi.p_atk);   // ranged: magic attack equals the attack
  // A melee hero has no magic attack at all, where the ranged guest above has the same value for
  // both.
  EXPECT_EQ(aiden.m_atk, 0);
  EXPECT_EQ(aiden.hero_data.skill_3_name, "Light of Vow: Gleaming Charge");
  EXPECT_EQ(aiden.hero_data.skill_2_max_cd, 3);
}

TEST_F(BattleDriverTest, AHeroFightsWithTheGearItsCopyWears) {
  // Returns health, attack and defence of the squad as built. Each call opens a new fight, because
  // gear is counted in when the heroes are built.
  auto stats_of = [this] {
    BattlePrototype& scene = open("1-4");
    std::vector<std::array<int, 3>> out;
    for (const BattleUnit* u : scene.driver().player_squad) out.push_back({u->max_hp, u->p_atk, u->p_def});
    scene.queue_free();
    tree.advance(0.0);
    return out;
  };
  const auto bare = stats_of();
  backend::Backend::instance().equipment = json::array(
      {{{"id", "g1"}, {"slot", "armor"}, {"tier", 1}, {"rarity", 2}, {"upgrade", 5}, {"equipped_hero", "aiden#1"}},
       {{"id", "g2"}, {"slot", "weapon"}, {"weapon_type", "sword"}, {"tier", 1}, {"rarity", 2}, {"upgrade", 5},
        {"equipped_hero", "vesper#2"}}});  // another copy's: not worn by this line-up
  const auto geared = stats_of();
  // The backend is a shared instance, so the gear is taken away again before the checks, which may
  // end the test early.
  backend::Backend::instance().equipment = json::array();
  ASSERT_EQ(bare.size(), 3u);
  EXPECT_NE(geared[0], bare[0]);  // aiden
  EXPECT_EQ(geared[1], bare[1]);  // lumi
  EXPECT_EQ(geared[2], bare[2]);  // vesper
}

TEST_F(BattleDriverTest, TheWorldBossCannotBeKilledAndBleedsFromItsOwnHealth) {
  StageDB::dungeon.world_boss = true;
  StageDB::dungeon.element = "water";
  StageDB::dungeon.atk_mult = 2.0;
  // A single wave with one monster, so the health total at the end is that of the boss alone.
  StageDB::dungeon.waves = {data::WaveDef{{"world_titan"}, "", {}}};
  BattlePrototype& scene = open("dungeon");
  BattleDriver& d = scene.driver();
  EXPECT_EQ(d.mode(), BattleMode::world_boss);
  ASSERT_EQ(d.enemy_squad.size(), 1u);
  const BattleUnit& boss = *d.enemy_squad[0];
  EXPECT_EQ(boss.max_hp, 2'000'000'000);
  // Effects that take a share of health reckon from this smaller base; a share of two billion
  // would swamp the damage of the heroes.
  EXPECT_GT(boss.dot_hp_base, 0);
  EXPECT_LT(boss.dot_hp_base, 2'000'000'000);
  EXPECT_EQ(boss.hero_data.element, data::ElementType::WATER);
  EXPECT_TRUE(boss.statuses().has(Kind::CC_IMMUNE));
  EXPECT_EQ(d.enemy_hp_total(), 2'000'000'000);
}

TEST_F(BattleDriverTest, TheTowerFightsAtItsFloorsChapter) {
  StageDB::dungeon.tower = true;
  StageDB::dungeon.tower_floor = 35;  // block 3
  StageDB::dungeon.waves = {data::WaveDef{{"rift_imp"}, "", {}}};
  BattlePrototype& scene = open("dungeon");
  EXPECT_EQ(scene.driver().mode(), BattleMode::tower);
  // Floor 35 sets chapter 2 although the stage id is just "dungeon": the chapter comes from the
  // floor here.
  EXPECT_EQ(data::ChapterStandard::current, 2);
}

// --- leaving ----------------------------------------------------------------------------------

TEST_F(BattleDriverTest, LeavingPutsTheChapterLanesAndOffsetBack) {
  // Larger than the 1152 x 648 field, so there is a real offset that leaving has to clear.
  services.visible = {1280.0f, 720.0f};
  BattlePrototype& scene = open("2-1");
  EXPECT_EQ(data::ChapterStandard::current, 2);
  EXPECT_DOUBLE_EQ(data::Formation::battle_top_y, StageDB::lane_top("2-1"));
  EXPECT_DOUBLE_EQ(data::Formation::battle_bottom_y, StageDB::lane_bottom("2-1"));
  // Makes sure that the stage moves the lane at all; otherwise the check after leaving would pass
  // even if nothing were put back.
  EXPECT_NE(data::Formation::battle_bottom_y, data::Formation::LANE_BOTTOM);
  // Stands in for a round left over from a boss fight, so the reset on leaving has something to
  // undo.
  data::ArenaRules::wb_round = 5;
  scene.queue_free();
  tree.advance(0.0);
  EXPECT_EQ(data::ChapterStandard::current, 1);
  EXPECT_DOUBLE_EQ(data::Formation::battle_top_y, data::Formation::LANE_TOP_DEFAULT);
  EXPECT_DOUBLE_EQ(data::Formation::battle_bottom_y, data::Formation::LANE_BOTTOM);
  EXPECT_EQ(data::ArenaRules::wb_round, 0);
  EXPECT_TRUE(services.canvas_cleared);
}

// --- waves, outcome and report ----------------------------------------------------------------

TEST_F(BattleDriverTest, AThreeWaveStageClearsTwoWavesAndEndsOnce) {
  set_levels(20);
  BattlePrototype& scene = open("1-4");
  BattleDriver& d = scene.driver();
  ASSERT_TRUE(finish(scene));
  // Only waves that are followed by another one count as cleared: the third ends the battle
  // instead, so three waves give 2 signals and a last index of 2, counted from 0.
  EXPECT_EQ(waves_cleared, 2);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_TRUE(ended[0]);
  EXPECT_EQ(d.wave_index, 2);
  // The banner went up for every wave, with the wave count.
  EXPECT_EQ(view.banners, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  // Cleared waves are gone: only the last wave's monsters are left on the field.
  int monsters = 0;
  // Heroes and monsters are both children of the driver, so the heroes have to be left out of the
  // count.
  for (const auto& child : d.children()) monsters += BattleUnit::from_node(child.get())->is_player_team ? 0 : 1;
  EXPECT_EQ(monsters, 3);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "--- VICTORY! All enemies defeated. ---");
}

TEST_F(BattleDriverTest, AWonStoryFightLeavesItsReportAndRecordsTheStars) {
  set_levels(20);
  BattlePrototype& scene = open("1-4");
  BattleDriver& d = scene.driver();
  ASSERT_TRUE(finish(scene));
  ASSERT_EQ(services.records.size(), 1u);
  // Counted from the squad and not fixed, so the star checks hold however the fight goes: no
  // fallen hero gives 3 stars, one gives 2.
  const int fallen = static_cast<int>(std::count_if(d.player_squad.begin(), d.player_squad.end(),
                                                    [](const BattleUnit* u) { return !u->is_alive; }));
  EXPECT_EQ(services.records[0], std::make_pair(std::string("1-4"), BattleReport::stars(true, fallen)));
  EXPECT_EQ(view.shown_stars, BattleReport::stars(true, fallen));

  const json& r = BattleReport::pending();  // the test's record call leaves it in place
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["v"], 1);
  EXPECT_EQ(r["stage"], "1-4");
  EXPECT_EQ(r["seed"], 7);
  EXPECT_EQ(r["turns"], d.turns());
  EXPECT_EQ(r["hero_turns"], d.hero_turns());
  EXPECT_GT(d.hero_turns(), 0);
  // Strictly less, because the turns of the enemies are in the total but not in the heroes' count.
  EXPECT_LT(d.hero_turns(), d.turns());
  // Added up in 64 bits over the heroes, the fallen included, since they stay in the squad; the
  // report must show the same sum.
  std::int64_t damage = 0;
  for (const BattleUnit* u : d.player_squad) damage += u->damage_dealt_total;
  EXPECT_EQ(r["damage"], damage);
  EXPECT_EQ(r["enemy_hp"], d.enemy_hp_total());
  EXPECT_EQ(r["waves"], 3);
  EXPECT_EQ(r["fallen"], fallen);
  EXPECT_EQ(r["hard"], false);
  EXPECT_EQ(r["team"], json({"aiden#1", "lumi#1", "vesper#1"}));
  EXPECT_EQ(r["rounds"], d.round_number());
  EXPECT_EQ(r["wb_log"], json::array());
  EXPECT_EQ(r["boss"], "");
  EXPECT_EQ(r["boss_level"], 0);
  EXPECT_GE(r["wall_ms"].get<std::int64_t>(), 0);

  // Telemetry at both ends of a stage fight.
  ASSERT_EQ(services.events.size(), 2u);
  EXPECT_EQ(services.events[0].first, "battle_start");
  EXPECT_EQ(services.events[0].second, json({{"stage", "1-4"}, {"practice", false}}));
  EXPECT_EQ(services.events[1].first, "battle_end");
  EXPECT_EQ(services.events[1].second, json({{"stage", "1-4"}, {"won", true}, {"practice", false}}));

  // Meter rows: one per hero in squad order, a single MVP; the last wave's monsters.
  ASSERT_EQ(view.hero_rows.size(), 3u);
  EXPECT_EQ(view.hero_rows[0]["hero_id"], "aiden");
  EXPECT_EQ(std::count_if(view.hero_rows.begin(), view.hero_rows.end(),
                          [](const json& row) { return row["mvp"] == true; }),
            1);
  ASSERT_EQ(view.enemy_rows.size(), 3u);
  EXPECT_EQ(view.enemy_rows[0]["mvp"], true);
  EXPECT_EQ(view.enemy_rows[0]["monster"], true);
}

TEST_F(BattleDriverTest, ALostFightRecordsNothing) {
  set_levels(1);
  // One hero alone on stage 1-12, so that the fight is lost.
  services.line_up = {{"raina#1", 4}};
  BattlePrototype& scene = open("1-12");
  ASSERT_TRUE(finish(scene));
  ASSERT_EQ(ended, (std::vector<bool>{false}));
  EXPECT_TRUE(services.records.empty());
  EXPECT_EQ(view.shown_stars, 0);
  // A lost fight leaves no report either, so there is nothing that could be sent along with a
  // later record.
  EXPECT_TRUE(BattleReport::pending().empty());
  EXPECT_EQ(lines.back(), "--- DEFEAT! All allies defeated. ---");
}

TEST_F(BattleDriverTest, OnlyTheFirstEndOfTheBattleCounts) {
  set_levels(20);
  BattlePrototype& scene = open("1-1");
  ASSERT_TRUE(finish(scene));
  // A second, contradicting end. Running the tree until idle gives whatever it might have started
  // the time to finish, so a second record or result would be seen.
  scene.turn_manager().battle_ended.emit(false);
  tree.run_until_idle();
  EXPECT_EQ(services.records.size(), 1u);
  EXPECT_EQ(view.results, (std::vector<bool>{true}));
}

TEST(BattleReportTest, StarsByFallenHeroes) {
  struct Case {
    bool won;
    int fallen;
    int stars;
  };
  // One star is lost for each fallen hero, but a win never gives fewer than 1: two fallen and five
  // fallen both give 1. A defeat gives 0 even when nobody fell.
  for (const Case& c : std::vector<Case>{{true, 0, 3}, {true, 1, 2}, {true, 2, 1}, {true, 5, 1}, {false, 0, 0},
                                         {false, 3, 0}}) {
    EXPECT_EQ(BattleReport::stars(c.won, c.fallen), c.stars) << c.won << " " << c.fallen;
  }
}

TEST(BattleReportTest, ThousandsSeparators) {
  // The lowest 64-bit value is in the list because it has no positive counterpart: a version that
  // negates the number first would overflow on it.
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1000000, "1,000,000"}, {-1234567, "-1,234,567"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(BattleReport::thousands(value), text);
}

TEST(BattleReportTest, TakingThePendingReportEmptiesIt) {
  BattleReport::set_pending({{"v", 1}});
  EXPECT_EQ(BattleReport::take(), json({{"v", 1}}));
  EXPECT_TRUE(BattleReport::pending().empty());
  // The second take gives null, not the report again, so one report cannot be used for two
  // records.
  EXPECT_TRUE(BattleReport::take().is_null());
}

TEST(BattleReportTest, AHeldRecordReadsAsItsMapUntilTheNextFightOrATake) {
  BattleReportRecord& first = BattleReport::fill_pending();
  // The fields are written after `fill_pending` has returned, so the map has to be made from the
  // record when it is read, not when it is handed out.
  first.stage = "1-4";
  first.team = {"aiden#1", "lumi#1"};
  first.wb_log.push_back(json::array({"aiden", 1}));
  EXPECT_EQ(BattleReport::pending(), first.to_json());
  EXPECT_EQ(BattleReport::pending()["team"], json({"aiden#1", "lumi#1"}));

  // The next fight starts from a fresh record and replaces the map already read.
  BattleReportRecord& second = BattleReport::fill_pending();
  // A fresh record equals a default one: nothing of "1-4", its team or its log may carry over into
  // the next fight.
  EXPECT_EQ(second.to_json(), BattleReportRecord{}.to_json());
  second.stage = "1-5";
  EXPECT_EQ(BattleReport::pending()["stage"], "1-5");
  EXPECT_EQ(BattleReport::pending()["team"], json::array());
  EXPECT_EQ(BattleReport::pending()["wb_log"], json::array());

  // Taken straight from the record, without a read first.
  BattleReport::fill_pending().turns = 12;
  const json taken = BattleReport::take();
  // The value was written to the record and never read through `pending`, so the take has to build
  // the map itself. The empty stage below shows that "1-5" is gone.
  EXPECT_EQ(taken["turns"], 12);
  EXPECT_EQ(taken["stage"], "");
  EXPECT_TRUE(BattleReport::pending().empty());
  EXPECT_TRUE(BattleReport::take().is_null());

  // A map put in place wins over a held record.
  BattleReport::fill_pending().turns = 3;
  BattleReport::set_pending({{"v", 2}});
  EXPECT_EQ(BattleReport::take(), json({{"v", 2}}));
}

TEST_F(BattleDriverTest, ThePracticeFightIsPlayedByHandAndRecordsNothing) {
  // Must be set before the scene opens, since the mode is chosen while the scene is built.
  services.tutorial = true;
  set_levels(20);
  BattlePrototype& scene = open("1-1");
  BattleDriver& d = scene.driver();
  EXPECT_TRUE(d.practice());
  EXPECT_EQ(d.mode(), BattleMode::practice);
  EXPECT_EQ(scene.get_meta("tut_live"), true);
  EXPECT_GE(view.auto_forced_off, 1);
  // Both skills are ready from the start, so the player can try each of them on the very first
  // turn.
  for (const BattleUnit* hero : d.player_squad) {
    EXPECT_EQ(hero->skill_2_current_cd, 0);
    EXPECT_EQ(hero->skill_3_current_cd, 0);
  }
  EXPECT_TRUE(services.stories.empty());  // no story before the practice
  // The practice switched automatic play off, and nobody presses buttons here. The flag and the
  // signal are both needed: the driver asks the view for the flag, and the signal wakes a hero who
  // is already waiting.
  view.auto_on = true;
  view.auto_battle_toggled.emit(true);
  ASSERT_TRUE(finish(scene));
  EXPECT_EQ(scene.get_meta("tut_hero_turns"), d.hero_turns());
  // The practice ends on its own screen, so the win shows up here and not as a recorded stage.
  EXPECT_EQ(view.prologue, (std::vector<bool>{true}));
  EXPECT_EQ(services.prologues_finished, 1);
  EXPECT_TRUE(services.records.empty());
  EXPECT_EQ(services.events.back().second["practice"], true);
}

TEST_F(BattleDriverTest, ARepeatRunReloadsTheSceneForEachRoundAndSumsUp) {
  struct Case {
    std::string name;
    std::string begin_error;
    int planned;
    int done;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"every round played", "", 3, 3, ""},
      {"the next round cannot be paid", "Not enough stamina (need 6)", 3, 1, "not enough stamina"},
      {"the bag is full", "Gear bag full", 2, 1, "bag full"},
  };
  set_levels(20);
  // This test goes through the registered screen and not through `open`, because every round loads
  // the scene anew and each load needs the same setup.
  BattlePrototype::Config config;
  config.services = &services;
  config.make_ui = [this](BattleView*& v) {
    v = &view;
    // Hands back no node: the view belongs to the fixture and must outlive the scenes that come
    // and go.
    return std::unique_ptr<engine::Node>();
  };
  // Answers "11" to whatever variable is asked for, which gives every round the same seed.
  config.args = BattleArgs({}, [](std::string_view) { return std::optional<std::string>("11"); });
  BattlePrototype::register_screen(tree, config);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.begin_error = c.begin_error;
    services.records.clear();
    services.stories.clear();
    services.story_marks.clear();
    services.begins = 0;
    view.summaries.clear();
    view.repeat_settings = 0;
    StageDB::current_stage_id = "1-2";
    data::RepeatRun::start("1-2", c.planned);
    tree.change_screen(BattlePrototype::SCENE_NAME);
    // Waits for the summary, which comes once after the last round, and not for the end of a
    // single fight.
    ASSERT_TRUE(tree.run_until([&] { return !view.summaries.empty(); }));
    ASSERT_EQ(view.summaries.size(), 1u);
    // With a failing `begin_stage` the count is still 1: the first round is played without asking,
    // and only the step to the next one is refused.
    EXPECT_EQ(view.summaries[0].done, c.done);
    EXPECT_EQ(view.summaries[0].planned, c.planned);
    // The long error of the service is turned into a short reason: "Not enough stamina (need 6)"
    // becomes "not enough stamina". A run that played all its rounds has none.
    EXPECT_EQ(view.summaries[0].reason, c.reason);
    EXPECT_EQ(static_cast<int>(services.records.size()), c.done);
    EXPECT_EQ(view.repeat_settings, c.done);  // every round on fast automatic play
    EXPECT_EQ(services.stories, (std::vector<std::string>{"before_1-2"}));  // the first round only
    EXPECT_EQ(services.story_marks, (std::vector<bool>{false}));            // not marked before the fight
    EXPECT_FALSE(data::RepeatRun::active);
  }
}

// --- turn dispatch ----------------------------------------------------------------------------

TEST_F(BattleDriverTest, AutomaticHeroesActAfterThreeTenthsAndEnemiesAfterHalfASecond) {
  set_levels(20);
  BattlePrototype& scene = open("1-4");
  TurnManager& tm = scene.turn_manager();
  std::vector<std::pair<std::string, double>> starts;
  tm.turn_started.connect(&tm, [&](BattleUnit* u) { starts.push_back({u->hero_data.hero_id, tree.game_time()}); });
  // The first turn started during the start road, at time 0.
  ASSERT_NE(tm.active_unit, nullptr);
  // The signal was connected after that turn had begun, so its entry is put in front by hand.
  // Without it each action would be compared with the start of the following turn.
  starts.insert(starts.begin(), {tm.active_unit->hero_data.hero_id, 0.0});
  ASSERT_TRUE(finish(scene));
  ASSERT_GE(view.actions.size(), 4u);
  bool saw_hero = false, saw_enemy = false;
  for (size_t i = 0; i < 6 && i < view.actions.size(); ++i) {
    const bool hero = view.actions[i].unit == "aiden" || view.actions[i].unit == "lumi" ||
                      view.actions[i].unit == "vesper";
    // Starts and actions are paired by index, which works as long as each of these turns brings
    // one action.
    EXPECT_EQ(view.actions[i].unit, starts[i].first);
    // The delay is a difference of summed floating point times, so it is compared with a tiny
    // tolerance and not exactly.
    EXPECT_NEAR(view.actions[i].at - starts[i].second, hero ? 0.3 : 0.5, 1e-9);
    (hero ? saw_hero : saw_enemy) = true;
  }
  // The first six actions must include both sides, or one of the two delays would go untested.
  EXPECT_TRUE(saw_hero && saw_enemy);
}

TEST_F(BattleDriverTest, ActionTimes) {
  services.line_up = {{"aiden#1", 1}, {"stella#1", 4}, {"mira#1", 3}};
  BattlePrototype& scene = open("1-4");
  BattleDriver& d = scene.driver();
  struct Case {
    const BattleUnit* unit;
    int slot;
    double seconds;
  };
  const std::vector<Case> cases = {
      {d.player_squad[0], 1, 1.05}, {d.player_squad[0], 3, 0.88}, {d.player_squad[1], 3, 2.1},
      {d.player_squad[2], 2, 1.2},  {d.enemy_squad[0], 1, 0.85},   {d.enemy_squad[1], 2, 1.0},
  };
  for (const Case& c : cases) {
    // The time depends on the unit as well as on the slot: slot 3 takes 0.88 s for aiden and 2.1 s
    // for stella. No fight has to run for this.
    EXPECT_DOUBLE_EQ(BattleDriver::action_time(*c.unit, c.slot), c.seconds) << c.unit->hero_data.hero_id << c.slot;
  }
}

TEST_F(BattleDriverTest, RainaHoldsHerHealsBackUntilAnAllyNeedsThem) {
  struct Case {
    std::string name;
    double ally_share;  // the other ally's health share
    bool ultimate_ready;
    int slot;
  };
  // Two thresholds, the ultimate first: at 0.79 it is used when ready, and if not, skill 2 steps
  // in because 0.79 is also below 0.85. At 0.84 only skill 2 applies, and at full health the basic
  // attack is left.
  const std::vector<Case> cases = {
      {"everyone healthy", 1.0, true, 1},
      {"an ally below 80%", 0.79, true, 3},
      {"an ally below 85% only", 0.84, true, 2},
      {"below 80% but no ultimate", 0.79, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.line_up = {{"aiden#1", 1}, {"raina#1", 4}};
    view.auto_on = false;  // nobody acts on their own
    view.actions.clear();
    BattlePrototype& scene = open("1-4");
    BattleDriver& d = scene.driver();
    BattleUnit* aiden = d.player_squad[0];
    BattleUnit* raina = d.player_squad[1];
    // The cut to a whole number can only lower the share, so 0.79 stays below 80% and 0.84 below
    // 85%.
    aiden->current_hp = static_cast<int>(aiden->max_hp * c.ally_share);
    raina->skill_2_current_cd = 0;
    raina->skill_3_current_cd = c.ultimate_ready ? 0 : 2;
    // Called directly, so the choice is tested without waiting for raina's turn; exactly one
    // action must come of it.
    d.auto_choose(raina);
    ASSERT_EQ(view.actions.size(), 1u);
    EXPECT_EQ(view.actions[0].slot, c.slot);
    scene.queue_free();
    tree.advance(0.0);
  }
}

TEST_F(BattleDriverTest, ATauntedHerosChoiceGoesToTheTaunter) {
  view.auto_on = false;
  BattlePrototype& scene = open("1-4");
  BattleDriver& d = scene.driver();
  TurnManager& tm = scene.turn_manager();
  // With automatic play off the fight stops at the first hero's turn and waits there, which leaves
  // time to set up the taunt.
  ASSERT_TRUE(tree.run_until([&] { return !view.player_turns.empty(); }));
  BattleUnit* hero = view.player_turns.back();
  ASSERT_EQ(tm.active_unit, hero);
  BattleUnit* taunter = d.enemy_squad[0];
  BattleUnit* chosen = d.enemy_squad[1];
  // The hero is taunted by one enemy and then told to strike another, so the two health checks
  // show which of them the blow reached.
  ASSERT_TRUE(hero->apply_status(Kind::TAUNT, 2, StatusData{}, taunter));
  const int chosen_hp = chosen->current_hp;
  view.skill_action_selected.emit(1, chosen);
  // A second press in the same action is ignored.
  view.skill_action_selected.emit(1, chosen);
  EXPECT_EQ(view.actions.size(), 1u);
  // The blow lands when the motion reaches its target.
  ASSERT_TRUE(tree.run_until([&] { return taunter->damage_taken_total > 0; }, 3.0));
  EXPECT_EQ(chosen->current_hp, chosen_hp);
}

TEST_F(BattleDriverTest, SwitchingAutomaticPlayOnActsAtOnce) {
  view.auto_on = false;
  BattlePrototype& scene = open("1-4");
  ASSERT_TRUE(tree.run_until([&] { return !view.player_turns.empty(); }));
  // Enemies may have acted before this hero's turn, so the checks count from here and not from
  // zero.
  const size_t before = view.actions.size();
  view.auto_on = true;
  view.auto_battle_toggled.emit(true);
  // No time has passed since the signal: a waiting hero acts inside the call, without the usual
  // delay of an automatic turn.
  ASSERT_EQ(view.actions.size(), before + 1);
  EXPECT_EQ(view.actions.back().unit, view.player_turns.back()->hero_data.hero_id);
  // Switching it on again while the hero acts changes nothing.
  view.auto_battle_toggled.emit(true);
  EXPECT_EQ(view.actions.size(), before + 1);
  (void)scene;
}

TEST_F(BattleDriverTest, TheWorldBossFightEndsAfterThirtyRounds) {
  services.line_up = {{"aiden#1", 1}, {"raina#1", 4}, {"lumi#1", 3}, {"vesper#1", 0}, {"sylvara#1", 5},
                      {"orrin#1", 2}};
  set_levels(20);
  StageDB::dungeon.world_boss = true;
  StageDB::dungeon.atk_mult = 0.0;  // attacks of 1: nobody falls
  StageDB::dungeon.waves = {data::WaveDef{{"world_titan"}, "", {}}};
  BattlePrototype& scene = open("dungeon");
  BattleDriver& d = scene.driver();
  ASSERT_TRUE(finish(scene));
  EXPECT_EQ(ended, (std::vector<bool>{true}));
  // Six heroes over 30 rounds make 180 turns, and the one more is the first hero turn of round 31,
  // with which the fight ends. The round counter therefore stands at 31, and the log has 181
  // entries.
  EXPECT_EQ(d.hero_turns(), 6 * 30 + 1);
  EXPECT_EQ(data::ArenaRules::wb_round, 31);
  // One log entry per hero action: [hero, slot, target index, think time, automatic].
  ASSERT_EQ(d.world_boss_log().size(), static_cast<size_t>(6 * 30 + 1));
  const json& first = d.world_boss_log()[0];
  EXPECT_EQ(first[2], 0);
  // An automatic action has no think time, so the entry holds 0 seconds and the automatic mark.
  EXPECT_EQ(first[3], 0.0);
  EXPECT_EQ(first[4], true);
  std::int64_t total = 0;
  for (const BattleUnit* u : d.player_squad) total += u->damage_dealt_total;
  // The score of this fight is the damage dealt by the whole squad, not the health that the boss
  // has lost.
  EXPECT_EQ(view.wb_total, total);
  EXPECT_EQ(BattleReport::pending()["wb_log"].size(), static_cast<size_t>(6 * 30 + 1));
}

TEST_F(BattleDriverTest, ArenaSidesComeFromLoadoutsAndTheRoundLimitDecidesByHealthShare) {
  auto loadout = [](std::string hero, int slot, int level) {
    data::HeroLoadout l;
    l.hero_id = std::move(hero);
    l.slot = slot;
    l.level = level;
    return l;
  };
  // This flag alone makes an arena fight: the stage id "1-1" is left with the lanes to supply.
  data::PvpMatch::active = true;
  data::PvpMatch::arena = false;  // a friendly match: no arena report
  // "nobody" is no known hero. It has to be skipped without an error and without leaving a gap, so
  // the squad has two members.
  data::PvpMatch::left = {loadout("lumi", 4, 12), loadout("aiden", 1, 15), loadout("nobody", 0, 10)};
  data::PvpMatch::right = {loadout("vesper", 0, 9), loadout("raina", 4, 11)};
  BattlePrototype& scene = open("1-1");
  BattleDriver& d = scene.driver();
  EXPECT_EQ(d.mode(), BattleMode::arena);
  EXPECT_FALSE(d.stage_active());
  // Loadout order (an unknown hero is skipped), pseudo copies, and the arena's lanes of 1-1.
  ASSERT_EQ(d.player_squad.size(), 2u);
  EXPECT_EQ(d.player_squad[0]->hero_data.hero_id, "lumi");
  // An arena hero is not an owned copy, so it gets a made-up key from its hero id.
  EXPECT_EQ(d.player_squad[0]->hero_data.copy_id, "pvp_lumi");
  ASSERT_EQ(d.enemy_squad.size(), 2u);
  EXPECT_FALSE(d.enemy_squad[1]->is_player_team);
  // Raina was given slot 4; the right side uses the same formation mirrored, so she stands on the
  // mirrored place of that slot.
  EXPECT_EQ(d.enemy_squad[1]->position, data::Formation::slots("3/3", true)[4].pos);
  EXPECT_DOUBLE_EQ(data::Formation::battle_top_y, StageDB::lane_top("1-1"));
  EXPECT_GE(view.auto_forced_off, 1);  // automatic play starts off in the arena
  EXPECT_EQ(view.left.avatar, "aiden");  // offline
  EXPECT_EQ(view.right.avatar, "aiden");
  EXPECT_EQ(view.right.name, "?");
  EXPECT_TRUE(services.events.empty());
  // Nobody can fall: the fight runs into the round limit.
  for (BattleUnit* u : d.player_squad) u->lab_immortal = true;
  for (BattleUnit* u : d.enemy_squad) u->lab_immortal = true;
  // The arena switched automatic play off when it opened, so it is turned on here, with the signal
  // for a hero who may be waiting already.
  view.auto_on = true;
  view.auto_battle_toggled.emit(true);
  ASSERT_TRUE(finish(scene));
  EXPECT_EQ(d.hero_turns(), 26);
  // Health of the whole squad against its full health, summed before dividing, so a hero with more
  // health weighs more than one with less. The sums are doubles to avoid a whole-number division.
  auto share = [](const std::vector<BattleUnit*>& squad) {
    double now = 0, full = 0;
    for (const BattleUnit* u : squad) {
      now += u->current_hp;
      full += u->max_hp;
    }
    return now / full;
  };
  ASSERT_EQ(ended.size(), 1u);
  // The comparison is strict: with equal shares the left side does not win.
  EXPECT_EQ(ended[0], share(d.player_squad) > share(d.enemy_squad));
  EXPECT_EQ(data::PvpMatch::left_won, ended[0]);
  EXPECT_TRUE(data::PvpMatch::finished);
  // The shared reset does not empty these lists, so the test does it itself.
  data::PvpMatch::left.clear();
  data::PvpMatch::right.clear();
}

// --- field ------------------------------------------------------------------------------------

TEST_F(BattleDriverTest, TheFieldIsCentredOnlyInLargerWindows) {
  struct Case {
    engine::Vec2 visible;
    engine::Vec2 home;
  };
  const std::vector<Case> cases = {
      {{1152, 648}, {0, 0}}, {{1280, 720}, {64, 36}}, {{1000, 600}, {0, 0}}, {{1600, 600}, {224, 0}}};
  // The spare room is halved for each axis on its own and never goes below 0. A window of 1280 x
  // 720 gives (1280 - 1152) / 2 = 64 and (720 - 648) / 2 = 36; 1600 x 600 gives 224 across and 0
  // down.
  for (const Case& c : cases) {
    services.visible = c.visible;
    BattlePrototype& scene = open("1-4");
    EXPECT_EQ(scene.driver().home_offset(), c.home);
    EXPECT_EQ(services.canvas, c.home);
    scene.queue_free();
    tree.advance(0.0);
  }
}

TEST_F(BattleDriverTest, ShakeDrawsNoRandomNumbersWhenSwitchedOff) {
  // Switched on because the default services report no display, and the shake is meant to be seen
  // in this test.
  services.display = true;
  view.auto_on = false;
  BattlePrototype& scene = open("1-4");
  BattleDriver& d = scene.driver();
  // A reference to the fight's own generator, so drawing from it below is seen by the fight as
  // well.
  core::Rng& rng = d.context().rng;

  services.shake_level = 0;
  // The copy stands where the generator stood before the shake. If both then give the same next
  // number, the shake drew nothing, and the fight runs alike with shaking on or off for this step.
  core::Rng copy = rng;
  d.shake(2.0);
  EXPECT_FALSE(d.shaking());
  EXPECT_EQ(copy.next_u64(), rng.next_u64());

  for (int level : {1, 2}) {
    services.shake_level = level;
    // Taken anew for each level, since the comparison itself has drawn a number from both.
    copy = rng;
    d.shake(1.0);
    EXPECT_TRUE(d.shaking());
    EXPECT_NE(copy.next_u64(), rng.next_u64());
    // The lower level shakes by half as much: 3 pixels against 6 on either axis.
    const double amplitude = level == 1 ? 3.0 : 6.0;
    double largest = 0.0;
    for (int i = 0; i < 8; ++i) {
      // Steps of half of 0.035 s, 0.14 s in all, so the offset is sampled several times while the
      // shake runs and its largest value is kept.
      tree.advance(0.035 / 2);
      largest = std::max({largest, std::abs(double(services.canvas.x)), std::abs(double(services.canvas.y))});
    }
    EXPECT_GT(largest, 0.0);
    EXPECT_LE(largest, amplitude);
    tree.advance(0.5);
    EXPECT_FALSE(d.shaking());
    // The field must come to rest on its centred place, not on the last shaken offset.
    EXPECT_EQ(services.canvas, d.home_offset());
  }
}

// --- determinism --------------------------------------------------------------------------------

TEST_F(BattleDriverTest, TheSameSeedGivesTheSameFightAtEverySpeed) {
  set_levels(6);
  // Plays one whole fight and returns its log with the turn count added. The scene is freed before
  // the next one, and `lines` is emptied first so that the log holds this fight alone.
  auto fight = [this](std::uint32_t seed, double speed) {
    lines.clear();
    tree.set_time_scale(speed);
    BattlePrototype& scene = open("1-4", {}, seed);
    EXPECT_TRUE(finish(scene));
    std::vector<std::string> out = lines;
    out.push_back(std::to_string(scene.driver().turns()));
    scene.queue_free();
    tree.advance(0.0);
    return out;
  };
  int differing = 0;
  std::vector<std::string> previous;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    const std::vector<std::string> normal = fight(seed, 1.0);
    ASSERT_EQ(fight(seed, 4.0), normal) << "seed " << seed;
    // A second run at normal speed, after the fast one, shows that no fight leaves anything behind
    // that changes the next. Each seed is thus fought three times.
    ASSERT_EQ(fight(seed, 1.0), normal) << "seed " << seed;
    ASSERT_FALSE(normal.empty());
    // Compares with the seed before; the first one is measured against an empty list and so counts
    // as different.
    differing += normal != previous ? 1 : 0;
    previous = normal;
  }
  // Neighbouring seeds may happen to give the same log, so only more than half of the 100 have to
  // differ. A fight that ignored its seed would reach 1.
  EXPECT_GT(differing, 50);  // the seed matters
}

}  // namespace
}  // namespace torlune::battle
