// The forge page through the GL back end with a fixture of worn and unworn gear: each tab, bag
// mode with the slot filter open, and the fuse dialog, in English and Thai, at the reference size
// and a wide window. Each picture goes to $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include "gear_page_gl_fixture.hpp"
#include "screens/items/forge_page.hpp"

namespace {

using namespace torlune;
using screens::ForgePage;

// The shared bag, Aiden's worn helm and sword, and six plain rings to fuse.
json forge_bag() {
  json list = test::gear_bag();
  list.push_back(test::gear_piece("worn", "helm", 4, 3, {{"equipped_hero", "aiden#1"}, {"upgrade", 12}}));
  list.push_back(test::gear_piece(
      "worn_sword", "weapon", 3, 2,
      {{"equipped_hero", "aiden#1"}, {"weapon_type", "sword"}, {"upgrade", 6}, {"enchant_exp", 1500},
       {"rows", {{{"open", true}, {"stat", "p_atk"}, {"value", 3}}, {{"open", false}, {"wiped", true}}, {{"open", false}}}}}));
  for (int i = 0; i < 6; ++i) list.push_back(test::gear_piece("plain" + std::to_string(i), "ring", 2, 1));
  return list;
}

struct ForgePageGl : test::GearPageGl<ForgePage> {
  void shoot(int w, int h) {
    GearPageGl::shoot(w, h, forge_bag(), "forge_page",
                      {
                          {"upgrade", [](ForgePage* p) { p->_show_copy("aiden#1"); }},
                          {"enchant",
                           [](ForgePage* p) {
                             p->_show_copy("aiden#1");
                             p->_set_forge_tab("enchant");
                           }},
                          {"wipe",
                           [](ForgePage* p) {
                             p->_show_copy("aiden#1");
                             p->_set_forge_tab("reforge");
                             p->_pick_row(0);
                           }},
                          {"fuse",
                           [](ForgePage* p) {
                             p->_set_forge_tab("fuse");
                             p->_auto_pick_fuse();
                           }},
                          {"bag",
                           [](ForgePage* p) {
                             p->_set_mode("bag");
                             p->_toggle_filter_list();
                           }},
                      });
  }
};

TEST_F(ForgePageGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(ForgePageGl, WideWindow) { shoot(1600, 900); }

}  // namespace
