// The gear tables: slots, names, colours, statistic keys, tier definitions, roll ranges,
// milestone bonuses and the upgrade steps.
#include "data/equipment_db_table.hpp"

#include "data/equipment_db.hpp"

namespace torlune::data {

using F = HeroField;
using A = StatApply;

// The position in this list is the slot's index: SLOT_NAMES and the first ten rows of SLOT_TEXTS
// use the same order, so a slot must be added or moved in all three. The tier and milestone tables
// order their rows differently and carry the id in the row.
const std::array<std::string_view, EquipmentDB::SLOT_COUNT> EquipmentDB::SLOTS{
    "weapon", "helm", "armor", "trouser", "glove", "shoe", "necklace", "earring", "bracelet", "ring"};

const std::array<std::string_view, EquipmentDB::SLOT_COUNT> EquipmentDB::SLOT_NAMES{
    "Weapon", "Helm", "Armor", "Trouser", "Glove", "Shoe", "Necklace", "Earring", "Bracelet", "Ring"};

// Rarity runs from 1 to 4 and indexes the array directly, so the blank entry 0 keeps "Common" at
// 1. The two colour tables are padded in the same way.
const std::array<std::string_view, 5> EquipmentDB::RARITY_NAMES{"", "Common", "Rare", "Epic",
                                                                 "Legendary"};

// Also indexed from 1. Names run to V although MAX_TIER is 3 and only three tiers have definitions
// below.
const std::array<std::string_view, 6> EquipmentDB::TIER_NAMES{"", "I", "II", "III", "IV", "V"};

const std::array<Colour3, 5> EquipmentDB::RARITY_FILL{{
    {0.0f, 0.0f, 0.0f},
    {0.22f, 0.5f, 0.25f},
    {0.2f, 0.36f, 0.7f},
    {0.5f, 0.26f, 0.66f},
    {0.72f, 0.2f, 0.17f},
}};

const std::array<Colour3, 5> EquipmentDB::RARITY_BORDER{{
    {0.0f, 0.0f, 0.0f},
    {0.1f, 0.3f, 0.12f},
    {0.1f, 0.18f, 0.45f},
    {0.28f, 0.1f, 0.4f},
    {0.42f, 0.07f, 0.06f},
}};

// Only "atk" fills both fields, so one roll of it reaches physical and magic attack. The last flag
// is separate from the apply mode: "pen" is applied flat yet still shows "%" and skips the tier
// multiplier.
const std::array<StatInfo, 16> EquipmentDB::STATS{{
    {"p_atk", "P.ATK", {F::PAtk, F::None}, A::Percent, true},
    {"m_atk", "M.ATK", {F::MAtk, F::None}, A::Percent, true},
    {"atk", "ATK", {F::PAtk, F::MAtk}, A::Atk, true},
    {"hp", "HP", {F::MaxHp, F::None}, A::Percent, true},
    {"p_def", "P.DEF", {F::PDef, F::None}, A::Percent, true},
    {"m_def", "M.DEF", {F::MDef, F::None}, A::Percent, true},
    {"spd", "SPD", {F::Spd, F::None}, A::Percent, true},
    {"free", "Free", {F::Evasion, F::None}, A::Flat, false},
    {"hit", "Hit", {F::Accuracy, F::None}, A::Flat, false},
    {"crit", "Crit", {F::Crit, F::None}, A::Flat, false},
    {"crit_dmg", "Crit.Dmg", {F::CritDmg, F::None}, A::Flat, false},
    {"crit_resis", "Crit.Resis", {F::CritResis, F::None}, A::Flat, false},
    {"crit_def", "Crit.Def", {F::CritDef, F::None}, A::Flat, false},
    {"debuff_hit", "Debuff.Hit", {F::DebuffAcc, F::None}, A::Flat, false},
    {"debuff_resis", "Debuff.Resis", {F::DebuffResis, F::None}, A::Flat, false},
    {"pen", "Pen", {F::Penetration, F::None}, A::Flat, true},
}};

// Holds exactly the keys whose last flag in STATS is true, so a change to that flag has to be
// repeated here.
const std::array<std::string_view, 8> EquipmentDB::PERCENT_SUBS{"p_atk", "m_atk", "atk", "hp",
                                                                 "p_def", "m_def", "spd", "pen"};

// The index is the level before the attempt: going from +10 to +11 reads entry 10, which is 50. A
// piece at UPGRADE_MAX has no entry, so index 20 would read past the end.
const std::array<int, 20> EquipmentDB::UPGRADE_CHANCE{
    100, 100, 100, 90, 85, 80, 70, 65, 60, 55,  // +0 .. +9
    50,  45,  40,  35, 30, 25, 22, 20, 17, 15,  // +10 .. +19
};

// Indexed like UPGRADE_CHANCE. Twenty successes in a row from +0 cost 12 + 6 + 9 + 8 = 35 in
// total.
const std::array<int, 20> EquipmentDB::UPGRADE_COST{
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // +0 .. +9
    1, 1, 2, 2, 2, 3, 3, 3, 4, 4,  // +10 .. +19
};

namespace gear_table {

// The weapon slot is split into "sword" and "staff", which gives eleven rows for ten slots. The
// base index is rarity minus 1, so an Epic sword (rarity 3) reads 18. Each pool includes the row's
// own main statistic, though not always first, as the necklace and ring show.
constexpr std::array<TierDef, 11> TIER1_DEFS{{
    {"sword", "p_atk", {10, 15, 18, 24}, {"p_atk", "crit_dmg"}},
    {"staff", "m_atk", {10, 14, 18, 24}, {"m_atk", "crit_dmg"}},
    {"helm", "hp", {100, 150, 200, 250}, {"hp", "debuff_resis"}},
    {"armor", "p_def", {10, 14, 18, 24}, {"p_def", "crit_def"}},
    {"trouser", "m_def", {10, 14, 18, 24}, {"m_def", "crit_resis"}},
    {"glove", "free", {5, 10, 15, 20}, {"free", "hit"}},
    {"shoe", "spd", {6, 9, 12, 15}, {"spd", "free"}},
    {"necklace", "hit", {5, 10, 15, 20}, {"crit", "hit"}},
    {"bracelet", "crit_resis", {2, 4, 6, 8}, {"crit_resis", "crit_def"}},
    {"earring", "debuff_hit", {5, 8, 11, 14}, {"debuff_hit", "debuff_resis"}},
    {"ring", "atk", {6, 9, 12, 15}, {"pen", "atk"}},
}};

// Bases are twice those of tier 1 except for two rows: shoe grows more slowly (6 to 9 at Common)
// and ring stays the same. The pools do not change between tiers.
constexpr std::array<TierDef, 11> TIER2_DEFS{{
    {"sword", "p_atk", {20, 30, 36, 48}, {"p_atk", "crit_dmg"}},
    {"staff", "m_atk", {20, 28, 36, 48}, {"m_atk", "crit_dmg"}},
    {"helm", "hp", {200, 300, 400, 500}, {"hp", "debuff_resis"}},
    {"armor", "p_def", {20, 28, 36, 48}, {"p_def", "crit_def"}},
    {"trouser", "m_def", {20, 28, 36, 48}, {"m_def", "crit_resis"}},
    {"glove", "free", {10, 20, 30, 40}, {"free", "hit"}},
    {"shoe", "spd", {9, 14, 18, 22}, {"spd", "free"}},
    {"necklace", "hit", {10, 20, 30, 40}, {"crit", "hit"}},
    {"bracelet", "crit_resis", {4, 8, 12, 16}, {"crit_resis", "crit_def"}},
    {"earring", "debuff_hit", {10, 16, 22, 28}, {"debuff_hit", "debuff_resis"}},
    {"ring", "atk", {6, 9, 12, 15}, {"pen", "atk"}},
}};

// Doubles tier 2 with the same two exceptions, so a Legendary sword goes 24, 48, 96 over the tiers
// while a Legendary ring stays at 15.
constexpr std::array<TierDef, 11> TIER3_DEFS{{
    {"sword", "p_atk", {40, 60, 72, 96}, {"p_atk", "crit_dmg"}},
    {"staff", "m_atk", {40, 56, 72, 96}, {"m_atk", "crit_dmg"}},
    {"helm", "hp", {400, 600, 800, 1000}, {"hp", "debuff_resis"}},
    {"armor", "p_def", {40, 56, 72, 96}, {"p_def", "crit_def"}},
    {"trouser", "m_def", {40, 56, 72, 96}, {"m_def", "crit_resis"}},
    {"glove", "free", {20, 40, 60, 80}, {"free", "hit"}},
    {"shoe", "spd", {14, 21, 27, 33}, {"spd", "free"}},
    {"necklace", "hit", {20, 40, 60, 80}, {"crit", "hit"}},
    {"bracelet", "crit_resis", {8, 16, 24, 32}, {"crit_resis", "crit_def"}},
    {"earring", "debuff_hit", {20, 32, 44, 56}, {"debuff_hit", "debuff_resis"}},
    {"ring", "atk", {6, 9, 12, 15}, {"pen", "atk"}},
}};

// Every statistic named in a pool has a row here, and a new pool entry needs one too. The order
// differs from STATS, so rows must be matched by key and not by index.
constexpr std::array<RollRange, 16> TIER1_RANGE{{
    {"p_atk", 2, 4},      {"m_atk", 2, 4},       {"hp", 2, 4},
    {"p_def", 3, 6},      {"m_def", 3, 6},       {"free", 2, 5},
    {"crit", 3, 5},       {"hit", 3, 5},         {"crit_dmg", 1, 3},
    {"spd", 1, 3},        {"crit_resis", 1, 3},  {"crit_def", 1, 3},
    {"debuff_hit", 1, 3}, {"debuff_resis", 1, 3}, {"pen", 1, 3},
    {"atk", 1, 3},
}};

// Keyed by slot id, so one "weapon" row serves both sword and staff, unlike the tier tables. The
// column is level / 5 - 1: +15 gives index 2, which is 4.5 for a weapon.
constexpr std::array<MilestoneRow, 10> MILESTONE_BONUS{{
    {"weapon", {1.0, 2.5, 4.5, 7.5}},
    {"helm", {1.0, 2.5, 4.5, 7.5}},
    {"armor", {2.0, 5.0, 9.0, 15.0}},
    {"trouser", {2.0, 5.0, 9.0, 15.0}},
    {"shoe", {0.5, 1.2, 2.2, 3.7}},
    {"earring", {0.5, 1.2, 2.2, 3.7}},
    {"ring", {0.5, 1.2, 2.2, 3.7}},
    {"glove", {0.5, 1.2, 2.0, 3.5}},
    {"necklace", {0.5, 1.2, 2.0, 3.5}},
    {"bracelet", {0.2, 0.5, 0.9, 1.5}},
}};

// Thai names of the slots (in SLOTS order) and of the two weapon kinds.
constexpr std::array<TextPair, 12> SLOT_TEXTS{{
    {"Weapon", "อาวุธ"},
    {"Helm", "หมวก"},
    {"Armor", "เกราะ"},
    {"Trouser", "กางเกง"},
    {"Glove", "ถุงมือ"},
    {"Shoe", "รองเท้า"},
    {"Necklace", "สร้อยคอ"},
    {"Earring", "ต่างหู"},
    {"Bracelet", "กำไล"},
    {"Ring", "แหวน"},
    {"Sword", "ดาบ"},
    {"Staff", "คทา"},
}};

// The English half repeats RARITY_NAMES word for word and in the same order, blank entry included,
// so renaming a rarity means editing both.
constexpr std::array<TextPair, 5> RARITY_TEXTS{{
    {"", ""},
    {"Common", "ธรรมดา"},
    {"Rare", "หายาก"},
    {"Epic", "มหากาพย์"},
    {"Legendary", "ตำนาน"},
}};

// The kinds are spelled exactly like the weapon ids in the tier tables and the values of
// GearPiece::weapon_type; a different spelling would match neither.
constexpr std::array<HeroWeapon, 11> HERO_WEAPON{{
    {"aiden", "sword"},
    {"vesper", "sword"},
    {"sylvara", "sword"},
    {"varek", "sword"},
    {"eldrin", "sword"},
    {"lumi", "staff"},
    {"raina", "staff"},
    {"orrin", "staff"},
    {"stella", "staff"},
    {"mira", "staff"},
    {"nerissa", "staff"},
}};

// File names cannot be derived from the item ids: the case differs in the first two rows and the
// last two use unrelated words.
constexpr std::array<MaterialFile, 4> MATERIAL_FILES{{
    {"soul_crystal", "Soul_Crystal"},
    {"soul_fragment", "Soul_Fragment"},
    {"exp_potion", "soul_power"},
    {"enchant_stone", "divezi"},
}};

}  // namespace gear_table
}  // namespace torlune::data
