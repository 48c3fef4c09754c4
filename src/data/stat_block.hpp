#pragma once
// The fifteen derived fighting statistics of a hero or monster, under the shared stat keys.
// Plain named fields for speed, plus access by key for code that walks stats by name
// (gear rows, power weights, monster tuning tables).
#include <array>
#include <string_view>

#include "core/json.hpp"

namespace torlune::data {

struct StatBlock {
  double hp = 0.0;            // maximum health
  double spd = 0.0;           // speed (fills the active-time bar)
  double p_atk = 0.0;         // physical attack
  double m_atk = 0.0;         // magic attack
  double pen = 0.0;           // penetration
  double crit = 0.0;          // critical chance points
  double crit_dmg = 0.0;      // critical damage in percent (200 = double damage)
  double hit = 0.0;           // accuracy
  double debuff_hit = 0.0;    // debuff accuracy
  double p_def = 0.0;         // physical defence
  double m_def = 0.0;         // magic defence
  double crit_resis = 0.0;    // resistance to being critically hit
  double crit_def = 0.0;      // reduction of critical damage taken
  double free = 0.0;          // evasion
  double debuff_resis = 0.0;  // debuff resistance

  // The fifteen keys in a fixed order.
  static constexpr std::array<std::string_view, 15> KEYS{
      "hp",  "spd",        "p_atk", "m_atk", "pen",        "crit",     "crit_dmg",    "hit",
      "debuff_hit", "p_def", "m_def", "crit_resis", "crit_def", "free", "debuff_resis"};

  static bool is_key(std::string_view key) { return index_of(key) >= 0; }
  // Position of a key in KEYS, -1 for another text.
  static int index_of(std::string_view key);

  // The field of a key; nullptr for a text that is not one of the fifteen keys.
  double* field(std::string_view key);
  const double* field(std::string_view key) const;
  // The value of a key, `def` for an unknown key.
  double get(std::string_view key, double def = 0.0) const;
  // Sets a key; false (and nothing changed) for an unknown key.
  bool set(std::string_view key, double value);
  // Adds to a key; false for an unknown key.
  bool add(std::string_view key, double amount);

  // {"hp": ..., ...} with all fifteen keys.
  json to_json() const;
  // Reads the known keys of a record (coerced to numbers); missing keys stay 0.
  static StatBlock from_json(const json& record);

  bool operator==(const StatBlock&) const = default;
};

}  // namespace torlune::data
