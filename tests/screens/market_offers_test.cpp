// The market's Private tab in the headless tree against the fake backend: both offer lists and
// the daily counter, load failures and late answers, answering offers (accept behind the trading
// gate, decline and cancel as one call without it, one answer at a time), the chosen offer's
// detail, and the sell-to-a-friend dialog: what its bag offers, the order of its checks, fresh
// keys, material quantities and a refused send that keeps the dialog.
#include <gtest/gtest.h>

#include "data/team_roster.hpp"
#include "engine/input_event.hpp"
#include "lang_scope.hpp"
#include "market_fixture.hpp"
#include "screens/items/market_page.hpp"

namespace {

using namespace torlune;
using screens::MarketPage;
using test::FakeReply;
using test::rpc;

// The base piece carries no equipped_hero, locked or market_state, which makes it free to sell.
// Keys in extra are added to it or replace its own, so each caller names only what makes its piece
// different. Rarity 3 is what the page shows as "Epic".
json helm(const std::string& id, json extra = json::object()) {
  json p = {{"id", id}, {"slot", "helm"}, {"rarity", 3}, {"tier", 2}, {"upgrade", 5}, {"rows", json::array()}};
  for (auto& [k, v] : extra.items()) p[k] = v;
  return p;
}

// The side is itself the JSON key: "from" for an offer to the player, "to" for one the player
// made. The end time lies 2 h 15 min after the fixture's NOW of 09:30, hence the "2h 15m left" in
// the expected texts. The piece's id is "p" plus the offer's id, so the two cannot be mixed up
// unnoticed.
json offer(const std::string& id, const char* side, const std::string& who, std::int64_t gold) {
  return {{"id", id}, {"item", helm("p" + id)}, {"gold", gold}, {side, who}, {"expires_at", "2024-05-01T11:45:00+00:00"}};
}

json card(std::int64_t id, const std::string& name) { return {{"game_id", id}, {"name", name}, {"level", 4}}; }

// The expected texts are English, so the language is held for the life of each test. As a member
// it is set before the constructor body runs and before a page exists.
struct MarketOffersTest : test::MarketFixture {
  test::LangScope lang{"en"};

  // Default replies that a test may replace by calling on again for the same route. The second
  // friend has nothing but a game_id, which exercises the nameless card. The default gear reply is
  // an empty list, so a test that needs its pieces after a reload has to serve them itself.
  MarketOffersTest() {
    net.server.on("POST", rpc("market_browse"), FakeReply::json(200, {{"rows", json::array()}, {"total", 0}}));
    net.server.on("POST", rpc("get_friends"), FakeReply::json(200, {{"friends", {card(1042, "Nok"), {{"game_id", 7}}}}}));
    net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, json::array()));
    offers({});
  }

  // Changes only what the next load will receive; a page already open shows it after a tab press
  // or a rebuild.
  void offers(const json& data) { net.server.on("POST", rpc("private_my_offers"), FakeReply::json(200, data)); }

  // The page opened on the Private tab.
  MarketPage* open() {
    // The base version has to be named, since this method hides it and would otherwise call
    // itself. Replies for the Private tab must be in place before open, because the press below
    // already loads the offers.
    auto* page = MarketFixture::open();
    press(page, "Tab_private");
    return page;
  }
};

// ---- the lists ----------------------------------------------------------------------------------

