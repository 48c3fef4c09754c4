/*
 * Answers what a stage contains, how strong it is and what it pays, working from the text of its
 * id. An id is "chapter-stage"; a chapter above 10 marks the hard twin of a normal stage, and many
 * lookups strip that offset to reach the shared record. The dungeon id instead reads the static
 * hand-over state, which must be filled before such queries. Tuning queries that have an override
 * map look there first, then in the tables, then fall back to a neutral value. The fallback
 * monster statistics at the end multiply several of these factors together.
 */
#include "data/stage_db.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/dungeon_db.hpp"
#include "data/monster_db.hpp"
#include "data/monster_rules.hpp"
#include "data/table_lookup.hpp"
#include "data/tower_db.hpp"
#include "data/tr.hpp"

namespace torlune::data {
namespace {

// Whole number of a text made only of decimal digits; 0 otherwise.
int parse_number(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars accepts a minus sign and stops quietly at the first non-digit, hence the extra
    // tests: "12a", "-5" and a number too large for int all give 0.
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty() || s.front() == '-') return 0;
    return value;
}

// An id cut at its hyphens: the first two parts and how many parts there are.
struct IdParts {
    std::string_view first;
    std::string_view second;
    size_t count = 1;
};

IdParts split_hyphens(std::string_view id) {
    IdParts parts;
    size_t pos = id.find('-');
    // Without a hyphen pos is npos, so substr takes the whole id and count stays 1.
    parts.first = id.substr(0, pos);
    if (pos == std::string_view::npos) return parts;
    const size_t start = pos + 1;
    pos = id.find('-', start);
    parts.second = id.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start);
    parts.count = 2;
    // Further hyphens are only counted. "1-2-3" gives "1", "2" and 3 parts, so is_numbered_id
    // rejects it while stage_number still reads 2.
    while (pos != std::string_view::npos) {
        ++parts.count;
        pos = id.find('-', pos + 1);
    }
    return parts;
}

// "c-n" with both parts whole numbers.
bool is_numbered_id(std::string_view id) {
    const IdParts parts = split_hyphens(id);
    return parts.count == 2 && parse_number(parts.first) > 0 && parse_number(parts.second) > 0;
}

template <class Row>
const Row* find_row(std::span<const Row> rows, std::string_view id) {
    return find_by(rows, &Row::id, id);
}

// A null result means no entry, which keeps a stored 0 or an empty list distinct from "not
// overridden". The pointer refers into the map and lasts only as long as that entry.
template <class Map>
auto find_override(const Map& map, std::string_view id) -> const typename Map::mapped_type* {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

bool is_boss_monster(std::string_view monster_id) {
    return std::find(StageDB::BOSS_IDS.begin(), StageDB::BOSS_IDS.end(), monster_id) != StageDB::BOSS_IDS.end();
}

int hard_table_index(std::string_view stage_id) {
    // The clamp keeps the index inside the 12-entry hard tables even for a bad number: stage 0
    // uses the first entry, stage 15 the last.
    return std::clamp(StageDB::stage_number(stage_id), 1, 12) - 1;
}

std::pair<int, int> hard_scaled(std::string_view stage_id, int lo, int hi) {
    if (!StageDB::is_hard_id(stage_id)) return {lo, hi};
    // Each end is rounded on its own, halves upward for these positive amounts: a range of 1 to 3
    // becomes 2 to 5 (1.5 and 4.5).
    const auto scale = [](int v) { return static_cast<int>(std::round(v * StageDB::HARD_REWARD_MULT)); };
    return {scale(lo), scale(hi)};
}

// Stage index 1..36 of the base id.
int stage_index(std::string_view stage_id) {
    const std::string base = StageDB::base_id(stage_id);
    // Chapters count 12 stages each, so "2-3" is 3 + 12 = 15, and its hard twin "12-3" gives the
    // same 15.
    return StageDB::stage_number(base) + 12 * (StageDB::chapter_number(base) - 1);
}

}  // namespace

// The first count entries of units are copied, so count must lie between 0 and 6.
WaveDef StageDB::WaveRow::to_wave() const {
    WaveDef wave;
    wave.units.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) wave.units.emplace_back(units[static_cast<size_t>(i)]);
    if (boss) {
        wave.template_name = "1/2";
        wave.slots = {0, 1, 2};
    }
    return wave;
}

// ---- ids ------------------------------------------------------------------------------------

const StageDB::StageRecord* StageDB::stage(std::string_view normal_id) {
    return indexed_find<STAGES, &StageRecord::id>(normal_id);
}

