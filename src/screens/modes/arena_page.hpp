#pragma once
// ArenaPage ("lobby/ArenaPage"): the arena mode's own screen. The stage with the player's
// defence team standing on the crystal tiles of the floor under the floor lights, the state card
// (league, rating, rank, attempts, record, team powers, the defence warning), the rival panel
// with a Fight button per rival, the player scan behind FIGHT PLAYERS (asks for real players at
// once, then 3 s after every empty answer, and fights the first one found), the two team
// editors (closing the defence editor pushes the defence team to the backend), the ranking and
// rules windows and the way back to the lobby. Every rule and remote call is ArenaDB's; arena
// fights come back to this page.
//
// Escape: hides the ranking window, else the rules window, else slides the rival panel out,
// else leaves to the lobby.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "data/arena_db.hpp"
#include "engine/input_event.hpp"
#include "engine/task.hpp"
#include "engine/tween.hpp"
#include "ui/button.hpp"
#include "ui/panel_container.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "screens/kit/arena_parts.hpp"

namespace torlune::ui {
class VBoxContainer;
class PanelContainer;
class TextureRect;
}
namespace torlune::ui_kit {
class DialogLayer;
class RunningLight;
}

namespace torlune::screens::modes {

using engine::Rect2;
using engine::Vec2;

class ArenaLights;
class StripSprite;

class ArenaPage : public ui::Control {
 public:
  static constexpr const char* SCREEN = "lobby/ArenaPage";
  static constexpr const char* LOBBY = "lobby/MainLobby";

  using League = arena_parts::League;
  static constexpr const auto& LEAGUES = arena_parts::LEAGUES;

  static constexpr std::array<const char*, 2> BG_PATHS{"bg/Arena.png", "bg/Dungeon_Light.png"};
  static constexpr engine::Color BG_TINT{0.62f, 0.62f, 0.7f, 1};
  static constexpr engine::Color DIM{0.02f, 0.03f, 0.08f, 0.28f};
  static constexpr Vec2 DESIGN{1152, 648};
  static constexpr Rect2 STAGE_BG_RECT{{-12, -30}, {1290, 726}};
  static constexpr Vec2 CRYSTAL_CENTER{576, 513};
  static constexpr Vec2 CRYSTAL_INNER_LEFT{348, 495};
  static constexpr Vec2 CRYSTAL_INNER_RIGHT{806, 493};
  static constexpr Vec2 CRYSTAL_OUTER_LEFT{173, 434};
  static constexpr Vec2 CRYSTAL_OUTER_RIGHT{960, 436};
  static constexpr std::array<Vec2, 5> TILES{CRYSTAL_CENTER, CRYSTAL_INNER_LEFT, CRYSTAL_INNER_RIGHT,
                                             CRYSTAL_OUTER_LEFT, CRYSTAL_OUTER_RIGHT};
  static constexpr float HERO_SCALE = 0.95f;
  static constexpr float CARD_TEXT_WIDTH = 350;
  static constexpr float TAG_WIDTH = 180;
  static constexpr float RIVAL_X = 672;
  static constexpr float RIVAL_OUT_X = 1152;
  static constexpr float RIVAL_OPEN_LIMIT = 1100;
  static constexpr float RIVAL_TOP = 133;
  static constexpr float RIVAL_MIN_WIDTH = 480;
  static constexpr double RIVAL_SLIDE = 0.25;
  static constexpr double SCAN_WAIT = 3.0;
  static constexpr double SAY_HOLD = 2.6;
  static constexpr double SAY_FADE = 0.5;
  static constexpr double TROPHY_FPS = 10;
  static constexpr int DIALOG_ORDER = 60;

  ArenaPage();
  ~ArenaPage() override;
  std::string_view type_name() const override { return "ArenaPage"; }

  // ---- rules of the page ----
  // Row of LEAGUES for a rating, -1 below 0.
  static int league_row(int rating);
  // 5 (Legend) down to 1 (Bronze), 0 below 0: the number in the league art's file names.
  static int league_number(int rating);
  // "Gold League" / "โกลด์ลีก"; empty below 0.
  static std::string _league_name(int rating);
  // The spots of a defence team of `count` heroes, the n-th hero on the n-th spot.
  static std::vector<Vec2> _spots_for(int count);
  // Indices of `spots` from back to front: higher on the screen first, then left to right.
  static std::vector<int> back_to_front(const std::vector<Vec2>& spots);
  // The card's lines for a state.
  static std::string head_line(const data::ArenaState& state);
  static std::string attempts_text(int attempts);
  static std::string sub_line(const data::ArenaState& state);
  static std::string power_line(int attack, int defense);
  static std::string defense_warning(bool signed_in, const data::ArenaState& state);
  // FIGHT PLAYERS and the Fight buttons: off at exactly 0 attempts or with an empty attack team.
  static bool can_fight(int attempts, bool team_empty) { return attempts != 0 && !team_empty; }
  // The avatar shown in the emblem: the save's, else profile.cfg's, when owned; else the first
  // attack hero, else "aiden".
  static std::string avatar_hero();
  // Where the hero's feet stand in its pixel idle frame, from the frame's centre (frame pixels).
  float _feet_offset(const std::string& hero_id);

