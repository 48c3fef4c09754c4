#include "screens/screen_registry.hpp"

#include "screens/lobby/main_lobby.hpp"
#include "screens/lobby/stand_in_screen.hpp"
#include "screens/start/login_screen.hpp"
#include "screens/start/start_screen.hpp"

namespace torlune::screens {

void register_all(engine::SceneTree& tree) {
  tree.register_screen(StartScreen::SCREEN, [] { return std::make_unique<StartScreen>(); });
  tree.register_screen(LoginScreen::SCREEN, [] { return std::make_unique<LoginScreen>(); });
  tree.register_screen(MainLobby::SCREEN, [] { return std::make_unique<MainLobby>(); });
  // Register new screens above this line: pages the lobby leads to that are still missing get a
  // least stand-in with a Back button.
  register_stand_ins(tree);
}

}  // namespace torlune::screens