TEST_F(MarketOffersTest, BothListsShowTheirRowsOrNoneAndTheCounterDefaultsToZeroOfFive) {
  sign_in();
  // This offer ended at 09:29, one minute before NOW, so its time must read "ending" and not a
  // negative span. It also writes the zone as "Z" where the helper writes "+00:00", so both forms
  // are read.
  const json torlite = {{"id", "M1"}, {"item", {{"item_id", "torlite"}, {"qty", 4}}}, {"gold", 900}, {"from", "Pim"},
                        {"expires_at", "2024-05-01T09:29:00Z"}};
  // The nones column counts the lists that show their empty note. In the third case 42 and "x" are
  // skipped and offer A remains, while the outgoing text "none" counts as an empty list, giving
  // one note. The limit of 8 in the fourth case shows that the 5 is only a default.
  const struct {
    json data;
    std::vector<std::string> titles, seconds;
    std::size_t nones;
    const char* counter;
  } cases[] = {
      {json::object(), {}, {}, 2, "Sent today 0 / 5"},
      {json::array({1, 2}), {}, {}, 2, "Sent today 0 / 5"},  // an answer of the wrong shape
      {{{"incoming", {42, "x", offer("A", "from", "Nok", 5000)}}, {"outgoing", "none"}},
       {"Epic Helm  from Nok"}, {"5,000 gold    2h 15m left"}, 1, "Sent today 0 / 5"},
      {{{"outgoing", {offer("B", "to", "Pim", 700)}}, {"sent_today", 2}, {"limit", 8}},
       {"Epic Helm  to Pim"}, {"700 gold    2h 15m left"}, 1, "Sent today 2 / 8"},
      {{{"incoming", {offer("A", "from", "Nok", 5000), torlite}}, {"outgoing", json::array()}},
       {"Epic Helm  from Nok", "Torlite x4  from Pim"}, {"5,000 gold    2h 15m left", "900 gold    ending"}, 1,
       "Sent today 0 / 5"},
  };
  // One page serves all the cases: pressing the tab again reloads the offers, so each reply has to
  // replace the rows of the one before.
  auto* page = open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.dump());
    offers(c.data);
    press(page, "Tab_private");
    EXPECT_EQ(texts(page, "OfferTitle"), c.titles);
    EXPECT_EQ(texts(page, "OfferSecond"), c.seconds);
    EXPECT_EQ(texts(page, "OffersNone*").size(), c.nones);
    EXPECT_EQ(text(page, "SentToday"), c.counter);
    EXPECT_NE(find(page, "NewOffer"), nullptr);
  }
  // Offers to the player answer with Accept and Decline, the player's own only with Cancel.
  offers({{"incoming", {offer("A", "from", "Nok", 5000)}}, {"outgoing", {offer("B", "to", "Pim", 700)}}});
  press(page, "Tab_private");
  EXPECT_EQ(page->find_children("OfferAccept").size(), 1u);
  EXPECT_EQ(page->find_children("OfferDecline").size(), 1u);
  EXPECT_EQ(page->find_children("OfferCancel").size(), 1u);
}

TEST_F(MarketOffersTest, AFailedLoadShowsOnlyItsErrorAndALateAnswerDrawsNothing) {
  sign_in();
  net.server.on("POST", rpc("private_my_offers"), FakeReply::json(400, {{"message", "market closed"}}));
  auto* page = open();
  // The server's raw "market closed" is not shown as it came; the page turns it into a sentence
  // for the player.
  EXPECT_EQ(text(page, "ErrorText"), "The market is closed for now.");
  EXPECT_EQ(find(page, "NewOffer"), nullptr);
  EXPECT_EQ(find(page, "OfferScroll"), nullptr);
  EXPECT_EQ(find(page, "SentToday"), nullptr);

  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("private_my_offers"),
                FakeReply::json(200, {{"incoming", {offer("A", "from", "Nok", 5000)}}}).held_by(gate));
  // Emitted directly because press would go on to settle, and the state wanted here is the one
  // before the answer arrives.
  find<ui::BaseButton>(page, "Tab_private")->pressed.emit();
  // Waiting until the server holds the request makes sure the load is really under way when the
  // loading text is read and the tab is changed.
  ASSERT_TRUE(gate->wait_held());
  EXPECT_EQ(text(page, "Loading"), "Loading...");
  find<ui::BaseButton>(page, "Tab_sold")->pressed.emit();  // the page rebuilt meanwhile
  gate->open();
  settle();
  EXPECT_EQ(page->find_children("OfferRow*").size(), 0u);
  EXPECT_EQ(page->find_children("NewOffer").size(), 0u);
  // The late answer is not stored either, so it cannot turn up at a later drawing.
  EXPECT_TRUE(page->offers().is_null());
}

