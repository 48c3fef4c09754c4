#pragma once
// A player with private offers both ways, friends, gear and tradeable materials, as the server
// would answer it, for pictures and the screen gallery of the market's Private tab.
#include <ctime>
#include <string>

#include "backend_net.hpp"
#include "core/clock.hpp"
#include "core/json.hpp"
#include "data/team_roster.hpp"

namespace torlune::test::market_offers_samples {

inline json piece(const std::string& id, const char* slot, int rarity, int tier, int upgrade) {
  return {{"id", id},          {"slot", slot},         {"rarity", rarity},
          {"tier", tier},      {"upgrade", upgrade},   {"enchant_exp", 400},
          {"weapon_type", std::string(slot) == "weapon" ? "sword" : ""},
          {"rows", {{{"open", true}, {"stat", "hp"}, {"value", 4}}, {{"open", true}, {"stat", "crit"}, {"value", 3}}, {{"open", false}}}}};
}

// A date-time text of the server's form for a Unix time.
inline std::string at(std::int64_t unix_seconds) {
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[32];
  std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%S+00:00", &tm);
  return out;
}

// The offers answer: two offers end in 20 h 40 min, one in 20 min.
inline json offers() {
  const std::int64_t now = core::unix_seconds();
  const std::string ends = at(now + 20 * 3600 + 40 * 60 + 30), soon = at(now + 20 * 60 + 30);
  return {{"incoming",
           {{{"id", "A"}, {"item", piece("pa", "weapon", 4, 3, 15)}, {"gold", 1250000}, {"from", "Somchai the Brave"}, {"expires_at", ends}},
            {{"id", "B"}, {"item", {{"item_id", "torlite"}, {"qty", 25}}}, {"gold", 9000}, {"from", "Pim"}, {"expires_at", soon}}}},
          {"outgoing", {{{"id", "C"}, {"item", piece("pc", "ring", 2, 1, 3)}, {"gold", 4500}, {"to", "Nok"}, {"expires_at", ends}}}},
          {"sent_today", 1},
          {"limit", 5}};
}

inline json friends() {
  return {{"friends",
           {{{"game_id", 1042}, {"name", "Nok"}}, {{"game_id", 88123}, {"name", "Somchai the Brave"}}, {{"game_id", 5}, {"name", "Pim"}}}}};
}

inline json gear() {
  json list = json::array();
  const char* slots[] = {"weapon", "helm", "armor", "necklace", "ring", "glove", "shoe"};
  for (int i = 0; i < 7; ++i) list.push_back(piece("g" + std::to_string(i), slots[i], 1 + i % 4, 1 + i % 3, (i * 4) % 21));
  return list;
}

inline json items() {
  return {{"torlite", 40}, {"enchant_stone", 12}, {"shard_" + std::string(data::TeamRoster::HEROES.front().id), 30}};
}

// Serves the Private tab to a signed-in player.
inline void serve(BackendNet& net) {
  net.server.on("POST", rpc("get_capacity"), FakeReply::json(200, {{"bag_cap", 500}, {"hero_cap", 200}}));
  net.server.on("POST", rpc("market_browse"), FakeReply::json(200, {{"rows", json::array()}, {"total", 0}}));
  net.server.on("POST", rpc("get_friends"), FakeReply::json(200, friends()));
  net.server.on("POST", rpc("private_my_offers"), FakeReply::json(200, offers()));
  net.backend().equipment = gear();
  net.backend().equipment_loaded = true;
}

}  // namespace torlune::test::market_offers_samples
