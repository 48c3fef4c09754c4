// The lobby town through the GL back end, offline, in English and Thai at two window sizes: the
// drawn town, the menu board and the player card, then the BATTLE card window. Each picture is
// written to $TORLUNE_TEST_ARTIFACTS to be looked at.
#include <gtest/gtest.h>

#include "../signin_fixture.hpp"
#include "render/canvas_layer.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::MainLobby;
using services::Lang;

struct LobbyGl : test::UiGlTest {
  void SetUp() override {
    ui::set_font_role_resolver([](std::string_view role) { return services::UIFonts::role(role); });
  }
  render::Image render_tree(engine::SceneTree& tree) { return render(tree); }
  bool open(int w, int h) { return open_window(w, h); }
  static void save(const render::Image& image, const std::string& name) { save_artifact(image, name); }
  void TearDown() override {
    ui::set_font_role_resolver(nullptr);
    Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }
};

void shoot(LobbyGl& t, int w, int h) {
  {
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang + " " + std::to_string(w));
      test::SignInFixture f;
      Lang::set_source([lang] { return lang; });
      render::set_canvas_size(f.h.tree, {float(w), float(h)});
      f.h.tree.change_screen(MainLobby::SCREEN);
      f.h.frame();
      f.h.advance(1.0);  // past the fade-in
      f.h.frames(2);
      auto* lobby = f.lobby();
      ASSERT_NE(lobby, nullptr);
      const std::string size = std::to_string(w) + "x" + std::to_string(h);
      const render::Image town = t.render_tree(f.h.tree);
      LobbyGl::save(town, "lobby_town_" + lang + "_" + size + ".png");
      // The sky is drawn at the top, the grass lower down: a town, not the clear colour.
      const render::Rgba8 sky = town.pixel(w / 10, 8);
      EXPECT_GT(sky.b, sky.r) << "a blue sky";
      const render::Rgba8 grass = town.pixel(w / 20, h * 7 / 10);
      EXPECT_GT(grass.g, grass.b) << "green ground";
      lobby->_on_menu_pressed("battle", "");
      f.h.frames(2);
      LobbyGl::save(t.render_tree(f.h.tree), "lobby_battle_" + lang + "_" + size + ".png");
      lobby->battle_window()->hide();
      lobby->_on_menu_pressed("community", "");
      f.h.frames(2);
      LobbyGl::save(t.render_tree(f.h.tree), "lobby_community_" + lang + "_" + size + ".png");
    }
  }
}

TEST_F(LobbyGl, TownAndBattleWindowAt1152x648) {
  if (open(1152, 648)) shoot(*this, 1152, 648);
}

TEST_F(LobbyGl, TownAndBattleWindowAt1920x1080) {
  if (open(1920, 1080)) shoot(*this, 1920, 1080);
}

}  // namespace
