#pragma once
// Weekly tower: the floor arithmetic and the gear ladder of the monsters of each floor.
#include <array>
#include <string_view>

#include "data/gear_ladder.hpp"

namespace torlune::data {

class TowerDb {
public:
    struct GearStep {
        std::string_view curve;
        int level = 0;
    };

    static constexpr int FLOORS = 60;
    static constexpr int BLOCK = 10;
    static constexpr int HEROES = 5;  // heroes in the tower team

    // Per block: the gear at places 1-3, 4-6 and 7-10 of the block.
    static constexpr std::array<std::array<GearStep, 3>, 6> BLOCK_GEAR = {{
        {{{"rare", 0}, {"rare", 5}, {"rare", 10}}},
        {{{"rare", 10}, {"epic", 5}, {"legendary", 10}}},
        {{{"c2legendary", 10}, {"c2legendary", 15}, {"c2legendary", 20}}},
        {{{"t2rare", 20}, {"t2epic", 10}, {"t2legendary", 10}}},
        {{{"c3legendary", 10}, {"c3legendary", 15}, {"c3legendary", 20}}},
        {{{"t3rare", 20}, {"t3epic", 10}, {"t3legendary", 10}}},
    }};
    static constexpr std::array<double, 6> BLOCK_MARGIN = {1.0, 1.0, 1.2, 1.2, 1.2, 1.2};

    static int clamp_floor(int floor);
    static int block_of(int floor);        // 0..5
    static int place_in_block(int floor);  // 1..10
    static bool is_boss_floor(int floor);  // the last floor of a block (floors clamped to 1..60)
    static GearLadder ladder(int floor);
};

}  // namespace torlune::data
