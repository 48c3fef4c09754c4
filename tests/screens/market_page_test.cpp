// The market page in the headless tree against the fake backend: the shared number, time and
// history texts, the trading gate, the paging window, the browse requests and the price head,
// buying with its gate, confirmation and fresh keys, cancelling, late answers, and the two
// history tabs.
#include <gtest/gtest.h>

#include "core/clock.hpp"
#include "engine/input_event.hpp"
#include "json_fields.hpp"
#include "lang_scope.hpp"
#include "market_fixture.hpp"
#include "render/canvas_layer.hpp"
#include "screens/items/market_page.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"

namespace {

using namespace torlune;
using screens::BrowseFilters;
using screens::MarketPage;
using test::FakeReply;
using test::rpc;

// The fixed clock reading the expected texts rest on. The cases below place it at
// 2024-05-01T09:30:00: a time equal to it already reads "ending", and 09:30:10 still has time to
// run.
constexpr std::int64_t NOW = test::MarketFixture::NOW;

// Builds one gear row as the fake backend would send it. The piece inside gets its own id, "p"
// plus the listing id, so "L1" holds piece "pL1". The expiry at 11:45 is 2h 15m after the test
// clock.
json gear_listing(const std::string& id, std::int64_t price, json extra = json::object()) {
  json l = {{"id", id},
            {"kind", "gear"},
            {"item", {{"id", "p" + id}, {"slot", "helm"}, {"rarity", 3}, {"tier", 2}, {"upgrade", 5}, {"rows", json::array()}}},
            {"price", price},
            {"seller_name", "Nok"},
            {"expires_at", "2024-05-01T11:45:00+00:00"},
            {"class_key", "helm::3:2"}};
  // Merged last, so a key in extra replaces the default of the same name. The merge is one level
  // deep: passing "item" would replace the whole piece, not single fields of it.
  for (auto& [k, v] : extra.items()) l[k] = v;
  return l;
}

// The total is given apart from the rows, so a test can claim many pages while sending one
// listing: one row with a total of 200 gives ten pages of 20.
json browse_page(json rows, int total) { return {{"rows", std::move(rows)}, {"total", total}, {"size", 20}}; }

struct MarketPageTest : test::MarketFixture {
  MarketPageTest() {
    // Picking a listing asks for its price statistics, so a plain answer is set up before a test
    // starts. A test that needs another answer registers the same path again and counts on the
    // later reply being served.
    net.server.on("POST", rpc("market_stats"), FakeReply::json(200, {{"daily", json::array()}, {"last", 1200}}));
  }
};

// ---- shared texts -----------------------------------------------------------------------------

TEST(MarketTexts, NumbersGroupThousandsWithTheSign) {
  // The case -100000 guards the sign: its digits fill whole groups of three, so counting the minus
  // as a digit would give "-,100,000".
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1000000, "1,000,000"}, {-1000, "-1,000"}, {-100000, "-100,000"}};
  for (const auto& [v, want] : cases) EXPECT_EQ(MarketPage::_num(v), want) << v;
  // A missing unit price arrives as null and reads as a dash, not as 0. A fractional price is
  // rounded to a whole number before grouping, so 1499.5 becomes 1,500.
  EXPECT_EQ(MarketPage::_unit_text(json()), "-");
  EXPECT_EQ(MarketPage::_unit_text(json(1499.5)), "1,500");
}

