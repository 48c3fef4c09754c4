// The hero page through the GL back end with a fixture roster: the grid and the detail view with
// the Info tab, in English and Thai, at the reference size and a wide window. Each picture goes
// to $TORLUNE_TEST_ARTIFACTS for a look by eye; the grid and the detail view are checked for pieces
// drawn over each other (tests/support/ui/picture_check.hpp).
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/lang.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::HeroPage;
using services::Lang;

json copy(const std::string& id, int level, bool locked = false) {
  return {{"id", id}, {"hero_id", id.substr(0, id.find('#'))}, {"level", level}, {"locked", locked}};
}

struct HeroPageGl : test::UiGlTest {
  test::BackendScope scope;

  void TearDown() override {
    Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }

  void roster() {
    json copies = json::array({copy("aiden#1", 10, true), copy("aiden#2", 4), copy("lumi#1", 8), copy("raina#1", 7),
                               copy("vesper#1", 9), copy("sylvara#1", 5), copy("orrin#1", 6), copy("stella#1", 3),
                               copy("varek#1", 10), copy("mira#1", 2), copy("eldrin#1", 1), copy("nerissa#1", 4)});
    json heroes = json::array();
    for (const auto& h : data::TeamRoster::HEROES) heroes.push_back({{"hero_id", h.id}});
    scope.sign_in({{"player", {{"gold", 4200}}}, {"heroes", heroes}, {"items", {{"exp_potion", 650}}}}, copies);
    scope.backend().equipment_loaded = true;
  }

  void shoot(int w, int h) {
    if (!open_window(w, h)) return;
    screens::visuals::StandInPack::mount();  // the figures' stand-in frames, as the game mounts them
    roster();
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      Lang::set_source([lang] { return lang; });
      for (const std::string view : {"grid", "detail"}) {
        test::HeadlessTree tree;
        render::set_canvas_size(tree.tree, {float(w), float(h)});
        tree.tree.register_screen(HeroPage::SCREEN, [] { return std::make_unique<HeroPage>(); });
        if (view == "detail") data::TeamRoster::picked_hero = "lumi";
        ASSERT_TRUE(tree.tree.change_screen(HeroPage::SCREEN));
        tree.frames(3);
        auto* page = dynamic_cast<HeroPage*>(tree.tree.current_screen());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->view(), view);
        tree.advance(0.5);
        tree.frames(2);
        const render::Image img = render(tree.tree);
        save_artifact(img, "hero_page_" + view + "_" + lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        expect_clean_picture(tree.tree, "hero page " + view + " " + lang);
        // The message line under the title, clear of the buttons (a level-up short of gold here).
        page->_show_toast(Lang::t("Not enough gold: 1,200 needed, you have 300.", "ทองไม่พอ: ต้องใช้ 1,200 มีอยู่ 300"));
        tree.frames(2);
        save_artifact(render(tree.tree), "hero_page_" + view + "_message_" + lang + "_" + std::to_string(w) + "x" +
                                             std::to_string(h) + ".png");
        // The page covers the window: no clear colour left in the corners.
        const auto corner = img.pixel(4, 4);
        EXPECT_FALSE(corner.r == 24 && corner.g == 26 && corner.b == 34);
        if (view != "grid") continue;
        const std::string tail = "_" + lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        page->_open_collection();
        tree.frames(2);
        save_artifact(render(tree.tree), "hero_page_collection" + tail);
        page->_close_collection();
        page->_confirm_dissolve("aiden#2", "aiden");
        tree.frames(2);
        save_artifact(render(tree.tree), "hero_page_dissolve" + tail);
      }
    }
  }
};

TEST_F(HeroPageGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(HeroPageGl, WideWindow) { shoot(1600, 900); }

}  // namespace
