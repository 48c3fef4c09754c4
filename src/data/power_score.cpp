/*
 * Builds a hero's statistics from level and gear, then reduces them to one power number. The copy
 * and loadout entry points go through _power_core, which takes finished statistics from hero_stats
 * and skill-up factors from kit and hands both to compute. kit compares two runs of _kit_raw, one
 * at the given skill-ups and one at zero. Enemy defence is cached across calls and keeps its
 * values until clear_cache.
 */
#include "data/power_score.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "backend/backend.hpp"
#include "core/text_util.hpp"
#include "data/chapter_standard.hpp"
#include "data/hero_data.hpp"
#include "data/hero_tables.hpp"
#include "data/monster_rules.hpp"
#include "data/skill_info.hpp"
#include "data/skill_up.hpp"
#include "data/table_lookup.hpp"
#include "data/team_roster.hpp"

namespace torlune::data {
namespace {

constexpr double DEF_CAP = 70.0;
constexpr int REF_LEVEL_MAX = 60;
// Far above any real team; keeps the whole number representable.
constexpr double POWER_MAX = 2000000000.0;

// Enemy reference defence by level, derived once per level for the run.
std::map<int, double>& ref_cache() {
  static std::map<int, double> cache;
  return cache;
}

const KitRow* kit_row(std::string_view hero_id) {
  return find_by<KitRow>(PowerScore::KIT, &KitRow::hero_id, hero_id);
}

int round_int(double v) { return static_cast<int>(core::round_half_away(v)); }

}  // namespace

PowerStats PowerStats::from_json(const json& record) {
  PowerStats p;
  for (auto key : StatBlock::KEYS) {
    if (core::has(record, key)) p.stats.set(key, core::num(record, key, p.stats.get(key)));
  }
  // Clamped while still 64-bit, so the cast to int cannot change the value. enemy_ref later
  // narrows the level to 1..60.
  p.level = static_cast<int>(std::clamp<std::int64_t>(core::integer(record, "level", 1), -1000000, 1000000));
  return p;
}

PowerResult PowerScore::compute(const PowerStats& in, const std::optional<KitFactors>& kit) {
  const StatBlock& s = in.stats;
  const double f = ChapterStandard::factor();

  const double atk = std::max(s.p_atk, s.m_atk);
  const double c = ChapterStandard::crit_chance(s.crit, MONSTER_CRIT_RESIS * f);
  const double m = s.crit_dmg / 100.0;
  // Average gain from critical hits: with c = 0.3 and crit_dmg 200, m is 2 and attack is
  // multiplied by 1.3.
  double offense = atk * (1.0 + c * (m - 1.0));
  const double pen = std::min(s.pen, PENETRATION_CAP) / 100.0;
  offense *= _pen_factor(enemy_ref(in.level, "def") * f, pen);
  offense *= 1.0 + HIT_FREE_POINT * s.hit / f;
  // Points above 30 * f add nothing, so this factor tops out at 1.06 whatever f is.
  offense *= 1.0 + DEBUFF_POINT * std::min(s.debuff_hit, DEBUFF_VALUE_CAP * f) / f;
  if (kit) offense *= kit->off * (1.0 + kit->o);

  // Healing from the kit counts as extra health here, before the division below, so defence
  // multiplies its worth too.
  const double hp = s.hp + (kit ? kit->hp_add : 0.0);
  // The mean of both defences decides the divisor. Its floor of 0.05 keeps it above zero and
  // limits the gain to 20 times hp.
  double durability =
      hp / std::max(0.05, 1.0 - ChapterStandard::def_reduction((s.p_def + s.m_def) / 2.0, DEF_CAP));
  durability *= 1.0 + HIT_FREE_POINT * s.free / f;
  durability *= 1.0 + HIT_FREE_POINT * (s.crit_resis + s.crit_def) / f;
  durability *= 1.0 + DEBUFF_POINT * std::min(s.debuff_resis, DEBUFF_VALUE_CAP * f) / f;
  if (kit) durability *= 1.0 + kit->d;

  // Statistics from outside may be negative: no root of a negative, no power below 0.
  const double core_value = std::sqrt(std::max(0.0, offense * durability));
  // Offense 100 and durability 400 give a core value of 200; at spd 100 the power is 400, and at
  // spd 150 it is 600.
  const double power = std::max(0.0, core_value * (s.spd / 100.0) * 2.0);
  PowerResult r;
  // The cap comes before round_int because converting a double beyond the int range is undefined.
  // An infinite result scores 0, not POWER_MAX.
  r.power = std::isfinite(power) ? round_int(std::min(power, POWER_MAX)) : 0;
  r.offense = offense;
  r.durability = durability;
  return r;
}

double PowerScore::_pen_factor(double ref_def, double pen) {
  if (pen == 0.0) return 1.0;
  const double full = 1.0 - ChapterStandard::def_reduction(ref_def, DEF_CAP);
  const double cut = 1.0 - ChapterStandard::def_reduction(ref_def * (1.0 - pen), DEF_CAP);
  return cut / full;
}

double PowerScore::enemy_ref(int level, std::string_view what) {
  // Only "def" is looked up; another name gets the constant and leaves the cache alone.
  if (what != "def") return REF_DEF;
  const int lv = std::clamp(level, 1, REF_LEVEL_MAX);
  auto& cache = ref_cache();
  if (const auto it = cache.find(lv); it != cache.end()) return it->second;
  double value = REF_DEF;
  if (MonsterRules::USE_RULES && MonsterRules::kind_of(REF_MONSTER)) {
    const StatBlock s = MonsterRules::stats(REF_MONSTER, lv);
    value = (s.p_def + s.m_def) / 2.0;
  }
  // The REF_DEF fallback is cached as well, so a change of the monster rules shows only after
  // clear_cache.
  cache[lv] = value;
  return value;
}

void PowerScore::clear_cache() { ref_cache().clear(); }

// Shares of turns spent on skills 1, 2 and 3, adding up to 1. Cooldowns {0, 3, 4} give f3 = 0.25,
// f2 = 0.75 / 3 = 0.25 and leave 0.5 for skill 1. Cooldowns below 1 count as 1, which avoids
// dividing by zero.
std::array<double, 3> PowerScore::frequencies(std::string_view hero_id) {
  std::array<int, 3> cd{0, 3, 4};
  if (const HeroDetails* d = TeamRoster::details(hero_id)) cd = d->cooldowns;
  const double f3 = 1.0 / std::max(1, cd[2]);
  const double f2 = (1.0 - f3) / std::max(1, cd[1]);
  return {1.0 - f2 - f3, f2, f3};
}

std::optional<KitFactors> PowerScore::_kit_raw(std::string_view hero_id,
                                               const std::array<int, 3>& ups, double atk) {
  const KitRow* row = kit_row(hero_id);
  if (!row || !TeamRoster::hero(hero_id)) return std::nullopt;
  const auto freq = frequencies(hero_id);
  double damage = 0.0;
  double heal = 0.0;
  double o = 0.0;
  double d = 0.0;
  for (int i = 0; i < 3; ++i) {
    const auto idx = static_cast<size_t>(i);
    const int lv = std::max(ups[idx], 0);
    const KitSkill& k = row->skills[idx];
    for (const ValueRow& v : SkillInfo::rows(hero_id, i + 1)) {
      // Rows are chosen by their exact English label, so changing that text in the skill table
      // changes power. Rows such as "Damage to linked enemies" are not counted.
      if (v.label.en == "Damage") {
        damage += freq[idx] * SkillInfo::value_at(v, lv) * k.t * k.dk;
      } else if (v.label.en == "Healing" || v.label.en == "Shield") {
        heal += freq[idx] * SkillInfo::value_at(v, lv) * k.ht;
      }
    }
    double scale = 1.0 + SkillUp::STEP * lv;
    // Bonuses tied to an effect chance stop growing where the chance would reach 0.7: c = 0.5
    // limits the scale to 1.4, and c = 0.7 holds it at 1. The inner max keeps a base chance above
    // 0.7 from shrinking the bonus.
    if (k.c > 0.0) scale = std::min(scale, std::max(1.0, 0.7 / k.c));
    o += k.o * scale;
    d += k.d * scale;
  }
  return KitFactors{damage / DMG_REF, o, d, heal * atk * HEAL_TURNS};
}

std::optional<KitFactors> PowerScore::kit(std::string_view hero_id, const std::array<int, 3>& ups,
                                          double atk) {
  const auto base = _kit_raw(hero_id, {0, 0, 0}, atk);
  if (!base) return std::nullopt;
  // Needs no check of its own: whether _kit_raw returns a value depends on hero_id alone, and base
  // has passed.
  const auto now = _kit_raw(hero_id, ups, atk);
  // Only growth over the unraised kit counts. For "aiden" at five skill-ups each, d goes from 0.2
  // to 0.25, since skill 3 is held by its chance, and the result is 1.25 / 1.2 - 1, about 0.042.
  // Zero skill-ups give the neutral factors as long as base->off is at least 0.001.
  return KitFactors{now->off / std::max(0.001, base->off), (1.0 + now->o) / (1.0 + base->o) - 1.0,
                    (1.0 + now->d) / (1.0 + base->d) - 1.0, now->hp_add - base->hp_add};
}

PowerStats PowerScore::hero_stats(std::string_view hero_id, std::string_view copy_id, int level,
                                  const GearList& items) {
  HeroData data;
  data.hero_id = std::string(hero_id);
  data.copy_id = std::string(copy_id);
  const bool magic = TeamRoster::is_magic(hero_id);
  // A points row takes precedence over the catalogue details scaled by level. With neither, the
  // base fields keep HeroData's defaults. Either way only one of the two attacks is filled, chosen
  // by is_magic.
  if (TeamRoster::points_row(hero_id)) {
    const StatBlock s = TeamRoster::stats_at(hero_id, level);
    data.base_max_hp = round_int(s.hp);
    data.base_p_def = round_int(s.p_def);
    data.base_m_def = round_int(s.m_def);
    data.set_speed(s.spd);
    data.base_m_atk = magic ? round_int(s.m_atk) : 0;
    data.base_p_atk = magic ? 0 : round_int(s.p_atk);
  } else if (const HeroDetails* d = TeamRoster::details(hero_id)) {
    const double l = TeamRoster::level_factor(level);
    data.base_max_hp = round_int(d->hp * l);
    const int attack = round_int(d->atk * l);
    data.base_m_atk = magic ? attack : 0;
    data.base_p_atk = magic ? 0 : attack;
    data.base_p_def = round_int(d->def * l);
    data.base_m_def = round_int(d->m_def * l);
    data.base_spd = d->spd;
    data.base_spd_frac = 0.0;
  }
  const SecondaryStats sec = TeamRoster::secondary(hero_id, level);
  data.base_crit = sec.crit;
  data.base_crit_resis = sec.crit_resis;
  data.base_crit_def = sec.crit_def;
  data.base_accuracy = sec.hit;
  data.base_evasion = sec.free;
  data.base_debuff_acc = sec.debuff_hit;
  data.base_debuff_resis = sec.debuff_resis;
  // Gear must be applied after the base fields are set, since the assignments above would
  // overwrite its additions, and before the copy into the result below.
  if (!items.empty()) EquipmentDB::apply_gear(data, items);

  PowerStats out;
  StatBlock& s = out.stats;
  s.hp = data.base_max_hp;
  s.spd = data.base_spd + data.base_spd_frac;
  // The attack percentage is applied here, once, to the attack as it stands after gear.
  s.p_atk = round_int(data.base_p_atk * (1.0 + data.base_atk_pct / 100.0));
  s.m_atk = round_int(data.base_m_atk * (1.0 + data.base_atk_pct / 100.0));
  s.pen = std::min(data.base_penetration, PENETRATION_CAP);
  s.crit = data.base_crit;
  s.crit_dmg = 200.0 + data.base_crit_dmg;
  s.hit = data.base_accuracy;
  s.debuff_hit = data.base_debuff_acc;
  s.p_def = data.base_p_def;
  s.m_def = data.base_m_def;
  s.crit_resis = data.base_crit_resis;
  s.crit_def = data.base_crit_def;
  s.free = data.base_evasion;
  s.debuff_resis = data.base_debuff_resis;
  out.level = level;
  return out;
}

PowerResult PowerScore::_power_core(std::string_view hero_id, std::string_view copy_id, int level,
                                    const GearList& items, const std::array<int, 3>& ups) {
  // An unknown hero yields power 0 instead of an error.
  if (!TeamRoster::hero(hero_id)) return {};
  const PowerStats stats = hero_stats(hero_id, copy_id, level, items);
  return compute(stats, kit(hero_id, ups, std::max(stats.stats.p_atk, stats.stats.m_atk)));
}

int PowerScore::for_copy(std::string_view copy_id, const GearList& equipment) {
  // A catalogue hero id is recognised before the backend is asked, and the equipment passed in is
  // ignored for it.
  if (TeamRoster::hero(copy_id)) return _power_core(copy_id, copy_id, 10, {}, {0, 0, 0}).power;
  const auto& be = backend::Backend::instance();
  const std::string hero = be.copy_hero(copy_id);
  return _power_core(hero, copy_id, be.copy_level(copy_id), equipment, be.copy_skill_ups(copy_id))
      .power;
}

int PowerScore::for_copy(std::string_view copy_id) {
  tables::ensure_backend_rules();  // points equipment_source at the backend's gear list
  // Calling an empty std::function throws, hence the test.
  return for_copy(copy_id, equipment_source ? equipment_source() : GearList{});
}

PowerResult PowerScore::detail_loadout(const HeroLoadout& loadout) {
  return _power_core(loadout.hero_id, loadout.owner(), loadout.level, loadout.items, loadout.ups);
}

int PowerScore::for_loadout(const HeroLoadout& loadout) { return detail_loadout(loadout).power; }

std::optional<KitFactors> PowerScore::skill_kit(std::string_view copy_id, std::string_view hero_id,
                                                bool guest, const PowerStats& stats) {
  std::array<int, 3> ups{0, 0, 0};
  // A guest keeps the zero skill-ups, so the backend is not consulted for its id.
  if (!guest) ups = backend::Backend::instance().copy_skill_ups(copy_id);
  return kit(hero_id, ups, std::max(stats.stats.p_atk, stats.stats.m_atk));
}

}  // namespace torlune::data
