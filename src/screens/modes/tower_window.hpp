#pragma once
// TowerWindow ("lobby/tower_window"): the weekly tower's 60 floors from the top down, each with
// its element, monsters, reward tiles and Fight, Replay or Locked; the week's progress and the
// time to the reset; the carry-over banner and its claim with the rewards dialog; the tower team
// editor. On the tower page (`page_mode`) its shade is light so the page's background shows.
//
// Start and claim wait for the backend behind one busy flag; after every wait the window makes
// sure it is still in the scene before touching its controls.
#include <map>
#include <string>

#include "core/json.hpp"
#include "engine/node_ref.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui/scroll_container.hpp"

namespace torlune::ui {
class VBoxContainer;
}
namespace torlune::ui_kit {
class DialogLayer;
}

namespace torlune::screens::modes {

class TowerWindow : public ui::Control {
 public:
  static constexpr const char* WINDOW_NAME = "lobby/tower_window";
  static constexpr int ORDER = 65;
  static constexpr float ROW_TILE = 46;
  static constexpr float CLAIM_TILE = 78;

  // One floor's row as the last rebuild made it.
  struct FloorRow {
    ui::Control* card = nullptr;
    ui::Button* action = nullptr;  // Fight or Replay; null on a locked floor
    ui::Label* state = nullptr;    // "Locked"
    ui::Control* tick = nullptr;   // the green tick of a cleared floor
    bool next = false;
    bool cleared = false;
  };

  TowerWindow();
  std::string_view type_name() const override { return "TowerWindow"; }

  bool page_mode = false;
  engine::Signal<> closed;

  // "3d 4h 05m"; a negative count reads as 0.
  static std::string _time_text(long long seconds);

  // ---- reading back ----
  ui_kit::DialogLayer* dialog() const { return _dialog; }
  ui::Control* head() const;
  ui::ScrollContainer* list() const { return _scroll; }
  ui::Label* message() const { return _message; }
  ui::Button* claim_button() const { return _claim; }
  ui::Button* team_button() const { return _team_button; }
  ui::Label* carry_text() const { return _carry_text; }
  const FloorRow* row(int floor) const;
  int row_count() const { return int(_rows.size()); }
  ui_kit::DialogLayer* claimed_dialog() const;
  bool busy() const { return _busy; }
  int builds() const { return _builds; }
  // Texts of the head box's labels, top to bottom.
  std::vector<std::string> head_texts() const;

  // ---- operations ----
  void _rebuild(bool keep_scroll = false);
  void _set_scroll(float at);
  void _on_fight(int floor_no);
  void _on_claim();
  void _show_claimed(const json& data);
  void _open_team();
  std::unique_ptr<ui::Control> _tile(const std::string& art, const std::string& amount, const std::string& tip, float side,
                                     const std::string& head = {});

 protected:
  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  std::unique_ptr<ui::Control> _floor_row(int floor_no, int cleared, int next_floor);
  engine::Task _load();
  engine::Task _fight_task(int floor_no);
  engine::Task _claim_task();
  engine::Task _scroll_task(float at);
  void _say(const std::string& text, engine::Color color);

  bool _busy = false;
  int _builds = 0;
  ui_kit::DialogLayer* _dialog = nullptr;
  ui::VBoxContainer* _head = nullptr;
  ui::ScrollContainer* _scroll = nullptr;
  ui::VBoxContainer* _list = nullptr;
  ui::Label* _message = nullptr;
  ui::Button* _claim = nullptr;
  ui::Button* _team_button = nullptr;
  ui::Label* _carry_text = nullptr;
  ui::Control* _next_card = nullptr;
  std::map<int, FloorRow> _rows;
  engine::NodeRef _claimed;
  engine::NodeRef _team;
};

}  // namespace torlune::screens::modes
