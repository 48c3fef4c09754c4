// The market's buy orders tab and sell form in the headless tree against the fake backend: the
// typed quantities and prices, the fees, the tax line and the class keys; the order book with its
// price chips, placing, selling into, claiming and cancelling orders; the sell bag, the listing
// limits with their confirmation, the stack form and the price suggestions.
#include <gtest/gtest.h>

#include "core/clock.hpp"
#include "data/team_roster.hpp"
#include "lang_scope.hpp"
#include "market_fixture.hpp"
#include "screens/items/market_page.hpp"
#include "engine/input_event.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"

namespace {

using namespace torlune;
using data::GearPiece;
using screens::MarketPage;
using test::FakeReply;
using test::rpc;


// The values are taken as given, without being held to a range, so the rules below can be tried
// with rarities and tiers outside it.
GearPiece piece(const std::string& slot, int rarity, int tier, const std::string& weapon_type = {}) {
  GearPiece p;
  p.slot = slot;
  p.rarity = rarity;
  p.tier = tier;
  p.weapon_type = weapon_type;
  return p;
}

// Here left is the number of units the order still wants, and mine marks the player's own order,
// which the page shows as "Your order" instead of the buyer's name.
json bid(const std::string& id, std::int64_t price, std::int64_t left, bool mine = false) {
  return {{"id", id}, {"price", price}, {"left", left}, {"mine", mine}, {"buyer_name", "Nok"}};
}

// The equipment member feeds both the backend at sign-in and the get_equipment reply, so a reload
// brings the same gear again. A test that changes it must call sign_in afterwards for the change
// to count.
struct MarketTradeTest : test::MarketFixture {
  json equipment = json::array();

  MarketTradeTest() {
    net.server.on("POST", rpc("market_browse"), FakeReply::json(200, {{"rows", json::array()}, {"total", 0}}));
    net.server.on("POST", rpc("market_stats"), FakeReply::json(200, json::object()));
  }

  // Hides the fixture's version and puts the items first, since these tests vary them most.
  void sign_in(json items, bool premium = true) {
    MarketFixture::sign_in(premium, false, equipment, std::move(items));
    // The save is copied, changed and set again as a whole. This raises the gold from the
    // fixture's 5,000 to 50,000.
    json save = net.backend().save();
    save["player"]["gold"] = 50000;
    net.backend().set_save(std::move(save));
    net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, equipment));
  }
};

// ---- rules ------------------------------------------------------------------------------------

