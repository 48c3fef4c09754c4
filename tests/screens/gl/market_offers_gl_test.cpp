// The market's Private tab through the GL back end against the fake backend: both offer lists,
// a chosen piece and a chosen stack, and the sell-to-a-friend dialog on its gear and materials
// bags, in English and Thai, at the reference size and a wide window. Each picture goes to
// $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include <gtest/gtest.h>

#include <functional>

#include "../market_offers_samples.hpp"
#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/market/market_page.hpp"
#include "screens/visuals/stand_in_pack.hpp"
#include "services/lang.hpp"
#include "ui/line_edit.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::MarketPage;
using services::Lang;
namespace samples = test::market_offers_samples;

struct MarketOffersGl : test::UiGlTest {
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
    struct State {
      const char* name;
      std::function<void(MarketPage*)> open;
    };
    const State states[] = {
        {"lists", [](MarketPage*) {}},
        {"piece", [press](MarketPage* p) { press(p, "OfferRow*", 0); }},
        {"stack", [press](MarketPage* p) { press(p, "OfferRow*", 1); }},
        {"dialog_gear",
         [press, type](MarketPage* p) {
           p->_open_offer_dialog();
           press(p, "BagPiece*", 2);
           press(p, "FriendButton*", 1);
           type(p, "OfferGold", "25000");
         }},
        {"dialog_materials",
         [press, type](MarketPage* p) {
           p->_open_offer_dialog();
           press(p, "Bag_material");
         }},
    };
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      Lang::set_source([lang] { return lang; });
      for (const State& s : states) {
        test::HeadlessTree tree;
        render::set_canvas_size(tree.tree, {float(w), float(h)});
        tree.tree.register_screen(MarketPage::SCREEN, [] { return std::make_unique<MarketPage>(); });
        ASSERT_TRUE(tree.tree.change_screen(MarketPage::SCREEN));
        auto settle = [&] {
          for (int i = 0; i < 5; ++i) {
            net.settle();
            tree.frames(2);
          }
        };
        settle();
        auto* page = dynamic_cast<MarketPage*>(tree.tree.current_screen());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->built());
        page->_set_tab("private");
        settle();
        s.open(page);
        settle();
        if (std::string(s.name) == "dialog_materials") {
          press(page, "Mat_torlite");
          settle();
          type(page, "OfferQty", "12");
          settle();
        }
        const render::Image img = render(tree.tree);
        save_artifact(img, std::string("market_offers_") + s.name + "_" + lang + "_" + std::to_string(w) + "x" +
                               std::to_string(h) + ".png");
      }
    }
    Lang::set_source(nullptr);
  }
};

TEST_F(MarketOffersGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(MarketOffersGl, WideWindow) { shoot(1600, 900); }

}  // namespace
