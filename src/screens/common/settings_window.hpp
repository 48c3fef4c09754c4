#pragma once
// SettingsWindow: the game's settings as a standard window titled "SETTINGS", with the tabs
// Sound, Graphics, Keys and Account and a bottom row ("Reset to defaults", and "Quit game" on
// desktop builds when asked for). Every control writes its setting into GameSettings at once.
// The lobby and the start screen build it on their own screen and show or hide the layer.
//
//   auto* layer = SettingsWindow::create(this, {.tab = "account", .account = true,
//                                               .on_switch_account = [this] { _switch_account(); }});
//   SettingsWindow::refresh(layer);  layer->show();
#include <functional>
#include <string>

#include "ui/control.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::screens {

class SettingsWindow {
 public:
  SettingsWindow() = delete;

  struct Options {
    std::string tab = "sound";  // "sound", "graphics", "keys" or "account"; others give "sound"
    bool account = false;       // the account row: player id, Copy, Switch account
    std::function<void()> on_switch_account;
    std::function<void()> on_quit;  // adds "Quit game" (desktop builds only)
  };
  static constexpr const char* TABS[4] = {"sound", "graphics", "keys", "account"};
  static constexpr float WIDTH = 640;
  static constexpr float HEIGHT = 470;

  // The window, hidden, as the host's last child.
  static ui_kit::DialogLayer* create(ui::Control* host, Options options);
  // Sets every control to the current settings, language and sign-in state.
  static void refresh(ui_kit::DialogLayer* layer);
  // The tab shown now ("sound", ...).
  static std::string current_tab(ui_kit::DialogLayer* layer);
  static void show_tab(ui_kit::DialogLayer* layer, const std::string& tab);
  // Quit game is offered on desktop builds only.
  static bool quit_allowed();
};

}  // namespace torlune::screens