TEST(MarketTradeRules, TypedFieldsFallBackAndHoldToTheirRange) {
  // Text that is not a whole number gives the fallback; a number outside the range is moved to the
  // nearer end. So "5000" becomes 999 but "12.5" becomes 1, the fallback. The twenty nines are too
  // large for 64 bits and count as unreadable: the result is the fallback 0, not the upper end of
  // 100000.
  const struct {
    const char* text;
    std::int64_t fallback, lo, hi, want;
  } cases[] = {
      {"12", 1, 1, 999, 12},         {" 12 ", 1, 1, 999, 12},    {"0", 1, 1, 999, 1},
      {"-5", 1, 1, 999, 1},          {"abc", 1, 1, 999, 1},      {"", 1, 1, 999, 1},
      {"5000", 1, 1, 999, 999},      {"12.5", 1, 1, 999, 1},     {"", 0, 0, 100000, 0},
      {"1000000", 0, 0, 100000, 100000}, {"2000000", 0, 0, 1000000, 1000000}, {"99999999999999999999", 0, 0, 100000, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MarketPage::_typed(c.text, c.fallback, c.lo, c.hi), c.want) << "\"" << c.text << "\"";
}

TEST(MarketTradeRules, FeesTaxAndClassKeys) {
  test::LangScope lang("en");
  // The quantity fee reaches its cap at 950 units.
  const std::pair<std::int64_t, std::int64_t> qty_fees[] = {{1, 102}, {10, 120}, {949, 1998}, {950, 2000}, {999, 2000}};
  for (const auto& [qty, fee] : qty_fees) EXPECT_EQ(MarketPage::_order_fee(qty), fee) << qty;
  // The gear fee: rarity held to 1..4, the tier factor doubling up to tier 3.
  const struct {
    // At rarity 4 the fee is 6,000 for tier 1, doubled to 12,000 for tier 2 and to 24,000 for tier
    // 3, where it stops, so tier 5 costs the same. Rarity 9 counts as 4 and gives 12,000 at tier
    // 2; rarity 0 counts as 1 and gives 200.
    int rarity, tier;
    std::int64_t fee;
  } gear_fees[] = {{1, 1, 200}, {3, 2, 3600}, {4, 3, 24000}, {4, 5, 24000}, {0, 1, 200}, {9, 2, 12000}};
  for (const auto& c : gear_fees) EXPECT_EQ(MarketPage::_gear_fee(piece("ring", c.rarity, c.tier)), c.fee) << c.rarity << "/" << c.tier;

  // The tax is a whole number, rounded down: 20% of 101 is 20.2, so 20 is kept and 81 paid out.
  // Tax and payout add up to the price.
  EXPECT_EQ(MarketPage::_receive_text(101), "You receive 81 diamonds after the 20% tax (20).");
  EXPECT_EQ(MarketPage::_receive_text(100), "You receive 80 diamonds after the 20% tax (20).");
  EXPECT_EQ(MarketPage::_receive_text(1000000), "You receive 800,000 diamonds after the 20% tax (200,000).");

  // The key is slot, weapon type, rarity and tier, joined by colons. The second place stays empty
  // for anything but a weapon, so the helm's "sword" is dropped, and a weapon without a type
  // leaves it empty too. Rarity and tier of 0 are raised to 1.
  EXPECT_EQ(MarketPage::_class_key_of(piece("ring", 3, 2)), "ring::3:2");
  EXPECT_EQ(MarketPage::_class_key_of(piece("weapon", 4, 1, "staff")), "weapon:staff:4:1");
  EXPECT_EQ(MarketPage::_class_key_of(piece("weapon", 2, 3)), "weapon::2:3");
  EXPECT_EQ(MarketPage::_class_key_of(piece("helm", 1, 1, "sword")), "helm::1:1");
  EXPECT_EQ(MarketPage::_class_key_of(piece("armor", 0, 0)), "armor::1:1");
}

// ---- buy orders -------------------------------------------------------------------------------

struct MarketOrdersTest : MarketTradeTest {
  // The first item has a cheapest price and a best order, the second has null for both, so the
  // list is drawn with and without figures. The replies are set before the page opens, and the
  // given book answers for whichever item is chosen.
  MarketPage* open_orders(json book) {
    net.server.on("POST", rpc("market_order_items"),
                  FakeReply::json(200, json::array({{{"item_id", "enchant_stone"}, {"floor", 41.5}, {"best_bid", 38}},
                                                    {{"item_id", "torlite"}, {"floor", nullptr}, {"best_bid", nullptr}}})));
    net.server.on("POST", rpc("market_order_book"), FakeReply::json(200, std::move(book)));
    auto* page = open();
    press(page, "Tab_orders");
    return page;
  }
  void choose_first(MarketPage* page) { press(page, "OrderItemRow*"); }
};

TEST_F(MarketOrdersTest, TheBookShowsBidsAndChipsAndOwnOrdersCannotBeSoldInto) {
  test::LangScope lang("en");
  sign_in({{"enchant_stone", 5}});
  // The figures are picked to fall outside the price range. The summary shows them rounded, 0.4 as
  // 0 and 250,000 in full, while the chips have to offer a price that can be used, hence 1 and
  // 100,000.
  auto* page = open_orders({{"floor", 0.4}, {"last", 250000}, {"bids", {bid("o1", 38, 120), bid("o2", 36, 40, true)}}});
  EXPECT_EQ(texts(page, "NoOrders"), std::vector<std::string>{"no orders"});
  EXPECT_EQ(text(page, "OrderHint").substr(0, 14), "Choose an item");
  choose_first(page);
  EXPECT_EQ(page->ord_item(), "enchant_stone");
  EXPECT_EQ(bodies("market_order_book").back(), json({{"p_item", "enchant_stone"}}));
  EXPECT_EQ(text(page, "BookSummary"), "Cheapest listing 0   Last sale 250,000");
  EXPECT_EQ(texts(page, "BidWho"), (std::vector<std::string>{"wants 120  -  Nok", "wants 40  -  Your order"}));
  // The flags are read from the buttons themselves, because press insists on an enabled button and
  // the second one, on the player's own order, must be disabled.
  std::vector<bool> disabled;
  for (auto* n : page->find_children("BidSell")) disabled.push_back(dynamic_cast<ui::BaseButton*>(n)->is_disabled());
  EXPECT_EQ(disabled, (std::vector<bool>{false, true}));
  // Chips are held to 1 .. the highest price each.
  EXPECT_EQ(texts(page, "OrderChip*"), (std::vector<std::string>{"Cheapest 1", "Best order 38", "Last sale 100,000"}));
  press(page, "OrderChip");
  EXPECT_EQ(page->ord_price(), 1);
  EXPECT_EQ(find<ui::LineEdit>(page, "OrderPrice")->text(), "1");
  // One unit at a price of 1 holds 1 diamond, and the fee for one unit is 100 + 2 = 102 gold. Only
  // the first 48 characters are compared, which end with "(not refunded).".
  EXPECT_EQ(text(page, "OrderInfo").substr(0, 48), "Held: 1 diamonds.  Fee: 102 gold (not refunded).");
}

TEST_F(MarketOrdersTest, AFailedBookLooksEmptyWithoutChips) {
  test::LangScope lang("en");
  sign_in({});
  net.server.on("POST", rpc("market_order_items"), FakeReply::json(200, json::array({{{"item_id", "torlite"}}})));
  // A book that fails to load is shown like one without orders: dashes for both prices, the
  // invitation to post the first order, and no loading text left behind.
  net.server.on("POST", rpc("market_order_book"), FakeReply::json(500, {{"message", "boom"}}));
  auto* page = open();
  press(page, "Tab_orders");
  choose_first(page);
  EXPECT_EQ(text(page, "BookSummary"), "Cheapest listing -   Last sale -");
  EXPECT_EQ(text(page, "BookEmpty"), "Nobody is ordering this yet: post the first order.");
  EXPECT_TRUE(texts(page, "OrderChip*").empty());
  EXPECT_EQ(find<ui::Label>(page, "BookLoading"), nullptr);
}

TEST_F(MarketOrdersTest, TheFormKeepsWhatWasTypedAndUsesTheHeldValues) {
  test::LangScope lang("en");
  sign_in({});
  auto* page = open_orders({{"bids", json::array()}});
  choose_first(page);
  // What was typed and what is used are kept apart. "5000" stays in its field while 999 is used,
  // and "1000000" counts as 100,000, so 999 x 100,000 = 99,900,000 diamonds are held. The text is
  // left alone so that the player can go on typing.
  const struct {
    const char* qty;
    const char* price;
    int want_qty;
    std::int64_t want_price;
    const char* held;
  } cases[] = {
      {"0", "100", 1, 100, "Held: 100 diamonds.  Fee: 102 gold"},
      {"-3", "abc", 1, 0, "Held: 0 diamonds.  Fee: 102 gold"},
      {"5000", "1000000", 999, 100000, "Held: 99,900,000 diamonds.  Fee: 2,000 gold"},
      {"950", "2", 950, 2, "Held: 1,900 diamonds.  Fee: 2,000 gold"},
  };
  for (const auto& c : cases) {
    type(page, "OrderQty", c.qty);
    type(page, "OrderPrice", c.price);
    EXPECT_EQ(page->ord_qty(), c.want_qty) << c.qty;
    EXPECT_EQ(page->ord_price(), c.want_price) << c.price;
    EXPECT_EQ(find<ui::LineEdit>(page, "OrderQty")->text(), c.qty);
    EXPECT_TRUE(text(page, "OrderInfo").starts_with(c.held)) << text(page, "OrderInfo");
  }
}

TEST_F(MarketOrdersTest, PlacingIsGatedConfirmedAndSendsAFreshKeyEachTime) {
  test::LangScope lang("en");
  sign_in({}, false);
  net.server.on("POST", rpc("market_order_place"), FakeReply::json(200, {{"filled", 3}}));
  auto* page = open_orders({{"bids", json::array()}});
  choose_first(page);
  type(page, "OrderQty", "10");
  type(page, "OrderPrice", "100");
  press(page, "PlaceOrder");
  EXPECT_EQ(toast(page), "Trading needs the Dovivu Ruvu. You can still browse and read prices.");
  EXPECT_EQ(find<ui::Control>(page, "ConfirmDialog"), nullptr);

  // The same page is used on with a premium player, so the second refusal comes from the empty
  // price, which counts as 0, and not from the gate.
  sign_in({});
  type(page, "OrderPrice", "");
  press(page, "PlaceOrder");
  EXPECT_EQ(toast(page), "Set the price first.");
  EXPECT_EQ(find<ui::Control>(page, "ConfirmDialog"), nullptr);

  for (int round = 0; round < 2; ++round) {
    // Both fields are typed again in each round because a placed order puts the form back to a
    // quantity of 1 and a price of 0.
    type(page, "OrderQty", "10");
    type(page, "OrderPrice", "100");
    press(page, "PlaceOrder");
    EXPECT_EQ(text(page, "ConfirmMessage"), "Hold 1,000 diamonds for 10 x Divezi at 100 each?");
    press(page, "ConfirmYes");
    // The 3 is the filled count of the server's reply, not something the page worked out.
    EXPECT_EQ(toast(page), "Order placed. 3 bought right away.");
    EXPECT_EQ(page->ord_qty(), 1);
    EXPECT_EQ(page->ord_price(), 0);
  }
  const auto sent = bodies("market_order_place");
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& body : sent) {
    EXPECT_EQ(body["p_item"], "enchant_stone");
    EXPECT_EQ(body["p_qty"], 10);
    EXPECT_EQ(body["p_price"], 100);
    EXPECT_FALSE(body["p_idem"].get<std::string>().empty());
  }
  EXPECT_NE(sent[0]["p_idem"], sent[1]["p_idem"]);
}

