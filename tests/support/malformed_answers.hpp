#pragma once
// Server answers that are valid JSON but not what a reader expects, for tests that run code
// through them: a map whose usual fields all hold values of the wrong kind, and one whose
// numbers are far beyond any real amount.
#include "core/json.hpp"

namespace torlune::test {

// The field names answers use, each given (in turn) a word, a list of junk, a map, a huge
// negative number, a very long text or a flag.
inline json wrong_kinds_map() {
  json m = json::object();
  const char* keys[] = {"ok",       "error",    "data",       "gold",     "gems",      "items",     "rewards",
                        "results",  "player",   "heroes",     "copies",   "gear",      "pity",      "rank",
                        "me",       "top",      "list",       "rows",     "id",        "count",     "shards",
                        "minutes",  "total",    "stamina",    "level",    "exp",       "stars",     "stages",
                        "guild",    "members",  "messages",   "mail",     "price",     "amount",    "currency",
                        "products", "claimed",  "day",        "days",     "today",     "tier",      "next_seconds",
                        "game_id",  "name",     "avatar",     "value",    "updated",   "notice",    "success",
                        "from",     "to",       "chance",     "spent",    "sold",      "gained",    "improved",
                        "refilled", "expires_at", "party",    "invites",  "friends",   "incoming",  "outgoing",
                        "requests", "invitees", "code",       "can_bind", "days_left", "banners",   "offers",
                        "listings", "orders",   "history",    "hero",     "slots",     "stock",     "boss",
                        "hp",       "damage",   "entries",    "in_party", "leader",    "max",       "counted",
                        "bonus",    "online_seconds", "online_claimed", "floor", "best", "season", "opponents",
                        "teams"};
  int i = 0;
  for (const char* k : keys) {
    switch (i++ % 6) {
      case 0: m[k] = "not a number"; break;
      case 1: m[k] = json::array({json::object(), nullptr, "x", -1}); break;
      case 2: m[k] = json::object({{"nested", json::array()}}); break;
      case 3: m[k] = -1e300; break;
      case 4: m[k] = std::string(5000, 'W'); break;
      default: m[k] = true; break;
    }
  }
  return m;
}

// An answer that says it worked whose every usual field holds a list of numbers, nulls and
// texts where maps are expected, and whose maps hold such lists under their usual names too.
inline json junk_lists_map() {
  const json junk = json::array({1, nullptr, "x", 2.5, true});
  json m = wrong_kinds_map();
  for (auto& [k, v] : m.items()) v = junk;
  json inner = m;
  m["ok"] = true;
  m["data"] = inner;
  m["player"] = inner;
  return m;
}

// An answer that says it worked, with amounts no reader can hold.
inline json huge_numbers_map() {
  json m = json::object();
  for (const char* k : {"gold", "gems", "stamina", "count", "total", "shards", "minutes", "level", "rank", "value",
                        "today", "price", "amount", "hp", "damage", "next_seconds", "days_left", "online_seconds",
                        "floor", "best", "max", "counted", "game_id", "spent", "sold", "day", "tier"})
    m[k] = 1e300;
  m["ok"] = true;
  m["data"] = json::object({{"gold", -9.2e18}, {"count", 18446744073709551615ull}, {"level", -9.2e18}, {"items", json::object()}});
  m["items"] = json::object({{"torlite", 1e300}, {"gems", "12abc"}});
  m["claimed"] = json::array({1e300, -5, 40000000000});
  m["results"] = json::array({json::object({{"hero", 123}, {"rarity", "x"}}), "text", nullptr});
  return m;
}

}  // namespace torlune::test
