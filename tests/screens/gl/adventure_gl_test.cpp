// The world map, the stage map and the pre-battle stage window through the GL back end, in
// English and Thai at the design size and at full HD, with no map art shipped: what shows is the
// drawn map, plates, pins, medals, route and the window's drawn pieces, and the stage map's toast
// for a locked HARD. Each picture is written to $TORLUNE_TEST_ARTIFACTS to be looked at; on the
// maps nothing may be drawn over another piece (tests/support/ui/picture_check.hpp).
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "data/stage_db.hpp"
#include "data/stage_progress.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/adventure/stage_select.hpp"
#include "screens/adventure/stage_team_popup.hpp"
#include "screens/adventure/world_map.hpp"
#include "screens/screen_registry.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/screen_gl_test.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using services::Lang;

struct AdventureGl : test::ScreenGlTest {
  void SetUp() override {
    ScreenGlTest::SetUp();
    screens::visuals::StandInPack::mount();  // the figures the game shows while no art ships
  }

  // Mean luminance spread over a region: the drawn map is not one flat colour.
  static double spread(const render::Image& img, int x0, int y0, int x1, int y1) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = y0; y < y1; y += 3)
      for (int x = x0; x < x1; x += 3) {
        const auto p = img.pixel(x, y);
        const double l = 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
        sum += l, sq += l * l, ++n;
      }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, sq / n - mean * mean));
  }

  void shoot_all(int w, int h) {
    if (!open_window(w, h)) return;
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      test::BackendScope scope;
      Lang::set_source([lang] { return lang; });
      test::HeadlessTree t;
      render::set_canvas_size(t.tree, {float(w), float(h)});
      screens::register_all(t.tree);
      const std::string tag = lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";

      ASSERT_TRUE(t.tree.change_screen(screens::WorldMap::SCREEN));
      t.frame();
      t.advance_frames(0.6);
      const render::Image world = render(t.tree);
      save_artifact(world, "adventure_world_map_" + tag);
      expect_clean_picture(t.tree, "world map " + tag);
      EXPECT_GT(spread(world, 0, 0, w, h), 12.0);

      t.tree.set_global("stage_map_chapter", 1);
      ASSERT_TRUE(t.tree.change_screen(screens::StageSelect::SCREEN));
      t.frame();
      t.advance_frames(0.6);
      const render::Image stage = render(t.tree);
      save_artifact(stage, "adventure_stage_map_" + tag);
      EXPECT_GT(spread(stage, 0, 0, w, h), 12.0);

      auto* map = dynamic_cast<screens::StageSelect*>(t.tree.current_screen());
      ASSERT_NE(map, nullptr);
      expect_clean_picture(t.tree, "stage map " + tag);
      // HARD before Normal 1-12 is cleared: the toast says why, off the medals.
      map->_on_mode(true);
      t.advance_frames(0.3);
      save_artifact(render(t.tree), "adventure_stage_map_hard_locked_" + tag);
      expect_clean_picture(t.tree, "hard locked " + tag);
      t.advance_frames(2.0);  // the toast has gone
      map->_on_medal_pressed(map->medal("1-1"));
      t.frames(3);
      ASSERT_NE(map->popup(), nullptr);
      const render::Image popup = render(t.tree);
      save_artifact(popup, "adventure_stage_window_" + tag);
      // Filled to the brim: the 'team is full' line under the bottom bar.
      for (const auto& m : map->popup()->members())
        if (!map->popup()->assignment().count(m.copy_id)) map->popup()->_on_roster_pressed(m.copy_id);
      t.frames(2);
      save_artifact(render(t.tree), "adventure_stage_window_full_" + tag);
    }
  }
};

TEST_F(AdventureGl, ScreensAtTheDesignSize) { shoot_all(1152, 648); }

TEST_F(AdventureGl, EveryChapterAndTheHardMap) {
  if (!open_window(1152, 648)) return;
  test::BackendScope scope;
  Lang::set_source([] { return std::string("en"); });
  data::StageProgress::unlock_all = true;
  test::HeadlessTree t;
  render::set_canvas_size(t.tree, {1152, 648});
  screens::register_all(t.tree);
  for (int chapter : {2, 3}) screens::StageSelect::set_team_note_shown(chapter);
  const std::pair<int, bool> maps[] = {{1, true}, {2, false}, {3, false}};
  for (const auto& [chapter, hard] : maps) {
    t.tree.set_global("stage_map_chapter", chapter);
    t.tree.set_global("stage_map_hard", hard);
    ASSERT_TRUE(t.tree.change_screen(screens::StageSelect::SCREEN));
    t.frame();
    t.advance_frames(0.6);
    const render::Image img = render(t.tree);
    save_artifact(img, "adventure_stage_map_ch" + std::to_string(chapter) + (hard ? "_hard" : "") + "_en_1152x648.png");
    EXPECT_GT(spread(img, 0, 0, 1152, 648), 12.0);
  }
  data::StageProgress::unlock_all = false;
}
TEST_F(AdventureGl, ScreensAtFullHd) { shoot_all(1920, 1080); }

}  // namespace
