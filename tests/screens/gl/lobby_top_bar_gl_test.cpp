// The lobby's top bar, shortcut column and clock through the GL back end, offline and signed in,
// with the PROFILE PICTURE and CHANGE NAME dialogs, in English and Thai at two window sizes. Each
// picture is written to $TORLUNE_TEST_ARTIFACTS to be looked at.
#include <gtest/gtest.h>

#include "../signin_fixture.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "settle_check.hpp"
#include "ui/line_edit.hpp"
#include "ui/screen_gl_test.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::MainLobby;
using services::Lang;

struct TopBarGl : test::ScreenGlTest {
  void shoot(int w, int h) {
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang + " " + std::to_string(w));
      const std::string tag = lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
      test::WarningCapture warnings;
      test::SignInFixture f;
      Lang::set_source([lang] { return lang; });
      render::set_canvas_size(f.h.tree, {float(w), float(h)});
      f.h.tree.change_screen(MainLobby::SCREEN);
      f.h.frame();
      f.h.advance(1.0);  // past the fade-in
      f.h.frames(2);
      MainLobby* lobby = f.lobby();
      ASSERT_NE(lobby, nullptr);
      lobby->hud()->set_badge("mail", "3");
      lobby->hud()->set_badge("checkin", "9+");
      f.h.frames(2);
      const render::Image offline = render(f.h.tree);
      save_artifact(offline, "lobby_top_bar_offline_" + tag);
      // The card's face socket and the currency plate are drawn, not left to the town.
      const render::Rgba8 plate = offline.pixel(w - 120, 112);
      EXPECT_LT(int(plate.r) + plate.g + plate.b, 300) << "the dark currency plate";
      // Offline every hero counts as owned: the picture dialog with Raina picked, Aiden as the
      // picture and the guard.
      lobby->_open_profile_dialog();
      lobby->_pick_in_dialog("raina");
      f.h.frames(2);
      save_artifact(render(f.h.tree), "lobby_profile_picture_" + tag);
      lobby->profile_dialog()->hide();

      // Signed in with a generated name: the name prompt opens by itself.
      f.net.sign_in_as("u1", 3600, false);
      json save = test::SignInFixture::player(48213, "Player48213");
      save["player"]["level"] = 3;
      save["player"]["exp"] = 150;
      save["player"]["gems"] = 24500;
      save["player"]["avatar"] = "mira";
      f.net.backend().set_save(save);
      f.net.backend().name_prompted = false;
      f.h.tree.change_screen(MainLobby::SCREEN);
      f.h.frame();
      f.h.advance(1.0);
      f.h.frames(2);
      lobby = f.lobby();
      ASSERT_TRUE(lobby->rename_dialog()->is_visible());
      save_artifact(render(f.h.tree), "lobby_rename_" + tag);
      lobby->rename_dialog()->hide();
      lobby->hud()->_toggle_menu();
      f.h.advance(1.0);
      f.h.frames(2);
      save_artifact(render(f.h.tree), "lobby_top_bar_signed_in_" + tag);
      lobby->_open_my_profile();
      f.h.frames(2);
      save_artifact(render(f.h.tree), "lobby_own_profile_" + tag);
      EXPECT_TRUE(warnings.lines.empty()) << warnings.first();
    }
  }
};

// As the game runs without art: the stand-in figure pack answers the heroes' frames, and the
// faces are cut from those.
TEST_F(TopBarGl, FacesFromTheStandInFigures) {
  if (!open_window(1152, 648)) return;
  screens::visuals::StandInPack::mount();
  {
    test::SignInFixture f;
    Lang::set_source([] { return std::string("en"); });
    render::set_canvas_size(f.h.tree, {1152, 648});
    f.h.tree.change_screen(MainLobby::SCREEN);
    f.h.frame();
    f.h.advance(1.0);
    MainLobby* lobby = f.lobby();
    ASSERT_NE(lobby, nullptr);
    lobby->_open_profile_dialog();
    f.h.frames(2);
    save_artifact(render(f.h.tree), "lobby_profile_picture_figures_en_1152x648.png");
  }
  render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
}

TEST_F(TopBarGl, At1152x648) {
  if (open_window(1152, 648)) shoot(1152, 648);
}

TEST_F(TopBarGl, At1920x1080) {
  if (open_window(1920, 1080)) shoot(1920, 1080);
}

}  // namespace
