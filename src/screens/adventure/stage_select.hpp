#pragma once
// StageSelect ("lobby/StageSelect"): the twelve stages of one chapter, in normal or hard mode, as
// medals on the chapter's map joined by a dashed route. An open stage opens its pre-battle window
// (StageTeamPopup); that window's Start comes back here, which pays the stage (`begin` of
// StageProgress) and fades to the battle scene. Also: the stamina pill with its shortcut to the
// item mall, the chapter's team size with its one-time "BIGGER TEAM" note, the NORMAL/HARD
// switch, Back (world map) and Home (lobby).
//
// The chapter and mode come from the run-wide values `stage_map_chapter` and `stage_map_hard`
// (never removed, so a return from a fight shows the same map).
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/task.hpp"
#include "ui/base_button.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::ui_kit {
class BackMedallion;
class HomeMedallion;
class DialogLayer;
}  // namespace torlune::ui_kit

namespace torlune::screens {

class SceneFade;
class FadingToast;
class StageTeamPopup;
class StageFace;

// One stage's medal: 76 x 96, its circle centre 46 px below the top edge.
class StageNode : public ui::BaseButton {
 public:
  static constexpr engine::Vec2 SIZE{76, 96};
  static constexpr float CIRCLE_CENTER_Y = 46;

  StageNode();
  std::string_view type_name() const override { return "StageNode"; }

  std::string stage_id;
  std::string kind = "normal";  // "normal", "mini", "boss"
  int stars = 0;
  bool available = true;
  bool locked = false;
  bool current = false;

  float hover_amount() const { return _hover; }
  // Seconds into the halo's pulse.
  double pulse_clock() const { return _clock; }
  StageFace* face() const { return _face; }
  // The halo rings as drawn now: radius and opacity of ring k.
  static float halo_radius(int ring, float hover);
  static float halo_alpha(int ring, double pulse_t);

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  void _apply_hover();
  float _hover = 0;
  double _clock = 0;
  StageFace* _face = nullptr;
};

// The medal's face, drawn at rest once and then replayed from its recording; hover and halo only
// move, scale and tint it (the canvas records it again only when its pixel scale changes).
class StageFace : public ui::Control {
 public:
  explicit StageFace(const StageNode* node);
  std::string_view type_name() const override { return "StageFace"; }
  int draws() const { return _draws; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  const StageNode* _node;
  int _draws = 0;
};

class StageSelect : public ui::Control {
 public:
  static constexpr const char* SCREEN = "lobby/StageSelect";
  static constexpr const char* WORLD_MAP = "lobby/WorldMap";
  static constexpr const char* LOBBY = "lobby/MainLobby";
  static constexpr const char* BATTLE = "BattlePrototype";
  static constexpr const char* ITEM_MALL = "lobby/ItemMall";
  static constexpr int STAGE_COST = 6;
  static constexpr int BOSS_STAGE_COST = 10;
  static constexpr int STAMINA = 80;
  static constexpr int STAMINA_MAX = 100;
  static constexpr double TOAST_HOLD = 1.1;
  static constexpr double TOAST_FADE = 0.4;
  // The toast line: 680 px wide, 40 high, its top this far above the screen's bottom (the first;
  // the others where the first lies over a medal or a pill).
  static constexpr float TOAST_HALF_WIDTH = 340;
  static constexpr float TOAST_HEIGHT = 40;
  static constexpr std::array<float, 4> TOAST_TOPS{-120, -72, -168, -216};
  static constexpr std::array<std::string_view, 3> BOSS_STAGES{"1-12", "2-12", "3-12"};
  static constexpr std::array<std::string_view, 6> MINI_BOSS_STAGES{"1-4", "1-9", "2-4", "2-9", "3-4", "3-9"};
  // Circle centres by chapter (1..3) and stage number (1..12), fractions of the screen.
  static const std::array<std::array<engine::Vec2, 12>, 3> STAGE_POSITIONS;

  struct MedalArt {
    std::string_view key, file;
    engine::Vec2 centre;
    float diameter;
  };
  static const std::array<MedalArt, 4> MEDALS;

  // Whether the tutorial's first fight is a practice for this stage. Asked only while the
  // tutorial manager exists; none installed answers false.
  static inline std::function<bool(std::string_view stage_id)> practice_fight;

  StageSelect();
  std::string_view type_name() const override { return "StageSelect"; }

  // ---- rules ----
  static std::string kind_of(std::string_view stage_id);
  static int stage_cost(std::string_view stage_id);
  // The stage with the halo: the first open stage without stars, else the last open one.
  static std::string current_stage(int chapter, bool hard);
  // The chapter and mode the map opens on, after its fallbacks.
  static int resolve_chapter(const json& wanted);
  static bool resolve_hard(int chapter, const json& wanted);
  static std::string stage_id_of(int chapter, bool hard, int number);
  // `team_note_<chapter>` of adventure.cfg: the chapter's "BIGGER TEAM" note was shown.
  static bool team_note_shown(int chapter);
  static bool set_team_note_shown(int chapter);

  // ---- actions ----
  void _on_medal_pressed(StageNode* node);
  void _on_mode(bool hard);
  void _on_start_pressed(const std::string& stage_id);
  void _on_stamina_plus();
  void _say(const std::string& text);
  bool _go(const std::string& screen);
  void _layout();

  // ---- reading back ----
  int chapter() const { return _chapter; }
  bool hard() const { return _hard; }
  bool starting() const { return _starting; }
  bool leaving() const;
  StageNode* medal(std::string_view stage_id) const;
  const std::map<std::string, StageNode*, std::less<>>& medals() const { return _medals; }
  StageTeamPopup* popup() const { return _popup; }
  FadingToast* toast() const { return _toast; }
  SceneFade* fade() const { return _fade; }
  ui::Label* stamina_label() const { return _stamina; }
  ui::Label* team_note() const { return _team_note; }
  ui_kit::DialogLayer* bigger_team() const { return _bigger; }
  ui::Button* normal_button() const { return _normal; }
  ui::Button* hard_button() const { return _hard_button; }
  ui_kit::BackMedallion* back_button() const { return _back; }
  ui_kit::HomeMedallion* home_button() const { return _home; }
  ui::BaseButton* stamina_plus() const { return _plus; }
  // The route as sampled: 25 points per neighbouring pair.
  std::vector<std::vector<engine::Vec2>> route_curves() const;

 protected:
  void _ready() override;
  void _on_resized() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  engine::Task _start(std::string stage_id);
  void _refresh_stamina();
  void _build_switch();
  void _build_stamina();
  void _build_team_note();

  int _chapter = 1;
  bool _hard = false;
  bool _starting = false;
  std::map<std::string, StageNode*, std::less<>> _medals;
  StageTeamPopup* _popup = nullptr;
  ui::Control* _route = nullptr;
  FadingToast* _toast = nullptr;
  SceneFade* _fade = nullptr;
  ui::Label* _stamina = nullptr;
  ui::Label* _team_note = nullptr;
  ui_kit::DialogLayer* _bigger = nullptr;
  ui::Button* _normal = nullptr;
  ui::Button* _hard_button = nullptr;
  ui_kit::BackMedallion* _back = nullptr;
  ui_kit::HomeMedallion* _home = nullptr;
  ui::BaseButton* _plus = nullptr;
};

}  // namespace torlune::screens