TEST(MarketTexts, TimeLeftAndTimeUntilVisibleCountFromTheFirst19Characters) {
  test::LangScope lang("en");
  // The override outlives this test unless it is cleared, which the last line does. The checks in
  // between are EXPECT and not ASSERT, so a failed case still reaches that line.
  core::set_unix_time_override(double(NOW));
  // Time left rounds down and time until visible rounds up: 59 seconds read as 0 min left but
  // visible in 1 min, and 61 seconds as 1 and 2. The last long case is 51h 15m 30s, or 3075.5
  // minutes, shown as 3076. Fractions and zone offsets are ignored, so "+07:00" shifts nothing.
  // Text that is no time behaves like a moment already past.
  const struct {
    const char* at;
    const char* left;
    const char* visible;
  } cases[] = {
      {"2024-05-01T09:30:59+00:00", "0 min left", "Visible in 1 min"},
      {"2024-05-01T09:30:10Z", "0 min left", "Visible in 1 min"},
      {"2024-05-01T09:31:01.123456+07:00", "1 min left", "Visible in 2 min"},
      {"2024-05-01T10:30:00", "1h 0m left", "Visible in 60 min"},
      {"2024-05-03T12:45:30", "51h 15m left", "Visible in 3076 min"},
      {"2024-05-01T09:30:00", "ending", "Going live"},
      {"2024-04-30T23:00:00", "ending", "Going live"},
      {"not a time", "ending", "Going live"},
      {"", "ending", "Going live"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarketPage::_left_text(c.at), c.left) << c.at;
    EXPECT_EQ(MarketPage::_visible_text(c.at), c.visible) << c.at;
  }
  core::set_unix_time_override(std::nullopt);
}

