// The team editor over the hero page through the GL back end, in English and Thai at the
// reference size and full HD, with its team bonus dialog; no team art ships, so the figures are
// the stand-in pack's and the panels their drawn frames. Each picture goes to
// $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "battle/battle_args.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/battle_report.hpp"
#include "data/formation.hpp"
#include "data/stage_db.hpp"
#include "lang_scope.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/battle_view/formation_screen.hpp"
#include "screens/kit/story/story_db.hpp"
#include "test_dir.hpp"
#include "ui/theme.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/kit/team/team_screen.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/game_fonts_scope.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::HeroPage;
using screens::TeamScreen;
using services::Lang;

struct TeamEditorGl : test::UiGlTest {
  test::BackendScope scope;

  // Clears the font resolver and the language source, which are set globally and would otherwise
  // carry over into later tests. The formation test also calls this by hand, so it has to bear
  // running more than once on one fixture.
  void TearDown() override {
    ui::set_font_role_resolver(nullptr);
    Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }

  // Takes both languages' pictures at one size, or none if no window opens. An ASSERT that fails
  // leaves this method only, and needs it to return void.
  void shoot(int w, int h) {
    if (!open_window(w, h)) return;
    ui::set_font_role_resolver([](std::string_view role) { return services::UIFonts::role(role); });
    screens::visuals::StandInPack::mount();
    json copies = json::array();
    const std::pair<const char*, int> rows[] = {{"aiden#1", 30}, {"lumi#1", 28},   {"raina#1", 25}, {"vesper#1", 24},
                                                {"sylvara#1", 22}, {"orrin#1", 20}, {"stella#1", 12}, {"mira#1", 9},
                                                {"aiden#2", 5}};
    json heroes = json::array();
    // The hero id is the copy id up to the #, so aiden#1 and aiden#2 both give aiden: nine copies
    // of eight heroes, with aiden twice in the heroes list.
    for (const auto& [id, level] : rows) {
      const std::string copy = id;
      copies.push_back({{"id", copy}, {"hero_id", copy.substr(0, copy.find('#'))}, {"level", level}});
      heroes.push_back({{"hero_id", copy.substr(0, copy.find('#'))}});
    }
    scope.sign_in({{"player", {{"gold", 4200}}}, {"heroes", heroes}}, copies);
    scope.backend().equipment_loaded = true;
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      // The lambda holds its own copy of lang, because the source stays set after this pass ends,
      // until the next pass or TearDown replaces it.
      Lang::set_source([lang] { return lang; });
      test::HeadlessTree tree;
      render::set_canvas_size(tree.tree, {float(w), float(h)});
      tree.tree.register_screen(HeroPage::SCREEN, [] { return std::make_unique<HeroPage>(); });
      ASSERT_TRUE(tree.tree.change_screen(HeroPage::SCREEN));
      tree.frames(3);
      auto* page = dynamic_cast<HeroPage*>(tree.tree.current_screen());
      ASSERT_NE(page, nullptr);
      page->_open_main_team();
      tree.frames(2);
      auto* editor = dynamic_cast<TeamScreen*>(page->team_window());
      ASSERT_NE(editor, nullptr);
      // Takes the first entry of the assignment, so _open_main_team must have placed at least one
      // hero.
      editor->_on_field_clicked(editor->assignment().begin()->first);
      editor->_on_roster_pressed("stella#1");  // a full team: the message line shows
      tree.advance(0.3);
      tree.frames(2);
      const std::string tail = "_" + lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
      save_artifact(render(tree.tree), "team_editor" + tail);
      editor->_open_bonus();
      tree.frames(2);
      save_artifact(render(tree.tree), "team_editor_bonus" + tail);
    }
  }
};

TEST_F(TeamEditorGl, AtTheReferenceSize) { shoot(1152, 648); }
TEST_F(TeamEditorGl, AtFullHd) { shoot(1920, 1080); }

// Stage 1-4 with the formation screen switched on, before the fight and with a hero selected.
TEST_F(TeamEditorGl, FormationScreenOverStageOneFour) {
  struct Case {
    int w, h;
    const char* lang;
  };
  const Case cases[] = {{1152, 648, "en"}, {1152, 648, "th"}, {1920, 1080, "en"}, {1920, 1080, "th"}};
  test::GameFontsScope fonts;
  // Both switches are static and outlast the test, so the lines after the loop put them back.
  battle::BattleDriver::FORMATION_SCREEN_ENABLED = true;
  screens::StoryDB::set_story_switched_off(true);
  for (const Case& c : cases) {
    const std::string name = std::string(c.lang) + "_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
    SCOPED_TRACE(name);
    // Uses break and not return, so that the switches set above are still put back after the loop.
    if (!open_window(c.w, c.h)) break;
    screens::visuals::StandInPack::mount();
    test::TempUserDir dir;
    test::LangScope lang(c.lang);
    backend::Backend::instance().reset();
    data::TeamRoster::register_backend_rules();
    battle::BattleDriver::reset_run_flags();
    {
      // Declared before the tree so that it is destroyed after it, as the tree's screen is built
      // from the config this object was installed into.
      screens::BattlePresentation presentation;
      test::HeadlessTree h;
      render::set_canvas_size(h.tree, {float(c.w), float(c.h)});
      battle::BattlePrototype::Config config;
      presentation.install(config, h.tree);
      // The lookup gives the same answer whatever name it is asked for, so values read through it
      // are the same on each run.
      config.args = battle::BattleArgs({"--stage=1-4"}, [](std::string_view) -> std::optional<std::string> { return "11"; });
      battle::BattlePrototype::register_screen(h.tree, config);
      ASSERT_TRUE(h.tree.change_screen(battle::BattlePrototype::SCENE_NAME));
      h.advance_frames(1.0);
      auto* screen = h.tree.current_screen()->find_child<screens::FormationScreen>("FormationScreen", false);
      ASSERT_NE(screen, nullptr);
      save_artifact(render(h.tree), "formation_screen_" + name);
      // The click takes the first entry of the assignment and the hover the last, so with two or
      // more heroes placed they fall on different ones.
      screen->_on_slot_clicked(screen->assignment.begin()->second);
      screen->_set_hover(screen->assignment.rbegin()->second);
      h.frames(2);
      save_artifact(render(h.tree), "formation_screen_selected_" + name);
      h.frame();
    }
    // The stage, the lanes and the pending report are static state; resetting them lets the next
    // case start from the same point.
    battle::BattleReport::clear_pending();
    data::StageDB::current_stage_id = "1-1";
    data::Formation::reset_lanes();
    // Run by hand so that the next size opens on a fixture already torn down; gtest calls it once
    // more when the body ends.
    TearDown();
  }
  battle::BattleDriver::FORMATION_SCREEN_ENABLED = false;
  screens::StoryDB::set_story_switched_off(false);
}

}  // namespace
