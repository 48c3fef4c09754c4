#pragma once
// The hero team a fight is tuned for: a gear curve at an upgrade level, with a margin.
#include <string_view>

namespace torlune::data {

struct GearLadder {
    std::string_view curve;  // a key of MonsterRules::GEAR
    int level = 0;           // upgrade level (+0 .. +20)
    double margin = 1.0;

    constexpr bool operator==(const GearLadder&) const = default;
};

}  // namespace torlune::data
