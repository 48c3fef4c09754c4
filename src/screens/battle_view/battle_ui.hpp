#pragma once
// BattleUI: the player's interface during a fight, the battle scene's node "BattleUI". A screen
// layer over the field (not moved by the field's centring or shake) whose root control
// "MainControl" holds: the top shade, the unit rows of both sides (AlliesBox, EnemiesBox), the
// turn info line, the wave label and phase banner, the action panel with the three skill buttons
// (each drawn by a SkillFace), AUTO and the speed button, and later the overlays the driver and
// the result host add. The interface reports the player's choices to the driver through the two
// events of battle::BattleView and never resolves a skill itself. The automatic-play and speed
// choice is kept in battle_prefs.cfg, written only when the player presses AUTO or speed.
//
// Split over battle_ui.cpp (build, rows, turns, skills, automatic play and speed, keys) and
// battle_ui_waves.cpp (wave label, phase banner, turn and world-boss damage, arena overlay hook).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_unit.hpp"
#include "battle/battle_view.hpp"
#include "engine/node_ref.hpp"
#include "render/canvas_layer.hpp"
#include "render/texture.hpp"
#include "screens/battle_view/result_host.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"

namespace torlune::ui {
class HBoxContainer;
}
namespace torlune::ui_kit {
class RunningLight;
}

namespace torlune::screens {

class SkillFace;
class UnitHUD;

class BattleUI : public render::CanvasLayer, public battle::BattleView {
 public:
  static constexpr int LAYER = 1;
  static constexpr const char* PREFS_FILE = "battle_prefs.cfg";
  static constexpr const char* PREFS_SECTION = "battle";
  static constexpr std::array<double, 3> SPEED_LEVELS{1.0, 2.0, 4.0};
  static constexpr engine::Color PLAYER_COLOR{1.0f, 0.84f, 0.38f, 1};
  static constexpr engine::Color ENEMY_COLOR{1.0f, 0.6f, 0.54f, 1};
  static constexpr engine::Color WAVE_COLOR{0.8f, 0.91f, 1.0f, 1};
  static constexpr engine::Color WB_COLOR{1.0f, 0.86f, 0.5f, 1};
  static constexpr engine::Color ENRAGE_COLOR{1.0f, 0.5f, 0.42f, 1};
  static constexpr engine::Color OUTLINE{0.02f, 0.03f, 0.08f, 1};
  static constexpr float ROW_GAP = 5, SIDES_GAP = 20;
  // Where the allies' rows begin: right of the live damage meter's plate and fold tab (x 8 to 198).
  static constexpr float ROWS_LEFT = 200;
  static constexpr float SMALL_SKILL = 72, ULTIMATE_SKILL = 92, SKILL_GAP = 14;
  static constexpr engine::Vec2 PANEL_SIZE{284, 108};
  static constexpr float PANEL_INSET = 12;
  static constexpr engine::Vec2 SYSTEM_BUTTON{124, 58};
  static constexpr double PRESS_SCALE = 0.9, PRESS_SECONDS = 0.07;
  static constexpr double BANNER_IN = 0.25, BANNER_HOLD = 0.9, BANNER_OUT = 0.5;

  // `has_display` false: a run without a window (saved settings are not applied).
  explicit BattleUI(bool has_display = true);
  ~BattleUI() override;
  std::string_view type_name() const override { return "BattleUI"; }

  // --- battle::BattleView ---------------------------------------------------------------------
  void setup_battle_squads(const std::vector<battle::BattleUnit*>& allies,
                           const std::vector<battle::BattleUnit*>& enemies) override;
  void show_wave_banner(std::string_view stage_text, int wave, int wave_count) override;
  void setup_stage_buttons(std::string_view next_stage_id) override;
  void apply_saved_settings() override;
  void apply_repeat_settings() override;
  void force_auto_off() override;
  void show_arena_hud(const ArenaSide& left, const ArenaSide& right) override;
  void show_player_turn(battle::BattleUnit& unit) override;
  void show_enemy_turn(battle::BattleUnit& unit) override;
  void show_action(battle::BattleUnit& unit, int skill_slot) override;
  void set_turn_count(int turns) override;
  void set_wb_damage(long long total) override;
  void hide_action_panel() override;
  bool is_auto_battle() const override { return _auto; }
  battle::BattleUnit* current_target_unit() const override { return _target.get(); }
  void show_battle_result(bool won, const json& rewards, int stars, const std::vector<json>& hero_rows,
                          const std::vector<json>& enemy_rows) override;
  void show_prologue_result(bool won) override;
  void show_dungeon_result(bool won, const json& result, const std::vector<json>& hero_rows,
                           const std::vector<json>& enemy_rows) override;
  void show_tower_result(bool won, const json& rewards, int floor, const std::vector<json>& hero_rows,
                         const std::vector<json>& enemy_rows) override;
  void show_world_boss_result(const json& result, long long total_damage, const std::vector<json>& hero_rows,
                              const std::vector<json>& enemy_rows) override;
  void show_arena_result(bool won, const json& report, const std::vector<json>& hero_rows,
                         const std::vector<json>& enemy_rows) override;
  void show_repeat_summary(const json& rewards, int done, int planned, std::string_view stop_reason) override;
  void say_in_result(std::string_view text) override;

