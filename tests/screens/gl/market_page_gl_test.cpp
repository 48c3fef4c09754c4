// The market page through the GL back end against the fake backend: browsing gear with a chosen
// listing, its price chart, the buy confirmation, materials, my listings and the sales log, in
// English and Thai, at the reference size and a wide window. Each picture goes to
// $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include <gtest/gtest.h>

#include "market_gl.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"

namespace {

using namespace torlune;
using screens::MarketPage;
using test::FakeReply;
using test::rpc;

// Values are worked out from the row's index, so the rows differ yet repeat exactly from run to
// run, and the replies below can pick rows 1 and 3 by number. Both arrays hold seven entries, and
// the loop must not go past that.
json listings(bool material) {
  const char* slots[] = {"weapon", "helm", "armor", "necklace", "ring", "glove", "shoe"};
  const char* names[] = {"Nok", "Pim", "Somchai", "Ariya", "Kanya", "Lek", "Beam"};
  json rows = json::array();
  for (int i = 0; i < 7; ++i) {
    if (material) {
      rows.push_back({{"id", "m" + std::to_string(i)}, {"kind", "material"}, {"item_id", i % 2 ? "torlite" : "enchant_stone"},
                      {"qty", 5 + i * 3}, {"price", 400 + i * 150}, {"unit_price", 40.0 + i}, {"seller_name", names[i]},
                      {"expires_at", "2030-01-01T10:00:00Z"}});
      continue;
    }
    // Row 3, for example, is a necklace of rarity 1 + 3 % 4 = 4, tier 1 and upgrade 12 at 1200 + 3
    // * 3150 = 10650, and the one row that is the player's own and still pending. The remainders
    // keep rarity in 1 to 4, tier in 1 to 3 and upgrade in 0 to 20.
    rows.push_back({{"id", "g" + std::to_string(i)},
                    {"kind", "gear"},
                    {"item", {{"id", "p" + std::to_string(i)}, {"slot", slots[i]}, {"weapon_type", i == 0 ? "sword" : ""},
                              {"rarity", 1 + i % 4}, {"tier", 1 + i % 3}, {"upgrade", (i * 4) % 21}, {"enchant_exp", 200 * i},
                              {"rows", {{{"open", true}, {"stat", "hp"}, {"value", 4}}, {{"open", true}, {"stat", "crit"}, {"value", 3}}, {{"open", false}}}}}},
                    {"price", 1200 + i * 3150},
                    {"seller_name", names[i]},
                    {"mine", i == 3},
                    {"status", i == 3 ? "pending" : "active"},
                    {"visible_at", "2030-01-01T00:05:00Z"},
                    {"expires_at", "2030-01-02T08:00:00Z"},
                    {"class_key", "helm::2:1"}});
  }
  return rows;
}

struct MarketPageGl : test::MarketGlTest {
  void shoot(int w, int h) {
    if (!open_window(w, h)) return;
    test::BackendNet net;
    // Five minutes before the gear rows' visible_at and 32 hours before their expires_at, so the
    // pending listing is still waiting and none has run out.
    net.set_now(1893456000);  // 2030-01-01T00:00:00Z
    screens::visuals::StandInPack::mount();
    net.sign_in_as("u1");
    net.backend().set_save({{"player", {{"gold", 125000}, {"gems", 48250}, {"premium", true}}}, {"items", {{"torlite", 40}}}});
    net.backend().equipment = json::array();
    net.backend().equipment_loaded = true;
    net.server.on("POST", rpc("get_capacity"), FakeReply::json(200, {{"bag_cap", 500}, {"hero_cap", 200}}));
    net.server.on("POST", rpc("market_browse"), FakeReply::json(200, {{"rows", listings(false)}, {"total", 143}, {"size", 20}}));
    // Row 3 is the listing marked as the player's own, and its price of 10650 is also the
    // value_today given here.
    net.server.on("POST", rpc("market_my_listings"),
                  FakeReply::json(200, {{"listings", json::array({listings(false)[3]})}, {"listed_today", 2}, {"list_limit", 20},
                                        {"value_today", 10650}, {"value_limit", 500000}}));
    // The null in daily is a day without a price, which puts a gap inside the series; the final
    // entry, 2250, is also given as last.
    net.server.on("POST", rpc("market_stats"),
                  FakeReply::json(200, {{"daily", {1800, nullptr, 2100, 1650.5, 2400, 1990, 2250}}, {"last", 2250}, {"avg_24h", 2210.4},
                                        {"avg_7d", 2032}, {"floor", 1200}, {"min_7d", 1500}, {"max_7d", 3100}, {"sold_24h", 4}, {"sold_7d", 31}}));
    // In both sales net and tax add up to a round price with a fifth taken: 2800 + 700 = 3500 and
    // 960 + 240 = 1200.
    net.server.on("POST", rpc("market_history"),
                  FakeReply::json(200, {{"sold", {{{"kind", "gear"}, {"item", listings(false)[1]["item"]}, {"buyer_name", "Pim"}, {"net", 2800}, {"tax", 700}, {"at", "2029-12-31T09:30:15+00:00"}},
                                                  {{"kind", "material"}, {"item", {{"item_id", "torlite"}, {"qty", 12}}}, {"buyer_name", "Nok"}, {"net", 960}, {"tax", 240}, {"at", "2029-12-30T18:02:00+00:00"}}}}}));
    auto pick = [](MarketPage* p, const char* name) {
      for (auto* n : p->find_children(name))
        if (auto* b = dynamic_cast<ui::BaseButton*>(n); b && b->is_visible_in_tree()) {
          b->pressed.emit();
          return;
        }
    };
    const std::vector<test::MarketShot> states = {
        {"browse", [](MarketPage*, auto&) {}},
        {"detail", [pick](MarketPage* p, auto&) { pick(p, "ListingRow*"); }},
        {"chart",
         [pick](MarketPage* p, auto&) {
           pick(p, "ListingRow*");
           // No settle runs between the two presses, so Right_chart is looked for in the tree just
           // as the row's press left it.
           pick(p, "Right_chart");
         }},
        {"confirm",
         [pick](MarketPage* p, auto&) {
           pick(p, "ListingRow*");
           // Needs a chosen listing, so the row has to be pressed first; the state ends with the
           // confirmation unanswered.
           p->_buy_pick();
         }},
        {"mine", [pick](MarketPage* p, auto&) { pick(p, "Sub_mine"); }},
        {"sold", [pick](MarketPage* p, auto&) { pick(p, "Tab_sold"); }},
    };
    shoot_states(net, w, h, "market_page_", states);
  }
};

TEST_F(MarketPageGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(MarketPageGl, WideWindow) { shoot(1600, 900); }

}  // namespace
