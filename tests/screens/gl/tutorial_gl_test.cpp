// The tutorial's overlay through the GL back end (the veil's shader cuts the hole), over the
// lobby's Adventure card, the world map, the stage map and the hero page (the first lesson's steps
// and the gear lesson's), and the lobby with Orlu
// in the corner and Orlu's guide open, in English and Thai at the design size and at full HD; the
// first fight's steps; a lesson's completion on the hero page. Each picture is written to
// $TORLUNE_TEST_ARTIFACTS to be looked at; the lesson's message line, Orlu's invitation and the
// fight under the lesson's panel are checked for pieces drawn over each other
// (tests/support/ui/picture_check.hpp).
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "seeded_battle.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/adventure/stage_select.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/screen_registry.hpp"
#include "screens/tutorial/orlu_guide.hpp"
#include "screens/tutorial/orlu_helper.hpp"
#include "screens/tutorial_install.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/screen_gl_test.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::tutorial::TutorialManager;
using services::Lang;

double luminance(const render::Image& img, engine::Rect2 r) {
  double sum = 0;
  int n = 0;
  for (int y = int(r.position.y); y < int(r.end().y); y += 2)
    for (int x = int(r.position.x); x < int(r.end().x); x += 2) {
      const auto p = img.pixel(x, y);
      sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b, ++n;
    }
  return n ? sum / n : 0;
}

struct TutorialGl : test::ScreenGlTest {
  void SetUp() override {
    ScreenGlTest::SetUp();
    screens::visuals::StandInPack::mount();
  }

  void shoot_all(int w, int h) {
    if (!open_window(w, h)) return;
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      test::BackendScope scope;
      Lang::set_source([lang] { return lang; });
      test::HeadlessTree t;
      render::set_canvas_size(t.tree, {float(w), float(h)});
      screens::register_all(t.tree);
      screens::tutorial::install(scope.backend(), false, {});
      auto* host = t.add<test::BackendTestHost>();
      scope.backend().start(*host);
      TutorialManager* tut = TutorialManager::of(scope.backend());
      ASSERT_NE(tut, nullptr);
      tut->start_lesson("basics");  // every step of the first lesson may show
      const std::string tag = lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";

      // The lobby's BATTLE window with the hole over the Adventure card.
      ASSERT_TRUE(t.tree.change_screen(screens::MainLobby::SCREEN));
      t.frame();
      auto* lobby = dynamic_cast<screens::MainLobby*>(t.tree.current_screen());
      ASSERT_NE(lobby, nullptr);
      lobby->_on_menu_pressed("battle", "");
      t.advance_frames(0.8);
      tut->_show(tut->_step_by_id("pick_adventure"), false);
      t.advance_frames(0.3);
      ASSERT_TRUE(tut->hole().has_area());
      const render::Image card = render(t.tree);
      save_artifact(card, "tutorial_lobby_adventure_card_" + tag);
      expect_clean_picture(t.tree, "adventure card " + tag);  // the arrow keeps off the card's words
      // The hole shows the card as it is; the veil darkens the rest.
      const engine::Rect2 hole = tut->hole();
      const engine::Rect2 corner{{4, 4}, {60, 40}};
      EXPECT_LT(luminance(card, corner), 80.0);
      EXPECT_GT(luminance(card, hole.grow(-8)), luminance(card, corner));
      tut->_open_skip_box();
      t.advance_frames(0.2);
      save_artifact(render(t.tree), "tutorial_skip_box_" + tag);
      expect_clean_picture(t.tree, "skip box " + tag);
      tut->_hide();

      const std::pair<const char*, const char*> shots[] = {
          {"lobby/WorldMap", "pick_chapter"}, {"lobby/StageSelect", "pick_stage"}, {"lobby/StageSelect", "press_start"},
          {"lobby/HeroPage", "level_up"},     {"lobby/HeroPage", "g_tab"},          {"lobby/HeroPage", "g_forge"}};
      for (const auto& [screen, id] : shots) {
        if (std::string_view(id) == "g_tab") tut->start_lesson("gear");
        t.tree.set_global("stage_map_chapter", 1);
        ASSERT_TRUE(t.tree.change_screen(screen));
        t.frame();
        t.advance_frames(0.8);
        // The stage window of 1-1, where the first fight starts.
        if (auto* map = dynamic_cast<screens::StageSelect*>(t.tree.current_screen());
            map && std::string_view(id) == "press_start") {
          map->_on_medal_pressed(map->medal("1-1"));
          t.advance_frames(0.8);
        }
        tut->_show(tut->_step_by_id(id), false);
        t.advance_frames(0.3);
        EXPECT_TRUE(tut->overlay()->is_visible()) << id;
        save_artifact(render(t.tree), std::string("tutorial_") + id + "_" + tag);
        expect_clean_picture(t.tree, std::string(id) + " " + tag);
        tut->_hide();
      }

      // The gear lesson completes on the hero page: its message line keeps off the page's title
      // and top row.
      tut->_complete_lesson("gear");
      t.advance_frames(0.4);
      save_artifact(render(t.tree), "tutorial_lesson_complete_" + tag);
      expect_clean_picture(t.tree, "lesson complete " + tag);

      // The first lesson's welcome in the lobby: Orlu's invitation waits while Orlu speaks there.
      tut->start_lesson("basics");
      ASSERT_TRUE(t.tree.change_screen(screens::MainLobby::SCREEN));
      t.frame();
      t.advance_frames(3.6);
      EXPECT_EQ(tut->active().id, "lobby_welcome");
      auto* helper = t.tree.current_screen()->find_child<screens::tutorial::OrluHelper>("OrluHelper");
      ASSERT_NE(helper, nullptr);
      EXPECT_FALSE(helper->_bubble_drawn()) << "no invitation over a lesson that runs";
      save_artifact(render(t.tree), "tutorial_lobby_welcome_" + tag);
      expect_clean_picture(t.tree, "lobby welcome " + tag);

      // The lobby with Orlu and the first invitation, then the guide (the lesson rests meanwhile).
      tut->_skip_now();
      ASSERT_TRUE(t.tree.change_screen(screens::MainLobby::SCREEN));
      t.frame();
      t.advance_frames(3.6);
      save_artifact(render(t.tree), "tutorial_lobby_orlu_" + tag);
      expect_clean_picture(t.tree, "lobby with Orlu " + tag);  // the invitation keeps off the currency panel
      ASSERT_NE(screens::tutorial::OrluGuide::open(dynamic_cast<ui::Control*>(t.tree.current_screen())), nullptr);
      t.advance_frames(0.4);
      save_artifact(render(t.tree), "tutorial_orlu_guide_" + tag);
      expect_clean_picture(t.tree, "Orlu's guide " + tag);
      host->queue_free();
      t.frame();
    }
  }
};

