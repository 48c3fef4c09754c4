#pragma once
// ArenaWindow ("lobby/arena_window"): the compact arena over another screen. One framed window
// with the rating line and attempts, Quick match (the first real opponent offered, else the
// first bot), the attack team with Team and Save defense, and the opponents with a Fight button
// each. It fills its host and frees itself when its dialog closes; a fight started from it
// comes back to the arena page.
//
// Refresh, Quick match and Save defense wait for the backend behind one busy flag; while one
// waits those three and Fight do nothing.
#include <string>
#include <vector>

#include "data/arena_db.hpp"
#include "engine/node_ref.hpp"
#include "engine/task.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::ui {
class VBoxContainer;
}
namespace torlune::ui_kit {
class DialogLayer;
}

namespace torlune::screens::modes {

class ArenaWindow : public ui::Control {
 public:
  static constexpr const char* WINDOW_NAME = "lobby/arena_window";
  static constexpr engine::Vec2 PANEL_SIZE{880, 600};
  static constexpr int ORDER = 65;
  static constexpr float OWN_TILE = 74;
  static constexpr float RIVAL_TILE = 54;
  static constexpr engine::Color WARNING_RED{1.0f, 0.45f, 0.4f, 1};
  static constexpr engine::Color OK_GREEN{0.55f, 0.95f, 0.55f, 1};
  static constexpr engine::Color ORANGE{1.0f, 0.65f, 0.3f, 1};

  ArenaWindow();
  std::string_view type_name() const override { return "ArenaWindow"; }

  // ---- line forms ----
  static std::string head_line(const data::ArenaState& state);
  static std::string attempts_line(int attempts);
  // "Defense saved (power %d)", the orange warning, or nothing.
  static std::string defense_line(bool signed_in, const data::ArenaState& state);
  // The Quick match pick: the first entry that is no bot, else the first entry.
  static const data::ArenaOpponent* quick_pick(const std::vector<data::ArenaOpponent>& list);

  // ---- reading back ----
  ui_kit::DialogLayer* dialog() const { return _dialog; }
  ui::Control* body() const { return _body; }
  ui::Label* message() const { return _message; }
  ui::Label* head_label() const { return _head; }
  ui::Label* attempts_label() const { return _attempts; }
  ui::Label* defense_label() const { return _defense; }
  ui::Button* quick_button() const { return _quick; }
  ui::Button* team_button() const { return _team_button; }
  ui::Button* save_button() const { return _save; }
  ui::Button* refresh_button() const { return _refresh; }
  std::vector<ui::Button*> fight_buttons() const;
  const std::vector<data::ArenaOpponent>& opponents() const { return _opponents; }
  bool busy() const { return _busy; }
  bool ready_built() const { return _ready_built; }

  // ---- operations ----
  void _rebuild();
  void _on_quick_match();
  void _on_fight(const data::ArenaOpponent& target);
  void _open_team();
  void _on_save_defense();
  void _on_refresh();

 protected:
  void _ready() override;

 private:
  engine::Task _load();
  engine::Task _quick_task();
  engine::Task _save_task();
  engine::Task _refresh_task();
  void _say(const std::string& text, engine::Color color);

  bool _busy = false;
  bool _closed = false;
  bool _ready_built = false;
  std::vector<data::ArenaOpponent> _opponents;
  ui_kit::DialogLayer* _dialog = nullptr;
  ui::Control* _body = nullptr;
  ui::Label* _message = nullptr;
  ui::Label* _head = nullptr;
  ui::Label* _attempts = nullptr;
  ui::Label* _defense = nullptr;
  ui::Button* _quick = nullptr;
  ui::Button* _team_button = nullptr;
  ui::Button* _save = nullptr;
  ui::Button* _refresh = nullptr;
  engine::NodeRef _team;
};

}  // namespace torlune::screens::modes