TEST(MarketTexts, PageWindowShowsAtMostSevenPagesAroundTheCurrentOne) {
  // The expected pairs are the first page shown and the number of buttons. The current page sits
  // in the middle until an end is reached: page 10 of 20 starts at 10 - 3 = 7, while page 19 would
  // start at 16 and is pulled back to 20 - 7 = 13. Zero pages still give one button.
  const struct {
    int page, pages, first, shown;
  } cases[] = {{0, 20, 0, 7}, {10, 20, 7, 7}, {19, 20, 13, 7}, {2, 3, 0, 3}, {0, 1, 0, 1}, {0, 0, 0, 1}, {5, 7, 0, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(MarketPage::_page_window(c.page, c.pages), std::make_pair(c.first, c.shown)) << c.page << " of " << c.pages;
  }
}

TEST(MarketTexts, HistoryTimesAndResults) {
  test::LangScope lang("en");
  // The time is cut after the minutes and the "T" becomes a space. A text holding only a date has
  // nothing to cut and comes back unchanged.
  EXPECT_EQ(MarketPage::_history_time("2024-05-01T09:30:15+00:00"), "2024-05-01 09:30");
  EXPECT_EQ(MarketPage::_history_time("2024-05-01"), "2024-05-01");
  // In "sold" mode the text comes from net and tax. In "trades" mode the type decides the side:
  // "buy_order_fill" counts as a sale although its name contains "buy", and so does an entry
  // without a type. Only the currency "gold" is named as gold; a missing or different one reads as
  // diamonds.
  const struct {
    json entry;
    const char* mode;
    const char* want;
  } cases[] = {
      {{{"net", 8000}, {"tax", 2000}}, "sold", "You received 8,000 (tax 2,000)"},
      {{{"type", "market_buy"}, {"price", 1500}}, "trades", "Bought for 1,500 diamonds"},
      {{{"type", "buy_order_fill"}, {"price", 1500}}, "trades", "Sold for 1,500 diamonds"},
      {{{"type", "private_buy"}, {"price", 700}, {"currency", "gold"}}, "trades", "Bought for 700 gold"},
      {{{"price", 10}, {"currency", "gems"}}, "trades", "Sold for 10 diamonds"},
  };
  for (const auto& c : cases) EXPECT_EQ(MarketPage::_history_result(c.entry, c.mode), c.want) << c.entry.dump();
}

TEST(MarketTexts, PrivateOffersSayPlainNotEnoughGold) {
  test::LangScope lang("en");
  EXPECT_EQ(MarketPage::_private_error(backend::Backend::market_error("not enough gold")), "Not enough gold.");
  EXPECT_EQ(MarketPage::_private_error(backend::Backend::market_error("offer gone")),
            "This offer is no longer available.");
  // The second scope takes over while the English one is still alive, showing that the text is
  // looked up at the call and not remembered from the first one.
  test::LangScope thai("th");
  EXPECT_EQ(MarketPage::_private_error(backend::Backend::market_error("not enough gold")), "ทองไม่พอ");
}

TEST(MarketTexts, ButtonBoxesAreMadeOncePerPaletteStateAndRadius) {
  // Radii no page uses, so that boxes other tests of the run made do not count.
  const auto a = MarketPage::_btn_box("gold", "hover", 31);
  // Counted after the first box exists, so only boxes made from here on show up in the later
  // comparisons.
  const std::size_t count = MarketPage::_btn_box_count();
  // The radius is reduced to a whole number for the lookup, so 31.4 finds the box made for 31 and
  // the count stays put.
  EXPECT_EQ(MarketPage::_btn_box("gold", "hover", 31.4f), a);
  EXPECT_EQ(MarketPage::_btn_box_count(), count);
  EXPECT_NE(MarketPage::_btn_box("gold", "pressed", 31), a);
  EXPECT_NE(MarketPage::_btn_box("navy", "hover", 31), a);
  EXPECT_NE(MarketPage::_btn_box("gold", "hover", 33), a);
  // A changed state, a changed palette and a changed radius add one box apiece, which is the 3.
  EXPECT_EQ(MarketPage::_btn_box_count(), count + 3);
}

// ---- gate and sign-in ---------------------------------------------------------------------------

TEST_F(MarketPageTest, TheGateTurnsAwayGuestsFirstThenPlayersWithoutThePass) {
  test::LangScope lang("en");
  // A guest who also has the pass still gets the guest text, so the guest check has to come before
  // the pass check. An empty text means the gate is open.
  const struct {
    bool guest, premium;
    const char* want;
  } cases[] = {
      {true, true, "Guests cannot trade. Link an e-mail in Settings > Account."},
      {true, false, "Guests cannot trade. Link an e-mail in Settings > Account."},
      {false, false, "Trading needs the Dovivu Ruvu. You can still browse and read prices."},
      {false, true, ""},
  };
  for (const auto& c : cases) {
    // The arguments run pass first, guest second, the reverse of the order in the case table. Both
    // are bools, so swapping them would compile without complaint.
    sign_in(c.premium, c.guest);
    EXPECT_EQ(MarketPage::_gate_text(), c.want) << c.guest << c.premium;
  }
}

TEST_F(MarketPageTest, SignedOutThePageAsksToSignInAndSendsNoMarketRequest) {
  test::LangScope lang("en");
  auto* page = open();
  EXPECT_EQ(text(page, "SignInText"), "Sign in to use the market.");
  // The market tab comes last because the page opens on it; visiting the others first makes the
  // return a real change of tab.
  for (const char* tab : {"Tab_private", "Tab_sold", "Tab_trades", "Tab_orders", "Tab_market"}) press(page, tab);
  // Searches the paths of the whole request log, so a request sent while the page opened would
  // fail the test as well as one sent by a tab.
  for (const auto& r : net.server.requests()) {
    EXPECT_EQ(r.path.find("market"), std::string::npos) << r.path;
    EXPECT_EQ(r.path.find("private"), std::string::npos) << r.path;
  }
}

// ---- browse -------------------------------------------------------------------------------------

TEST_F(MarketPageTest, BrowseSendsOnlyTheFiltersThatAreSetAndNeverGearFiltersForMaterials) {
  sign_in();
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, browse_page(json::array(), 0)));
  auto* page = open();
  const json base = {{"p_sort", "new"}, {"p_page", 0}, {"p_size", 20}, {"p_kind", "gear"}};
  // Comparing the whole body also proves what is absent: a filter left at its default must not
  // appear as a null, zero or empty field.
  EXPECT_EQ(bodies("market_browse").back(), base);

  BrowseFilters f;
  // The slot and the sort are held as list positions and sent as names: slot 10 goes out as "ring"
  // and sort 2 as "price_desc".
  f.slot_i = 10;
  f.rarity = 3;
  f.min_up = 5;
  f.min_ench = 10;
  f.stat = "crit";
  f.max_price = 900;
  f.sort_i = 2;
  page->_apply_filters(f);
  settle();
  EXPECT_EQ(test::by_name(bodies("market_browse").back()),
            test::by_name({{"p_sort", "price_desc"}, {"p_page", 0}, {"p_size", 20}, {"p_kind", "gear"}, {"p_slot", "ring"},
                           {"p_rarity", 3}, {"p_min_upgrade", 5}, {"p_min_enchant", 10}, {"p_stat", "crit"}, {"p_max_price", 900}}));
  // Six counts slot, rarity, upgrade, enchant, stat and highest price. The sort is not a filter
  // and stays out of the number.
  EXPECT_EQ(find<ui::Button>(page, "FiltersButton")->text(), "Filters (6)");

  // Materials carry the sort and the page only; the gear filters still count and show.
  press(page, "Kind_material");
  EXPECT_EQ(bodies("market_browse").back(),
            json({{"p_sort", "price_desc"}, {"p_page", 0}, {"p_size", 20}, {"p_kind", "material"}}));
  // The six filters are kept while materials show, though none is sent. An empty list therefore
  // still offers Clear and says that nothing matches.
  EXPECT_NE(find<ui::Button>(page, "ClearFilters"), nullptr);
  EXPECT_EQ(text(page, "ListEmpty"), "Nothing matches. Try other filters.");

  // A negative highest price is no filter; Clear keeps the sort.
  f = {};
  f.max_price = -5;
  f.sort_i = 1;
  page->_apply_filters(f);
  settle();
  // Neither the price of -5 nor the changed sort counts as active, so the Clear button goes away
  // and the empty text changes to the unfiltered one.
  EXPECT_FALSE(page->_filters_active());
  EXPECT_EQ(find<ui::Button>(page, "ClearFilters"), nullptr);
  EXPECT_EQ(text(page, "ListEmpty"), "Nothing here yet.");
}

