#pragma once
// The set-up the road tests share (the adventure road, the tower road, the first lesson): the real
// battle scene on a fixed seed with its presentation, and what a road does in a fight: find the
// scene, its interface, a cutscene and the results; skip the story; turn AUTO on at 4x; and run
// the fight on the manual clock up to its result window.
//
//   struct MyRoad : test::BattleRoadTest {};
//   TEST_F(MyRoad, ...) { install_battle(); ...; auto* result = fight_to_result(battle_ui()); }
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "adventure_fixture.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "data/team_roster.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/kit/results/battle_result_window.hpp"
#include "screens/battle_view/battle_results.hpp"
#include "screens/battle_view/battle_results_host.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/kit/story/dialogue_player.hpp"

namespace torlune::test {

// The presentation is a base made before the fixture's tree, so it outlives the tree.
struct PresentationFirst {
  screens::BattlePresentation presentation;
};

struct BattleRoadTest : PresentationFirst, AdventureTest {
  static constexpr const char* SEED = "11";

  // The real battle scene in place of the fixture's stand-in, its fights on a fixed seed.
  void install_battle() {
    data::TeamRoster::register_backend_rules();
    battle::BattleDriver::reset_run_flags();
    battle::BattlePrototype::Config config;
    presentation.install(config, h.tree);
    config.args = battle::BattleArgs({}, [](std::string_view name) -> std::optional<std::string> {
      if (name == "BATTLE_SEED") return SEED;
      return std::nullopt;
    });
    battle::BattlePrototype::register_screen(h.tree, config);
  }

  battle::BattlePrototype* battle_scene() { return dynamic_cast<battle::BattlePrototype*>(h.tree.current_screen()); }
  screens::BattleUI* battle_ui() {
    auto* scene = battle_scene();
    return scene ? dynamic_cast<screens::BattleUI*>(scene->get_node("BattleUI")) : nullptr;
  }
  // The cutscene now showing in the battle scene, if any.
  screens::DialoguePlayer* cutscene() {
    auto* scene = battle_scene();
    return scene ? scene->find_child<screens::DialoguePlayer>("DialoguePlayer") : nullptr;
  }
  static screens::BattleResults* results_of(screens::BattleUI* ui) {
    auto* host = dynamic_cast<screens::BattleResultsHost*>(&ui->result_host());
    return host ? host->results() : nullptr;
  }

  // Skips the story now showing, scene after scene; `by_button` presses its Skip button as a
  // player would while it shows.
  void skip_story(bool by_button = false) {
    for (int i = 0; i < 8; ++i) {
      h.advance_frames(0.5);
      screens::DialoguePlayer* story = cutscene();
      if (!story) return;
      if (by_button && story->skip_button() && story->skip_button()->is_visible_in_tree()) click(story->skip_button());
      else story->skip();
    }
  }

  // AUTO on and the speed button up to 4x, through their buttons.
  void auto_at_four_times(screens::BattleUI* ui) {
    if (!ui->is_auto_battle()) click(ui->auto_button());
    for (int i = 0; i < 3 && ui->current_speed_idx() < 2; ++i) click(ui->speed_button());
  }

  // Runs the fight on the manual clock to its result window, skipping the story scenes that come
  // after it; null when no window came.
  screens::BattleResultWindow* fight_to_result(screens::BattleUI* ui, bool by_button = false) {
    screens::BattleResults* results = results_of(ui);
    if (!results) return nullptr;
    for (int i = 0; i < 4 && !results->result_window(); ++i) {
      if (!h.tree.run_until([&] { return results->result_window() != nullptr || cutscene() != nullptr; }, 900.0)) break;
      if (!results->result_window()) skip_story(by_button);
    }
    return results->result_window();
  }
};

}  // namespace torlune::test
