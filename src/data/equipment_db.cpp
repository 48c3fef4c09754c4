/*
 * Makes, cleans, measures and prices gear pieces, and adds worn gear to a hero's statistics. A
 * piece keeps its `rolls`, and `reveal` copies those its enchant level has reached into `rows`,
 * the list that effects and stars are read from. Lists go through `normalize`, which bounds the
 * numbers and leaves one piece per slot on each wearer, before `apply_gear` sums main values,
 * milestones and open rows into the hero record. Many value and forge methods clamp again before
 * indexing a table, so they also take a piece that hasn't been normalised.
 */
#include "data/equipment_db.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include "core/clock.hpp"
#include "core/rng.hpp"
#include "core/text_util.hpp"
#include "data/equipment_db_table.hpp"
#include "data/hero_data.hpp"
#include "data/table_lookup.hpp"
#include "services/game_terms.hpp"

namespace torlune::data {
namespace {

using namespace gear_table;

// Takes 64 bits so that a number too large for int is bounded before it is narrowed, not after.
int clamp_int(std::int64_t v, int lo, int hi) {
  return static_cast<int>(std::clamp<std::int64_t>(v, lo, hi));
}

// The position also picks the text in `slot_name`, so SLOTS and the start of SLOT_TEXTS must keep
// one order.
int slot_index(std::string_view slot) {
  for (int i = 0; i < EquipmentDB::SLOT_COUNT; ++i) {
    if (EquipmentDB::SLOTS[static_cast<size_t>(i)] == slot) return i;
  }
  return -1;
}

bool is_percent_sub(std::string_view stat) {
  return std::find(EquipmentDB::PERCENT_SUBS.begin(), EquipmentDB::PERCENT_SUBS.end(), stat) !=
         EquipmentDB::PERCENT_SUBS.end();
}

// The kind a weapon's type stands for wherever it matters: anything but "staff" is a sword.
std::string_view weapon_kind(std::string_view weapon_type) {
  return weapon_type == "staff" ? "staff" : "sword";
}

// "%s" of a real shown as a whole number within 0.05 of one, else with one decimal.
std::string short_number(double v) {
  char buf[48];
  const double whole = std::round(v);
  // 1.96 is shown as "2", where one decimal would give "2.0"; 12.5 stays "12.5".
  if (std::fabs(v - whole) < 0.05) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(whole));
  } else {
    std::snprintf(buf, sizeof buf, "%.1f", v);
  }
  return buf;
}

std::string format1(std::string_view pattern, std::string_view a) {
  std::string out;
  const auto at = pattern.find("%s");
  // Without a "%s" the whole pattern is copied and the argument simply follows it.
  out.append(pattern.substr(0, at));
  out.append(a);
  if (at != std::string_view::npos) out.append(pattern.substr(at + 2));
  return out;
}

// The device clock in microseconds for a new piece's id, never the same twice in a run: pieces
// made in one microsecond (several fuses in a row) would otherwise share an id.
long long unique_stamp_us() {
  static std::mutex guard;
  static long long last = 0;
  const std::lock_guard lock(guard);
  // When the clock stands still or steps back, `last + 1` is the larger and keeps the stamps
  // rising.
  last = std::max(last + 1, static_cast<long long>(std::llround(core::unix_time() * 1e6)));
  return last;
}

}  // namespace

// ---- GearPiece record ----

