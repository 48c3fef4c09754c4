#pragma once
// Pictures of the market page through the GL back end: each state drawn on a fresh page against
// the fake backend, in English and Thai, written to $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend_net.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "screens/items/market_page.hpp"
#include "services/lang.hpp"
#include "ui/ui_gl.hpp"

namespace torlune::test {

struct MarketShot {
  const char* name;
  // Brings the page into the state; `settle` lets answers and deferred rebuilds come in.
  std::function<void(screens::MarketPage*, const std::function<void()>& settle)> open;
};

struct MarketGlTest : UiGlTest {
  // Draws every state at w x h as "<prefix><state>_<language>_<w>x<h>.png"; `tab` is pressed
  // first when it is not empty.
  void shoot_states(BackendNet& net, int w, int h, const std::string& prefix, const std::vector<MarketShot>& states,
                    const std::string& tab = {}) {
    using screens::MarketPage;
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      services::Lang::set_source([lang] { return lang; });
      for (const MarketShot& s : states) {
        HeadlessTree tree;
        render::set_canvas_size(tree.tree, {float(w), float(h)});
        tree.tree.register_screen(MarketPage::SCREEN, [] { return std::make_unique<MarketPage>(); });
        ASSERT_TRUE(tree.tree.change_screen(MarketPage::SCREEN));
        const std::function<void()> settle = [&] {
          for (int i = 0; i < 5; ++i) {
            net.settle();
            tree.frames(2);
          }
        };
        settle();
        auto* page = dynamic_cast<MarketPage*>(tree.tree.current_screen());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->built());
        if (!tab.empty()) {
          page->_set_tab(tab);
          settle();
        }
        s.open(page, settle);
        settle();
        save_artifact(render(tree.tree), prefix + s.name + "_" + lang + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
      }
    }
    services::Lang::set_source(nullptr);
  }
};

}  // namespace torlune::test
