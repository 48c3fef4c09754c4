#pragma once
// The set-up the lobby's GL pictures share (its settings and check-in windows, the social windows,
// the chat panel): for each language, a signed-in player named Mira in the lobby at the window's
// size, with game settings of its own; no warning may be logged meanwhile. Each picture's file
// name ends in the tag "<lang>_<w>x<h>.png".
//
//   each_language(w, h, {}, [&](test::SignInFixture& f, MainLobby* lobby, const std::string& tag) {
//     save_artifact(render(f.h.tree), "lobby_" + tag);
//   });
#include <functional>
#include <string>

#include "../signin_fixture.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "settle_check.hpp"
#include "ui/screen_gl_test.hpp"

namespace torlune::test {

struct LobbyGlTest : ScreenGlTest {
  struct Player {
    bool guest = false;
    bool offline = false;  // nobody signed in
    std::function<void(SignInFixture&)> script;  // the server's answers, set before the lobby opens
  };

  void each_language(int w, int h, const Player& player,
                     const std::function<void(SignInFixture&, screens::MainLobby*, const std::string& tag)>& shots) {
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang + " " + std::to_string(w));
      const std::string tag = lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
      WarningCapture warnings;
      SignInFixture f;
      services::GameSettings settings;
      services::GameSettings::set_instance(&settings);
      services::Lang::set_source([lang] { return lang; });
      render::set_canvas_size(f.h.tree, {float(w), float(h)});
      if (!player.offline) f.net.sign_in_as("u1", 3600, player.guest);
      if (!player.offline) f.net.backend().set_save(SignInFixture::player(48213, "Mira"));
      if (player.script) player.script(f);
      f.h.tree.change_screen(screens::MainLobby::SCREEN);
      f.h.frame();
      screens::MainLobby* lobby = f.lobby();
      EXPECT_NE(lobby, nullptr);
      if (lobby) shots(f, lobby, tag);
      EXPECT_TRUE(warnings.lines.empty()) << warnings.first();
      services::GameSettings::set_instance(nullptr);
    }
  }
};

}  // namespace torlune::test
