#pragma once
// Gear: the piece record, its tier tables and rolls, enchant levels and rows, stars, texts, how worn
// pieces add onto a hero, the device-side piece maker, and the forge numbers (upgrade chance, cost,
// gold, drop and safe levels, sell price, fuse eligibility). The forge procedures that change a
// piece live in ForgeRules. Nothing here holds pieces: they live in the backend's equipment list.
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.hpp"
#include "data/tr.hpp"

namespace torlune::core {
class Rng;
}

namespace torlune::data {

struct HeroData;

// One sub-statistic roll as the device store and bot pieces hold it.
struct GearRoll {
  std::string stat;
  int value = 0;
  bool operator==(const GearRoll&) const = default;
};

// One derived row of a piece: open rows carry the roll; a row closed by a wipe has `wiped`.
struct GearRow {
  bool open = false;
  bool wiped = false;
  std::string stat;
  int value = 0;
  int tier = 1;
  bool operator==(const GearRow&) const = default;
};

struct GearPiece {
  std::string id;
  std::string slot;
  std::string weapon_type;  // "sword" / "staff" for a weapon, empty elsewhere (empty reads as sword)
  int tier = 1;
  int rarity = 1;
  int upgrade = 0;
  int enchant_exp = 0;
  bool locked = false;
  std::string equipped_hero;  // copy id of the wearer, empty in the bag
  std::vector<GearRoll> rolls;
  std::vector<int> wiped;
  std::string market_state = "none";
  int enchant_level = 0;      // derived from enchant_exp
  std::vector<GearRow> rows;  // derived from rolls (device pieces) or sent ready-made (server)

  // Reads a record with the defaults of a missing field; values are not clamped (normalize does).
  static GearPiece from_json(const json& j);
  json to_json() const;
  bool operator==(const GearPiece&) const = default;
};

using GearList = std::vector<GearPiece>;

struct MainStat {
  std::string key;
  std::string name;
  int value = 0;
  std::string text;  // "+%d"
};

// Where a statistic lands on a hero record and how a milestone or row of it is applied.
enum class HeroField : std::uint8_t {
  None, MaxHp, PAtk, MAtk, PDef, MDef, Spd, Evasion, Accuracy, Crit, CritDmg, CritResis, CritDef,
  DebuffAcc, DebuffResis, Penetration
};
enum class StatApply : std::uint8_t { Percent, Flat, Atk };

struct StatInfo {
  std::string_view key;
  std::string_view name;
  std::array<HeroField, 2> fields;  // second is None except for "atk"
  StatApply apply;
  bool percent_sub;  // shows "%" and ignores the tier's flat multiplier
};

struct RollRange {
  std::string_view stat;
  int lo;
  int hi;
};

// Main statistic, its base for rarities 1..4 and the pool of sub-statistics of one slot (or
// weapon kind) in one tier. `id` is the slot id, or "sword" / "staff" for the weapon slot.
struct TierDef {
  std::string_view id;
  std::string_view main;
  std::array<int, 4> base;
  std::array<std::string_view, 2> pool;
};

struct TierData {
  std::span<const TierDef> defs;
  std::span<const RollRange> range;
};

struct MilestoneRow {
  std::string_view slot;
  std::array<double, 4> bonus;  // at +5, +10, +15, +20
};

struct Colour3 {
  float r, g, b;
};

class EquipmentDB {
 public:
  static constexpr int SLOT_COUNT = 10;
  static const std::array<std::string_view, SLOT_COUNT> SLOTS;
  static const std::array<std::string_view, SLOT_COUNT> SLOT_NAMES;
  static const std::array<std::string_view, 5> RARITY_NAMES;
  static const std::array<std::string_view, 6> TIER_NAMES;
  static const std::array<Colour3, 5> RARITY_FILL;
  static const std::array<Colour3, 5> RARITY_BORDER;
  static const std::array<StatInfo, 16> STATS;
  static const std::array<std::string_view, 8> PERCENT_SUBS;
  static constexpr int MAX_TIER = 3;
  static constexpr int MAX_RARITY = 4;

  // Process-wide scales, set at start and changed by nothing in the game.
  static inline double main_scale = 0.5;
  static inline double growth_scale = 1.0;
  static inline double milestone_scale = 0.2;
  static inline double sub_scale = 0.5;
  static constexpr double UPGRADE_GROWTH = 0.03;

  static constexpr std::array<int, 4> ROW_LEVELS{5, 10, 15, 20};
  static constexpr int MAX_LEVEL = 20;
  static constexpr int MAX_ENCHANT_EXP = 4200;

