#pragma once
// InviteWindow ("lobby/invite_window"): the referral programme. The player's invite code and link
// with Copy buttons, the milestone rewards, the invited friends with their milestones, and during
// the first days a field for the code of the friend who invited the player. On opening it first
// asks the backend to pay the rewards that are due, then loads the referral record.
#include <string>

#include "backend/backend.hpp"
#include "engine/input_event.hpp"
#include "engine/task.hpp"
#include "screens/social/profile_parts.hpp"
#include "ui/line_edit.hpp"

namespace torlune::screens::social {

class InviteWindow : public SocialWindow {
 public:
  static constexpr const char* WINDOW_NAME = "lobby/invite_window";
  static constexpr int ORDER = 65;
  // The web game's address (a build setting, TORLUNE_WEB_GAME_URL) followed by "/?ref=".
  static const char* const LINK_BASE;
  static constexpr int CODE_CHARS = 24;

  InviteWindow();
  std::string_view type_name() const override { return "InviteWindow"; }

  // The six lines of the rules paragraph for a record's `rules` (defaults for missing keys).
  static std::vector<std::string> rules_lines(const json& info);
  // One invitee's line with its four milestone marks (and the guest note).
  static std::string invitee_line(const json& invitee);
  // The player text of a bind error key.
  static std::string bind_error_text(const std::string& key);

  bool busy() const { return _busy; }
  ui::Button* button(const std::string& name) const;
  ui::LineEdit* code_field() const;

  void _rebuild(const json& info);
  void _apply_code(const std::string& text, ui::Button* enter);

 protected:
  void _ready() override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  engine::Task _load();
  engine::Task _bind(std::string text, ui::Button* enter);
  void _copy_row(ui::VBoxContainer* body, const std::string& title, const std::string& value, const std::string& name);

  bool _busy = false;
};

}  // namespace torlune::screens::social
