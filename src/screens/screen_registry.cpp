#include "screens/screen_registry.hpp"

#include "screens/adventure/stage_select.hpp"
#include "screens/kit/team/team_screen.hpp"
#include "screens/adventure/world_map.hpp"
#include "screens/battle_view/route_stand_ins.hpp"
#include "screens/guild/guild_window.hpp"
#include "screens/items/forge_page.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/items/items_page.hpp"
#include "screens/items/market_page.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/lobby/stand_in_screen.hpp"
#include "screens/modes/arena_page.hpp"
#include "screens/kit/team/arena_team_screen.hpp"
#include "screens/modes/arena_window.hpp"
#include "screens/modes/dungeon_window.hpp"
#include "screens/modes/tower_page.hpp"
#include "screens/modes/world_boss_window.hpp"
#include "screens/shops/clover_shop.hpp"
#include "screens/shops/item_mall.hpp"
#include "screens/social/chat_box.hpp"
#include "screens/social/profile_registry.hpp"
#include "screens/start/login_screen.hpp"
#include "screens/summon/summon_hub.hpp"
#include "screens/start/start_screen.hpp"

namespace torlune::screens {

void register_all(engine::SceneTree& tree) {
  tree.register_screen(StartScreen::SCREEN, [] { return std::make_unique<StartScreen>(); });
  tree.register_screen(LoginScreen::SCREEN, [] { return std::make_unique<LoginScreen>(); });
  tree.register_screen(MainLobby::SCREEN, [] { return std::make_unique<MainLobby>(); });
  tree.register_screen(WorldMap::SCREEN, [] { return std::make_unique<WorldMap>(); });
  tree.register_screen(StageSelect::SCREEN, [] { return std::make_unique<StageSelect>(); });
  tree.register_screen(HeroPage::SCREEN, [] { return std::make_unique<HeroPage>(); });
  tree.register_screen(summon::SummonHub::SCREEN, [] { return std::make_unique<summon::SummonHub>(); });
  tree.register_screen(ItemsPage::SCREEN, [] { return std::make_unique<ItemsPage>(); });
  tree.register_screen(ForgePage::SCREEN, [] { return std::make_unique<ForgePage>(); });
  tree.register_screen(MarketPage::SCREEN, [] { return std::make_unique<MarketPage>(); });
  tree.register_screen(modes::ArenaPage::SCREEN, [] { return std::make_unique<modes::ArenaPage>(); });
  // Windows are keyed by WINDOW_NAME in LobbyWindows and not by SCREEN on the tree, so the arena
  // appears twice: its page above and its window here.
  LobbyWindows::register_window(modes::ArenaWindow::WINDOW_NAME, [] { return std::make_unique<modes::ArenaWindow>(); });
  // Passes the function itself, not its result, so no team screen is built by this line.
  modes::register_arena_team_screen(TeamScreen::for_mode);
  tree.register_screen(modes::TowerPage::SCREEN, [] { return std::make_unique<modes::TowerPage>(); });
  LobbyWindows::register_window(modes::DungeonWindow::WINDOW_NAME, [] { return std::make_unique<modes::DungeonWindow>(); });
  LobbyWindows::register_window(modes::WorldBossWindow::WINDOW_NAME, [] { return std::make_unique<modes::WorldBossWindow>(); });
  tree.register_screen(shops::ItemMall::SCREEN, [] { return std::make_unique<shops::ItemMall>(); });
  tree.register_screen(shops::CloverShop::SCREEN, [] { return std::make_unique<shops::CloverShop>(); });
  LobbyWindows::register_window(guild::GuildWindow::WINDOW_NAME, [] { return std::make_unique<guild::GuildWindow>(); });
  // The callback arrives when a panel is made, so each chat box is wired to the one its own caller
  // gave.
  MainLobby::register_chat_panel([](std::function<void()> gems_changed) {
    auto chat = std::make_unique<social::ChatBox>();
    // Connected before the box is handed over, so nothing it emits afterwards is missed. The
    // signal is a member of the box and goes away with it.
    chat->gems_changed.connect(chat.get(), std::move(gems_changed));
    return chat;
  });
  social::register_social_windows();
  // Last: least pages for the battle's routes, then for the lobby's pages, that no screen above
  // has registered yet (each with a back button to the lobby).
  register_route_stand_ins(tree);
  register_stand_ins(tree);
}

}  // namespace torlune::screens
