// The lobby's settings window (every tab) and daily check-in window through the GL back end,
// signed in as a guest with a month in progress, in English and Thai at two window sizes. Each
// picture is written to $TORLUNE_TEST_ARTIFACTS to be looked at.
#include <gtest/gtest.h>

#include "lobby_gl_fixture.hpp"
#include "screens/common/settings_window.hpp"
#include "screens/lobby/checkin_window.hpp"

namespace {

using namespace torlune;
using screens::CheckinWindow;
using screens::MainLobby;
using screens::SettingsWindow;

struct LobbyWindowsGl : test::LobbyGlTest {
  void shoot(int w, int h) {
    const Player guest{.guest = true, .script = [](test::SignInFixture& f) {
                         f.net.server.on("POST", test::rpc("get_checkin"),
                                         test::FakeReply::json(200, {{"today", 12},
                                                                     {"hero", "mira"},
                                                                     {"claimed", {1, 2, 3, 5, 8, 9}},
                                                                     {"online_seconds", 700},
                                                                     {"online_claimed", {1}}}));
                       }};
    each_language(w, h, guest, [&](test::SignInFixture& f, MainLobby* lobby, const std::string& tag) {
      f.h.advance(1.0);
      for (const char* tab : SettingsWindow::TABS) {
        lobby->open_settings(tab);
        f.h.frames(3);
        save_artifact(render(f.h.tree), std::string("lobby_settings_") + tab + "_" + tag);
      }
      // A redeemed code: the status line names the reward, its items by their ids in words.
      f.net.server.on("POST", test::rpc("redeem_code"),
                      test::FakeReply::json(200, {{"gems", 50}, {"items", {{"soul_fragment", 2}, {"enchant_stone", 3}}}}));
      lobby->open_settings("account");
      f.h.frames(2);
      if (auto* win = SettingsWindow::of(lobby->settings_window())) {
        win->code_field()->set_text("SPRING25");
        f.click(win->redeem_button());
        ASSERT_TRUE(f.run_until([&] { return !win->redeem_busy(); }));
        f.h.frames(2);
        save_artifact(render(f.h.tree), "lobby_settings_redeemed_" + tag);
      }
      lobby->settings_window()->hide();
      lobby->_open_checkin();
      auto* checkin = dynamic_cast<CheckinWindow*>(lobby->hosted(CheckinWindow::WINDOW_NAME));
      ASSERT_NE(checkin, nullptr);
      ASSERT_TRUE(f.run_until([&] { return checkin->tile(1) != nullptr && checkin->message()->text().empty(); }));
      f.h.frames(2);
      save_artifact(render(f.h.tree), "lobby_checkin_" + tag);
      checkin->_on_day(4);
      f.h.frames(2);
      save_artifact(render(f.h.tree), "lobby_checkin_late_" + tag);
    });
    // Offline there is no check-in: the window says why its sections are empty.
    each_language(w, h, {.offline = true}, [&](test::SignInFixture& f, MainLobby* lobby, const std::string& tag) {
      f.h.advance(1.0);
      lobby->_open_checkin();
      f.h.frames(3);
      save_artifact(render(f.h.tree), "lobby_checkin_offline_" + tag);
    });
  }
};

TEST_F(LobbyWindowsGl, At1152x648) {
  if (open_window(1152, 648)) shoot(1152, 648);
}

TEST_F(LobbyWindowsGl, At1920x1080) {
  if (open_window(1920, 1080)) shoot(1920, 1080);
}

}  // namespace
