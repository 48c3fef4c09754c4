// The item mall in the headless tree against the fake backend: the number format and package
// figures, the error tables, the hand-over values, the quantity stepper, a single purchase at a
// time, the top-up modes and the pay window, the stamina quote (used up, late) and the Dovivu
// Ruvu's status.
#include <gtest/gtest.h>

#include "shops_fixture.hpp"
#include "core/clock.hpp"
#include "ui/clipboard.hpp"
#include "ui/grid_container.hpp"
#include "render/image.hpp"
#include "screens/shops/file_dialog.hpp"
#include "test_dir.hpp"

namespace {

using namespace torlune;
using screens::shops::ItemMall;
using screens::shops::ShopFrame;
using test::FakeReply;
using test::rpc;
using test::text_named;

// INT64_MIN is in the table because its size is one more than an int64 can hold, so the digits
// cannot come from simply negating the value. The sign stays outside the grouping: -1500 gives
// -1,500.
TEST(MallTexts, ThousandsPutsACommaBeforeEveryGroupOfThree) {
  const struct {
    std::int64_t value;
    const char* text;
  } rows[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1000000, "1,000,000"}, {-1500, "-1,500"},
              {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto& r : rows) EXPECT_EQ(ShopFrame::_thousands(r.value), r.text) << r.value;
}

// A package is worth baht x 10 diamonds, a bonus that grows with its size and, unless already
// used, a first-time extra equal to the base but at most 10,000. For 555 that is 5550, 5% of it
// cut from 277.5 to 277, and 5550 again: 11377. For 2000 it is 20000 + 3000 + 10000 = 33000. A
// used package loses the extra and keeps its bonus.
TEST(MallTexts, PackagesGiveBaseBonusAndAFirstTimeExtraCappedAtTenThousand) {
  const struct {
    std::int64_t baht;
    bool used;
    std::int64_t bonus, extra, total;
  } rows[] = {{35, false, 0, 350, 700}, {500, false, 250, 5000, 10250}, {555, false, 277, 5550, 11377},
              {2000, false, 3000, 10000, 33000}, {5000, true, 10000, 0, 60000}, {999, false, 499, 9990, 20479}, {1000, true, 1000, 0, 11000}};
  for (const auto& r : rows) {
    const ItemMall::Package p = ItemMall::package(r.baht, r.used);
    EXPECT_EQ(p.bonus, r.bonus) << r.baht;
    EXPECT_EQ(p.extra, r.extra) << r.baht;
    EXPECT_EQ(p.total, r.total) << r.baht;
  }
}

TEST(MallTexts, ErrorAndSlipTablesGiveTheirTextsAndPassOtherKeysOn) {
  test::LangScope lang("en");
  EXPECT_EQ(ItemMall::_error_text("not enough gems"), "Not enough diamonds. Top up in the first tab.");
  EXPECT_EQ(ItemMall::_error_text("ruby weekly limit"),
            "Weekly ruby limit reached (750 diamonds a week). Try again next Monday.");
  // Keys without a mall text go through the backend's friendly texts, which keep unknown ones.
  EXPECT_EQ(ItemMall::_error_text("bad package"), "bad package");

  const std::string delay_1 =
      "This bank's slips can be checked about 1 minutes after the transfer. Please press Attach slip again then.";
  // A waiting time of zero or less is shown as 1 minute, so the text does not tell the player to
  // wait 0 or -3 minutes.
  EXPECT_EQ(ItemMall::_slip_error("delay", 0, 99), delay_1);
  EXPECT_EQ(ItemMall::_slip_error("delay", -3, 99), delay_1);
  EXPECT_NE(ItemMall::_slip_error("delay", 7, 99).find("about 7 minutes"), std::string::npos);
  EXPECT_EQ(ItemMall::_slip_error("amount mismatch", 0, 1000),
            "The slip amount is not ฿1,000. Choose the package that matches your transfer.");
  EXPECT_EQ(ItemMall::_slip_error("image too big", 0, 1), ItemMall::_slip_error("bad slip", 0, 1));
  const std::string general =
      "The check failed. Your slip stays valid: try again, or contact us on Discord / Facebook with the slip.";
  EXPECT_EQ(ItemMall::_slip_error("server", 0, 1), general);
  EXPECT_EQ(ItemMall::_slip_error("Delay", 0, 1), general);  // keys match exactly
  EXPECT_EQ(ItemMall::_account_digits("123-4 56-7 8"), "12345678");
}

TEST(MallTexts, DaysLeftCountUpAndNeverBelowZero) {
  const double now = 1'767'225'600;
  // Part days round up: 1.2 days read as 2 and a single second still as 1, so time that is left
  // does not show as 0. Exactly 86400 seconds stay 1, and a moment already past gives 0, not a
  // negative count.
  EXPECT_EQ(ItemMall::_days_left(now + 1.2 * 86400, now), 2);
  EXPECT_EQ(ItemMall::_days_left(now + 86400, now), 1);
  EXPECT_EQ(ItemMall::_days_left(now + 1, now), 1);
  EXPECT_EQ(ItemMall::_days_left(now - 5, now), 0);
}

struct MallTest : test::ShopsFixture, ::testing::Test {
  // price_gems is the price of a single piece; the ten-pack card multiplies it, so 100 shows there
  // as 1,000. A product without an item carries item_id as null, not as a missing key.
  json product(const std::string& id, const std::string& category, std::int64_t price, json item = nullptr) {
    return {{"id", id}, {"category", category}, {"price_gems", price}, {"item_id", std::move(item)}};
  }
  // Sets the get_shop answer, so it has to run before the mall opens and loads it. The keys of
  // extra are merged beside products, and one of the same name would replace it.
  void shop(json products, json extra = json::object()) {
    json s = {{"products", std::move(products)}};
    s.update(extra);
    net.server.on("POST", rpc("get_shop"), FakeReply::json(200, s));
  }
  ItemMall* open_on(const std::string& tab) {
    h.tree.set_global("mall_tab", tab);
    return open<ItemMall>(ItemMall::SCREEN);
  }
  // Gives the cards in the grid's order, or an empty list when the page has no grid. The pointers
  // belong to the page as now built, so ask again after a tab change or a fresh open.
  std::vector<ui::Control*> cards(ItemMall* mall) {
    std::vector<ui::Control*> out;
    auto* grid = mall->content()->find_child<ui::GridContainer>("Grid");
    if (grid)
      for (auto* n : grid->get_children()) out.push_back(dynamic_cast<ui::Control*>(n));
    return out;
  }
};

TEST_F(MallTest, HandOverValuesAreReadOnceAndTheWayBackIsForgotten) {
  sign_in({{"gems", 0}});
  shop(json::array());
  h.tree.set_global("mall_back", "adventure/StageSelect");
  ItemMall* mall = open_on("stamina");
  ASSERT_NE(mall, nullptr);
  EXPECT_EQ(mall->tab(), "stamina");
  // The tab hand-over is gone once the mall has opened, while the way back is checked only after
  // leaving, since the cancel key still needs it.
  EXPECT_FALSE(h.tree.has_global("mall_tab"));
  h.tap_key(engine::keys::ESCAPE);
  h.frame();
  EXPECT_EQ(h.tree.current_screen_name(), "adventure/StageSelect");
  EXPECT_FALSE(h.tree.has_global("mall_back"));

  // A later visit without hand-overs opens on top-up and returns to the lobby.
  mall = open<ItemMall>(ItemMall::SCREEN);
  EXPECT_EQ(mall->tab(), "topup");
  mall->_back();
  h.frame();
  EXPECT_EQ(h.tree.current_screen_name(), "lobby/MainLobby");
}

TEST_F(MallTest, TabsPickTheirProductsInServerOrderAndUnknownIdsShowBare) {
  sign_in({{"gems", 0}, {"gold", 2500}, {"rubies", 40}});
  // The categories gold, other and ruby meet in the tab called other, while soul_fragment goes to
  // summon. The grid therefore holds gold at 0, mystery at 1 and 2, and rubies at 3.
  shop({product("gold_100k", "gold", 50), product("mystery", "other", 5), product("ruby_150", "ruby", 60),
        product("soul_fragment", "summon", 100, "soul_fragment")});
  ItemMall* mall = open_on("other");
  const auto other = cards(mall);
  // Gold and rubies get one card; other products two (pack 1 and pack 10).
  ASSERT_EQ(other.size(), 4u);
  EXPECT_EQ(text_named(other[0], "CardTitle"), "Gold 100,000");
  EXPECT_EQ(text_named(other[0], "Line1"), "You have: 2,500");
  EXPECT_EQ(text_named(other[1], "CardTitle"), "mystery");
  EXPECT_EQ(text_named(other[1], "Line0"), "");
  EXPECT_EQ(text_named(other[2], "Line0"), "Buy 10 at a time.");
  EXPECT_EQ(text_named(other[3], "Line1"), "You have: 40");
  EXPECT_TRUE(test::all_named(other[3], "Stepper").empty());
  EXPECT_FALSE(test::all_named(other[1], "Stepper").empty());

  mall->_set_tab("summon");
  ASSERT_EQ(cards(mall).size(), 2u);
  mall->_set_tab("material");
  EXPECT_EQ(text_named(mall->content(), "Note"), "Nothing here yet.");
}

TEST_F(MallTest, TheStepperCountsInPackStepsWithinItsBounds) {
  sign_in({{"gems", 0}});
  shop({product("soul_fragment", "summon", 100, "soul_fragment")});
  ItemMall* mall = open_on("summon");
  // Card 1 is the pack of ten: it starts at 10, moves by 10 and costs 10 x 100 = 1,000 at first.
  ui::Control* ten = cards(mall).at(1);
  auto* plus = ten->find_child<ui::Button>("Plus");
  auto* minus = ten->find_child<ui::Button>("Minus");
  ASSERT_TRUE(plus && minus);
  EXPECT_EQ(text_named(ten, "Price"), "1,000");
  auto* gem = ten->find_child<ui::Control>("Gem");
  ASSERT_NE(gem, nullptr) << "the price is in diamonds, drawn while no picture ships";
  EXPECT_EQ(gem->get_parent()->name(), "PriceRow") << "beside the price the stepper moved";
  plus->pressed.emit();
  EXPECT_EQ(text_named(ten, "Quantity"), "20");
  EXPECT_EQ(text_named(ten, "Price"), "2,000");
  minus->pressed.emit();
  minus->pressed.emit();
  EXPECT_EQ(text_named(ten, "Quantity"), "10");
  // From 10 it takes 98 presses to reach 990, so the last 22 of the 120 meet the upper bound and
  // change nothing. The price follows as 990 x 100.
  for (int i = 0; i < 120; ++i) plus->pressed.emit();
  EXPECT_EQ(text_named(ten, "Quantity"), "990");
  EXPECT_EQ(text_named(ten, "Price"), "99,000");

  // Too few diamonds for the chosen quantity: a toast and no dialog.
  press(ten->find_child<ui::Button>("BuyButton"));
  EXPECT_EQ(mall->confirm_dialog(), nullptr);
  EXPECT_EQ(mall->toast()->text(), "Not enough diamonds. Top up in the first tab.");
}

TEST_F(MallTest, OnePurchaseAtATimeAndASecondConfirmSendsNothing) {
  sign_in({{"gems", 5000}});
  shop({product("soul_fragment", "summon", 100, "soul_fragment"), product("soul_crystal", "summon", 300, "soul_crystal")});
  net.server.on("POST", rpc("shop_buy"), FakeReply::json(200, json::object()));
  ItemMall* mall = open_on("summon");
  const auto list = cards(mall);
  ASSERT_EQ(list.size(), 4u);
  list[1]->find_child<ui::Button>("Plus")->pressed.emit();  // 20 fragments
  list[1]->find_child<ui::Button>("BuyButton")->pressed.emit();
  auto* first = mall->confirm_dialog();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(text_named(first, "Message"), "Spend 2,000 diamonds on Soul Fragment  x20?");
  // The signal is emitted directly because press() would settle the net and so answer the purchase
  // at once; the request has to be still open when the second Confirm comes.
  first->find_child<ui::Button>("Confirm")->pressed.emit();
  EXPECT_TRUE(mall->busy_buy());
  // Another card's Confirm while the first purchase waits.
  list[2]->find_child<ui::Button>("BuyButton")->pressed.emit();
  ASSERT_NE(mall->confirm_dialog(), nullptr);
  mall->confirm_dialog()->find_child<ui::Button>("Confirm")->pressed.emit();
  // The first settle answers the purchase, the frames let the mall act on it, and the second
  // settle answers what it asked for next, so a late second shop_buy would be counted too.
  net.settle();
  h.frames(3);
  net.settle();
  const auto sent = net.requests_to(rpc("shop_buy"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(json::parse(sent[0].body), json({{"p_product", "soul_fragment"}, {"p_qty", 20}}));
  EXPECT_FALSE(mall->busy_buy());
  EXPECT_EQ(mall->toast()->text(), "Bought: Soul Fragment  x20");
}

TEST_F(MallTest, TestModeUsesTheFixedPackagesAndSlipModeTheServersWithThePayWindow) {
  sign_in({{"gems", 0}});
  shop(json::array(), {{"topup_first", {35}}});
  // The server names a package of 555 but has top-up disabled, so the mall keeps to its own
  // PACKAGES. The topup_first list above marks the 35 package as having had its first-time bonus.
  net.server.on("POST", rpc("get_topup_info"),
                FakeReply::json(200, {{"enabled", false}, {"packages", {555}}, {"account_no", "123-4 56"}}));
  ItemMall* mall = open_on("topup");
  auto list = cards(mall);
  ASSERT_EQ(list.size(), ItemMall::PACKAGES.size());
  EXPECT_EQ(text_named(list[0], "CardTitle"), "฿35");
  EXPECT_EQ(text_named(list[0], "Price"), "350");  // first-time bonus used
  EXPECT_EQ(text_named(list[0], "Badge"), "FIRST TIME  +350 diamonds");
  EXPECT_FALSE(test::all_named(list[0], "Strike").empty());
  EXPECT_TRUE(test::all_named(list[1], "Strike").empty());
  EXPECT_EQ(text_named(mall->content(), "TopupNote").rfind("TEST MODE", 0), 0u);
  net.server.on("POST", rpc("topup_test"), FakeReply::json(200, {{"total", 1980}, {"first_bonus", 990}}));
  // Card 1 is the 99 package: 990 base and 990 first-time extra make the 1,980 of the reply.
  press(list[1]->find_child<ui::Button>("BuyButton"));
  EXPECT_EQ(mall->toast()->text(), "+1,980 diamonds  (first-time bonus included)");
  EXPECT_EQ(json::parse(net.requests_to(rpc("topup_test")).at(0).body), json({{"p_baht", 99}}));

  // With top-up enabled the server's list replaces the fixed one. The mall is opened afresh to
  // load this reply, so the cards have to be fetched again.
  net.server.on("POST", rpc("get_topup_info"),
                FakeReply::json(200, {{"enabled", true}, {"packages", {555}}, {"account_no", "123-4 56"}, {"bank", "Kbank"}}));
  mall = open<ItemMall>(ItemMall::SCREEN);
  list = cards(mall);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(text_named(list[0], "Line1"), "Bonus +5%: 277");
  press(list[0]->find_child<ui::Button>("BuyButton"));
  ASSERT_NE(mall->pay_window(), nullptr);
  EXPECT_EQ(text_named(mall->pay_window(), "Amount"), "Transfer exactly ฿555");
  EXPECT_EQ(text_named(mall->pay_window(), "AccountNo"), "Account no.:  123-4 56");
  press(mall->pay_window()->find_child<ui::Button>("Copy"));
  // The label keeps the dash and space the server sent; the clipboard gets the digits alone.
  EXPECT_EQ(ui::Clipboard::current().text(), "123456");
  EXPECT_TRUE(net.requests_to(rpc("topup_test")).size() == 1u);
}

TEST_F(MallTest, AttachingASlipUploadsThePictureAndShowsTheErrorInTheWindow) {
  test::TempUserDir dir;
  render::Image(30, 20, {250, 250, 250, 255}).save_png((dir.path() / "slip.png").string());
  sign_in({{"gems", 10}});
  shop(json::array());
  net.server.on("POST", rpc("get_topup_info"), FakeReply::json(200, {{"enabled", true}}));
  // The failure comes inside a 200 answer, so the mall has to look at the body and not at the HTTP
  // status alone. No waiting time is given, which leads to the text with 1 minute.
  net.server.on("POST", backend::Backend::TOPUP_SLIP_PATH, FakeReply::json(200, {{"ok", false}, {"error", "delay"}}));
  ItemMall* mall = open_on("topup");
  mall->_open_pay(99, 1980);
  ui::Control* pay = mall->pay_window();
  auto* attach = pay->find_child<ui::Button>("Attach");
  // Plays the player's part in the file dialog. A failed ASSERT in here ends only the lambda, not
  // the test, since gtest's fatal checks just return from the function they are in.
  auto choose = [&](bool pick) {
    auto* d = mall->find_child<screens::shops::FileDialog>("FileDialog");
    ASSERT_NE(d, nullptr);
    if (!pick) return d->cancel();
    d->open_folder(dir.path());
    d->open_picked();
  };
  attach->pressed.emit();
  EXPECT_TRUE(attach->is_disabled());
  EXPECT_EQ(text_named(pay, "Status"), "Choose the slip picture...");
  attach->pressed.emit();  // a second press while choosing does nothing
  EXPECT_EQ(test::all_named(mall, "FileDialog").size(), 1u);
  h.frame();
  choose(true);
  // These frames let the finished dialog hand its picture to the waiting upload, settle answers
  // the upload, and the last frames bring the answer into the window.
  h.frames(2);
  net.settle();
  h.frames(2);
  const auto sent = net.requests_to(backend::Backend::TOPUP_SLIP_PATH);
  ASSERT_EQ(sent.size(), 1u);
  const json body = json::parse(sent[0].body);
  EXPECT_EQ(body["baht"], 99);
  EXPECT_EQ(body["image"].get<std::string>().rfind("/9j/", 0), 0u);  // a JPEG in Base64
  EXPECT_EQ(text_named(pay, "Status"),
            "This bank's slips can be checked about 1 minutes after the transfer. Please press Attach slip again then.");
  EXPECT_FALSE(attach->is_disabled());
  EXPECT_FALSE(mall->busy_buy());

  // Closing the window while the picture is chosen drops the attempt.
  attach->pressed.emit();
  h.frame();
  // The file dialog hangs under the mall and outlives the pay window, so it can still be answered.
  // The picked picture must then go nowhere: the count stays at the one earlier upload, and
  // busy_buy has to be released on this path too.
  press(pay->find_child<ui::Button>("ClosePay"));
  choose(true);
  h.frames(2);
  net.settle();
  EXPECT_EQ(net.requests_to(backend::Backend::TOPUP_SLIP_PATH).size(), 1u);
  EXPECT_FALSE(mall->busy_buy());
}

TEST_F(MallTest, WithoutTheTopUpSettingsNoPackageCanBeBought) {
  sign_in({{"gems", 0}});
  shop(json::array());
  // A failed request is not the same as enabled being false: that means test mode, where buying is
  // open, while here the packages are still drawn but their buttons stay disabled.
  net.server.on("POST", rpc("get_topup_info"), FakeReply::json(500, {{"message", "down"}}));
  ItemMall* mall = open_on("topup");
  const auto list = cards(mall);
  ASSERT_FALSE(list.empty());
  for (auto* card : list) EXPECT_TRUE(card->find_child<ui::Button>("BuyButton")->is_disabled());
  EXPECT_EQ(text_named(mall->content(), "TopupNote").find("TEST MODE"), std::string::npos);
}

TEST_F(MallTest, StaminaQuoteUsedUpDisablesTheGoldZoneAndALateQuoteDrawsNothing) {
  // The player has plenty of gold, so it is the quote that disables the gold button: currency none
  // means the day's gold buys are used up. The 500 gems cover the price of 150 with 3 buys left,
  // so the other button stays on.
  sign_in({{"gems", 500}, {"gold", 999999}});
  shop(json::array());
  net.server.on("POST", rpc("get_stamina_quote"),
                FakeReply::json(200, {{"currency", "none"}, {"gem_left", 3}, {"gem_price", 150}, {"gem_tiers", {90}}}));
  ItemMall* mall = open_on("stamina");
  auto* gold = mall->content()->find_child<ui::Control>("GoldZone");
  auto* gems = mall->content()->find_child<ui::Control>("GemZone");
  ASSERT_TRUE(gold && gems);
  EXPECT_EQ(text_named(gold, "PriceLine"), "Used up for today");
  EXPECT_TRUE(test::all_named(gold, "Balance").empty());
  EXPECT_EQ(text_named(gold, "Line1"), "Left today: 0 of 5");
  EXPECT_TRUE(gold->find_child<ui::Button>("BuyButton")->is_disabled());
  EXPECT_FALSE(gems->find_child<ui::Button>("BuyButton")->is_disabled());
  // Missing tier prices come from the defaults.
  EXPECT_EQ(text_named(gems, "Line0"), "1-5: 90    6-10: 150    11-15: 200    16-20: 300");

  // The quote of a tab left before it came draws nothing.
  mall->_set_tab("topup");
  // No frame or answer comes between these tab changes, so the quote is still on its way when
  // summon takes the page. The settle below delivers it late, and it must not build the stamina
  // zones over another tab.
  mall->_set_tab("stamina");
  mall->_set_tab("summon");
  net.settle();
  h.frames(2);
  EXPECT_EQ(mall->content()->find_child<ui::Control>("GoldZone"), nullptr);
}

TEST_F(MallTest, PassStatusFollowsTheSave) {
  const double now = core::unix_time();
  // With premium true the status is the tester's text, though premium_until is filled in too.
  // Without an active pass the claim button must stay off, even though the server says nothing was
  // claimed today.
  const struct {
    json player;
    const char* status;
    bool claim_enabled;
  } rows[] = {
      {{{"premium", true}, {"premium_until", "2026"}}, "Active (tester)", true},
      {{{"premium_until", "2026-01-01"}}, "Not active", false},
      {{{"premium", false}}, "Not active", false},
  };
  shop(json::array(), {{"pass", {{"claimed_today", false}}}});
  for (const auto& r : rows) {
    sign_in(r.player);
    ItemMall* mall = open_on("pass");
    EXPECT_EQ(text_named(mall->content(), "PassStatus"), r.status) << r.player.dump();
    EXPECT_EQ(!mall->content()->find_child<ui::Button>("ClaimPass")->is_disabled(), r.claim_enabled);
    // 1,990 diamonds are not there: the buy button waits.
    EXPECT_TRUE(mall->content()->find_child<ui::Button>("BuyPass")->is_disabled());
  }
  (void)now;
}

TEST_F(MallTest, TheGearListAndTheBagCapacityLoadFirstForTheBagLine) {
  sign_in({{"gems", 900}});
  json gear = json::array();
  for (int i = 0; i < 3; ++i) gear.push_back({{"id", "g" + std::to_string(i)}, {"slot", "helm"}, {"rarity", 1}, {"tier", 1}});
  net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, gear));
  net.server.on("POST", rpc("get_capacity"), FakeReply::json(200, {{"bag_cap", 1000}, {"hero_cap", 200}}));
  shop({product("bag_expand", "other", 300)});
  ItemMall* mall = open_on("other");
  ASSERT_NE(mall, nullptr);
  const auto other = cards(mall);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(text_named(other[0], "Line1"), "Bag now: 3 / 1000");

  // The server's log is filtered to these three calls. Comparing the whole list checks the order
  // and also that each was made just once; the shop comes last because its card needs the gear
  // count and the capacity by then.
  std::vector<std::string> order;
  for (const auto& r : net.server.requests())
    for (const char* name : {"get_equipment", "get_capacity", "get_shop"})
      if (r.path == rpc(name)) order.push_back(name);
  EXPECT_EQ(order, (std::vector<std::string>{"get_equipment", "get_capacity", "get_shop"}));
}

TEST_F(MallTest, SignedOutShowsOnlyTheTabsAndTheNote) {
  ItemMall* mall = open<ItemMall>(ItemMall::SCREEN);
  EXPECT_EQ(text_named(mall->content(), "Note"), "Sign in to use the Item Mall.");
  EXPECT_EQ(text_named(mall->content(), "Gems"), "0");
  EXPECT_EQ(mall->content()->find_child<ui::GridContainer>("Grid"), nullptr);
  // No diamond picture ships: the balance still stands beside a (drawn) diamond, never bare.
  auto* icon = mall->content()->find_child<ui::Control>("GemIcon", false);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->type_name(), "ShopGlyph");
  EXPECT_EQ(icon->global_rect().size, (engine::Vec2{36, 36}));
  // The icon's right edge must not pass the left edge of the balance label by a pixel or more.
  EXPECT_LT(icon->global_rect().end().x, mall->gem_label()->global_rect().position.x + 1);
}

}  // namespace
