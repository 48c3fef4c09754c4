/*
 * Hands the lobby a factory for each social window, so the lobby can create them on demand without
 * knowing their classes. The profile window has its own call because it needs a player's game id
 * and a rename callback.
 */
#include "screens/social/profile_registry.hpp"

#include <memory>

#include "screens/kit/lobby_windows.hpp"
#include "screens/social/friends_window.hpp"
#include "screens/social/invite_window.hpp"
#include "screens/social/mail_window.hpp"
#include "screens/social/party_window.hpp"
#include "screens/social/profile_window.hpp"
#include "screens/social/ranking_window.hpp"

namespace torlune::screens::social {

void register_social_windows() {
  // The factories capture nothing, and each call makes a new window that the caller owns.
  LobbyWindows::register_window(PartyWindow::WINDOW_NAME, [] { return std::make_unique<PartyWindow>(); });
  LobbyWindows::register_window(FriendsWindow::WINDOW_NAME, [] { return std::make_unique<FriendsWindow>(); });
  LobbyWindows::register_window(InviteWindow::WINDOW_NAME, [] { return std::make_unique<InviteWindow>(); });
  LobbyWindows::register_window(MailWindow::WINDOW_NAME, [] { return std::make_unique<MailWindow>(); });
  LobbyWindows::register_window(RankingWindow::WINDOW_NAME, [] { return std::make_unique<RankingWindow>(); });
  LobbyWindows::register_profile_window([](std::int64_t game_id, std::function<void()> rename) {
    auto window = std::make_unique<PlayerProfileWindow>(game_id);
    // Set before the window is handed over, so the callback is in place before its buttons exist.
    window->rename_callback = std::move(rename);
    return window;
  });
}

}  // namespace torlune::screens::social
