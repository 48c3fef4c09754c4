// The town's life through the GL back end: the town at dawn, noon and night with its characters,
// lamps and crystal glow and five walking guards, in English and Thai at two window sizes, and the
// front foliage's sway shader. Each picture is written to $TORLUNE_TEST_ARTIFACTS.
#include <gtest/gtest.h>

#include "../signin_fixture.hpp"
#include "data/team_roster.hpp"
#include "render/canvas_layer.hpp"
#include "render/material.hpp"
#include "screens/lobby/lobby_ambience.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/lobby/lobby_npc.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "settle_check.hpp"
#include "ui/texture_rect.hpp"
#include "ui/screen_gl_test.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::LobbyAmbience;
using screens::MainLobby;
using services::Lang;

struct TownLifeGl : test::ScreenGlTest {
  void SetUp() override {
    ScreenGlTest::SetUp();
    screens::visuals::StandInPack::mount();  // the guards' figures, as the game mounts them
  }
  render::Image shot(engine::SceneTree& tree) { return render(tree); }
  static void keep(const render::Image& image, const std::string& name) { save_artifact(image, name); }
  void TearDown() override {
    LobbyAmbience::hour_override = -1;
    render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
    ScreenGlTest::TearDown();
  }
};

int brightness(render::Rgba8 p) { return int(p.r) + p.g + p.b; }

void shoot(TownLifeGl& t, int w, int h) {
  struct Hour {
    const char* name;
    double hour;
  };
  for (const std::string lang : {"en", "th"}) {
    int grass[3] = {};
    int i = 0;
    for (const Hour& at : {Hour{"dawn", 6.5}, Hour{"noon", 12.0}, Hour{"night", 23.0}}) {
      SCOPED_TRACE(lang + " " + at.name + " " + std::to_string(w));
      test::SignInFixture f;
      Lang::set_source([lang] { return lang; });
      data::TeamRoster::lobby_set({"aiden", "raina", "lumi", "orrin", "vesper"});
      LobbyAmbience::hour_override = at.hour;
      render::set_canvas_size(f.h.tree, {float(w), float(h)});
      f.h.tree.change_screen(MainLobby::SCREEN);
      f.h.frame();
      for (int k = 0; k < 120; ++k) f.h.advance(1.0 / 30);  // past the fade-in, characters talking
      MainLobby* lobby = f.lobby();
      ASSERT_NE(lobby, nullptr);
      EXPECT_NE(lobby->npc("wizard"), nullptr);
      const render::Image town = t.shot(f.h.tree);
      t.keep(town, "lobby_life_" + std::string(at.name) + "_" + lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
      grass[i++] = brightness(town.pixel(w * 3 / 10, h * 8 / 10));
    }
    // The tint darkens the town at night and warms it at dawn.
    EXPECT_LT(grass[2], grass[1]) << "night is darker than noon";
    EXPECT_LT(grass[0], grass[1]) << "dawn is darker than noon";
  }
}

TEST_F(TownLifeGl, DawnNoonNightAt1152x648) {
  if (open_window(1152, 648)) shoot(*this, 1152, 648);
}

TEST_F(TownLifeGl, DawnNoonNightAt1920x1080) {
  if (open_window(1920, 1080)) shoot(*this, 1920, 1080);
}

TEST_F(TownLifeGl, FrontSwayShaderCompilesAndDraws) {
  if (!open_window(160, 120)) return;
  test::WarningCapture warnings;
  test::HeadlessTree h;
  render::set_canvas_size(h.tree, {160, 120});
  auto pic = test::checker_texture(64, 64, {0.2f, 0.6f, 0.3f, 1}, {0.1f, 0.3f, 0.15f, 1});
  auto* front = h.add<ui::TextureRect>(pic);
  front->set_rect({10, 10, 120, 100});
  front->set_material(render::Material::create(LobbyAmbience::sway_shader()));
  h.frames(2);
  const render::Image img = render(h.tree);
  EXPECT_TRUE(warnings.lines.empty()) << warnings.first();
  EXPECT_GT(brightness(img.pixel(70, 60)), 60);
}

}  // namespace
