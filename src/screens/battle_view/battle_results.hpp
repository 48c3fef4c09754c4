#pragma once
// BattleResults: the end of every fight and every way out of one, as a part of the battle
// interface. Add it as a child of the interface's root control `MainControl`; on entering the
// tree it builds the leave button and the leave dialog (BattleLeave) into that control.
//
// The interface forwards to it: `setup_stage_buttons`, the seven result operations and
// `say_in_result` of battle::BattleView, and Esc (`escape_pressed`). It fills the result window
// of each mode, routes its buttons (next stage, retry, next tower floor, leave) and leaves the
// battle for the screen of the fight's mode. What it needs of the rest of the interface comes
// through three hooks (below); each may stay empty.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "data/mode_calls.hpp"
#include "data/stage_progress.hpp"
#include "engine/node.hpp"
#include "engine/node_ref.hpp"
#include "engine/task.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class BattleResultWindow;
class BattleLeave;

class BattleResults : public engine::Node {
 public:
  // Where leaving goes.
  static constexpr const char* STAGE_MAP = "lobby/StageSelect";
  static constexpr const char* LOBBY = "lobby/MainLobby";
  static constexpr const char* TOWER_PAGE = "lobby/TowerPage";
  static constexpr const char* ARENA_PAGE = "lobby/ArenaPage";

  BattleResults();
  std::string_view type_name() const override { return "BattleResults"; }

  // --- hooks the interface fills ---
  // The common start of a result: hide the action panel, empty the info line, speed index 0 and
  // the speed button reading "1x" (the time scale is set here).
  std::function<void()> on_result_opened;
  // A line on the interface's info line (a refused stage start while no result window is open).
  std::function<void(const std::string&)> show_info;
  // Hides the arena overlay (the arena result).
  std::function<void()> hide_arena_overlay;

  // --- fight starts; default to StageProgress::begin and TowerDb::start ---
  std::function<engine::TaskOf<data::BeginResult>(std::string)> begin_stage;
  std::function<engine::TaskOf<data::ModeStart>(int)> start_floor;

  // --- what the battle driver calls (through the interface) ---
  void setup_stage_buttons(std::string_view next_stage_id);
  void show_battle_result(bool won, const json& rewards, int stars, const std::vector<json>& hero_rows,
                          const std::vector<json>& enemy_rows);
  void show_repeat_summary(const json& rewards, int done, int planned, std::string_view reason);
  void show_prologue_result(bool won);
  void show_dungeon_result(bool won, const json& rewards, const std::vector<json>& hero_rows,
                           const std::vector<json>& enemy_rows);
  void show_tower_result(bool won, const json& rewards, int floor, const std::vector<json>& hero_rows,
                         const std::vector<json>& enemy_rows);
  void show_world_boss_result(const json& result, long long damage, const std::vector<json>& hero_rows,
                              const std::vector<json>& enemy_rows);
  void show_arena_result(bool won, const json& info, const std::vector<json>& hero_rows,
                         const std::vector<json>& enemy_rows);
  void say_in_result(std::string_view text);

  // Esc: leaves while a result window is open, else opens or closes the leave dialog.
  void escape_pressed();
  bool leave_dialog_shown() const;

  BattleResultWindow* result_window() const;
  BattleLeave* leave() const { return _leave; }
  const std::string& next_stage_id() const { return _next_stage_id; }
  bool loading_stage() const { return _loading_stage; }

  // Leaves the battle for the screen of its mode (time scale 1, the repeat run and the mode's
  // hand-over state reset first). Nothing is sent to the server.
  void _leave_battle();
  // The state reset of leaving, without the screen change; answers where leaving goes.
  std::string _reset_for_leaving();
  // Starts a story stage (Next stage, Retry); ignored while a start is under way.
  engine::Task _load_stage(std::string stage_id);
  // Starts the next tower floor; shares the under-way mark of `_load_stage`, so a floor is never
  // started (and paid) twice.
  engine::Task _tower_next(int next_floor);

  // "1,234,567"; "-" in front of a negative value.
  static std::string comma_grouped(long long value);

 protected:
  void _ready() override;

 private:
  ui::Control* _host() const;
  // The common start and the window's placement; answers the new window, configured by `fill`.
  BattleResultWindow* _open(const std::function<void(BattleResultWindow&)>& fill);
  void _connect_leave(BattleResultWindow& w);

  engine::NodeRef _window;
  BattleLeave* _leave = nullptr;
  std::string _next_stage_id;
  bool _loading_stage = false;
};

}  // namespace torlune::screens
