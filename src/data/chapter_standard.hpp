#pragma once
// Per-chapter combat scale and the chance and reduction formulas every hit uses.
#include <map>
#include <string_view>

namespace torlune::data {

class ChapterStandard {
public:
    struct Row {
        double factor = 1.0;  // divisor of percent-point differences
        double k_def = 40.0;  // defence giving half the cap
    };

    static inline const std::map<int, Row> TABLE = {
        {1, {1.0, 40.0}},
        {2, {2.0, 80.0}},
        {3, {4.0, 160.0}},
    };

    static constexpr double DEFAULT_DEF_CAP = 70.0;
    static constexpr double DEFAULT_DODGE_CAP = 70.0;
    static constexpr double CRIT_CHANCE_CAP = 100.0;
    static constexpr double DEFAULT_DEBUFF_CAP = 70.0;
    static constexpr double DEBUFF_FLOOR = 0.3;  // a fraction
    static constexpr double CRIT_BASE = 2.0;

    // The chapter whose row every formula uses; 1 outside a battle.
    static inline int current = 1;

    static const Row& row();
    static double factor();
    static double k_def();
    static int chapter_of(std::string_view stage_id);
    static double def_reduction(double defense, double cap_percent = DEFAULT_DEF_CAP);
    static double hit_chance(double hit, double free, double dodge_cap_percent = DEFAULT_DODGE_CAP);
    static double crit_chance(double crit, double crit_resis);
    static double crit_multiplier(double crit_dmg_bonus, double crit_def, double base = CRIT_BASE);
    // Landing chance of a debuff roll.
    static double debuff_chance(double base_chance, double debuff_hit, double debuff_resis,
                                double attacker_debuff_cap_percent = DEFAULT_DEBUFF_CAP);
};

}  // namespace torlune::data
