// The tower's whole road, offline, on the manual clock: from the lobby's battle menu to the
// tower page, Fight on floor 1, the fight on automatic play at 4x, the won floor's result window
// and "Next floor" pressed twice at once, which starts floor 2 once; and floor 1's voice lines clear
// of the interface.
#include <gtest/gtest.h>

#include <set>

#include "battle_road_fixture.hpp"
#include "battle/battle_prototype.hpp"
#include "data/stage_db.hpp"
#include "data/tower_db.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/modes/tower_page.hpp"
#include "screens/modes/tower_window.hpp"
#include "render/canvas_layer.hpp"
#include "screens/battle_view/unit_hud.hpp"
#include "screens/kit/speech_bubble.hpp"

namespace {

using namespace torlune;

struct TowerRoad : test::BattleRoadTest {
  void TearDown() override {
    data::TowerDb::info = {};
    data::TowerDb::current_floor = 1;
    data::StageDB::dungeon = {};
    BattleRoadTest::TearDown();
  }
};

TEST_F(TowerRoad, FromTheLobbyUpToFloorTwo) {
  auto& f = *this;
  set_offline_stars(chapter_stars(1, 3));  // stage 1-12 opens the tower
  install_battle();
  int battles = 0;
  h.tree.screen_changed.connect(&h.tree.root(), [&](engine::Node*) {
    if (h.tree.current_screen_name() == battle::BattlePrototype::SCENE_NAME) ++battles;
  });

  // Lobby: the BATTLE window's Tower card.
  auto* lobby = f.open<screens::MainLobby>(screens::MainLobby::SCREEN);
  ASSERT_NE(lobby, nullptr);
  lobby->_on_menu_pressed("battle", "");
  h.frame();
  lobby->_open_tower();
  h.advance(0.5);
  h.frame();
  auto* page = dynamic_cast<screens::modes::TowerPage*>(h.tree.current_screen());
  ASSERT_NE(page, nullptr) << h.tree.current_screen_name();
  ASSERT_TRUE(h.tree.run_until([&] { return page->window() && page->window()->builds() >= 2; }, 5.0));
  h.frames(3);
  screens::modes::TowerWindow* window = page->window();
  ASSERT_NE(window->row(1), nullptr);
  ASSERT_NE(window->row(1)->action, nullptr);
  ASSERT_EQ(window->row(1)->action->text(), "Fight");
  f.click(window->row(1)->action);
  h.frames(3);
  ASSERT_NE(battle_scene(), nullptr) << h.tree.current_screen_name() << " " << window->message()->text();
  EXPECT_EQ(data::TowerDb::current_floor, 1);
  EXPECT_EQ(battles, 1);

  skip_story();

  // AUTO at 4x, fast-forwarded on the manual clock.
  h.advance_frames(0.5);
  screens::BattleUI* ui = battle_ui();
  ASSERT_NE(ui, nullptr);
  auto_at_four_times(ui);
  ASSERT_TRUE(ui->is_auto_battle());
  EXPECT_DOUBLE_EQ(h.tree.time_scale(), 4.0);
  ASSERT_NE(results_of(ui), nullptr);
  screens::BattleResultWindow* result = fight_to_result(ui);
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(result->won) << "the offline squad wins floor 1";
  h.advance_frames(1.5);

  // "Next floor" twice before anything answers: one start of floor 2.
  ui::Button* next = nullptr;
  for (auto* b : result->buttons())
    if (b->text() == "Next floor") next = b;
  ASSERT_NE(next, nullptr);
  next->pressed.emit();
  next->pressed.emit();
  h.frames(3);
  ASSERT_NE(battle_scene(), nullptr) << h.tree.current_screen_name();
  EXPECT_EQ(battles, 2) << "one new fight";
  EXPECT_EQ(data::TowerDb::current_floor, 2);
  EXPECT_TRUE(data::StageDB::dungeon.is_tower());
  EXPECT_EQ(data::StageDB::dungeon.tower_floor.value_or(0), 2);
}

// Floor 1 on automatic play at 4x, frame by frame: every voice line that shows (the ultimate's,
// the hurt one) stands clear of the interface drawn over the field (the unit cards, the damage
// meter, the action panel) and of every other line, and inside the screen.
TEST_F(TowerRoad, VoiceLinesOnFloorOneKeepClearOfTheInterface) {
  auto& f = *this;
  set_offline_stars(chapter_stars(1, 3));
  install_battle();
  auto* lobby = f.open<screens::MainLobby>(screens::MainLobby::SCREEN);
  ASSERT_NE(lobby, nullptr);
  lobby->_open_tower();
  h.advance(0.5);
  auto* page = dynamic_cast<screens::modes::TowerPage*>(h.tree.current_screen());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(h.tree.run_until([&] { return page->window() && page->window()->builds() >= 2; }, 5.0));
  h.frames(3);
  f.click(page->window()->row(1)->action);
  h.frames(3);
  skip_story();
  h.advance_frames(0.5);
  screens::BattleUI* ui = battle_ui();
  ASSERT_NE(ui, nullptr);
  auto_at_four_times(ui);
  auto* meter = ui->main_control()->get_node<ui::Control>("BattleMeter");
  ASSERT_NE(meter, nullptr);
  const engine::Rect2 screen{{0, 0}, render::canvas_size(h.tree)};
  int lines = 0;
  std::set<const engine::Node*> seen;
  for (int i = 0; i < 20000 && !results_of(ui)->result_window(); ++i) {
    h.frame();
    std::vector<engine::Rect2> boxes;
    for (engine::Node* n : h.tree.current_screen()->find_children(screens::SpeechBubble::NAME)) {
      auto* box = n->get_node<ui::Control>("Box");
      if (!box) continue;
      if (seen.insert(n).second) ++lines;
      const engine::Rect2 r = box->global_rect();
      SCOPED_TRACE(n->get_parent()->get_parent()->name());
      EXPECT_NEAR(r.intersection(screen).area(), r.area(), 1.0) << "off the screen";
      EXPECT_FALSE(r.intersects(meter->global_rect())) << "under the damage meter";
      for (const auto* rows : {&ui->ally_huds(), &ui->enemy_huds()})
        for (const screens::UnitHUD* card : *rows)
          if (card->is_visible_in_tree()) {
            EXPECT_FALSE(r.intersects(card->global_rect())) << "under a unit card";
          }
      for (const engine::Rect2& other : boxes) EXPECT_FALSE(r.intersects(other)) << "on another line";
      boxes.push_back(r);
    }
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GE(lines, 1) << "the fight had its voice lines";
}

}  // namespace
