#pragma once
// Monster statistics from the hero stat model: a monster borrows the stat points of a template
// hero chosen by its kind, grows them to its wave's level, and scales health and attack by its
// share of the strength of the hero team the fight is designed for.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/gear_ladder.hpp"
#include "data/stat_block.hpp"
#include "data/tr.hpp"

namespace torlune::data {

class MonsterRules {
public:
    struct SplitFrom {
        std::string_view kind;  // "attack_phys" ...
        std::string_view hero;  // template hero
        std::string_view role;  // role key handed to the stat model
        bool magic = false;
    };
    struct KindRow {
        std::string_view monster_id;
        std::string_view kind;
        int weight = 1;  // 1 regular, 4 mini-boss, 6 boss
    };
    struct FactorRow {
        std::string_view monster_id;
        double factor = 1.0;
    };
    struct GearCurve {
        std::string_view curve;
        std::array<double, 4> values{};  // at GEAR_PLUS
    };
    struct LadderRow {
        std::string_view id;
        GearLadder ladder;
    };
    struct PsPoint {
        int level = 0;
        double power = 0.0;
    };

    static constexpr double CH2_MARGIN = 1.2;
    static constexpr bool USE_RULES = true;
    static constexpr double CALIBRATION = 1.0;
    static constexpr double DEF_LEAN = 0.35;
    static constexpr double SPLIT_BIAS = 0.2;
    static constexpr double BOOST_HP_EXP = 1.0;
    static constexpr double BOOST_ATK_EXP = 1.0;
    static constexpr double SHOWN_NAKED = 1.11;

    static constexpr std::array<int, 4> GEAR_PLUS = {0, 5, 10, 20};
    static constexpr GearLadder DUNGEON_LADDER = {"rare", 10, 1.2};
    static constexpr GearLadder DUNGEON_LADDER_HIGH = {"legendary", 10, 1.2};
    static constexpr std::array<PsPoint, 5> PS_REF = {{
        {1, 936.0}, {5, 1143.0}, {10, 1395.0}, {20, 2107.0}, {30, 2809.0}}};

    static const std::span<const SplitFrom> SPLIT_FROM;
    static const std::span<const KindRow> KIND;
    static const std::span<const FactorRow> SKILL_FACTOR;
    static const std::span<const GearCurve> GEAR;
    static const std::span<const LadderRow> LADDER;  // 60 rows
    static const std::span<const GearCurve> GEAR_DISPLAY;
    static const std::span<const GearCurve> GEAR_SHOWN_NORMAL;
    static const std::span<const GearCurve> GEAR_SHOWN_HARD;

    // Shown by the stage map when a chapter's hard mode has no ladder yet.
    static constexpr TextPair HARD_COMING_SOON = {"Hard mode of this chapter is coming soon.",
                                                  "โหมดยากของบทนี้จะเปิดให้เล่นเร็ว ๆ นี้"};

    // Developer training lab hooks; empty otherwise.
    static inline std::map<std::string, double, std::less<>> margin_override;
    static inline std::map<std::string, double, std::less<>> boost_override;

    static const KindRow* kind_of(std::string_view monster_id);
    static const SplitFrom* split_of(std::string_view kind);
    static double skill_factor(std::string_view monster_id);

    static std::optional<GearLadder> ladder_for(std::string_view stage_id);
    // Whether the ladder has a row for the first hard stage of a chapter.
    static bool has_hard_chapter(int chapter);
    static bool applies(std::string_view stage_id, std::string_view monster_id);
    static int design_heroes(std::string_view stage_id);
    static double hero_ps(int level);
    static double gear_g(std::string_view curve, double plus);
    // A curve of one of the shown-gear tables at an upgrade level; nullopt when the table lacks it.
    static std::optional<double> curve_value(std::span<const GearCurve> table, std::string_view curve, double plus);

    // Statistics at a level; an empty block for a monster without a kind.
    static StatBlock stats(std::string_view monster_id, int level);
    // The monster's share in design heroes (1.0 for a fight without a ladder row).
    static double share(std::string_view stage_id, std::string_view monster_id,
                        std::span<const std::string> wave_units, int wave = -1);
    static double hp_mult(double m);
    static double hp_mult(double m, std::string_view stage_id);
    static double atk_mult(double m);
    static double atk_mult(double m, std::string_view stage_id);

    static bool is_ch2(std::string_view stage_id);
    static double shown_ratio(std::string_view stage_id);
    static std::int64_t display_power(std::string_view stage_id);
    static std::int64_t recommended_power(std::string_view stage_id);

    // Battle numbers of a monster to which the rules apply, built from its stats and share.
    struct UnitStats {
        std::int64_t hp = 1;
        std::int64_t p_atk = 1;
        std::int64_t m_atk = 0;
        std::int64_t p_def = 0;
        std::int64_t m_def = 0;
        std::int64_t spd = 0;
        double spd_frac = 0.0;
        double crit = 0.0, crit_resis = 0.0, crit_def = 0.0, hit = 0.0, free = 0.0;
        double debuff_hit = 0.0, debuff_resis = 0.0;
    };
    static UnitStats unit_stats(std::string_view stage_id, std::string_view monster_id,
                                std::span<const std::string> wave_units, int wave, int level);
    // The same numbers for a given share (the training lab builds its units with share 1).
    static UnitStats unit_stats_at_share(std::string_view stage_id, std::string_view monster_id, int level,
                                         double share);

private:
    // unit_stats worked out (unit_stats keeps the answers of story stages).
    static UnitStats _unit_stats(std::string_view stage_id, std::string_view monster_id,
                                 std::span<const std::string> wave_units, int wave, int level);
};

}  // namespace torlune::data