namespace {

// The record of a stage id, a hard id's being its normal stage's (a normal id is looked up as
// it stands, without making its base id).
const StageDB::StageRecord* record_of(std::string_view stage_id) {
    return StageDB::is_hard_id(stage_id) ? StageDB::stage(StageDB::base_id(stage_id)) : StageDB::stage(stage_id);
}

}  // namespace

int StageDB::chapter_number(std::string_view stage_id) {
    return parse_number(stage_id.substr(0, stage_id.find('-')));
}

int StageDB::stage_number(std::string_view stage_id) {
    const IdParts parts = split_hyphens(stage_id);
    return parts.count >= 2 ? parse_number(parts.second) : 0;
}

bool StageDB::is_dungeon(std::string_view stage_id) { return stage_id == DUNGEON_ID; }

bool StageDB::is_tower(std::string_view stage_id) { return is_dungeon(stage_id) && dungeon.is_tower(); }

bool StageDB::is_world_boss() { return dungeon.is_world_boss(); }

bool StageDB::is_hard_id(std::string_view stage_id) {
    // The dungeon id is ruled out first; otherwise "11-4" is hard and "10-4" is not.
    return !is_dungeon(stage_id) && chapter_number(stage_id) > HARD_CHAPTER_OFFSET;
}

std::string StageDB::base_id(std::string_view stage_id) {
    if (!is_hard_id(stage_id)) return std::string(stage_id);
    return std::to_string(chapter_number(stage_id) - HARD_CHAPTER_OFFSET) + "-" +
           std::to_string(stage_number(stage_id));
}

std::string StageDB::hard_id(std::string_view stage_id) {
    // Ids that are already hard or not of the "c-n" form come back unchanged, so a second call
    // adds no further offset: "1-4" becomes "11-4" and stays so.
    if (is_dungeon(stage_id) || is_hard_id(stage_id) || !is_numbered_id(stage_id)) return std::string(stage_id);
    return std::to_string(chapter_number(stage_id) + HARD_CHAPTER_OFFSET) + "-" +
           std::to_string(stage_number(stage_id));
}

// The shared flag can make a fight hard although its id is not, for example under the dungeon id.
bool StageDB::is_hard_fight(std::string_view stage_id) { return hard || is_hard_id(stage_id); }

// Different modes share the dungeon id, so the hand-over state decides the key. Other fights use
// their own stage id as the key.
std::string StageDB::team_key(std::string_view stage_id) {
    if (is_dungeon(stage_id)) {
        if (dungeon.is_tower()) return std::string(TOWER_TEAM);
        if (dungeon.is_world_boss()) return std::string(WORLD_BOSS_TEAM);
    }
    return std::string(stage_id);
}

bool StageDB::has_stage(std::string_view stage_id) {
    if (is_dungeon(stage_id)) return !dungeon.empty();
    return record_of(stage_id) != nullptr;
}

int StageDB::wave_count(std::string_view stage_id) {
    if (is_dungeon(stage_id)) return static_cast<int>(dungeon.waves.size());
    // A hard stage with its own row uses those waves; other hard stages fall through to the waves
    // of their normal twin. wave must keep this same lookup order, or the index it checks would
    // belong to another list.
    if (const HardWaves* own = find_row(HARD_WAVES, stage_id)) return static_cast<int>(own->waves.size());
    const StageRecord* record = record_of(stage_id);
    return record ? static_cast<int>(record->waves.size()) : 0;
}

WaveDef StageDB::wave(std::string_view stage_id, int wave_index) {
    // This range test also guards the dereference of record_of below: an id without a record has a
    // wave count of 0, so every index returns here.
    if (wave_index < 0 || wave_index >= wave_count(stage_id)) return {};
    const auto index = static_cast<size_t>(wave_index);
    if (is_dungeon(stage_id)) return dungeon.waves[index];
    if (const HardWaves* own = find_row(HARD_WAVES, stage_id)) return own->waves[index].to_wave();
    return record_of(stage_id)->waves[index].to_wave();
}

std::vector<std::string> StageDB::guests(std::string_view stage_id) {
    // An override applies to dungeon and hard ids too, and an empty list in it removes the normal
    // guests.
    if (const auto* list = find_override(guest_override, stage_id)) return *list;
    if (is_dungeon(stage_id) || is_hard_id(stage_id)) return {};
    const StageRecord* record = stage(stage_id);
    if (!record) return {};
    std::vector<std::string> out;
    for (int i = 0; i < record->guest_count; ++i) out.emplace_back(record->guests[static_cast<size_t>(i)]);
    return out;
}

