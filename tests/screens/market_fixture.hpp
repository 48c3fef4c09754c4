/*
 * Drives the market page against a fake server with a fixed clock, so that a test can read the
 * labels a player would see and the request bodies the server received. The constructor sets the
 * time and canvas and registers the screens; a test then adds its replies, signs in, calls open,
 * and alternates press or type with look-ups. Opening and pressing both end in settle, so look-ups
 * after them see the follow-up loads too. The look-ups by name pass over hidden controls, so
 * whatever they find is on show.
 */
#pragma once
// The market page in the headless tree against the fake backend: a signed-in player, the page
// opened and settled, and the look-ups and presses the market tests read it with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/items/market_page.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"

namespace torlune::test {

struct MarketFixture : ::testing::Test {
  // 2024-05-01T09:30:00Z
  static constexpr std::int64_t NOW = 1714555800;

  BackendNet net;
  HeadlessTree h;

  MarketFixture() {
    net.set_now(NOW);
    render::set_canvas_size(h.tree, {1152, 648});
    h.tree.register_screen(screens::MarketPage::SCREEN, [] { return std::make_unique<screens::MarketPage>(); });
    h.tree.register_screen(screens::MarketPage::LOBBY_SCENE, [] { return std::make_unique<ui::Control>("Lobby"); });
    net.server.on("POST", rpc("get_capacity"), FakeReply::json(200, {{"bag_cap", 500}, {"hero_cap", 200}}));
  }

  // Gear is put straight into the backend and marked loaded, so the bag has its pieces without
  // waiting for a get_equipment answer. Calling this again while a page is open changes the player
  // under that page, which several tests rely on.
  void sign_in(bool premium = true, bool guest = false, json gear = json::array(), json items = json::object()) {
    net.sign_in_as("u1", 3600, guest);
    net.backend().set_save({{"player", {{"gold", 5000}, {"gems", 90000}, {"premium", premium}}}, {"items", std::move(items)}});
    net.backend().equipment = std::move(gear);
    net.backend().equipment_loaded = true;
  }

  screens::MarketPage* open() {
    EXPECT_TRUE(h.tree.change_screen(screens::MarketPage::SCREEN));
    h.frame();
    auto* page = dynamic_cast<screens::MarketPage*>(h.tree.current_screen());
    EXPECT_NE(page, nullptr);
    EXPECT_TRUE(frames_until(h, [&] { return page->built(); }));
    settle();
    return page;
  }
  // An answer can start further requests, such as a reload after a sale, so network and frames
  // take turns four times rather than once.
  void settle() {
    for (int i = 0; i < 4; ++i) {
      net.settle();
      h.frames(2);
    }
  }

  template <class T = ui::Control>
  T* find(ui::Control* root, const std::string& name) {
    for (auto* n : root->find_children(name))
      if (auto* t = dynamic_cast<T*>(n); t && t->is_visible_in_tree() && !t->is_queued_for_deletion()) return t;
    return nullptr;
  }
  std::vector<ui::BaseButton*> all(ui::Control* root, const std::string& name) {
    std::vector<ui::BaseButton*> out;
    for (auto* n : root->find_children(name))
      if (auto* b = dynamic_cast<ui::BaseButton*>(n); b && b->is_visible_in_tree() && !b->is_queued_for_deletion())
        out.push_back(b);
    return out;
  }
  std::string text(ui::Control* root, const std::string& name) {
    auto* l = find<ui::Label>(root, name);
    // The marker tells a missing or hidden label from an empty one.
    return l ? l->text() : "<none>";
  }
  // The shown labels' and buttons' texts of that name, in tree order.
  std::vector<std::string> texts(ui::Control* root, const std::string& name) {
    std::vector<std::string> out;
    for (auto* n : root->find_children(name))
      if (auto* l = dynamic_cast<ui::Label*>(n); l && l->is_visible_in_tree()) out.push_back(l->text());
      else if (auto* b = dynamic_cast<ui::Button*>(n); b && b->is_visible_in_tree()) out.push_back(b->text());
    return out;
  }
  // Presses the `index`-th shown button of that name, which must be enabled, and lets the answers
  // come in.
  void press(ui::Control* root, const std::string& name, std::size_t index = 0) {
    // The signal is emitted directly rather than through a click, so the button's being shown and
    // enabled has to be checked here. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    const auto shown = all(root, name);
    ASSERT_GT(shown.size(), index) << name;
    ASSERT_FALSE(shown[index]->is_disabled()) << name;
    shown[index]->pressed.emit();
    h.frame();
    settle();
  }
  void type(ui::Control* root, const std::string& field, const std::string& value) {
    auto* f = find<ui::LineEdit>(root, field);
    ASSERT_NE(f, nullptr) << field;
    f->set_text(value);
    f->text_changed.emit(value);
  }
  std::string toast(screens::MarketPage* page) { return page->toast_label()->text(); }
  std::vector<json> bodies(const std::string& fn) {
    std::vector<json> out;
    for (const auto& r : net.requests_to(rpc(fn))) out.push_back(r.json_body());
    return out;
  }
};

}  // namespace torlune::test
