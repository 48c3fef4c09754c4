/*
 * Holds the result of the last fight until someone collects it, and builds the rows and texts that
 * present it. The pending report lives in shared static state in one of two forms, a typed record
 * or ready JSON, and `_record_held` tells which one counts. fill_pending and set_pending store a
 * report, pending reads it and leaves it there, and take hands it over and empties the store.
 */
#include "battle/battle_report.hpp"

#include <algorithm>
#include <cstdlib>

#include "battle/battle_unit.hpp"
#include "battle/hero_identity.hpp"

namespace torlune::battle {

json BattleReportRecord::to_json() const {
  // Filled field by field in key order, each appended to the object (an initializer list would
  // build every pair as a small array first).
  json out = json::object();
  json::object_t& fields = out.get_ref<json::object_t&>();
  fields.reserve(16);
  // Appends without looking for an existing key, so each key must be added only once.
  auto add = [&fields](const char* key, json value) { fields.emplace_back(key, std::move(value)); };
  add("boss", boss);
  add("boss_level", boss_level);
  add("damage", damage);
  add("enemy_hp", enemy_hp);
  add("fallen", fallen);
  add("hard", hard);
  add("hero_turns", hero_turns);
  add("rounds", rounds);
  add("seed", seed);
  add("stage", stage);
  add("team", team);
  add("turns", turns);
  add("v", v);
  add("wall_ms", wall_ms);
  add("waves", waves);
  add("wb_log", wb_log);
  return out;
}

void BattleReportRecord::clear() {
  v = 1;
  stage.clear();
  seed = 0;
  wall_ms = 0;
  turns = 0;
  hero_turns = 0;
  damage = 0;
  enemy_hp = 0;
  waves = 0;
  fallen = 0;
  hard = false;
  team.clear();
  rounds = 0;
  // Clearing an array keeps it an array, but clearing a value of another type would keep that
  // type, so anything else is replaced.
  if (wb_log.is_array()) wb_log.clear();
  else wb_log = json::array();
  boss.clear();
  boss_level = 0;
}

// The caller fills the returned record before anyone reads the report. Once pending has converted
// it, later writes through this reference no longer show.
BattleReportRecord& BattleReport::fill_pending() {
  _record.clear();
  _record_held = true;
  return _record;
}

const json& BattleReport::pending() {
  // The conversion is put off until the first read and done once; further calls return the same
  // JSON.
  if (_record_held) {
    _map = _record.to_json();
    _record_held = false;
  }
  return _map;
}

void BattleReport::set_pending(json report) {
  _record_held = false;
  _map = std::move(report);
}

json BattleReport::take() {
  if (_record_held) {
    _record_held = false;
    _map = json::object();
    return _record.to_json();
  }
  // With nothing stored the answer is a null value, not an empty object, so a second take in a row
  // returns null.
  json out = _map.is_object() && !_map.empty() ? std::move(_map) : json();
  _map = json::object();
  return out;
}

int BattleReport::stars(bool won, int fallen) {
  if (!won) return 0;
  if (fallen <= 0) return 3;
  return fallen == 1 ? 2 : 1;
}

std::vector<json> BattleReport::hero_rows(std::span<BattleUnit* const> squad,
                                          const std::vector<data::HeroLoadout>& loadouts) {
  std::vector<json> rows;
  int best = -1;
  double best_score = 0.0;
  for (const BattleUnit* u : squad) {
    if (u == nullptr) continue;
    // A hero without a matching loadout is listed at level 1.
    int level = 1;
    for (const data::HeroLoadout& l : loadouts) {
      if (l.hero_id == u->hero_data.hero_id) {
        level = l.level;
        break;
      }
    }
    rows.push_back({{"hero_id", u->hero_data.hero_id},
                    {"level", level},
                    {"dealt", u->damage_dealt_total},
                    {"taken", u->damage_taken_total},
                    {"healed", u->heal_done_total}});
    // Damage taken counts for less than a third: 1000 dealt, 200 healed and 500 taken score 1350.
    const double score = static_cast<double>(u->damage_dealt_total + u->heal_done_total) +
                         0.3 * static_cast<double>(u->damage_taken_total);
    // The first hero is accepted whatever the score, so a squad that did nothing still has an MVP.
    // On a tie the earlier hero stays.
    if (best < 0 || score > best_score) {
      best = static_cast<int>(rows.size()) - 1;
      best_score = score;
    }
  }
  // The mark waits until all scores are known. `best` counts rows and not squad places, as empty
  // places were skipped.
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) rows[static_cast<size_t>(i)]["mvp"] = i == best;
  return rows;
}

std::vector<json> BattleReport::enemy_rows(std::span<BattleUnit* const> squad) {
  std::vector<const BattleUnit*> order;
  for (const BattleUnit* u : squad) {
    if (u != nullptr) order.push_back(u);
  }
  // The stable sort keeps squad order among equal totals, so the list does not change between
  // runs.
  std::stable_sort(order.begin(), order.end(), [](const BattleUnit* a, const BattleUnit* b) {
    return a->damage_dealt_total + a->heal_done_total > b->damage_dealt_total + b->heal_done_total;
  });
  if (order.size() > 6) order.resize(6);
  std::vector<json> rows;
  for (const BattleUnit* u : order) {
    // The list is still empty when the first row is built, so only the top enemy gets the MVP
    // mark.
    rows.push_back({{"hero_id", u->hero_data.hero_id},
                    {"monster", true},
                    {"name", std::string(HeroIdentity::short_name(u->hero_data.hero_name))},
                    {"count", 1},
                    {"dealt", u->damage_dealt_total},
                    {"taken", u->damage_taken_total},
                    {"healed", u->heal_done_total},
                    {"mvp", rows.empty()}});
  }
  return rows;
}

std::string BattleReport::thousands(std::int64_t value) {
  // The magnitude as unsigned, so the smallest 64-bit value has one too.
  const std::uint64_t magnitude =
      value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 becomes 1,234,567.
    // The test on i stops 123456 from starting with one.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[static_cast<size_t>(i)]);
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace torlune::battle
