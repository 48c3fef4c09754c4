/*
 * Builds fixed JSON replies for the shop screens: the product list, the bank details for a top-up,
 * a stamina price quote and Clover's two shelves. The functions share no state and return by
 * value, so they can be called in any order and a test may alter its copy freely. Only clover()
 * takes input, the hero name that ends the shard item ids.
 */
#pragma once
// A full shop as the server would answer it, for pictures and the screen gallery: products of
// every tab, a bank account for the slip top-up, and Clover's two shelves.
#include "core/json.hpp"

namespace torlune::test::shops_samples {

inline json shop() {
  json products = json::array();
  const struct {
    const char* id;
    const char* category;
    int price;
    // Null for products without an item. The loop turns it into JSON null by hand, since a string
    // cannot be built from a null pointer.
    const char* item;
  } rows[] = {{"soul_fragment", "summon", 100, "soul_fragment"}, {"soul_crystal", "summon", 300, "soul_crystal"},
              {"torlite_radiant", "material", 80, "torlite_radiant"}, {"divezi_radiant", "material", 120, "divezi_radiant"},
              {"reforge_crystal", "material", 150, "reforge_crystal"}, {"gold_100k", "gold", 50, nullptr},
              {"gold_10m", "gold", 3000, nullptr}, {"ruby_150", "ruby", 60, nullptr}, {"ruby_1500", "ruby", 600, nullptr},
              {"bag_expand", "other", 500, nullptr}, {"a_very_long_unknown_product_id", "other", 1, nullptr}};
  for (const auto& r : rows)
    products.push_back({{"id", r.id}, {"category", r.category}, {"price_gems", r.price},
                        {"item_id", r.item ? json(r.item) : json(nullptr)}});
  return {{"products", products},
          {"topup_first", {35, 1000}},
          {"pass", {{"price", 1990}, {"days", 30}, {"daily_gems", 50}, {"claimed_today", false}}}};
}

inline json topup_info() {
  return {{"enabled", true},
          {"packages", {35, 99, 199, 349, 500, 1000, 2000, 5000}},
          {"bank", "Siam Commercial Bank"},
          {"account_name", "Torlune Games Co., Ltd."},
          {"account_no", "123-4-56789-0"},
          {"max_age_hours", 24}};
}

inline json stamina_quote() {
  // The gem numbers agree with each other: 14 left and 6 bought make the maximum of 20.
  return {{"currency", "gold"}, {"price", 20000},   {"amount", 120},  {"ladder_left", 4},
          {"gem_price", 150},   {"gem_left", 14},   {"gem_bought", 6}, {"gem_max", 20}};
}

inline json clover(const std::string& shard_hero) {
  json ruby = json::array(), shards = json::array();
  const char* items[] = {"gold", "soul_fragment", "torlite_radiant", "divezi_radiant", "reforge_crystal", "soul_crystal",
                         "gold", "enchant_stone"};
  // The bound must match the eight entries of items. Slot 2, for example, holds 3 pieces at 40 +
  // 15 * 2 = 70 and is the one already bought.
  for (int i = 0; i < 8; ++i)
    ruby.push_back({{"slot", i}, {"item_id", items[i]}, {"qty", i == 0 ? 50000 : 1 + i}, {"price", 40 + 15 * i}, {"bought", i == 2}});
  // Quantities run 5, 10, 15, with the middle slot bought, so both states show on this shelf too.
  for (int i = 0; i < 3; ++i)
    shards.push_back({{"slot", i}, {"item_id", "shard_" + shard_hero}, {"qty", 5 * (i + 1)}, {"price", 2}, {"bought", i == 1}});
  return {{"next_seconds", 2520}, {"rubies", 1840},      {"refreshes", 1},          {"refreshes_shards", 0},
          {"refresh_max", 3},     {"refresh_cost", 50},  {"refresh_cost_shards", 80}, {"ruby", ruby},
          {"shards", shards}};
}

}  // namespace torlune::test::shops_samples