TEST_F(MarketOrdersTest, ARefusedOrderKeepsTheFormAndThePage) {
  test::LangScope lang("en");
  sign_in({});
  net.server.on("POST", rpc("market_order_place"), FakeReply::json(400, {{"message", "too many orders"}}));
  auto* page = open_orders({{"bids", json::array()}});
  choose_first(page);
  type(page, "OrderQty", "4");
  type(page, "OrderPrice", "250");
  press(page, "PlaceOrder");
  // Read with the confirmation already open, so that only a rebuild caused by the answer could
  // change it. An equal number afterwards means the page was not drawn again.
  const int serial = page->serial();
  press(page, "ConfirmYes");
  EXPECT_EQ(toast(page), "You already have the most buy orders allowed.");
  EXPECT_EQ(page->serial(), serial);
  EXPECT_EQ(page->ord_qty(), 4);
  EXPECT_EQ(page->ord_price(), 250);
  EXPECT_FALSE(page->busy());
}

TEST_F(MarketOrdersTest, SellingIntoAnOrderHoldsTheQuantityAndShowsTheReceipt) {
  test::LangScope lang("en");
  sign_in({{"enchant_stone", 3}});
  net.server.on("POST", rpc("market_order_sell"), FakeReply::json(200, {{"price", 303}, {"tax", 60}}));
  auto* page = open_orders({{"bids", {bid("o1", 101, 10)}}});
  choose_first(page);
  press(page, "BidSell");
  EXPECT_EQ(text(page, "FillMessage"), "Divezi: 101 each, the order still wants 10. You have 3.");
  // The player has 3 and the order wants 10, so the dialog starts at the smaller number, which is
  // also the most that can be sold.
  EXPECT_EQ(find<ui::LineEdit>(page, "FillQty")->text(), "3");
  EXPECT_EQ(text(page, "FillReceive"), "You receive 243 diamonds after the 20% tax (60).");
  // "7" is held to the 3 owned: 3 x 101 = 303, the tax is 60.6 rounded down to 60, and 243 remain.
  // "zero" is no number and counts as 1, which leaves 101 - 20 = 81.
  const std::pair<const char*, const char*> edits[] = {
      {"7", "You receive 243 diamonds after the 20% tax (60)."},
      {"1", "You receive 81 diamonds after the 20% tax (20)."},
      {"zero", "You receive 81 diamonds after the 20% tax (20)."},
      {"2", "You receive 162 diamonds after the 20% tax (40)."},
  };
  for (const auto& [typed, receive] : edits) {
    type(page, "FillQty", typed);
    EXPECT_EQ(text(page, "FillReceive"), receive) << typed;
  }
  type(page, "FillQty", "7");
  press(page, "FillSell");
  // The field still says 7, yet 3 is sent: the request takes the held quantity, not the text.
  EXPECT_EQ(bodies("market_order_sell"), std::vector<json>{json({{"p_order", "o1"}, {"p_qty", 3}})});
  // The 243 is the reply's price of 303 less its tax of 60.
  EXPECT_EQ(toast(page), "Sold 3. You got 243 diamonds.");
  EXPECT_EQ(page->dialog(), nullptr);
}