GearPiece GearPiece::from_json(const json& j) {
  GearPiece p;
  p.id = core::text(j, "id");
  p.slot = core::text(j, "slot");
  p.weapon_type = core::text(j, "weapon_type");
  // These wide bounds merely make the number fit an int; the game's own ranges are applied by
  // `normalize`.
  p.tier = clamp_int(core::integer(j, "tier", 1), -1000000, 1000000);
  p.rarity = clamp_int(core::integer(j, "rarity", 1), -1000000, 1000000);
  p.upgrade = clamp_int(core::integer(j, "upgrade", 0), -1000000, 1000000);
  p.enchant_exp = clamp_int(core::integer(j, "enchant_exp", 0), -1000000000, 1000000000);
  p.locked = core::flag(j, "locked");
  p.equipped_hero = core::text(j, "equipped_hero");
  p.market_state = core::text(j, "market_state", "none");
  p.enchant_level = clamp_int(core::integer(j, "enchant_level", 0), -1000000, 1000000);
  for (const auto& r : core::array(j, "rolls")) {
    GearRoll roll;
    roll.stat = core::text(r, "stat");
    roll.value = clamp_int(core::integer(r, "value", 0), -1000000, 1000000);
    p.rolls.push_back(std::move(roll));
  }
  for (const auto& w : core::array(j, "wiped")) {
    // The fallback -1 is no valid row index, and `normalize` drops it.
    p.wiped.push_back(clamp_int(core::to_int(w, -1), -1, 1000000));
  }
  for (const auto& r : core::array(j, "rows")) {
    GearRow row;
    row.open = core::flag(r, "open");
    row.wiped = core::flag(r, "wiped");
    row.stat = core::text(r, "stat");
    // A missing value counts as the bottom of the statistic's range.
    const int lo = EquipmentDB::range_of(row.stat, 1).lo;
    row.value = clamp_int(core::integer(r, "value", lo), -1000000, 1000000);
    // A row without a tier takes the piece's, which has been read above.
    row.tier = clamp_int(core::integer(r, "tier", p.tier), -1000000, 1000000);
    p.rows.push_back(std::move(row));
  }
  return p;
}

json GearPiece::to_json() const {
  json j = json::object();
  j["id"] = id;
  j["slot"] = slot;
  j["weapon_type"] = weapon_type;
  j["tier"] = tier;
  j["rarity"] = rarity;
  j["upgrade"] = upgrade;
  j["enchant_exp"] = enchant_exp;
  j["locked"] = locked;
  j["equipped_hero"] = equipped_hero;
  j["market_state"] = market_state;
  j["enchant_level"] = enchant_level;
  json jr = json::array();
  for (const auto& r : rolls) jr.push_back({{"stat", r.stat}, {"value", r.value}});
  j["rolls"] = std::move(jr);
  j["wiped"] = wiped;
  json rs = json::array();
  for (const auto& r : rows) {
    json row = {{"open", r.open}, {"tier", r.tier}};
    // A closed row is written without statistic and value; `from_json` puts defaults in their
    // place when it reads the row back.
    if (r.open) {
      row["stat"] = r.stat;
      row["value"] = r.value;
    }
    if (r.wiped) row["wiped"] = true;
    rs.push_back(std::move(row));
  }
  j["rows"] = std::move(rs);
  return j;
}

// ---- Texts ----

std::string EquipmentDB::rarity_name(int rarity) {
  return tr(RARITY_TEXTS[static_cast<size_t>(std::clamp(rarity, 0, 4))]);
}

std::string EquipmentDB::slot_name(std::string_view slot) {
  int i = slot_index(slot);
  // Weapon kinds are not slots, so `slot_index` doesn't know them; their texts stand at 10 and 11.
  if (i < 0 && slot == "sword") i = 10;
  if (i < 0 && slot == "staff") i = 11;
  if (i >= 0) return tr(SLOT_TEXTS[static_cast<size_t>(i)]);
  return is_thai() ? std::string(slot) : core::title_case(slot);
}

std::string EquipmentDB::stat_name(std::string_view key) {
  const StatInfo* info = stat_info(key);
  return std::string(info ? info->name : key);
}

std::string EquipmentDB::title(const GearPiece& item) {
  // A weapon is titled by its kind, and one with an empty type reads as a sword.
  const std::string kind =
      item.slot == "weapon" ? slot_name(weapon_kind(item.weapon_type)) : slot_name(item.slot);
  const std::string rarity = rarity_name(item.rarity);
  // Thai names the thing first and its grade after it.
  return is_thai() ? kind + " " + rarity : rarity + " " + kind;
}

std::string EquipmentDB::tier_text(const GearPiece& item) {
  const auto name = TIER_NAMES[static_cast<size_t>(std::clamp(item.tier, 1, 5))];
  return format1(tr("Tier %s", "ขั้น %s"), name);
}

