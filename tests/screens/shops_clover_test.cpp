// Clover's shop in the headless tree against the fake backend: the countdown text, the bounded
// automatic reload against a server that answers without a restock time and one that fails, the
// payer list of a shard offer, the cancel key with the pay dialog open, and the signed-out page.
#include <gtest/gtest.h>

#include "data/team_roster.hpp"
#include "shops_fixture.hpp"

namespace {

using namespace torlune;
using screens::shops::CloverShop;
using test::FakeReply;
using test::rpc;
using test::text_named;

// The last row shows the rule: 7322 seconds are 122 minutes and 2 seconds, so the minutes run on
// past 60 and no hours field appears. Both fields are padded to two digits.
TEST(CloverTexts, CountdownShowsMinutesAndSecondsWithoutCappingMinutes) {
  test::LangScope lang("en");
  const struct {
    std::int64_t left;
    const char* text;
  } rows[] = {{3600, "New stock in 60:00"}, {59, "New stock in 00:59"}, {61, "New stock in 01:01"}, {7322, "New stock in 122:02"}};
  for (const auto& r : rows) EXPECT_EQ(CloverShop::_clock_text(r.left), r.text);
}

// A shard id becomes the hero's name plus the word for shards, and an id without a name comes back
// as it is, so an unknown server item still shows something.
TEST(CloverTexts, OfferNamesFollowTheItemsPageNamesInBothLanguages) {
  const struct {
    const char* lang;
    const char* id;
    const char* name;
  } rows[] = {{"en", "gold", "Gold"},
              {"th", "gold", "ทอง"},
              {"en", "soul_fragment", "Soul Fragment"},
              {"th", "soul_crystal", "คริสตัลวิญญาณ"},
              {"en", "shard_aiden", "Aiden Shard"},
              {"en", "mystery_box", "mystery_box"}};
  for (const auto& r : rows) {
    test::LangScope lang(r.lang);
    EXPECT_EQ(CloverShop::_offer_name(r.id), r.name) << r.lang << " " << r.id;
  }
}

struct CloverTest : test::ShopsFixture, ::testing::Test {
  // Builds a clover_get answer with one gold offer on the ruby shelf and the given shard offers. A
  // null next_seconds leaves the key out altogether, so the answer names no restock time.
  static json state(json next_seconds, json shards = json::array()) {
    json s = {{"rubies", 500},
              {"refreshes", 0},
              {"refreshes_shards", 1},
              {"refresh_max", 3},
              {"refresh_cost", 50},
              {"ruby", {{{"slot", 0}, {"item_id", "gold"}, {"qty", 1000}, {"price", 40}, {"bought", false}}}},
              {"shards", std::move(shards)}};
    if (!next_seconds.is_null()) s["next_seconds"] = std::move(next_seconds);
    return s;
  }
  // Runs `seconds` of the manual clock in quarter-second frames, every answer let in.
  void run_for(double seconds) {
    // A quarter second is exact in binary, so the loop count is too: 4 seconds give 16 frames.
    // Settling after each advance answers a reload before the next frame runs, so the shop's own
    // waiting sets the request count, not slow answers.
    for (double t = 0; t < seconds; t += 0.25) {
      h.advance(0.25);
      net.settle();
    }
  }
};

TEST_F(CloverTest, AnAnswerWithoutRestockTimeIsAskedAgainOnlyNowAndThen) {
  sign_in({{"rubies", 500}});
  net.server.on("POST", rpc("clover_get"), FakeReply::json(200, state(nullptr)));
  CloverShop* shop = open<CloverShop>(CloverShop::SCREEN);
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->clock(), nullptr);
  run_for(60);
  // The count includes the load made on opening. Sixty seconds are 240 frames, so a shop that
  // asked again on each frame would go far past 12.
  const size_t asked = net.requests_to(rpc("clover_get")).size();
  EXPECT_GE(asked, 1u);
  EXPECT_LE(asked, 12u);
  ASSERT_NE(shop->clock(), nullptr);
  EXPECT_EQ(shop->clock()->text().rfind("New stock", 0), 0u);
}

TEST_F(CloverTest, AFailingReloadBacksOffAndKeepsTheShelves) {
  sign_in({{"rubies", 500}});
  net.server.on("POST", rpc("clover_get"), FakeReply::json(200, state(2)));
  CloverShop* shop = open<CloverShop>(CloverShop::SCREEN);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->clock()->text(), "New stock in 00:02");
  // Only the load on opening gets the good answer; the two-second countdown then runs out against
  // a 500, so the offers checked at the end are still those of that first answer.
  net.server.on("POST", rpc("clover_get"), FakeReply::json(500, {{"message", "boom"}}));
  run_for(60);
  const size_t asked = net.requests_to(rpc("clover_get")).size();
  EXPECT_GE(asked, 3u);  // it does try again
  EXPECT_LE(asked, 12u);
  ASSERT_NE(shop->clock(), nullptr);
  EXPECT_EQ(shop->clock()->text(), "New stock...");
  EXPECT_FALSE(test::all_named(shop->content(), "Offer").empty());
}