// The first lesson's practice fight: the phase label's step (the fight held) and Skill 1's step,
// in both languages at the design size and at full HD. The lesson's panel and arrow keep off the
// turn line and the wave label.
TEST_F(TutorialGl, ThePracticeFightsSteps) {
  for (const auto& [w, h] : {std::pair{1152, 648}, std::pair{1920, 1080}}) {
    if (!open_window(w, h)) GTEST_SKIP() << "no GL context";
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      screens::BattlePresentation presentation;  // outlives the tree
      test::BackendScope scope;
      Lang::set_source([lang] { return lang; });
      data::TeamRoster::register_backend_rules();
      battle::BattleDriver::reset_run_flags();
      test::HeadlessTree t;
      render::set_canvas_size(t.tree, {float(w), float(h)});
      screens::register_all(t.tree);
      test::register_seeded_battle(presentation, t.tree, {});
      screens::tutorial::install(scope.backend(), false, {});
      auto* host = t.add<test::BackendTestHost>();
      scope.backend().start(*host);
      TutorialManager* tut = TutorialManager::of(scope.backend());
      ASSERT_NE(tut, nullptr);
      tut->start_lesson("basics");
      data::StageDB::current_stage_id = "1-1";
      ASSERT_TRUE(t.tree.change_screen(battle::BattlePrototype::SCENE_NAME));
      const std::string tag = lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
      for (const char* id : {"battle_intro", "first_skill"}) {
        for (int i = 0; i < 400 && !(tut->active().id == id && tut->overlay()->is_visible()); ++i) t.advance(0.05);
        ASSERT_EQ(tut->active().id, id);
        t.advance_frames(0.3);
        save_artifact(render(t.tree, render::Color::rgba8(0, 0, 0)), std::string("tutorial_") + id + "_" + tag);
        expect_clean_picture(t.tree, std::string(id) + " " + tag);
        const engine::Rect2 panel = tut->panel()->global_rect();
        auto* ui = dynamic_cast<screens::BattleUI*>(t.tree.current_screen()->get_node("BattleUI"));
        ASSERT_NE(ui, nullptr);
        EXPECT_FALSE(panel.intersects(ui->wave_label()->global_rect())) << id;
        tut->_advance();
      }
      host->queue_free();
      t.frame();
    }
    TearDown();
  }
  data::StageDB::current_stage_id = "1-1";
}

TEST_F(TutorialGl, AtTheDesignSize) { shoot_all(1152, 648); }
TEST_F(TutorialGl, AtFullHd) { shoot_all(1920, 1080); }

}  // namespace