std::string EquipmentDB::sub_suffix(std::string_view stat) { return is_percent_sub(stat) ? "%" : ""; }

std::string EquipmentDB::sub_text(GearRow& row, int tier) {
  // This changes the caller's row: `sub_effect` takes its factor from the row's own tier, so a
  // tier given here has to be stored first. Zero or less keeps the row's tier.
  if (tier > 0) row.tier = tier;
  return stat_name(row.stat) + " +" + short_number(sub_effect(row)) + sub_suffix(row.stat);
}

std::string EquipmentDB::material_name(std::string_view item_id) { return services::item_name(item_id); }

std::string EquipmentDB::material_art(std::string_view item_id) {
  // Shards share one picture, so the file table isn't asked about them.
  if (item_id.starts_with("shard_")) return "assets/items/materials/hero_shard.png";
  const auto* m = find_by<MaterialFile>(MATERIAL_FILES, &MaterialFile::item, item_id);
  const std::string_view file = m ? m->file : item_id;
  // Ids reach here from the server and other players: only plain names become a file name.
  const bool plain = !file.empty() && std::all_of(file.begin(), file.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-';
  });
  // A slash or a dot is enough to get an empty path, so callers must be ready for one.
  if (!plain) return {};
  return "assets/items/materials/" + std::string(file) + ".png";
}

// ---- Tables ----

const StatInfo* EquipmentDB::stat_info(std::string_view key) {
  return find_by<StatInfo>(STATS, &StatInfo::key, key);
}

bool EquipmentDB::is_slot(std::string_view slot) { return slot_index(slot) >= 0; }

TierData EquipmentDB::tier_data(int tier) {
  // The tiers differ in their definitions but share one roll range. A flat row grows with tier
  // through `tier_factor` instead, when its effect is worked out.
  switch (tier) {
    case 2: return {TIER2_DEFS, TIER1_RANGE};
    case 3: return {TIER3_DEFS, TIER1_RANGE};
    default: return {TIER1_DEFS, TIER1_RANGE};
  }
}

const TierDef& EquipmentDB::def_for(const GearPiece& item) {
  const TierData data = tier_data(item.tier);
  const std::string_view slot = item.slot.empty() ? std::string_view("helm") : item.slot;
  // Weapons are defined under "sword" or "staff", not under the slot's name.
  const std::string_view id = slot == "weapon" ? weapon_kind(item.weapon_type) : slot;
  if (const TierDef* d = find_by(data.defs, &TierDef::id, id)) return *d;
  // Unknown slots never get this far once a list is normalised; measure them as a helm.
  const TierDef* helm = find_by(data.defs, &TierDef::id, "helm");
  return helm ? *helm : data.defs.front();
}

RollRange EquipmentDB::range_of(std::string_view stat, int tier) {
  const RollRange* r = find_by(tier_data(tier).range, &RollRange::stat, stat);
  // An unlisted statistic gets 1 to 5, so the clamps and the star count still have a range to work
  // with.
  return r ? *r : RollRange{stat, 1, 5};
}

int EquipmentDB::tier_factor(int tier) { return tier >= 3 ? 4 : tier == 2 ? 2 : 1; }
int EquipmentDB::tier_factor(const GearPiece& item) { return tier_factor(item.tier); }
double EquipmentDB::raw_mult(int tier) { return static_cast<double>(tier_factor(tier)); }

std::string_view EquipmentDB::hero_weapon(std::string_view hero_id) {
  const auto* h = find_by<HeroWeapon>(HERO_WEAPON, &HeroWeapon::hero, hero_id);
  // A hero who isn't listed carries a sword.
  return h ? h->kind : "sword";
}

bool EquipmentDB::fits(const GearPiece& item, std::string_view hero_id) {
  if (item.slot != "weapon") return true;
  return weapon_kind(item.weapon_type) == hero_weapon(hero_id);
}

// ---- Values ----

double EquipmentDB::sub_effect(const GearRow& row) {
  double v = static_cast<double>(row.value) * sub_scale;
  // Percent statistics are worth the same at each tier. With `sub_scale` at 1, a flat row of value
  // 3 on tier 3 gives 3 x 4 = 12. The row's tier must be right by now, which is what `stamp` sees
  // to.
  if (!is_percent_sub(row.stat)) v *= raw_mult(row.tier);
  return v;
}