  // --- result host ----------------------------------------------------------------------------
  // The result windows and the leave flow; the default host shows nothing. Every new interface
  // takes its host from the factory when one is installed.
  using ResultHostFactory = std::function<std::unique_ptr<ResultHost>()>;
  static inline ResultHostFactory result_host_factory;
  void set_result_host(std::unique_ptr<ResultHost> host);
  ResultHost& result_host() const { return *_results; }
  // The common start of every result: panel hidden, info line emptied, time scale 1 and the speed
  // button back to 1x (its look and the stored choice untouched).
  void begin_result();

  // Makes the arena overlay for the two sides (none installed: no overlay). An overlay that is
  // also an ArenaOverlay hears every turn.
  using ArenaHudFactory = std::function<std::unique_ptr<ui::Control>(const ArenaSide&, const ArenaSide&)>;
  static inline ArenaHudFactory arena_hud_factory;

  // --- skill icons ----------------------------------------------------------------------------
  // The pictures of the skill icon paths (`screens/kit/skill_icons.hpp`) that exist.
  static std::array<render::TexturePtr, 3> _get_skill_icons(std::string_view hero_id);

  // --- state ----------------------------------------------------------------------------------
  int current_speed_idx() const { return _speed_idx; }
  battle::BattleUnit* active_player_unit() const { return _active_player.get(); }
  const std::vector<UnitHUD*>& ally_huds() const { return _ally_huds; }
  const std::vector<UnitHUD*>& enemy_huds() const { return _enemy_huds; }
  ui::Control* main_control() const { return _main; }
  ui::Control* action_panel() const { return _action_panel; }
  ui::Button* skill_button(int slot) const { return _skill_buttons[static_cast<std::size_t>(slot - 1)]; }
  SkillFace* skill_face(int slot) const { return _faces[static_cast<std::size_t>(slot - 1)]; }
  ui::Button* auto_button() const { return _auto_button; }
  ui::Button* speed_button() const { return _speed_button; }
  ui_kit::RunningLight* auto_light() const { return _auto_light; }
  ui::Label* info_label() const { return _info; }
  ui::Label* wave_label() const { return _wave_label; }
  ui::Label* banner_label() const { return _banner_label; }
  ui::Control* arena_hud() const { return _arena_hud; }
  int turn_count() const { return _turn_count; }
  long long wb_damage_total() const { return _wb_damage_total; }

  // A line on the info line in the player's colour (a refused stage start); empty hides it.
  void set_info_line(const std::string& text) { _set_info(text, PLAYER_COLOR); }

  // The player's presses (also reached by the keys).
  void _on_skill_pressed(int slot);
  void _on_auto_pressed();
  void _on_speed_pressed();
  void pick_target(battle::BattleUnit* enemy);
  // The living enemy whose figure is drawn at `screen_point`, the front-most where figures
  // overlap; none when the point misses them all.
  battle::BattleUnit* enemy_at(engine::Vec2 screen_point) const;
  // Where a unit's figure is drawn on the screen (the field's centring and shake included): the
  // visible part of the frame it shows, or a body-sized box on its feet for a figure without frames.
  static engine::Rect2 figure_rect(const battle::BattleUnit& unit);
  static constexpr float TAP_SLACK = 8;  // a tap this close to a figure counts as on it
  // The display name up to the first " (": "Aiden (Light)" -> "Aiden".
  static std::string short_name(const battle::BattleUnit& unit);

 protected:
  void _ready() override;

 private:
  void _build();
  ui::Button* _make_skill_button(int slot, float side, float x);
  void _set_info(const std::string& text, engine::Color color);
  void _update_skill_buttons(battle::BattleUnit& unit);
  void _apply_system_look();
  void _set_speed(int idx);
  void _save_prefs() const;
  void _on_key(engine::InputEvent& event);
  // A press on the field that no control took: on an enemy's figure, it picks that enemy.
  void _on_field_press(engine::InputEvent& event);
  battle::BattleUnit* _first_living_enemy() const;
  // Narrows the rows so both sides fit on one line; when they still do not, the enemies' row
  // goes under the allies'.
  void _fit_rows();
  void _build_wave_parts();
  void _refresh_wave_label();
  void _set_wave_text(const std::string& text);

  bool _has_display;
  bool _auto = false;
  int _speed_idx = 0;
  std::vector<UnitHUD*> _ally_huds, _enemy_huds;
  engine::Ref<battle::BattleUnit> _active_player;
  engine::Ref<battle::BattleUnit> _target;
  std::vector<engine::Ref<battle::BattleUnit>> _enemy_units;
  std::unique_ptr<ResultHost> _results;

  ui::Control* _main = nullptr;
  ui::HBoxContainer* _allies_box = nullptr;
  ui::HBoxContainer* _enemies_box = nullptr;
  ui::Control* _top_bar = nullptr;
  ui::Control* _action_panel = nullptr;
  std::array<ui::Button*, 3> _skill_buttons{};
  std::array<SkillFace*, 3> _faces{};
  ui::Label* _info = nullptr;
  ui::Button* _auto_button = nullptr;
  ui_kit::RunningLight* _auto_light = nullptr;
  ui::Button* _speed_button = nullptr;

  // Wave label, banner and arena overlay.
  ui::Label* _wave_label = nullptr;
  ui::Label* _banner_label = nullptr;
  std::string _wave_stage_text;
  int _wave_no = 1;
  int _wave_total = 1;
  int _turn_count = 0;
  long long _wb_damage_total = 0;
  ui::Control* _arena_hud = nullptr;
};

}  // namespace torlune::screens
