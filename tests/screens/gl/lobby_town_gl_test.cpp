// The lobby town through the GL back end, offline, in English and Thai at two window sizes: the
// drawn town, the menu board and the player card, then the BATTLE card window. Each picture is
// written to $TORLUNE_TEST_ARTIFACTS to be looked at.
#include <gtest/gtest.h>

#include "../signin_fixture.hpp"
#include "render/canvas_layer.hpp"
#include "screens/lobby/lobby_ambience.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/screen_gl_test.hpp"
#include "ui/ui_gl.hpp"
#include "render/material.hpp"
#include "render/texture_cache.hpp"
#include "screens/lobby/lobby_widgets.hpp"
#include "screens/lobby/town_view.hpp"
#include "settle_check.hpp"
#include "ui/texture_rect.hpp"

namespace {

using namespace torlune;
using screens::LobbyAmbience;
using screens::MainLobby;
using services::Lang;

struct LobbyGl : test::ScreenGlTest {
  render::Image render_tree(engine::SceneTree& tree) { return render(tree); }
  bool open(int w, int h) { return open_window(w, h); }
  static void save(const std::string& name, const render::Image& image) { save_artifact(image, name); }
  static void save(const render::Image& image, const std::string& name) { save_artifact(image, name); }
};

void shoot(LobbyGl& t, int w, int h) {
  // Noon, whatever the clock says: the colour checks below read a daylit town.
  struct Noon {
    Noon() { LobbyAmbience::hour_override = 12; }
    ~Noon() { LobbyAmbience::hour_override = -1; }
  } noon;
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
      const render::Rgba8 grass = town.pixel(w * 3 / 10, h * 7 / 10);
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

// The lobby's shaders compile and draw on GL: the building outline with its glow, the currency
// shine and the vine sway, each over a generated picture (no art ships to exercise them).
TEST_F(LobbyGl, ShadersCompileAndDraw) {
  if (!open(320, 200)) return;
  test::WarningCapture warnings;
  test::HeadlessTree h;
  render::set_canvas_size(h.tree, {320, 200});
  auto pic = test::checker_texture(64, 64, {0.8f, 0.3f, 0.2f, 1}, {0.2f, 0.3f, 0.8f, 1});
  render::TextureCache::shared().put("test/lobby_building.png", pic);
  auto* building = h.add<screens::TownBuilding>("summon", "test/lobby_building.png");
  building->set_rect({10, 10, 120, 120});
  building->set_glow(1.0f);
  auto* coin = h.add<ui::TextureRect>(pic);
  coin->set_rect({150, 10, 64, 64});
  coin->set_material(screens::IconFx::shine_material("stamina"));
  auto* vines = h.add<ui::TextureRect>(pic);
  vines->set_rect({230, 10, 64, 64});
  vines->set_material(render::Material::create(MainLobby::vine_sway_shader()));
  h.frames(2);
  const render::Image img = render(h.tree);
  save("lobby_shaders.png", img);
  EXPECT_TRUE(warnings.lines.empty()) << warnings.first();
  const render::Rgba8 mid = img.pixel(70, 70);
  EXPECT_GT(int(mid.r) + mid.g + mid.b, 120) << "the building picture is drawn";
}

}  // namespace