std::vector<MainStat> EquipmentDB::main_stats(const GearPiece& item) {
  const TierDef& def = def_for(item);
  const int base = def.base[static_cast<size_t>(std::clamp(item.rarity, 1, 4) - 1)];
  // Growth is linear in the upgrade level: each level adds the same share of the base, not of the
  // value reached so far. Rounding happens once, at the end.
  const double value =
      base * main_scale * (1.0 + UPGRADE_GROWTH * growth_scale * std::clamp(item.upgrade, 0, UPGRADE_MAX));
  MainStat m;
  m.key = std::string(def.main);
  m.name = stat_name(def.main);
  m.value = static_cast<int>(core::round_half_away(value));
  m.text = "+" + std::to_string(m.value);
  return {m};
}

double EquipmentDB::milestone_value(const GearPiece& item) {
  // One step for every five upgrades: 14 / 5 gives step 2, which reads the second bonus; below 5
  // there is none.
  const int step = std::clamp(item.upgrade, 0, UPGRADE_MAX) / 5;
  if (step <= 0) return 0.0;
  // Looked up by slot, so swords and staffs share the "weapon" row.
  const MilestoneRow* row = find_by<MilestoneRow>(MILESTONE_BONUS, &MilestoneRow::slot, item.slot);
  if (!row) return 0.0;
  double v = row->bonus[static_cast<size_t>(std::min(step, 4) - 1)] * milestone_scale;
  const StatInfo* main = stat_info(def_for(item).main);
  // A flat bonus grows with the tier as flat rows do; a percentage doesn't.
  if (main && main->apply == StatApply::Flat) v *= raw_mult(item.tier);
  return v;
}

// ---- Enchant levels and rows ----

int EquipmentDB::level_start_exp(int level) {
  const int n = std::clamp(level, 0, MAX_LEVEL);
  // Level n costs 20 x n more exp than the one before: level 1 starts at 20, level 2 at 60, level
  // 5 at 300 and level 10 at 1100.
  return 10 * n * (n + 1);
}

int EquipmentDB::max_level(const GearPiece& item) {
  // The level that opens the last row this rarity can have.
  return std::min(ROW_LEVELS[static_cast<size_t>(std::clamp(item.rarity, 1, 4) - 1)], MAX_LEVEL);
}

int EquipmentDB::max_exp(const GearPiece& item) { return level_start_exp(max_level(item)); }

int EquipmentDB::enchant_level(int exp) {
  int level = 0;
  for (int n = 1; n <= MAX_LEVEL; ++n) {
    // The starts rise with the level, so the last one reached wins: 59 exp gives level 1, 60 gives
    // level 2.
    if (exp >= level_start_exp(n)) level = n;
  }
  return level;
}

int EquipmentDB::open_row_count(const GearPiece& item) {
  // One row for every five levels, up to the rarity: level 12 on rarity 3 gives 2. Wiped rows are
  // counted too, since `rows` isn't looked at.
  return std::min(std::clamp(item.rarity, 1, 4), enchant_level(item.enchant_exp) / 5);
}

double EquipmentDB::row_progress(int exp, int row) {
  const int r = std::clamp(row, 0, 3);
  const int to_level = ROW_LEVELS[static_cast<size_t>(r)];
  // The span covers the five levels before the row opens. For a row opening at level 10 it runs
  // from 300 to 1100, so 700 exp gives 0.5.
  const double from = level_start_exp(to_level - 5);
  const double to = level_start_exp(to_level);
  return std::clamp((exp - from) / (to - from), 0.0, 1.0);
}

int EquipmentDB::row_stars(const GearRow& row, int tier) {
  if (!row.open) return 0;
  const RollRange r = range_of(row.stat, tier);
  // A range of a single value would divide by zero below; its one value counts as the best.
  if (r.lo == r.hi) return 5;
  const double share = static_cast<double>(row.value - r.lo) / (r.hi - r.lo);
  // The range is spread over five stars: in 10 to 20, a 14 has share 0.4, and 0.4 x 4 = 1.6 rounds
  // to 2, giving 3 stars.
  return std::clamp(static_cast<int>(1 + core::round_half_away(share * 4.0)), 1, 5);
}

