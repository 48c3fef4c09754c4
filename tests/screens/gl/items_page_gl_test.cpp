// The items page through the GL back end with a fixture bag and materials: the equipment tab, the
// view filter, sell mode, the hero chooser, the enchant dialog and the materials tab, in English
// and Thai, at the reference size and a wide window. Each picture goes to $TORLUNE_TEST_ARTIFACTS
// for a look by eye.
#include <gtest/gtest.h>

#include <functional>

#include "backend_scope.hpp"
#include "data/team_roster.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/items/items_page.hpp"
#include "screens/visuals/stand_in_pack.hpp"
#include "services/lang.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::ItemsPage;
using services::Lang;

json piece(const std::string& id, const std::string& slot, int rarity, int tier, json extra = json::object()) {
  json g = {{"id", id}, {"slot", slot}, {"rarity", rarity}, {"tier", tier}, {"upgrade", 0}, {"enchant_exp", 0},
            {"locked", false}, {"equipped_hero", ""}, {"rows", json::array()}};
  for (auto& [k, v] : extra.items()) g[k] = v;
  return g;
}

json bag() {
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
    list.push_back(piece("g" + std::to_string(i), slot, 1 + i % 4, 1 + i % 3, extra));
  }
  list.push_back(piece("worn", "helm", 4, 3, {{"equipped_hero", "lumi#1"}}));
  return list;
}

struct ItemsPageGl : test::UiGlTest {
  test::BackendScope scope;

  void TearDown() override {
    Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }

  void fixture() {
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
    scope.backend().equipment = bag();
    scope.backend().equipment_loaded = true;
  }

  void shoot(int w, int h) {
    if (!open_window(w, h)) return;
    screens::visuals::StandInPack::mount();
    fixture();
    struct State {
      const char* name;
      std::function<void(ItemsPage*)> open;
    };
    const State states[] = {
        {"equipment", [](ItemsPage* p) { p->_rebuild(); }},
        {"filter", [](ItemsPage* p) { p->_open_view_filter(); }},
        {"sell", [](ItemsPage* p) { p->_start_sell(); }},
        {"chooser", [](ItemsPage* p) { p->_open_hero_chooser(p->_find("g2")); }},
        {"enchant", [](ItemsPage* p) { p->_open_enchant(p->_find("g1")); }},
        {"materials", [](ItemsPage* p) { p->_set_tab("materials"); }},
    };
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      Lang::set_source([lang] { return lang; });
      for (const State& s : states) {
        test::HeadlessTree tree;
        render::set_canvas_size(tree.tree, {float(w), float(h)});
        tree.tree.register_screen(ItemsPage::SCREEN, [] { return std::make_unique<ItemsPage>(); });
        ASSERT_TRUE(tree.tree.change_screen(ItemsPage::SCREEN));
        tree.frames(3);
        auto* page = dynamic_cast<ItemsPage*>(tree.tree.current_screen());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->built());
        s.open(page);
        tree.frames(3);
        const render::Image img = render(tree.tree);
        save_artifact(img, std::string("items_page_") + s.name + "_" + lang + "_" + std::to_string(w) + "x" +
                               std::to_string(h) + ".png");
        const auto corner = img.pixel(4, 4);
        EXPECT_FALSE(corner.r == 24 && corner.g == 26 && corner.b == 34) << "the page covers the window";
      }
    }
  }
};

TEST_F(ItemsPageGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(ItemsPageGl, WideWindow) { shoot(1600, 900); }

}  // namespace
