/*
 * Joins the battle interface to its result screens: attach puts one BattleResults node into the
 * interface's main control, and the calls after it are handed on to that node with the BattleUI
 * argument left out. The tree holds the node while the host keeps only a reference to it, so each
 * call checks that reference first and does nothing when it is null. attach therefore has to come
 * before any result call that should be seen.
 */
#include "screens/battle_view/battle_results_host.hpp"

#include "screens/kit/results/battle_result_window.hpp"
#include "screens/battle_view/battle_ui.hpp"

namespace torlune::screens {

void BattleResultsHost::attach(BattleUI& ui) {
  // A second attach keeps the node already there; otherwise two BattleResults would sit in one
  // main control and the calls would reach only the newer.
  if (_results.get() != nullptr) return;
  auto* results = ui.main_control()->make_child<BattleResults>();
  // begin_result can run twice for one result, first in BattleUI and again through this hook. It
  // only sets fixed states, so the repeat changes nothing.
  results->on_result_opened = [&ui] { ui.begin_result(); };
  results->show_info = [&ui](const std::string& text) { ui.set_info_line(text); };
  results->hide_arena_overlay = [&ui] {
    // Looked up when the hook runs, so an overlay made after attach is found and a missing one is
    // skipped.
    if (ui::Control* hud = ui.arena_hud()) hud->hide();
  };
  _results = results;
}

void BattleResultsHost::setup_stage_buttons(BattleUI&, std::string_view next_stage_id) {
  if (BattleResults* r = _results.get()) r->setup_stage_buttons(next_stage_id);
}

void BattleResultsHost::show_battle_result(BattleUI&, bool won, const json& rewards, int stars,
                                           const std::vector<json>& hero_rows, const std::vector<json>& enemy_rows) {
  if (BattleResults* r = _results.get()) r->show_battle_result(won, rewards, stars, hero_rows, enemy_rows);
}

void BattleResultsHost::show_prologue_result(BattleUI&, bool won) {
  if (BattleResults* r = _results.get()) r->show_prologue_result(won);
}

void BattleResultsHost::show_dungeon_result(BattleUI&, bool won, const json& result, const std::vector<json>& hero_rows,
                                            const std::vector<json>& enemy_rows) {
  if (BattleResults* r = _results.get()) r->show_dungeon_result(won, result, hero_rows, enemy_rows);
}

void BattleResultsHost::show_tower_result(BattleUI&, bool won, const json& rewards, int floor,
                                          const std::vector<json>& hero_rows, const std::vector<json>& enemy_rows) {
  if (BattleResults* r = _results.get()) r->show_tower_result(won, rewards, floor, hero_rows, enemy_rows);
}

void BattleResultsHost::show_world_boss_result(BattleUI&, const json& result, long long total_damage,
                                               const std::vector<json>& hero_rows,
                                               const std::vector<json>& enemy_rows) {
  if (BattleResults* r = _results.get()) r->show_world_boss_result(result, total_damage, hero_rows, enemy_rows);
}

void BattleResultsHost::show_arena_result(BattleUI&, bool won, const json& report, const std::vector<json>& hero_rows,
                                          const std::vector<json>& enemy_rows) {
  if (BattleResults* r = _results.get()) r->show_arena_result(won, report, hero_rows, enemy_rows);
}

void BattleResultsHost::show_repeat_summary(BattleUI&, const json& rewards, int done, int planned,
                                            std::string_view stop_reason) {
  if (BattleResults* r = _results.get()) r->show_repeat_summary(rewards, done, planned, stop_reason);
}

void BattleResultsHost::say_in_result(BattleUI&, std::string_view text) {
  if (BattleResults* r = _results.get()) r->say_in_result(text);
}

bool BattleResultsHost::has_result_window() const {
  const BattleResults* r = _results.get();
  return r != nullptr && r->result_window() != nullptr;
}

bool BattleResultsHost::leave_dialog_shown() const {
  const BattleResults* r = _results.get();
  return r != nullptr && r->leave_dialog_shown();
}

// Serves both leave_battle and toggle_leave_dialog, since escape_pressed itself chooses by whether
// a result window is open. The answer tells BattleUI::_on_key whether to accept the key.
bool BattleResultsHost::escape() {
  BattleResults* r = _results.get();
  if (r == nullptr) return false;
  r->escape_pressed();
  return true;
}

}  // namespace torlune::screens