int EquipmentDB::item_stars(const GearPiece& item) {
  int sum = 0;
  int open = 0;
  for (const auto& row : item.rows) {
    if (!row.open) continue;
    sum += row_stars(row, item.tier);
    ++open;
  }
  // The average is cut, not rounded: 5, 4 and 4 stars give 13 / 3 = 4. Closed rows are in neither
  // the sum nor the count.
  return open ? sum / open : 0;
}

int EquipmentDB::min_value_for_stars(std::string_view stat, int tier, int stars) {
  const RollRange r = range_of(stat, tier);
  for (int v = r.lo; v <= r.hi; ++v) {
    GearRow row{true, false, std::string(stat), v, tier};
    // Asking `row_stars` itself keeps both methods on the same rounding. For 3 stars in 10 to 20
    // the search passes 13, which has 2 stars, and stops at 14.
    if (row_stars(row, tier) >= stars) return v;
  }
  // Reached when more than 5 stars are asked for, as `row_stars` gives no more.
  return r.hi;
}

int EquipmentDB::roll_at_least_stars(std::string_view stat, int tier, int stars, core::Rng& rng) {
  const int from = min_value_for_stars(stat, tier, stars);
  return static_cast<int>(rng.randi_range(from, range_of(stat, tier).hi));
}

GearPiece& EquipmentDB::reveal(GearPiece& item) {
  item.enchant_level = enchant_level(item.enchant_exp);
  // Rows are rebuilt from `rolls`, so anything changed only in `rows` is lost here.
  item.rows.clear();
  for (size_t i = 0; i < item.rolls.size(); ++i) {
    GearRow row;
    const bool wiped =
        std::find(item.wiped.begin(), item.wiped.end(), static_cast<int>(i)) != item.wiped.end();
    // Wiped comes before the level test: a wiped row stays shut however high the enchant level is.
    if (wiped) {
      row.wiped = true;
    } else if (i < ROW_LEVELS.size() && item.enchant_level >= ROW_LEVELS[i]) {
      row.open = true;
      row.stat = item.rolls[i].stat;
      row.value = item.rolls[i].value;
    }
    // Closed and wiped rows are added as well, so that row i keeps standing for roll i, the index
    // `wiped` refers to.
    item.rows.push_back(std::move(row));
  }
  return stamp(item);
}

GearPiece& EquipmentDB::stamp(GearPiece& item) {
  for (auto& row : item.rows) row.tier = item.tier;
  return item;
}

// ---- Lists ----

