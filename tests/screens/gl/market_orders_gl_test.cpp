// The market's buy orders tab and sell form through the GL back end against the fake backend: the
// orderable items with a chosen item's book and form, selling into an order, my orders, and the
// sell form for a piece and for a stack, in English and Thai, at the reference size and a wide
// window. Each picture goes to $TORLUNE_TEST_ARTIFACTS for a look by eye.
#include <gtest/gtest.h>

#include "data/team_roster.hpp"
#include "market_gl.hpp"
#include "screens/kit/visuals/stand_in_pack.hpp"

namespace {

using namespace torlune;
using screens::MarketPage;
using test::FakeReply;
using test::rpc;

// Draws all its states against one BackendNet: shoot_states makes a fresh page for each state and
// language, but the server and the save carry over from picture to picture, so a state has to set
// what it depends on.
struct MarketOrdersGl : test::MarketGlTest {
  void shoot(int w, int h) {
    if (!open_window(w, h)) return;
    test::BackendNet net;
    net.set_now(1893456000);  // 2030-01-01T00:00:00Z
    screens::visuals::StandInPack::mount();
    // The shard's id comes from the first hero in the roster, so HEROES must not be empty; the
    // save, the order items and my orders all have to use this same id.
    const std::string shard = "shard_" + std::string(data::TeamRoster::HEROES.front().id);
    net.sign_in_as("u1");
    json save = {{"player", {{"gold", 125000}, {"gems", 48250}, {"premium", true}}},
                 {"items", {{"torlite", 40}, {"enchant_stone", 1500}, {shard, 12}}}};
    net.backend().equipment = json::array(
        {{{"id", "g1"}, {"slot", "ring"}, {"rarity", 3}, {"tier", 2}, {"upgrade", 9}, {"enchant_exp", 2400}, {"enchant_level", 15},
          {"rows", {{{"open", true}, {"stat", "crit"}, {"value", 4}}, {{"open", true}, {"stat", "hp"}, {"value", 3}},
                    {{"open", true}, {"stat", "spd"}, {"value", 2}}, {{"open", false}}}}},
         {{"id", "g2"}, {"slot", "weapon"}, {"weapon_type", "staff"}, {"rarity", 4}, {"tier", 1}, {"upgrade", 3}},
         {{"id", "g3"}, {"slot", "helm"}, {"rarity", 1}, {"tier", 3}},
         {{"id", "g4"}, {"slot", "armor"}, {"rarity", 2}, {"tier", 1}, {"market_state", "listed"}}});
    net.backend().equipment_loaded = true;
    net.server.on("POST", rpc("get_capacity"), FakeReply::json(200, {{"bag_cap", 500}, {"hero_cap", 200}}));
    net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, net.backend().equipment));
    net.server.on("POST", rpc("market_browse"), FakeReply::json(200, {{"rows", json::array()}, {"total", 0}}));
    net.server.on("POST", rpc("market_order_items"),
                  FakeReply::json(200, json::array({{{"item_id", "enchant_stone"}, {"floor", 41.5}, {"last", 40}, {"best_bid", 38}},
                                                    {{"item_id", "torlite"}, {"floor", 120}, {"last", nullptr}, {"best_bid", nullptr}},
                                                    {{"item_id", shard}, {"floor", nullptr}, {"last", 950}, {"best_bid", 900}}})));
    // One book answers for whichever item is asked about; its floor, last price and top bid are
    // those of enchant_stone in the list above.
    net.server.on("POST", rpc("market_order_book"),
                  FakeReply::json(200, {{"floor", 41.5}, {"last", 40},
                                        {"bids", {{{"id", "o1"}, {"price", 38}, {"left", 120}, {"buyer_name", "Somchai Wongsawat"}},
                                                  {{"id", "o2"}, {"price", 36}, {"left", 40}, {"mine", true}},
                                                  {{"id", "o3"}, {"price", 30}, {"left", 999}, {"buyer_name", "Ariya"}}}}}));
    // The totals agree with the rows: o2 has 12 - 4 = 8 to claim, o5 has 10 - 0 = 10 and o6 has
    // none, which makes claimable 18, and only o2 is still active.
    net.server.on("POST", rpc("market_my_orders"),
                  FakeReply::json(200, {{"orders", {{{"id", "o2"}, {"item_id", "enchant_stone"}, {"qty", 40}, {"filled", 12}, {"claimed", 4},
                                                     {"price", 36}, {"expires_at", "2030-01-03T08:00:00Z"}},
                                                    {{"id", "o5"}, {"item_id", "torlite"}, {"qty", 10}, {"filled", 10}, {"claimed", 0},
                                                     {"price", 125}, {"status", "done"}},
                                                    {{"id", "o6"}, {"item_id", shard}, {"qty", 5}, {"filled", 0}, {"claimed", 0},
                                                     {"price", 900}, {"status", "expired"}}}},
                                        {"active", 1}, {"max", 10}, {"claimable", 18}}));
    net.server.on("POST", rpc("market_stats"), FakeReply::json(200, {{"floor", 1450}, {"avg_7d", 1520.4}, {"last", 37.6}}));
    // Each state is the buttons pressed in turn, every press after the answers of the one before.
    auto presses = [&net, save](std::vector<std::string> names, bool premium = true) {
      // The names and the save are copied in because this function runs after presses has
      // returned; net outlives it and is held by reference. It is mutable since it writes to its
      // own copy of the save.
      return [&net, save, names, premium](MarketPage* page, const std::function<void()>& settle) mutable {
        // Set on each run, true as well as false: after sell_gate in English comes orders in Thai,
        // which would otherwise keep the save without premium.
        save["player"]["premium"] = premium;
        net.backend().set_save(save);
        for (const std::string& name : names) {
          for (auto* n : page->find_children(name))
            if (auto* b = dynamic_cast<ui::BaseButton*>(n); b && b->is_visible_in_tree()) {
              // Emits the signal directly, with no pointer involved, and then leaves the loop,
              // since the node list was gathered before the press and the press may change the
              // tree.
              b->pressed.emit();
              break;
            }
          settle();
        }
      };
    };
    // The first page opens and settles before its state's function runs, so a save has to be in
    // place by then.
    net.backend().set_save(save);
    const std::vector<test::MarketShot> states = {
        {"orders", presses({"Tab_orders"})},
        {"orders_item", presses({"Tab_orders", "OrderItemRow*"})},
        {"orders_fill", presses({"Tab_orders", "OrderItemRow*", "BidSell"})},
        {"orders_mine", presses({"Tab_orders", "OrdSub_mine"})},
        {"sell_hint", presses({"Sub_sell"})},
        {"sell_gear", presses({"Sub_sell", "SellPiece_g1", "SellChip"})},
        {"sell_material", presses({"Sub_sell", "Right_material", "SellMat_enchant_stone"})},
        {"sell_gate", presses({"Sub_sell", "SellPiece_g2"}, false)},
    };
    // No tab is passed, so each state begins with its own Tab_ or Sub_ button. Eight states in two
    // languages give 16 pictures, such as market_orders_orders_fill_th_1152x648.png.
    shoot_states(net, w, h, "market_orders_", states);
  }
};

TEST_F(MarketOrdersGl, ReferenceSize) { shoot(1152, 648); }

TEST_F(MarketOrdersGl, WideWindow) { shoot(1600, 900); }

}  // namespace
