/*
 * Turns a monster, its wave and its stage into battle numbers and into the power figures shown for
 * a stage. ladder_for picks the gear curve, upgrade level and margin; share divides the design
 * team's strength over the wave by weight; unit_stats_at_share applies that share to the
 * level-grown stats of a template hero. unit_stats keeps story results in one process-wide store,
 * while dungeon stages are worked out on each call. The override maps are read on each request,
 * and StageDB::dungeon must already describe the fight when a tower stage is asked about.
 */
#include "data/monster_rules.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

#include "data/dungeon_db.hpp"
#include "data/monster_db.hpp"
#include "data/stage_db.hpp"
#include "data/table_lookup.hpp"
#include "data/team_roster.hpp"
#include "data/tower_db.hpp"

namespace torlune::data {
namespace {

const MonsterRules::GearCurve* find_curve(std::span<const MonsterRules::GearCurve> table, std::string_view curve) {
    return find_by(table, &MonsterRules::GearCurve::curve, curve);
}

// Linear interpolation over the upgrade points; the +20 value holds above +20.
double interpolate_plus(const std::array<double, 4>& values, double plus) {
    // Finds the first point not below plus and blends from the one before it. With c2legendary at
    // +15 the points are 10 and 20, t is 0.5, and 1.4 and 1.52 give 1.46. Zero or a negative plus
    // returns the first value, so points[i - 1] is never read at i == 0.
    const auto& points = MonsterRules::GEAR_PLUS;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i] < plus) continue;
        if (i == 0) return values[0];
        const double t = (plus - points[i - 1]) / (points[i] - points[i - 1]);
        return values[i - 1] + (values[i] - values[i - 1]) * t;
    }
    return values.back();
}

// A stage without an override gets 1.0, which leaves both multipliers unchanged.
double boost_of(std::string_view stage_id) {
    auto it = MonsterRules::boost_override.find(stage_id);
    return it == MonsterRules::boost_override.end() ? 1.0 : it->second;
}

// Everything the battle numbers of a monster on a story stage are computed from: the ids, the
// wave, the level and the training lab's overrides of the stage (tables are constant). Dungeon
// stages also read the current dungeon, so they are never kept.
struct UnitStatsInputs {
    // The text and wave here are views of the caller's arguments, so this key lives only for one
    // call; KeptUnitStats holds the owned copies. The wave index is left out because share ignores
    // it. Anything new that changes the numbers must join both hash and matches, or a stale result
    // is returned.
    std::string_view stage;
    std::string_view monster;
    std::span<const std::string> wave;
    int level = 0;
    std::optional<double> margin;
    double boost = 1.0;

    static UnitStatsInputs of(std::string_view stage, std::string_view monster,
                              std::span<const std::string> wave, int level) {
        UnitStatsInputs in{stage, monster, wave, level, std::nullopt, boost_of(stage)};
        // No override stays nullopt and is not replaced by the ladder's margin, so the key itself
        // needs no ladder lookup.
        if (auto it = MonsterRules::margin_override.find(stage); it != MonsterRules::margin_override.end())
            in.margin = it->second;
        return in;
    }

    // An FNV-1a style mix over the texts, with the numbers folded in afterwards. It only narrows
    // the search: two different inputs may share a hash, and matches settles it.
    std::uint64_t hash() const {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](std::string_view text) {
            for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            // Without an end mark, "ab" followed by "c" would hash like "a" followed by "bc".
            h = (h ^ 0xffu) * 1099511628211ull;  // end of a text
        };
        mix(stage);
        mix(monster);
        for (const std::string& unit : wave) mix(unit);
        h ^= static_cast<std::uint64_t>(level) * 0x9e3779b97f4a7c15ull;
        h ^= std::bit_cast<std::uint64_t>(boost) + (margin ? std::bit_cast<std::uint64_t>(*margin) : 0x5bd1e995u);
        return h;
    }
};

// Owned copy of the inputs beside their result, so an entry outlives the strings of the call that
// created it.
struct KeptUnitStats {
    std::string stage;
    std::string monster;
    std::vector<std::string> wave;
    int level = 0;
    std::optional<double> margin;
    double boost = 1.0;
    MonsterRules::UnitStats stats;

    bool matches(const UnitStatsInputs& in) const {
        // The four-iterator std::equal also compares lengths, so a wave that is a prefix of
        // another does not match. Doubles are compared by bits, as hash reads them, so even a NaN
        // override finds its own entry again.
        return level == in.level && stage == in.stage && monster == in.monster &&
               std::equal(wave.begin(), wave.end(), in.wave.begin(), in.wave.end()) &&
               std::bit_cast<std::uint64_t>(boost) == std::bit_cast<std::uint64_t>(in.boost) &&
               margin.has_value() == in.margin.has_value() &&
               (!margin || std::bit_cast<std::uint64_t>(*margin) == std::bit_cast<std::uint64_t>(*in.margin));
    }
};