TEST_F(MarketOrdersTest, SellingIntoAnOrderNeedsTheGateAndTheItem) {
  test::LangScope lang("en");
  // An item at zero is treated like one missing from the save. The last player has 9 units and is
  // stopped only by the gate.
  const struct {
    json items;
    bool premium;
    const char* toast;
  } cases[] = {
      {json::object(), true, "You do not have this item."},
      {{{"enchant_stone", 0}}, true, "You do not have this item."},
      {{{"enchant_stone", 9}}, false, "Trading needs the Dovivu Ruvu. You can still browse and read prices."},
  };
  sign_in({});
  auto* page = open_orders({{"bids", {bid("o1", 50, 10)}}});
  choose_first(page);
  for (const auto& c : cases) {
    // Signing in again changes the items under the open page, so each press must look at the save
    // as it is then.
    sign_in(c.items, c.premium);
    press(page, "BidSell");
    EXPECT_EQ(toast(page), c.toast);
    EXPECT_EQ(find<ui::Control>(page, "FillDialog"), nullptr);
  }
  EXPECT_TRUE(bodies("market_order_sell").empty());
}

TEST_F(MarketOrdersTest, EscapeClosesTheSellToOrderDialogBeforeLeavingThePage) {
  sign_in({{"enchant_stone", 3}});
  auto* page = open_orders({{"bids", {bid("o1", 10, 10)}}});
  choose_first(page);
  press(page, "BidSell");
  ASSERT_NE(page->dialog(), nullptr);
  // Escape has to be used up by the dialog. The page stays the current screen, and closing this
  // way sells nothing.
  h.tap_key(engine::keys::ESCAPE);
  h.frames(2);
  EXPECT_EQ(page->dialog(), nullptr);
  EXPECT_EQ(h.tree.current_screen(), page);
  EXPECT_TRUE(bodies("market_order_sell").empty());
}

