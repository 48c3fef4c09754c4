// The battle interface against a scripted driver: unit rows and targets, the skill buttons of a
// turn, the keys, automatic play and speed with the stored choice, the wave label and banner,
// the skill faces' drawing and the skill icon look-up; and the field placed again when the
// window changes size during a fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "battle/battle_args.hpp"
#include "battle/battle_context.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/battle_report.hpp"
#include "battle/battle_unit.hpp"
#include "battle/recording_presentation.hpp"
#include "battle/scripted_rng.hpp"
#include "battle/status_set.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/arena_rules.hpp"
#include "data/formation.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "render/vfs.hpp"
#include "screens/battle_view/battle_display_services.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/battle_view/battle_results_host.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/battle_view/bench_fight.hpp"
#include "screens/battle_view/skill_face.hpp"
#include "screens/battle_view/unit_hud.hpp"
#include "screens/kit/skill_icons.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "gl/seeded_battle.hpp"
#include "test_dir.hpp"
#include "ui_kit/running_light.hpp"

namespace torlune::screens {
namespace {

using battle::BattleUnit;
using engine::Color;

// Calls the battle interface the way a driver would, on units built by hand, and records the skill
// and AUTO signals it sends back. A fake result host counts Esc and result calls, so those tests
// need no result window. Further tests draw a single skill face and resolve icon paths from a
// small mounted pack. The last ones run whole fights in which BattlePrototype builds the interface
// and input arrives as clicks, touches and keys. Stage, backend and mounted packs are shared by
// the process, so tests that change them put them back at their end.
data::HeroData record(const std::string& id, const std::string& name, data::ElementType element) {
  data::HeroData d;
  d.hero_id = id;
  d.hero_name = name;
  d.element = element;
  d.base_max_hp = 1000;
  // The three names are the same for any id, so a text such as "Light of Vow" only proves that
  // slot 3 was read, not whose skill it was.
  d.skill_1_name = "Radiant Slash";
  d.skill_2_name = "Aegis Guardian";
  d.skill_3_name = "Light of Vow";
  return d;
}

// A result host that only says whether the leave dialog shows and counts Esc's two ways.
struct FakeResults : ResultHost {
  bool dialog = false;
  // Set by the tests alone. show_battle_result below leaves it false, so a shown result does not
  // by itself turn Esc into leaving.
  bool window = false;
  int toggles = 0, leaves = 0, attached = 0, shown = 0;
  void attach(BattleUI&) override { ++attached; }
  // Counts the call and checks that the interface has already done its own part, the return to 1x,
  // before it hands over. The star count of 3 is simply what the calling test passes.
  void show_battle_result(BattleUI& ui, bool, const json&, int stars, const std::vector<json>&,
                          const std::vector<json>&) override {
    ++shown;
    EXPECT_EQ(stars, 3);
    EXPECT_DOUBLE_EQ(ui.tree().time_scale(), 1.0) << "the common start runs first";
  }
  bool has_result_window() const override { return window; }
  bool leave_dialog_shown() const override { return dialog; }
  // Counts the call and answers true from the first one on, which the key test then sees as a
  // handled Esc.
  bool leave_battle(BattleUI&) override { return ++leaves > 0; }
  bool toggle_leave_dialog(BattleUI&) override { return ++toggles > 0; }
};

class BattleUiTest : public ::testing::Test {
 public:
  BattleUiTest() : ctx(rng) {
    ctx.fx = &fx;
    ctx.sound = &sounds;
    field = h.root().make_child<engine::Node>("Field");
    fresh_ui();
  }
  // A new interface with its events recorded; the units, the stored choice and the speed reset.
  void fresh_ui() {
    if (ui != nullptr) h.root().remove_child(ui).reset();
    // Clears the units after the interface that shows them has gone, so no row is left bound to a
    // destroyed unit.
    for (engine::Node* n : field->get_children()) field->remove_child(n).reset();
    std::filesystem::remove(core::user_path(BattleUI::PREFS_FILE));
    h.tree.set_time_scale(1.0);
    sent.clear();
    toggled.clear();
    ui = h.add<BattleUI>(true);
    auto host = std::make_unique<FakeResults>();
    // The raw pointer is taken before ownership moves to the interface. It is good only until the
    // next fresh_ui, which destroys that interface and sets `results` anew.
    results = host.get();
    ui->set_result_host(std::move(host));
    ui->skill_action_selected.connect(ui, [this](int slot, BattleUnit* target) { sent.push_back({slot, target}); });
    ui->auto_battle_toggled.connect(ui, [this](bool on) { toggled.push_back(on); });
    h.frame();
  }
  // These are static values, and the world boss test changes all three. Without the reset a later
  // test would start in its dungeon at round 31.
  ~BattleUiTest() override {
    data::StageDB::current_stage_id = "1-1";
    data::StageDB::dungeon = {};
    data::ArenaRules::wb_round = 0;
  }

  // Makes the unit as a child of `field`, which owns it until fresh_ui clears the field. The
  // element is LIGHT unless it is passed, whatever the name says: "Slime (Water)" is a LIGHT unit
  // here. The cooldowns are written after setup_unit so that its values do not replace them.
  BattleUnit* unit(const std::string& id, const std::string& name, bool player,
                   data::ElementType element = data::ElementType::LIGHT) {
    auto* u = field->make_child<BattleUnit>(ctx, id);
    u->is_player_team = player;
    u->setup_unit(record(id, name, element));
    u->skill_2_current_cd = 0;  // every skill ready unless a case says otherwise
    u->skill_3_current_cd = 0;
    return u;
  }
  // Health and the alive flag change before the signal goes out, so a listener that looks at the
  // unit already finds it fallen.
  void kill(BattleUnit* u) {
    u->current_hp = 0;
    u->is_alive = false;
    u->unit_died.emit(u);
  }
  bool prefs_written() const { return std::filesystem::exists(core::user_path(BattleUI::PREFS_FILE)); }
  // Takes json and not bool and int, so a case can store any value, such as an index out of range.
  // A failed ASSERT here returns from this helper only; the calling case goes on.
  void write_prefs(const json& auto_on, const json& speed_idx) {
    core::ConfigFile file;
    file.set_value("battle", "auto", auto_on);
    file.set_value("battle", "speed_idx", speed_idx);
    ASSERT_TRUE(file.save(core::user_path(BattleUI::PREFS_FILE)));
  }

