#pragma once
// LinkEmailDialog: turns a guest account into an e-mail account, and warns a guest before a
// sign-out that would lose the account. No state of its own; each call builds a new dialog layer
// on the host screen.
//
//   LinkEmailDialog::open(screen, [this] { _show_resume(); });
//   LinkEmailDialog::confirm_sign_out(screen, [this] { _switch_account(); });
#include <functional>
#include <string>

#include "engine/task.hpp"
#include "ui/control.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::screens {

class LinkEmailDialog {
 public:
  LinkEmailDialog() = delete;

  static constexpr int LINK_ORDER = 130;
  static constexpr int WARNING_ORDER = 140;
  static constexpr int MAX_FIELD = 64;
  static constexpr engine::Color BODY_COLOR{0.97f, 0.93f, 0.8f, 1};
  static constexpr engine::Color MESSAGE_COLOR{1.0f, 0.85f, 0.5f, 1};
  static constexpr engine::Color OUTLINE{0.02f, 0.03f, 0.08f, 1};

  // The LINK E-MAIL dialog; `on_done` (optional) runs after every successful link request.
  static ui_kit::DialogLayer* open(ui::Control* host, std::function<void()> on_done = {});
  // Runs `on_confirm` at once for an account that is no guest; a guest first sees the GUEST
  // ACCOUNT warning and confirms with "Sign out anyway". Answers the warning, or null.
  static ui_kit::DialogLayer* confirm_sign_out(ui::Control* host, std::function<void()> on_confirm);

  // The e-mail rule of this dialog: trimmed, not empty, with "@" and a "." in the part after the
  // first "@" (up to a second "@").
  static bool email_ok(const std::string& email);
  // The first fault of the form, or "".
  static std::string form_error(const std::string& email, const std::string& password, const std::string& repeat);

  // Posts a line to the player's system chat. Null until the system chat log exists: then the
  // line is only logged.
  static inline std::function<void(const std::string&)> system_say;
};

}  // namespace torlune::screens
