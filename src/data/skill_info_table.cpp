// Value rows of every hero skill, in display order.
#include <span>

#include "data/skill_info.hpp"

namespace torlune::data {
namespace {
using namespace kit;

// The English text doubles as a key: PowerScore::_kit_raw adds up the rows labelled exactly
// "Damage", "Healing" or "Shield". The translation can change without touching power.
constexpr TextPair DAMAGE{"Damage", "ความเสียหาย"};
constexpr TextPair HEALING{"Healing", "ปริมาณฮีล"};
constexpr TextPair SHIELD{"Shield", "โล่"};
// Chance rows are for display as far as power goes. _kit_raw skips them and takes the base chance
// from KitSkill::c, so a changed chance has to be changed in the kit table too.
constexpr TextPair SLOW{"Slow chance", "โอกาสทำให้ช้าลง"};
constexpr TextPair TAUNT{"Taunt chance", "โอกาสยั่วยุ"};
constexpr TextPair BLEED{"Bleed chance", "โอกาสติดเลือดไหล"};
constexpr TextPair FREEZE{"Freeze chance", "โอกาสแช่แข็ง"};

struct SkillRows {
  std::string_view hero;
  int skill;
  // A view that owns nothing; it points at the constant arrays below, which live as long as the
  // program.
  std::span<const ValueRow> rows;
};

constexpr ValueRow AIDEN_1[] = {{DAMAGE, SKILL_1_RATIO, false}};
// Not a chance, so it grows without a cap: 0.3 becomes 0.45 at five skill-ups.
constexpr ValueRow AIDEN_2[] = {{{"Guard DEF bonus", "โบนัส DEF ขณะคุ้มกัน"}, AIDEN_GUARD_DEF_BONUS, false}};
// The taunt chance starts at the cap of 0.7 and stays there, while damage grows from 2.2 to 3.3 at
// five skill-ups.
constexpr ValueRow AIDEN_3[] = {{DAMAGE, SKILL_3_RATIO, false}, {TAUNT, AIDEN_TAUNT_CHANCE, true}};
constexpr ValueRow LUMI_1[] = {{DAMAGE, LUMI_GUST_RATIO, false}};
// The slow chance reaches the 0.7 cap after four skill-ups, 0.5 * 1.4.
constexpr ValueRow LUMI_2[] = {{DAMAGE, LUMI_GALE_RATIO, false}, {SLOW, LUMI_GALE_SLOW_CHANCE, true}};
constexpr ValueRow LUMI_3[] = {{DAMAGE, LUMI_TEMPEST_RATIO, false}};
constexpr ValueRow RAINA_1[] = {{DAMAGE, RAINA_SPLASH_RATIO, false}, {HEALING, RAINA_SPLASH_HEAL_RATIO, false}};
constexpr ValueRow RAINA_2[] = {{HEALING, RAINA_TIDE_HEAL_RATIO, false}};
// The regeneration row has its own label, so only the 1.3 above it enters the healing sum of
// combat power.
constexpr ValueRow RAINA_3[] = {
    {HEALING, RAINA_AQUA_HEAL_RATIO, false},
    {{"Regen per turn (max HP)", "ฟื้นฟูต่อเทิร์น (ของ HP สูงสุด)"}, RAINA_REGEN_PCT, false}};
constexpr ValueRow VESPER_1[] = {{DAMAGE, VESPER_THORN_RATIO, false}, {BLEED, VESPER_THORN_BLEED_CHANCE, true}};
constexpr ValueRow VESPER_2[] = {{DAMAGE, VESPER_BLOOM_RATIO, false}, {BLEED, VESPER_BLOOM_BLEED_CHANCE, true}};
constexpr ValueRow VESPER_3[] = {
    {DAMAGE, VESPER_REQUIEM_RATIO, false},
    {{"Extra damage on bleeding enemies", "ความเสียหายเพิ่มต่อศัตรูที่ติดเลือดไหล"}, VESPER_REQUIEM_BLEED_BONUS, false},
    {BLEED, VESPER_REQUIEM_BLEED_CHANCE, true}};
constexpr ValueRow SYLVARA_1[] = {{DAMAGE, SYLVARA_ARROW_RATIO, false},
                                  {{"Mark chance", "โอกาสติดเครื่องหมาย"}, SYLVARA_MARK_CHANCE, true}};
constexpr ValueRow SYLVARA_2[] = {{DAMAGE, SYLVARA_SNARE_RATIO, false}, {SLOW, SYLVARA_SNARE_SLOW_CHANCE, true}};
// One skill-up takes the DEF down chance to 0.66; the second would give 0.72 and is cut to 0.7.
constexpr ValueRow SYLVARA_3[] = {{DAMAGE, SYLVARA_QUAKE_RATIO, false},
                                  {{"DEF down chance", "โอกาสลด DEF"}, SYLVARA_QUAKE_DEF_CHANCE, true}};
constexpr ValueRow STELLA_1[] = {{DAMAGE, STELLA_BOLT_RATIO, false}};
// Power counts the 1.7 row alone, times the kit weight 1.5, which makes 2.55 before frequency. The
// linked damage is only shown.
constexpr ValueRow STELLA_2[] = {
    {DAMAGE, STELLA_BREAK_RATIO, false},
    {{"Damage to linked enemies", "ความเสียหายต่อศัตรูที่ถูกเชื่อมโยง"}, STELLA_BREAK_LINK_RATIO, false}};
// Has its own label pair because the Thai text says the value is the total of all 5 waves, 0.44 *
// 5 = 2.2. The English part must stay "Damage" for power to count it.
constexpr ValueRow STELLA_3[] = {
    {{"Damage", "ความเสียหายรวมทั้ง 5 ระลอก"}, STELLA_STARFALL_RATIO * STELLA_STARFALL_HITS, false},
    {{"Stun chance per hit", "โอกาสสตันต่อครั้ง"}, STELLA_STARFALL_STUN_CHANCE, true}};
constexpr ValueRow VAREK_1[] = {{DAMAGE, VAREK_SWING_RATIO, false}};
constexpr ValueRow VAREK_2[] = {
    {DAMAGE, VAREK_SPLIT_RATIO, false},
    {{"Damage below half HP", "ความเสียหายเมื่อเป้าหมายมี HP ต่ำกว่าครึ่ง"}, VAREK_SPLIT_FINISH_RATIO, false}};
constexpr ValueRow VAREK_3[] = {{DAMAGE, VAREK_FURY_RATIO, false}};
constexpr ValueRow MIRA_1[] = {{DAMAGE, MIRA_SEED_RATIO, false}, {SHIELD, MIRA_SEED_SHIELD_RATIO, false}};
constexpr ValueRow MIRA_2[] = {{SHIELD, MIRA_WARD_RATIO, false}};
constexpr ValueRow MIRA_3[] = {{DAMAGE, MIRA_BLOOM_RATIO, false}};
constexpr ValueRow ELDRIN_1[] = {{DAMAGE, ELDRIN_BASH_RATIO, false}};
// Adds nothing to the damage or healing sums. In power the skill counts only through its
// durability bonus, which its chance of 0.7 keeps from growing.
constexpr ValueRow ELDRIN_2[] = {{TAUNT, ELDRIN_STANCE_TAUNT_CHANCE, true}};
constexpr ValueRow ELDRIN_3[] = {{DAMAGE, ELDRIN_FOREST_RATIO, false}, {SLOW, ELDRIN_FOREST_SLOW_CHANCE, true}};
constexpr ValueRow NERISSA_1[] = {{DAMAGE, NERISSA_NEEDLE_RATIO, false}, {SLOW, NERISSA_NEEDLE_SLOW_CHANCE, true}};
constexpr ValueRow NERISSA_2[] = {{DAMAGE, NERISSA_CHILL_RATIO, false}, {FREEZE, NERISSA_CHILL_FREEZE_CHANCE, true}};
constexpr ValueRow NERISSA_3[] = {{DAMAGE, NERISSA_GLACIER_RATIO, false},
                                  {FREEZE, NERISSA_GLACIER_FREEZE_CHANCE, true}};
constexpr ValueRow ORRIN_1[] = {{DAMAGE, ORRIN_SWEEP_RATIO, false}};
constexpr ValueRow ORRIN_2[] = {{DAMAGE, ORRIN_CHAIN_RATIO, false},
                                {{"Stun chance", "โอกาสสตัน"}, ORRIN_STUN_CHANCE, true}};
constexpr ValueRow ORRIN_3[] = {{DAMAGE, ORRIN_SEAL_RATIO, false},
                                {{"Silence chance", "โอกาสใบ้"}, ORRIN_SILENCE_CHANCE, true}};

// Each hero and skill number pair appears once, so the order does not affect lookups. A hero in
// PowerScore::KIT needs a damage row here: without one its offence factor, and with it its power,
// would be 0.
constexpr SkillRows TABLE[] = {
    {"aiden", 1, AIDEN_1},     {"aiden", 2, AIDEN_2},     {"aiden", 3, AIDEN_3},
    {"lumi", 1, LUMI_1},       {"lumi", 2, LUMI_2},       {"lumi", 3, LUMI_3},
    {"raina", 1, RAINA_1},     {"raina", 2, RAINA_2},     {"raina", 3, RAINA_3},
    {"vesper", 1, VESPER_1},   {"vesper", 2, VESPER_2},   {"vesper", 3, VESPER_3},
    {"sylvara", 1, SYLVARA_1}, {"sylvara", 2, SYLVARA_2}, {"sylvara", 3, SYLVARA_3},
    {"stella", 1, STELLA_1},   {"stella", 2, STELLA_2},   {"stella", 3, STELLA_3},
    {"varek", 1, VAREK_1},     {"varek", 2, VAREK_2},     {"varek", 3, VAREK_3},
    {"mira", 1, MIRA_1},       {"mira", 2, MIRA_2},       {"mira", 3, MIRA_3},
    {"eldrin", 1, ELDRIN_1},   {"eldrin", 2, ELDRIN_2},   {"eldrin", 3, ELDRIN_3},
    {"nerissa", 1, NERISSA_1}, {"nerissa", 2, NERISSA_2}, {"nerissa", 3, NERISSA_3},
    {"orrin", 1, ORRIN_1},     {"orrin", 2, ORRIN_2},     {"orrin", 3, ORRIN_3},
};

}  // namespace

// Returns a copy, so callers may keep or alter the rows. Skill numbers start at 1, which is why
// _kit_raw passes its index plus one.
std::vector<ValueRow> SkillInfo::rows(std::string_view hero_id, int skill) {
  for (const auto& t : TABLE) {
    if (t.hero == hero_id && t.skill == skill) return {t.rows.begin(), t.rows.end()};
  }
  return {};
}

}  // namespace torlune::data
