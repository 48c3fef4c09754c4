#pragma once
// The item mall and Clover's shop in the headless tree against the fake backend, signed in as
// "u1" with a save of the caller's choosing (the save reload answers an error, so it stays).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/shops/clover_shop.hpp"
#include "screens/shops/item_mall.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::test {

struct ShopsFixture {
  BackendNet net;
  HeadlessTree h;

  ShopsFixture() {
    render::set_canvas_size(h.tree, {1152, 648});
    h.tree.register_screen(screens::shops::ItemMall::SCREEN, [] { return std::make_unique<screens::shops::ItemMall>(); });
    h.tree.register_screen(screens::shops::CloverShop::SCREEN, [] { return std::make_unique<screens::shops::CloverShop>(); });
    for (const char* name : {"lobby/MainLobby", "adventure/StageSelect"})
      h.tree.register_screen(name, [name] { return std::make_unique<ui::Control>(name); });
    net.server.on("POST", rpc("ensure_player"), FakeReply::json(500, {{"message", "down"}}));
  }

  void sign_in(json player, json items = json::object()) {
    net.sign_in_as("u1");
    net.backend().set_save({{"player", std::move(player)}, {"items", std::move(items)}});
  }

  // Opens the screen and lets its first loads answer.
  template <class T>
  T* open(const char* screen) {
    EXPECT_TRUE(h.tree.change_screen(screen));
    for (int i = 0; i < 8; ++i) {
      h.frame();
      net.settle();
    }
    h.frame();
    return dynamic_cast<T*>(h.tree.current_screen());
  }

  // Presses a button and lets every answer come.
  void press(ui::Button* b) {
    ASSERT_NE(b, nullptr);
    b->pressed.emit();
    net.settle();
    h.frames(2);
  }
  void confirm(screens::shops::ShopFrame* page) {
    ASSERT_NE(page->confirm_dialog(), nullptr);
    press(page->confirm_dialog()->find_child<ui::Button>("Confirm"));
  }
};

template <class T = ui::Control>
std::vector<T*> all_named(engine::Node* root, const std::string& name) {
  std::vector<T*> out;
  if (!root) return out;
  for (auto* n : root->find_children(name))
    if (auto* c = dynamic_cast<T*>(n); c && !c->is_queued_for_deletion()) out.push_back(c);
  return out;
}

inline std::string text_named(engine::Node* root, const std::string& name) {
  const auto labels = all_named<ui::Label>(root, name);
  return labels.empty() ? "<none>" : labels.front()->text();
}

}  // namespace torlune::test