std::string StageDB::reward_hero(std::string_view stage_id) {
    if (is_dungeon(stage_id) || is_hard_id(stage_id)) return {};
    const StageRecord* record = stage(stage_id);
    return record ? std::string(record->reward_hero) : std::string();
}

double StageDB::lane_top(std::string_view stage_id) {
    if (is_dungeon(stage_id)) return dungeon.lane_top.value_or(LANE_TOP_DEFAULT);
    const StageRecord* record = record_of(stage_id);
    return record ? record->lane_top : LANE_TOP_DEFAULT;
}

double StageDB::lane_bottom(std::string_view stage_id) {
    if (is_dungeon(stage_id)) return LANE_BOTTOM;
    // Going through base_id gives "12-5" the same lane as "2-5".
    return base_id(stage_id).starts_with("2-") ? LANE_BOTTOM_CH2 : LANE_BOTTOM;
}

std::optional<std::string> StageDB::background_file(
    std::string_view stage_id, const std::function<bool(std::string_view)>& exists) {
    std::string file;
    if (is_dungeon(stage_id)) {
        file = dungeon.bg.value_or("");
    } else if (const StageRecord* record = record_of(stage_id)) {
        file = std::string(record->bg);
        // The chapter picture wins only when its file is present; otherwise the general one chosen
        // above is tried.
        if (!record->ch3_bg.empty() && exists && exists(record->ch3_bg)) return std::string(record->ch3_bg);
    }
    if (file.empty() || !exists || !exists(file)) return std::nullopt;
    return file;
}

std::string StageDB::next_stage_id(std::string_view stage_id) {
    if (is_dungeon(stage_id) || !is_numbered_id(stage_id)) return {};
    const IdParts parts = split_hyphens(stage_id);
    // Only the stage number advances, so the chain ends with its chapter: "1-4" leads to "1-5",
    // but "1-13" has no record and gives an empty text. Hard ids stay hard, "11-4" leading to
    // "11-5".
    std::string next = std::string(parts.first) + "-" + std::to_string(parse_number(parts.second) + 1);
    return has_stage(next) ? next : std::string();
}

std::string StageDB::display_name(std::string_view stage_id) {
    if (is_dungeon(stage_id)) return dungeon.name.value_or(tr("Dungeon", "ดันเจี้ยน"));
    const bool thai = is_thai();
    const std::string base = base_id(stage_id);
    const StageRecord* record = stage(base);
    if (!record) return std::string(stage_id);
    const std::string_view name = thai && !record->title.empty() ? record->title : record->name;
    const bool hard = is_hard_id(stage_id);
    std::string out;
    out.reserve(base.size() + 2 + name.size() + (hard ? 8 : 0));
    out.append(base).append("  ").append(name);
    // The title shows the normal number plus this mark, so "11-4" reads as "1-4", its name and
    // "[HARD]". The 8 reserved above is the length of this suffix.
    if (hard) out += "  [HARD]";
    return out;
}

// ---- tuning ---------------------------------------------------------------------------------

int StageDB::hero_limit(std::string_view stage_id) {
    // Both team keys and stage ids are accepted here. World boss and tower must be tested before
    // the general dungeon case, since they share its id. Other keys without a hyphen, such as
    // "team", get 3.
    if (stage_id == ARENA_TEAM || stage_id == ARENA_DEF_TEAM) return 5;
    if (stage_id == WORLD_BOSS_TEAM || (is_dungeon(stage_id) && is_world_boss())) return 6;
    if (stage_id == TOWER_TEAM || is_tower(stage_id)) return TowerDb::HEROES;
    if (is_dungeon(stage_id)) return DungeonDB::hero_count();
    if (stage_id.find('-') == std::string_view::npos) return 3;
    const int chapter = chapter_number(base_id(stage_id));
    if (chapter < 1 || chapter > static_cast<int>(CHAPTER_HEROES.size())) return 3;
    return CHAPTER_HEROES[static_cast<size_t>(chapter - 1)];
}

int StageDB::recommended_level(std::string_view stage_id) {
    if (is_dungeon(stage_id)) return dungeon.level.value_or(1);
    const int c = chapter_number(stage_id);
    const int n = stage_number(stage_id);
    const int step = (10 * n + 11) / 12;  // ceil(10 n / 12)
    // Hard levels run 10 above the normal stage: "2-7" has step 6 and gives 20 + 6 = 26, while
    // "12-7" gives 40 - 10 + 6 = 36. Chapter 1 has no formula and reads its table below.
    if (is_hard_id(stage_id)) return 20 * (c - HARD_CHAPTER_OFFSET) - 10 + step;
    if (c >= 2) return 20 * (c - 1) + step;
    const LevelRow* row = find_row(RECOMMENDED_LEVEL, stage_id);
    return row ? row->level : 1;
}

