/*
 * Reaches the statistics by text key and converts them to and from JSON. `index_of` finds a key's
 * position in `KEYS`, and the member pointer at the same position in `FIELDS` leads to the value.
 * A new statistic therefore needs its key and its pointer at the same place in both arrays, or
 * keys would read the wrong field.
 */
#include "data/stat_block.hpp"

namespace torlune::data {
namespace {
// Fields in the order of KEYS.
constexpr std::array<double StatBlock::*, 15> FIELDS{
    &StatBlock::hp,         &StatBlock::spd,      &StatBlock::p_atk,      &StatBlock::m_atk,
    &StatBlock::pen,        &StatBlock::crit,     &StatBlock::crit_dmg,   &StatBlock::hit,
    &StatBlock::debuff_hit, &StatBlock::p_def,    &StatBlock::m_def,      &StatBlock::crit_resis,
    &StatBlock::crit_def,   &StatBlock::free,     &StatBlock::debuff_resis};
}  // namespace

int StatBlock::index_of(std::string_view key) {
  for (size_t i = 0; i < KEYS.size(); ++i) {
    if (KEYS[i] == key) return static_cast<int>(i);
  }
  return -1;
}

double* StatBlock::field(std::string_view key) {
  int i = index_of(key);
  // "p_atk" is at index 2, so the result points at this block's `p_atk`; it is valid only as long
  // as the block lives.
  return i < 0 ? nullptr : &(this->*FIELDS[static_cast<size_t>(i)]);
}

const double* StatBlock::field(std::string_view key) const {
  int i = index_of(key);
  return i < 0 ? nullptr : &(this->*FIELDS[static_cast<size_t>(i)]);
}

double StatBlock::get(std::string_view key, double def) const {
  // The default stands for an unknown key only; a known field holding 0 returns 0.
  const double* f = field(key);
  return f ? *f : def;
}

bool StatBlock::set(std::string_view key, double value) {
  double* f = field(key);
  if (!f) return false;
  *f = value;
  return true;
}

bool StatBlock::add(std::string_view key, double amount) {
  double* f = field(key);
  if (!f) return false;
  *f += amount;
  return true;
}

json StatBlock::to_json() const {
  json out = json::object();
  for (size_t i = 0; i < KEYS.size(); ++i) out[std::string(KEYS[i])] = this->*FIELDS[i];
  return out;
}

StatBlock StatBlock::from_json(const json& record) {
  StatBlock s;
  // Walks the keys rather than the record, so extra entries in the record are ignored.
  for (size_t i = 0; i < KEYS.size(); ++i) s.*FIELDS[i] = core::num(record, KEYS[i], 0.0);
  return s;
}

}  // namespace torlune::data
