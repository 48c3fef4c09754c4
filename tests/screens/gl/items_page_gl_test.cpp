// The items page through the GL back end with a fixture bag and materials: the equipment tab, the
// view filter, sell mode, the hero chooser, the enchant dialog and the materials tab, in English
// and Thai, at the reference size and a wide window. Each picture goes to $TORLUNE_TEST_ARTIFACTS
// for a look by eye.
#include "gear_page_gl_fixture.hpp"
#include "screens/items/items_page.hpp"

namespace {

using namespace torlune;
using screens::ItemsPage;

struct ItemsPageGl : test::GearPageGl<ItemsPage> {
  void shoot(int w, int h) {
    json bag = test::gear_bag();
    bag.push_back(test::gear_piece("worn", "helm", 4, 3, {{"equipped_hero", "lumi#1"}}));
    GearPageGl::shoot(w, h, bag, "items_page",
                      {
                          {"equipment", [](ItemsPage* p) { p->_rebuild(); }},
                          {"filter", [](ItemsPage* p) { p->_open_view_filter(); }},
                          {"sell", [](ItemsPage* p) { p->_start_sell(); }},
                          {"chooser", [](ItemsPage* p) { p->_open_hero_chooser(p->_find("g2")); }},
                          {"enchant", [](ItemsPage* p) { p->_open_enchant(p->_find("g1")); }},
                          {"materials", [](ItemsPage* p) { p->_set_tab("materials"); }},
                      });
  }
};

TEST_F(ItemsPageGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(ItemsPageGl, WideWindow) { shoot(1600, 900); }

}  // namespace
