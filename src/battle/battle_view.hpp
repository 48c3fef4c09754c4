#pragma once
// What the battle driver calls of the in-battle interface: squads and bars, wave and turn lines,
// the skill panel, automatic play and speed, the arena overlay and the result windows. The real
// interface lives with the screens; headless runs use NullBattleView.
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "engine/signal.hpp"

namespace torlune::battle {

class BattleUnit;

class BattleView {
 public:
  virtual ~BattleView() = default;

  virtual void setup_battle_squads(const std::vector<BattleUnit*>& heroes, const std::vector<BattleUnit*>& enemies) {}
  virtual void show_wave_banner(std::string_view stage_text, int wave, int wave_count) {}
  virtual void setup_stage_buttons(std::string_view next_stage_id) {}
  virtual void apply_saved_settings() {}
  virtual void apply_repeat_settings() {}
  virtual void force_auto_off() {}
  // Switches automatic play on when it is off and announces it (the training lab's fight).
  virtual void force_auto_on() {}
  // Shows the system buttons (speed, automatic play, leave) as the current state has them.
  virtual void refresh_system_buttons() {}
  struct ArenaSide {
    std::vector<BattleUnit*> units;
    std::string name;
    int power = 0;
    std::string avatar;
  };
  virtual void show_arena_hud(const ArenaSide& left, const ArenaSide& right) {}
  virtual void show_player_turn(BattleUnit& hero) {}
  virtual void show_enemy_turn(BattleUnit& unit) {}
  virtual void show_action(BattleUnit& unit, int skill_slot) {}
  virtual void set_turn_count(int round) {}
  virtual void set_wb_damage(long long total) {}
  virtual void hide_action_panel() {}
  virtual bool is_auto_battle() const { return true; }
  virtual BattleUnit* current_target_unit() const { return nullptr; }

  // Whether result windows are shown at all (a headless run shows none: no meter rows are built).
  virtual bool shows_results() const { return true; }
  // Result windows; rewards and results are the server's maps, meter rows the battle's.
  virtual void show_battle_result(bool won, const json& rewards, int stars, const std::vector<json>& hero_rows,
                                  const std::vector<json>& enemy_rows) {}
  virtual void show_prologue_result(bool won) {}
  virtual void show_dungeon_result(bool won, const json& result, const std::vector<json>& hero_rows,
                                   const std::vector<json>& enemy_rows) {}
  virtual void show_tower_result(bool won, const json& rewards, int floor, const std::vector<json>& hero_rows,
                                 const std::vector<json>& enemy_rows) {}
  virtual void show_world_boss_result(const json& result, long long total_damage,
                                      const std::vector<json>& hero_rows, const std::vector<json>& enemy_rows) {}
  virtual void show_arena_result(bool won, const json& report, const std::vector<json>& hero_rows,
                                 const std::vector<json>& enemy_rows) {}
  virtual void show_repeat_summary(const json& rewards, int done, int planned, std::string_view stop_reason) {}
  // A message in the open result window (nothing when none is open or it shows no messages).
  virtual void say_in_result(std::string_view text) {}

  // The player pressed a skill (target may be null for skills that need none).
  engine::Signal<int, BattleUnit*> skill_action_selected;
  engine::Signal<bool> auto_battle_toggled;
};

class NullBattleView final : public BattleView {
 public:
  bool shows_results() const override { return false; }
};

}  // namespace torlune::battle
