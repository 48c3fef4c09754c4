// The forge page through the GL back end with a fixture of worn and unworn gear: each tab, bag
// mode with the slot filter open, and the fuse dialog, in English and Thai, at the reference size
// and a wide window. Each picture goes to $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include "backend_net.hpp"
#include "gear_page_gl_fixture.hpp"
#include "screens/items/forge_page.hpp"
#include "ui/base_button.hpp"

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

// Fuse runs answered by the fake server: one set that came out a Rare weapon (the result line
// under the fuse button, the result dialog closed), and a run of two sets stopped by a refusal
// after the first (the batch dialog with its stop line).
struct ForgeFuseGl : test::UiGlTest {
  void TearDown() override {
    services::Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }
};

TEST_F(ForgeFuseGl, AResultLineAndAStoppedRun) {
  if (!open_window(1152, 648)) return;
  screens::visuals::StandInPack::mount();
  for (const std::string lang : {"en", "th"}) {
    SCOPED_TRACE(lang);
    for (const int sets : {1, 2}) {
      test::BackendNet net;
      services::Lang::set_source([lang] { return lang; });  // after the fixture, which sets its own
      test::HeadlessTree h;
      render::set_canvas_size(h.tree, {1152, 648});
      h.tree.register_screen(ForgePage::SCREEN, [] { return std::make_unique<ForgePage>(); });
      net.server.on("POST", test::rpc("get_capacity"), test::FakeReply::json(200, {{"bag_cap", 500}, {"hero_cap", 200}}));
      net.server.on("POST", test::rpc("get_upgrade_pity"), test::FakeReply::json(200, json::object()));
      net.sign_in_as("u1");
      net.backend().set_save({{"player", {{"gold", 100000}}}, {"heroes", json::array({{{"hero_id", "aiden"}}})}});
      net.backend().set_hero_copies(json::array({{{"id", "aiden#1"}, {"hero_id", "aiden"}, {"level", 10}}}));
      json bag = json::array();
      for (int i = 0; i < 4 * sets; ++i) bag.push_back(test::gear_piece("p" + std::to_string(i), "ring", 2));
      net.backend().equipment = bag;
      net.backend().equipment_loaded = true;
      json after = json::array();
      for (int i = 4; i < 4 * sets; ++i) after.push_back(test::gear_piece("p" + std::to_string(i), "ring", 2));
      after.push_back(test::gear_piece("new1", "weapon", 2, 1, {{"weapon_type", "staff"}}));
      const test::FakeReply first = test::FakeReply::json(
          200, {{"upgraded", false}, {"rarity", 2}, {"slot", "weapon"}, {"gold", 500}, {"equipment", after}});
      net.server.on_sequence("POST", test::rpc("fuse_equipment"),
                             {first, test::FakeReply::json(400, {{"message", "Not enough gold"}})});
      ASSERT_TRUE(h.tree.change_screen(ForgePage::SCREEN));
      h.frame();
      auto* page = dynamic_cast<ForgePage*>(h.tree.current_screen());
      ASSERT_NE(page, nullptr);
      ASSERT_TRUE(test::frames_until(h, [&] { return page->pity_loaded(); }));
      page->_set_forge_tab("fuse");
      page->_auto_pick_fuse();
      h.frames(2);
      auto press = [&](const std::string& name) {
        for (auto* n : page->find_children(name))
          if (auto* b = dynamic_cast<ui::BaseButton*>(n); b && b->is_visible_in_tree()) b->pressed.emit();
        h.frame();
      };
      press("FuseChoice_staff");
      press("FuseButton");
      ASSERT_TRUE(test::frames_until(h, [&] {
        if (!page->busy()) return true;
        h.advance(0.05);
        return false;
      }));
      h.frames(2);
      if (sets == 1) {
        // The result line under the dialog: close the dialog to see it.
        press("ResultOk");
        h.frames(2);
      }
      save_artifact(render(h.tree), std::string(sets == 1 ? "forge_page_fuse_result_" : "forge_page_fuse_stopped_") + lang +
                                        "_1152x648.png");
    }
  }
}

}  // namespace
