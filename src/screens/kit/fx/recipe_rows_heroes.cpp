// The effect rows of the eleven heroes' skills: for each, its sound, its frame strip and the
// drawn kinds that stand in when the strip cannot be shown. The battle calls them by name at the
// moments of each skill; the few sequences (links, the field of stars, the chain bolt, the dash
// streak, the staggered glacier) build on the rows here in recipe_sequences.cpp.
#include "screens/kit/fx/recipe_book.hpp"
#include "screens/kit/fx/recipe_rows.hpp"

namespace torlune::screens::fx {

namespace {

using namespace rows;

// --- Aiden ---------------------------------------------------------------------------------
constexpr RecipeKind AEGIS_CAST_K[] = {
    {K::RING, GROUND, AEGIS_COLOR, 0.55, 48, 0.25},
    {K::RING, GROUND, {0.85f, 0.96f, 1.0f}, 0.5, 30, 0.35},
    {K::RISE, GROUND, AEGIS_COLOR, 0.9, 40, 0.25},
};
// A sixth value in an entry is its delay. Both entries here stop at five, so the converge and the
// rise begin together. The vow_charge row has no strip, which makes these two kinds its whole
// picture.
constexpr RecipeKind VOW_CHARGE_K[] = {
    {K::CONVERGE, BODY, GOLD_COLOR, 0.38, 62},
    {K::RISE, GROUND, GOLD_COLOR, 0.5, 30},
};
// These stand in for the aiden_vow strip. The strip stands on FOOT, the burst sits on BODY and the
// ring lies on GROUND, so moving one anchor leaves the other two where they were. The strip's life
// of 1.15 at 7 fps steps through about 8 frames (1.15 x 7 = 8.05); change life and fps together or
// it runs through a different number of frames.
constexpr RecipeKind VOW_IMPACT_K[] = {
    {K::BURST, BODY, {1.0f, 0.95f, 0.7f}, 0.4, 58},
    {K::RING, GROUND, GOLD_COLOR, 0.45, 52},
};
// The 0.15 delay stands in both entries and in the row's sound, so light and sound start as one.
// Change all three together.
constexpr RecipeKind VOW_CLEANSE_K[] = {
    {K::RING, GROUND, HOLY_COLOR, 0.5, 34, 0.15},
    {K::RISE, GROUND, HOLY_COLOR, 0.75, 34, 0.15},
};

// --- Lumi ----------------------------------------------------------------------------------
constexpr RecipeKind GUST_IMPACT_K[] = {
    {K::SWIRL, BODY, WIND_COLOR, 0.4, 26},
    {K::BURST, BODY, BREEZE_COLOR, 0.25, 30},
};
// The ring shares the 0.1 delay of the gale_cast sound and the swirl follows 0.05 later.
constexpr RecipeKind GALE_CAST_K[] = {
    {K::RING, GROUND, WIND_COLOR, 0.5, 44, 0.1},
    {K::SWIRL, BODY, BREEZE_COLOR, 0.6, 34, 0.15},
};
// The strip these stand in for mirrors by Mirror::target_player, as the gust's does, while the
// slash strips of Aiden and Orrin use Mirror::caster_enemy. The gale_impact sound is also borrowed
// by the gust, by Stella's and Nerissa's bolts and by two monster rows, so a new sound under that
// name is heard in all of them.
constexpr RecipeKind GALE_IMPACT_K[] = {
    {K::SWIRL, BODY, WIND_COLOR, 0.55, 44},
    {K::RING, GROUND, WIND_COLOR, 0.45, 46},
};
constexpr RecipeKind WIND_SLOW_K[] = {{K::RING, GROUND, SLOW_COLOR, 0.6, 32, 0.2}};
// The plain and the painted tempest rows carry the same sound and no strip, so this list is all
// that sets them apart and the called name alone picks the look. A change to the sound has to be
// made in both rows.
constexpr RecipeKind TEMPEST_CAST_K[] = {
    {K::CONVERGE, BODY, WIND_COLOR, 0.4, 66},
    {K::SWIRL, BODY, BREEZE_COLOR, 0.8, 50, 0.2},
    {K::RING, GROUND, WIND_COLOR, 0.6, 60, 0.35},
};
// The list is not sorted by time: the notes start at 0.1, ahead of the glow rings at 0.15, and the
// tornado comes last at 0.35. Read the delays, not the positions, when retiming it.
constexpr RecipeKind TEMPEST_CAST_PAINTED_K[] = {
    {K::GLOWRINGS, GROUND, WIND_COLOR, 1.1, 70, 0.15},
    {K::NOTES, GROUND, {0.85f, 1.0f, 0.85f}, 1.4, 46, 0.1},
    {K::TORNADO, GROUND, BREEZE_COLOR, 1.3, 38, 0.35},
};
constexpr RecipeKind TEMPEST_IMPACT_K[] = {
    {K::SWIRL, BODY, WIND_COLOR, 0.7, 58},
    {K::BURST, BODY, BREEZE_COLOR, 0.4, 52, 0.1},
};
// Both entries sit on GROUND, where the plain impact uses BODY, so switching between the two rows
// also moves the effect from the body point to the ground point.
constexpr RecipeKind TEMPEST_IMPACT_PAINTED_K[] = {
    {K::TORNADO, GROUND, WIND_COLOR, 1.35, 62},
    {K::GLOWRINGS, GROUND, BREEZE_COLOR, 0.9, 54, 0.05},
};
constexpr RecipeKind WIND_HASTE_K[] = {
    {K::RING, GROUND, BREEZE_COLOR, 0.5, 36, 0.2},
    {K::RISE, GROUND, WIND_COLOR, 0.75, 34, 0.2},
};

// --- Raina ---------------------------------------------------------------------------------
constexpr RecipeKind BUBBLE_IMPACT_K[] = {
    {K::SPLASH, BODY, WATER_COLOR, 0.45, 34},
    {K::BURST, BODY, FOAM_COLOR, 0.25, 28},
};
// The water_heal sound serves four of Raina's rows (splash, tide, aqua and the regeneration tick),
// each with its own delay and last number. Tune one row there; replacing the sound itself changes
// all four.
constexpr RecipeKind SPLASH_HEAL_K[] = {{K::RISE, GROUND, HEAL_COLOR, 0.6, 26, 0.1}};
// The drops use FEET, the unit's origin, instead of GROUND, because they have to end at the very
// feet. The rise waits 0.3 so that the healing colour follows the water. The tide_cast row before
// it has a sound but neither strip nor kinds, so the tide is first seen through this row.
constexpr RecipeKind TIDE_HEAL_K[] = {
    {K::DROPS, FEET, WATER_COLOR, 0.55, 24},
    {K::RISE, GROUND, HEAL_COLOR, 0.6, 22, 0.3},
};
// With no strip in its row, the cast is built from the delays alone: converge at once, swirl at
// 0.2, wave at 0.3, then the water ring at 0.35 and the smaller foam ring at 0.45. Moving one
// entry breaks the chain for its neighbours.
constexpr RecipeKind AQUA_CAST_K[] = {
    {K::CONVERGE, BODY, WATER_COLOR, 0.4, 70},
    {K::SWIRL, BODY, FOAM_COLOR, 0.8, 54, 0.2},
    {K::WAVE, GROUND, WATER_COLOR, 0.8, 58, 0.3},
    {K::RING, GROUND, WATER_COLOR, 0.7, 80, 0.35},
    {K::RING, GROUND, FOAM_COLOR, 0.6, 56, 0.45},
};
// The splash has the longest delay, 0.55, against 0.15 for the drops, so it comes after they have
// begun to fall. It sits 6 units above the feet, close to where the drops land, and the two should
// be moved together.
constexpr RecipeKind AQUA_HEAL_K[] = {
    {K::WAVE, GROUND, WATER_COLOR, 0.7, 50},
    {K::DROPS, FEET, FOAM_COLOR, 0.8, 56, 0.15},
    {K::SPLASH, {0, -6}, FOAM_COLOR, 0.5, 30, 0.55},
    {K::RING, GROUND, WATER_COLOR, 0.6, 56, 0.3},
    {K::RISE, GROUND, HEAL_COLOR, 1.0, 44, 0.35},
};
constexpr RecipeKind REGEN_TICK_K[] = {{K::RISE, GROUND, HEAL_COLOR, 0.6, 28}};

// --- Vesper --------------------------------------------------------------------------------
constexpr RecipeKind THORN_IMPACT_K[] = {
    {K::BURST, BODY, BLOOD_COLOR, 0.28, 34},
    {K::RISE, {0, -20}, PETAL_COLOR, 0.5, 18, 0.05},
};
constexpr RecipeKind BLOOM_CAST_K[] = {
    {K::CONVERGE, BODY, BLOOD_COLOR, 0.3, 46},
    {K::RING, GROUND, PETAL_COLOR, 0.4, 34, 0.1},
};
// The vesper_rose strip is written out in full in its row because it is centred at {0, -51}, and
// body_strip accepts no anchor but always uses BODY. The burst and swirl here stay on BODY.
constexpr RecipeKind BLOOM_IMPACT_K[] = {
    {K::BURST, BODY, BLOOD_COLOR, 0.4, 52},
    {K::SWIRL, BODY, PETAL_COLOR, 0.5, 36, 0.05},
};
// The swirl and the converge begin together although the swirl is listed first; the wide ring
// waits 0.45 and closes the cast.
constexpr RecipeKind REQUIEM_CAST_K[] = {
    {K::SWIRL, BODY, PETAL_COLOR, 0.7, 60},
    {K::CONVERGE, BODY, BLOOD_COLOR, 0.4, 70},
    {K::RING, GROUND, BLOOD_COLOR, 0.6, 110, 0.45},
};
// The vesper_thorns strip starts at 0.05, the same delay as the swirl here. foot_strip has no
// delay parameter, so the row spells the strip out and must set foot itself; without it the art
// would not stand with its lowest row on the anchor.
constexpr RecipeKind REQUIEM_IMPACT_K[] = {
    {K::BURST, BODY, BLOOD_COLOR, 0.4, 50},
    {K::SWIRL, BODY, PETAL_COLOR, 0.5, 34, 0.05},
    {K::RING, GROUND, BLOOD_COLOR, 0.5, 44},
};
constexpr RecipeKind BLEED_MARK_K[] = {{K::RISE, GROUND, BLOOD_COLOR, 0.5, 22, 0.1}};

// --- Sylvara -------------------------------------------------------------------------------
constexpr RecipeKind EMERALD_ARROW_K[] = {
    {K::BURST, BODY, EMERALD_COLOR, 0.3, 32},
    {K::RISE, {0, -20}, STONE_COLOR, 0.4, 14, 0.03},
};
// The row plays the wind_slow sound. Sound names and row names are separate: the crystal_mark row
// does not need a sound called crystal_mark.
constexpr RecipeKind CRYSTAL_MARK_K[] = {
    {K::RING, GROUND, EMERALD_COLOR, 0.45, 34},
    {K::RISE, GROUND, EMERALD_COLOR, 0.5, 20, 0.05},
};
constexpr RecipeKind FAULTLINE_CAST_K[] = {{K::CONVERGE, BODY, EMERALD_COLOR, 0.35, 48}};
constexpr RecipeKind FAULTLINE_IMPACT_K[] = {
    {K::RING, GROUND, STONE_COLOR, 0.5, 48},
    {K::BURST, {0, -20}, EMERALD_COLOR, 0.4, 44, 0.05},
    {K::RISE, GROUND, STONE_COLOR, 0.6, 26, 0.1},
};
// The tempest_cast sound is shared by the big casts of several heroes and by three monster casts.
// The numbers next to it belong to the row (-5 here, -8 for Lumi), so adjust those to change one
// skill alone.
constexpr RecipeKind EMERALD_QUAKE_CAST_K[] = {
    {K::SWIRL, BODY, EMERALD_COLOR, 0.6, 56},
    {K::CONVERGE, BODY, EMERALD_COLOR, 0.4, 70},
    {K::RING, GROUND, STONE_COLOR, 0.6, 100, 0.4},
};
constexpr RecipeKind EMERALD_QUAKE_IMPACT_K[] = {
    {K::BURST, BODY, EMERALD_COLOR, 0.45, 56},
    {K::RING, GROUND, STONE_COLOR, 0.55, 54},
    {K::RISE, GROUND, STONE_COLOR, 0.6, 30, 0.1},
};

// --- Stella --------------------------------------------------------------------------------
constexpr RecipeKind STARRY_IMPACT_K[] = {
    {K::BURST, BODY, STAR_COLOR, 0.3, 34},
    {K::RING, GROUND, STAR_BLUE, 0.4, 30, 0.04},
    {K::RISE, {0, -10}, STAR_COLOR, 0.45, 18, 0.05},
};
constexpr RecipeKind CONSTELLATION_CAST_K[] = {
    {K::CONVERGE, BODY, STAR_COLOR, 0.4, 54},
    {K::SWIRL, BODY, STAR_BLUE, 0.5, 40, 0.1},
};
constexpr RecipeKind CONSTELLATION_IMPACT_K[] = {
    {K::BURST, BODY, STAR_COLOR, 0.4, 50},
    {K::RING, GROUND, STAR_BLUE, 0.5, 44, 0.05},
    {K::RISE, {0, -6}, STAR_COLOR, 0.55, 24, 0.08},
};
// This table has no starfall impact to go with the cast, since the field of stars is played as a
// sequence. Only the gathering on the caster is set here.
constexpr RecipeKind STARFALL_CAST_K[] = {
    {K::CONVERGE, BODY, STAR_COLOR, 0.45, 76},
    {K::SWIRL, BODY, STAR_BLUE, 0.7, 56, 0.1},
    {K::RING, GROUND, STAR_COLOR, 0.6, 90, 0.3},
};

// --- Orrin ---------------------------------------------------------------------------------
constexpr RecipeKind ORRIN_SWEEP_K[] = {
    {K::BURST, BODY, RIFT_GLOW_COLOR, 0.35, 50},
    {K::RING, GROUND, RIFT_COLOR, 0.4, 44},
};
// The numbers are the same as in CHAINS_IMPACT_K of the monster rows, though the two rows show
// different strips. Nothing links the lists, so a change meant for both must be made twice.
constexpr RecipeKind ORRIN_CHAIN_IMPACT_K[] = {
    {K::RING, GROUND, RIFT_COLOR, 0.5, 36},
    {K::BURST, BODY, RIFT_GLOW_COLOR, 0.3, 36},
};
// Everything but the rings is placed on WARDEN_CHEST, the rift_gather strip included, so the
// converge and the strip share one centre. The rings wait until 0.55 and 0.6. The impact that
// shares this skill's name, dimensional_collapse_impact, stands in the monster table, while
// Orrin's own impact is orrin_seal_impact.
constexpr RecipeKind COLLAPSE_CAST_K[] = {
    {K::CONVERGE, WARDEN_CHEST, RIFT_GLOW_COLOR, 0.5, 100},
    {K::RING, GROUND, RIFT_COLOR, 0.7, 130, 0.55},
    {K::RING, GROUND, RIFT_GLOW_COLOR, 0.6, 90, 0.6},
};
// Same entries as COLLAPSE_IMPACT_K in the monster rows; keep both in step if the two impacts
// should go on matching.
constexpr RecipeKind ORRIN_SEAL_K[] = {
    {K::BURST, BODY, RIFT_GLOW_COLOR, 0.45, 60},
    {K::SWIRL, BODY, RIFT_COLOR, 0.6, 50},
    {K::RING, GROUND, RIFT_COLOR, 0.5, 56},
};

// --- Varek ---------------------------------------------------------------------------------
constexpr RecipeKind TIMBER_IMPACT_K[] = {
    {K::BURST, BODY, BARK_COLOR, 0.3, 40},
    {K::RISE, {0, -16}, MOSS_COLOR, 0.5, 20, 0.05},
};
constexpr RecipeKind ROOT_SPLIT_CAST_K[] = {{K::RING, GROUND, MOSS_COLOR, 0.4, 40}};
// ROOT_SPLIT_FINISHER_K repeats this list at a larger scale, so a change of colour or timing here
// usually belongs there too.
constexpr RecipeKind ROOT_SPLIT_IMPACT_K[] = {
    {K::BURST, BODY, BARK_COLOR, 0.38, 44},
    {K::RING, GROUND, STONE_COLOR, 0.5, 46, 0.04},
    {K::RISE, GROUND, MOSS_COLOR, 0.6, 28, 0.08},
};
// Compared with the normal impact the burst grows from 44 to 54 and the stone ring from 46 to 56,
// while the rise stays the same. The gold ring is the added entry: at 70 it is wider than the
// stone ring, and its delay of 0.12 lets it start last, so it is not hidden among the others. The
// strip grows as well, from 190 to 210.
constexpr RecipeKind ROOT_SPLIT_FINISHER_K[] = {
    {K::BURST, BODY, BARK_COLOR, 0.38, 54},
    {K::RING, GROUND, STONE_COLOR, 0.5, 56, 0.04},
    {K::RISE, GROUND, MOSS_COLOR, 0.6, 28, 0.08},
    {K::RING, GROUND, GOLD_COLOR, 0.45, 70, 0.12},
};
// Mira's heartroot_cast row uses this list too, so an edit for Varek also changes her cast.
constexpr RecipeKind HEARTWOOD_CAST_K[] = {
    {K::CONVERGE, BODY, MOSS_COLOR, 0.4, 60},
    {K::RING, GROUND, MOSS_COLOR, 0.55, 80, 0.3},
};
// FOREST_HEART_IMPACT_K has the same shape and numbers with bark and stone swapped between the
// ring and the rise.
constexpr RecipeKind HEARTWOOD_IMPACT_K[] = {
    {K::BURST, BODY, MOSS_COLOR, 0.45, 56},
    {K::RING, GROUND, STONE_COLOR, 0.55, 54},
    {K::RISE, GROUND, BARK_COLOR, 0.7, 32, 0.05},
};
constexpr RecipeKind MOSS_BUFF_K[] = {{K::RISE, GROUND, MOSS_COLOR, 0.8, 46, 0.1}};

// --- Mira ----------------------------------------------------------------------------------
constexpr RecipeKind SEED_IMPACT_K[] = {
    {K::BURST, BODY, MOSS_COLOR, 0.35, 40},
    {K::RISE, {0, -16}, MOSS_COLOR, 0.6, 24, 0.05},
};
constexpr RecipeKind WARD_CAST_K[] = {{K::RING, GROUND, MOSS_COLOR, 0.5, 60}};
constexpr RecipeKind BARK_WARD_K[] = {
    {K::RING, GROUND, BARK_COLOR, 0.5, 50},
    {K::RISE, GROUND, MOSS_COLOR, 0.6, 30, 0.05},
};
// The mira_bloom strip passes its own anchor of {0, -12} to foot_strip, so its lowest row rests 12
// units above the feet instead of on FOOT. The kinds here do not follow that shift.
constexpr RecipeKind HEARTROOT_IMPACT_K[] = {
    {K::BURST, BODY, MOSS_COLOR, 0.45, 56},
    {K::RING, GROUND, BARK_COLOR, 0.55, 54},
    {K::RISE, GROUND, GOLD_COLOR, 0.7, 32, 0.05},
};

// --- Eldrin --------------------------------------------------------------------------------
constexpr RecipeKind BARK_BASH_K[] = {
    {K::BURST, BODY, BARK_COLOR, 0.3, 42},
    {K::RISE, {0, -16}, MOSS_COLOR, 0.5, 20, 0.05},
};
// The second ring is wider (110 against 80) and starts 0.12 later, which makes the pair read as
// one wave moving outwards.
constexpr RecipeKind ROOTED_STANCE_K[] = {
    {K::RING, GROUND, MOSS_COLOR, 0.55, 80},
    {K::RING, GROUND, BARK_COLOR, 0.7, 110, 0.12},
};
// The rooted_stance_taunt row has neither sound nor strip, so this ring is everything it does. The
// sound belongs to rooted_stance_cast, and playing the taunt on several enemies adds no noise.
constexpr RecipeKind ROOTED_TAUNT_K[] = {{K::RING, GROUND, {1.0f, 0.45f, 0.35f}, 0.5, 46}};
constexpr RecipeKind FOREST_HEART_CAST_K[] = {
    {K::CONVERGE, BODY, MOSS_COLOR, 0.45, 64},
    {K::RING, GROUND, MOSS_COLOR, 0.6, 90, 0.3},
};
constexpr RecipeKind FOREST_HEART_IMPACT_K[] = {
    {K::BURST, BODY, MOSS_COLOR, 0.45, 56},
    {K::RING, GROUND, BARK_COLOR, 0.55, 54},
    {K::RISE, GROUND, STONE_COLOR, 0.7, 32, 0.05},
};

// --- Nerissa -------------------------------------------------------------------------------
constexpr RecipeKind NEEDLE_IMPACT_K[] = {
    {K::BURST, BODY, ICE_COLOR, 0.3, 36},
    {K::RING, GROUND, ICE_DEEP, 0.4, 30, 0.04},
};
// The swirl waits 0.1, the same as the swing sound of its row.
constexpr RecipeKind CHILL_CAST_K[] = {{K::SWIRL, BODY, ICE_COLOR, 0.5, 40, 0.1}};
constexpr RecipeKind CHILL_IMPACT_K[] = {
    {K::BURST, BODY, ICE_COLOR, 0.4, 46},
    {K::RING, GROUND, ICE_DEEP, 0.5, 44, 0.05},
    {K::RISE, {0, -6}, ICE_COLOR, 0.55, 24, 0.08},
};
// The ring follows the converge by 0.3, as in the casts of Varek and Eldrin.
constexpr RecipeKind GLACIER_CAST_K[] = {
    {K::CONVERGE, BODY, ICE_COLOR, 0.45, 70},
    {K::RING, GROUND, ICE_DEEP, 0.6, 80, 0.3},
};
// The glacier's impact for the first enemy; each later one shifts every delay (recipe_sequences).
constexpr RecipeKind GLACIER_IMPACT_K[] = {
    {K::CONVERGE, {0, -90}, ICE_COLOR, 0.3, 40},
    {K::BURST, BODY, ICE_COLOR, 0.5, 60, 0.15},
    {K::RING, GROUND, ICE_DEEP, 0.6, 56, 0.18},
};

using S = RecipeSound;

// A row reads name, sound, strip, kinds, and {} leaves a part out: radiant_slash has only a strip,
// tide_cast only a sound. The name must match what the battle calls, letter for letter, since an
// unknown name shows nothing. radiant_slash has no kinds to lend it a colour and is the one row
// here that sets stand_in on its strip. The kind lists are declared above because the rows refer
// to them by name.
const Recipe HERO_ROWS[] = {
    // Aiden
    {"radiant_slash", {}, RecipeStrip{.name = "aiden_slash", .at = BODY, .size = 150, .life = 0.62,
                                      .mirror = Mirror::caster_enemy, .fps = 13, .stand_in = AEGIS_COLOR}, {}},
    {"aegis_cast", S{"aegis_cast", 0.2, -8},
     RecipeStrip{.name = "aiden_aegis", .at = {0, -53}, .size = 190, .life = 1.1, .delay = 0.12, .fps = 7.3},
     AEGIS_CAST_K},
    {"vow_charge", S{"vow_charge", 0, -8}, {}, VOW_CHARGE_K},
    {"vow_impact", S{"vow_impact", 0, -9}, foot_strip("aiden_vow", 240, 1.15, 7), VOW_IMPACT_K},
    {"vow_cleanse", S{"vow_cleanse", 0.15, -12}, {}, VOW_CLEANSE_K},
    // Lumi
    {"gust_impact", S{"gale_impact", 0, -14},
     RecipeStrip{.name = "lumi_gust_hit", .at = BODY, .size = 150, .life = 0.8, .mirror = Mirror::target_player},
     GUST_IMPACT_K},
    {"gale_cast", S{"gale_cast", 0.1, -8}, {}, GALE_CAST_K},
    {"gale_impact", S{"gale_impact", 0, -9},
     RecipeStrip{.name = "lumi_gale_hit", .at = BODY, .size = 170, .life = 0.8, .mirror = Mirror::target_player},
     GALE_IMPACT_K},
    {"wind_slow", S{"wind_slow", 0.2, -12}, {}, WIND_SLOW_K},
    {"tempest_cast", S{"tempest_cast", 0, -8}, {}, TEMPEST_CAST_K},
    {"tempest_cast_painted", S{"tempest_cast", 0, -8}, {}, TEMPEST_CAST_PAINTED_K},
    {"tempest_impact", S{"tempest_impact", 0, -9}, {}, TEMPEST_IMPACT_K},
    {"tempest_impact_painted", S{"tempest_impact", 0, -9}, {}, TEMPEST_IMPACT_PAINTED_K},
    {"wind_haste", S{"wind_haste", 0.2, -12}, {}, WIND_HASTE_K},
    // Raina
    {"bubble_impact", S{"bubble_pop", 0, -12}, body_strip("raina_splash", 130, 0.9, 9), BUBBLE_IMPACT_K},
    {"splash_heal", S{"water_heal", 0.1, -16}, {}, SPLASH_HEAL_K},
    {"tide_cast", S{"tide_cast", 0.1, -12}, {}, {}},
    {"tide_heal", S{"water_heal", 0.05, -16}, foot_strip("raina_tide", 190, 1.1, 7.3), TIDE_HEAL_K},
    {"aqua_cast", S{"aqua_cast", 0, -8}, {}, AQUA_CAST_K},
    {"aqua_heal", S{"water_heal", 0.05, -12}, foot_strip("raina_blessing", 220, 1.25, 6.4), AQUA_HEAL_K},
    {"regen_tick", S{"water_heal", 0, -18}, {}, REGEN_TICK_K},
    // Vesper
    {"thorn_impact", S{"thorn_hit", 0, -9}, body_strip("vesper_slash", 130, 0.5), THORN_IMPACT_K},
    {"bloom_cast", S{"bloom_cast", 0, -9}, {}, BLOOM_CAST_K},
    {"bloom_impact", S{"thorn_hit", 0, -7},
     RecipeStrip{.name = "vesper_rose", .at = {0, -51}, .size = 190, .life = 1.2, .fps = 6.7}, BLOOM_IMPACT_K},
    {"requiem_cast", S{"requiem_cast", 0, -6}, {}, REQUIEM_CAST_K},
    {"requiem_impact", S{"thorn_hit", 0.1, -8},
     RecipeStrip{.name = "vesper_thorns", .at = FOOT, .size = 230, .life = 1.4, .delay = 0.05, .foot = true,
                 .fps = 5.7},
     REQUIEM_IMPACT_K},
    {"bleed_mark", S{"bleed_drip", 0.12, -12}, {}, BLEED_MARK_K},
    // Sylvara
    {"emerald_arrow_impact", {}, body_strip("sylvara_arrow", 120, 0.8), EMERALD_ARROW_K},
    {"crystal_mark", S{"wind_slow", 0.1, -12}, {}, CRYSTAL_MARK_K},
    {"faultline_cast", S{"swing", 0.1, -9}, {}, FAULTLINE_CAST_K},
    {"faultline_impact", S{"vow_impact", 0, -8}, foot_strip("sylvara_snare", 180, 1.1, 7.3), FAULTLINE_IMPACT_K},
    {"emerald_quake_cast", S{"tempest_cast", 0, -5}, {}, EMERALD_QUAKE_CAST_K},
    {"emerald_quake_impact", S{"tempest_impact", 0.05, -8}, foot_strip("sylvara_quake", 220, 1.2, 6.7),
     EMERALD_QUAKE_IMPACT_K},
    // Stella
    {"starry_impact", S{"gale_impact", 0, -14}, body_strip("stella_bolt", 120, 0.8), STARRY_IMPACT_K},
    {"constellation_cast", S{"swing", 0.1, -9}, {}, CONSTELLATION_CAST_K},
    {"constellation_impact", S{"vow_impact", 0, -9}, body_strip("stella_break", 200, 0.95, 8.5),
     CONSTELLATION_IMPACT_K},
    {"starfall_cast", S{"tempest_cast", 0, -5}, {}, STARFALL_CAST_K},
    // Orrin
    {"orrin_sweep_impact", S{"vow_impact", 0, -8},
     RecipeStrip{.name = "orrin_sweep", .at = BODY, .size = 150, .life = 0.62, .mirror = Mirror::caster_enemy,
                 .fps = 13},
     ORRIN_SWEEP_K},
    {"orrin_chain_impact", S{"tempest_impact", 0, -12}, body_strip("orrin_chain", 170, 1.1, 7.3),
     ORRIN_CHAIN_IMPACT_K},
    {"dimensional_collapse_cast", S{"tempest_cast", 0, -2},
     RecipeStrip{.name = "rift_gather", .at = WARDEN_CHEST, .size = 300, .life = 0.8}, COLLAPSE_CAST_K},
    {"orrin_seal_impact", S{"tempest_impact", 0, -6}, foot_strip("orrin_seal", 220, 1.2, 6.7), ORRIN_SEAL_K},
    // Varek
    {"timber_impact", S{"vow_impact", 0, -8}, body_strip("varek_timber", 150, 0.5), TIMBER_IMPACT_K},
    {"root_split_cast", S{"swing", 0, -8}, {}, ROOT_SPLIT_CAST_K},
    {"root_split_impact", S{"vow_impact", 0, -6}, foot_strip("varek_split", 190, 1.0, 8), ROOT_SPLIT_IMPACT_K},
    {"heartwood_cast", S{"tempest_cast", 0, -6}, {}, HEARTWOOD_CAST_K},
    {"heartwood_impact", S{"tempest_impact", 0, -8}, foot_strip("varek_fury", 230, 1.2, 6.7), HEARTWOOD_IMPACT_K},
    {"heartwood_buff", S{"aegis_cast", 0.1, -10}, {}, MOSS_BUFF_K},
    // Mira
    {"seed_impact", S{"vow_impact", 0, -9}, body_strip("mira_seed", 140, 0.8), SEED_IMPACT_K},
    {"ward_cast", S{"aegis_cast", 0, -8}, {}, WARD_CAST_K},
    {"bark_ward", S{"aegis_cast", 0.05, -12}, foot_strip("mira_ward", 190, 1.2, 8, {0, -2}), BARK_WARD_K},
    {"heartroot_cast", S{"tempest_cast", 0, -8}, {}, HEARTWOOD_CAST_K},
    {"heartroot_impact", S{"tempest_impact", 0, -9}, foot_strip("mira_bloom", 230, 1.2, 6.7, {0, -12}),
     HEARTROOT_IMPACT_K},
    {"heartroot_buff", S{"aegis_cast", 0.1, -12},
     RecipeStrip{.name = "mira_buff", .at = {0, -3}, .size = 180, .life = 1.2, .foot = true, .fps = 8, .alpha = 0.8},
     MOSS_BUFF_K},
    // Eldrin
    {"bark_bash_impact", S{"vow_impact", 0, -8}, body_strip("eldrin_bash", 150, 0.5), BARK_BASH_K},
    {"rooted_stance_cast", S{"aegis_cast", 0, -6}, foot_strip("eldrin_stance", 220, 1.1, 8, {0, -2}),
     ROOTED_STANCE_K},
    {"rooted_stance_taunt", {}, {}, ROOTED_TAUNT_K},
    {"forest_heart_cast", S{"tempest_cast", 0, -6}, {}, FOREST_HEART_CAST_K},
    {"forest_heart_impact", S{"tempest_impact", 0, -9}, foot_strip("eldrin_roots", 230, 1.2, 6.7),
     FOREST_HEART_IMPACT_K},
    {"forest_guard", S{"aegis_cast", 0.1, -12},
     RecipeStrip{.name = "eldrin_guard", .at = {0, -3}, .size = 180, .life = 1.2, .foot = true, .fps = 8,
                 .alpha = 0.8},
     MOSS_BUFF_K},
    // Nerissa
    {"nerissa_needle_impact", S{"gale_impact", 0, -12}, body_strip("nerissa_needle_hit", 130, 0.8),
     NEEDLE_IMPACT_K},
    {"nerissa_chill_cast", S{"swing", 0.1, -9}, {}, CHILL_CAST_K},
    {"nerissa_chill_impact", S{"vow_impact", 0, -9}, foot_strip("nerissa_chill", 230, 1.1, 8), CHILL_IMPACT_K},
    {"nerissa_glacier_cast", S{"tempest_cast", 0, -6}, {}, GLACIER_CAST_K},
    {"nerissa_glacier_impact", S{"tempest_impact", 0, -9}, foot_strip("nerissa_glacier", 250, 1.2, 7.5),
     GLACIER_IMPACT_K},
};

}  // namespace

// Hands out a view of the table, not a copy. The array lives as long as the program, so the span
// stays valid, and its length comes from the array itself: a new row needs no count to be updated.
std::span<const Recipe> hero_recipe_rows() { return HERO_ROWS; }

namespace rows {
// Rows that the sequences use but the battle never calls by name.
const Recipe ROOT_SPLIT_FINISHER{"root_split_impact", RecipeSound{"vow_impact", 0, -6},
                                 foot_strip("varek_split", 210, 1.0, 8), ROOT_SPLIT_FINISHER_K};
}  // namespace rows

}  // namespace torlune::screens::fx