// ---- answering ----------------------------------------------------------------------------------

TEST_F(MarketOffersTest, DeclineAndCancelAreOneUngatedCallWhileAcceptWaitsForTheGate) {
  sign_in(false);  // no Dovivu Ruvu
  offers({{"incoming", {offer("A", "from", "Nok", 5000)}}, {"outgoing", {offer("B", "to", "Pim", 700)}}});
  net.server.on("POST", rpc("private_decline"), FakeReply::json(200, {{"ok", true}}));
  net.server.on("POST", rpc("private_accept"), FakeReply::json(200, {{"ok", true}}));
  auto* page = open();

  press(page, "OfferAccept");
  EXPECT_EQ(toast(page), "Trading needs the Dovivu Ruvu. You can still browse and read prices.");
  EXPECT_TRUE(bodies("private_accept").empty());

  // The count is taken after the refused accept, so the two loads expected further down belong to
  // the decline and the cancel, one reload of the gear each.
  const std::size_t gear_loads = net.requests_to(rpc("get_equipment")).size();
  press(page, "OfferDecline");
  EXPECT_EQ(toast(page), "Done!");
  press(page, "OfferCancel");
  // Cancelling an own offer goes through the same private_decline call as declining one; only the
  // offer's id differs. Comparing whole bodies also shows that no other field is sent.
  EXPECT_EQ(bodies("private_decline"), (std::vector<json>{{{"p_offer", "A"}}, {{"p_offer", "B"}}}));
  EXPECT_EQ(net.requests_to(rpc("get_equipment")).size(), gear_loads + 2);

  // The page stays open while the player gains the premium flag, so the gate has to read the save
  // at the press and not when the page was built.
  sign_in(true);
  press(page, "OfferRow*");
  // Incoming rows come first, so the first row is A. The pick is checked before accepting, since
  // the last checks only mean something if there was a choice to clear.
  ASSERT_EQ(core::text(page->offer_pick(), "id"), "A");
  press(page, "OfferAccept");
  EXPECT_EQ(bodies("private_accept"), std::vector<json>{json({{"p_offer", "A"}})});
  EXPECT_EQ(toast(page), "Done!");
  EXPECT_TRUE(page->offer_pick().is_null());
  EXPECT_FALSE(page->busy());
}

TEST_F(MarketOffersTest, RefusedAnswersToastThePlayerTextAndTheGoldShortfallReadsPlain) {
  sign_in();
  offers({{"incoming", {offer("A", "from", "Nok", 5000)}}});
  const std::pair<const char*, const char*> cases[] = {
      {"not enough gold", "Not enough gold."},
      {"offer gone", "This offer is no longer available."},
      {"market frozen", "Your market access is paused. Contact support."},
  };
  auto* page = open();
  for (const auto& [raw, shown] : cases) {
    // Each round replaces the refusal on the same open page, so a refused answer must also leave
    // the Accept button usable for the next one.
    net.server.on("POST", rpc("private_accept"), FakeReply::json(400, {{"message", raw}}));
    press(page, "OfferAccept");
    EXPECT_EQ(toast(page), shown) << raw;
    EXPECT_EQ(page->find_children("OfferRow*").size(), 1u) << raw;
  }
}

TEST_F(MarketOffersTest, OneAnswerAtATimeAcrossThePage) {
  // The player is premium here, so an Accept that sends nothing was stopped by the call under way
  // and not by the trading gate.
  sign_in();
  offers({{"incoming", {offer("A", "from", "Nok", 5000)}}, {"outgoing", {offer("B", "to", "Pim", 700)}}});
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("private_decline"), FakeReply::json(200, {{"ok", true}}).held_by(gate));
  net.server.on("POST", rpc("private_accept"), FakeReply::json(200, {{"ok", true}}));
  auto* page = open();
  find<ui::BaseButton>(page, "OfferDecline")->pressed.emit();
  ASSERT_TRUE(gate->wait_held());
  EXPECT_TRUE(page->busy());
  // These presses come while the first decline is still held. Cancel shares the private_decline
  // route, so a second decline or a cancel let through would raise its count above 1.
  for (const char* name : {"OfferDecline", "OfferCancel", "OfferAccept"}) find<ui::BaseButton>(page, name)->pressed.emit();
  gate->open();
  settle();
  EXPECT_EQ(bodies("private_decline").size(), 1u);
  EXPECT_TRUE(bodies("private_accept").empty());
  EXPECT_FALSE(page->busy());
}

