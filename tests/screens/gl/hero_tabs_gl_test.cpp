// The hero page's Skill, Equip, Awaken and Rune tabs and their windows through the GL back end,
// with a fixture roster that wears some gear and has spare copies, in English and Thai at the
// reference size and a wide window. Each picture goes to $TORLUNE_TEST_ARTIFACTS for a look by eye
// and is checked for pieces drawn over each other (tests/support/ui/picture_check.hpp).
#include <gtest/gtest.h>

#include <functional>

#include "backend_scope.hpp"
#include "core/rng.hpp"
#include "data/equipment_db.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/lang.hpp"
#include "ui/button.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::HeroPage;
using services::Lang;

// The hero id is the part of the copy id before the '#', so "lumi#2" gives "lumi"; an id without a
// '#' is used whole.
json copy(const std::string& id, int level) {
  return {{"id", id}, {"hero_id", id.substr(0, id.find('#'))}, {"level", level}, {"locked", false}};
}

struct HeroTabsGl : test::UiGlTest {
  test::BackendScope scope;

  void TearDown() override {
    // The language source is shared by the whole process, so it is cleared here to keep the last
    // language out of the next test.
    Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }

  void roster() {
    json copies = json::array({copy("lumi#1", 20), copy("lumi#2", 3), copy("lumi#3", 5), copy("lumi#4", 1),
                               copy("aiden#1", 10), copy("raina#1", 7)});
    json heroes = json::array();
    for (const auto& h : data::TeamRoster::HEROES) heroes.push_back({{"hero_id", h.id}});
    scope.sign_in({{"player", {{"gold", 4200}}}, {"heroes", heroes}, {"items", {{"awaken_shard", 12}}}}, copies);
    // The fixed seed repeats the same rolls on every run, so pictures can be compared between
    // runs.
    core::Rng rng(7);
    json gear = json::array();
    // The id comes from the list's size before the push, which keeps ids unique: the three worn
    // pieces are g0 to g2 and the loose helms g3 to g9. An empty hero id leaves a piece unworn.
    auto add = [&](const char* slot, const char* weapon, int rarity, int tier, const char* on) {
      data::GearPiece p = data::EquipmentDB::make_piece(slot, weapon, rarity, tier, rng);
      p.id = std::string("g") + std::to_string(gear.size());
      p.equipped_hero = on;
      gear.push_back(p.to_json());
    };
    add("weapon", "staff", 3, 2, "lumi#1");
    add("armor", "", 2, 1, "lumi#1");
    add("ring", "", 4, 3, "lumi#1");
    // Rarity cycles by four and tier by three, so of these seven only i = 1 (g4) has both rarity 2
    // and tier 2, the pair the filtered picker picture asks for.
    for (int i = 0; i < 7; ++i) add("helm", "", 1 + i % 4, 1 + i % 3, "");
    scope.backend().equipment = gear;
    scope.backend().equipment_loaded = true;
  }

  void shoot(int w, int h) {
    if (!open_window(w, h)) return;
    screens::visuals::StandInPack::mount();
    roster();
    // Each entry runs on a page built anew, so it picks its own tab first and relies on nothing an
    // earlier entry opened. The name becomes part of the picture's file name.
    const std::vector<std::pair<std::string, std::function<void(HeroPage*)>>> shots = {
        {"skill", [](HeroPage* p) { p->_set_tab("skill"); }},
        {"skill_up", [](HeroPage* p) {
           p->_set_tab("skill");
           p->_open_skill_up("lumi#1", 2);
         }},
        {"skill_details", [](HeroPage* p) {
           p->_set_tab("skill");
           p->_open_skill_details("lumi", 1);
         }},
        {"equip", [](HeroPage* p) { p->_set_tab("equip"); }},
        {"picker_empty", [](HeroPage* p) {
           p->_set_tab("equip");
           p->_open_picker("lumi", "helm");
         }},
        {"picker_filtered", [](HeroPage* p) {
           p->_set_tab("equip");
           p->_open_picker("lumi", "helm");
           for (const char* chip : {"ChipTier2", "ChipRarity2"})
             if (auto* b = dynamic_cast<ui::Button*>(p->collection()->find_child(chip))) b->set_pressed(true);
         }},
        {"picker_worn", [](HeroPage* p) {
           p->_set_tab("equip");
           // The weapon slot holds g0, the staff on lumi#1, while no helm is worn; this shows the
           // picker over a filled slot.
           p->_open_picker("lumi", "weapon");
         }},
        {"awaken", [](HeroPage* p) { p->_set_tab("awaken"); }},
        {"rune", [](HeroPage* p) { p->_set_tab("rune"); }},
    };
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      Lang::set_source([lang] { return lang; });
      for (const auto& [name, open] : shots) {
        test::HeadlessTree tree;
        render::set_canvas_size(tree.tree, {float(w), float(h)});
        tree.tree.register_screen(HeroPage::SCREEN, [] { return std::make_unique<HeroPage>(); });
        // Set before each screen change, because the page opens on its grid when no hero is
        // picked, and the tabs belong to the detail view.
        data::TeamRoster::picked_hero = "lumi";
        ASSERT_TRUE(tree.tree.change_screen(HeroPage::SCREEN));
        tree.frames(3);
        auto* page = dynamic_cast<HeroPage*>(tree.tree.current_screen());
        ASSERT_NE(page, nullptr);
        open(page);
        tree.advance(0.5);
        tree.frames(2);
        // Saved before the check, so the picture is there to look at even when the check reports
        // an overlap.
        save_artifact(render(tree.tree), "hero_tab_" + name + "_" + lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        expect_clean_picture(tree.tree, "hero tab " + name + " " + lang);
      }
    }
  }
};

// The size is part of each file name, so the two tests do not overwrite each other's pictures.
TEST_F(HeroTabsGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(HeroTabsGl, WideWindow) { shoot(1600, 900); }

}  // namespace