TEST_F(MarketPageTest, TheFilterDialogChangesNothingBeforeApplyAndEscapeClosesItFirst) {
  test::LangScope lang("en");
  sign_in();
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, browse_page(json::array(), 0)));
  auto* page = open();
  press(page, "FiltersButton");
  for (const char* choice : {"FilterSlot10", "FilterRarity3", "FilterStat_crit", "FilterSort_price_asc"}) press(page, choice);
  auto* price = find<ui::LineEdit>(page, "FilterPrice");
  ASSERT_NE(price, nullptr);
  price->set_text("12x");  // not a whole number: no limit
  // Emitting the signal hands the dialog the same text that the field now holds, as typing would.
  price->text_changed.emit("12x");
  EXPECT_TRUE(find<ui::BaseButton>(page, "FilterSlot10")->is_visible_in_tree());
  // The choices live in the dialog's own copy. The page's filters stay empty until Apply, so the
  // count is still 0 with four choices pressed.
  EXPECT_EQ(page->_filter_count(), 0);
  const std::size_t sent = bodies("market_browse").size();
  press(page, "FilterApply");
  EXPECT_EQ(page->dialog(), nullptr);
  // Four choices and a price edit lead to exactly one request, sent by Apply. Its body has no
  // p_max_price: "12x" is dropped whole, not read as 12.
  EXPECT_EQ(bodies("market_browse").size(), sent + 1);
  EXPECT_EQ(test::by_name(bodies("market_browse").back()),
            test::by_name({{"p_sort", "price_asc"}, {"p_page", 0}, {"p_size", 20}, {"p_kind", "gear"}, {"p_slot", "ring"},
                           {"p_rarity", 3}, {"p_stat", "crit"}}));

  // The dialog's Clear resets the working copy only; Escape closes the dialog, then leaves.
  press(page, "FiltersButton");
  press(page, "FilterClear");
  h.tap_key(engine::keys::ESCAPE);
  h.frames(2);
  EXPECT_EQ(page->dialog(), nullptr);
  // The three applied filters, slot, rarity and stat, survive because the cleared copy was thrown
  // away with the dialog.
  EXPECT_EQ(page->_filter_count(), 3);
  EXPECT_EQ(h.tree.current_screen(), page);
  h.tap_key(engine::keys::ESCAPE);
  h.frames(3);
  // Only the address is compared here. The page has been left by now, so the pointer must not be
  // followed any more.
  EXPECT_NE(dynamic_cast<MarketPage*>(h.tree.current_screen()), page);
}

