// The whole road, offline, on the manual clock: from the lobby's Adventure card to the world
// map, chapter 1, stage 1-1's window, the fight on automatic play at 4x, the result window and
// "Next stage"; the next fight is left for the stage map, where 1-2 now carries the halo and
// opens its own window.
#include <gtest/gtest.h>

#include "battle_road_fixture.hpp"
#include "data/stage_db.hpp"
#include "screens/battle_view/battle_leave.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "ui/gui.hpp"

namespace {

using namespace torlune;

struct AdventureRoad : test::BattleRoadTest {};

TEST_F(AdventureRoad, FromTheLobbyToTheNextStagesWindow) {
  auto& f = *this;
  install_battle();  // replaces the fixture's stand-in

  // Lobby: the BATTLE window's Adventure card (no chapter chosen yet: the world map).
  auto* lobby = f.open<screens::MainLobby>(screens::MainLobby::SCREEN);
  ASSERT_NE(lobby, nullptr);
  lobby->_on_menu_pressed("battle", "");
  h.frame();
  auto* card = dynamic_cast<ui::Control*>(h.tree.get_first_node_in_group("tut_card_adventure"));
  ASSERT_NE(card, nullptr);
  f.click(card);
  h.advance(0.5);
  h.frame();
  auto* world = dynamic_cast<screens::WorldMap*>(h.tree.current_screen());
  ASSERT_NE(world, nullptr) << h.tree.current_screen_name();

  // Chapter 1.
  h.advance(0.4);
  f.click(world->plate(1));
  h.advance(0.4);
  h.frame();
  auto* map = dynamic_cast<screens::StageSelect*>(h.tree.current_screen());
  ASSERT_NE(map, nullptr) << h.tree.current_screen_name();
  EXPECT_EQ(map->chapter(), 1);
  h.advance(0.4);

  // 1-1's window and Start.
  f.click(map->medal("1-1"));
  ASSERT_NE(map->popup(), nullptr);
  EXPECT_EQ(map->popup()->stage_id, "1-1");
  f.click(map->popup()->start_button());
  h.advance(0.4);
  h.frame();
  ASSERT_NE(battle_scene(), nullptr) << h.tree.current_screen_name();
  EXPECT_EQ(data::StageDB::current_stage_id, "1-1");

  // The story before the fight is skipped as a player would (its Skip button).
  skip_story(true);
  ASSERT_EQ(cutscene(), nullptr);

  // The fight on AUTO at 4x, fast-forwarded on the manual clock.
  h.advance_frames(0.5);
  screens::BattleUI* ui = battle_ui();
  ASSERT_NE(ui, nullptr);
  auto_at_four_times(ui);
  {
    auto* at = ui::Gui::of(h.tree).control_at(ui->auto_button()->global_rect().center());
    ASSERT_TRUE(ui->is_auto_battle()) << (at ? at->get_path() : std::string("nothing")) << " visible "
                                      << ui->auto_button()->is_visible_in_tree();
  }
  ASSERT_EQ(ui->current_speed_idx(), 2) << "the speed button answers: "
                                          << (ui::Gui::of(h.tree).control_at(ui->speed_button()->global_rect().center())
                                                  ? ui::Gui::of(h.tree).control_at(ui->speed_button()->global_rect().center())->get_path()
                                                  : std::string("nothing"));
  EXPECT_DOUBLE_EQ(h.tree.time_scale(), 4.0);
  ASSERT_NE(results_of(ui), nullptr);
  // Story scenes after the win are skipped too.
  screens::BattleResultWindow* window = fight_to_result(ui, true);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->won) << "the offline squad wins 1-1";
  h.advance_frames(1.5);

  // "Next stage  1-2" starts the next fight at once.
  ui::Button* next = nullptr;
  for (auto* b : window->buttons())
    if (b->text() == "Next stage  1-2") next = b;
  ASSERT_NE(next, nullptr);
  f.click(next);
  h.frames(3);
  ASSERT_NE(battle_scene(), nullptr);
  EXPECT_EQ(data::StageDB::current_stage_id, "1-2");
  EXPECT_GE(data::StageProgress::stars("1-1"), 1) << "the win was recorded";

  // Leaving that fight returns to the stage map, where 1-2 is the current stage.
  skip_story(true);
  ui = battle_ui();
  ASSERT_NE(ui, nullptr);
  f.escape();
  h.frame();
  screens::BattleResults* results = results_of(ui);
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(results->leave_dialog_shown());
  f.click(results->leave()->leave_button());
  h.advance(0.5);
  h.frames(2);
  map = dynamic_cast<screens::StageSelect*>(h.tree.current_screen());
  ASSERT_NE(map, nullptr) << h.tree.current_screen_name();
  EXPECT_TRUE(map->medal("1-2")->current);
  h.advance(0.4);
  f.click(map->medal("1-2"));
  ASSERT_NE(map->popup(), nullptr);
  EXPECT_EQ(map->popup()->stage_id, "1-2");
  EXPECT_EQ(map->popup()->title()->text().substr(0, 10), "STAGE 1-2 ");
}

}  // namespace
