// The market's Private tab through the GL back end against the fake backend: both offer lists,
// a chosen piece and a chosen stack, and the sell-to-a-friend dialog on its gear and materials
// bags, in English and Thai, at the reference size and a wide window. Each picture goes to
// $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include <gtest/gtest.h>

#include "../market_offers_samples.hpp"
#include "market_gl.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"
#include "ui/line_edit.hpp"

namespace {

using namespace torlune;
using screens::MarketPage;
namespace samples = test::market_offers_samples;

struct MarketOffersGl : test::MarketGlTest {
  void shoot(int w, int h) {
    if (!open_window(w, h)) return;
    test::BackendNet net;
    net.set_now(1893456000);  // 2030-01-01T00:00:00Z
    screens::visuals::StandInPack::mount();
    net.sign_in_as("u1");
    net.backend().set_save({{"player", {{"gold", 125000}, {"gems", 48250}, {"premium", true}}}, {"items", samples::items()}});
    samples::serve(net);
    // Inside the open dialog first: the rows behind it hold icons of the same names.
    auto press = [](MarketPage* p, const char* name, std::size_t index = 0) {
      std::size_t seen = 0;
      ui::Control* root = p->dialog() ? p->dialog() : p;
      for (auto* n : root->find_children(name))
        if (auto* b = dynamic_cast<ui::BaseButton*>(n); b && b->is_visible_in_tree() && seen++ == index) {
          b->pressed.emit();
          return;
        }
    };
    auto type = [](MarketPage* p, const char* name, const std::string& text) {
      for (auto* n : p->find_children(name))
        if (auto* f = dynamic_cast<ui::LineEdit*>(n)) {
          f->set_text(text);
          f->text_changed.emit(text);
        }
    };
    const std::vector<test::MarketShot> states = {
        {"lists", [](MarketPage*, auto&) {}},
        {"piece", [press](MarketPage* p, auto&) { press(p, "OfferRow*", 0); }},
        {"stack", [press](MarketPage* p, auto&) { press(p, "OfferRow*", 1); }},
        {"dialog_gear",
         [press, type](MarketPage* p, auto& settle) {
           p->_open_offer_dialog();
           press(p, "BagPiece*", 2);
           settle();
           press(p, "FriendButton*", 1);
           type(p, "OfferGold", "25000");
         }},
        {"dialog_materials",
         [press, type](MarketPage* p, auto& settle) {
           p->_open_offer_dialog();
           press(p, "Bag_material");
           settle();
           press(p, "Mat_torlite");
           settle();
           type(p, "OfferQty", "12");
         }},
    };
    shoot_states(net, w, h, "market_offers_", states, "private");
  }
};

TEST_F(MarketOffersGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(MarketOffersGl, WideWindow) { shoot(1600, 900); }

}  // namespace
