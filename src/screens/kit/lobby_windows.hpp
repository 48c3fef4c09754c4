#pragma once
// The windows the lobby hosts (mail, ranking, friends, the mode windows, ...), made by name from
// the factories their areas register, and other players' profile windows; a name without a
// factory opens a least stand-in window with its title and a close button that frees itself.
//
//   LobbyWindows::register_window(MailWindow::WINDOW_NAME, [] { return std::make_unique<MailWindow>(); });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/control.hpp"

namespace torlune::screens {

class LobbyWindows {
 public:
  LobbyWindows() = delete;
  static constexpr int PROFILE_WINDOW_ORDER = 70;

  using WindowFactory = std::function<std::unique_ptr<ui::Control>()>;
  static void register_window(const std::string& name, WindowFactory factory);
  // The factory registered under the name, null without one.
  static const WindowFactory* window_factory(const std::string& name);

  // Builds a player's profile window for a game id; "Change name" runs `rename`.
  using ProfileWindowFactory = std::function<std::unique_ptr<ui::Control>(std::int64_t game_id, std::function<void()> rename)>;
  static void register_profile_window(ProfileWindowFactory factory);
  static const ProfileWindowFactory& profile_window_factory();
  // Another player's profile window (the registered factory's, else a least stand-in) at
  // PROFILE_WINDOW_ORDER, for the chat panel's name menu.
  static std::unique_ptr<ui::Control> make_profile_window(std::int64_t game_id);
};

// A hosted window's stand-in: a full-screen control at order 65 holding a standard dialog.
std::unique_ptr<ui::Control> make_stand_in_window(const std::string& title);

}  // namespace torlune::screens
