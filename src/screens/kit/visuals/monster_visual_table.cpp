// The constants of the 44 monster figures, one row each, transcribed from the monster figure
// table: frame size, feet row, animation set, frame order, body centre, painted height and
// painted idle speed.
#include "screens/kit/visuals/monster_visual.hpp"

namespace torlune::screens::visuals {
namespace {

// Plays as a back-and-forth: up from frame 1 to frame 4 and down again to 2, leaving frame 0 out.
// The list ends at 2, so that a repeat goes 2, 1 and no frame stands twice in a row.
constexpr int CURSED_BUNNY_RUN[] = {1, 2, 3, 4, 3, 2};
// Seven steps drawn from five different pictures: after 2 it jumps to 7 and 8, then comes back
// through 2 and 1. The play length is the number of entries here, not the highest frame number.
// The table holds a span onto this array, which owns nothing, so the array needs static life.
constexpr int LIGHT_WISP_IDLE[] = {0, 1, 2, 7, 8, 2, 1};
// Rows are sorted by id and filled by position, so a new struct field has to be added at the same
// place in each row. An empty order_animation goes with an empty order. The 192 pixel rows are
// exactly the Full ones, with feet at 186; the 128 pixel rows stand at 122, or 117 for four
// NoUltimate monsters, which leaves 6 or 11 rows below the feet. A body centre is given just where
// the painted height is 182 or more; its negative y lies above the feet.
constexpr MonsterVisualConstants MONSTER_VISUALS[] = {
    {"abyss_kraken", 192, 186, MonsterAnimSet::Full, "", {}, Vec2{0, -70}, 182, 8},
    {"ancient_treant", 192, 186, MonsterAnimSet::Full, "", {}, Vec2{0, -100}, 212, 8},
    {"ash_guardian", 128, 122, MonsterAnimSet::IdleOnly, "", {}, Vec2{0, -43}, 206, 8},
    {"ash_vulture", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 100, 8},
    {"barkplate_knight", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 128, 8},
    {"bubble_jelly", 128, 117, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 112, 8},
    {"cinder_lizard", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 80, 8},
    {"creeping_vine", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 92, 8},
    {"cursed_bunny", 128, 122, MonsterAnimSet::NoUltimate, "run", CURSED_BUNNY_RUN, std::nullopt, 84, 8},
    {"cursed_gale_hawk", 192, 186, MonsterAnimSet::Full, "", {}, Vec2{0, -100}, 188, 8},
    {"cursed_mummy", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 118, 8},
    {"cursed_spore", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 78, 8},
    {"cursed_stone_golem", 192, 186, MonsterAnimSet::Full, "", {}, Vec2{0, -75}, 188, 8},
    {"cyclone_wyvern", 192, 186, MonsterAnimSet::Full, "", {}, Vec2{0, -95}, 204, 8},
    {"dune_burrower", 128, 122, MonsterAnimSet::IdleOnly, "", {}, Vec2{0, -43}, 188, 8},
    {"dusk_reaver", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 100, 8},
    {"eldrin_possessed", 128, 122, MonsterAnimSet::IdleOnly, "", {}, Vec2{0, -40}, 204, 8},
    {"ember_djinn", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 104, 8},
    {"ember_drake", 192, 186, MonsterAnimSet::Full, "", {}, Vec2{0, -80}, 186, 8},
    {"ember_kobold", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 92, 8},
    {"flame_sphinx", 128, 122, MonsterAnimSet::IdleOnly, "", {}, Vec2{0, -43}, 184, 8},
    {"gale_owl", 128, 117, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 100, 8},
    {"giant_mushroom", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 86, 8},
    {"gloom_moth", 128, 117, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 108, 8},
    {"halo_sentinel", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 110, 8},
    {"light_wisp", 128, 117, MonsterAnimSet::NoUltimate, "idle", LIGHT_WISP_IDLE, std::nullopt, 86, 8},
    {"magma_tortoise", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 84, 8},
    {"mossback_boar", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 102, 8},
    {"nightmare_stag", 192, 186, MonsterAnimSet::Full, "", {}, Vec2{0, -90}, 204, 5},
    {"pollen_wasp", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 96, 8},
    {"radiant_lion", 192, 186, MonsterAnimSet::Full, "", {}, Vec2{0, -80}, 186, 8},
    {"rift_imp", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 98, 8},
    {"rift_phantom", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 122, 8},
    {"rift_shieldbearer", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 132, 8},
    {"rift_warden", 192, 186, MonsterAnimSet::Full, "", {}, Vec2{0, -90}, 196, 8},
    {"root_colossus", 128, 122, MonsterAnimSet::IdleOnly, "", {}, Vec2{0, -43}, 196, 8},
    {"root_fiend", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 124, 8},
    {"rotwood_stag", 128, 122, MonsterAnimSet::IdleOnly, "", {}, Vec2{0, -43}, 190, 8},
    {"scorch_scorpion", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 80, 8},
    {"shadow_sprite", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 102, 8},
    {"storm_wolf", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 96, 8},
    {"sun_cobra", 128, 122, MonsterAnimSet::IdleOnly, "", {}, std::nullopt, 100, 8},
    {"thorn_shaman", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 98, 8},
    {"tide_crab", 128, 122, MonsterAnimSet::NoUltimate, "", {}, std::nullopt, 88, 8},
};

}  // namespace

// The span takes its length from the array, so a new row shows up here by itself. It refers to the
// static table and copies nothing, so pointers to its rows stay valid for the whole run, as the
// pointer a MonsterVisual keeps requires.
std::span<const MonsterVisualConstants> MonsterVisual::all() { return MONSTER_VISUALS; }

}  // namespace torlune::screens::visuals