TEST_F(MarketPageTest, ThePriceHeadStepsTheSortAndGoesBackToTheFirstPage) {
  test::LangScope lang("en");
  sign_in();
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, browse_page(json::array({gear_listing("L1", 500)}), 200)));
  auto* page = open();
  EXPECT_EQ(all(page, "PageButton*").size(), 7u);
  // With page 0 open the window starts at 0, so the button at index 5 leads to page 5. Starting
  // away from the first page is what makes the later check for p_page 0 mean something.
  all(page, "PageButton*")[5]->pressed.emit();
  h.frame();
  settle();
  EXPECT_EQ(page->page(), 5);
  // One full turn from the starting sort "new": low first, high first, then back to "new", where
  // the head loses its suffix and the sort index is 0 again.
  const std::pair<const char*, const char*> steps[] = {
      {"price_asc", "Price (low first)"}, {"price_desc", "Price (high first)"}, {"new", "Price"}};
  for (const auto& [sort, head] : steps) {
    press(page, "PriceHead");
    EXPECT_EQ(bodies("market_browse").back()["p_sort"], sort);
    EXPECT_EQ(bodies("market_browse").back()["p_page"], 0);
    EXPECT_EQ(find<ui::Button>(page, "PriceHead")->text(), head);
  }
  EXPECT_EQ(page->sort_index(), 0);
}

TEST_F(MarketPageTest, ListingRowsShowTheSellerOrYourListingAndTheFooterCountsPages) {
  test::LangScope lang("en");
  sign_in();
  // Three rows with a total of 41: the footer must use the total, and 41 / 20 rounded up gives the
  // three page buttons. The material has no class_key, which the last check of the test relies on.
  json rows = json::array({gear_listing("L1", 1500), gear_listing("L2", 900, {{"mine", true}}),
                           {{"id", "M1"}, {"kind", "material"}, {"item_id", "torlite"}, {"qty", 12}, {"price", 2400},
                            {"unit_price", 200.4}, {"seller_name", "Pim"}, {"expires_at", "2024-05-01T09:31:00Z"}}});
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, browse_page(rows, 41)));
  auto* page = open();
  EXPECT_EQ(text(page, "FooterText"), "41 listings") << text(page, "ErrorText");
  EXPECT_EQ(all(page, "PageButton*").size(), 3u);
  const auto seconds = page->find_children("RowSecond");
  ASSERT_EQ(seconds.size(), 3u);
  // A gear row has other text before the seller, so only the ending is compared. A material row
  // shows the seller alone and is compared in full.
  EXPECT_TRUE(dynamic_cast<ui::Label*>(seconds[0])->text().ends_with("   Nok"));
  EXPECT_TRUE(dynamic_cast<ui::Label*>(seconds[1])->text().ends_with("   Your listing"));
  EXPECT_EQ(dynamic_cast<ui::Label*>(seconds[2])->text(), "Pim");

  // The own listing: Seller "You", the buy button disabled.
  all(page, "ListingRow*")[1]->pressed.emit();
  h.frame();
  settle();
  EXPECT_EQ(text(page, "FactValue"), "You");
  EXPECT_TRUE(find<ui::Button>(page, "BuyButton")->is_disabled());
  // A material: the price each, rounded.
  all(page, "ListingRow*")[2]->pressed.emit();
  h.frame();
  settle();
  std::vector<std::string> facts;
  for (auto* n : page->find_children("FactValue*")) facts.push_back(dynamic_cast<ui::Label*>(n)->text());
  // The facts are seller, time left and price each. The expiry at 09:31:00 is exactly 60 seconds
  // away and gives 1 min; the unit price 200.4 rounds to 200.
  EXPECT_EQ(facts, (std::vector<std::string>{"Pim", "1 min left", "200"}));
  EXPECT_FALSE(find<ui::Button>(page, "BuyButton")->is_disabled());
  // A listing without a class_key still asks for statistics, with an empty class instead of a
  // missing field.
  EXPECT_EQ(bodies("market_stats").back(), json({{"p_class", ""}}));
}

