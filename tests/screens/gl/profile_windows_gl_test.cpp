// The lobby's social windows (party views, friends, invite, mail, ranking, own profile) through
// the GL back end with filled lists, in English and Thai at two window sizes. Each picture is
// written to $TORLUNE_TEST_ARTIFACTS to be looked at.
#include <gtest/gtest.h>

#include "../profile_fixture.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "settle_check.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::MainLobby;
using services::Lang;

struct SocialWindowsGl : test::UiGlTest {
  void SetUp() override {
    ui::set_font_role_resolver([](std::string_view role) { return services::UIFonts::role(role); });
  }
  void TearDown() override {
    ui::set_font_role_resolver(nullptr);
    Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }
  void shoot(int w, int h) {
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang + " " + std::to_string(w));
      const std::string tag = lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
      test::WarningCapture warnings;
      test::SignInFixture f;
      services::GameSettings settings;
      services::GameSettings::set_instance(&settings);
      Lang::set_source([lang] { return lang; });
      render::set_canvas_size(f.h.tree, {float(w), float(h)});
      f.net.sign_in_as("u1");
      f.net.backend().set_save(test::SignInFixture::player(48213, "Mira"));
      test::script_social(f.net.server, 48213);
      f.h.tree.change_screen(MainLobby::SCREEN);
      f.h.frame();
      f.h.advance(1.0);
      MainLobby* lobby = f.lobby();
      ASSERT_NE(lobby, nullptr);
      for (const auto& shot : test::social_shots()) {
        ASSERT_TRUE(shot.open(lobby, f)) << shot.name;
        f.h.frames(3);
        save_artifact(render(f.h.tree), "social_" + shot.name + "_" + tag);
      }
      EXPECT_TRUE(warnings.lines.empty()) << warnings.first();
      services::GameSettings::set_instance(nullptr);
    }
  }
};

TEST_F(SocialWindowsGl, At1152x648) {
  if (open_window(1152, 648)) shoot(1152, 648);
}

TEST_F(SocialWindowsGl, At1920x1080) {
  if (open_window(1920, 1080)) shoot(1920, 1080);
}

}  // namespace
