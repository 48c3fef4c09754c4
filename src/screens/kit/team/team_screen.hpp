#pragma once
// TeamScreen: the team editor, a window over the current screen in which the player sets up one
// hero team: the main team (`team_key` "") or the team of a mode (`tower`, `worldboss`,
// `dungeon`, `arena`, `arena_def`). A formation field of six slots and the roster of every owned
// copy; heroes are added and taken out by pressing them in the roster, moved and swapped by drag
// and drop, filled by Auto, judged by team power and the team bonus dialog, and stored by Save
// team. The opener sets `team_key` before adding it and hears `closed`.
//
// Edits stay in memory until Save team. A mode team goes only to the formations file. The main
// team goes to the file, the save and the server: the editor waits for the server's answer and
// closes only once it is stored there; a refusal shows its error and leaves the editor open with
// the edit (the file already holds it, and the backend keeps it over older reloads).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/formation.hpp"
#include "data/team_roster.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::ui_kit {
class DialogLayer;
}

namespace torlune::screens {

class FormationView;
class RosterGrid;
class FadingToast;

class TeamScreen : public ui::Control {
 public:
  static constexpr engine::Vec2 BOX{1100, 600};
  static constexpr int ORDER = 50;
  static constexpr float PLATE_W = 260;
  static constexpr double MESSAGE_HOLD = 1.4;
  static constexpr double MESSAGE_FADE = 0.4;
  static constexpr float SHADE = 0.72f;

  TeamScreen();
  std::string_view type_name() const override { return "TeamScreen"; }

  // Set by the opener before the editor enters the screen; "" is the main team.
  std::string team_key;
  // Emitted after Save team stored the team, and after Close or Escape, just before the editor
  // frees itself.
  engine::Signal<> closed;

  // The editor of a mode's team as the mode windows open it: drawn at MODE_ORDER, over them.
  static constexpr int MODE_ORDER = 80;
  static std::unique_ptr<ui::Control> for_mode(const std::string& team_key);

  // The window's title and hero limit of a team key.
  static std::string title_for(std::string_view team_key);
  static int limit_for(std::string_view team_key);

  // ---- actions (the controls call them; tests too) ----
  void _on_roster_pressed(const std::string& copy_id);
  void _on_field_clicked(const std::string& copy_id);
  void _on_dragged_out(const std::string& copy_id, engine::Vec2 global_point);
  // Takes a hero out of the edited team unless it is the last one.
  void _take_out(const std::string& copy_id);
  void _on_auto();
  void _on_save();
  void _open_bonus();
  void _close();
  void _refresh();
  void _say(const std::string& text);

  // ---- reading back ----
  data::TeamAssignment& assignment() { return _assignment; }
  int hero_limit() const { return _limit; }
  const std::vector<data::TeamMember>& members() const { return _members; }
  const std::string& selected() const { return _selected; }
  bool saving() const { return _saving; }
  long long team_power() const { return _power_total; }
  FormationView* field() const { return _field; }
  RosterGrid* roster() const { return _roster; }
  FadingToast* message() const { return _message; }
  ui::Label* title() const { return _title; }
  ui::Label* help_label() const { return _help; }
  ui::Label* count_label() const { return _count; }
  ui::Label* power_label() const { return _power; }
  ui::Control* right_panel() const { return _right; }
  ui::Button* remove_button() const { return _remove; }
  ui::Button* auto_button() const { return _auto; }
  ui::Button* save_button() const { return _save; }
  ui::Button* bonus_button() const { return _bonus; }
  ui::Button* close_button() const { return _close_button; }
  ui_kit::DialogLayer* bonus_dialog() const { return _bonus_dialog; }

 protected:
  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  engine::Task _fetch_gear();
  engine::Task _save_main();
  void _build();
  void _build_bonus(ui_kit::DialogLayer* dialog);
  std::string _full_message() const;
  bool _holds(const std::string& copy_id) const { return _assignment.count(copy_id) > 0; }

  data::TeamAssignment _assignment;
  std::vector<data::TeamMember> _members;
  int _limit = 6;
  std::string _selected;
  bool _saving = false;
  bool _closing = false;
  long long _power_total = 0;

  FormationView* _field = nullptr;
  RosterGrid* _roster = nullptr;
  FadingToast* _message = nullptr;
  ui::Label* _title = nullptr;
  ui::Label* _help = nullptr;
  ui::Label* _count = nullptr;
  ui::Label* _power = nullptr;
  ui::Control* _right = nullptr;
  ui::Button* _remove = nullptr;
  ui::Button* _auto = nullptr;
  ui::Button* _save = nullptr;
  ui::Button* _bonus = nullptr;
  ui::Button* _close_button = nullptr;
  ui_kit::DialogLayer* _bonus_dialog = nullptr;
};

}  // namespace torlune::screens
