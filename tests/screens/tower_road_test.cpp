// The tower's whole road, offline, on the manual clock: from the lobby's battle menu to the
// tower page, Fight on floor 1, the fight on automatic play at 4x, the won floor's result window
// and "Next floor" pressed twice at once, which starts floor 2 once.
#include <gtest/gtest.h>

#include "adventure_fixture.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "data/tower_db.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/battle_view/battle_result_window.hpp"
#include "screens/battle_view/battle_results.hpp"
#include "screens/battle_view/battle_results_host.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/modes/tower_page.hpp"
#include "screens/modes/tower_window.hpp"
#include "screens/story/dialogue_player.hpp"

namespace {

using namespace torlune;

struct PresentationFirst {
  screens::BattlePresentation presentation;
};
struct TowerRoad : PresentationFirst, test::AdventureTest {
  void TearDown() override {
    data::TowerDb::info = {};
    data::TowerDb::current_floor = 1;
    data::StageDB::dungeon = {};
    AdventureTest::TearDown();
  }
};

battle::BattlePrototype* battle_scene(test::HeadlessTree& h) {
  return dynamic_cast<battle::BattlePrototype*>(h.tree.current_screen());
}
screens::BattleUI* battle_ui(test::HeadlessTree& h) {
  auto* scene = battle_scene(h);
  return scene ? dynamic_cast<screens::BattleUI*>(scene->get_node("BattleUI")) : nullptr;
}
screens::DialoguePlayer* cutscene(test::HeadlessTree& h) {
  auto* scene = battle_scene(h);
  return scene ? scene->find_child<screens::DialoguePlayer>("DialoguePlayer") : nullptr;
}
screens::BattleResults* results_of(screens::BattleUI* ui) {
  auto* host = dynamic_cast<screens::BattleResultsHost*>(&ui->result_host());
  return host ? host->results() : nullptr;
}

TEST_F(TowerRoad, FromTheLobbyUpToFloorTwo) {
  auto& f = *this;
  set_offline_stars(chapter_stars(1, 3));  // stage 1-12 opens the tower
  data::TeamRoster::register_backend_rules();
  battle::BattleDriver::reset_run_flags();
  battle::BattlePrototype::Config config;
  presentation.install(config, h.tree);
  config.args = battle::BattleArgs({}, [](std::string_view name) -> std::optional<std::string> {
    if (name == "BATTLE_SEED") return "11";
    return std::nullopt;
  });
  battle::BattlePrototype::register_screen(h.tree, config);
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
  ASSERT_NE(battle_scene(h), nullptr) << h.tree.current_screen_name() << " " << window->message()->text();
  EXPECT_EQ(data::TowerDb::current_floor, 1);
  EXPECT_EQ(battles, 1);

  const auto skip_story = [&] {
    for (int i = 0; i < 8; ++i) {
      h.advance_frames(0.5);
      screens::DialoguePlayer* story = cutscene(h);
      if (!story) return;
      story->skip();
    }
  };
  skip_story();

  // AUTO at 4x, fast-forwarded on the manual clock.
  h.advance_frames(0.5);
  screens::BattleUI* ui = battle_ui(h);
  ASSERT_NE(ui, nullptr);
  if (!ui->is_auto_battle()) f.click(ui->auto_button());
  for (int i = 0; i < 3 && ui->current_speed_idx() < 2; ++i) f.click(ui->speed_button());
  ASSERT_TRUE(ui->is_auto_battle());
  EXPECT_DOUBLE_EQ(h.tree.time_scale(), 4.0);
  screens::BattleResults* results = results_of(ui);
  ASSERT_NE(results, nullptr);
  for (int i = 0; i < 4 && !results->result_window(); ++i) {
    ASSERT_TRUE(h.tree.run_until([&] { return results->result_window() != nullptr || cutscene(h) != nullptr; }, 900.0));
    if (!results->result_window()) skip_story();
  }
  screens::BattleResultWindow* result = results->result_window();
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
  ASSERT_NE(battle_scene(h), nullptr) << h.tree.current_screen_name();
  EXPECT_EQ(battles, 2) << "one new fight";
  EXPECT_EQ(data::TowerDb::current_floor, 2);
  EXPECT_TRUE(data::StageDB::dungeon.is_tower());
  EXPECT_EQ(data::StageDB::dungeon.tower_floor.value_or(0), 2);
}

}  // namespace
