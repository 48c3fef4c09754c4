// The arena page through the GL back end with a fixture defence of five heroes, in English and
// Thai, at the reference size and a wide window: the page, the rival panel open, the ranking and
// rules windows, and the compact arena window. Each picture goes to $TORLUNE_TEST_ARTIFACTS for
// a look by eye.
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "data/arena_db.hpp"
#include "data/team_plan.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/modes/arena_page.hpp"
#include "screens/modes/arena_window.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/game_settings.hpp"
#include "services/lang.hpp"
#include "ui/ui_gl.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace {

using namespace torlune;
using screens::modes::ArenaPage;
using services::Lang;

struct ArenaGl : test::UiGlTest {
  test::BackendScope scope;
  services::GameSettings settings;

  void TearDown() override {
    Lang::set_source(nullptr);
    services::GameSettings::set_instance(nullptr);
    data::ArenaDB::state.reset();
    UiGlTest::TearDown();
  }

  void shoot(int w, int h) {
    if (!open_window(w, h)) return;
    services::GameSettings::set_instance(&settings);
    settings.set_value("light_fx", 3, false);
    screens::visuals::StandInPack::mount();
    // Offline: every hero is owned; the defence is five heroes on the five tiles.
    data::TeamPlan::save_stage(data::ArenaDB::KEY_DEFENSE,
                               {{"lumi", 1}, {"aiden", 0}, {"raina", 2}, {"vesper", 4}, {"orrin", 3}});
    data::TeamPlan::save_stage(data::ArenaDB::KEY, {{"mira", 1}, {"stella", 0}, {"eldrin", 2}});
    const std::string size = "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      Lang::set_source([lang] { return lang; });
      test::HeadlessTree tree;
      render::set_canvas_size(tree.tree, {float(w), float(h)});
      tree.tree.register_screen(ArenaPage::SCREEN, [] { return std::make_unique<ArenaPage>(); });
      ASSERT_TRUE(tree.tree.change_screen(ArenaPage::SCREEN));
      tree.frames(3);
      auto* page = dynamic_cast<ArenaPage*>(tree.tree.current_screen());
      ASSERT_NE(page, nullptr);
      ASSERT_TRUE(tree.run_until_idle(5) || page->loaded());
      tree.advance_frames(1.2);
      ASSERT_EQ(page->stage_heroes().size(), 5u);
      save_artifact(render(tree.tree), "arena_page_" + lang + size);

      page->_toggle_rival();
      tree.advance_frames(0.4);
      page->_say(Lang::t("Arena shop: coming soon.", "ร้านค้าอารีน่า: เร็ว ๆ นี้"));
      tree.frames(2);
      save_artifact(render(tree.tree), "arena_page_rivals_" + lang + size);

      page->_open_info();
      tree.frames(2);
      save_artifact(render(tree.tree), "arena_rules_" + lang + size);
      page->rules_dialog()->hide();

      page->_open_ranking();
      tree.frames(2);
      save_artifact(render(tree.tree), "arena_ranking_" + lang + size);
      page->ranking_dialog()->hide();

      auto* window = page->make_child<screens::modes::ArenaWindow>();
      tree.frames(3);
      tree.run_until_idle(5);
      tree.frames(2);
      ASSERT_TRUE(window->ready_built());
      save_artifact(render(tree.tree), "arena_window_" + lang + size);
    }
  }
};

TEST_F(ArenaGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(ArenaGl, WideWindow) { shoot(1600, 900); }

}  // namespace
