#pragma once
// StageTeamPopup: the pre-battle window of one story stage, opened by the stage map over itself.
// The player arranges the stage's squad on a formation field, sees the enemy phases, the drops
// with their chances, the star conditions, the stamina cost and the squad's power against the
// recommended power, and then starts the fight (Start battle), starts a repeat run (Repeat),
// sweeps a cleared stage (Sweep, premium) or closes the window (Close, Escape).
//
// Start battle and Repeat store the squad as the stage's team first and then emit
// `start_pressed`; the stage map pays the stage and enters the battle, or hands an error back
// through `_say`. Closing drops unsaved changes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "data/formation.hpp"
#include "data/team_roster.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::screens {

class FormationView;
class RosterGrid;
class FadingToast;
class BarButton;
class Capsule;
class MiniStars;

// What the summary window of a sweep shows.
struct SweepSummary {
  std::string stage_id;
  std::string title;
  std::string line;
  json rewards = json::object();
};

class StageTeamPopup : public ui::Control {
 public:
  static constexpr engine::Vec2 BOX{1100, 600};
  static constexpr int ORDER = 60;
  static constexpr int SUMMARY_ORDER = 70;
  static constexpr float STAMINA_W = 200;
  static constexpr float TOOLBAR_W = 308;
  static constexpr double TOAST_HOLD = 1.4;
  static constexpr double TOAST_FADE = 0.4;
  static constexpr int START_ROUNDS = 3;

  StageTeamPopup();
  std::string_view type_name() const override { return "StageTeamPopup"; }

  // Set by the opener before the window enters the screen.
  std::string stage_id;
  int cost = 0;
  std::string have_text;

  engine::Signal<std::string, data::TeamAssignment> start_pressed;
  engine::Signal<> closed;

  void _say(const std::string& text);
  void _on_start();
  void _on_repeat();
  void _on_sweep();
  void _on_roster_pressed(const std::string& copy_id);
  void _close();
  void _refresh();
  int _squad_size() const;
  void set_rounds(int rounds);

  // ---- reading back (tests and the stage map) ----
  data::TeamAssignment& assignment() { return _assignment; }
  int hero_limit() const { return _limit; }
  int rounds() const { return _rounds; }
  bool sweep_busy() const { return _sweep_busy; }
  const std::vector<data::TeamMember>& members() const { return _members; }
  FormationView* field() const { return _field; }
  RosterGrid* roster() const { return _roster; }
  FadingToast* toast() const { return _toast; }
  ui::Label* title() const { return _title; }
  ui::Label* count_label() const { return _count; }
  ui::Label* power_label() const { return _power; }
  ui::Label* recommended_label() const { return _recommended; }
  ui::Label* guest_line() const { return _guest_line; }
  ui::Label* stamina_have() const { return _have; }
  Capsule* stamina_pill() const { return _pill; }
  ui::Button* start_button() const { return _start; }
  ui::Button* close_button() const { return _close_button; }
  BarButton* minus_button() const { return _minus; }
  BarButton* plus_button() const { return _plus; }
  BarButton* repeat_button() const { return _repeat; }
  BarButton* sweep_button() const { return _sweep; }
  ui::Label* rounds_label() const { return _rounds_label; }
  ui::Control* drop_strip() const { return _drops; }
  ui::Control* phases() const { return _phases; }
  ui::Control* star_rows() const { return _stars; }
  ui::Control* summary() const { return _summary; }

  // Values the drop strip shows (amounts, ranges, chances), for one stage with or without the
  // premium perk.
  struct DropValues {
    std::int64_t soul = 0;
    std::int64_t gold = 0;
    std::pair<int, int> divezi;
    std::pair<int, int> torlite;
    std::array<double, 4> gear{};
    int tier = 1;
    bool first_clear = false;
  };
  static DropValues drop_values(const std::string& stage_id, bool premium);

 protected:
  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  engine::Task _fetch_gear();
  engine::Task _sweep_task(int count);
  void _build();
  void _build_phases(ui::Control* panel);
  void _build_drops(ui::Control* panel);
  void _build_stars(ui::Control* panel);
  void _build_bottom(ui::Control* box);
  void _store_team();
  void _open_summary(const json& data);

  data::TeamAssignment _assignment;
  std::vector<data::TeamMember> _members;
  int _limit = 3;
  int _rounds = START_ROUNDS;
  bool _sweep_busy = false;
  bool _closing = false;
  bool _premium = false;

  ui::Control* _box = nullptr;
  FormationView* _field = nullptr;
  RosterGrid* _roster = nullptr;
  FadingToast* _toast = nullptr;
  ui::Label* _title = nullptr;
  ui::Label* _count = nullptr;
  ui::Label* _power = nullptr;
  ui::Label* _recommended = nullptr;
  ui::Label* _guest_line = nullptr;
  ui::Label* _have = nullptr;
  ui::Label* _rounds_label = nullptr;
  Capsule* _pill = nullptr;
  ui::Button* _start = nullptr;
  ui::Button* _close_button = nullptr;
  BarButton* _minus = nullptr;
  BarButton* _plus = nullptr;
  BarButton* _repeat = nullptr;
  BarButton* _sweep = nullptr;
  ui::Control* _drops = nullptr;
  ui::Control* _phases = nullptr;
  ui::Control* _stars = nullptr;
  ui::Control* _summary = nullptr;
};

}  // namespace torlune::screens