TEST_F(MarketOrdersTest, BookAndPriceAnswersAfterARebuildDrawNothing) {
  sign_in({});
  auto book_gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("market_order_items"), FakeReply::json(200, json::array({{{"item_id", "torlite"}}})));
  auto* page = open();
  press(page, "Tab_orders");
  // Set only after the tab has been drawn, so the item list comes freely and the book alone is
  // held back.
  net.server.on("POST", rpc("market_order_book"),
                FakeReply::json(200, {{"floor", 50}, {"bids", {bid("o1", 10, 10)}}}).held_by(book_gate));
  find<ui::BaseButton>(page, "OrderItemRow*")->pressed.emit();
  // The book is asked for once the item list has come again.
  ASSERT_TRUE(test::frames_until(h, [&] { return net.requests_to(rpc("market_order_book")).size() == 1; }));
  ASSERT_TRUE(book_gate->wait_held());
  // This starts a second load while the first answer is still held. Opening the gate then lets
  // both through, and the older one belongs to a drawing that no longer exists.
  page->_rebuild();  // the tab is drawn again while the first book is on its way
  book_gate->open();
  settle();
  // Only the second load's book is drawn.
  EXPECT_EQ(page->find_children("BidRow*").size(), 1u);
  // The two chips are the cheapest listing at 50 and the best order at 10; the reply has no last
  // sale. An older answer drawn as well would add to both counts.
  EXPECT_EQ(page->find_children("OrderChip*").size(), 2u);

  // The second half repeats the idea for the price suggestions of the sell form. The gear has to
  // be set before sign_in, which hands it to the backend.
  equipment = json::array({{{"id", "free"}, {"slot", "ring"}}});
  sign_in({});
  auto stats_gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("market_stats"), FakeReply::json(200, {{"floor", 500}}).held_by(stats_gate));
  page = open();
  press(page, "Sub_sell");
  find<ui::BaseButton>(page, "SellPiece_free")->pressed.emit();
  ASSERT_TRUE(stats_gate->wait_held());
  find<ui::BaseButton>(page, "Right_material")->pressed.emit();  // the form is gone meanwhile
  stats_gate->open();
  settle();
  // A price answer ends in chips or in the note that nobody has sold this kind, so both are
  // checked. The chosen piece itself outlives the switch to the materials.
  EXPECT_TRUE(page->find_children("SellChip*").empty());
  EXPECT_TRUE(page->find_children("SellNoStats*").empty());
  EXPECT_EQ(page->sell_gear(), "free");
}

TEST_F(MarketOrdersTest, MyOrdersClaimOneOrAllAndCancelOnlyActiveOnes) {
  test::LangScope lang("en");
  sign_in({});
  // The first order has 6 filled and 2 claimed, so 4 can be claimed. The second is done and fully
  // claimed; the third has nothing filled and a status of "paused", which is shown as it came.
  // Only the first gets a Cancel button, and its missing status counts as active.
  json mine = {{"orders",
                {{{"id", "o1"}, {"item_id", "torlite"}, {"qty", 10}, {"filled", 6}, {"claimed", 2}, {"price", 50},
                  {"expires_at", "2024-05-01T11:45:00Z"}},
                 {{"id", "o2"}, {"item_id", "torlite"}, {"qty", 5}, {"filled", 5}, {"claimed", 5}, {"price", 40}, {"status", "done"}},
                 {{"id", "o3"}, {"item_id", "torlite"}, {"qty", 5}, {"filled", 0}, {"price", 40}, {"status", "paused"}}}},
               {"active", 1},
               {"claimable", 4}};
  net.server.on("POST", rpc("market_my_orders"), FakeReply::json(200, mine));
  net.server.on("POST", rpc("market_order_claim"), FakeReply::json(200, {{"claimed", 4}}));
  net.server.on("POST", rpc("market_order_cancel"), FakeReply::json(200, json::object()));
  auto* page = open();
  press(page, "Tab_orders");
  press(page, "OrdSub_mine");
  // The number in the tab's name counts all the orders listed, finished ones too, unlike the
  // server's count of 1 active order below.
  EXPECT_EQ(find<ui::Button>(page, "OrdSub_mine")->text(), "My orders (3)");
  EXPECT_EQ(texts(page, "OrderState"), (std::vector<std::string>{"2h 15m left", "Filled", "paused"}));
  EXPECT_EQ(texts(page, "OrderClaim"), std::vector<std::string>{"Claim 4"});
  EXPECT_EQ(page->find_children("OrderCancel").size(), 1u);
  EXPECT_EQ(text(page, "ActiveOrders"), "Active orders: 1 / 10");

  press(page, "OrderClaim");
  press(page, "ClaimAll");
  // Claiming one order names it; claiming all sends an empty object, and the server picks the
  // orders.
  EXPECT_EQ(bodies("market_order_claim"), (std::vector<json>{json({{"p_order", "o1"}}), json::object()}));
  EXPECT_EQ(toast(page), "Received 4.");

  press(page, "OrderCancel");
  EXPECT_TRUE(bodies("market_order_cancel").empty());
  press(page, "ConfirmYes");
  EXPECT_EQ(bodies("market_order_cancel"), std::vector<json>{json({{"p_order", "o1"}})});
  EXPECT_EQ(toast(page), "Order cancelled. Diamonds returned.");

  // Nothing to claim: Claim all is disabled; the head keeps the last count on the other tab.
  mine["claimable"] = 0;
  net.server.on("POST", rpc("market_my_orders"), FakeReply::json(200, mine));
  page->_rebuild();
  settle();
  EXPECT_TRUE(find<ui::BaseButton>(page, "ClaimAll")->is_disabled());
  press(page, "OrdSub_items");
  EXPECT_EQ(find<ui::Button>(page, "OrdSub_mine")->text(), "My orders (3)");
}