  // Forge numbers.
  static constexpr int UPGRADE_MAX = 20;
  static const std::array<int, 20> UPGRADE_CHANCE;  // table chance in percent from +0 .. +19
  static const std::array<int, 20> UPGRADE_COST;    // tier-1 torlite per attempt from +0 .. +19
  static constexpr double UPGRADE_CHANCE_MULT = 0.7;
  static constexpr int UPGRADE_PITY_STEP = 3;
  static constexpr int UPGRADE_PITY_MAX = 30;
  static constexpr int UPGRADE_RADIANT_BONUS = 10;
  static constexpr double UPGRADE_DROP_CHANCE = 0.3;
  static constexpr int UPGRADE_GOLD_PER_LEVEL = 10;
  static constexpr int STONE_EXP = 150;
  static constexpr int ENCHANT_GOLD_PER_STONE = 40;
  static constexpr std::array<int, 4> SELL_BASE{100, 300, 900, 3000};
  static constexpr double SELL_EXP_FACTOR = 0.5;
  static constexpr int FUSE_FEE = 500;
  static constexpr int FUSE_UP_CHANCE = 10;
  static constexpr int FUSE_MAX_EXP = 300;

  // Texts.
  static std::string rarity_name(int rarity);
  static std::string slot_name(std::string_view slot);
  static std::string stat_name(std::string_view key);
  static std::string title(const GearPiece& item);
  static std::string tier_text(const GearPiece& item);
  static std::string sub_suffix(std::string_view stat);
  static std::string sub_text(GearRow& row, int tier = 0);
  static std::string material_name(std::string_view item_id);
  static std::string material_art(std::string_view item_id);

  // Tables.
  static const StatInfo* stat_info(std::string_view key);  // null outside the table
  static bool is_slot(std::string_view slot);
  static TierData tier_data(int tier);
  static const TierDef& def_for(const GearPiece& item);
  static RollRange range_of(std::string_view stat, int tier);
  static int tier_factor(const GearPiece& item);
  static int tier_factor(int tier);
  static double raw_mult(int tier);
  static std::string_view hero_weapon(std::string_view hero_id);
  static bool fits(const GearPiece& item, std::string_view hero_id);

  // Values.
  static double sub_effect(const GearRow& row);
  static std::vector<MainStat> main_stats(const GearPiece& item);
  static double milestone_value(const GearPiece& item);

  // Enchant levels and rows.
  static int level_start_exp(int level);
  static int max_level(const GearPiece& item);
  static int max_exp(const GearPiece& item);
  static int enchant_level(int exp);
  static int open_row_count(const GearPiece& item);  // min(rarity, enchant level div 5)
  static double row_progress(int exp, int row);
  static int row_stars(const GearRow& row, int tier = 1);
  static int item_stars(const GearPiece& item);
  static int min_value_for_stars(std::string_view stat, int tier, int stars);
  static int roll_at_least_stars(std::string_view stat, int tier, int stars, core::Rng& rng);
  static GearPiece& reveal(GearPiece& item);
  static GearPiece& stamp(GearPiece& item);

  // Lists.
  // Cleans pieces that came from outside: every value inside its table, rows stamped with the
  // piece's tier, duplicate ids and pieces of unknown slots dropped, and at most one piece per
  // slot on each wearer (the later one stays worn, the earlier goes back to the bag).
  static GearList& normalize(GearList& items);
  static GearList normalize(const json& list);
  // Slot id to the piece `owner` wears there; a later piece of a slot replaces an earlier one.
  static std::map<std::string, const GearPiece*, std::less<>> worn_by(const GearList& items,
                                                                     std::string_view owner);
  static void apply_gear(HeroData& data, const GearList& items);

  // Making pieces on the device.
  static GearPiece make_piece(std::string_view slot, std::string_view weapon_type, int rarity,
                              int tier, core::Rng& rng);
  static GearList sample(int count, core::Rng& rng);
  static GearRoll roll_row(const GearPiece& item, core::Rng& rng);

  // Forge numbers of a piece.
  static int base_chance(int level);
  static int upgrade_chance(const GearPiece& item, int fails, bool radiant);
  static int upgrade_cost(const GearPiece& item);
  static int upgrade_gold(const GearPiece& item);
  static bool can_drop(int level);
  static int safe_level(int level);
  static std::int64_t sell_price(const GearPiece& item);
  static bool can_sell(const GearPiece& item);
  static bool can_fuse(const GearPiece& item);
  static int fuse_fee(int tier);
};

}  // namespace torlune::data
