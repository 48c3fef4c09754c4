// What a lobby frame and a fight frame cost the GL back end in calls: each pass uploads its
// vertices once, and the batches are few enough that a browser without a GPU (where every draw
// call and upload is work on the CPU) keeps its frame rate. The figures are printed for the
// record; the limits hold them well under what one call per shape would make.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>

#include "seeded_battle.hpp"
#include "../signin_fixture.hpp"
#include "backend/backend.hpp"
#include "battle/battle_args.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/battle_report.hpp"
#include "data/formation.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "render/vfs.hpp"
#include "services/game_settings.hpp"
#include "test_dir.hpp"
#include "ui/game_fonts_scope.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;

struct DrawCallsGl : test::UiGlTest {
  // Draws the tree twice (the first frame makes the pictures kept for still items) and checks the
  // second against the limits.
  void check(engine::SceneTree& tree, const char* what, int max_draw_calls) {
    render(tree);
    render(tree);
    const render::GlFrameStats s = gl_stats();
    std::cout << what << ": " << s.draw_calls << " draw calls, " << s.uploads << " buffer uploads, "
              << s.program_switches << " program switches, " << s.texture_binds << " texture binds, "
              << s.commands << " commands\n";
    EXPECT_GT(s.commands, 3 * s.draw_calls) << what << ": shapes share batches";
    EXPECT_LE(s.draw_calls, max_draw_calls) << what;
    EXPECT_LT(s.uploads, s.draw_calls) << what << ": the batches share their uploads";
    EXPECT_LT(s.program_switches, s.draw_calls) << what << ": a program is set only when it changes";
  }
};

TEST_F(DrawCallsGl, ALobbyFrame) {
  if (!open_window(1152, 648)) GTEST_SKIP() << "no GL context";
  test::LangScope lang("th");
  services::GameSettings settings;
  services::GameSettings::set_instance(&settings);
  test::SignInFixture f;
  render::set_canvas_size(f.h.tree, {1152, 648});
  ASSERT_TRUE(f.h.tree.change_screen(screens::MainLobby::SCREEN));
  f.h.frame();
  f.h.advance_frames(2.4);
  check(f.h.tree, "lobby", 100);
  services::GameSettings::set_instance(nullptr);
}

TEST_F(DrawCallsGl, AFightFrame) {
  if (!open_window(1152, 648)) GTEST_SKIP() << "no GL context";
  test::GameFontsScope fonts;
  test::TempUserDir dir;
  test::LangScope lang("en");
  backend::Backend::instance().reset();
  data::TeamRoster::register_backend_rules();
  battle::BattleDriver::reset_run_flags();
  // The field as the limit was set on it, without the stand-in figures, which a case run before
  // in the same process may have left mounted.
  render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
  {
    screens::BattlePresentation presentation;
    screens::StoryDB::set_story_switched_off(true);
    test::HeadlessTree h;
    render::set_canvas_size(h.tree, {1152, 648});
    test::register_seeded_battle(presentation, h.tree, {"--stage=1-4"});
    ASSERT_TRUE(h.tree.change_screen(battle::BattlePrototype::SCENE_NAME));
    h.advance_frames(2.0);
    check(h.tree, "fight", 95);
    h.frame();
  }
  battle::BattleReport::clear_pending();
  data::StageDB::current_stage_id = "1-1";
  data::Formation::reset_lanes();
  screens::StoryDB::set_story_switched_off(false);
}

}  // namespace
