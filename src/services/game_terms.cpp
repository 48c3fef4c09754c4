/*
 * Keeps the English and Thai names of items and of common game words in two fixed tables, so that
 * every text can use the same wording. Items are looked up by id and named in the current
 * language, while the word table is only handed out whole. An id that is not in the item table is
 * shown as it stands.
 */
#include "services/game_terms.hpp"

#include "services/lang.hpp"

namespace torlune::services {
namespace {

// Proper names of items and currencies are written in Thai as the sound of their English name.
constexpr std::array<GameTerm, 17> ITEMS{{
    {"gold", "Gold", "gold", "ทอง"},
    {"diamonds", "Diamonds", "diamonds", "เพชร"},
    {"rubies", "Rubies", "rubies", "รูบี้", {"ทับทิม"}},
    {"stamina", "Stamina", "stamina", "สเตมินา", {"สแตมินา", "สตามิน่า", "สตามินา"}},
    {"exp_potion", "Soul Power", "Soul Power", "พลังวิญญาณ"},
    {"enchant_stone", "Divezi", "Divezi", "ดีเวซี", {"แอสเทรีย", "ดิเวซี"}},
    {"divezi_radiant", "Radiant Divezi", "Radiant Divezi", "เรเดียนท์ ดีเวซี", {"ดีเวซีเรเดียนท์", "เรเดียนต์"}},
    {"torlite", "Torlite", "Torlite", "ทอร์ไลต์"},
    {"torlite_radiant", "Radiant Torlite", "Radiant Torlite", "เรเดียนท์ ทอร์ไลต์", {"ทอร์ไลต์เรเดียนท์"}},
    {"reforge_crystal", "Wipe Crystal", "Wipe Crystals", "คริสตัลลบออปชัน", {"คริสตัลล้างค่า"}},
    {"awaken_shard", "Awaken Shard", "Awaken Shards", "เศษปลุกพลัง", {"ชิ้นส่วนปลุกพลัง"}},
    {"soul_fragment", "Soul Fragment", "Soul Fragments", "เศษวิญญาณ"},
    {"soul_crystal", "Soul Crystal", "Soul Crystals", "คริสตัลวิญญาณ"},
    {"hero_shard", "Hero Shard", "Hero Shards", "เศษฮีโร่", {"ชาร์ด", "ชิ้นส่วน"}},
    {"gold_2000", "Gold Pouch", "Gold Pouches", "ถุงทอง"},
    {"gold_10000", "Gold Chest", "Gold Chests", "หีบทอง"},
    {"premium", "Dovivu Ruvu", "Dovivu Ruvu", "โดวีวู รูวู", {"สปิริตพาส", "โดวิวู"}},
}};

// The array size must match the number of rows: a row too many does not compile, and a row too few
// leaves an entry with an empty id. Some rows end with a list of other Thai wordings, which the
// name functions below do not read.
constexpr std::array<GameTerm, 21> WORDS{{
    {"check_in", "Check-in", "check-ins", "เช็คอิน", {"เช็กอิน"}},
    {"item_mall", "Item Mall", "Item Mall", "ไอเทมมอล", {"มอลล์", "ร้านไอเทม"}},
    {"dungeon", "Dungeon", "dungeons", "ดันเจี้ยน", {"ดันเจียน"}},
    {"enchant", "Enchant", "enchants", "เอนชานต์"},
    {"upgrade", "Upgrade", "upgrades", "ตีบวก"},
    {"sub_stat", "Sub stat", "sub stats", "ค่ารอง", {"สเตตัสรอง", "ออปชันรอง"}},
    {"main_stat", "Main stat", "main stats", "ค่าหลัก", {"สเตตัสหลัก"}},
    {"phase", "Phase", "phases", "ระลอก", {"เฟส"}},
    {"sign_in", "Sign in", "sign-ins", "เข้าสู่ระบบ", {"ลงชื่อเข้าใช้"}},
    {"normal_summon", "Normal Summon", "Normal Summons", "อัญเชิญปกติ", {"อัญเชิญธรรมดา", "สุ่มธรรมดา", "สุ่มแบบธรรมดา"}},
    {"legend_summon", "Legend Summon", "Legend Summons", "อัญเชิญตำนาน", {"สุ่มแบบตำนาน"}},
    {"level_cap", "Level cap", "level caps", "เพดานเลเวล", {"ขีดจำกัดเลเวล"}},
    {"arena", "Arena", "arenas", "อารีน่า", {"สนามประลอง"}},
    {"auto", "AUTO", "AUTO", "ออโต้", {"AUTO"}},
    {"raina", "Raina", "Raina", "ไรนา", {"เรนา"}},
    {"varek", "Varek", "Varek", "วาเรก", {"วาเร็ก"}},
    {"mira", "Mira", "Mira", "มีรา", {"มิร่า"}},
    {"guest", "Guest", "guests", "ผู้เยี่ยมชม", {"ผู้เล่นทั่วไป"}},
    {"attack_team", "Attack team", "attack teams", "ทีมโจมตี", {"ทีมบุก"}},
    {"attempts_left", "Attempts left today", "Attempts left today", "สิทธิ์ที่เหลือวันนี้", {"โอกาสที่เหลือวันนี้"}},
    {"rift_warden", "Rift Warden", "Rift Wardens", "ผู้เฝ้ารอยแยก", {"ผู้คุมรอยแยก"}},
}};

}  // namespace

// The spans view constant tables that live for the whole run, so callers may keep them.
std::span<const GameTerm> item_terms() { return ITEMS; }
std::span<const GameTerm> word_terms() { return WORDS; }

// Searches the items only, so a word id such as "dungeon" gives null. The first match wins, so ids
// must stay unique. The pointer leads into the constant table and stays valid.
const GameTerm* find_item_term(std::string_view id) {
    for (const GameTerm& term : ITEMS)
        if (term.id == id) return &term;
    return nullptr;
}

// "gold_2000" gives "Gold Pouch" in English. An unknown id comes back unchanged, so the caller
// always has some text to show.
std::string item_name(std::string_view id) {
    const GameTerm* term = find_item_term(id);
    return term ? Lang::t(term->en, term->th) : std::string(id);
}

// Only English has a separate plural: "awaken_shard" gives "Awaken Shards", while Thai uses the
// same form as for one.
std::string item_name_many(std::string_view id) {
    const GameTerm* term = find_item_term(id);
    return term ? Lang::t(term->en_many, term->th) : std::string(id);
}

// The word order differs by language: Thai puts the word for shard before the hero's name, English
// puts it after, as in "Mira Shard". The name is used as passed in and is not translated here.
std::string hero_shard_name(std::string_view hero_name) {
    return Lang::is_thai() ? "เศษ " + std::string(hero_name) : std::string(hero_name) + " Shard";
}

}  // namespace torlune::services
