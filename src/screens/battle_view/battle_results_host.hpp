#pragma once
// The result host of the game: the interface's results and ways out are BattleResults, placed in
// the interface's MainControl when the host joins it. Its hooks reach back into the interface
// (the info line, the arena overlay); the common start of a result has run in BattleUI already.
#include "engine/node_ref.hpp"
#include "screens/battle_view/battle_results.hpp"
#include "screens/battle_view/result_host.hpp"

namespace torlune::screens {

class BattleResultsHost final : public ResultHost {
 public:
  void attach(BattleUI& ui) override;
  BattleResults* results() const { return _results.get(); }

  void setup_stage_buttons(BattleUI& ui, std::string_view next_stage_id) override;
  void show_battle_result(BattleUI& ui, bool won, const json& rewards, int stars, const std::vector<json>& hero_rows,
                          const std::vector<json>& enemy_rows) override;
  void show_prologue_result(BattleUI& ui, bool won) override;
  void show_dungeon_result(BattleUI& ui, bool won, const json& result, const std::vector<json>& hero_rows,
                           const std::vector<json>& enemy_rows) override;
  void show_tower_result(BattleUI& ui, bool won, const json& rewards, int floor, const std::vector<json>& hero_rows,
                         const std::vector<json>& enemy_rows) override;
  void show_world_boss_result(BattleUI& ui, const json& result, long long total_damage,
                              const std::vector<json>& hero_rows, const std::vector<json>& enemy_rows) override;
  void show_arena_result(BattleUI& ui, bool won, const json& report, const std::vector<json>& hero_rows,
                         const std::vector<json>& enemy_rows) override;
  void show_repeat_summary(BattleUI& ui, const json& rewards, int done, int planned,
                           std::string_view stop_reason) override;
  void say_in_result(BattleUI& ui, std::string_view text) override;

  bool has_result_window() const override;
  bool leave_dialog_shown() const override;
  bool leave_battle(BattleUI& ui) override { return escape(); }
  bool toggle_leave_dialog(BattleUI& ui) override { return escape(); }

 private:
  bool escape();
  engine::Ref<BattleResults> _results;  // a child of the interface's MainControl
};

}  // namespace torlune::screens
