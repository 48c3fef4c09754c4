// The item mall and Clover's shop through the GL back end, in English and Thai, at the reference
// size and a wide window: every mall tab, the pay window, Clover's two shelves, the pay-with
// dialog and the file dialog. Each picture goes to $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include <gtest/gtest.h>

#include "../shops_fixture.hpp"
#include "../shops_samples.hpp"
#include "data/team_roster.hpp"
#include "screens/shops/file_dialog.hpp"
#include "services/lang.hpp"
#include "test_dir.hpp"
#include <fstream>
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::shops::CloverShop;
using screens::shops::ItemMall;
using services::Lang;

// Photographs the shops in two passes per window size: first signed in with sample replies, then
// offline. Each language gets a fresh fixture, so tabs, dialogs and balances do not carry over
// from the picture before. Within the signed-in pass the order matters: the replies are registered
// before the mall opens, and each dialog is drawn over the tab chosen just before it.
struct ShopsGl : test::UiGlTest {
  void TearDown() override {
    // The language source is static and would outlast the fixture, so it is cleared for the tests
    // that follow.
    Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }

  void shoot(int w, int h) {
    if (!open_window(w, h)) return;
    const std::string size = "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    const std::string hero(data::TeamRoster::HEROES.front().id);
    // The shards on offer and the shards in the account come from opposite ends of the roster, so
    // the pay-with dialog is drawn for one hero while the player holds another's.
    const std::string payer(data::TeamRoster::HEROES.back().id);
    for (const std::string lang : {"en", "th"}) {
      SCOPED_TRACE(lang);
      test::ShopsFixture f;
      Lang::set_source([lang] { return lang; });
      render::set_canvas_size(f.h.tree, {float(w), float(h)});
      f.sign_in({{"gems", 125000}, {"rubies", 1840}, {"gold", 420000}, {"stamina", 64}},
                {{"soul_fragment", 7}, {"torlite_radiant", 3}, {"shard_" + payer, 40}});
      f.net.server.on("POST", test::rpc("get_shop"), test::FakeReply::json(200, test::shops_samples::shop()));
      f.net.server.on("POST", test::rpc("get_topup_info"), test::FakeReply::json(200, test::shops_samples::topup_info()));
      f.net.server.on("POST", test::rpc("get_stamina_quote"), test::FakeReply::json(200, test::shops_samples::stamina_quote()));
      f.net.server.on("POST", test::rpc("clover_get"), test::FakeReply::json(200, test::shops_samples::clover(hero)));
      auto* mall = f.open<ItemMall>(ItemMall::SCREEN);
      ASSERT_NE(mall, nullptr);
      for (const auto& tab : ItemMall::MALL_TABS) {
        mall->_set_tab(tab.id);
        // The first settle lets the tab's requests finish, and the second takes in whatever the
        // three frames asked for. The last frame puts those answers on screen before the picture.
        f.net.settle();
        f.h.frames(3);
        f.net.settle();
        f.h.frame();
        save_artifact(render(f.h.tree), std::string("shops_mall_") + tab.id + "_" + lang + size);
      }
      // The loop leaves the mall on its last tab, so the top-up tab is chosen again to lie behind
      // the pay window.
      mall->_set_tab("topup");
      mall->_open_pay(1000, 11000);
      f.h.frames(2);
      save_artifact(render(f.h.tree), "shops_mall_pay_" + lang + size);

      auto* shop = f.open<CloverShop>(CloverShop::SCREEN);
      ASSERT_NE(shop, nullptr);
      f.h.frames(2);
      save_artifact(render(f.h.tree), "shops_clover_rubies_" + lang + size);
      shop->_set_tab("shards");
      f.h.frames(2);
      save_artifact(render(f.h.tree), "shops_clover_shards_" + lang + size);
      shop->_open_pay(0, "shard_" + hero, 5, 2);
      f.h.frames(2);
      save_artifact(render(f.h.tree), "shops_clover_pay_" + lang + size);
      // queue_free() removes the dialog later, during a frame; the two frames before the next
      // picture give it time to go. The call needs the dialog that _open_pay() has just made.
      shop->pay_dialog()->queue_free();
      test::TempUserDir dir;
      std::filesystem::create_directories(dir.path() / "Screenshots");
      // Two names with picture endings, one without and a folder give the dialog a mixed listing.
      // Each stream is a temporary that closes at the end of its statement, so the files are
      // complete before the dialog is made.
      for (const char* name : {"slip_2026-12-31.jpg", "IMG_0042.png", "notes.txt"}) std::ofstream(dir.path() / name) << "x";
      auto* d = shop->make_child<screens::shops::FileDialog>(Lang::t("Choose the slip picture", "เลือกรูปสลิป"), dir.path());
      d->set_z_index(150);
      f.h.frames(2);
      save_artifact(render(f.h.tree), "shops_file_dialog_" + lang + size);
    }
    // Offline: the tab row, the diamond balance and the sign-in note.
    for (const std::string lang : {"en", "th"}) {
      // No sign_in() and no scripted replies here: a new fixture is what makes this pass offline.
      test::ShopsFixture f;
      Lang::set_source([lang] { return lang; });
      render::set_canvas_size(f.h.tree, {float(w), float(h)});
      ASSERT_NE(f.open<ItemMall>(ItemMall::SCREEN), nullptr);
      f.h.frames(3);
      save_artifact(render(f.h.tree), "shops_mall_offline_" + lang + size);
    }
  }
};

TEST_F(ShopsGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(ShopsGl, WideWindow) { shoot(1600, 900); }

}  // namespace