TEST_F(MarketOrdersTest, AFailedClaimOnlyToastsWithoutRebuilding) {
  test::LangScope lang("en");
  sign_in({});
  net.server.on("POST", rpc("market_my_orders"),
                FakeReply::json(200, {{"orders", {{{"id", "o1"}, {"item_id", "torlite"}, {"qty", 2}, {"filled", 2}, {"price", 5}}}},
                                      {"claimable", 2}}));
  net.server.on("POST", rpc("market_order_claim"), FakeReply::json(400, {{"message", "order gone"}}));
  auto* page = open();
  press(page, "Tab_orders");
  press(page, "OrdSub_mine");
  // The number is compared after the refusal: a failed claim leaves the drawn page as it is, while
  // busy must still be cleared so that the next press works.
  const int serial = page->serial();
  press(page, "ClaimAll");
  EXPECT_EQ(toast(page), "This order is no longer available.");
  EXPECT_EQ(page->serial(), serial);
  EXPECT_FALSE(page->busy());
}

// ---- selling ----------------------------------------------------------------------------------

struct MarketSellTest : MarketTradeTest {
  // Five pieces, of which two can be sold: "free", which has no mark at all, and "bought", whose
  // market_state is "none". The others are worn, locked or already listed. They are set here so
  // that open_sell can pass them on through sign_in.
  MarketSellTest() {
    equipment = json::array({{{"id", "free"}, {"slot", "ring"}, {"rarity", 3}, {"tier", 2}},
                             {{"id", "worn"}, {"slot", "ring"}, {"equipped_hero", "aiden#1"}},
                             {{"id", "locked"}, {"slot", "helm"}, {"locked", true}},
                             {{"id", "listed"}, {"slot", "helm"}, {"market_state", "listed"}},
                             {{"id", "bought"}, {"slot", "shoe"}, {"rarity", 2}, {"market_state", "none"}}});
  }
  MarketPage* open_sell(json items = json::object(), bool premium = true) {
    sign_in(std::move(items), premium);
    auto* page = open();
    press(page, "Sub_sell");
    return page;
  }
  // Cuts the prefix off each control's name and so gives the ids in tree order, which lets a test
  // compare the whole bag at once.
  std::vector<std::string> bag(MarketPage* page, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto* n : page->find_children(prefix + "*")) out.push_back(n->name().substr(prefix.size()));
    return out;
  }
};

TEST_F(MarketSellTest, TheBagOffersFreeGearAndOnlySellableMaterialsThatAreHeld) {
  test::LangScope lang("en");
  const std::string hero(data::TeamRoster::HEROES.front().id);
  const std::string other(data::TeamRoster::HEROES.back().id);
  // Both soul_fragment and awaken_shard are held but cannot be sold, and the other hero's shards
  // are sellable but at zero. Being left out for either reason looks the same in the bag.
  auto* page = open_sell({{"torlite", 4}, {"soul_fragment", 90}, {"awaken_shard", 3}, {"shard_" + hero, 2}, {"shard_" + other, 0}});
  EXPECT_EQ(bag(page, "SellPiece_"), (std::vector<std::string>{"free", "bought"}));
  std::vector<std::string> ids;
  for (const auto& p : page->_sellable_gear()) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"free", "bought"}));
  EXPECT_EQ(text(page, "SellHint"), "Choose a piece or a stack from your bag on the right.");
  EXPECT_EQ(find<ui::Control>(page, "SellButton"), nullptr);

  press(page, "Right_material");
  EXPECT_EQ(page->sell_kind(), "material");
  EXPECT_EQ(bag(page, "SellMat_"), (std::vector<std::string>{"torlite", "shard_" + hero}));

  // Nothing to sell of either kind.
  equipment = json::array({{{"id", "worn"}, {"slot", "ring"}, {"equipped_hero", "aiden#1"}}});
  page = open_sell({{"soul_fragment", 5}});
  EXPECT_EQ(text(page, "SellBagEmpty"), "No piece can be sold right now (worn, locked or already for sale).");
  press(page, "Right_material");
  EXPECT_EQ(text(page, "SellBagEmpty"), "You have no Divezi, Torlite or hero shards to sell.");
}

