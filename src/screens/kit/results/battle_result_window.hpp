#pragma once
// BattleResultWindow: the modal window that closes every fight (story stage, repeat run,
// practice, dungeon, tower floor, world boss, arena) and the sweep of the pre-battle window.
//
// The caller makes it, sets the configuration fields, connects the three events and adds it
// under a full-screen layer; the window builds itself once on entering the tree and never reads
// the fields again. It only reports which button was pressed: the caller acts. The one thing it
// does by itself is a defeat shortcut, which leaves for the hero page or the forge (after the
// `before_shortcut` hook, which the battle uses to run its leave reset).
//
// Building is split over three files: this one (frame, title, heading band, buttons, message
// line, keys), result_rewards.cpp (reward tiles, account and joined lines, shortcuts) and
// result_meter.cpp (the three damage-meter views).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/json.hpp"
#include "engine/signal.hpp"
#include "engine/tween.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::screens {

class BattleResultWindow : public ui::Control {
 public:
  // Panel and tiles.
  static constexpr float BOX_W = 760;
  static constexpr float BOX_H = 560;
  static constexpr float ICON = 72;
  static constexpr engine::Color GOLD{1.0f, 0.82f, 0.35f};
  static constexpr engine::Color CREAM{1.0f, 0.95f, 0.78f};
  static constexpr engine::Color INK{0.12f, 0.06f, 0.02f};
  static constexpr int LAYER = 70;
  // Message line timing (real seconds).
  static constexpr double SAY_HOLD = 3.0;
  static constexpr double SAY_FADE = 0.5;
  // Star reveal (real seconds).
  static constexpr double STAR_DELAY = 0.25;
  static constexpr double STAR_STEP = 0.22;
  static constexpr double STAR_GROW = 0.28;
  // Pictures.
  static constexpr const char* STAR_FULL = "assets/ui/star_full.png";
  static constexpr const char* STAR_FULL_RED = "assets/ui/star_full_red.png";
  static constexpr const char* STAR_EMPTY = "assets/ui/star_empty.png";
  static constexpr const char* MASCOT = "assets/mascot_game/orlu_sword.png";
  static constexpr const char* PANEL_FRAME_FILE = "assets/ui/hero_page/panel_frame.png";
  // Tutorial groups.
  static constexpr const char* TUT_PANEL = "tut_result_panel";
  static constexpr const char* TUT_MAP = "tut_result_map";

  BattleResultWindow();
  std::string_view type_name() const override { return "BattleResultWindow"; }

  // --- configuration, read once when the window enters the tree ---
  bool won = true;
  json rewards = json::object();
  int stars = 0;
  std::string next_stage_id;
  bool hard = false;
  bool summary = false;
  std::string summary_title;
  std::string summary_line;
  bool hide_rewards = false;
  std::string back_text;
  std::string next_text;
  std::vector<json> meter_rows;
  std::vector<json> meter_rows_enemy;
  bool field_meter = false;
  // Runs before a defeat shortcut changes the screen (the battle's leave reset). May be empty.
  std::function<void()> before_shortcut;

  engine::Signal<> next_pressed;
  engine::Signal<> retry_pressed;
  engine::Signal<> map_pressed;

  // Shows `text` on the message line: fully visible for 3 s, then a 0.5 s fade (real time).
  void say(const std::string& text);

  // --- read back (tests, tutorial) ---
  ui::Control* panel() const { return _panel; }
  ui::Label* title_label() const { return _title; }
  ui::Label* message_label() const { return _message; }
  ui::Label* big_head() const { return _big_head; }
  ui::Label* summary_label() const { return _summary_label; }
  const std::vector<ui::Button*>& buttons() const { return _buttons; }
  const std::vector<ui::Control*>& star_nodes() const { return _stars; }
  // Which content view was built: "field", "split", "single", "rewards", "mascot".
  const std::string& view() const { return _view; }
  bool is_built() const { return _built; }

  // --- reward parts (result_rewards.cpp) ---
  struct RewardItem {
    std::unique_ptr<ui::Control> tile;
    std::string hover;
  };
  std::vector<RewardItem> _reward_items();
  std::vector<std::string> _reward_line_parts() const;
  std::string _joined_text() const;
  void _build_rewards();
  void _build_reward_strip(float y);
  void _build_shortcuts();
  void _build_shortcut_strip(float y);
  void _open_shortcut(const std::string& kind);

  // --- meter views (result_meter.cpp) ---
  void _build_field_result();
  void _build_meter_split();
  void _build_meter();
  struct Maxima {
    long long dealt = 1, taken = 1, healed = 1;
  };
  void _build_half(const std::vector<json>& rows, float x0, engine::Color accent, const std::string& title,
                   const Maxima& maxima, int total_rows, float top, float pitch);
  static std::string _fmt(long long value);
  static std::unique_ptr<ui::Control> _meter_icon(const std::string& kind, float side);

  // The tile side used while building tiles (72, or the strip's 50 / 44 / 40).
  float tile_side() const { return _tile_side; }

 protected:
  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  void _build_title();
  void _build_heading();
  void _build_stars();
  void _build_content();
  void _build_buttons();
  ui::Button* _add_button(const std::string& text, bool primary, engine::Signal<>& event, float x);

  // A label of the window's own look under `parent` (heading face from 20 px up, body below, INK
  // outline, ignores the pointer).
 public:
  static ui::Label* make_label(ui::Control* parent, const std::string& text, int size, engine::Color color,
                               engine::Vec2 at, engine::Vec2 box, int outline = 4);

 private:
  // A label of the window's own look at panel coordinates (heading face from 20 px up, body below,
  // INK outline, ignores the pointer).
  ui::Label* _label(const std::string& text, int size, engine::Color color, engine::Vec2 at, engine::Vec2 box,
                    int outline = 4);

  ui::Control* _panel = nullptr;
  ui::Label* _title = nullptr;
  ui::Label* _big_head = nullptr;
  ui::Label* _summary_label = nullptr;
  ui::Label* _message = nullptr;
  engine::TweenRef _message_fade;
  std::vector<ui::Button*> _buttons;
  std::vector<ui::Control*> _stars;
  std::string _view;
  float _tile_side = ICON;
  bool _built = false;

};

}  // namespace torlune::screens
