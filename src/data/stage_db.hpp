#pragma once
// Story stages: ids and their hard twins, enemy waves, guests, lanes, backgrounds, team keys,
// the hand-over state to the battle scene, and the tuning numbers shown before a stage.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/mode_fight.hpp"
#include "data/wave_def.hpp"

namespace torlune::data {

class StageDB {
public:
    // ---- catalogue rows -------------------------------------------------------------------
    struct WaveRow {
        std::array<std::string_view, 6> units{};
        int count = 0;
        bool boss = false;  // boss layout: template "1/2", slots 0, 1, 2

        WaveDef to_wave() const;
    };

    struct StageRecord {
        std::string_view id;     // normal stage id, "1-1" .. "3-12"
        std::string_view name;   // English name
        std::string_view title;  // Thai name
        std::string_view bg;     // picture in BG_FOLDER
        std::string_view ch3_bg; // own picture of a chapter-3 stage (CH3_BG), else empty
        double power = 1.0;      // fallback monster stat multiplier
        double lane_top = 352.0; // LANE_TOP
        std::array<WaveRow, 3> waves{};
        std::array<std::string_view, 2> guests{};
        int guest_count = 0;
        std::string_view reward_hero;
    };

    struct HardWaves {
        std::string_view id;
        std::array<WaveRow, 3> waves{};
    };

    struct TuningRow {
        std::string_view id;
        double regular_hp = 1.0;
        double boss_hp = 1.0;
        double atk = 1.0;
    };

    struct LevelRow {
        std::string_view id;
        int level = 1;
    };

    struct WaveLevelRow {
        std::string_view id;
        std::array<int, 3> levels{};
    };

    struct PowerRow {
        std::string_view id;
        int power = 0;
    };

    // ---- ids and team keys ----------------------------------------------------------------
    static constexpr int HARD_CHAPTER_OFFSET = 10;
    static constexpr std::string_view DUNGEON_ID = "dungeon";
    static constexpr std::string_view MAIN_TEAM = "team";
    static constexpr std::string_view TOWER_TEAM = "tower";
    static constexpr std::string_view WORLD_BOSS_TEAM = "worldboss";
    static constexpr std::string_view ARENA_TEAM = "arena";
    static constexpr std::string_view ARENA_DEF_TEAM = "arena_def";

    static constexpr std::string_view BG_FOLDER = "bg/";
    static constexpr double LANE_TOP_DEFAULT = 352.0;
    static constexpr double LANE_BOTTOM = 512.0;
    static constexpr double LANE_BOTTOM_CH2 = 486.0;

    static const std::span<const StageRecord> STAGES;     // 36 normal stages in order
    static const std::span<const HardWaves> HARD_WAVES;   // 11-10 and 11-11

    // ---- hand-over state ------------------------------------------------------------------
    static inline std::string current_stage_id = "1-1";
    static inline ModeFight dungeon;
    static inline bool hard = false;
    // Filled only by the developer training lab.
    static inline std::map<std::string, std::vector<std::string>, std::less<>> guest_override;

    // ---- catalogue queries ----------------------------------------------------------------
    static const StageRecord* stage(std::string_view normal_id);  // nullptr when absent

    static bool is_dungeon(std::string_view stage_id);
    static bool is_tower(std::string_view stage_id);
    static bool is_world_boss();
    static bool is_hard_id(std::string_view stage_id);
    static std::string base_id(std::string_view stage_id);
    static std::string hard_id(std::string_view stage_id);
    static bool is_hard_fight(std::string_view stage_id);
    static std::string team_key(std::string_view stage_id);
    static bool has_stage(std::string_view stage_id);
    static int wave_count(std::string_view stage_id);
    // An empty wave for an id without stage data or an index out of range.
    static WaveDef wave(std::string_view stage_id, int wave_index);
    static std::vector<std::string> guests(std::string_view stage_id);
    static std::string reward_hero(std::string_view stage_id);
    static double lane_top(std::string_view stage_id);
    static double lane_bottom(std::string_view stage_id);
    // File name (inside BG_FOLDER) of the battle background, or nothing when no picture exists.
    // `exists` answers whether a file name is present in the background folder.
    static std::optional<std::string> background_file(
        std::string_view stage_id, const std::function<bool(std::string_view)>& exists);
    static std::string next_stage_id(std::string_view stage_id);
    // Title for banners and summaries, in the player's language.
    static std::string display_name(std::string_view stage_id);

    // Chapter (number before the first hyphen) and stage number (after it); 0 when not a number.
    static int chapter_number(std::string_view stage_id);
    static int stage_number(std::string_view stage_id);

    // ---- tuning ---------------------------------------------------------------------------
    static constexpr std::array<int, 3> CHAPTER_HEROES = {3, 4, 5};  // chapters 1, 2, 3
    static const std::span<const LevelRow> RECOMMENDED_LEVEL;       // chapter 1
    static const std::span<const WaveLevelRow> WAVE_LEVELS;