TEST_F(MarketSellTest, PriceLimitsRefuseListOrAskFirst) {
  test::LangScope lang("en");
  net.server.on("POST", rpc("market_list"), FakeReply::json(200, {{"id", "L1"}}));
  // Below 100 the price counts as not set. From 100 to 100,000 the piece is listed at once, and
  // from 100,001 on the page asks first. 2,000,000 is held to 1,000,000, and that held price is
  // the one both asked about and sent.
  const struct {
    const char* typed;
    bool asks;
    std::int64_t sent;  // 0: nothing is sent
  } cases[] = {{"99", false, 0}, {"1", false, 0}, {"100", false, 100}, {"100000", false, 100000},
               {"100001", true, 100001}, {"2000000", true, 1000000}};
  std::vector<std::string> keys;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The page is opened afresh in each round, because a listing that went through clears the form
    // and moves to the player's own listings.
    auto* page = open_sell();
    press(page, "SellPiece_free");
    type(page, "SellPrice", c.typed);
    EXPECT_EQ(find<ui::LineEdit>(page, "SellPrice")->text(), c.typed);
    // The server keeps the requests of earlier rounds, so each round compares against the count at
    // its own start.
    const std::size_t before = bodies("market_list").size();
    press(page, "SellButton");
    if (c.sent == 0) {
      EXPECT_EQ(toast(page), "Set the price first.");
      EXPECT_EQ(bodies("market_list").size(), before);
      continue;
    }
    EXPECT_EQ(find<ui::Control>(page, "ConfirmDialog") != nullptr, c.asks);
    if (c.asks) {
      EXPECT_EQ(bodies("market_list").size(), before);
      EXPECT_EQ(text(page, "ConfirmMessage"), "List it for " + MarketPage::_num(c.sent) + " diamonds? Check the price again.");
      press(page, "ConfirmYes");
    }
    ASSERT_EQ(bodies("market_list").size(), before + 1);
    const json body = bodies("market_list").back();
    EXPECT_EQ(body["p_kind"], "gear");
    EXPECT_EQ(body["p_equipment"], "free");
    // The field for the other kind is sent as null rather than left out, and a piece of gear goes
    // with a quantity of 1.
    EXPECT_TRUE(body["p_item"].is_null());
    EXPECT_EQ(body["p_qty"], 1);
    EXPECT_EQ(body["p_price"], c.sent);
    keys.push_back(body["p_idem"].get<std::string>());
    EXPECT_EQ(toast(page), "Listed!");
    EXPECT_EQ(page->sub(), "mine");
    EXPECT_TRUE(page->sell_gear().empty());
    EXPECT_EQ(page->sell_price(), 0);
  }
  // After sorting, equal keys would stand side by side, and unique returns the end only if it
  // found no such pair. So all the listings sent here had different keys.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end());
}

TEST_F(MarketSellTest, AStackListsItsTypedQuantityWithTheQuantityFee) {
  test::LangScope lang("en");
  net.server.on("POST", rpc("market_list"), FakeReply::json(200, json::object()));
  auto* page = open_sell({{"enchant_stone", 1500}, {"torlite", 4}});
  press(page, "Right_material");
  press(page, "SellMat_torlite");
  // With no price typed yet only the fee is shown; the line about what the player receives joins
  // it once there is a price.
  EXPECT_EQ(text(page, "SellInfo"), "Listing fee: 102 gold (not refunded).");
  type(page, "SellQty", "9");  // more than held: sent as typed, the server decides
  type(page, "SellPrice", "101");
  // The fee follows the quantity, 100 + 2 x 9 = 118 gold, while the tax is taken from the price of
  // the whole stack, 101, and not from 9 times that.
  EXPECT_EQ(text(page, "SellInfo"),
            "Listing fee: 118 gold (not refunded).\nYou receive 81 diamonds after the 20% tax (20).");
  press(page, "SellButton");
  const json body = bodies("market_list").back();
  EXPECT_EQ(body["p_kind"], "material");
  EXPECT_TRUE(body["p_equipment"].is_null());
  EXPECT_EQ(body["p_item"], "torlite");
  EXPECT_EQ(body["p_qty"], 9);
  EXPECT_EQ(body["p_price"], 101);

  // "All" holds the count owned to the largest stack; the next rebuild holds a typed quantity to
  // the count owned.
  press(page, "Sub_sell");
  press(page, "SellMat_enchant_stone");
  // Of the 1,500 owned, 999 go into one stack. The fee would be 100 + 2 x 999 = 2,098 and is
  // capped at 2,000.
  press(page, "SellAll");
  EXPECT_EQ(page->sell_qty(), 999);
  EXPECT_EQ(find<ui::LineEdit>(page, "SellQty")->text(), "999");
  EXPECT_EQ(text(page, "SellInfo"), "Listing fee: 2,000 gold (not refunded).");
  // Choosing another stack starts again at 1, so the 999 of the last one is not carried over to a
  // material of which only 4 are held.
  press(page, "SellMat_torlite");
  EXPECT_EQ(page->sell_qty(), 1);
  type(page, "SellQty", "50");
  page->_rebuild();
  settle();
  EXPECT_EQ(page->sell_qty(), 4);
}

