#pragma once
// Daily dungeon: the team size of a run.
#include <functional>

namespace torlune::data {

class DungeonDB {
public:
    static constexpr int HEROES_TIER1 = 3;
    static constexpr int HEROES_TIER2 = 4;

    // Answers the dungeon tier (2 once hard stage 1-12 has a star). Set by whoever owns stage
    // progress; without it every run counts as tier 1.
    static inline std::function<int()> tier_source;

    static int tier();
    static int hero_count();  // 4 at tier 2, else 3
};

}  // namespace torlune::data
