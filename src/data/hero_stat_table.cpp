// Stat points, role keys, level scale and role templates of the heroes.
#include "data/team_roster.hpp"

namespace torlune::data {
namespace {

// Level-10 points: STR, AGI, VIT, INT, DEX, LUK.
constexpr PointsRow POINTS_TABLE[] = {
    {"aiden", {78, 10, 93, 70, 33, 35}},
    {"lumi", {0, 27, 75, 77, 35, 43}},
    {"raina", {0, 19, 80, 78, 34, 45}},
    {"vesper", {79, 24, 76, 69, 34, 45}},
    {"sylvara", {0, 24, 78, 49, 76, 40}},
    {"orrin", {0, 19, 81, 26, 79, 40}},
    {"stella", {0, 22, 70, 84, 32, 40}},
    {"varek", {74, 12, 90, 60, 30, 38}},
    {"eldrin", {70, 6, 112, 48, 30, 30}},
    {"mira", {0, 18, 85, 70, 36, 40}},
    {"nerissa", {0, 22, 78, 28, 78, 40}},
};

// These keys select a row of ROLE_TEMPLATE_TABLE, so their spelling must match it. They are not
// the battle role: sylvara is "control" here but HeroRole::ATTACK in the catalogue.
constexpr RoleKeyRow ROLE_KEY_TABLE[] = {
    {"aiden", "tank"},      {"eldrin", "tank"},     {"vesper", "attack"}, {"lumi", "attack"},
    {"stella", "attack"},   {"varek", "attack"},    {"raina", "support"}, {"mira", "support"},
    {"orrin", "control"},   {"sylvara", "control"}, {"nerissa", "control"},
};

// Listed by rising level. Level 10 has the factor 1.0 because the points above are given for that
// level.
constexpr LevelScalePoint LEVEL_SCALE[] = {
    {1, 0.74}, {5, 0.861}, {10, 1.0}, {20, 1.314}, {30, 1.629}, {40, 1.91}, {50, 2.19},
};

// role, crit, crit_resis, crit_def, hit, debuff_hit, debuff_resis
constexpr RoleTemplate ROLE_TEMPLATE_TABLE[] = {
    {"tank", 8.0, 15.0, 20.0, 14.0, 6.0, 22.0},
    {"attack", 25.0, 4.0, 8.0, 26.0, 10.0, 8.0},
    {"support", 12.0, 8.0, 12.0, 18.0, 14.0, 16.0},
    {"control", 14.0, 6.0, 10.0, 22.0, 32.0, 12.0},
};

}  // namespace

// The arrays stay local to this file and the class exposes only spans of them, so a row can be
// added without touching the header. Each span takes its length from its array.
const std::span<const PointsRow> TeamRoster::POINTS{POINTS_TABLE};
const std::span<const RoleKeyRow> TeamRoster::ROLE_KEYS{ROLE_KEY_TABLE};
const std::span<const LevelScalePoint> TeamRoster::LEVEL_SCALE_TABLE{LEVEL_SCALE};
const std::span<const RoleTemplate> TeamRoster::ROLE_TEMPLATES{ROLE_TEMPLATE_TABLE};

}  // namespace torlune::data