  // ---- reading back ----
  ui::Label* head_label() const { return _head; }
  ui::Label* sub_label() const { return _sub; }
  ui::Label* power_label() const { return _power; }
  ui::Label* warning_label() const { return _warning; }
  ui::Label* message_label() const { return _message; }
  ui::Button* fight_button() const { return _fight; }
  ui::Button* rival_button() const { return _rival; }
  ui::Button* bottom_button(int index) const { return _bottom[size_t(index)]; }
  ui_kit::RunningLight* fight_light() const { return _fight_light; }
  ArenaLights* lights() const { return _lights; }
  StripSprite* trophy() const { return _trophy; }
  ui::TextureRect* emblem() const { return _emblem; }
  ui::TextureRect* face() const { return _face; }
  ui::Control* stage_layer() const { return _heroes; }
  ui::Control* rival_panel() const { return _rival_panel; }
  ui::Button* refresh_button() const { return _refresh; }
  std::vector<ui::Control*> rival_cards() const;
  ui::Button* rival_fight(int index) const;
  const std::vector<data::ArenaOpponent>& rivals() const { return _rivals; }
  bool busy() const { return _busy; }
  bool scanning() const { return _scanning; }
  bool loaded() const { return _loaded; }
  ui_kit::DialogLayer* ranking_dialog() const { return _ranking; }
  ui_kit::DialogLayer* rules_dialog() const { return _rules; }
  ui::Label* ranking_status() const { return _ranking_status; }
  ui::VBoxContainer* ranking_rows() const { return _ranking_rows; }
  ui::Control* team_screen() const;
  // The hero ids on the stage in drawing order (back to front) with their spots.
  struct StageHero {
    std::string hero_id;
    Vec2 spot;
  };
  const std::vector<StageHero>& stage_heroes() const { return _stage; }
  float scale_factor() const { return _scale; }

  // ---- operations ----
  engine::Task _reload();
  void _refresh_top();
  void _rebuild_team();
  void _rebuild_rivals();
  void _say(const std::string& text);
  void _toggle_rival();
  void _on_refresh();
  void _toggle_scan();
  void _stop_scan();
  void _start_fight(const data::ArenaOpponent& target);
  void _open_team(const std::string& key);
  void _open_ranking();
  void _open_info();
  void _leave();

 protected:
  void _ready() override;
  void _exit_tree() override;
  void _on_resized() override { _fit_scale(); }
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  void _build();
  void _build_stage(ui::Control* box);
  void _build_card(ui::Control* box);
  void _build_buttons(ui::Control* box);
  void _build_rival_panel(ui::Control* box);
  void _fit_scale();
  void _shrink_rival_panel();
  std::unique_ptr<ui::Control> _rival_card(const data::ArenaOpponent& rival, bool fight_on);
  void _set_face(const std::string& hero_id);
  engine::Task _refresh_task();
  engine::Task _scan_loop(std::uint64_t serial);
  engine::Task _after_team(std::string key);
  engine::Task _load_ranking(std::uint64_t serial);
  void _fill_ranking(const json& rows);

  bool _built = false;
  bool _loaded = false;
  bool _busy = false;
  bool _scanning = false;
  std::uint64_t _scan_serial = 0;
  std::uint64_t _ranking_serial = 0;
  float _scale = 1;
  std::vector<data::ArenaOpponent> _rivals;
  std::map<std::string, float> _feet;
  std::vector<StageHero> _stage;

  ui::Control* _box = nullptr;
  ui::Control* _heroes = nullptr;
  ArenaLights* _lights = nullptr;
  ui::Label* _head = nullptr;
  ui::Label* _sub = nullptr;
  ui::Label* _power = nullptr;
  ui::Label* _warning = nullptr;
  ui::Label* _message = nullptr;
  engine::TweenRef _message_tween;
  ui::TextureRect* _emblem = nullptr;
  ui::Control* _drawn_emblem = nullptr;
  ui::TextureRect* _face = nullptr;
  StripSprite* _trophy = nullptr;
  ui::Button* _fight = nullptr;
  ui_kit::RunningLight* _fight_light = nullptr;
  ui::Button* _rival = nullptr;
  std::array<ui::Button*, 6> _bottom{};
  ui::PanelContainer* _rival_panel = nullptr;
  ui::VBoxContainer* _cards = nullptr;
  ui::Button* _refresh = nullptr;
  engine::TweenRef _rival_tween;
  ui_kit::DialogLayer* _ranking = nullptr;
  ui::Label* _ranking_status = nullptr;
  ui::VBoxContainer* _ranking_rows = nullptr;
  ui_kit::DialogLayer* _rules = nullptr;
  engine::NodeRef _team;
};

}  // namespace torlune::screens::modes
