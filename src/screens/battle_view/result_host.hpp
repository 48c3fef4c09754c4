#pragma once
// ResultHost: the end of a fight and the ways out of it, as BattleUI reaches them: the stage
// buttons, one result window per mode, messages in the open window, the leave dialog and leaving.
// BattleUI does the common start of every result (panel and info line hidden, speed back to 1x)
// and forwards the rest here; the default host shows nothing and leaves nowhere.
#include <string_view>
#include <vector>

#include "core/json.hpp"

namespace torlune::screens {

class BattleUI;

class ResultHost {
 public:
  virtual ~ResultHost() = default;

  // Once, when the host joins a built interface: the leave button and dialog go into
  // `ui.main_control()` here.
  virtual void attach(BattleUI& ui) {}

  virtual void setup_stage_buttons(BattleUI& ui, std::string_view next_stage_id) {}
  virtual void show_battle_result(BattleUI& ui, bool won, const json& rewards, int stars,
                                  const std::vector<json>& hero_rows, const std::vector<json>& enemy_rows) {}
  virtual void show_prologue_result(BattleUI& ui, bool won) {}
  virtual void show_dungeon_result(BattleUI& ui, bool won, const json& result, const std::vector<json>& hero_rows,
                                   const std::vector<json>& enemy_rows) {}
  virtual void show_tower_result(BattleUI& ui, bool won, const json& rewards, int floor,
                                 const std::vector<json>& hero_rows, const std::vector<json>& enemy_rows) {}
  virtual void show_world_boss_result(BattleUI& ui, const json& result, long long total_damage,
                                      const std::vector<json>& hero_rows, const std::vector<json>& enemy_rows) {}
  virtual void show_arena_result(BattleUI& ui, bool won, const json& report, const std::vector<json>& hero_rows,
                                 const std::vector<json>& enemy_rows) {}
  virtual void show_repeat_summary(BattleUI& ui, const json& rewards, int done, int planned,
                                   std::string_view stop_reason) {}
  virtual void say_in_result(BattleUI& ui, std::string_view text) {}

  // Whether a result window is open (Esc then leaves the battle).
  virtual bool has_result_window() const { return false; }
  // Whether the leave dialog shows (the skill and AUTO keys are ignored then).
  virtual bool leave_dialog_shown() const { return false; }
  // Esc: leaves while a result window is open, else opens or closes the leave dialog. Each
  // answers whether it did anything (the key is then taken).
  virtual bool leave_battle(BattleUI& ui) { return false; }
  virtual bool toggle_leave_dialog(BattleUI& ui) { return false; }
};

}  // namespace torlune::screens
