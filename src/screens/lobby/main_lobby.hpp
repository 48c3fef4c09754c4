#pragma once
// MainLobby ("lobby/MainLobby"): the place that sign-in and Reconnect lead to. This first form
// shows the player card from the cached save (name, game id, level, currencies, avatar; the local
// player name while nobody is signed in), the one-shot notice of the backend as a toast, the
// rename dialog (asked once per sign-in for a default "Player…" name), the settings window and the
// account switch.
#include <string>

#include "engine/task.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::screens {

class MainLobby : public ui::Control {
 public:
  static constexpr const char* SCREEN = "lobby/MainLobby";
  static constexpr double MUSIC_EVERY = 6.0;
  static constexpr double TOAST_SECONDS = 4.0;

  MainLobby();
  std::string_view type_name() const override { return "MainLobby"; }

  ui::Label* name_label() const { return _name; }
  ui::Label* details_label() const { return _details; }
  ui::Label* toast() const { return _toast; }
  ui_kit::DialogLayer* rename_dialog() const { return _rename; }
  ui_kit::DialogLayer* settings_window() const { return _settings; }
  ui::Button* settings_button() const { return _settings_button; }

  // The player card from the cached save (or the local name while signed out).
  void refresh_card();
  void _open_rename(const std::string& prompt);
  engine::Task _confirm_rename(std::string name);
  void _switch_account();
  void open_settings(const std::string& tab = "sound");

 protected:
  void _ready() override;

 private:
  void _show_toast(const std::string& text);

  ui::Label* _name = nullptr;
  ui::Label* _details = nullptr;
  ui::Label* _toast = nullptr;
  ui::Button* _settings_button = nullptr;
  ui_kit::DialogLayer* _rename = nullptr;
  ui_kit::DialogLayer* _settings = nullptr;
};

}  // namespace torlune::screens
