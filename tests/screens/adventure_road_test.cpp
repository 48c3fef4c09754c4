// The whole road, offline, on the manual clock: from the lobby's Adventure card to the world
// map, chapter 1, stage 1-1's window, the fight on automatic play at 4x, the result window and
// "Next stage"; the next fight is left for the stage map, where 1-2 now carries the halo and
// opens its own window.
#include <gtest/gtest.h>

#include "adventure_fixture.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "screens/battle_view/battle_leave.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/battle_view/battle_result_window.hpp"
#include "screens/battle_view/battle_results.hpp"
#include "screens/battle_view/battle_results_host.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/story/dialogue_player.hpp"
#include "ui/gui.hpp"

namespace {

using namespace torlune;

// The presentation is a base made before the fixture's tree, so it outlives the tree.
struct PresentationFirst {
  screens::BattlePresentation presentation;
};
struct AdventureRoad : PresentationFirst, test::AdventureTest {};

battle::BattlePrototype* battle_scene(test::HeadlessTree& h) {
  return dynamic_cast<battle::BattlePrototype*>(h.tree.current_screen());
}

screens::BattleUI* battle_ui(test::HeadlessTree& h) {
  auto* scene = battle_scene(h);
  return scene ? dynamic_cast<screens::BattleUI*>(scene->get_node("BattleUI")) : nullptr;
}

// The cutscene now showing in the battle scene, if any.
screens::DialoguePlayer* cutscene(test::HeadlessTree& h) {
  auto* scene = battle_scene(h);
  return scene ? scene->find_child<screens::DialoguePlayer>("DialoguePlayer") : nullptr;
}

screens::BattleResults* results_of(screens::BattleUI* ui) {
  auto* host = dynamic_cast<screens::BattleResultsHost*>(&ui->result_host());
  return host ? host->results() : nullptr;
}

TEST_F(AdventureRoad, FromTheLobbyToTheNextStagesWindow) {
  auto& f = *this;
  data::TeamRoster::register_backend_rules();
  battle::BattleDriver::reset_run_flags();
  battle::BattlePrototype::Config config;
  presentation.install(config, h.tree);
  config.args = battle::BattleArgs({}, [](std::string_view name) -> std::optional<std::string> {
    if (name == "BATTLE_SEED") return "11";
    return std::nullopt;
  });
  battle::BattlePrototype::register_screen(h.tree, config);  // replaces the fixture's stand-in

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
  ASSERT_NE(battle_scene(h), nullptr) << h.tree.current_screen_name();
  EXPECT_EQ(data::StageDB::current_stage_id, "1-1");

  // The story before the fight is skipped as a player would (its Skip button).
  const auto skip_story = [&] {
    for (int i = 0; i < 8; ++i) {
      h.advance_frames(0.5);
      screens::DialoguePlayer* story = cutscene(h);
      if (!story) return;
      if (story->skip_button() && story->skip_button()->is_visible_in_tree()) f.click(story->skip_button());
      else story->skip();
    }
  };
  skip_story();
  ASSERT_EQ(cutscene(h), nullptr);

  // The fight on AUTO at 4x, fast-forwarded on the manual clock.
  h.advance_frames(0.5);
  screens::BattleUI* ui = battle_ui(h);
  ASSERT_NE(ui, nullptr);
  if (!ui->is_auto_battle()) f.click(ui->auto_button());
  for (int i = 0; i < 3 && ui->current_speed_idx() < 2; ++i) f.click(ui->speed_button());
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
  screens::BattleResults* results = results_of(ui);
  ASSERT_NE(results, nullptr);
  // Story scenes after the win are skipped too.
  for (int i = 0; i < 4 && !results->result_window(); ++i) {
    ASSERT_TRUE(h.tree.run_until([&] { return results->result_window() != nullptr || cutscene(h) != nullptr; }, 900.0));
    if (!results->result_window()) skip_story();
  }
  ASSERT_NE(results->result_window(), nullptr);
  screens::BattleResultWindow* window = results->result_window();
  ASSERT_TRUE(window->won) << "the offline squad wins 1-1";
  h.advance_frames(1.5);

  // "Next stage  1-2" starts the next fight at once.
  ui::Button* next = nullptr;
  for (auto* b : window->buttons())
    if (b->text() == "Next stage  1-2") next = b;
  ASSERT_NE(next, nullptr);
  f.click(next);
  h.frames(3);
  ASSERT_NE(battle_scene(h), nullptr);
  EXPECT_EQ(data::StageDB::current_stage_id, "1-2");
  EXPECT_GE(data::StageProgress::stars("1-1"), 1) << "the win was recorded";

  // Leaving that fight returns to the stage map, where 1-2 is the current stage.
  skip_story();
  ui = battle_ui(h);
  ASSERT_NE(ui, nullptr);
  f.escape();
  h.frame();
  results = results_of(ui);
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