int StageDB::wave_level(std::string_view stage_id, int wave) {
    const WaveLevelRow* row = find_row(WAVE_LEVELS, stage_id);
    // wave counts from 0; an index outside the row, or a stage without a row, takes the level of
    // the whole stage.
    if (row && wave >= 0 && wave < static_cast<int>(row->levels.size())) return row->levels[static_cast<size_t>(wave)];
    return recommended_level(stage_id);
}

double StageDB::power(std::string_view stage_id) {
    if (const double* v = find_override(power_override, stage_id)) return *v;
    if (is_dungeon(stage_id)) return dungeon.power.value_or(1.0);
    // The hard tables go by stage number alone, so "11-4" and "12-4" both get 1.45.
    if (is_hard_id(stage_id)) return HARD_POWERS[static_cast<size_t>(hard_table_index(stage_id))];
    const StageRecord* record = stage(stage_id);
    return record ? record->power : 1.0;
}

double StageDB::hp_factor(std::string_view stage_id, std::string_view monster_id) {
    // The monster's id, not the stage, selects the boss column. On hard stage 4 a listed boss gets
    // 0.66 and any other monster 1.7.
    const bool boss = is_boss_monster(monster_id);
    if (const auto* pair = find_override(hp_mult_override, stage_id)) return boss ? pair->second : pair->first;
    if (is_dungeon(stage_id)) return 1.0;
    if (is_hard_id(stage_id)) {
        const auto i = static_cast<size_t>(hard_table_index(stage_id));
        return boss ? HARD_BOSS_HP_MULT[i] : HARD_HP_MULT[i];
    }
    if (const TuningRow* row = find_row(NORMAL_TUNING, stage_id)) return boss ? row->boss_hp : row->regular_hp;
    return 1.0;
}

double StageDB::atk_factor(std::string_view stage_id) {
    if (const double* v = find_override(atk_mult_override, stage_id)) return *v;
    // Hard stages stay neutral here because their attack tuning comes from hard_atk_boost;
    // fallback_stats multiplies the two.
    if (is_dungeon(stage_id) || is_hard_id(stage_id)) return 1.0;
    if (const TuningRow* row = find_row(NORMAL_TUNING, stage_id)) return row->atk;
    return 1.0;
}

double StageDB::hard_atk_boost(std::string_view stage_id) {
    if (!is_hard_id(stage_id)) return 1.0;
    if (const double* v = find_override(hard_boost_override, stage_id)) return *v;
    const double table = HARD_ATK_BOOST[static_cast<size_t>(hard_table_index(stage_id))];
    // Only the part above 1 is scaled: a table value of 2.8 with scale 0.5 gives 1 + 1.8 x 0.5 =
    // 1.9, and scale 0 removes the boost. An override skips this scaling.
    return 1.0 + (table - 1.0) * atk_boost_scale;
}

bool StageDB::is_boss_stage(std::string_view stage_id) {
    if (is_dungeon(stage_id)) return false;
    const int n = stage_number(base_id(stage_id));
    return n == 4 || n == 9 || n == 12;
}

std::pair<int, int> StageDB::torlite_range(std::string_view stage_id) {
    return is_boss_stage(stage_id) ? hard_scaled(stage_id, TORLITE_BOSS_MIN, TORLITE_BOSS_MAX)
                                   : hard_scaled(stage_id, TORLITE_MIN, TORLITE_MAX);
}

std::pair<int, int> StageDB::stone_range(std::string_view stage_id) {
    return is_boss_stage(stage_id) ? hard_scaled(stage_id, STONE_BOSS_MIN, STONE_BOSS_MAX)
                                   : hard_scaled(stage_id, STONE_MIN, STONE_MAX);
}

std::array<double, 4> StageDB::gear_chances(std::string_view stage_id, double perk) {
    const bool boss = is_boss_stage(stage_id);
    const bool hard_stage = is_hard_id(stage_id);
    const auto& weights = hard_stage ? (boss ? GEAR_HARD_BOSS_WEIGHTS : GEAR_HARD_WEIGHTS)
                                     : (boss ? GEAR_BOSS_WEIGHTS : GEAR_WEIGHTS);
    double sum = 0.0;
    for (double w : weights) sum += w;
    std::array<double, 4> out{};
    for (size_t i = 0; i < weights.size(); ++i) {
        const double share = sum > 0.0 ? weights[i] / sum : 0.0;
        // A boss stage shows the chance of at least one piece of a kind in two draws: shares of
        // 0.3 and 0.7 give 51 % and 91 %, so the results may add up to more than 100. Other stages
        // split one capped chance: 70 x 0.6 = 42 % and 70 x 0.4 = 28 %. perk raises the number of
        // draws in the first case and the chance itself in the second.
        out[i] = boss ? (1.0 - std::pow(1.0 - share, GEAR_BOSS_COUNT * perk)) * 100.0
                      : std::min(GEAR_CHANCE * perk, 100.0) * share;
    }
    return out;
}

