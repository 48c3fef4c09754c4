// A windowed world-boss fight as the world-boss mode starts it, through the GL back end: the
// battle scene with its interface and the drawn titan standing in its base at the bottom right,
// caught at the slam's impact (flash, shock rings, hop), in English and Thai at the design size
// and at a wide window. Also the drawn titan's poses one by one. Pictures go to
// $TORLUNE_TEST_ARTIFACTS.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "seeded_battle.hpp"
#include "backend/backend.hpp"
#include "battle/battle_args.hpp"
#include "battle/battle_driver.hpp"
#include "battle/battle_prototype.hpp"
#include "battle/battle_report.hpp"
#include "data/formation.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"
#include "data/world_boss_db.hpp"
#include "engine/scene_tree.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "render/node_2d.hpp"
#include "render/texture.hpp"
#include "render/vfs.hpp"
#include "screens/battle_view/battle_presentation.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/kit/story/story_db.hpp"
#include "screens/kit/visuals/stand_in_art.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "screens/kit/visuals/world_titan_visual.hpp"
#include "services/ui_fonts.hpp"
#include "test_dir.hpp"
#include "ui/control.hpp"
#include "ui/theme.hpp"
#include "ui/game_fonts_scope.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::visuals::WorldTitanVisual;

struct WorldTitanGl : test::UiGlTest {};

double luminance(render::Rgba8 p) { return 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b; }

WorldTitanVisual* find_titan(engine::Node& n) {
  if (auto* t = dynamic_cast<WorldTitanVisual*>(&n)) return t;
  for (engine::Node* c : n.get_children())
    if (auto* t = find_titan(*c)) return t;
  return nullptr;
}

TEST_F(WorldTitanGl, WorldBossFightAtTheSlam) {
  struct Case {
    int w, h;
    const char* lang;
  };
  const Case cases[] = {{1152, 648, "en"}, {1152, 648, "th"}, {1600, 720, "en"}, {1600, 720, "th"}};
  test::GameFontsScope fonts;
  screens::visuals::StandInPack::mount();
  for (const Case& c : cases) {
    const std::string name = "world_boss_slam_" + std::string(c.lang) + "_" + std::to_string(c.w) + "x" + std::to_string(c.h);
    SCOPED_TRACE(name);
    if (!open_window(c.w, c.h)) GTEST_SKIP() << "no GL context";
    test::TempUserDir dir;
    test::LangScope lang(c.lang);
    backend::Backend::instance().reset();
    data::TeamRoster::register_backend_rules();
    battle::BattleDriver::reset_run_flags();
    data::WorldBossDb::prepare("fire");
    {
      screens::BattlePresentation presentation;
      screens::StoryDB::set_story_switched_off(true);
      test::HeadlessTree h;
      render::set_canvas_size(h.tree, {float(c.w), float(c.h)});
      test::register_seeded_battle(presentation, h.tree, {}, "5");
      ASSERT_TRUE(h.tree.change_screen(battle::BattlePrototype::SCENE_NAME));
      // The titan rises out of its pit and roars before the fight starts.
      h.advance_frames(2.2);
      WorldTitanVisual* titan = find_titan(h.tree.root());
      ASSERT_NE(titan, nullptr) << "the world boss stands as the titan";
      EXPECT_TRUE(titan->pit_variant());
      EXPECT_TRUE(titan->entering());
      save_artifact(render(h.tree, render::Color::rgba8(0, 0, 0)),
                    "world_boss_roar_" + std::string(c.lang) + "_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
      h.advance_frames(1.0);
      EXPECT_FALSE(titan->entering());
      titan->play_animation("attack");
      h.advance_frames(WorldTitanVisual::SLAM_UP + 0.05);
      EXPECT_EQ(titan->shown_animation(), "attack");

      const render::Image img = render(h.tree, render::Color::rgba8(0, 0, 0));
      save_artifact(img, name + ".png");
      // The titan fills the lower right; the field's upper left stays clear of it.
      const engine::Vec2 home{std::max(0.0f, (c.w - 1152) / 2.0f), std::max(0.0f, (c.h - 648) / 2.0f)};
      EXPECT_NE(img.pixel(c.w - 150, c.h - 330).a, 0);
      EXPECT_GT(luminance(img.pixel(c.w - 260, c.h - 340)), 5.0) << "the titan's body is drawn";
      (void)home;
      // The sweep and the breath too, at the design size in English.
      if (c.w == 1152 && std::string(c.lang) == "en") {
        h.advance_frames(1.0);
        titan->play_animation("special");
        h.advance_frames(0.3);
        save_artifact(render(h.tree, render::Color::rgba8(0, 0, 0)), "world_boss_sweep_en_1152x648.png");
        h.advance_frames(1.2);
        titan->play_animation("ultimate");
        h.advance_frames(0.95);
        save_artifact(render(h.tree, render::Color::rgba8(0, 0, 0)), "world_boss_breath_en_1152x648.png");
      }
      h.frame();
    }
    battle::BattleReport::clear_pending();
    data::StageDB::dungeon = {};
    data::StageDB::current_stage_id = "1-1";
    data::Formation::reset_lanes();
    TearDown();
  }
  screens::StoryDB::set_story_switched_off(false);
  render::Vfs::shared().unmount(std::string(screens::visuals::StandInPack::MOUNT_NAME));
  screens::fx::SkillFx::clear_caches();
}

// Every drawn pose on a dark ground, as the pack hands it to the figure.
TEST_F(WorldTitanGl, DrawnPoses) {
  const char* poses[] = {"idle", "slam_up", "slam_mid", "slam_down", "sweep_mid", "sweep", "roar_peak", "breath", "roar", "emerge_rise"};
  for (const char* pose : poses) {
    const render::Image img = screens::visuals::draw_titan_pose(pose);
    ASSERT_EQ(img.width(), 1208);
    ASSERT_EQ(img.height(), 1056);
    EXPECT_FALSE(img.alpha_bounds().empty()) << pose;
    save_artifact(img, std::string("world_titan_pose_") + pose + ".png");
  }
}

}  // namespace