TEST_F(MarketOffersTest, TheChosenOfferStaysThroughRebuildsUntilATabIsPressed) {
  sign_in();
  offers({{"incoming", {offer("A", "from", "Nok", 12500)}}});
  auto* page = open();
  EXPECT_EQ(find(page, "OfferPrice"), nullptr);
  press(page, "OfferRow*");
  EXPECT_EQ(text(page, "OfferPrice"), "Price: 12,500 gold");
  // With the offer missing from the next answer, the detail can only come from the page's own copy
  // of the choice. That is why the price is still there although the list has no rows.
  offers({});  // the offer is gone from the next answer
  page->_rebuild();
  settle();
  EXPECT_EQ(page->find_children("OfferRow*").size(), 0u);
  EXPECT_EQ(text(page, "OfferPrice"), "Price: 12,500 gold");
  // Pressing even the tab that is already open drops the choice, where _rebuild keeps it.
  press(page, "Tab_private");
  EXPECT_TRUE(page->offer_pick().is_null());
  EXPECT_EQ(find(page, "OfferPrice"), nullptr);
}

// ---- the sell-to-a-friend dialog ----------------------------------------------------------------

TEST_F(MarketOffersTest, OnlyFreeUnlockedUnlistedPiecesAndHeldTradeMaterialsAreOffered) {
  const std::string hero(data::TeamRoster::HEROES.front().id);
  const std::string other(data::TeamRoster::HEROES.back().id);
  // Three pieces each fail for one reason: worn, locked or listed. A market_state of "none" counts
  // as not listed, just like a missing one, so free2 stays in.
  json gear = json::array({helm("free1"), helm("worn", {{"equipped_hero", "aiden#1"}}), helm("locked", {{"locked", true}}),
                           helm("listed", {{"market_state", "listed"}}), helm("free2", {{"market_state", "none"}})});
  // One hero's shards are held and another's are at zero, so only the first may be offered. The
  // soul_fragment is held but is no trade material; enchant_stone is left out of the save because
  // a material that is not held must not appear.
  sign_in(true, false, gear, {{"torlite", 40}, {"shard_" + hero, 3}, {"shard_" + other, 0}, {"soul_fragment", 9}});
  auto* page = open();
  std::vector<std::string> ids;
  for (const auto& p : page->_sellable_gear()) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"free1", "free2"}));
  EXPECT_EQ(MarketPage::_offer_materials(), (std::vector<std::string>{"torlite", "shard_" + hero}));

  press(page, "NewOffer");
  ASSERT_NE(page->dialog(), nullptr);
  EXPECT_EQ(page->find_children("BagPiece*").size(), 2u);
  press(page, "Bag_material");
  EXPECT_EQ(page->find_children("BagPiece*").size(), 0u);
  EXPECT_NE(find(page, "Mat_torlite"), nullptr);
  EXPECT_NE(find(page, "Mat_shard_" + hero), nullptr);
  EXPECT_EQ(find(page, "Mat_soul_fragment"), nullptr);
  EXPECT_EQ(find(page, "Mat_enchant_stone"), nullptr);
}