// The footer's page count for totals up to the top of the integer range: rounding up never
// overflows and a count past an int still offers the seven page buttons.
TEST_F(MarketPageTest, TheFooterCountsThePagesOfAnyTotal) {
  test::LangScope lang("en");
  sign_in();
  struct Case {
    const char* name;
    json total, size;
    std::size_t buttons;
  };
  // Adding size - 1 to the total before dividing would overflow for the largest integer and for
  // the huge size. 1e300 fits no integer at all, and 2^40 pages of one row do not fit an int.
  // Exactly 40 rows must give 2 pages, not 3.
  const Case cases[] = {
      {"two pages and a bit", 41, 20, 3u},
      {"exactly two pages", 40, 20, 2u},
      {"the largest integer", INT64_MAX, 20, 7u},
      {"past the integer range", 1e300, 20, 7u},
      {"more pages than an int holds", std::int64_t{1} << 40, 1, 7u},
      {"a size past the total", 5, INT64_MAX, 1u},
  };
  auto* page = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net.server.on("POST", rpc("market_browse"),
                  FakeReply::json(200, {{"rows", json::array()}, {"total", c.total}, {"size", c.size}}));
    // The same page is rebuilt with a new answer for each case, so a count left over from the case
    // before would show up as a wrong number of buttons.
    page->_rebuild();
    settle();
    EXPECT_EQ(all(page, "PageButton*").size(), c.buttons);
  }
}

TEST_F(MarketPageTest, AnAnswerHoldingMoreThanOnePageShowsOnePage) {
  sign_in();
  json rows = json::array();
  for (int i = 0; i < 45; ++i) rows.push_back(gear_listing("L" + std::to_string(i), 100 + i));
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, browse_page(rows, 45)));
  auto* page = open();
  const auto shown = all(page, "ListingRow*");
  ASSERT_EQ(shown.size(), 20u);
  shown.back()->pressed.emit();
  h.frame();
  settle();
  // The cut keeps the front of the answer: rows L0 to L19 stay, and the last row shown picks the
  // listing it displays.
  EXPECT_EQ(core::text(page->pick(), "id"), "L19");
}

// Answers of the wrong shape: one that is no map says the answer could not be read; a page whose
// rows hold numbers, nulls and texts shows only its listings, and fields of the wrong kind read as
// missing. Either way the page goes on: a listing picked from it opens its chart twice over (the
// old chart is dropped while the new one is built) with a stats answer of wrong kinds, and the
// next good answer shows.
TEST_F(MarketPageTest, AnswersOfTheWrongShapeGiveTheErrorTextAndThePageGoesOn) {
  test::LangScope lang("en");
  sign_in();
  const std::string unreadable = "The server sent an answer that could not be read.";
  // A map whose fields all have the wrong kind. It still counts as a listing, so the mixed case
  // below expects two rows, this one and L1, while the number, the null and the text are dropped.
  const json junk_row = {{"id", 5}, {"kind", 7}, {"item", 7}, {"price", "lots"}, {"seller_name", {1}}, {"expires_at", 3}};
  struct Case {
    const char* name;
    json answer;
    std::string error;
    std::size_t rows;
  };
  const Case cases[] = {
      {"a list of numbers", json::array({1, 2, 3}), unreadable, 0},
      {"a number", 7, unreadable, 0},
      {"null", nullptr, unreadable, 0},
      {"rows of junk", {{"rows", json::array({1, nullptr, "x", junk_row, gear_listing("L1", 900)})}, {"total", "many"}}, "<none>", 2},
      {"rows that are a map", {{"rows", {{"a", 1}}}, {"total", -5}}, "<none>", 0},
  };
  net.server.on("POST", rpc("market_stats"), FakeReply::json(200, {{"daily", "x"}, {"last", json::array({1})}, {"floor", {{"a", 1}}}}));
  auto* page = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net.server.on("POST", rpc("market_browse"), FakeReply::json(200, c.answer));
    page->_rebuild();
    settle();
    EXPECT_EQ(text(page, "ErrorText"), c.error);
    const auto rows = all(page, "ListingRow*");
    ASSERT_EQ(rows.size(), c.rows);
    if (rows.empty()) continue;
    // The first row is the junk one, so the chart has to open for a listing without a usable id,
    // price or class.
    rows.front()->pressed.emit();
    h.frame();
    for (int i = 0; i < 2; ++i) {
      find<ui::BaseButton>(page, "Right_chart")->pressed.emit();
      settle();
    }
    // Exactly one box proves both halves: the chart was built despite the bad statistics, and the
    // second opening did not leave the first one behind.
    EXPECT_EQ(page->find_children("StatsBox").size(), 1u);
  }
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, browse_page(json::array({gear_listing("L7", 700)}), 1)));
  page->_rebuild();
  settle();
  EXPECT_EQ(text(page, "ErrorText"), "<none>");
  EXPECT_EQ(all(page, "ListingRow*").size(), 1u);
}