TEST_F(CloverTest, RestockAtZeroLoadsOnceAndRestartsTheCountdown) {
  sign_in({{"rubies", 500}});
  net.server.on("POST", rpc("clover_get"), FakeReply::json(200, state(3)));
  CloverShop* shop = open<CloverShop>(CloverShop::SCREEN);
  // The second reply is set before the clock runs, so the reload at zero gets a full hour. After 4
  // seconds about one has gone by since then, hence 60:00 or a 59: text. The 2 requests are the
  // opening load and one reload.
  net.server.on("POST", rpc("clover_get"), FakeReply::json(200, state(3600)));
  run_for(4);
  EXPECT_EQ(net.requests_to(rpc("clover_get")).size(), 2u);
  const std::string shown = shop->clock()->text();
  EXPECT_TRUE(shown == "New stock in 60:00" || shown.rfind("New stock in 59:", 0) == 0) << shown;
}

TEST_F(CloverTest, PayersAreOtherHeroesWithEnoughShardsAndEscapeClosesTheirDialogFirst) {
  const auto& heroes = data::TeamRoster::HEROES;
  ASSERT_GE(heroes.size(), 3u);
  const std::string a(heroes[0].id), b(heroes[1].id), c(heroes[2].id);
  // The stocks sit around the price of 5 x 2 = 10 shards: a has plenty but is the hero on offer, b
  // has exactly enough, and c is one short.
  sign_in({{"rubies", 500}}, {{"shard_" + a, 99}, {"shard_" + b, 10}, {"shard_" + c, 9}});
  const json offer = {{"slot", 4}, {"item_id", "shard_" + a}, {"qty", 5}, {"price", 2}, {"bought", false}};
  net.server.on("POST", rpc("clover_get"), FakeReply::json(200, state(600, {offer})));
  CloverShop* shop = open<CloverShop>(CloverShop::SCREEN);
  shop->_set_tab("shards");
  // Used count of the shards tab, and its cost falling back to the ruby tab's.
  EXPECT_EQ(shop->content()->find_child<ui::Button>("Refresh")->text(), "Refresh  50");
  shop->_open_pay(4, "shard_" + a, 5, 2);
  ASSERT_NE(shop->pay_dialog(), nullptr);
  // The offered hero pays not for itself; 9 shards do not pay 10.
  EXPECT_TRUE(test::all_named(shop->pay_dialog(), "Payer_" + a).empty());
  EXPECT_EQ(test::all_named(shop->pay_dialog(), "Payer_" + b).size(), 1u);
  EXPECT_TRUE(test::all_named(shop->pay_dialog(), "Payer_" + c).empty());

  h.tap_key(engine::keys::ESCAPE);
  h.frame();
  EXPECT_EQ(shop->pay_dialog(), nullptr);
  EXPECT_EQ(h.tree.current_screen(), shop);

  // A payer leads to the confirmation and the exchange request with that hero.
  shop->_open_pay(4, "shard_" + a, 5, 2);
  net.server.on("POST", rpc("clover_exchange"), FakeReply::json(200, state(600)));
  press(test::all_named<ui::Button>(shop->pay_dialog(), "Payer_" + b).front());
  EXPECT_EQ(shop->pay_dialog(), nullptr);
  confirm(shop);
  const auto sent = net.requests_to(rpc("clover_exchange"));
  ASSERT_EQ(sent.size(), 1u);
  // The body names the slot and the paying hero; quantity and price stay out of the request.
  EXPECT_EQ(json::parse(sent[0].body), json({{"p_slot", 4}, {"p_pay", b}}));

  // With no payer at all: a toast and no dialog.
  shop->_open_pay(4, "shard_" + a, 50, 2);
  // 50 x 2 asks for 100 shards and b was given 10, so nobody can pay and the toast names the full
  // amount.
  EXPECT_EQ(shop->pay_dialog(), nullptr);
  EXPECT_EQ(shop->toast()->text(), "You need 100 shards of one other hero for this.");

  // With a confirmation open, the cancel key leaves the shop.
  shop->_ask_buy(0, "gold", 1000, 40);
  ASSERT_NE(shop->confirm_dialog(), nullptr);
  h.tap_key(engine::keys::ESCAPE);
  h.frame();
  EXPECT_EQ(h.tree.current_screen_name(), "lobby/MainLobby");
}

TEST_F(CloverTest, TooFewRubiesAndAFailedFirstLoadShowTheirTexts) {
  sign_in({{"rubies", 5}});
  net.server.on("POST", rpc("clover_get"), FakeReply::json(404, {{"message", "Could not find the function public.clover_get"}}));
  CloverShop* shop = open<CloverShop>(CloverShop::SCREEN);
  EXPECT_EQ(text_named(shop->content(), "Note"), "The shop is not open yet.");
  EXPECT_EQ(shop->clock(), nullptr);

  // The save says 5 rubies and this answer 10; both are below the price of 40, so the purchase
  // stops at the toast before a confirmation opens.
  json poor = state(600);
  poor["rubies"] = 10;
  net.server.on("POST", rpc("clover_get"), FakeReply::json(200, poor));
  shop = open<CloverShop>(CloverShop::SCREEN);
  shop->_ask_buy(0, "gold", 1000, 40);
  EXPECT_EQ(shop->confirm_dialog(), nullptr);
  EXPECT_EQ(shop->toast()->text(), "Not enough rubies.");
}

TEST_F(CloverTest, SignedOutShowsTheNoteAndRunsNoCountdown) {
  CloverShop* shop = open<CloverShop>(CloverShop::SCREEN);
  EXPECT_EQ(text_named(shop->content(), "Note"), "Sign in to visit Clover's shop.");
  // Two seconds of frames give a countdown or a load the chance to start, so the checks below do
  // not pass merely by looking too early.
  run_for(2);
  EXPECT_EQ(shop->clock(), nullptr);
  EXPECT_TRUE(net.requests_to(rpc("clover_get")).empty());
}

}  // namespace