GearList& EquipmentDB::normalize(GearList& items) {
  std::set<std::string, std::less<>> ids;
  GearList kept;
  kept.reserve(items.size());
  for (auto& p : items) {
    // The first piece with an id is kept, later ones go. The slot is tested first, so a piece
    // dropped for its slot doesn't use up its id.
    if (!is_slot(p.slot) || !ids.insert(p.id).second) continue;
    // Tier and rarity are bounded first because the steps below build on them: rarity sets the exp
    // and level limits and the row count, tier the ranges.
    p.tier = std::clamp(p.tier, 1, MAX_TIER);
    p.rarity = std::clamp(p.rarity, 1, MAX_RARITY);
    p.upgrade = std::clamp(p.upgrade, 0, UPGRADE_MAX);
    p.enchant_exp = std::clamp(p.enchant_exp, 0, max_exp(p));
    p.enchant_level = std::clamp(p.enchant_level, 0, max_level(p));
    if (p.slot != "weapon") {
      p.weapon_type.clear();
    } else if (!p.weapon_type.empty()) {
      // An empty type on a weapon is left empty; `weapon_kind` reads it as a sword.
      p.weapon_type = std::string(weapon_kind(p.weapon_type));
    }
    if (p.market_state.empty()) p.market_state = "none";
    const auto rows = static_cast<size_t>(p.rarity);
    // Lists that are too long are cut, but short ones are not filled up.
    if (p.rolls.size() > rows) p.rolls.resize(rows);
    if (p.rows.size() > rows) p.rows.resize(rows);
    for (auto& r : p.rolls) {
      const RollRange range = range_of(r.stat, p.tier);
      r.value = std::clamp(r.value, range.lo, range.hi);
    }
    stamp(p);
    for (auto& r : p.rows) {
      const RollRange range = range_of(r.stat, p.tier);
      r.value = std::clamp(r.value, range.lo, range.hi);
      // From here on a row is not both open and wiped.
      if (r.wiped) r.open = false;
    }
    std::vector<int> wiped;
    // The two lists may differ in length, and an index is kept if it fits the longer one.
    const int row_count = static_cast<int>(std::max(p.rolls.size(), p.rows.size()));
    for (int w : p.wiped) {
      if (w >= 0 && w < row_count && std::find(wiped.begin(), wiped.end(), w) == wiped.end()) {
        wiped.push_back(w);
      }
    }
    std::sort(wiped.begin(), wiped.end());
    p.wiped = std::move(wiped);
    kept.push_back(std::move(p));
  }
  // One piece per slot on each wearer: the later piece of a slot stays worn.
  std::set<std::pair<std::string, std::string>> worn;
  // Walking backwards meets the last piece of a slot first, so the earlier ones are taken off.
  // `worn_by` makes the same choice by overwriting.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    if (it->equipped_hero.empty()) continue;
    if (!worn.insert({it->equipped_hero, it->slot}).second) it->equipped_hero.clear();
  }
  // The pieces have moved to a new list, so pointers taken from `worn_by` before the call must not
  // be used after it.
  items = std::move(kept);
  return items;
}

GearList EquipmentDB::normalize(const json& list) {
  GearList items;
  if (list.is_array()) {
    for (const auto& j : list) {
      if (j.is_object()) items.push_back(GearPiece::from_json(j));
    }
  }
  normalize(items);
  return items;
}

// The map points into `items`, so it can be used only while that list lives and isn't changed.
std::map<std::string, const GearPiece*, std::less<>> EquipmentDB::worn_by(const GearList& items,
                                                                          std::string_view owner) {
  std::map<std::string, const GearPiece*, std::less<>> out;
  // Unworn pieces have an empty wearer, so an empty owner would match them all.
  if (owner.empty()) return out;
  for (const auto& p : items) {
    if (p.equipped_hero == owner && is_slot(p.slot)) out[p.slot] = &p;
  }
  return out;
}

namespace {

// The hero-record fields gear writes to, by field id: whole-number fields take rounded amounts.
struct FieldRef {
  // At most one of the two pointers is set; neither is for HeroField::None.
  int* whole = nullptr;
  double* real = nullptr;
};

FieldRef field_of(HeroData& d, HeroField f) {
  switch (f) {
    case HeroField::MaxHp: return {&d.base_max_hp, nullptr};
    case HeroField::PAtk: return {&d.base_p_atk, nullptr};
    case HeroField::MAtk: return {&d.base_m_atk, nullptr};
    case HeroField::PDef: return {&d.base_p_def, nullptr};
    case HeroField::MDef: return {&d.base_m_def, nullptr};
    case HeroField::Spd: return {&d.base_spd, nullptr};
    case HeroField::Evasion: return {nullptr, &d.base_evasion};
    case HeroField::Accuracy: return {nullptr, &d.base_accuracy};
    case HeroField::Crit: return {nullptr, &d.base_crit};
    case HeroField::CritDmg: return {nullptr, &d.base_crit_dmg};
    case HeroField::CritResis: return {nullptr, &d.base_crit_resis};
    case HeroField::CritDef: return {nullptr, &d.base_crit_def};
    case HeroField::DebuffAcc: return {nullptr, &d.base_debuff_acc};
    case HeroField::DebuffResis: return {nullptr, &d.base_debuff_resis};
    case HeroField::Penetration: return {nullptr, &d.base_penetration};
    case HeroField::None: break;
  }
  return {};
}

void add_flat(HeroData& d, HeroField f, double amount) {
  const FieldRef ref = field_of(d, f);
  // Each amount is rounded by itself, so two gains of 0.4 on a whole-number field add nothing.
  if (ref.whole) *ref.whole += static_cast<int>(core::round_half_away(amount));
  if (ref.real) *ref.real += amount;
}

}  // namespace