TEST_F(MarketPageTest, ALoadAnsweredAfterARebuildDrawsNothing) {
  sign_in();
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, browse_page(json::array(), 0)));
  auto* page = open();
  // Holds the reply back at the fake server until the test opens it, which fixes the order:
  // request sent, page rebuilt, answer delivered.
  auto gate = std::make_shared<test::Gate>();
  // The answer holds one real sale, so finding no history row later means the answer was dropped,
  // not that it was empty.
  json hist = {{"sold", json::array({{{"kind", "material"}, {"item", {{"item_id", "torlite"}}}}})}};
  net.server.on("POST", rpc("market_history"), FakeReply::json(200, hist).held_by(gate));
  // The signal is emitted directly, without settling afterwards, because the reply stays held
  // until the gate opens.
  find<ui::BaseButton>(page, "Tab_sold")->pressed.emit();
  // The request must be waiting before the tab changes; otherwise the rebuild could come first and
  // no late answer would be tested.
  ASSERT_TRUE(gate->wait_held());
  find<ui::BaseButton>(page, "Tab_private")->pressed.emit();  // the page rebuilt meanwhile
  gate->open();
  net.settle();
  h.frames(3);
  EXPECT_EQ(page->find_children("HistoryRow*").size(), 0u);
  EXPECT_EQ(page->find_children("HistoryScroll").size(), 0u);
  EXPECT_EQ(page->tab(), "private");
}

// ---- buying -------------------------------------------------------------------------------------

TEST_F(MarketPageTest, EveryConfirmedBuySendsAFreshKeyAndABoughtPieceJoinsTheBag) {
  test::LangScope lang("en");
  sign_in();
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, browse_page(json::array({gear_listing("L1", 1500)}), 1)));
  net.server.on("POST", rpc("market_buy"), FakeReply::json(200, {{"ok", true}}));
  net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, json::array({gear_listing("L1", 0)["item"]})));
  auto* page = open();
  // A successful buy clears the choice, so the second round has to pick the listing again before
  // the buy button can be used.
  for (int round = 0; round < 2; ++round) {
    all(page, "ListingRow*")[0]->pressed.emit();
    h.frame();
    settle();
    press(page, "BuyButton");
    EXPECT_EQ(text(page, "ConfirmMessage"),
              "Buy Epic Helm  +5 for 1,500 diamonds?\nThe piece will be bound to you and cannot be sold on the market again.");
    press(page, "ConfirmYes");
  }
  const auto buys = bodies("market_buy");
  ASSERT_EQ(buys.size(), 2u);
  EXPECT_EQ(buys[0]["p_listing"], "L1");
  EXPECT_EQ(buys[1]["p_listing"], "L1");
  EXPECT_FALSE(buys[0]["p_idem"].get<std::string>().empty());
  // Both rounds buy the same listing, so the key is what tells the two requests apart. Reusing it
  // would make the second buy look like a repeat of the first.
  EXPECT_NE(buys[0]["p_idem"], buys[1]["p_idem"]);
  EXPECT_EQ(page->toast_label()->text(), "Bought!");
  EXPECT_TRUE(page->pick().is_null());
  // The equipment is fetched again after a buy, which is how the bought piece reaches the bag; two
  // buys need at least two fetches.
  EXPECT_GE(net.requests_to(rpc("get_equipment")).size(), 2u);
}

