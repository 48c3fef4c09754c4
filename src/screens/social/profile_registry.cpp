#include "screens/social/profile_registry.hpp"

#include <memory>

#include "screens/lobby/main_lobby.hpp"
#include "screens/social/friends_window.hpp"
#include "screens/social/invite_window.hpp"
#include "screens/social/mail_window.hpp"
#include "screens/social/party_window.hpp"
#include "screens/social/profile_window.hpp"
#include "screens/social/ranking_window.hpp"

namespace torlune::screens::social {

void register_social_windows() {
  MainLobby::register_window(PartyWindow::WINDOW_NAME, [] { return std::make_unique<PartyWindow>(); });
  MainLobby::register_window(FriendsWindow::WINDOW_NAME, [] { return std::make_unique<FriendsWindow>(); });
  MainLobby::register_window(InviteWindow::WINDOW_NAME, [] { return std::make_unique<InviteWindow>(); });
  MainLobby::register_window(MailWindow::WINDOW_NAME, [] { return std::make_unique<MailWindow>(); });
  MainLobby::register_window(RankingWindow::WINDOW_NAME, [] { return std::make_unique<RankingWindow>(); });
  MainLobby::register_profile_window([](std::int64_t game_id, std::function<void()> rename) {
    auto window = std::make_unique<PlayerProfileWindow>(game_id);
    window->rename_callback = std::move(rename);
    return window;
  });
}

}  // namespace torlune::screens::social