std::string StageDB::percent_text(double value) {
    char buf[48];
    // The branch is chosen before rounding, so 9.96 prints as "10.0%" while 12.5 prints as "13%".
    if (value >= 10.0)
        std::snprintf(buf, sizeof buf, "%lld%%", static_cast<long long>(std::round(value)));
    else
        std::snprintf(buf, sizeof buf, "%.1f%%", std::round(value * 10.0) / 10.0);
    return buf;
}

// Boss and hard multipliers stack: "1-4" pays (150 + 50 x 4) x 2 = 700 and "11-4" pays 1050.
std::int64_t StageDB::gold_reward(std::string_view stage_id) {
    double gold = GOLD_BASE + GOLD_PER_STAGE * stage_index(stage_id);
    if (is_boss_stage(stage_id)) gold *= GOLD_BOSS_MULT;
    if (is_hard_id(stage_id)) gold *= HARD_REWARD_MULT;
    return static_cast<std::int64_t>(gold);
}

std::int64_t StageDB::soul_reward(std::string_view stage_id) {
    double soul = SOUL_BASE + SOUL_PER_STAGE * stage_index(stage_id);
    if (is_boss_stage(stage_id)) soul *= SOUL_BOSS_MULT;
    if (is_hard_id(stage_id)) soul *= HARD_REWARD_MULT;
    // The cast drops the fraction, so "11-1" pays 75 x 1.5 = 112.5, cut to 112.
    return static_cast<std::int64_t>(soul);
}

std::int64_t StageDB::recommended_power(std::string_view stage_id) {
    // Chapter 2 values return straight from the monster rules, without the ratio and rounding
    // applied below.
    if (MonsterRules::is_ch2(stage_id)) return MonsterRules::display_power(stage_id);
    double value = 0.0;
    if (const PowerRow* row = find_row(EARLY_DISPLAY_POWER, stage_id))
        value = row->power;
    else if (MonsterRules::ladder_for(stage_id))
        value = static_cast<double>(MonsterRules::recommended_power(stage_id));
    else
        return 0;
    // Rounds to the nearest ten, so 1234 is shown as 1230.
    return static_cast<std::int64_t>(std::round(value * MonsterRules::shown_ratio(stage_id) / 10.0)) * 10;
}

StageDB::FallbackStats StageDB::fallback_stats(std::string_view stage_id, std::string_view monster_id) {
    FallbackStats out;
    const MonsterDef* def = MonsterDB::find(monster_id);
    // An unknown monster keeps the default statistics, 1 health and 1 attack.
    if (!def) return out;
    const double p = power(stage_id);
    const bool hard_fight = is_hard_fight(stage_id);
    const double hp = def->hp * p * (hard_fight ? HARD_HP : 1.0) * hp_factor(stage_id, monster_id);
    // hard_atk_boost looks at the id alone, so a fight made hard only by the shared flag gets
    // HARD_ATK but a boost of 1.
    const double atk = def->atk * p * (hard_fight ? HARD_ATK * hard_atk_boost(stage_id) : 1.0) * atk_factor(stage_id);
    // The dungeon's stat multiplier reaches only the defences here; health and attack get their
    // dungeon scaling through power.
    const double stat_mult = is_dungeon(stage_id) ? dungeon.stat_mult.value_or(1.0) : 1.0;
    const double d = def->def * (hard_fight ? HARD_DEF : 1.0) * stat_mult;
    // Health and attack are held at 1 or more, however small the factors; the defences have no
    // such floor.
    out.hp = std::max<std::int64_t>(1, std::llround(hp));
    out.atk = std::max<std::int64_t>(1, std::llround(atk));
    out.p_def = std::llround(d);
    // This value is cut while p_def is rounded: a defence of 99 in a hard fight gives 128.7, so
    // p_def is 129 and m_def is 102 (from 102.96).
    out.m_def = static_cast<std::int64_t>(0.8 * d);
    out.debuff_bonus = hard_fight ? HARD_DEBUFF_BONUS : 0.0;
    return out;
}

}  // namespace torlune::data
