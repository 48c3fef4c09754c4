#pragma once
// SettingsWindow: the game's settings as a standard window titled "SETTINGS", with the tabs
// Sound, Graphics, Keys and Account over one scroll area and a bottom row ("Quit game" on
// computer builds when asked for, "Reset to defaults"). Every control reads and writes its key
// of GameSettings; the window stores nothing itself. The Account tab holds the language, the
// reward code and, for the lobby, the account block (player id, Copy, Switch account, kind).
//
// The window is a controller node named "controller" under its layer, so it lives exactly as
// long as the layer. The lobby and the start screen build one hidden and show it:
//
//   auto* layer = SettingsWindow::create(this, {.account = true, .on_switch_account = [this] { ... }});
//   SettingsWindow::refresh(layer);  layer->show();
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "engine/node.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::ui {
class HSlider;
class LineEdit;
class OptionButton;
class CheckButton;
class VBoxContainer;
}  // namespace torlune::ui

namespace torlune::services {
class GameSettings;
}

namespace torlune::screens {

class SettingsWindow : public engine::Node {
 public:
  struct Options {
    std::string tab = "sound";  // "sound", "graphics", "keys" or "account"; others give "sound"
    bool account = false;       // the account block: player id, Copy, Switch account, Link e-mail
    std::function<void()> on_switch_account;
    std::function<void()> on_quit;  // adds "Quit game" (computer builds only)
  };
  static constexpr const char* TABS[4] = {"sound", "graphics", "keys", "account"};
  static constexpr int CODE_MAX = 32;
  static constexpr engine::Color SUCCESS = engine::Color::hex(0x7BE08A);
  static constexpr engine::Color NEUTRAL = engine::Color::hex(0xAAB6D8);
  static constexpr engine::Color FAILURE = engine::Color::hex(0xFF8A80);
  static constexpr engine::Color LIGHT_GOLD{1.0f, 0.88f, 0.55f, 1};
  static constexpr std::array<int, 4> FPS_OPTIONS{0, 30, 60, 120};

  // The window, hidden, as the host's last child.
  static ui_kit::DialogLayer* create(ui::Control* host, Options options);
  static ui_kit::DialogLayer* create(ui::Control* host);
  // The controller of a layer made by `create`, else null.
  static SettingsWindow* of(ui::Control* layer);
  // Sets every control to the current settings, language and sign-in state.
  static void refresh(ui_kit::DialogLayer* layer);
  // The tab shown now ("sound", ...).
  static std::string current_tab(ui_kit::DialogLayer* layer);
  static void show_tab(ui_kit::DialogLayer* layer, const std::string& tab);
  // Quit game is offered on computer builds only (compiled for neither the web nor a phone).
  static bool quit_allowed();
  // A computer build that also does not run on a web or mobile platform: Fixed size, Window size
  // and Quit game exist only there.
  static bool computer_build();

  // The status text of a redemption error key.
  static std::string redeem_error_text(const std::string& error);
  // "Diamonds x50, Soul Fragment x2": counts above zero of a reward record, or "a reward".
  static std::string rewards_text(const json& rewards);
  // soul_fragment -> "Soul Fragment".
  static std::string words_of(const std::string& id);

  SettingsWindow() : Node("controller") {}
  ~SettingsWindow() override;
  std::string_view type_name() const override { return "SettingsWindow"; }

  const std::string& tab() const { return _current_tab; }
  bool redeem_busy() const { return _redeeming; }
  ui::Label* status() const { return _status; }
  ui::LineEdit* code_field() const { return _code; }
  ui::Button* redeem_button() const { return _redeem_button; }
  ui::OptionButton* picker(const std::string& key) const;
  ui::HSlider* slider(const std::string& key) const;
  ui::Label* slider_value(const std::string& key) const;

  void _populate();
  void _show_tab(const std::string& tab);
  void _refresh();
  void _redeem();
  void _copy_id();
  void _on_language_picked(int index);

 private:
  struct Picker {
    ui::OptionButton* button;
    std::vector<int> values;
  };
  ui::VBoxContainer* _page(const std::string& id);
  ui::Control* _field_row(ui::Control* parent, const std::string& caption);
  void _add_slider(ui::VBoxContainer* page, const std::string& caption, const std::string& key);
  ui::CheckButton* _add_toggle(ui::Control* parent, const std::string& caption, const std::string& key,
                               const std::string& tooltip = {});
  ui::OptionButton* _make_picker(const std::string& key, const std::vector<std::string>& labels,
                                 const std::vector<int>& values);
  void _add_picker(ui::Control* parent, const std::string& caption, const std::string& key,
                   const std::vector<std::string>& labels, const std::vector<int>& values);
  void _build_sound(ui::VBoxContainer* page);
  void _build_graphics(ui::VBoxContainer* page);
  void _build_keys(ui::VBoxContainer* page);
  void _build_account(ui::VBoxContainer* page);
  void _build_bottom(ui::Control* content);
  void _set_status(const std::string& text, engine::Color color);
  void _listen();

  ui_kit::DialogLayer* _layer = nullptr;
  ui::Control* _host = nullptr;
  Options _options;
  std::string _current_tab = "sound";
  bool _redeeming = false;
  services::GameSettings* _listened = nullptr;
  int _listener = 0;
  std::map<std::string, ui::HSlider*> _sliders;
  std::map<std::string, ui::Label*> _slider_values;
  std::map<std::string, ui::CheckButton*> _toggles;
  std::map<std::string, Picker> _pickers;
  std::vector<std::pair<std::string, ui::Control*>> _pages;
  std::vector<std::pair<std::string, ui::Button*>> _tab_buttons;
  ui::OptionButton* _language = nullptr;
  ui::LineEdit* _code = nullptr;
  ui::Button* _redeem_button = nullptr;
  ui::Label* _status = nullptr;
  ui::Label* _player_id = nullptr;
  ui::Button* _copy = nullptr;
  ui::Label* _kind = nullptr;
};

}  // namespace torlune::screens
