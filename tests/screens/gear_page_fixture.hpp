#pragma once
// What the gear pages' headless tests share (the items page and the forge): a piece of gear as the
// server lists it, and a fixture with the fake backend, the page and a stand-in lobby registered
// at the reference size, and lookups of the visible controls by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "ui/base_button.hpp"
#include "ui/label.hpp"

namespace torlune::test {

// A tier-`tier` piece, unworn, unlocked, at +0 with no rows; `extra` keys replace the defaults.
inline json gear_piece(const std::string& id, const std::string& slot, int rarity, int tier = 1,
                       const json& extra = json::object()) {
  json g = {{"id", id}, {"slot", slot}, {"rarity", rarity}, {"tier", tier}, {"upgrade", 0}, {"enchant_exp", 0},
            {"locked", false}, {"equipped_hero", ""}, {"rows", json::array()}};
  for (auto& [k, v] : extra.items()) g[k] = v;
  return g;
}

template <class Page>
struct GearPageTest : ::testing::Test {
  BackendNet net;
  HeadlessTree h;

  GearPageTest() {
    render::set_canvas_size(h.tree, {1152, 648});
    h.tree.register_screen(Page::SCREEN, [] { return std::make_unique<Page>(); });
    h.tree.register_screen(Page::LOBBY_SCENE, [] { return std::make_unique<ui::Control>("Lobby"); });
    net.server.on("POST", rpc("get_capacity"), FakeReply::json(200, {{"bag_cap", 500}, {"hero_cap", 200}}));
  }

  // The first visible control of that name and type below `root`, else null.
  template <class T = ui::Control>
  T* find(ui::Control* root, const std::string& name) {
    for (auto* n : root->find_children(name))
      if (auto* t = dynamic_cast<T*>(n); t && t->is_visible_in_tree()) return t;
    return nullptr;
  }
  std::string text(ui::Control* page, const std::string& name) {
    auto* l = find<ui::Label>(page, name);
    return l ? l->text() : "<none>";
  }
  void press(ui::Control* page, const std::string& name) {
    auto* b = find<ui::BaseButton>(page, name);
    ASSERT_NE(b, nullptr) << name;
    b->pressed.emit();
    h.frame();
  }
};

}  // namespace torlune::test
