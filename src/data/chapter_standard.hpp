#pragma once
// Per-chapter combat scale and the chance and reduction formulas every hit uses.
#include <algorithm>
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

    // Asked on every hit roll: the row of the last chapter asked is kept (the table never changes).
    static const Row& row() {
        if (_kept != nullptr && _kept_chapter == current) return *_kept;
        return _look_up_row();
    }
    static double factor() { return row().factor; }
    static double k_def() { return row().k_def; }
    static int chapter_of(std::string_view stage_id);

    static double def_reduction(double defense, double cap_percent = DEFAULT_DEF_CAP) {
        const double d = std::max(0.0, defense);
        return cap_percent / 100.0 * d / (d + k_def());
    }
    static double hit_chance(double hit, double free, double dodge_cap_percent = DEFAULT_DODGE_CAP) {
        const double raw = free <= 0.0 ? 1.0 : std::clamp(std::max(0.0, hit) / free, 0.0, 1.0);
        return std::clamp(raw, std::min(1.0, 1.0 - dodge_cap_percent / 100.0), 1.0);
    }
    static double crit_chance(double crit, double crit_resis) {
        const double p = (crit - crit_resis) / factor();
        return std::clamp(p, 0.0, CRIT_CHANCE_CAP) / 100.0;
    }
    static double crit_multiplier(double crit_dmg_bonus, double crit_def, double base = CRIT_BASE) {
        return std::max(1.0, base + (crit_dmg_bonus - crit_def) / (100.0 * factor()));
    }
    // Landing chance of a debuff roll.
    static double debuff_chance(double base_chance, double debuff_hit, double debuff_resis,
                                double attacker_debuff_cap_percent = DEFAULT_DEBUFF_CAP);

private:
    static const Row& _look_up_row();
    static inline int _kept_chapter = 0;
    static inline const Row* _kept = nullptr;
};

}  // namespace torlune::data
