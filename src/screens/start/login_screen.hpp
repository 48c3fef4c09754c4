#pragma once
// LoginScreen ("lobby/LoginScreen"): between the start screen and the lobby. Offers Google
// sign-in, e-mail log-in and registration, a guest account, a forgotten-password request and Back.
// When a stored session can be restored it shows the resume box (Continue, Link e-mail, Switch
// account) in place of the form. It leaves only by fading out to the lobby or the start screen.
//
// Views of the panel: Choice (server set up, form folded), E-mail (form unfolded), Offline (no
// server: the form alone, status "The server is not set up yet.") and Resume (the resume box).
// While a flow runs the screen is busy: the eleven buttons of `buttons()` are disabled (the Google
// button stays usable as Cancel while a Google sign-in waits for the browser).
#include <string>
#include <vector>

#include "backend/rpc_result.hpp"
#include "engine/task.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/color_rect.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"
#include "ui/panel_container.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::screens {

class Chevron;

class LoginScreen : public ui::Control {
 public:
  static constexpr const char* SCREEN = "lobby/LoginScreen";
  static constexpr const char* LOBBY = "lobby/MainLobby";
  static constexpr const char* START = "StartScreen";
  static constexpr const char* GOOGLE_STYLE = "light";
  static constexpr int FADE_ORDER = 100;
  static constexpr int DIALOG_ORDER = 120;
  static constexpr double FADE_SECONDS = 0.3;
  static constexpr float ENTRANCE_SHIFT = 70;
  static constexpr double ENTRANCE_SLIDE = 0.5;
  static constexpr double ENTRANCE_FADE = 0.4;
  static constexpr int MIN_PASSWORD = 6;
  static constexpr int FAILURE_TEXT_MAX = 60;

  static constexpr engine::Color ERROR_COLOR{1.0f, 0.55f, 0.5f, 1};
  static constexpr engine::Color INFO_COLOR{1.0f, 0.88f, 0.55f, 1};
  static constexpr engine::Color DIALOG_MESSAGE_COLOR{1.0f, 0.85f, 0.5f, 1};
  static constexpr engine::Color TAB_ON_TINT{1.12f, 1.08f, 0.95f, 1};
  static constexpr engine::Color TAB_OFF_TINT{0.72f, 0.76f, 0.9f, 1};
  static constexpr engine::Color TAB_ON_TEXT{1.0f, 0.82f, 0.35f, 1};
  static constexpr engine::Color TAB_OFF_TEXT{0.97f, 0.93f, 0.8f, 1};
  static constexpr engine::Color LABEL_OUTLINE{0.04f, 0.03f, 0.02f, 0.9f};

  // Colours of Google's sign-in button, one row per look.
  struct GoogleLook {
    const char* name;
    engine::Color normal, hover, pressed, border, text;
  };
  static const GoogleLook& google_look(std::string_view name);

  // The first fault of a sign-in form, or "" when it may be sent. The e-mail is trimmed first; the
  // password is taken as typed; the confirm field is read only in register mode.
  static std::string form_error(const std::string& email, const std::string& password, const std::string& confirm,
                                bool register_mode);
  // "Guest%d" for a guest, "Player%d" otherwise.
  static std::string default_name(bool guest, std::int64_t game_id);

  LoginScreen();
  std::string_view type_name() const override { return "LoginScreen"; }

  // --- state ---
  const std::string& mode() const { return _mode; }
  bool busy() const { return _busy; }
  bool email_open() const { return _email_open; }
  bool google_waiting() const { return _google_waiting; }
  bool restoring() const { return _restoring; }
  // Log in tab, Register tab, submit, Play as guest, Forgot password, Back, Continue, Link e-mail,
  // Switch account, Google button, e-mail toggle.
  const std::vector<ui::Button*>& buttons() const { return _buttons; }
  // Heading, Google button, e-mail toggle, form card, submit, divider block, bottom row.
  const std::vector<ui::Control*>& form_widgets() const { return _form_widgets; }

