#include "data/tower_db.hpp"

#include <algorithm>

namespace torlune::data {

int TowerDb::clamp_floor(int floor) { return std::clamp(floor, 1, FLOORS); }

int TowerDb::block_of(int floor) { return (clamp_floor(floor) - 1) / BLOCK; }

int TowerDb::place_in_block(int floor) { return (clamp_floor(floor) - 1) % BLOCK + 1; }

bool TowerDb::is_boss_floor(int floor) { return place_in_block(floor) == BLOCK; }

GearLadder TowerDb::ladder(int floor) {
    const int block = block_of(floor);
    const int place = place_in_block(floor);
    const int step = place <= 3 ? 0 : (place <= 6 ? 1 : 2);
    const GearStep& gear = BLOCK_GEAR[block][step];
    return {gear.curve, gear.level, BLOCK_MARGIN[block]};
}

}  // namespace torlune::data
