#pragma once
// DungeonWindow ("DungeonWindow" in the lobby): today's element dungeon over the lobby. Today's
// and tomorrow's element, the time to the daily reset, the monsters and their level, the rewards
// of a won run, the runs left today, the dungeon team editor and Start. Until the dungeon info
// comes the dialog shows only its frame and title.
//
// Start waits for the backend behind a busy flag; the window frees itself when its dialog is
// hidden.
#include <string>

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

class DungeonWindow : public ui::Control {
 public:
  static constexpr const char* WINDOW_NAME = "DungeonWindow";
  static constexpr int ORDER = 65;
  static constexpr float ICON = 72;
  static constexpr float TILE = 70;

  DungeonWindow();
  std::string_view type_name() const override { return "DungeonWindow"; }

  // "5h 07m", the same in both languages; a negative count reads as 0.
  static std::string _time_text(long long seconds);

  // ---- reading back ----
  ui_kit::DialogLayer* dialog() const { return _dialog; }
  ui::Control* body() const { return _body; }
  ui::Label* message() const { return _message; }
  ui::Button* start_button() const { return _start; }
  ui::Button* team_button() const { return _team_button; }
  ui::Label* runs_label() const { return _runs; }
  bool busy() const { return _busy; }
  bool built() const { return _built; }
  // Texts of the body's visible labels, top to bottom.
  std::vector<std::string> body_texts() const;
  // Amount texts and tooltips of the reward tiles, left to right.
  std::vector<std::pair<std::string, std::string>> tiles() const;

  // ---- operations ----
  void _rebuild();
  void _on_start();
  void _open_team();
  std::unique_ptr<ui::Control> _reward_tile(const std::string& art, const std::string& amount, const std::string& tip,
                                            const std::string& head = {});

 protected:
  void _ready() override;

 private:
  engine::Task _load();
  engine::Task _start_task();

  bool _busy = false;
  bool _built = false;
  ui_kit::DialogLayer* _dialog = nullptr;
  ui::Control* _body = nullptr;
  ui::Label* _message = nullptr;
  ui::Button* _start = nullptr;
  ui::Button* _team_button = nullptr;
  ui::Label* _runs = nullptr;
  ui::Control* _tiles = nullptr;
  engine::NodeRef _team;
};

}  // namespace torlune::screens::modes