  // --- controls ---
  ui_kit::DialogLayer* layer() const { return _layer; }
  ui::Label* heading() const { return _heading; }
  ui::Button* google_button() const { return _google; }
  ui::Button* email_toggle() const { return _toggle; }
  Chevron* chevron() const { return _chevron; }
  ui::PanelContainer* form_card() const { return _card; }
  ui::Button* login_tab() const { return _tab_login; }
  ui::Button* register_tab() const { return _tab_register; }
  ui::LineEdit* email_field() const { return _email; }
  ui::LineEdit* password_field() const { return _password; }
  ui::LineEdit* confirm_field() const { return _confirm; }
  ui::Label* hint() const { return _hint; }
  ui::Button* submit_button() const { return _submit; }
  ui::Label* status_label() const { return _status; }
  ui::Control* divider_block() const { return _divider; }
  ui::Button* guest_button() const { return _guest; }
  ui::Button* forgot_button() const { return _forgot; }
  ui::Button* back_button() const { return _back; }
  ui::VBoxContainer* resume_box() const { return _resume; }
  ui::Label* resume_label() const { return _resume_label; }
  ui::Button* continue_button() const { return _continue; }
  ui::Button* link_button() const { return _link; }
  ui::Button* switch_button() const { return _switch; }
  ui::ColorRect* fade() const { return _fade; }
  // The open password dialogs (null when none).
  ui_kit::DialogLayer* forgot_dialog() const { return _forgot_dialog; }
  ui_kit::DialogLayer* new_password_dialog() const { return _new_password_dialog; }

  // --- operations ---
  void _set_mode(const std::string& mode);
  void _apply_email_open();
  void _set_busy(bool value);
  void _set_status(const std::string& text, bool is_error);
  void _place_chevron();

  void _on_submit();
  void _on_guest();
  void _on_google();
  void _on_toggle_email();
  engine::Task _finish_sign_in(backend::RpcResult result);
  engine::Task _sync_name();
  void _go_lobby();
  void _go_start();
  void _fade_to(const std::string& screen);

  void _show_resume();
  void _switch_account();
  void _open_forgot_dialog();
  void _open_new_password_dialog();
  void _center_panel(ui::Control* panel, float width, float height);

  // Builders.
  std::unique_ptr<ui::Label> _label(const std::string& text, int size, engine::Color colour);
  std::unique_ptr<ui::Button> _button(const std::string& text);
  std::unique_ptr<ui::LineEdit> _field(const std::string& placeholder, bool secret);

 protected:
  void _ready() override;

 private:
  void _build();
  void _build_form(ui::VBoxContainer* column);
  void _build_resume(ui::VBoxContainer* column);
  void _style_google_button();
  // Web builds: the hint in the bottom-left corner that the apps run better.
  void _build_web_link();
  void _entrance();
  ui_kit::DialogLayer* _password_dialog(const std::string& title, bool closable, float width, float height);
  bool _flows_blocked() const { return _busy || _restoring; }

  engine::Task _opening_road();
  // Loads the save ("Loading player data…", busy) and syncs the name; false after a failed load.
  engine::TaskOf<bool> _load_and_sync();
  engine::Task _submit_flow();
  engine::Task _guest_flow();
  engine::Task _google_flow();
  engine::Task _send_reset(ui::LineEdit* field, ui::Label* message, ui::Button* send);
  engine::Task _save_password(ui::LineEdit* first, ui::LineEdit* second, ui::Label* message, ui::Button* save);

  std::string _mode = "login";
  bool _busy = false;
  bool _email_open = false;
  bool _google_waiting = false;
  bool _restoring = false;
  bool _leaving = false;
  std::vector<ui::Control*> _form_widgets;
  std::vector<ui::Button*> _buttons;

  ui_kit::DialogLayer* _layer = nullptr;
  ui::Label* _heading = nullptr;
  ui::Button* _google = nullptr;
  ui::Button* _toggle = nullptr;
  Chevron* _chevron = nullptr;
  ui::PanelContainer* _card = nullptr;
  ui::Button* _tab_login = nullptr;
  ui::Button* _tab_register = nullptr;
  ui::LineEdit* _email = nullptr;
  ui::LineEdit* _password = nullptr;
  ui::LineEdit* _confirm = nullptr;
  ui::Label* _hint = nullptr;
  ui::Button* _submit = nullptr;
  ui::Label* _status = nullptr;
  ui::Control* _divider = nullptr;
  ui::HBoxContainer* _bottom = nullptr;
  ui::Button* _guest = nullptr;
  ui::Button* _forgot = nullptr;
  ui::Button* _back = nullptr;
  ui::VBoxContainer* _resume = nullptr;
  ui::Label* _resume_label = nullptr;
  ui::Button* _continue = nullptr;
  ui::Button* _link = nullptr;
  ui::Button* _switch = nullptr;
  ui::ColorRect* _fade = nullptr;
  ui_kit::DialogLayer* _forgot_dialog = nullptr;
  ui_kit::DialogLayer* _new_password_dialog = nullptr;
};

}  // namespace torlune::screens
