// Monster rule tables: template heroes, kinds and weights, skill factors, gear curves, the
// stage ladder and the shown-gear curves.
#include "data/monster_rules.hpp"

namespace torlune::data {
namespace {

using MR = MonsterRules;
// Lets the ladder rows below use the short name, since this namespace is outside the class. Every
// row of chapters 2, 3 and 12 takes it, so a change in the header moves 36 stages at once. The two
// dungeon ladders in the header spell out their own 1.2 and do not follow it.
constexpr double CH2_MARGIN = MR::CH2_MARGIN;

// kind, template hero, role key, magic
constexpr MR::SplitFrom SPLIT_ROWS[] = {
    {"attack_phys", "vesper", "attack", false},
    {"attack_magic", "lumi", "attack", true},
    {"tank_phys", "aiden", "tank", false},
    {"support_magic", "raina", "support", true},
    {"control_magic", "orrin", "control", true},
    {"control_phys", "sylvara", "control", false},
};

// monster, kind, weight
constexpr MR::KindRow KIND_ROWS[] = {
    {"rift_imp", "attack_phys", 1},
    {"cursed_bunny", "attack_phys", 1},
    {"cinder_lizard", "attack_phys", 1},
    {"storm_wolf", "attack_phys", 1},
    {"dusk_reaver", "attack_phys", 1},
    {"creeping_vine", "attack_phys", 1},
    {"scorch_scorpion", "attack_phys", 1},
    {"cursed_mummy", "attack_phys", 1},
    {"cursed_gale_hawk", "attack_phys", 4},
    {"rotwood_stag", "attack_phys", 4},
    {"dune_burrower", "attack_phys", 4},
    {"ember_drake", "attack_phys", 6},
    {"radiant_lion", "attack_phys", 6},
    {"cyclone_wyvern", "attack_phys", 6},
    {"ash_guardian", "attack_phys", 6},
    {"world_titan", "attack_phys", 6},
    {"ember_kobold", "attack_magic", 1},
    {"gale_owl", "attack_magic", 1},
    {"pollen_wasp", "attack_magic", 1},
    {"ember_djinn", "attack_magic", 1},
    {"sun_cobra", "attack_magic", 1},
    {"flame_sphinx", "attack_magic", 4},
    {"rift_shieldbearer", "tank_phys", 1},
    {"tide_crab", "tank_phys", 1},
    {"halo_sentinel", "tank_phys", 1},
    {"mossback_boar", "tank_phys", 1},
    {"barkplate_knight", "tank_phys", 1},
    {"magma_tortoise", "tank_phys", 1},
    {"cursed_stone_golem", "tank_phys", 4},
    {"root_colossus", "tank_phys", 4},
    {"ancient_treant", "tank_phys", 6},
    {"eldrin_possessed", "tank_phys", 6},
    {"light_wisp", "support_magic", 1},
    {"giant_mushroom", "support_magic", 1},
    {"cursed_spore", "control_magic", 1},
    {"rift_phantom", "control_magic", 1},
    {"bubble_jelly", "control_magic", 1},
    {"thorn_shaman", "control_magic", 1},
    {"gloom_moth", "control_magic", 1},
    {"shadow_sprite", "control_magic", 1},
    {"rift_warden", "control_magic", 6},
    {"root_fiend", "control_phys", 1},
    {"ash_vulture", "control_phys", 1},
    {"abyss_kraken", "control_phys", 6},
    {"nightmare_stag", "control_phys", 6},
};
// Checks the number of rows only, against the 45 records of the monster catalogue. A misspelled id
// still compiles: that monster then has no kind, applies is false for it, and share counts it as
// weight 1. The kind text must also match a row of SPLIT_ROWS, or stats returns an empty block.
// Weights matter relative to the wave: a boss of 6 beside two regular monsters takes 6/8 of the
// strength and each of the others 1/8, before the cap and the skill factor.
static_assert(std::size(KIND_ROWS) == 45);

// Monsters whose strong skills divide their share; every other monster has 1.0.
constexpr MR::FactorRow FACTOR_ROWS[] = {
    {"gloom_moth", 1.25},
    {"pollen_wasp", 1.25},
    {"light_wisp", 1.2},
    {"nightmare_stag", 1.15},
    {"abyss_kraken", 1.15},
    {"ancient_treant", 1.15},
    {"rift_warden", 1.15},
    {"giant_mushroom", 1.15},
    {"halo_sentinel", 1.1},
    {"rift_phantom", 1.1},
    {"cursed_spore", 1.1},
    {"bubble_jelly", 1.1},
    {"gale_owl", 1.1},
    {"cyclone_wyvern", 1.1},
    {"shadow_sprite", 1.1},
    {"root_fiend", 1.1},
    {"eldrin_possessed", 1.1},
    {"ember_djinn", 1.1},
    {"flame_sphinx", 1.1},
    {"ash_guardian", 1.1},
    {"ember_kobold", 1.05},
    {"cursed_gale_hawk", 1.05},
    {"cursed_stone_golem", 1.05},
    {"rotwood_stag", 1.05},
    {"root_colossus", 1.05},
    {"sun_cobra", 1.05},
    {"ash_vulture", 1.05},
    {"cursed_mummy", 1.05},
    {"dune_burrower", 1.05},
};

// curve, multiplier at +0, +5, +10, +20
constexpr MR::GearCurve GEAR_ROWS[] = {
    {"none", {1.0, 1.0, 1.0, 1.0}},
    {"common", {1.19, 1.21, 1.23, 1.33}},
    {"rare", {1.39, 1.46, 1.53, 1.65}},
    {"epic", {1.66, 1.75, 1.84, 2.07}},
    {"legendary", {1.93, 2.06, 2.2, 2.5}},
    {"c2legendary", {1.32, 1.37, 1.4, 1.52}},
    {"t2common", {1.16, 1.18, 1.21, 1.28}},
    {"t2rare", {1.28, 1.34, 1.41, 1.51}},
    {"t2epic", {1.5, 1.59, 1.68, 1.92}},
    {"t2legendary", {1.77, 1.91, 1.98, 2.43}},
    {"c3legendary", {1.36, 1.42, 1.48, 1.6}},
    {"t3common", {1.21, 1.24, 1.28, 1.36}},
    {"t3rare", {1.34, 1.38, 1.44, 1.58}},
    {"t3epic", {1.49, 1.55, 1.61, 1.78}},
    {"t3legendary", {1.61, 1.71, 1.82, 2.03}},
};

// stage, {curve, upgrade level, margin}
constexpr MR::LadderRow LADDER_ROWS[] = {
    {"1-1", {"none", 0, 0.42}},
    {"1-2", {"none", 0, 0.45}},
    {"1-3", {"none", 0, 0.45}},
    {"1-4", {"rare", 0, 0.6}},
    {"1-5", {"rare", 0, 0.61}},
    {"1-6", {"rare", 5, 0.384}},
    {"1-7", {"rare", 5, 1.0}},
    {"1-8", {"rare", 5, 1.0}},
    {"1-9", {"rare", 10, 1.0}},
    {"1-10", {"rare", 10, 1.0}},
    {"1-11", {"rare", 10, 1.0}},
    {"1-12", {"rare", 10, 1.0}},
    {"2-1", {"c2legendary", 10, CH2_MARGIN}},
    {"2-2", {"c2legendary", 10, CH2_MARGIN}},
    {"2-3", {"c2legendary", 10, CH2_MARGIN}},
    {"2-4", {"c2legendary", 15, CH2_MARGIN}},
    {"2-5", {"c2legendary", 15, CH2_MARGIN}},
    {"2-6", {"c2legendary", 15, CH2_MARGIN}},
    {"2-7", {"c2legendary", 20, CH2_MARGIN}},
    {"2-8", {"c2legendary", 20, CH2_MARGIN}},
    {"2-9", {"c2legendary", 20, CH2_MARGIN}},
    {"2-10", {"c2legendary", 20, CH2_MARGIN}},
    {"2-11", {"c2legendary", 20, CH2_MARGIN}},
    {"2-12", {"c2legendary", 20, CH2_MARGIN}},
    {"3-1", {"c3legendary", 10, CH2_MARGIN}},
    {"3-2", {"c3legendary", 10, CH2_MARGIN}},
    {"3-3", {"c3legendary", 10, CH2_MARGIN}},
    {"3-4", {"c3legendary", 15, CH2_MARGIN}},
    {"3-5", {"c3legendary", 15, CH2_MARGIN}},
    {"3-6", {"c3legendary", 15, CH2_MARGIN}},
    {"3-7", {"c3legendary", 20, CH2_MARGIN}},
    {"3-8", {"c3legendary", 20, CH2_MARGIN}},
    {"3-9", {"c3legendary", 20, CH2_MARGIN}},
    {"3-10", {"c3legendary", 20, CH2_MARGIN}},
    {"3-11", {"c3legendary", 20, CH2_MARGIN}},
    {"3-12", {"c3legendary", 20, CH2_MARGIN}},
    {"11-1", {"rare", 10, 1.0}},
    {"11-2", {"rare", 10, 1.0}},
    {"11-3", {"rare", 10, 1.0}},
    {"11-4", {"epic", 5, 1.0}},
    {"11-5", {"epic", 5, 1.0}},
    {"11-6", {"epic", 5, 1.0}},
    {"11-7", {"epic", 10, 1.0}},
    {"11-8", {"epic", 10, 1.0}},
    {"11-9", {"epic", 10, 1.0}},
    {"11-10", {"legendary", 10, 0.89}},
    {"11-11", {"legendary", 10, 0.925}},
    {"11-12", {"legendary", 10, 1.0}},
    {"12-1", {"t2rare", 20, CH2_MARGIN}},
    {"12-2", {"t2rare", 20, CH2_MARGIN}},
    {"12-3", {"t2rare", 20, CH2_MARGIN}},
    {"12-4", {"t2epic", 5, CH2_MARGIN}},
    {"12-5", {"t2epic", 5, CH2_MARGIN}},
    {"12-6", {"t2epic", 5, CH2_MARGIN}},
    {"12-7", {"t2epic", 10, CH2_MARGIN}},
    {"12-8", {"t2epic", 10, CH2_MARGIN}},
    {"12-9", {"t2epic", 10, CH2_MARGIN}},
    {"12-10", {"t2legendary", 10, CH2_MARGIN}},
    {"12-11", {"t2legendary", 10, CH2_MARGIN}},
    {"12-12", {"t2legendary", 10, CH2_MARGIN}},
};
// Five chapters (1, 2, 3, 11, 12) of twelve stages; a new chapter must raise this number. Each
// curve name must exist in GEAR_ROWS, because gear_g quietly gives 1.0 for an unknown one. Curve
// and margin act as a product, so tune them together: from 11-9 to 11-12 it climbs 1.84, 1.958,
// 2.035, 2.2, the margins below 1.0 softening the step from epic to legendary.
static_assert(std::size(LADDER_ROWS) == 60);

// Read by display_power alone, so editing a row changes the displayed figure and not the fight.
// Stage 2-4 uses c2legendary at +15, halfway between 1.41 and 1.49, which gives 1.45 here, while
// share takes 1.46 from GEAR_ROWS. A curve without a row here counts as 1.0.
constexpr MR::GearCurve DISPLAY_ROWS[] = {
    {"c2legendary", {1.34, 1.36, 1.41, 1.49}},
    {"t2common", {1.16, 1.19, 1.21, 1.27}},
    {"t2rare", {1.27, 1.31, 1.36, 1.45}},
    {"t2epic", {1.39, 1.44, 1.49, 1.65}},
    {"t2legendary", {1.55, 1.59, 1.67, 1.82}},
    {"c3legendary", {1.47, 1.54, 1.61, 1.74}},
    {"t3common", {1.24, 1.28, 1.31, 1.41}},
    {"t3rare", {1.42, 1.49, 1.53, 1.69}},
    {"t3epic", {1.65, 1.7, 1.81, 2.01}},
    {"t3legendary", {1.88, 2.0, 2.12, 2.44}},
};

// Numerators of shown_ratio for stages that are not hard and not covered by is_ch2. Stage 1-4 with
// rare at +0 gives 1.11 * 1.21 / 1.39, about 0.966. The "none" row gives exactly SHOWN_NAKED, the
// same as a stage without a ladder. A curve missing here makes the ratio 1.0.
constexpr MR::GearCurve SHOWN_NORMAL_ROWS[] = {
    {"none", {1.0, 1.0, 1.0, 1.0}},
    {"common", {1.13, 1.13, 1.17, 1.24}},
    {"rare", {1.21, 1.23, 1.29, 1.34}},
    {"epic", {1.3, 1.34, 1.37, 1.49}},
    {"legendary", {1.41, 1.46, 1.51, 1.63}},
};

// Takes the place of the normal table when StageDB::is_hard_id holds. Apart from "none", each
// value is lower than its normal counterpart, so the same gear gives a smaller ratio: legendary at
// +10 gives 1.11 * 1.47 / 2.2, about 0.742, against 0.762 with the normal row.
constexpr MR::GearCurve SHOWN_HARD_ROWS[] = {
    {"none", {1.0, 1.0, 1.0, 1.0}},
    {"common", {1.12, 1.12, 1.16, 1.2}},
    {"rare", {1.2, 1.21, 1.25, 1.32}},
    {"epic", {1.28, 1.31, 1.36, 1.43}},
    {"legendary", {1.37, 1.41, 1.47, 1.57}},
};

}  // namespace

// These spans only view the arrays above, which have static storage and so stay valid for the
// whole run. Both are constant-initialised, so other static initialisers may read them.
const std::span<const MR::SplitFrom> MonsterRules::SPLIT_FROM{SPLIT_ROWS};
// Looked up by monster id, so an id should appear in one row only.
const std::span<const MR::KindRow> MonsterRules::KIND{KIND_ROWS};
// Holds only the exceptions. A factor of 1.25 turns a share of 1.0 into 0.8, which leaves about
// 0.765 of the health and 0.837 of the attack.
const std::span<const MR::FactorRow> MonsterRules::SKILL_FACTOR{FACTOR_ROWS};
// The one gear table that reaches battle strength, through share; shown_ratio also divides by it,
// so a change here moves the shown ratio of chapter 1 stages the opposite way.
const std::span<const MR::GearCurve> MonsterRules::GEAR{GEAR_ROWS};
// A story stage is under the monster rules only if it has a row here.
const std::span<const MR::LadderRow> MonsterRules::LADDER{LADDER_ROWS};
const std::span<const MR::GearCurve> MonsterRules::GEAR_DISPLAY{DISPLAY_ROWS};
const std::span<const MR::GearCurve> MonsterRules::GEAR_SHOWN_NORMAL{SHOWN_NORMAL_ROWS};
const std::span<const MR::GearCurve> MonsterRules::GEAR_SHOWN_HARD{SHOWN_HARD_ROWS};

}  // namespace torlune::data