// Story stages have a few hundred (stage, wave, monster) combinations: all of them stay kept
// (up to KEPT_LIMIT, past which the training lab's stream of overrides starts the store anew).
constexpr std::size_t KEPT_LIMIT = 4096;

// Built on first use. unit_stats changes it without a lock, so its calls must not overlap across
// threads.
std::unordered_multimap<std::uint64_t, KeptUnitStats>& kept_unit_stats() {
    static std::unordered_multimap<std::uint64_t, KeptUnitStats> kept;
    return kept;
}

}  // namespace

const MonsterRules::KindRow* MonsterRules::kind_of(std::string_view monster_id) {
    return indexed_find<KIND, &KindRow::monster_id>(monster_id);
}

const MonsterRules::SplitFrom* MonsterRules::split_of(std::string_view kind) {
    return find_by(SPLIT_FROM, &SplitFrom::kind, kind);
}

double MonsterRules::skill_factor(std::string_view monster_id) {
    const FactorRow* row = find_by(SKILL_FACTOR, &FactorRow::monster_id, monster_id);
    return row ? row->factor : 1.0;
}

// The tower test comes first, so a tower stage takes its floor's ladder, with floor 1 when none is
// set. Other dungeons switch from rare to legendary at recommended level 20. nullopt means the
// stage has no ladder, and applies is then false.
std::optional<GearLadder> MonsterRules::ladder_for(std::string_view stage_id) {
    if (StageDB::is_tower(stage_id)) return TowerDb::ladder(StageDB::dungeon.tower_floor.value_or(1));
    if (StageDB::is_dungeon(stage_id))
        return StageDB::recommended_level(stage_id) >= 20 ? DUNGEON_LADDER_HIGH : DUNGEON_LADDER;
    if (const LadderRow* row = indexed_find<LADDER, &LadderRow::id>(stage_id)) return row->ladder;
    return std::nullopt;
}

bool MonsterRules::has_hard_chapter(int chapter) {
    return ladder_for(std::to_string(chapter + StageDB::HARD_CHAPTER_OFFSET) + "-1").has_value();
}

// Check this before unit_stats: a monster without a kind has an empty stat block, which the later
// steps do not reject.
bool MonsterRules::applies(std::string_view stage_id, std::string_view monster_id) {
    return USE_RULES && kind_of(monster_id) != nullptr && ladder_for(stage_id).has_value();
}

int MonsterRules::design_heroes(std::string_view stage_id) {
    if (stage_id == "1-1" || stage_id == "1-2" || stage_id == "1-3") return 1;
    if (stage_id == "1-4" || stage_id == "1-5") return 2;
    if (StageDB::is_tower(stage_id)) return TowerDb::HEROES;
    if (StageDB::is_dungeon(stage_id)) return StageDB::is_world_boss() ? 3 : DungeonDB::hero_count();
    return StageDB::hero_limit(stage_id);
}

double MonsterRules::hero_ps(int level) {
    // Levels outside 1 to 50 count as the nearest end. Above 30 each level adds 3% of the level 30
    // value, so level 40 gives 2809 * 1.3 = 3651.7. Below, level 15 lies halfway between 1395 and
    // 2107 and gives 1751.
    const int l = std::clamp(level, 1, 50);
    if (l > 30) return PS_REF.back().power * (1.0 + 0.03 * (l - 30));
    for (size_t i = 1; i < PS_REF.size(); ++i) {
        if (PS_REF[i].level < l) continue;
        const PsPoint& a = PS_REF[i - 1];
        const PsPoint& b = PS_REF[i];
        return a.power + (b.power - a.power) * (l - a.level) / (b.level - a.level);
    }
    return PS_REF.front().power;
}

double MonsterRules::gear_g(std::string_view curve, double plus) {
    const GearCurve* row = find_curve(GEAR, curve);
    return row ? interpolate_plus(row->values, plus) : 1.0;
}

// Unlike gear_g, a missing curve is reported as nullopt, so each caller picks its own fallback.
std::optional<double> MonsterRules::curve_value(std::span<const GearCurve> table, std::string_view curve, double plus) {
    const GearCurve* row = find_curve(table, curve);
    if (!row) return std::nullopt;
    return interpolate_plus(row->values, plus);
}

