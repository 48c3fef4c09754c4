// The hero catalogue: display rows and detail columns.
#include "data/hero_tables.hpp"

namespace torlune::data {
namespace {

// The short names keep each catalogue row on one line. Aiden and eldrin carry this one, the role
// that comes first in a default formation.
constexpr auto D = HeroRole::DEFENSE;
// Sylvara, orrin and nerissa carry this role although their key in the roster's ROLE_KEYS is
// "control". The two role columns are separate, so changing one does not move the other.
constexpr auto A = HeroRole::ATTACK;
// Used by raina and mira, the same two heroes that have the "support" key in ROLE_KEYS.
constexpr auto S = HeroRole::SUPPORT;

// id, name, battle role, ranged, first idle frame, portrait square
constexpr HeroEntry HERO_ROWS[] = {
    {"aiden", "Aiden", D, false, "assets/characters/aiden/anim/idle/f0.png", {40, 14, 40, 40}},
    {"lumi", "Lumi", A, true, "assets/characters/lumi/anim/idle/f0.png", {28, 20, 42, 42}},
    {"raina", "Raina", S, true, "assets/characters/raina/anim/idle/f0.png", {36, 19, 40, 40}},
    {"vesper", "Vesper", A, false, "assets/characters/vesper/anim/idle/f0.png", {44, 14, 36, 36}},
    {"sylvara", "Sylvara", A, true, "assets/characters/sylvara/anim/idle/f0.png", {18, 6, 44, 44}},
    {"orrin", "Orrin", A, false, "assets/characters/orrin/anim/idle/f0.png", {44, 14, 40, 40}},
    {"stella", "Stella", A, true, "assets/characters/stella/anim/idle/f0.png", {28, 20, 72, 72}},
    {"varek", "Varek", A, false, "assets/characters/varek/anim/idle/f0.png", {30, 30, 56, 56}},
    {"mira", "Mira", S, true, "assets/characters/mira/anim/idle/f0.png", {34, 6, 60, 60}},
    {"eldrin", "Eldrin", D, false, "assets/characters/eldrin/anim/idle/f0.png", {24, 6, 80, 80}},
    {"nerissa", "Nerissa", A, true, "assets/characters/nerissa/anim/idle/f0.png", {30, 4, 60, 60}},
};

// C++ has no arrays of length zero, so one placeholder element stands here, and the span below is
// given length 0 to leave it out. To hold a hero back, put the id here and let the span count it;
// with the length left at 0 the id would have no effect.
constexpr std::string_view UNRELEASED_IDS[1] = {""};

}  // namespace

// This order is not the order of DETAILS_TABLE: index 7 is varek here and nerissa there. Rows of
// the two tables belong together by id, so joining them by index would give four heroes the wrong
// details.
const std::span<const HeroEntry> TeamRoster::HEROES{HERO_ROWS};
// No hero is held back at present.
const std::span<const std::string_view> TeamRoster::UNRELEASED{UNRELEASED_IDS, std::size_t{0}};

namespace tables {
namespace {

// id, element, Thai role label, magic, hp, atk, def, m_def, spd, hit, free, cooldowns, skills,
// passive name, passive summary
constexpr DetailRow DETAILS_TABLE[] = {
    {"aiden", "Light", "แทงค์ประชิด", false, 1137, 169, 93, 82, 108, 33.0, 5.0, {0, 3, 4},
     {"Radiant Slash", "Aegis Guardian", "Light of Vow: Gleaming Charge"}, "Vow's Bulwark",
     {"Same row: P.DEF & M.DEF +20%", "แถวเดียวกัน: P.DEF และ M.DEF +20%"}},
    {"lumi", "Wind", "เวทระยะไกล", true, 975, 170, 75, 76, 117, 35.0, 13.5, {0, 3, 4},
     {"Wind Gust", "Gale Wave", "Song of Tempest: Wind Vow"}, "Tailwind",
     {"Same row: SPD +6%", "แถวเดียวกัน: SPD +6%"}},
    {"raina", "Water", "ฮีลเลอร์ระยะไกล", true, 1020, 171, 80, 79, 113, 34.0, 9.5, {0, 3, 4},
     {"Bubble Splash", "Purifying Tide", "Blessing of Aqua Vow"}, "Tidal Grace",
     {"Same row: healing received +10%", "แถวเดียวกัน: การฟื้นฟูที่ได้รับ +10%"}},
    {"vesper", "Fire", "นักดวลประชิด", false, 984, 173, 76, 73, 115, 34.0, 12.0, {0, 3, 4},
     {"Blood Thorn", "Crimson Bloom", "Blood Rose Requiem"}, "Scent of Blood",
     {"Crit Chance +20% per Bleed stack on the target", "โอกาสคริติคอล +20% ต่อสแต็กเลือดไหลบนเป้าหมาย"}},
    {"sylvara", "Earth", "นักธนูระยะไกล / ควบคุมด้วยดีบัฟ", false, 1002, 160, 78, 64, 120, 76.0, 12.0,
     {0, 3, 5}, {"Emerald Arrow", "Faultline Snare", "Emerald Quake Volley"}, "Keen Eye",
     {"Same row: Crit Chance +10%", "แถวเดียวกัน: โอกาสคริติคอล +10%"}},
    {"orrin", "Dark", "นักควบคุมประชิด", true, 1029, 163, 81, 54, 117, 79.0, 9.5, {0, 4, 5},
     {"Warden's Sweep", "Binding Chain", "Guardian's Seal"}, "Warden's Watch",
     {"Same row: enemy Debuff Chance -15%", "แถวเดียวกัน: โอกาสติดดีบัฟจากศัตรู -15%"}},
    {"stella", "Light", "จอมเวทระยะไกล", true, 930, 195, 70, 77, 114, 32.0, 11.0, {0, 3, 4},
     {"Starry Bolt", "Constellation Break", "Grand Starfall"}, "Starlit Blessing",
     {"Same row: ATK +5%", "แถวเดียวกัน: ATK +5%"}},
    {"nerissa", "Water", "นักควบคุมระยะไกล", true, 1002, 162, 78, 53, 119, 78.0, 11.0, {0, 4, 5},
     {"Frost Needle", "Tidal Chill", "Glacier Fall"}, "Winter's Hush",
     {"Same row: Debuff Chance +8%", "แถวเดียวกัน: โอกาสติดดีบัฟ +8%"}},
    {"varek", "Earth", "นักรบประชิด", false, 1110, 164, 90, 75, 109, 30.0, 6.0, {0, 3, 4},
     {"Timber Swing", "Root Splitter", "Heartwood Fury"}, "Woodsman's Grit",
     {"Same row: max HP +8%", "แถวเดียวกัน: HP สูงสุด +8%"}},
    {"mira", "Earth", "ซัพพอร์ตเวท", true, 1065, 161, 85, 78, 113, 36.0, 9.0, {0, 3, 5},
     {"Seed Shot", "Bark Ward", "Heartroot Bloom"}, "Green Thumb",
     {"Same row: shields received +20%", "แถวเดียวกัน: โล่ที่ได้รับ +20%"}},
    {"eldrin", "Earth", "แทงก์", false, 1308, 157, 112, 80, 106, 30.0, 3.0, {0, 3, 5},
     {"Bark Bash", "Rooted Stance", "Heart of the Forest"}, "Elder's Patience",
     {"Same row: recover 2% max HP each turn", "แถวเดียวกัน: ฟื้นฟู 2% ของ HP สูงสุดทุกเทิร์น"}},
};

}  // namespace

// The first cooldown is 0 in each row, as a HeroData record has cooldown fields for its second and
// third skill only. All eleven ids also have a row in the points table, so what the header says of
// derived stats applies to every row here; a stat changed only in these literal columns is changed
// in the wrong place.
const std::span<const DetailRow> DETAIL_ROWS{DETAILS_TABLE};

}  // namespace tables
}  // namespace torlune::data