// Adds to whatever the record already holds, so it must run once on a fresh record; a second call
// would count the gear again.
void EquipmentDB::apply_gear(HeroData& data, const GearList& items) {
  // Gear is worn by a copy where there is one, so two copies of a hero don't share it.
  const std::string owner = data.copy_id.empty() ? data.hero_id : data.copy_id;
  const auto worn = worn_by(items, owner);
  if (worn.empty()) return;
  // Percentages are gathered here and applied after the flat amounts of every piece. A base of 100
  // with +20 flat and two rows of 10 percent becomes 120 x 1.2 = 144, whatever order the pieces
  // come in.
  std::map<HeroField, double> pct;
  // One amount of a statistic, added in the way its key asks for.
  const auto add = [&](const StatInfo& info, double amount, bool as_flat) {
    for (HeroField f : info.fields) {
      if (f == HeroField::None) continue;
      if (as_flat || info.apply == StatApply::Flat) {
        add_flat(data, f, amount);
      } else {
        pct[f] += amount;
      }
    }
    // Outside the field loop, so an attack percentage is noted once even if the statistic writes
    // to several fields.
    if (!as_flat && info.apply == StatApply::Atk) data.gear_atk_pct += amount;
  };
  for (const auto& [slot, piece] : worn) {
    const auto mains = main_stats(*piece);
    const StatInfo* main = stat_info(def_for(*piece).main);
    if (!main) continue;
    // The main value is added as a flat amount even when its statistic is a percentage elsewhere;
    // the milestone below follows the statistic's own way.
    for (const auto& m : mains) add(*main, m.value, true);
    const double milestone = milestone_value(*piece);
    if (milestone > 0.0) add(*main, milestone, false);
    for (const auto& row : piece->rows) {
      if (!row.open || row.wiped) continue;
      const StatInfo* info = stat_info(row.stat);
      if (info) add(*info, sub_effect(row), false);
    }
  }
  for (const auto& [f, p] : pct) {
    const FieldRef ref = field_of(data, f);
    if (ref.whole) {
      *ref.whole = static_cast<int>(core::round_half_away(*ref.whole * (1.0 + p / 100.0)));
    }
    if (ref.real) *ref.real *= 1.0 + p / 100.0;
  }
}

// ---- Making pieces ----

GearRoll EquipmentDB::roll_row(const GearPiece& item, core::Rng& rng) {
  const TierDef& def = def_for(item);
  GearRoll roll;
  // Each row draws from the two statistics anew, so a piece can hold the same one several times.
  roll.stat = std::string(def.pool[static_cast<size_t>(rng.randi_range(0, 1))]);
  const RollRange r = range_of(roll.stat, item.tier);
  roll.value = static_cast<int>(rng.randi_range(r.lo, r.hi));
  return roll;
}

GearPiece EquipmentDB::make_piece(std::string_view slot, std::string_view weapon_type, int rarity,
                                  int tier, core::Rng& rng) {
  GearPiece p;
  p.slot = is_slot(slot) ? std::string(slot) : "helm";
  p.weapon_type = p.slot == "weapon" ? std::string(weapon_kind(weapon_type)) : std::string();
  p.tier = std::clamp(tier, 1, MAX_TIER);
  p.rarity = std::clamp(rarity, 1, MAX_RARITY);
  // `roll_row` reads the slot, weapon type and tier, so these have to be set before the first
  // roll. There is one roll per point of rarity.
  for (int i = 0; i < p.rarity; ++i) p.rolls.push_back(roll_row(p, rng));
  p.id = "local_" + std::to_string(unique_stamp_us()) + "_f";
  // With no exp yet, this lays out a closed row for each roll.
  return reveal(p);
}