StatBlock MonsterRules::stats(std::string_view monster_id, int level) {
    const KindRow* kind = kind_of(monster_id);
    const SplitFrom* split = kind ? split_of(kind->kind) : nullptr;
    const Points* base = split ? TeamRoster::points_row(split->hero) : nullptr;
    // Covers an unknown monster, a kind without a template row and a template hero without points.
    if (!base) return {};
    const double scale = TeamRoster::level_scale(level);
    // Works on a copy, as the template row is shared. Each point is rounded before the stats are
    // derived from it, and AGI keeps its template value at every level.
    Points points = *base;
    for (size_t i = 0; i < points.size(); ++i)
        if (i != AGI) points[i] = static_cast<int>(std::round(points[i] * scale));
    StatBlock s = TeamRoster::derive_from(points, split->magic, split->role);
    // Moves defence toward the monster's own damage kind but keeps the sum: an average of 100
    // becomes 135 and 65.
    const double avg = (s.p_def + s.m_def) / 2.0;
    const double toward_own = avg * (1.0 + DEF_LEAN);
    const double away = avg * (1.0 - DEF_LEAN);
    s.p_def = split->magic ? away : toward_own;
    s.m_def = split->magic ? toward_own : away;
    return s;
}

double MonsterRules::share(std::string_view stage_id, std::string_view monster_id,
                           std::span<const std::string> wave_units, int /*wave: no wave scales*/) {
    const auto ladder = ladder_for(stage_id);
    if (!ladder) return 1.0;
    double total = 0.0;
    for (const std::string& unit : wave_units) {
        // A unit without a kind still takes weight 1, which lowers the share of the others.
        const KindRow* row = kind_of(unit);
        total += row ? row->weight : 1;
    }
    const KindRow* own = kind_of(monster_id);
    const double weight = own ? own->weight : 1;
    const double g = gear_g(ladder->curve, ladder->level);
    double margin = ladder->margin;
    if (auto it = margin_override.find(stage_id); it != margin_override.end()) margin = it->second;
    // On 1-4 two design heroes face the wave, g is 1.39 and the margin 0.6, so each of two regular
    // monsters gets 2 * 1 / 2 * 1.39 * 0.6 = 0.834. The 0.01 floor prevents a division by zero for
    // an empty wave.
    double m = design_heroes(stage_id) * weight / std::max(0.01, total) * g * margin / CALIBRATION;
    // Caps a lone or heavy unit at 1.5, 2.55 or 3.25 times g for weights 1, 4 and 6. The cap
    // follows the margin, so a large margin override cannot pass it; the skill factor then divides
    // the capped value.
    m = std::min(m, (1.5 + 0.35 * (weight - 1.0)) * g);
    return m / skill_factor(monster_id);
}

// Takes the boost of the current stage; use the overload with a stage id for any other stage.
double MonsterRules::hp_mult(double m) { return hp_mult(m, StageDB::current_stage_id); }

double MonsterRules::hp_mult(double m, std::string_view stage_id) {
    // The exponents 1.2 here and 0.8 in atk_mult add up to 2, so health times attack still scales
    // with m squared. A share of 0.5 gives about 0.435 health and 0.574 attack.
    return std::pow(m, 1.0 + SPLIT_BIAS) * std::pow(boost_of(stage_id), BOOST_HP_EXP);
}

double MonsterRules::atk_mult(double m) { return atk_mult(m, StageDB::current_stage_id); }

double MonsterRules::atk_mult(double m, std::string_view stage_id) {
    return std::pow(m, 1.0 - SPLIT_BIAS) * std::pow(boost_of(stage_id), BOOST_ATK_EXP);
}

bool MonsterRules::is_ch2(std::string_view stage_id) {
    // Covers chapters 2 and 3 and the ids starting 12- and 13-. The prefix is tested from the
    // start of the id, so "12-1" does not match "2-" and needs its own test.
    const bool prefix = stage_id.starts_with("2-") || stage_id.starts_with("12-") ||
                        stage_id.starts_with("3-") || stage_id.starts_with("13-");
    return prefix && ladder_for(stage_id).has_value();
}

double MonsterRules::shown_ratio(std::string_view stage_id) {
    if (is_ch2(stage_id)) return 1.0;
    const auto ladder = ladder_for(stage_id);
    if (!ladder) return SHOWN_NAKED;
    const auto& table = StageDB::is_hard_id(stage_id) ? GEAR_SHOWN_HARD : GEAR_SHOWN_NORMAL;
    const auto shown = curve_value(table, ladder->curve, ladder->level);
    if (!shown) return 1.0;
    // Shown gear strength over battle gear strength: rare at +10 in the normal table gives 1.11 *
    // 1.29 / 1.53, about 0.936.
    return SHOWN_NAKED * *shown / std::max(0.01, gear_g(ladder->curve, ladder->level));
}