TEST_F(MarketPageTest, ABuyWithTheGateClosedOnlyToastsAndARefusalKeepsTheListingChosen) {
  test::LangScope lang("en");
  // Signed in, not a guest, but without the pass. The buy button names the missing pass yet can
  // still be pressed, and the press must end in a toast with no confirmation.
  sign_in(false);
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, browse_page(json::array({gear_listing("L1", 1500)}), 1)));
  auto* page = open();
  all(page, "ListingRow*")[0]->pressed.emit();
  h.frame();
  settle();
  EXPECT_EQ(find<ui::Button>(page, "BuyButton")->text(), "Buy (needs Pass)");
  press(page, "BuyButton");
  EXPECT_EQ(find<ui::Control>(page, "ConfirmDialog"), nullptr);
  EXPECT_EQ(page->toast_label()->text(), "Trading needs the Dovivu Ruvu. You can still browse and read prices.");

  sign_in(true);
  net.server.on("POST", rpc("market_buy"), FakeReply::json(400, {{"message", "listing gone"}}));
  page->_rebuild();
  settle();
  // No row is pressed again here: the listing chosen before the sign-in change survives the
  // rebuild.
  press(page, "BuyButton");
  press(page, "ConfirmYes");
  EXPECT_EQ(page->toast_label()->text(), "This listing is no longer available.");
  EXPECT_EQ(core::text(page->pick(), "id"), "L1");
  // Counts the whole test, so the single request is the refused one and the press with the gate
  // closed sent nothing.
  EXPECT_EQ(bodies("market_buy").size(), 1u);
}

TEST_F(MarketPageTest, MyListingsCancelWithoutGateAndShowPendingRowsWarm) {
  test::LangScope lang("en");
  sign_in(false);
  // The row becomes visible at 09:34:30, 4.5 minutes ahead and shown as 5 because that text rounds
  // up. It expires at 11:45, which gives the 2h 15m in the same line.
  json mine = {{"listings", json::array({gear_listing("L9", 800, {{"mine", true}, {"status", "pending"},
                                                                   {"visible_at", "2024-05-01T09:34:30Z"}})})},
               {"listed_today", 3}, {"list_limit", 20}, {"value_today", 12000}, {"value_limit", 500000}};
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, browse_page(json::array(), 0)));
  net.server.on("POST", rpc("market_my_listings"), FakeReply::json(200, mine));
  net.server.on("POST", rpc("market_cancel"), FakeReply::json(200, {{"ok", true}}));
  auto* page = open();
  press(page, "Sub_mine");
  EXPECT_EQ(find<ui::Button>(page, "Sub_mine")->text(), "My listings (1)");
  EXPECT_EQ(text(page, "RowSecond"), "Visible in 5 min   2h 15m left");
  EXPECT_EQ(text(page, "FooterText"), "Listed today 3 / 20    Value today 12,000 / 500,000");
  all(page, "ListingRow*")[0]->pressed.emit();
  h.frame();
  settle();
  press(page, "CancelListing");
  // One press sends the cancel at once: no confirmation comes between, and the missing pass does
  // not stop it.
  EXPECT_EQ(bodies("market_cancel"), std::vector<json>{json({{"p_listing", "L9"}})});
  EXPECT_EQ(page->toast_label()->text(), "Listing cancelled. The fee is not refunded.");
}

// ---- history ------------------------------------------------------------------------------------

TEST_F(MarketPageTest, HistoryTabsShowTheirListAndGearWithoutSlotAsMaterial) {
  test::LangScope lang("en");
  sign_in();
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, browse_page(json::array(), 0)));
  // The kind says gear, but the item has no slot, only an item_id and a quantity. The title must
  // then be built like a material's, "Torlite x4".
  json hist = {{"sold", json::array({{{"kind", "gear"}, {"item", {{"item_id", "torlite"}, {"qty", 4}}}, {"buyer_name", "Pim"},
                                      {"net", 800}, {"tax", 200}, {"at", "2024-05-01T09:30:15+00:00"}}})}};
  net.server.on("POST", rpc("market_history"), FakeReply::json(200, hist));
  auto* page = open();
  press(page, "Tab_sold");
  EXPECT_EQ(text(page, "HistoryTitle"), "Torlite x4");
  EXPECT_EQ(text(page, "HistoryWho"), "Buyer: Pim");
  EXPECT_EQ(text(page, "HistoryTime"), "2024-05-01 09:30");
  press(page, "Tab_trades");
  // The answer has no "trades" list at all, which must read as an empty history and not as an
  // error.
  EXPECT_EQ(text(page, "HistoryEmpty"), "Nothing yet.");
  // Opening the second tab asks again instead of reusing the first answer, so two tabs make two
  // requests.
  EXPECT_EQ(bodies("market_history").size(), 2u);
  EXPECT_EQ(bodies("market_history").back(), json({{"p_limit", 50}}));
}

}  // namespace
