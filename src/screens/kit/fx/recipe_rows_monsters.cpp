// The effect rows of the eight monsters whose skill kits are written out by hand: the rift
// palette, wind colours for the Gale Hawk and a stone colour for the Golem; the three large ones
// gather their casts at their chest points and have strips of their own (`boss_<id>_<slot>`).
#include "screens/kit/fx/recipe_book.hpp"
#include "screens/kit/fx/recipe_rows.hpp"

namespace torlune::screens::fx {

namespace {

using namespace rows;

// Local to this file and separate from the palette's STONE_COLOR. It colours the Golem's fist and
// the rising stone of its guard, so changing it affects both.
constexpr Color STONE_LIGHT{0.95f, 0.9f, 0.78f};

// --- Rift Imp and Cursed Bunny --------------------------------------------------------------
constexpr RecipeKind RIFT_CLAW_K[] = {{K::BURST, BODY, RIFT_COLOR, 0.25, 30}};
constexpr RecipeKind POUNCE_CAST_K[] = {
    {K::CONVERGE, BODY, RIFT_GLOW_COLOR, 0.3, 44},
    {K::RING, GROUND, RIFT_COLOR, 0.4, 36, 0.1},
};
// The rift_hit strip behind this row is shared by seven monster impacts at sizes from 100 to 150.
// The picture is the same in all of them, so size, sound and these kinds are what tell the skills
// apart.
constexpr RecipeKind POUNCE_IMPACT_K[] = {
    {K::BURST, BODY, RIFT_COLOR, 0.4, 48},
    {K::RING, GROUND, RIFT_GLOW_COLOR, 0.4, 42},
};
// The 0.1 delay is repeated in the sound, in the rift_guard strip and in both entries here, so all
// parts of the hop start together. Shift them as a group.
constexpr RecipeKind HOP_CAST_K[] = {
    {K::RING, GROUND, RIFT_COLOR, 0.45, 32, 0.1},
    {K::RISE, GROUND, RIFT_GLOW_COLOR, 0.6, 26, 0.1},
};
constexpr RecipeKind HOP_IMPACT_K[] = {{K::BURST, BODY, RIFT_GLOW_COLOR, 0.35, 40}};

// --- Cursed Gale Hawk -----------------------------------------------------------------------
constexpr RecipeKind GUST_CAST_K[] = {
    {K::CONVERGE, GALE_HAWK_CHEST, RIFT_COLOR, 0.35, 80},
    {K::SWIRL, GALE_HAWK_CHEST, WIND_COLOR, 0.6, 60, 0.2},
    {K::RING, GROUND, RIFT_COLOR, 0.5, 70, 0.3},
};
constexpr RecipeKind CURSED_GUST_IMPACT_K[] = {
    {K::SWIRL, BODY, RIFT_COLOR, 0.55, 42},
    {K::SWIRL, BODY, WIND_COLOR, 0.45, 30, 0.1},
};
// There is no converge in this list; the gathering comes from the row's rift_gather strip, which
// sits on the same GALE_HAWK_CHEST point as the swirl.
constexpr RecipeKind DIVE_CAST_K[] = {
    {K::SWIRL, GALE_HAWK_CHEST, WIND_COLOR, 0.5, 70},
    {K::RING, GROUND, BREEZE_COLOR, 0.45, 80, 0.1},
};
constexpr RecipeKind DIVE_IMPACT_K[] = {
    {K::BURST, BODY, RIFT_GLOW_COLOR, 0.45, 64},
    {K::SWIRL, BODY, WIND_COLOR, 0.6, 56},
    {K::RING, GROUND, RIFT_COLOR, 0.5, 60},
};

// --- Cursed Spore ---------------------------------------------------------------------------
constexpr RecipeKind SPORE_IMPACT_K[] = {{K::BURST, BODY, RIFT_COLOR, 0.3, 28}};
constexpr RecipeKind MIASMA_CAST_K[] = {
    {K::CONVERGE, HIGH_BODY, RIFT_GLOW_COLOR, 0.35, 40},
    {K::RISE, GROUND, RIFT_COLOR, 0.7, 34, 0.3},
};
// The rift_cloud strip also serves wail_impact at the same size of 140. Here it starts at once,
// while the wail's copy waits 0.1 and is therefore written out without foot_strip.
constexpr RecipeKind MIASMA_IMPACT_K[] = {
    {K::DROPS, FEET, RIFT_COLOR, 0.6, 30},
    {K::RING, GROUND, RIFT_COLOR, 0.55, 36, 0.1},
};

// --- Rift Shieldbearer ----------------------------------------------------------------------
constexpr RecipeKind BASH_K[] = {
    {K::BURST, BODY, RIFT_COLOR, 0.35, 44},
    {K::RING, GROUND, RIFT_COLOR, 0.35, 36},
};
constexpr RecipeKind BULWARK_CAST_K[] = {
    {K::CONVERGE, BODY, RIFT_GLOW_COLOR, 0.35, 56},
    {K::RING, GROUND, RIFT_COLOR, 0.5, 52, 0.3},
};
// The guard waits 0.4 in its sound, its strip and this rise alike. BULWARK_CAST_K lets its ring go
// at 0.3, so the guard appears just after the cast's last part has begun.
constexpr RecipeKind BULWARK_GUARD_K[] = {{K::RISE, GROUND, RIFT_GLOW_COLOR, 0.8, 38, 0.4}};

// --- Rift Phantom ---------------------------------------------------------------------------
constexpr RecipeKind WRAITH_K[] = {
    {K::BURST, BODY, RIFT_COLOR, 0.3, 32},
    {K::SWIRL, BODY, RIFT_GLOW_COLOR, 0.4, 22},
};
constexpr RecipeKind WAIL_CAST_K[] = {
    {K::CONVERGE, HIGH_BODY, RIFT_GLOW_COLOR, 0.3, 50},
    {K::RING, GROUND, RIFT_COLOR, 0.6, 90, 0.3},
    {K::RING, GROUND, RIFT_GLOW_COLOR, 0.5, 60, 0.4},
};
constexpr RecipeKind WAIL_IMPACT_K[] = {
    {K::SWIRL, BODY, RIFT_COLOR, 0.5, 38, 0.1},
    {K::RING, GROUND, RIFT_GLOW_COLOR, 0.4, 34, 0.1},
};

// --- Cursed Stone Golem ---------------------------------------------------------------------
constexpr RecipeKind FIST_K[] = {
    {K::BURST, BODY, STONE_LIGHT, 0.35, 46},
    {K::RING, GROUND, RIFT_COLOR, 0.4, 44},
};
// Unlike the other large casts this row shows stone_guard, a strip standing at {0, 4}, and not the
// gathering one. Only the converge marks the Golem's chest.
constexpr RecipeKind HIDE_CAST_K[] = {
    {K::CONVERGE, GOLEM_CHEST, RIFT_GLOW_COLOR, 0.35, 70},
    {K::RING, GROUND, RIFT_COLOR, 0.5, 70, 0.3},
};
// No row of MONSTER_ROWS uses this list; it belongs to ROCK_HIDE_GUARD below, whose sound has the
// same 0.35 delay.
constexpr RecipeKind HIDE_GUARD_K[] = {{K::RISE, GROUND, STONE_LIGHT, 0.8, 50, 0.35}};
// The wide ring leaves at 0.5 and the narrower one at 0.55, both well after the converge has
// begun.
constexpr RecipeKind QUAKE_CAST_K[] = {
    {K::CONVERGE, GOLEM_CHEST, RIFT_GLOW_COLOR, 0.45, 80},
    {K::RING, GROUND, RIFT_COLOR, 0.6, 110, 0.5},
    {K::RING, GROUND, RIFT_GLOW_COLOR, 0.5, 70, 0.55},
};
constexpr RecipeKind QUAKE_IMPACT_K[] = {
    {K::BURST, BODY, RIFT_GLOW_COLOR, 0.4, 52},
    {K::RING, GROUND, RIFT_COLOR, 0.5, 56},
};

// --- Rift Warden ----------------------------------------------------------------------------
constexpr RecipeKind SCYTHE_K[] = {
    {K::BURST, BODY, RIFT_GLOW_COLOR, 0.35, 50},
    {K::RING, GROUND, RIFT_COLOR, 0.4, 44},
};
// Matches ORRIN_CHAIN_IMPACT_K in the hero rows entry for entry, as SCYTHE_K matches Orrin's
// sweep. The copies are independent.
constexpr RecipeKind CHAINS_IMPACT_K[] = {
    {K::RING, GROUND, RIFT_COLOR, 0.5, 36},
    {K::BURST, BODY, RIFT_GLOW_COLOR, 0.3, 36},
};
constexpr RecipeKind COLLAPSE_IMPACT_K[] = {
    {K::BURST, BODY, RIFT_GLOW_COLOR, 0.45, 60},
    {K::SWIRL, BODY, RIFT_COLOR, 0.6, 50},
    {K::RING, GROUND, RIFT_COLOR, 0.5, 56},
};

using S = RecipeSound;

// Builds the gathering strip of a cast, centred on the given point with a fixed life and no delay.
// Pass the anchor that the row's converge or swirl uses, as every caller here does, or the strip
// and the drawn kinds end up in different places. Orrin's collapse cast in the hero table spells
// out the same strip by hand, so a new life here does not reach it.
constexpr RecipeStrip gather(Vec2 at, double size) {
  return RecipeStrip{.name = "rift_gather", .at = at, .size = size, .life = 0.8};
}

// Only the impacts of the large monsters name boss_ strips; their casts use shared pictures. The
// Warden has no cast row here: dimensional_collapse_cast stands in the hero table, and a second
// row under that name would clash with it.
const Recipe MONSTER_ROWS[] = {
    {"rift_claw_impact", {}, body_strip("rift_hit", 120, 0.8), RIFT_CLAW_K},
    {"shadow_pounce_cast", S{"vow_dash", 0.15, -12}, gather(BODY, 130), POUNCE_CAST_K},
    {"shadow_pounce_impact", S{"vow_impact", 0, -14}, body_strip("rift_hit", 150, 0.8), POUNCE_IMPACT_K},
    {"frenzy_hop_cast", S{"wind_haste", 0.1, -12},
     RecipeStrip{.name = "rift_guard", .at = {0, 4}, .size = 120, .life = 1.0, .delay = 0.1, .foot = true,
                 .fps = 8},
     HOP_CAST_K},
    {"frenzy_hop_impact", S{"vow_impact", 0, -16}, body_strip("rift_hit", 110, 0.8), HOP_IMPACT_K},
    {"cursed_gust_cast", S{"gale_cast", 0.1, -8}, gather(GALE_HAWK_CHEST, 240), GUST_CAST_K},
    {"cursed_gust_impact", S{"gale_impact", 0, -12}, foot_strip("boss_cursed_gale_hawk_2", 200, 1.2, 7),
     CURSED_GUST_IMPACT_K},
    {"tempest_dive_cast", S{"tempest_cast", 0, -4}, gather(GALE_HAWK_CHEST, 260), DIVE_CAST_K},
    {"tempest_dive_impact", S{"tempest_impact", 0, -6}, foot_strip("boss_cursed_gale_hawk_3", 230, 1.2, 7),
     DIVE_IMPACT_K},
    {"spore_impact", S{"bubble_pop", 0, -14}, body_strip("rift_hit", 100, 0.8), SPORE_IMPACT_K},
    {"miasma_puff_cast", S{"tide_cast", 0.1, -12}, gather(HIGH_BODY, 130), MIASMA_CAST_K},
    {"miasma_impact", S{"wind_slow", 0, -14}, foot_strip("rift_cloud", 140, 1.2, 7), MIASMA_IMPACT_K},
    {"shield_bash_impact", S{"vow_impact", 0, -12}, body_strip("rift_hit", 130, 0.8), BASH_K},
    {"bulwark_cast", S{"aegis_cast", 0.15, -8}, gather(BODY, 150), BULWARK_CAST_K},
    {"bulwark_guard", S{"aegis_barrier", 0.4, -10},
     RecipeStrip{.name = "rift_guard", .at = {0, 4}, .size = 150, .life = 1.0, .delay = 0.4, .foot = true,
                 .fps = 8},
     BULWARK_GUARD_K},
    {"wraith_impact", S{"gale_impact", 0, -14}, body_strip("rift_hit", 110, 0.8), WRAITH_K},
    {"wail_cast", S{"tempest_cast", 0.1, -8}, gather(HIGH_BODY, 220), WAIL_CAST_K},
    {"wail_impact", S{"tempest_impact", 0, -16},
     RecipeStrip{.name = "rift_cloud", .at = FOOT, .size = 140, .life = 1.2, .delay = 0.1, .foot = true, .fps = 7},
     WAIL_IMPACT_K},
    {"stone_fist_impact", S{"vow_impact", 0, -8}, body_strip("stone_hit", 150, 0.8), FIST_K},
    {"rock_hide_cast", S{"aegis_cast", 0.1, -8}, foot_strip("stone_guard", 230, 1.0, 8, {0, 4}), HIDE_CAST_K},
    {"rift_quake_cast", S{"tempest_cast", 0, -4}, gather(GOLEM_CHEST, 280), QUAKE_CAST_K},
    {"rift_quake_impact", S{"tempest_impact", 0, -8}, foot_strip("boss_cursed_stone_golem_3", 230, 1.2, 6.7),
     QUAKE_IMPACT_K},
    {"warden_scythe_impact", S{"vow_impact", 0, -8}, body_strip("rift_hit", 150, 0.8), SCYTHE_K},
    {"rift_chains_impact", S{"tempest_impact", 0, -12}, body_strip("boss_rift_warden_2", 170, 1.1, 7.3),
     CHAINS_IMPACT_K},
    {"dimensional_collapse_impact", S{"tempest_impact", 0, -6}, foot_strip("boss_rift_warden_3", 240, 1.2, 6.7),
     COLLAPSE_IMPACT_K},
};

}  // namespace

// A view of the static table that stays valid for the whole run; its length follows the array.
std::span<const Recipe> monster_recipe_rows() { return MONSTER_ROWS; }

namespace rows {
// The Golem's guard: the sound always, the rising stone only when no guard picture showed at the
// cast. The Shieldbearer's taunt ring: only when the taunt overlay has no picture to show it.
const Recipe ROCK_HIDE_GUARD{"rock_hide_guard", RecipeSound{"aegis_barrier", 0.35, -10}, {}, HIDE_GUARD_K};
// With neither sound nor strip in its row, this one ring, 0.45 after the start, is the whole
// effect.
constexpr RecipeKind TAUNT_RING_K[] = {{K::RING, GROUND, RIFT_COLOR, 0.45, 34, 0.45}};
// A const at namespace scope is private to its file unless declared extern first. The declaration
// in recipe_rows.hpp is what lets the sequences link to this row, so keep that include. The row is
// not part of MONSTER_ROWS and monster_recipe_rows() does not return it.
const Recipe BULWARK_TAUNT{"bulwark_taunt", {}, {}, TAUNT_RING_K};
}  // namespace rows

}  // namespace torlune::screens::fx