std::int64_t MonsterRules::display_power(std::string_view stage_id) {
    const auto ladder = ladder_for(stage_id);
    // Curves missing from GEAR_DISPLAY, such as rare and legendary, count as 1.0. Two heroes at
    // level 5 then give 2 * 1143 * 1.11 = 2537.46, which rounds to 2500.
    const double gd = ladder ? curve_value(GEAR_DISPLAY, ladder->curve, ladder->level).value_or(1.0) : 1.0;
    const double raw = design_heroes(stage_id) * hero_ps(StageDB::recommended_level(stage_id)) * SHOWN_NAKED * gd;
    return static_cast<std::int64_t>(std::round(raw / 100.0)) * 100;
}

std::int64_t MonsterRules::recommended_power(std::string_view stage_id) {
    if (!ladder_for(stage_id)) return 0;
    double best = 0.0;
    for (int w = 0; w < StageDB::wave_count(stage_id); ++w) {
        const WaveDef wave = StageDB::wave(stage_id, w);
        double sum = 0.0;
        for (const std::string& unit : wave.units)
            if (kind_of(unit)) sum += share(stage_id, unit, wave.units, w);
        // The strongest wave sets the figure; waves are not added together. Units without a kind
        // add nothing to the sum, though share still counts their weight.
        best = std::max(best, sum);
    }
    return static_cast<std::int64_t>(std::round(best * hero_ps(StageDB::recommended_level(stage_id))));
}

MonsterRules::UnitStats MonsterRules::unit_stats(std::string_view stage_id, std::string_view monster_id,
                                                 std::span<const std::string> wave_units, int wave, int level) {
    // The same inputs give the same numbers: a story stage's are worked out once.
    if (StageDB::is_dungeon(stage_id)) return _unit_stats(stage_id, monster_id, wave_units, wave, level);
    // Overrides are part of the key, so changing one needs no clearing of the store: the next call
    // simply finds no match.
    const UnitStatsInputs in = UnitStatsInputs::of(stage_id, monster_id, wave_units, level);
    const std::uint64_t key = in.hash();
    auto& kept = kept_unit_stats();
    for (auto [it, end] = kept.equal_range(key); it != end; ++it) {
        if (it->second.matches(in)) return it->second.stats;
    }
    const UnitStats out = _unit_stats(stage_id, monster_id, wave_units, wave, level);
    // Empties the whole store instead of dropping single entries. The result is already a separate
    // copy, so it survives this.
    if (kept.size() >= KEPT_LIMIT) kept.clear();
    kept.emplace(key, KeptUnitStats{std::string(stage_id), std::string(monster_id),
                                    std::vector<std::string>(wave_units.begin(), wave_units.end()), level,
                                    in.margin, in.boost, out});
    return out;
}

MonsterRules::UnitStats MonsterRules::_unit_stats(std::string_view stage_id, std::string_view monster_id,
                                                  std::span<const std::string> wave_units, int wave, int level) {
    return unit_stats_at_share(stage_id, monster_id, level, share(stage_id, monster_id, wave_units, wave));
}

MonsterRules::UnitStats MonsterRules::unit_stats_at_share(std::string_view stage_id, std::string_view monster_id,
                                                          int level, double m) {
    // Only health and attack take the share; defence, speed and the secondary stats come from the
    // level alone.
    const StatBlock s = stats(monster_id, level);
    const MonsterDef* def = MonsterDB::find(monster_id);
    UnitStats out;
    out.hp = std::max<std::int64_t>(1, std::llround(s.hp * hp_mult(m, stage_id)));
    // The stronger attack of the template is used for either damage kind, and at least 1 remains
    // after rounding. p_atk is set for magic monsters too, while m_atk follows the magic flag of
    // the MonsterDB record, not that of the template row.
    const std::int64_t attack = std::max<std::int64_t>(1, std::llround(std::max(s.p_atk, s.m_atk) * atk_mult(m, stage_id)));
    out.p_atk = attack;
    out.m_atk = def && def->magic ? attack : 0;
    out.p_def = std::llround(s.p_def);
    out.m_def = std::llround(s.m_def);
    out.spd = std::llround(s.spd);
    // Keeps what rounding took away, so spd + spd_frac is the exact speed. It can be negative:
    // 103.6 becomes 104 and -0.4.
    out.spd_frac = s.spd - static_cast<double>(out.spd);
    out.crit = s.crit;
    out.crit_resis = s.crit_resis;
    out.crit_def = s.crit_def;
    out.hit = s.hit;
    out.free = s.free;
    out.debuff_hit = s.debuff_hit;
    out.debuff_resis = s.debuff_resis;
    return out;
}

}  // namespace torlune::data
