#pragma once
// The record a mode (tower, daily dungeon, world boss) places in StageDB::dungeon to describe
// the fight it starts. Every field may be absent; each mode sets its own subset.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/wave_def.hpp"

namespace torlune::data {

struct ModeFight {
    // Top lane of every mode fight (the bottom lane is StageDB::LANE_BOTTOM).
    static constexpr double LANE_TOP = 372.0;
    // Enemy template of a wave whose first unit (a boss) stands alone in front.
    static constexpr const char* BOSS_TEMPLATE = "1/2";

    struct Point {
        double x = 0.0;
        double y = 0.0;
        bool operator==(const Point&) const = default;
    };

    std::optional<std::string> name;     // stage title, already in the player's language
    std::optional<std::string> element;  // element key ("fire" ...)
    std::optional<int> level;            // monster level
    std::optional<int> bracket;
    std::optional<std::string> bg;       // picture in the background folder
    std::optional<double> lane_top;
    std::optional<double> power;         // monster statistic scale
    std::optional<double> stat_mult;     // defence, speed and secondary statistic multiplier
    std::vector<WaveDef> waves;          // empty: absent
    std::optional<bool> tower;
    std::optional<int> tower_floor;
    std::optional<bool> world_boss;
    std::optional<std::int64_t> boss_hp;
    std::optional<double> atk_mult;
    std::optional<double> boss_scale;
    std::optional<Point> boss_shift;

    // True when nothing has been placed (or the record was emptied).
    bool empty() const { return *this == ModeFight{}; }
    bool is_tower() const { return tower.value_or(false); }
    bool is_world_boss() const { return world_boss.value_or(false); }

    bool operator==(const ModeFight&) const = default;
};

}  // namespace torlune::data
