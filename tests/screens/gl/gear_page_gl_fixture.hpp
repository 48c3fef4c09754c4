#pragma once
// The set-up the gear pages' GL pictures share (the items page and the forge): a bag of 23 pieces
// over every slot, rarity and tier, with upgrades, locks, open, closed and wiped rows; a player
// who owns every hero, four hero copies and every material; and one picture per state of the
// page, in English and Thai, to $TORLUNE_TEST_ARTIFACTS. Each page adds the pieces of its own
// pictures (worn gear, fuse fodder) to the bag.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../gear_page_fixture.hpp"
#include "backend_scope.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "services/lang.hpp"
#include "ui/ui_gl.hpp"

namespace torlune::test {

// The shared 23 pieces, g0 to g22.
inline json gear_bag() {
  json list = json::array();
  const char* slots[] = {"weapon", "helm", "armor", "trouser", "glove", "shoe", "necklace", "earring", "bracelet", "ring"};
  for (int i = 0; i < 23; ++i) {
    const std::string slot = slots[i % 10];
    json extra = {{"upgrade", (i * 7) % 21}, {"locked", i % 6 == 0}};
    if (slot == "weapon") extra["weapon_type"] = i % 20 == 0 ? "staff" : "sword";
    if (i % 3 == 0) extra["rows"] = {{{"open", true}, {"stat", "p_def"}, {"value", 3 + i % 4}}, {{"open", false}}};
    if (i % 4 == 1) {
      extra["enchant_exp"] = 700;
      extra["rows"] = {{{"open", true}, {"stat", "hp"}, {"value", 4}}, {{"open", false}}, {{"open", false}, {"wiped", true}}};
    }
    list.push_back(gear_piece("g" + std::to_string(i), slot, 1 + i % 4, 1 + i % 3, extra));
  }
  return list;
}

template <class Page>
struct GearPageGl : UiGlTest {
  struct State {
    const char* name;
    std::function<void(Page*)> open;
  };

  BackendScope scope;

  void TearDown() override {
    services::Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }

  void sign_in(const json& bag) {
    json heroes = json::array();
    for (const auto& h : data::TeamRoster::HEROES) heroes.push_back({{"hero_id", h.id}});
    json copies = json::array({{{"id", "lumi#1"}, {"hero_id", "lumi"}, {"level", 12}},
                               {{"id", "aiden#1"}, {"hero_id", "aiden"}, {"level", 30}},
                               {{"id", "raina#1"}, {"hero_id", "raina"}, {"level", 8}},
                               {{"id", "mira#1"}, {"hero_id", "mira"}, {"level", 4}}});
    json items = {{"soul_fragment", 42}, {"soul_crystal", 3},  {"enchant_stone", 120}, {"torlite", 640},
                  {"divezi_radiant", 2}, {"gold_2000", 5},     {"shard_lumi", 73},     {"shard_mira", 12},
                  {"exp_potion", 9000},  {"reforge_crystal", 1}};
    scope.sign_in({{"player", {{"gold", 125000}}}, {"heroes", heroes}, {"items", items}}, copies);
    scope.backend().equipment = bag;
    scope.backend().equipment_loaded = true;
  }

  // One picture per state and language, named `<prefix>_<state>_<lang>_<w>x<h>.png`; each state
  // starts from a freshly built page.
  void shoot(int w, int h, const json& bag, const std::string& prefix, const std::vector<State>& states) {
    if (!open_window(w, h)) return;
    screens::visuals::StandInPack::mount();
    sign_in(bag);
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      services::Lang::set_source([lang] { return lang; });
      for (const State& s : states) {
        SCOPED_TRACE(s.name);
        HeadlessTree tree;
        render::set_canvas_size(tree.tree, {float(w), float(h)});
        tree.tree.register_screen(Page::SCREEN, [] { return std::make_unique<Page>(); });
        ASSERT_TRUE(tree.tree.change_screen(Page::SCREEN));
        tree.frames(3);
        auto* page = dynamic_cast<Page*>(tree.tree.current_screen());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->built());
        s.open(page);
        tree.frames(3);
        const render::Image img = render(tree.tree);
        save_artifact(img, prefix + "_" + s.name + "_" + lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        const auto corner = img.pixel(4, 4);
        EXPECT_FALSE(corner.r == 24 && corner.g == 26 && corner.b == 34) << "the page covers the window";
      }
    }
  }
};

}  // namespace torlune::test