TEST_F(MarketOffersTest, SendChecksTheChoiceThenTheFriendThenThePriceAndSendsAFreshKey) {
  sign_in(true, false, json::array({helm("g1")}));
  // The fixture's default gear reply is an empty list. With this one the bag still has g1 for the
  // second offer if the gear is loaded again after the first.
  net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, json::array({helm("g1")})));
  net.server.on("POST", rpc("private_offer"), FakeReply::json(200, {{"ok", true}}));
  auto* page = open();
  press(page, "NewOffer");
  EXPECT_EQ(text(page, "OfferSummary"), "Choose a piece from your bag.");
  EXPECT_EQ(text(page, "OfferFriend"), "Friend: choose below");
  EXPECT_EQ(find(page, "OfferQtyRow"), nullptr);
  EXPECT_EQ(text(page, "OfferInfo"),
            "Fee: 1,000 diamonds now; refunded if the friend declines, you cancel or it runs out (24 h).");
  EXPECT_EQ(find<ui::Button>(page, "FriendButton*")->text(), "Nok  (1042)");

  // From here one missing thing is supplied at a time, so each toast names the first check that
  // still fails: the piece, then the friend, then the price.
  press(page, "SendOffer");
  EXPECT_EQ(toast(page), "Choose what to sell first.");
  press(page, "BagPiece*");
  EXPECT_EQ(text(page, "OfferSummary"), "Epic Helm  +5");
  press(page, "SendOffer");
  EXPECT_EQ(toast(page), "Choose a friend first.");
  press(page, "FriendButton*", 1);  // a card without a name
  EXPECT_EQ(text(page, "OfferFriend"), "Friend: ?");
  press(page, "FriendButton*", 0);
  EXPECT_EQ(text(page, "OfferFriend"), "Friend: Nok");
  // The whole text has to be a positive whole number. "12x" is not cut to 12 and "1.5" is not
  // rounded, so none of these reaches the server.
  for (const char* price : {"", "0", "-5", "12x", "1.5"}) {
    type(page, "OfferGold", price);
    press(page, "SendOffer");
    EXPECT_EQ(toast(page), "Set a price.") << price;
  }
  EXPECT_TRUE(bodies("private_offer").empty());
  EXPECT_NE(page->dialog(), nullptr);

  const std::size_t loads = bodies("private_my_offers").size();
  // Blanks around the number are allowed, and 2500 is sent.
  type(page, "OfferGold", " 2500 ");
  press(page, "SendOffer");
  EXPECT_EQ(toast(page), "Done!");
  EXPECT_EQ(page->dialog(), nullptr);
  EXPECT_EQ(bodies("private_my_offers").size(), loads + 1);

  // The player's side sets no upper limit on the gold.
  press(page, "NewOffer");
  press(page, "BagPiece*");
  press(page, "FriendButton*");
  // Nine thousand million does not fit in 32 bits, so this also shows that the gold stays a 64-bit
  // number from the field to the request.
  type(page, "OfferGold", "9000000000");
  press(page, "SendOffer");
  const auto sent = bodies("private_offer");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["p_friend"], 1042);
  EXPECT_EQ(sent[0]["p_equipment"], "g1");
  EXPECT_EQ(sent[0]["p_gold"], 2500);
  EXPECT_EQ(sent[1]["p_gold"], 9000000000LL);
  EXPECT_FALSE(sent[0]["p_idem"].get<std::string>().empty());
  // Two separate offers must carry different keys, even though the piece and the friend are the
  // same.
  EXPECT_NE(sent[0]["p_idem"], sent[1]["p_idem"]);
}