    static constexpr double HARD_HP = 2.2;
    static constexpr double HARD_ATK = 1.6;
    static constexpr double HARD_DEF = 1.3;
    static constexpr double HARD_DEBUFF_BONUS = 15.0;
    static constexpr int HARD_STAMINA_MULT = 2;
    static constexpr double HARD_REWARD_MULT = 1.5;

    // Indexed by stage number 1..12 (index 0 is stage 1).
    static constexpr std::array<double, 12> HARD_POWERS = {
        1.9, 1.9, 1.8, 1.45, 1.6, 1.65, 1.65, 1.65, 1.45, 1.7, 1.7, 1.15};
    static constexpr std::array<double, 12> HARD_ATK_BOOST = {
        1.35, 2.07, 1.8, 2.28, 3.48, 3.5, 3.38, 1.92, 4.0, 2.8, 3.2, 3.9};
    static constexpr std::array<double, 12> HARD_HP_MULT = {
        1.6, 1.9, 1.5, 1.7, 0.9, 0.9, 0.66, 1.0, 0.8, 0.84, 0.56, 0.84};
    static constexpr std::array<double, 12> HARD_BOSS_HP_MULT = {
        1.6, 1.9, 1.5, 0.66, 0.9, 0.9, 0.66, 1.0, 0.34, 0.84, 0.56, 0.34};

    static constexpr std::array<std::string_view, 3> BOSS_IDS = {
        "cursed_gale_hawk", "cursed_stone_golem", "rift_warden"};
    static const std::span<const TuningRow> NORMAL_TUNING;

    static constexpr int GOLD_BASE = 150;
    static constexpr int GOLD_PER_STAGE = 50;
    static constexpr double GOLD_BOSS_MULT = 2.0;
    static constexpr int SOUL_BASE = 60;
    static constexpr int SOUL_PER_STAGE = 15;
    static constexpr double SOUL_BOSS_MULT = 1.5;
    static constexpr int SOUL_FIRST_CLEAR = 500;
    static constexpr int STONE_MIN = 1;
    static constexpr int STONE_MAX = 3;
    static constexpr int STONE_BOSS_MIN = 4;
    static constexpr int STONE_BOSS_MAX = 6;
    static constexpr int STONE_FIRST_CLEAR = 5;
    static constexpr int TORLITE_MIN = 3;
    static constexpr int TORLITE_MAX = 6;
    static constexpr int TORLITE_BOSS_MIN = 10;
    static constexpr int TORLITE_BOSS_MAX = 14;
    static constexpr int TORLITE_FIRST_CLEAR = 15;
    static constexpr int GEAR_CHANCE = 70;
    static constexpr int GEAR_BOSS_COUNT = 2;
    static constexpr double PREMIUM_DROP_MULT = 1.2;

    static constexpr std::array<double, 4> GEAR_WEIGHTS = {60, 40, 0, 0};
    static constexpr std::array<double, 4> GEAR_BOSS_WEIGHTS = {30, 70, 0, 0};
    static constexpr std::array<double, 4> GEAR_HARD_WEIGHTS = {0, 0, 80, 20};
    static constexpr std::array<double, 4> GEAR_HARD_BOSS_WEIGHTS = {0, 0, 70, 30};

    // Shown recommended power of the first stages.
    static const std::span<const PowerRow> EARLY_DISPLAY_POWER;

    // Developer training lab hooks; empty or neutral otherwise.
    static inline std::map<std::string, double, std::less<>> power_override;
    static inline std::map<std::string, std::pair<double, double>, std::less<>> hp_mult_override;
    static inline std::map<std::string, double, std::less<>> atk_mult_override;
    static inline std::map<std::string, double, std::less<>> hard_boost_override;
    static inline double atk_boost_scale = 1.0;

    static int hero_limit(std::string_view stage_id);
    static int recommended_level(std::string_view stage_id);
    static int wave_level(std::string_view stage_id, int wave);
    static double power(std::string_view stage_id);
    static double hp_factor(std::string_view stage_id, std::string_view monster_id);
    static double atk_factor(std::string_view stage_id);
    static double hard_atk_boost(std::string_view stage_id);
    static bool is_boss_stage(std::string_view stage_id);
    static std::pair<int, int> torlite_range(std::string_view stage_id);
    static std::pair<int, int> stone_range(std::string_view stage_id);
    static std::array<double, 4> gear_chances(std::string_view stage_id, double perk = 1.0);
    static std::string percent_text(double value);
    static std::int64_t gold_reward(std::string_view stage_id);
    static std::int64_t soul_reward(std::string_view stage_id);
    // Recommended team power shown before a stage, 0 when none.
    static std::int64_t recommended_power(std::string_view stage_id);

    // Statistics of a monster to which the monster rules do not apply, scaled from its
    // catalogue numbers by the stage tuning.
    struct FallbackStats {
        std::int64_t hp = 1;
        std::int64_t atk = 1;
        std::int64_t p_def = 0;
        std::int64_t m_def = 0;
        double debuff_bonus = 0.0;  // added to debuff hit and debuff resistance
    };
    static FallbackStats fallback_stats(std::string_view stage_id, std::string_view monster_id);
};

}  // namespace torlune::data