  // Members are destroyed in reverse order, and that order matters. The tree `h` goes first with
  // the units that use `ctx`, then the effects and sounds `ctx` points to, then `ctx` and its
  // random source, and the temporary user folder last.
  test::TempUserDir dir;
  test::LangScope lang{"en"};
  test::ScriptedRng rng;
  battle::BattleContext ctx;
  test::RecordingEffects fx;
  test::RecordingSounds sounds;
  test::HeadlessTree h;
  engine::Node* field = nullptr;
  BattleUI* ui = nullptr;
  FakeResults* results = nullptr;
  std::vector<std::pair<int, BattleUnit*>> sent;
  std::vector<bool> toggled;
};

// --- the driver's calls, one table ------------------------------------------------------------

TEST_F(BattleUiTest, WhatTheDriverCallsShowsOnTheInterface) {
  // The lambdas capture nothing and get the fixture as an argument, so they reach its members
  // through `t`. A failed ASSERT ends only its own case, and the loop below goes on to the next.
  struct Case {
    const char* name;
    std::function<void(BattleUiTest&)> run;
  };
  const Case cases[] = {
      {"rows are rebuilt at every squad set-up and the first living enemy is picked",
       [](BattleUiTest& t) {
         BattleUnit* aiden = t.unit("aiden", "Aiden (Light)", true);
         BattleUnit* lumi = t.unit("lumi", "Lumi (Wind)", true);
         BattleUnit* imp = t.unit("rift_imp", "Rift Imp", false);
         BattleUnit* slime = t.unit("slime", "Slime (Water)", false);
         // The first enemy falls before the squads are set, so picking by position would choose
         // the wrong one. The slime at index 1 must become the target.
         t.kill(imp);
         t.ui->setup_battle_squads({aiden, lumi}, {imp, slime});
         ASSERT_EQ(t.ui->ally_huds().size(), 2u);
         ASSERT_EQ(t.ui->enemy_huds().size(), 2u);
         EXPECT_EQ(t.ui->current_target_unit(), slime);
         EXPECT_EQ(t.ui->enemy_huds()[0]->target_button()->text(), "Fallen");
         EXPECT_EQ(t.ui->enemy_huds()[1]->target_button()->text(), ">>> TARGET <<<");
         EXPECT_FALSE(t.ui->ally_huds()[0]->target_button()->is_visible());
         EXPECT_FALSE(t.ui->info_label()->is_visible()) << "no hero was shown a turn yet";
         // The next wave: new rows only, its first enemy picked, the line names it after a turn.
         t.ui->show_player_turn(*aiden);
         BattleUnit* wolf = t.unit("wolf", "Wolf (Earth)", false);
         // A second set-up replaces the rows instead of adding to them: one enemy row remains, and
         // the target moves from the slime to the wolf without a click.
         t.ui->setup_battle_squads({aiden, lumi}, {wolf});
         t.h.frame();
         EXPECT_EQ(t.ui->enemy_huds().size(), 1u);
         EXPECT_EQ(t.ui->enemy_huds()[0]->bound_unit(), wolf);
         EXPECT_EQ(t.ui->current_target_unit(), wolf);
         EXPECT_EQ(t.ui->info_label()->text(), "Target: Wolf  -  pick a skill");
       }},
      {"a silenced hero has skills 2 and 3 disabled and the tutorial values false",
       [](BattleUiTest& t) {
         BattleUnit* aiden = t.unit("aiden", "Aiden (Light)", true);
         BattleUnit* imp = t.unit("rift_imp", "Rift Imp", false);
         t.ui->setup_battle_squads({aiden}, {imp});
         aiden->statuses().apply(battle::Kind::SILENCE, 2);
         t.ui->show_player_turn(*aiden);
         EXPECT_FALSE(t.ui->skill_button(1)->is_disabled());
         EXPECT_TRUE(t.ui->skill_button(2)->is_disabled());
         EXPECT_TRUE(t.ui->skill_button(3)->is_disabled());
         EXPECT_TRUE(t.ui->skill_face(2)->silenced);
         EXPECT_FALSE(t.ui->skill_face(1)->silenced);
         // The interface writes these values on its parent node and not on itself, so they are
         // read from there. They follow whether the skill can be used: silence makes both false
         // here, a cooldown in the next case only the third.
         EXPECT_EQ(t.ui->get_parent()->get_meta("tut_skill2"), false);
         EXPECT_EQ(t.ui->get_parent()->get_meta("tut_skill3"), false);
         EXPECT_TRUE(t.ui->action_panel()->is_visible());
         // The bracketed part of a hero's name is dropped in the line, so "Aiden (Light)" is
         // written as "Aiden".
         EXPECT_EQ(t.ui->info_label()->text(), "Aiden's turn  -  pick a skill") << "the target still lives";
         EXPECT_EQ(t.ui->skill_face(1)->accent, SkillFace::element_accent(data::ElementType::LIGHT));
       }},
      {"a hero on cooldown has that button disabled and its face shows the turns",
       [](BattleUiTest& t) {
         BattleUnit* aiden = t.unit("aiden", "Aiden (Light)", true);
         t.ui->setup_battle_squads({aiden}, {t.unit("rift_imp", "Rift Imp", false)});
         // Set between the squad set-up and the turn: the buttons and faces are filled in by
         // show_player_turn, which must read the cooldown as it stands at that moment.
         aiden->skill_3_current_cd = 3;
         t.ui->show_player_turn(*aiden);
         EXPECT_FALSE(t.ui->skill_button(2)->is_disabled());
         EXPECT_TRUE(t.ui->skill_button(3)->is_disabled());
         EXPECT_EQ(t.ui->skill_face(3)->cooldown, 3);
         EXPECT_EQ(t.ui->get_parent()->get_meta("tut_skill2"), true);
         EXPECT_EQ(t.ui->get_parent()->get_meta("tut_skill3"), false);
       }},
      {"a targeted skill with no living enemy sends nothing and says so",
       [](BattleUiTest& t) {
         BattleUnit* lumi = t.unit("lumi", "Lumi (Wind)", true);
         BattleUnit* imp = t.unit("rift_imp", "Rift Imp", false);
         t.ui->setup_battle_squads({lumi}, {imp});
         t.ui->show_player_turn(*lumi);
         // The enemy falls after the turn has begun, so the interface still holds it as the
         // target. The press has to look at whether it lives, and the panel stays up so the player
         // can choose again.
         t.kill(imp);
         t.ui->_on_skill_pressed(1);
         EXPECT_TRUE(t.sent.empty());
         EXPECT_EQ(t.ui->info_label()->text(), "Select a living target first!");
         EXPECT_TRUE(t.ui->action_panel()->is_visible());
       }},
      {"Aiden's skill 2 needs no target and is sent with the fallen one",
       [](BattleUiTest& t) {
         BattleUnit* aiden = t.unit("aiden", "Aiden (Light)", true);
         BattleUnit* imp = t.unit("rift_imp", "Rift Imp", false);
         t.ui->setup_battle_squads({aiden}, {imp});
         t.ui->show_player_turn(*aiden);
         t.kill(imp);
         t.ui->_on_skill_pressed(2);
         ASSERT_EQ(t.sent.size(), 1u);
         EXPECT_EQ(t.sent[0].first, 2);
         // The target travels along even though it has fallen. Whoever receives
         // skill_action_selected may get a dead unit with a skill that needs no target.
         EXPECT_EQ(t.sent[0].second, imp);
         EXPECT_FALSE(t.ui->action_panel()->is_visible());
       }},
      {"enemy turns and actions set the line in the side's colour",
       [](BattleUiTest& t) {
         BattleUnit* aiden = t.unit("aiden", "Aiden (Light)", true);
         BattleUnit* imp = t.unit("rift_imp", "Rift Imp (Dark)", false);
         // With no name for the skill the line falls back to "Attack"; Aiden's third skill below
         // keeps its name.
         imp->hero_data.skill_2_name.clear();
         t.ui->setup_battle_squads({aiden}, {imp});
         t.ui->show_enemy_turn(*imp);
         EXPECT_EQ(t.ui->info_label()->text(), "Enemy Rift Imp is taking its turn...");
         EXPECT_FALSE(t.ui->action_panel()->is_visible());
         t.ui->show_action(*imp, 2);
         EXPECT_EQ(t.ui->info_label()->text(), "Rift Imp   »   Attack");
         t.ui->show_action(*aiden, 3);
         EXPECT_EQ(t.ui->info_label()->text(), "Aiden   »   Light of Vow");
         EXPECT_EQ(t.ui->info_label()->font_color(), BattleUI::PLAYER_COLOR);
       }},
      {"the speed cycle sets the time scale and stores the choice",
       [](BattleUiTest& t) {
         const double expected[] = {2.0, 4.0, 1.0};
         const char* texts[] = {"2x", "4x", "1x"};
         // The index runs 0, 1, 2 and back to 0, which gives 2x, 4x and 1x for three presses from
         // the start.
         for (int i = 0; i < 3; ++i) {
           t.ui->_on_speed_pressed();
           EXPECT_DOUBLE_EQ(t.h.tree.time_scale(), expected[i]);
           EXPECT_EQ(t.ui->speed_button()->text(), texts[i]);
         }
         core::ConfigFile file;
         ASSERT_EQ(file.load(core::user_path(BattleUI::PREFS_FILE)), core::ConfigFile::LoadResult::Ok);
         // What is stored is the index and not the scale: 0 means 1x. The AUTO choice is written
         // along with it although only the speed was pressed.
         EXPECT_EQ(file.get_value("battle", "speed_idx"), 0);
         EXPECT_EQ(file.get_value("battle", "auto"), false);
       }},
      {"a stored speed index out of range is held to 1x..4x",
       [](BattleUiTest& t) {
         // There are three speeds, with indices 0 to 2. An index of 7 is held to 2, so 4x, and the
         // -1 further down to 0, so 1x.
         t.write_prefs(false, 7);
         t.ui->apply_saved_settings();
         EXPECT_DOUBLE_EQ(t.h.tree.time_scale(), 4.0);
         EXPECT_EQ(t.ui->speed_button()->text(), "4x");
         t.write_prefs(true, -1);
         t.ui->apply_saved_settings();
         EXPECT_DOUBLE_EQ(t.h.tree.time_scale(), 1.0);
         EXPECT_TRUE(t.ui->is_auto_battle());
         // One event after two loads. The first stored false while AUTO was already off, which is
         // no change and sends nothing.
         EXPECT_EQ(t.toggled, std::vector<bool>{true});
         EXPECT_EQ(t.ui->auto_button()->text(), "AUTO ON");
       }},
      {"repeat runs play automatically at 4x and leave the stored choice alone",
       [](BattleUiTest& t) {
         t.ui->apply_repeat_settings();
         EXPECT_TRUE(t.ui->is_auto_battle());
         EXPECT_DOUBLE_EQ(t.h.tree.time_scale(), 4.0);
         EXPECT_EQ(t.toggled, std::vector<bool>{true});
         EXPECT_FALSE(t.prefs_written());
         t.ui->apply_repeat_settings();
         EXPECT_EQ(t.toggled.size(), 1u) << "already on: no second event";
       }},
      {"forcing automatic play off tells the driver only when it was on",
       [](BattleUiTest& t) {
         t.ui->force_auto_off();
         EXPECT_TRUE(t.toggled.empty());
         t.ui->_on_auto_pressed();
         EXPECT_TRUE(t.ui->auto_light()->active());
         // The press above stored the choice. Removing the file here lets the last check show that
         // force_auto_off writes none of its own.
         std::filesystem::remove(core::user_path(BattleUI::PREFS_FILE));
         t.ui->force_auto_off();
         EXPECT_EQ(t.toggled, (std::vector<bool>{true, false}));
         EXPECT_FALSE(t.ui->is_auto_battle());
         EXPECT_FALSE(t.ui->auto_light()->active());
         EXPECT_FALSE(t.prefs_written());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run(*this);
    // Rebuilds the interface and clears the field, the records, the stored file and the speed, so
    // a case cannot lean on what the one before it left.
    fresh_ui();
  }
}

TEST_F(BattleUiTest, KeysWorkOnAFreshPressOnly) {
  BattleUnit* lumi = unit("lumi", "Lumi (Wind)", true);
  BattleUnit* imp = unit("rift_imp", "Rift Imp", false);
  ui->setup_battle_squads({lumi}, {imp});
  // `handled` is what the tree reports for the key press, so a key that is refused must also be
  // left unconsumed. `dialog` and `panel` set the scene, and the other expectations say which
  // signal came out.
  struct Case {
    const char* name;
    engine::Keycode key;
    std::uint16_t mods;
    bool echo;
    bool dialog;
    bool panel;  // a manual turn is up
    int sent_slot;  // 0: nothing sent
    bool auto_toggled;
    bool handled;
  };
  const Case cases[] = {
      {"1 presses skill 1", '1', engine::mods::NONE, false, false, true, 1, false, true},
      {"3 presses skill 3", '3', engine::mods::NONE, false, false, true, 3, false, true},
      {"key repeat does nothing", '1', engine::mods::NONE, true, false, true, 0, false, false},
      {"Ctrl+1 does nothing", '1', engine::mods::CTRL, false, false, true, 0, false, false},
      {"Alt+2 does nothing", '2', engine::mods::ALT, false, false, true, 0, false, false},
      {"the leave dialog blocks skills", '1', engine::mods::NONE, false, true, true, 0, false, false},
      {"no skills while the panel is hidden", '2', engine::mods::NONE, false, false, false, 0, false, false},
      {"A works AUTO without a turn", 'a', engine::mods::NONE, false, false, false, 0, true, true},
      {"Ctrl+A does nothing", 'a', engine::mods::CTRL, false, false, false, 0, false, false},
      {"the leave dialog blocks A", 'a', engine::mods::NONE, false, true, true, 0, false, false},
      {"S never works the speed button", 's', engine::mods::NONE, false, false, true, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sent.clear();
    toggled.clear();
    results->dialog = c.dialog;
    if (c.panel) {
      // Needed before each case that wants the panel, because a skill sent by an earlier case has
      // hidden it.
      ui->show_player_turn(*lumi);
    } else {
      ui->hide_action_panel();
    }
    const bool was_auto = ui->is_auto_battle();
    EXPECT_EQ(h.key(c.key, c.mods, true, c.echo), c.handled);
    // Releases the key, so the next case starts from a key that is up.
    h.key(c.key, c.mods, false);
    EXPECT_EQ(sent.empty() ? 0 : sent[0].first, c.sent_slot);
    EXPECT_EQ(!toggled.empty(), c.auto_toggled);
    // Pressed straight on the interface, since the A key is what the case tests. The extra event
    // this puts in `toggled` is cleared at the start of the next case.
    if (c.auto_toggled) ui->_on_auto_pressed();  // back off for the next case
    EXPECT_EQ(ui->is_auto_battle(), was_auto);
    EXPECT_DOUBLE_EQ(h.tree.time_scale(), 1.0);
  }
  // Esc: the leave dialog, or leaving once a result window is open.
  results->dialog = false;
  EXPECT_TRUE(h.key(engine::keys::ESCAPE));
  EXPECT_EQ(results->toggles, 1);
  // The same key now takes the other way: with a window reported open Esc goes to leave_battle,
  // and the toggle count is not touched.
  results->window = true;
  EXPECT_TRUE(h.key(engine::keys::ESCAPE));
  EXPECT_EQ(results->leaves, 1);
  EXPECT_FALSE(h.key(engine::keys::ESCAPE, engine::mods::NONE, true, true)) << "repeat";
}

TEST_F(BattleUiTest, ResultsStartBackAtOneSpeedWithoutStoringIt) {
  ui->_on_speed_pressed();
  // The speed press has just stored 2x. With that file removed, prefs_written() at the end can be
  // true only if showing the result stored something.
  std::filesystem::remove(core::user_path(BattleUI::PREFS_FILE));
  BattleUnit* lumi = unit("lumi", "Lumi (Wind)", true);
  ui->setup_battle_squads({lumi}, {unit("rift_imp", "Rift Imp", false)});
  ui->show_player_turn(*lumi);
  ui->show_battle_result(true, json::object(), 3, {}, {});
  EXPECT_DOUBLE_EQ(h.tree.time_scale(), 1.0);
  EXPECT_EQ(ui->current_speed_idx(), 0);
  EXPECT_EQ(ui->speed_button()->text(), "1x");
  EXPECT_FALSE(ui->action_panel()->is_visible());
  EXPECT_FALSE(ui->info_label()->is_visible());
  EXPECT_FALSE(prefs_written());
  EXPECT_EQ(results->attached, 1);
  EXPECT_EQ(results->shown, 1);
  // An installed factory gives every new interface its host.
  BattleUI::result_host_factory = [] { return std::make_unique<FakeResults>(); };
  auto* next = h.add<BattleUI>(true);
  // The factory is static, so it is cleared once the interface has been made. The host it gave
  // stays with `next` and was attached while that interface was being set up.
  BattleUI::result_host_factory = nullptr;
  auto* host = dynamic_cast<FakeResults*>(&next->result_host());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->attached, 1);
}

TEST_F(BattleUiTest, RowsNarrowAndWrapWhenBothSidesAreMany) {
  std::vector<BattleUnit*> allies, enemies;
  for (int i = 0; i < 6; ++i) {
    allies.push_back(unit("aiden", "Aiden (Light)", true));
    enemies.push_back(unit("rift_imp", "Rift Imp", false));
  }
  struct Case {
    engine::Vec2 canvas;
    std::size_t per_side;
    // Expected width of a row. Six rows a side on the widest canvas make 5 + 5 = 10 gaps between
    // neighbours plus one gap between the sides, and the rest is shared by 12 rows. The other
    // cases sit at the full or the least width.
    float width;
    bool one_line;
  };
  const Case cases[] = {
      {{1152, 648}, 3, UnitHUD::WIDTH, true},
      {{1152, 648}, 6, UnitHUD::WIDTH, false},
      {{640, 480}, 6, UnitHUD::MIN_WIDTH, false},
      // Twelve rows in one line, narrowed to share what the meter leaves free.
      {{1920, 1080}, 6, (1920 - BattleUI::ROWS_LEFT - 12 - BattleUI::SIDES_GAP - 10 * BattleUI::ROW_GAP) / 12, true},
      {{1920, 1080}, 1, UnitHUD::WIDTH, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.canvas.x)) + " x" + std::to_string(c.per_side));
    render::set_canvas_size(h.tree, c.canvas);
    // Each pair of braces is an iterator range, so a vector of the first per_side units is passed,
    // not a list of two elements.
    ui->setup_battle_squads({allies.begin(), allies.begin() + long(c.per_side)},
                            {enemies.begin(), enemies.begin() + long(c.per_side)});
    // The size and form of the rows are read from the layout, so frames must pass before they are
    // measured.
    h.frames(2);
    const UnitHUD* last_ally = ui->ally_huds().back();
    const UnitHUD* first_enemy = ui->enemy_huds().front();
    EXPECT_FLOAT_EQ(last_ally->size().x, c.width);
    EXPECT_EQ(first_enemy->compact(), !c.one_line) << "two lines take the low form";
    EXPECT_EQ(last_ally->compact(), !c.one_line);
    const engine::Rect2 a = last_ally->global_rect(), e = first_enemy->global_rect();
    if (c.one_line) {
      EXPECT_FLOAT_EQ(a.position.y, e.position.y);
      EXPECT_LT(a.end().x, e.position.x) << "the two sides do not meet";
    } else {
      EXPECT_GE(e.position.y, a.end().y) << "the enemies' row goes under the allies'";
    }
    // Holds for the wrapped form as well: however the rows are arranged, the last enemy's must end
    // inside the canvas.
    EXPECT_LE(ui->enemy_huds().back()->global_rect().end().x, c.canvas.x);
  }
}

// --- wave label and banner ---------------------------------------------------------------------

TEST_F(BattleUiTest, WaveLabelInStoryAndWorldBossForms) {
  ui->set_turn_count(4);
  EXPECT_EQ(ui->wave_label(), nullptr) << "nothing exists before the first banner";
  ui->show_wave_banner("1-4  Cracked Hollow", 2, 3);
  ui->set_turn_count(1);
  EXPECT_EQ(ui->wave_label()->text(), "1-4  Cracked Hollow   •   Phase 2/3   •   Turn 1");
  EXPECT_EQ(ui->banner_label()->text(), "Phase 2 / 3");
  EXPECT_TRUE(ui->wave_label()->is_in_group("tut_wave_label"));

  // Both values are needed for the world boss form: the dungeon stage id and the flag in the
  // dungeon record.
  data::StageDB::current_stage_id = "dungeon";
  data::StageDB::dungeon.world_boss = true;
  // The turn written is held to 1..30, so 0 reads as 1/30 and 31 as 30/30. The rage grows by 6% a
  // turn from turn 8 on: (8 - 7) x 6 = 6, (30 - 7) x 6 = 138. It is not held at 30, as turn 31
  // gives 144.
  struct Case {
    int turn;
    long long damage;
    const char* text;
    Color color;
  };
  const Case cases[] = {
      {0, 0, "World Boss   •   Turn 1/30   •   Damage 0", BattleUI::WB_COLOR},
      {7, 1234567, "World Boss   •   Turn 7/30   •   Damage 1,234,567", BattleUI::WB_COLOR},
      {8, 5000, "World Boss   •   Turn 8/30   •   Damage 5,000   •   ENRAGE +6%", BattleUI::ENRAGE_COLOR},
      {30, 10, "World Boss   •   Turn 30/30   •   Damage 10   •   ENRAGE +138%", BattleUI::ENRAGE_COLOR},
      {31, -2500, "World Boss   •   Turn 30/30   •   Damage -2,500   •   ENRAGE +144%", BattleUI::ENRAGE_COLOR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    // The round has to be in place before set_turn_count, after which the finished text is read.
    data::ArenaRules::wb_round = c.turn;  // the driver sets it at each turn start
    ui->set_wb_damage(c.damage);
    ui->set_turn_count(c.turn);
    EXPECT_EQ(ui->wave_label()->text(), c.text);
    EXPECT_EQ(ui->wave_label()->font_color(), c.color);
  }
}

TEST_F(BattleUiTest, PhaseBannerFadesOnGameTime) {
  ui->show_wave_banner("1-4", 1, 3);
  h.tree.set_time_scale(2.0);
  EXPECT_FLOAT_EQ(ui->banner_label()->modulate().a, 0.0f);
  h.advance(0.125);  // 0.25 s of game time at 2x
  EXPECT_FLOAT_EQ(ui->banner_label()->modulate().a, 1.0f);
  // At 2x these 0.45 s are 0.9 s of game time, 1.15 s in all, and the banner is still full. The
  // next 0.25 s add 0.5 s, and at 1.65 s it has faded out.
  h.advance(0.45);  // the hold
  EXPECT_FLOAT_EQ(ui->banner_label()->modulate().a, 1.0f);
  h.advance(0.25);
  EXPECT_FLOAT_EQ(ui->banner_label()->modulate().a, 0.0f);
}

// --- skill faces --------------------------------------------------------------------------------

struct FaceDrawing {
  // `outlined_glyphs` counts triangle batches that hold the outline colour and not single digits,
  // so tests should only ask whether it is zero.
  int veils = 0, crosses = 0, outlined_glyphs = 0;
};

FaceDrawing draw_face(SkillFace& face) {
  // The tests write the face's fields directly, so the redraw is asked for here by hand; otherwise
  // the cache could still hold the drawing of the state before.
  face.queue_redraw();
  face.update_draw_cache();
  FaceDrawing d;
  for (const render::DrawCommand& c : face.draw_cache()) {
    if (c.kind == render::DrawKind::Circle && c.filled && c.color == SkillFace::VEIL) ++d.veils;
    if (c.kind == render::DrawKind::Line && c.color == SkillFace::CROSS) ++d.crosses;
    if (c.kind == render::DrawKind::Triangles) {
      for (const render::Vertex& v : c.vertices) {
        if (v.color == SkillFace::NUMBER_OUTLINE) {
          ++d.outlined_glyphs;
          // One matching vertex is enough. Without the break a batch would be counted once for
          // each of its outlined vertices.
          break;
        }
      }
    }
  }
  return d;
}

TEST(SkillFaceDrawing, CooldownShowsNumberAndVeilSilenceShowsTheCross) {
  test::HeadlessTree h;
  auto* face = h.add<SkillFace>();
  face->set_size({72, 72});
  face->key_text = "2";
  face->label_text = "Gale Wave";
  face->cooldown = 2;
  face->blocked = true;
  face->silenced = true;  // the number wins over the cross
  const FaceDrawing cooling = draw_face(*face);
  EXPECT_EQ(cooling.veils, 1);
  EXPECT_EQ(cooling.crosses, 0);
  EXPECT_GT(cooling.outlined_glyphs, 0) << "the outlined cooldown number";

  // Only the cooldown is cleared. The face is still blocked and silenced, so the veil stays while
  // the two strokes of the cross take the number's place.
  face->cooldown = 0;
  const FaceDrawing silenced = draw_face(*face);
  EXPECT_EQ(silenced.veils, 1);
  EXPECT_EQ(silenced.crosses, 2);
  EXPECT_EQ(silenced.outlined_glyphs, 0);

  face->silenced = false;
  face->blocked = false;
  const FaceDrawing ready = draw_face(*face);
  EXPECT_EQ(ready.veils + ready.crosses + ready.outlined_glyphs, 0);
  // A face 72 wide has a half width of 36, so a radius of 33 leaves 3 free on each side.
  EXPECT_FLOAT_EQ(face->radius(), 33.0f);
}

TEST(SkillFaceDrawing, OnlyAReadyUltimatePulses) {
  test::HeadlessTree h;
  auto* face = h.add<SkillFace>();
  face->set_size({92, 92});
  face->ultimate = true;
  h.frames(3);
  // Remembered to compare later. The ultimate has run for three frames with no cooldown, and the
  // exact equality below shows that not even one more step was added after it was blocked.
  const double ran = face->pulse_time();
  EXPECT_GT(ran, 0.0);
  face->cooldown = 2;
  face->blocked = true;
  h.frames(3);
  EXPECT_DOUBLE_EQ(face->pulse_time(), ran) << "its clock stands still";
  // The first two letters of the name in capitals, not the first letter of each word, which would
  // be "GW".
  EXPECT_EQ(SkillFace::initials("gale wave"), "GA");
  // A value outside the enum must fall through to the default colour and not index past a table.
  EXPECT_EQ(SkillFace::element_accent(static_cast<data::ElementType>(42)), SkillFace::DEFAULT_ACCENT);
}

// --- skill icons --------------------------------------------------------------------------------

TEST(SkillIcons, OwnIconThenPixelButtonThenMonsterIcon) {
  test::TempUserDir dir;
  const std::filesystem::path pack = dir.path() / "pack";
  std::filesystem::create_directories(pack / "ui/skills");
  // One byte that is no picture is enough, because the look-up returns paths and does not decode
  // the files.
  std::ofstream(pack / "ui/skills/lumi_2.png") << "x";
  std::ofstream(pack / "ui/skills/monster_3.png") << "x";
  ASSERT_TRUE(render::Vfs::shared().mount(pack, nullptr, "skill-icons-test"));
  using Paths = std::array<std::string, 3>;
  // Only lumi_2.png is in the pack, and it fills the second slot. The paths in the first and third
  // slot come back although this test wrote no such files.
  EXPECT_EQ(screens::skill_icon_paths("lumi"),
            (Paths{"characters/lumi/skill_wind_gust_button.png", "ui/skills/lumi_2.png",
                   "characters/lumi/skill_song_of_tempest_button.png"}));
  // Only monster_3.png was written, so the first two slots stay empty. An unknown id gets nothing
  // at all, not even that monster icon.
  EXPECT_EQ(screens::skill_icon_paths("rift_imp"), (Paths{"", "", "ui/skills/monster_3.png"}));
  EXPECT_EQ(screens::skill_icon_paths("nobody"), Paths{});
  // Ids from outside never reach a path.
  EXPECT_EQ(screens::skill_icon_paths("../lumi"), Paths{});
  EXPECT_EQ(screens::skill_icon_paths(""), Paths{});
  // The file system is shared by the process, so the pack is taken out by its mount name before
  // its folder is deleted.
  render::Vfs::shared().unmount("skill-icons-test");
}

// --- the field follows the window ----------------------------------------------------------------

struct SizedServices : BattleDisplayServices {
  engine::Vec2 visible{1152, 648};
  // Gives two heroes whatever is asked, which is why two ally rows are expected further down.
  data::TeamAssignment battle_assignment(std::string_view, const std::vector<std::string>&) override {
    return {{"aiden#1", 1}, {"lumi#1", 4}};
  }
  engine::Vec2 visible_size(engine::SceneTree&) override { return visible; }
  // The fight itself, without the stage's story before it.
  engine::Task run_story(engine::Node*, data::StoryScenes, bool) override { co_return; }
  void play_battle_music(const std::vector<std::string>&) override {}
  void play_music(std::string_view, double) override {}
  bool logs_events() override { return false; }
};

TEST(BattleField, IsCentredAgainWhenTheWindowChangesSizeAndPlaysByHand) {
  test::TempUserDir dir;
  test::LangScope lang("en");
  backend::Backend::instance().reset();
  data::TeamRoster::register_backend_rules();
  battle::BattleDriver::reset_run_flags();
  data::StageDB::current_stage_id = "1-4";
  // Declared before the tree, because the scene keeps its address and must be gone before it is
  // destroyed.
  SizedServices services;
  test::HeadlessTree h;
  battle::BattlePrototype::Config config;
  config.services = &services;
  config.make_ui = [](battle::BattleView*& view) -> std::unique_ptr<engine::Node> {
    auto ui = std::make_unique<BattleUI>(true);
    ui->set_result_host(std::make_unique<BattleResultsHost>());
    // The scene needs the interface twice: as a view to call and as a node to own. The raw pointer
    // is handed out through `view` before ownership goes back with the return.
    view = ui.get();
    return ui;
  };
  // The look-up answers "3" to whatever name is asked, so the fight's seed is fixed without naming
  // the setting.
  config.args = battle::BattleArgs({}, [](std::string_view) -> std::optional<std::string> { return "3"; });
  auto* scene = h.root().add_child(std::make_unique<battle::BattlePrototype>(config));
  h.frames(2);
  EXPECT_EQ(scene->driver().home_offset(), (engine::Vec2{0, 0}));
  services.visible = {1920, 1080};
  h.frame();
  // Half of what the window has beyond the 1152 x 648 field: (1920 - 1152) / 2 = 384 and (1080 -
  // 648) / 2 = 216.
  EXPECT_EQ(scene->driver().home_offset(), (engine::Vec2{384, 216}));
  EXPECT_EQ(scene->driver().canvas_offset(), (engine::Vec2{384, 216}));
  services.visible = {1000, 700};
  h.frame();
  // The window is now narrower than the field, so the sideways offset is held at 0 and not (1000 -
  // 1152) / 2 = -76. Downwards there is still room: (700 - 648) / 2 = 26.
  EXPECT_EQ(scene->driver().home_offset(), (engine::Vec2{0, 26}));
  // The interface reads the scene: rows for both sides, the wave label up.
  auto* ui = dynamic_cast<BattleUI*>(scene->get_node("BattleUI"));
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->ally_huds().size(), 2u);
  EXPECT_FALSE(ui->enemy_huds().empty());
  ASSERT_NE(ui->wave_label(), nullptr);
  EXPECT_NE(ui->wave_label()->text().find("Phase 1/3"), std::string::npos);
  // Played by hand: a hero's turn waits for the panel; the key 1 sends skill 1 and the hero acts.
  ASSERT_TRUE(h.tree.run_until([ui] { return ui->action_panel()->is_visible(); }, 30.0));
  battle::BattleUnit* hero = ui->active_player_unit();
  ASSERT_NE(hero, nullptr);
  // The pointer reaches the rows' target buttons and the skill buttons through the faces.
  ASSERT_GE(ui->enemy_huds().size(), 2u);
  UnitHUD* second = ui->enemy_huds()[1];
  // A real click at the button's place and not an emitted signal, so it fails if something drawn
  // over the row takes the pointer first.
  EXPECT_TRUE(h.click(second->target_button()->global_rect().center()));
  EXPECT_EQ(ui->current_target_unit(), second->bound_unit());
  EXPECT_EQ(second->target_button()->text(), ">>> TARGET <<<");
  EXPECT_EQ(ui->info_label()->text(), "Target: " + BattleUI::short_name(*second->bound_unit()) + "  -  pick a skill");
  EXPECT_TRUE(h.click(ui->skill_button(1)->global_rect().center()));
  EXPECT_FALSE(ui->action_panel()->is_visible());
  EXPECT_EQ(ui->info_label()->text(), BattleUI::short_name(*hero) + "   »   " + hero->hero_data.skill_1_name);
  // The next manual turn answers the key 1 the same way.
  ASSERT_TRUE(h.tree.run_until([ui] { return ui->action_panel()->is_visible(); }, 30.0));
  EXPECT_TRUE(h.key('1'));
  EXPECT_FALSE(ui->action_panel()->is_visible());
  // Then automatic play at 4x to the end: the result window opens at 1x over the field.
  EXPECT_TRUE(h.key('a'));
  // Two presses take the index from 0 to 2, which is 4x. The fight then ends at that speed, so the
  // 1x checked afterwards has to come from the result.
  ui->_on_speed_pressed();
  ui->_on_speed_pressed();
  EXPECT_DOUBLE_EQ(h.tree.time_scale(), 4.0);
  ASSERT_TRUE(h.tree.run_until([scene] { return scene->driver().outcome_done(); }, 600.0));
  EXPECT_TRUE(ui->result_host().has_result_window());
  EXPECT_DOUBLE_EQ(h.tree.time_scale(), 1.0);
  EXPECT_EQ(ui->speed_button()->text(), "1x");
  EXPECT_FALSE(ui->action_panel()->is_visible());
  // The scene is destroyed before the pending report is cleared and the stage put back, so it
  // cannot run on with values changed under it.
  h.root().remove_child(scene).reset();
  battle::BattleReport::clear_pending();
  data::StageDB::current_stage_id = "1-1";
  data::Formation::reset_lanes();
}

// A tap on an enemy's figure picks it, as its row's button does: through the field's centring in
// a wide window, with the real figures; a tap on the bare ground or on a fallen enemy picks nothing.
TEST(BattleField, TappingAnEnemysFigurePicksItAsTheTarget) {
  test::TempUserDir dir;
  test::LangScope lang("en");
  backend::Backend::instance().reset();
  data::TeamRoster::register_backend_rules();
  battle::BattleDriver::reset_run_flags();
  data::StageDB::current_stage_id = "1-4";
  visuals::StandInPack::mount();
  StoryDB::set_story_switched_off(true);  // the fight itself, without the story before it
  {
    // The inner block destroys the tree first and then the presentation, both before the pack that
    // the figures come from is unmounted below.
    BattlePresentation presentation;
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, {1920, 1080});
    test::register_seeded_battle(presentation, h.tree, {}, "3");
    ASSERT_TRUE(h.tree.change_screen(battle::BattlePrototype::SCENE_NAME));
    h.frame();
    ASSERT_NE(h.tree.current_screen(), nullptr);
    auto* ui = dynamic_cast<BattleUI*>(h.tree.current_screen()->get_node("BattleUI"));
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(h.tree.run_until([ui] { return ui->action_panel()->is_visible(); }, 30.0));
    const engine::Vec2 offset = render::canvas_offset(h.tree);
    ASSERT_EQ(offset, (engine::Vec2{384, 216})) << "the field is centred in the wide window";
    std::vector<BattleUnit*> enemies;
    for (UnitHUD* row : ui->enemy_huds()) enemies.push_back(row->bound_unit());
    ASSERT_GE(enemies.size(), 2u);
    // The last enemy is tapped first and the first one last. This leaves enemies[0] as the target,
    // which the checks for the bare ground and the fallen enemy rely on.
    for (std::size_t i : {enemies.size() - 1, std::size_t(0)}) {
      BattleUnit* enemy = enemies[i];
      SCOPED_TRACE(enemy->hero_data.hero_name);
      const engine::Rect2 fig = BattleUI::figure_rect(*enemy);
      // The drawn figure, not its whole frame: about the size of a body standing on its feet.
      EXPECT_LT(fig.size.x, 128);
      EXPECT_NEAR(fig.end().y, enemy->position.y + offset.y, 14) << "on screen, with the field's centring";
      EXPECT_NEAR(fig.center().x, enemy->position.x + offset.x, 40);
      EXPECT_TRUE(h.click(fig.center()));
      EXPECT_EQ(ui->current_target_unit(), enemy);
      EXPECT_EQ(ui->enemy_huds()[i]->target_button()->text(), ">>> TARGET <<<");
      EXPECT_EQ(ui->info_label()->text(), "Target: " + BattleUI::short_name(*enemy) + "  -  pick a skill");
    }
    EXPECT_TRUE(ui->action_panel()->is_visible()) << "picking a target ends no turn";
    // Bare ground between the two sides: nothing changes.
    h.click(engine::Vec2{576, 600} + offset);
    EXPECT_EQ(ui->current_target_unit(), enemies[0]);
    // A fallen enemy's figure is not picked by hand.
    BattleUnit* last = enemies.back();
    // The place is taken while the enemy still stands, so the tap goes to where its living figure
    // was, whatever its fall does to the drawing.
    const engine::Vec2 at = BattleUI::figure_rect(*last).center();
    last->current_hp = 0;
    last->is_alive = false;
    last->unit_died.emit(last);
    h.click(at);
    EXPECT_EQ(ui->current_target_unit(), enemies[0]);
    // A finger counts as the pointer.
    BattleUnit* second = enemies[1];
    // With just two enemies this is the one that has fallen above, and the touch is left out.
    if (second->is_alive) {
      h.touch(0, BattleUI::figure_rect(*second).center(), true);
      h.touch(0, BattleUI::figure_rect(*second).center(), false);
      EXPECT_EQ(ui->current_target_unit(), second);
    }
  }
  StoryDB::set_story_switched_off(false);
  render::Vfs::shared().unmount(std::string(visuals::StandInPack::MOUNT_NAME));
  battle::BattleReport::clear_pending();
  data::StageDB::current_stage_id = "1-1";
  data::Formation::reset_lanes();
}

// The developers' bench fight (`torlune --benchfight`) for a signed-out player: the six heroes'
// offline copies at the bench's level with their skill-ups, against the wave of six monsters,
// through the windowed run's presentation; nothing of it reaches the save's team.
TEST(BenchFight, SixHeroesFaceSixMonstersAndTheRunPutsTheStageBack) {
  test::TempUserDir dir;
  test::LangScope lang("en");
  backend::Backend::instance().reset();
  data::TeamRoster::register_backend_rules();
  battle::BattleDriver::reset_run_flags();
  // Must come before the battle screen opens: it sets up the stage from which the fight takes its
  // wave, and the next line raises the heroes' copies.
  BenchFight::prepare();
  BenchFight::level_offline_copies();
  {
    BattlePresentation presentation;
    presentation.services().line_up_override = BenchFight::line_up();
    test::HeadlessTree h;
    test::register_seeded_battle(presentation, h.tree, {});
    ASSERT_TRUE(h.tree.change_screen(battle::BattlePrototype::SCENE_NAME));
    h.frame();
    auto* ui = dynamic_cast<BattleUI*>(h.tree.current_screen()->get_node("BattleUI"));
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(h.tree.run_until([ui] { return ui->ally_huds().size() == 6 && ui->enemy_huds().size() == 6; }, 30.0));
    // Allies are compared row by row, so the line-up's order is part of the check. A hero "aiden"
    // would have to appear as the copy "aiden#1".
    for (std::size_t i = 0; i < 6; ++i) {
      const battle::BattleUnit* hero = ui->ally_huds()[i]->bound_unit();
      ASSERT_NE(hero, nullptr);
      EXPECT_EQ(hero->hero_data.copy_id, std::string(BenchFight::HEROES[i]) + "#1");
      EXPECT_EQ(hero->skill_up_levels, (std::array<int, 3>{1, 1, 1})) << hero->hero_data.hero_id;
    }
    std::vector<std::string> monsters;
    for (UnitHUD* row : ui->enemy_huds()) monsters.push_back(row->bound_unit()->hero_data.hero_id);
    // Both lists are sorted because only the make-up of the wave matters here, duplicates
    // included, and not which monster stands where.
    std::sort(monsters.begin(), monsters.end());
    std::vector<std::string> expect(std::begin(BenchFight::MONSTERS), std::end(BenchFight::MONSTERS));
    std::sort(expect.begin(), expect.end());
    EXPECT_EQ(monsters, expect);
    EXPECT_EQ(data::StageDB::current_stage_id, data::StageDB::DUNGEON_ID);
    // Takes the battle screen down while the tree and the presentation still exist, and before the
    // stage is put back by clear().
    h.root().remove_child(h.tree.current_screen()).reset();
  }
  // Looked at before clear(), so a file written during the fight would still be found.
  EXPECT_FALSE(std::filesystem::exists(core::user_path(data::Formation::SAVE_PATH))) << "no team was saved";
  BenchFight::clear();
  EXPECT_EQ(data::StageDB::current_stage_id, "1-1");
  EXPECT_FALSE(data::StageDB::dungeon.level.has_value());
  EXPECT_TRUE(data::StageDB::hp_mult_override.empty());
  battle::BattleReport::clear_pending();
  data::Formation::reset_lanes();
  backend::Backend::instance().reset();
}

}  // namespace
}  // namespace torlune::screens