TEST_F(MarketOffersTest, AMaterialOfferSendsTheTypedQuantityAndARefusalKeepsTheDialog) {
  sign_in(true, false, json::array({helm("g1")}), {{"torlite", 40}});
  net.server.on("POST", rpc("private_offer_item"), FakeReply::json(400, {{"message", "bad quantity"}}));
  auto* page = open();
  press(page, "NewOffer");
  press(page, "BagPiece*");
  press(page, "Bag_material");  // switching the bag keeps the chosen piece
  EXPECT_EQ(page->offer_draft().piece, "g1");
  EXPECT_EQ(text(page, "OfferSummary"), "Epic Helm  +5");
  press(page, "Mat_torlite");  // choosing in the other kind replaces it
  EXPECT_TRUE(page->offer_draft().piece.empty());
  EXPECT_EQ(text(page, "OfferSummary"), "Torlite x1");
  ASSERT_NE(find(page, "OfferQtyRow"), nullptr);
  // The quantity is not held to a range in this dialog: 0 stays 0 in the summary and in the
  // request, and refusing it is left to the server.
  type(page, "OfferQty", "0");
  EXPECT_EQ(text(page, "OfferSummary"), "Torlite x0");
  press(page, "Bag_gear");
  EXPECT_EQ(page->offer_draft().material, "torlite");
  press(page, "FriendButton*");
  type(page, "OfferGold", "800");
  press(page, "SendOffer");
  ASSERT_EQ(bodies("private_offer_item").size(), 1u);
  const json body = bodies("private_offer_item")[0];
  EXPECT_EQ(body["p_friend"], 1042);
  EXPECT_EQ(body["p_item"], "torlite");
  EXPECT_EQ(body["p_qty"], 0);
  EXPECT_EQ(body["p_gold"], 800);
  EXPECT_TRUE(body.contains("p_idem"));
  EXPECT_TRUE(bodies("private_offer").empty());

  // The refusal "bad quantity" becomes a sentence for the player. The dialog stays with its
  // material, quantity and friend, so the player can correct the one field and send again.
  EXPECT_EQ(toast(page), "Choose a quantity between 1 and 999.");
  EXPECT_NE(page->dialog(), nullptr);
  EXPECT_EQ(text(page, "OfferSummary"), "Torlite x0");
  EXPECT_EQ(text(page, "OfferFriend"), "Friend: Nok");
  EXPECT_FALSE(page->busy());
}

TEST_F(MarketOffersTest, WithoutFriendsOrAnythingToSellTheDialogSaysSoAndEscapeClosesItFirst) {
  net.server.on("POST", rpc("get_friends"), FakeReply::json(200, {{"friends", json::array()}}));
  sign_in(true, false, json::array({helm("worn", {{"equipped_hero", "aiden#1"}})}));
  auto* page = open();
  press(page, "NewOffer");
  EXPECT_EQ(text(page, "NoFriends"), "You have no friends yet (Community > Friends).");
  EXPECT_EQ(text(page, "BagEmpty"), "No piece can be sold right now.");
  press(page, "Bag_material");
  EXPECT_EQ(text(page, "BagEmpty"), "You have no Divezi, Torlite or hero shards to sell.");

  // The bag takes its pieces when the dialog opens; with one to sell, sending still needs a friend.
  net.backend().equipment = json::array({helm("g1")});
  // The new gear was put into the backend behind the page's back, so the page has to take its
  // items again before the dialog is opened anew.
  page->_take_items();
  press(page, "NewOffer");
  press(page, "BagPiece*");
  type(page, "OfferGold", "100");
  press(page, "SendOffer");
  EXPECT_EQ(toast(page), "Choose a friend first.");
  EXPECT_TRUE(bodies("private_offer").empty());

  // Escape has two possible effects on this page, closing the dialog or leaving the screen. With a
  // dialog open, one press may only do the first.
  h.tap_key(engine::keys::ESCAPE);
  h.frames(2);
  EXPECT_EQ(page->dialog(), nullptr);
  EXPECT_EQ(h.tree.current_screen(), page);
}

TEST_F(MarketOffersTest, ANewOfferIsGatedButTheListsAreNot) {
  const struct {
    bool premium, guest;
    const char* toast;
  } cases[] = {
      {true, true, "Guests cannot trade. Link an e-mail in Settings > Account."},
      {false, false, "Trading needs the Dovivu Ruvu. You can still browse and read prices."},
  };
  // The first player has the premium flag but is a guest, so the flag alone does not open trading.
  // In both cases the offer row is still counted, because reading the lists needs neither.
  for (const auto& c : cases) {
    sign_in(c.premium, c.guest);
    offers({{"incoming", {offer("A", "from", "Nok", 5000)}}});
    auto* page = open();
    EXPECT_EQ(page->find_children("OfferRow*").size(), 1u);
    press(page, "NewOffer");
    EXPECT_EQ(page->dialog(), nullptr);
    EXPECT_EQ(toast(page), c.toast);
  }
}

}  // namespace
