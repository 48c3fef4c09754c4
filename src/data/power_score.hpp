#pragma once
// Combat power: the geometric mean of an offence and a durability estimate, scaled by speed,
// with skill-ups adding a kit bonus. Shown and sorted on hero lists, summed into team power,
// used by automatic equip and by the arena to size bots. Computed outside battles, where the
// chapter factor is 1.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/equipment_db.hpp"
#include "data/hero_loadout.hpp"
#include "data/stat_block.hpp"

namespace torlune::data {

struct PowerResult {
  int power = 0;
  double offense = 0.0;
  double durability = 0.0;
  bool operator==(const PowerResult&) const = default;
};

// The statistics `compute` reads: a StatBlock's keys plus the hero's level. Unset keys read as 0,
// except crit_dmg 200 and spd 100.
struct PowerStats {
  StatBlock stats = defaults();
  int level = 1;

  static StatBlock defaults() {
    StatBlock s;
    s.crit_dmg = 200.0;
    s.spd = 100.0;
    return s;
  }
  // From a record with the keys of a StatBlock and `level`, missing keys at their defaults.
  static PowerStats from_json(const json& record);
};

// What skill-ups add to a kit: offence multiplier, extra offence and durability fractions, and
// health added before defence. Neutral: {1, 0, 0, 0}.
struct KitFactors {
  double off = 1.0;
  double o = 0.0;
  double d = 0.0;
  double hp_add = 0.0;
  bool operator==(const KitFactors&) const = default;
};

// Weights of one skill of a hero in the kit table.
struct KitSkill {
  double t = 1.0;   // weight of the skill's "Damage" rows
  double dk = 1.0;  // a further damage weight
  double ht = 1.0;  // weight of its "Healing" and "Shield" rows
  double o = 0.0;   // offence bonus fraction
  double d = 0.0;   // durability bonus fraction
  double c = 0.0;   // base effect chance (0 = none), limiting how far skill-ups grow o and d
};

struct KitRow {
  std::string_view hero_id;
  std::array<KitSkill, 3> skills;
};

class PowerScore {
 public:
  static constexpr double REF_DEF = 80.0;
  static constexpr double REF_ENEMY_HIT = 16.0;
  static constexpr double MONSTER_CRIT_RESIS = 5.0;
  static constexpr double HIT_FREE_POINT = 0.002;
  static constexpr double DEBUFF_POINT = 0.002;
  static constexpr double DEBUFF_VALUE_CAP = 30.0;
  static constexpr double DMG_REF = 1.3;
  static constexpr double HEAL_TURNS = 5.0;
  static constexpr double PENETRATION_CAP = 60.0;
  static constexpr std::string_view REF_MONSTER = "rift_imp";
  static const std::array<KitRow, 11> KIT;

  static PowerResult compute(const PowerStats& stats, const std::optional<KitFactors>& kit = {});
  // Kit factors of a hero's skill-ups relative to none; nullopt for a hero outside the kit
  // table or the catalogue.
  static std::optional<KitFactors> kit(std::string_view hero_id, const std::array<int, 3>& ups,
                                       double atk);
  static std::optional<KitFactors> _kit_raw(std::string_view hero_id,
                                            const std::array<int, 3>& ups, double atk);
  // Reference enemy defence at a level (1..60), cached for the run.
  static double enemy_ref(int level, std::string_view what = "def");
  static double _pen_factor(double ref_def, double pen);
  // Skill frequencies from the catalogue cooldowns.
  static std::array<double, 3> frequencies(std::string_view hero_id);

  // The statistics of a hero at a level wearing the pieces of `items` that `copy_id` wears.
  static PowerStats hero_stats(std::string_view hero_id, std::string_view copy_id, int level,
                               const GearList& items);
  static PowerResult _power_core(std::string_view hero_id, std::string_view copy_id, int level,
                                 const GearList& items, const std::array<int, 3>& ups);
  // Power of a copy in its current state (a hero id of the catalogue is a guest: level 10, no
  // gear, no skill-ups). The one-argument form reads the backend's equipment list through
  // `equipment_source`.
  static int for_copy(std::string_view copy_id, const GearList& equipment);
  static int for_copy(std::string_view copy_id);
  static int for_loadout(const HeroLoadout& loadout);
  static PowerResult detail_loadout(const HeroLoadout& loadout);
  // Kit factors of a copy's skill-ups for the given statistics (a guest has none).
  static std::optional<KitFactors> skill_kit(std::string_view copy_id, std::string_view hero_id,
                                             bool guest, const PowerStats& stats);

  // Where the one-argument `for_copy` finds the player's equipment list; unset reads as empty.
  static inline std::function<GearList()> equipment_source;
  // Forgets the enemy reference cache (tests that change the monster rules).
  static void clear_cache();
};

}  // namespace torlune::data