GearList EquipmentDB::sample(int count, core::Rng& rng) {
  GearList out;
  const long long stamp_us = unique_stamp_us();
  for (int n = 0; n < count; ++n) {
    const double r = rng.randf();
    // Half the pieces get rarity 1 on average, 30 percent rarity 2, 15 percent rarity 3 and 5
    // percent rarity 4.
    const int rarity = r < 0.5 ? 1 : r < 0.8 ? 2 : r < 0.95 ? 3 : 4;
    const auto slot = SLOTS[static_cast<size_t>(rng.randi_range(0, SLOT_COUNT - 1))];
    // Drawn for other slots too, where `make_piece` drops it.
    const std::string_view kind = rng.randf() < 0.5 ? "sword" : "staff";
    GearPiece p = make_piece(slot, kind, rarity, 1, rng);
    // Replaces the id from `make_piece`: the batch shares one stamp, and the running number tells
    // its pieces apart.
    p.id = "local_" + std::to_string(stamp_us) + "_" + std::to_string(n);
    out.push_back(std::move(p));
  }
  return out;
}

// ---- Forge numbers ----

int EquipmentDB::base_chance(int level) {
  const int entry = UPGRADE_CHANCE[static_cast<size_t>(std::clamp(level, 0, 19))];
  // A certain upgrade stays certain, whatever the multiplier.
  if (entry >= 100) return 100;
  const auto mult = static_cast<int>(core::round_half_away(UPGRADE_CHANCE_MULT * 100.0));
  // Adding 50 rounds the whole-number division to the nearest percent: an entry of 55 at a
  // multiplier of 90 gives (4950 + 50) / 100 = 50.
  return (entry * mult + 50) / 100;
}

int EquipmentDB::upgrade_chance(const GearPiece& item, int fails, bool radiant) {
  // Pity grows with each failure up to its own limit, and a negative count gives none.
  const int pity = std::clamp(UPGRADE_PITY_STEP * std::max(fails, 0), 0, UPGRADE_PITY_MAX);
  return std::min(100, base_chance(std::clamp(item.upgrade, 0, 19)) + pity +
                           (radiant ? UPGRADE_RADIANT_BONUS : 0));
}

int EquipmentDB::upgrade_cost(const GearPiece& item) {
  // A piece at 20 reads the entry of level 19, the last one.
  return UPGRADE_COST[static_cast<size_t>(std::clamp(item.upgrade, 0, 19))] *
         tier_factor(item);
}

int EquipmentDB::upgrade_gold(const GearPiece& item) {
  // Going from level 4 to 5 costs five shares, and a tier 2 piece pays double, so ten.
  return UPGRADE_GOLD_PER_LEVEL * (std::clamp(item.upgrade, 0, UPGRADE_MAX) + 1) * tier_factor(item);
}

// Levels up to 5 and the multiples of five hold: 6 to 9 can drop, 10 can't, 11 can again.
bool EquipmentDB::can_drop(int level) { return level >= 6 && level % 5 != 0; }

// Rounds down to the last multiple of five, so 13 gives 10.
int EquipmentDB::safe_level(int level) { return (std::clamp(level, 0, UPGRADE_MAX) / 5) * 5; }

std::int64_t EquipmentDB::sell_price(const GearPiece& item) {
  const int base = SELL_BASE[static_cast<size_t>(std::clamp(item.rarity, 1, 4) - 1)];
  const auto exp = static_cast<double>(std::max(item.enchant_exp, 0));
  // Only the base price grows with the tier; the share for enchant exp doesn't, and its fraction
  // is cut off.
  return static_cast<std::int64_t>(base) * tier_factor(item) +
         static_cast<std::int64_t>(std::floor(exp * SELL_EXP_FACTOR));
}

bool EquipmentDB::can_sell(const GearPiece& item) { return item.equipped_hero.empty() && !item.locked; }

bool EquipmentDB::can_fuse(const GearPiece& item) {
  // Rarity 4 is the top and can't be fused further; upgraded pieces and those with FUSE_MAX_EXP or
  // more are refused as well.
  return can_sell(item) && item.upgrade == 0 && item.enchant_exp < FUSE_MAX_EXP &&
         item.rarity >= 1 && item.rarity <= 3;
}

int EquipmentDB::fuse_fee(int tier) { return FUSE_FEE * tier_factor(tier); }

}  // namespace torlune::data
