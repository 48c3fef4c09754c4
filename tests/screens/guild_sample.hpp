/*
 * Builds fixed JSON replies for the guild pages and registers them with the fake server. A caller
 * picks the guild's state, as a member or outside a guild, and passes it to serve, which adds the
 * list, requests, log and shop itself. The samples must agree with each other: the guild's level 4
 * and its 3450 points appear in both the state and the shop, and its two applications match the
 * two join requests. Change such a value in one place and the others need the same change.
 */
#pragma once
// A guild as the gallery and the screenshots show it: its state seen by its leader, the guild
// list, the join requests, the log and the shop, served by the fake backend.
#include <string>

#include "backend_net.hpp"
#include "core/clock.hpp"
#include "core/json.hpp"

namespace torlune::test::guild_sample {

// The viewer is Mira, the first member, so role is used for that entry and for my_role. The second
// member balances it: with role 2 Aiden Fan gets 1, while with role 0 or 1 Aiden Fan gets 2, so
// one member holds role 2 in each case.
inline json state(int role = 2) {
  json members = json::array();
  const char* names[] = {"Mira", "Aiden Fan", "Lumi", "Orrin", "Vesper", "Raina"};
  const char* avatars[] = {"mira", "aiden", "lumi", "orrin", "vesper", "raina"};
  for (int i = 0; i < 6; ++i)
    members.push_back({{"game_id", 77 + i},
                       {"name", names[i]},
                       {"role", i == 0 ? role : i == 1 ? (role == 2 ? 1 : 2) : 0},
                       {"avatar", avatars[i]},
                       {"level", 40 - i * 3},
                       {"online", i % 3 == 0},
                       {"seen_minutes", i * 95},
                       {"contributed", 12500 - i * 1700},
                       {"checked_in", i % 2 == 0}});
  return {{"in_guild", true},   {"name", "Silver Owls"},   {"level", 4},        {"exp", 1320},          {"need", 2400},
          {"active", 5},        {"gate", 6},               {"emblem", 6},       {"my_role", role},      {"applications", 2},
          {"points", 3450},     {"checked_in", false},     {"donations_left", 2}, {"stamina_bonus", 20}, {"power_bonus", 0.01},
          {"slots", 20},        {"join_mode", 1},          {"min_level", 10},   {"members", members},
          {"notice", "Check in every day! Boss practice on Saturday evening."}};
}

// The applied id g2 has to be one that guild_list offers, here ember crown.
inline json outside() { return {{"in_guild", false}, {"points", 420}, {"wait_seconds", 5400}, {"applied", {"g2"}}}; }

// The three entries cover join modes 0, 1 and 2; g3 is also full, with 15 members in 15 slots.
inline json guild_list() {
  return json::array({
      {{"id", "g1"}, {"name", "Silver Owls"}, {"level", 4}, {"members", 6}, {"slots", 20}, {"join_mode", 0}, {"leader", "Mira"}, {"emblem", 6},
       {"notice", "Friendly guild, daily check-in"}},
      {{"id", "g2"}, {"name", "ember crown"}, {"level", 9}, {"members", 18}, {"slots", 25}, {"join_mode", 1}, {"leader", "Kane"}, {"emblem", 1},
       {"min_level", 25}},
      {{"id", "g3"}, {"name", "Night Garden"}, {"level", 2}, {"members", 15}, {"slots", 15}, {"join_mode", 2}, {"leader", "Yui"}, {"emblem", 8}},
  });
}

inline json requests() {
  return json::array({{{"id", 31}, {"game_id", 900123}, {"name", "Dee"}, {"level", 18}, {"avatar", "lumi"}},
                      {{"id", 32}, {"game_id", 900456}, {"name", "Kasem"}, {"level", 27}, {"avatar", "orrin"}}});
}

// Times are counted back from one clock reading, so the ages stay the same on any day: 600 is ten
// minutes ago and 90000 is 25 hours. Entries run from newest to oldest.
inline json log() {
  const long long now = core::unix_seconds();
  return json::array({{{"kind", "level"}, {"amount", 4}, {"at", now - 600}},
                      {{"kind", "donate"}, {"actor", "Lumi"}, {"target", "gems"}, {"amount", 100}, {"at", now - 4000}},
                      {{"kind", "join"}, {"actor", "Raina"}, {"at", now - 90000}},
                      {{"kind", "role"}, {"actor", "Aiden Fan"}, {"amount", 1}, {"at", now - 200000}},
                      {{"kind", "create"}, {"actor", "Mira"}, {"at", now - 900000}}});
}

// The products cover different states: p1 partly bought, p2 with no bought count, p3 used up at 3
// of 3, and p4 asking for guild level 6 while the guild has 4.
inline json shop() {
  return {{"points", 3450},
          {"guild_level", 4},
          {"reset_seconds", 3 * 86400 + 5 * 3600},
          {"heroes", {"mira", "lumi", "aiden"}},
          {"products", json::array({
                           {{"id", "p1"}, {"item_id", "gold"}, {"qty", 50000}, {"price", 200}, {"weekly", 5}, {"bought", 1}},
                           {{"id", "p2"}, {"item_id", "hero_shard"}, {"qty", 10}, {"price", 800}, {"weekly", 2}},
                           {{"id", "p3"}, {"item_id", "enchant_stone"}, {"qty", 3}, {"price", 300}, {"weekly", 3}, {"bought", 3}},
                           {{"id", "p4"}, {"item_id", "soul_crystal"}, {"qty", 1}, {"price", 1500}, {"weekly", 1}, {"guild_level", 6}},
                       })}};
}

// Serves every guild call the pages read, for the state given.
inline void serve(BackendNet& net, const json& guild) {
  // The backend's own copy and the guild_get reply are the same JSON, so a page sees one guild
  // before and after it asks.
  net.backend().guild = guild;
  net.server.on("POST", rpc("guild_get"), FakeReply::json(200, guild));
  net.server.on("POST", rpc("guild_list"), FakeReply::json(200, guild_list()));
  net.server.on("POST", rpc("guild_applications"), FakeReply::json(200, requests()));
  net.server.on("POST", rpc("guild_log_get"), FakeReply::json(200, log()));
  net.server.on("POST", rpc("guild_shop_get"), FakeReply::json(200, shop()));
}

// The pages in the order the gallery and the screenshots visit them.
inline const char* const PAGES[] = {"main", "members", "requests", "shop", "boss", "log", "settings"};

}  // namespace torlune::test::guild_sample
