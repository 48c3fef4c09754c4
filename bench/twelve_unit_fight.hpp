#pragma once
// The benchmarks' busy fight: twelve units, six heroes against one wave of six monsters, through
// the battle scene with its interface, effects and the drawn stand-in figures, as a windowed run
// shows it.
#include <optional>
#include <string>
#include <vector>

#include "backend/backend.hpp"
#include "battle/battle_args.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "core/log.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "screens/battle_view/battle_display_services.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/battle_view/bench_fight.hpp"
#include "screens/screen_registry.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"

namespace torlune::bench {

// The game's bench fight (screens::BenchFight, what `torlune --benchfight` opens) for a signed-in
// player (no server: nothing is sent) with the six heroes at LEVEL, facing one wave of six
// monsters of the same level (sturdier and softer-hitting, so that the fight lasts), the story
// switched off, automatic play pressed once the squads stand.
class TwelveUnitFight {
 public:
  using Fight = screens::BenchFight;
  static constexpr int LEVEL = Fight::LEVEL;

  TwelveUnitFight() {
    core::set_log_quiet(true);
    auto& be = backend::Backend::instance();
    be.reset();
    data::TeamRoster::register_backend_rules();
    be.set_access_token("bench");
    be.equipment = json::array();
    be.equipment_loaded = true;
    json copies = json::array();
    for (const char* hero : Fight::HEROES)
      copies.push_back({{"id", std::string(hero) + "#1"}, {"hero_id", hero}, {"level", LEVEL},
                        {"skill_ups", json::array({1, 1, 1})}});
    be.set_hero_copies(copies);
    battle::BattleDriver::reset_run_flags();
    screens::StoryDB::set_story_switched_off(true);
    screens::visuals::StandInPack::mount();  // the figures and backdrops a player's game draws
    screens::register_all(h.tree);
    battle::BattlePrototype::Config config;
    _presentation.install(config, h.tree);
    _presentation.services().line_up_override = Fight::line_up();
    config.args = battle::BattleArgs({}, [](std::string_view name) -> std::optional<std::string> {
      if (name == "BATTLE_SEED") return "11";
      return std::nullopt;
    });
    battle::BattlePrototype::register_screen(h.tree, config);
    // Sturdy monsters that hit softly: the twelve stay on the field through the timed frames.
    Fight::prepare();
    h.tree.change_screen(battle::BattlePrototype::SCENE_NAME);
  }
  ~TwelveUnitFight() {
    h.tree.change_screen("StartScreen");
    h.tree.advance(0.0);
    Fight::clear();
    backend::Backend::instance().reset();
    core::set_log_quiet(false);
  }
  battle::BattlePrototype* scene() { return dynamic_cast<battle::BattlePrototype*>(h.tree.current_screen()); }
  void press_auto() {
    auto* ui = scene() ? dynamic_cast<screens::BattleUI*>(scene()->get_node("BattleUI")) : nullptr;
    if (ui && !ui->is_auto_battle()) ui->auto_button()->pressed.emit();
  }
  int units_standing() {
    int n = 0;
    if (auto* s = scene())
      for (const auto* squad : {&s->driver().player_squad, &s->driver().enemy_squad})
        for (const battle::BattleUnit* u : *squad) n += u->current_hp > 0 ? 1 : 0;
    return n;
  }

 private:
  screens::BattlePresentation _presentation;  // outlives the tree's scenes

 public:
  test::HeadlessTree h;
};

}  // namespace torlune::bench