TEST_F(MarketSellTest, SuggestionsAreRoundedToAtLeastTheLowestPriceAndFill) {
  test::LangScope lang("en");
  // 37.6 lies below the lowest price and becomes 100; 350.5 is rounded up to 351. The last sale is
  // null and gets no chip, rather than one at the lowest price.
  net.server.on("POST", rpc("market_stats"), FakeReply::json(200, {{"floor", 37.6}, {"avg_7d", 350.5}, {"last", nullptr}}));
  auto* page = open_sell();
  press(page, "SellPiece_free");
  EXPECT_EQ(bodies("market_stats").back(), json({{"p_class", "ring::3:2"}}));
  EXPECT_EQ(texts(page, "SellChip*"), (std::vector<std::string>{"Cheapest 100", "7 d avg 351"}));
  auto chips = page->find_children("SellChip*");
  dynamic_cast<ui::BaseButton*>(chips[1])->pressed.emit();
  EXPECT_EQ(page->sell_price(), 351);
  EXPECT_EQ(find<ui::LineEdit>(page, "SellPrice")->text(), "351");
  // The fee of 3,600 is that of rarity 3 and tier 2. Of 351 diamonds the tax is 70.2, rounded down
  // to 70, which leaves 281.
  EXPECT_EQ(text(page, "SellInfo"),
            "Listing fee: 3,600 gold (not refunded).\nYou receive 281 diamonds after the 20% tax (70).");

  // A failed answer reads the same as a kind nobody has sold, and the price taken from the chip
  // earlier survives the rebuild.
  net.server.on("POST", rpc("market_stats"), FakeReply::json(500, {{"message", "down"}}));
  page->_rebuild();
  settle();
  EXPECT_TRUE(texts(page, "SellChip*").empty());
  EXPECT_EQ(text(page, "SellNoStats"), "Nobody sold this kind yet: you set the price.");
  EXPECT_EQ(find<ui::LineEdit>(page, "SellPrice")->text(), "351");
}

TEST_F(MarketSellTest, SwitchingKindsKeepsBothChoices) {
  test::LangScope lang("en");
  auto* page = open_sell({{"torlite", 4}});
  press(page, "Right_material");
  press(page, "SellMat_torlite");
  type(page, "SellQty", "3");
  type(page, "SellPrice", "700");
  // The form is drawn only under the kind the choice belongs to. The gear side therefore shows the
  // hint although a stack is chosen, and the stack's quantity and price are there again on the way
  // back.
  press(page, "Right_gear");
  EXPECT_EQ(text(page, "SellHint"), "Choose a piece or a stack from your bag on the right.");
  EXPECT_EQ(find<ui::Control>(page, "SellPrice"), nullptr);
  EXPECT_EQ(find<ui::Control>(page, "SellButton"), nullptr);
  press(page, "Right_material");
  EXPECT_EQ(find<ui::LineEdit>(page, "SellQty")->text(), "3");
  EXPECT_EQ(find<ui::LineEdit>(page, "SellPrice")->text(), "700");
  // Choosing a piece clears the stack, and the price.
  press(page, "Right_gear");
  press(page, "SellPiece_free");
  EXPECT_TRUE(page->sell_mat().empty());
  EXPECT_EQ(page->sell_price(), 0);
}

TEST_F(MarketSellTest, TheGateBannerAndARefusalKeepTheForm) {
  test::LangScope lang("en");
  auto* page = open_sell({}, false);
  EXPECT_EQ(text(page, "SellGate"), "Trading needs the Dovivu Ruvu. You can still browse and read prices.");
  // The gate does not lock the form: a piece can be chosen and priced, and the refusal comes at
  // the button, before anything is sent.
  press(page, "SellPiece_bought");
  type(page, "SellPrice", "500");
  press(page, "SellButton");
  EXPECT_EQ(toast(page), "Trading needs the Dovivu Ruvu. You can still browse and read prices.");
  EXPECT_TRUE(bodies("market_list").empty());

  sign_in({});
  net.server.on("POST", rpc("market_list"), FakeReply::json(400, {{"message", "Item bound"}}));
  // The banner is part of the drawn page, so it goes away only when the page is drawn again with
  // the new player.
  page->_rebuild();
  settle();
  EXPECT_EQ(find<ui::Control>(page, "SellGate"), nullptr);
  // Nothing is chosen or typed again: the piece and the price of 500 have come through the
  // rebuild, and after the refusal they are still there. The page also stays on the sell form
  // instead of moving on as it does after a listing.
  press(page, "SellButton");
  EXPECT_EQ(toast(page), "This piece was bought on the market and cannot be sold again.");
  EXPECT_EQ(page->sell_gear(), "bought");
  EXPECT_EQ(page->sell_price(), 500);
  EXPECT_EQ(page->sub(), "sell");
  EXPECT_FALSE(page->busy());
}

}  // namespace
