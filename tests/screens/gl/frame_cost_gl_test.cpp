// The title screens' look, held against pictures of them taken before the drawing was made
// cheaper (layers trimmed where something opaque covers them, invisible triangles dropped): the
// start screen and the sign-in screen over the title backdrop, at a pinned moment, through the
// GL back end at the design size, must match (at half size) within a small tolerance. With TORLUNE_UPDATE_GOLDENS=1 the pictures are
// rewritten (only after a deliberate change to the look).
#include <gtest/gtest.h>

#include <algorithm>

#include "../signin_fixture.hpp"
#include "core/rng.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "render/golden.hpp"
#include "screens/lobby/lobby_ambience.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/screen_registry.hpp"
#include "services/game_settings.hpp"
#include "render/canvas_item.hpp"
#include "render/texture_cache.hpp"
#include "render/vfs.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;

struct FrameCostGl : test::UiGlTest {};

// The rift's lightning and the logo's motes are seeded from the clock, and the version shown
// follows the installed patch level (which other tests set): the picture leaves them out.
void hide_changing(engine::Node* node) {
  if (auto* item = dynamic_cast<render::CanvasItem*>(node);
      item && (node->type_name() == "RiftLightning" || node->type_name() == "LogoGlow" || node->name() == "Version"))
    item->set_visible(false);
  for (const auto& child : node->children()) hide_changing(child.get());
}

// Items whose name starts with one of `prefixes`.
void hide_named(engine::Node* node, std::initializer_list<std::string_view> prefixes) {
  auto* item = dynamic_cast<render::CanvasItem*>(node);
  if (item && std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return node->name().starts_with(p); }))
    item->set_visible(false);
  for (const auto& child : node->children()) hide_named(child.get(), prefixes);
}

// The picture at half size (each pixel the mean of a 2x2 block), which the goldens hold.
render::Image half_size(const render::Image& img) {
  render::Image out(img.width() / 2, img.height() / 2);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      int sum[4] = {};
      for (int k = 0; k < 4; ++k) {
        const render::Rgba8 p = img.pixel(2 * x + k % 2, 2 * y + k / 2);
        sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
      }
      out.set_pixel(x, y, {std::uint8_t((sum[0] + 2) / 4), std::uint8_t((sum[1] + 2) / 4), std::uint8_t((sum[2] + 2) / 4),
                           std::uint8_t((sum[3] + 2) / 4)});
    }
  return out;
}

TEST_F(FrameCostGl, TitleScreensLookAsBefore) {
  constexpr int W = 1152, H = 648;
  if (!open_window(W, H)) GTEST_SKIP() << "no GL context";
  test::LangScope lang("en");
  // Without the stand-in figures, as the pictures were taken: a case run before in the same
  // process may have mounted them, and then the title's heroes stand in the backdrop.
  render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
  struct Case {
    const char* screen;
    const char* golden;
  };
  const Case cases[] = {{screens::FIRST_SCREEN, "frame_cost_start_screen"}, {"lobby/LoginScreen", "frame_cost_sign_in"}};
  for (const Case& c : cases) {
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, {float(W), float(H)});
    screens::register_all(h.tree);
    ASSERT_TRUE(h.tree.change_screen(c.screen)) << c.screen;
    h.frame();
    h.advance_frames(2.4);
    hide_changing(&h.root());
    h.frame();
    const render::Image image = half_size(render(h.tree));
    save_artifact(image, std::string(c.golden) + ".png");
    EXPECT_EQ(test::match_golden(image, c.golden, 3), "") << c.screen;
  }
}

// The lobby town at night (the strongest tint over the town, lamps and the crystal's beams lit)
// and at noon. Particles and the wandering life are off (they start from the clock), the icons'
// idle motions start from a fixed seed, and the badge showing the time of day and the town
// characters (who idle and speak at random) are left out.
TEST_F(FrameCostGl, LobbyLooksAsBefore) {
  constexpr int W = 1152, H = 648;
  if (!open_window(W, H)) GTEST_SKIP() << "no GL context";
  test::LangScope lang("en");
  // Without the stand-in figures, as the pictures were taken: other cases in the same process may
  // have mounted them, and then a guard walks through the town and the player's face is a figure's.
  render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
  render::TextureCache::shared().clear();
  services::GameSettings settings;
  services::GameSettings::set_instance(&settings);
  settings.set_value("env_fx", 0, false);
  settings.set_value("light_fx", 3, false);
  struct Case {
    double hour;
    const char* golden;
  };
  for (const Case& c : {Case{2.0, "frame_cost_lobby_night"}, Case{12.0, "frame_cost_lobby_noon"}}) {
    screens::LobbyAmbience::hour_override = c.hour;
    core::Rng::process() = core::Rng(60);  // the town's idle motions start at the same moments
    test::SignInFixture f;
    render::set_canvas_size(f.h.tree, {float(W), float(H)});
    ASSERT_TRUE(f.h.tree.change_screen(screens::MainLobby::SCREEN));
    f.h.frame();
    f.h.advance_frames(2.4);
    hide_changing(&f.h.root());
    hide_named(&f.h.root(), {"ClockBadge", "Npc_"});
    f.h.frame();
    const render::Image image = half_size(render(f.h.tree));
    save_artifact(image, std::string(c.golden) + ".png");
    EXPECT_EQ(test::match_golden(image, c.golden, 3), "") << c.hour;
  }
  screens::LobbyAmbience::hour_override = -1;
  services::GameSettings::set_instance(nullptr);
}

}  // namespace
