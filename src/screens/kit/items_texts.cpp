/*
 * Supplies the display texts of items in English and Thai. material_text looks up the description
 * of a material in a fixed table, while names take another path: item_name builds the name of a
 * "shard_" id from the hero's name and passes any other id through material_name to the shared
 * game terms. A new material therefore needs its description here and its name there.
 */
#include "screens/kit/items_texts.hpp"

#include <array>

#include "backend/line_text.hpp"
#include "data/team_roster.hpp"
#include "screens/kit/page_style.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"

namespace torlune::screens::items {

namespace {

// Each entry holds the id, what the item does in English and Thai, then its flavour text in
// English and Thai. The amounts, such as 2,000 gold or +10%, are plain words and not read from any
// rule, so a change in the game's numbers has to be repeated here in both languages. The array
// size must grow with the entries.
constexpr std::array<MaterialText, 11> MATERIALS{{
    {"gold_2000", "Opens into 2,000 gold.", "เปิดแล้วได้ 2,000 ทอง",
     "A leather pouch tied with red cord, heavy with coins from the town's counting house.",
     "ถุงหนังผูกเชือกแดง หนักอึ้งด้วยเหรียญจากโรงนับเงินของเมือง"},
    {"gold_10000", "Opens into 10,000 gold.", "เปิดแล้วได้ 10,000 ทอง",
     "An iron-bound chest stamped with the merchants' seal. It rattles when carried and gleams when opened.",
     "หีบรัดเหล็กประทับตราสมาคมพ่อค้า เขย่าแล้วมีเสียงกรุ๊งกริ๊ง เปิดออกแล้วส่องประกาย"},
    {"exp_potion", "Raises hero EXP.", "เพิ่ม EXP ให้ฮีโร่",
     "The gathered echo of battles won. Poured into a hero, it becomes experience.",
     "เสียงสะท้อนของชัยชนะที่สะสมไว้ เมื่อมอบให้ฮีโร่ก็กลายเป็นประสบการณ์"},
    {"awaken_shard", "Awakens a hero (Hero page > Awaken).",
     "ใช้ปลุกพลังฮีโร่ (หน้าฮีโร่ > ปลุกพลัง)",
     "A splinter of starlight that hums near a hero's heart, waiting to wake what sleeps there.",
     "เศษแสงดาวที่ส่งเสียงหึ่งใกล้หัวใจฮีโร่ รอปลุกพลังที่หลับใหลอยู่ภายใน"},
    {"enchant_stone", "Enchant material: gives enchant EXP.",
     "วัตถุดิบเอนชานต์: ให้ EXP เอนชานต์",
     "A pale blue stone that drinks moonlight. Pressed to gear, it wakes the runes sleeping in the metal.",
     "หินสีฟ้าซีดที่ดูดซับแสงจันทร์ เมื่อแนบกับอุปกรณ์จะปลุกอักษรรูนที่หลับอยู่ในโลหะ"},
    {"soul_crystal", "Used for the Legend Summon.", "ใช้สำหรับอัญเชิญตำนาน",
     "A crystal with a flame trapped inside. Legends are said to hear it from very far away.",
     "คริสตัลที่มีเปลวไฟถูกขังไว้ภายใน ว่ากันว่าเหล่าตำนานได้ยินเสียงของมันจากแดนไกล"},
    {"soul_fragment", "Used for the Normal Summon.", "ใช้สำหรับอัญเชิญปกติ",
     "A flake of soul-glass, warm to the touch. Enough of them together can call a wandering hero.",
     "เกล็ดแก้ววิญญาณที่อุ่นเมื่อสัมผัส รวมกันมากพอก็เรียกฮีโร่พเนจรมาได้"},
    {"torlite", "Upgrade material: spent at the forge.", "วัตถุดิบตีบวก: ใช้ที่โรงตีเหล็ก",
     "Dark ore from the deep mines that glows orange in the forge's heat.",
     "แร่สีเข้มจากเหมืองลึกที่เรืองแสงสีส้มเมื่อโดนความร้อนของเตาหลอม"},
    {"torlite_radiant",
     "Premium upgrade material: +10% chance and a failed try never lowers the level.",
     "วัตถุดิบตีบวกชั้นดี: โอกาส +10% และตีพลาดระดับไม่ลด",
     "Torlite struck by lightning. Smiths swear the hammer guides itself when it is on the anvil.",
     "ทอร์ไลต์ที่ถูกฟ้าผ่า ช่างตีเหล็กสาบานว่าค้อนนำทางตัวเองเมื่อมันอยู่บนทั่ง"},
    {"divezi_radiant",
     "Premium enchant material: same EXP, but a new sub-stat row rolls 3 to 5 stars.",
     "วัตถุดิบเอนชานต์ชั้นดี: EXP เท่าเดิม แต่แถวค่ารองใหม่ได้ 3 ถึง 5 ดาว",
     "A Divezi that has stared at the sun. Runes it wakes are always strong ones.",
     "ดีเวซีที่จ้องมองดวงอาทิตย์มานาน รูนที่มันปลุกขึ้นล้วนแข็งแกร่ง"},
    {"reforge_crystal",
     "Wipes one opened sub-stat row; 1 Divezi refills it (Forge > Wipe).",
     "ลบแถวค่ารองที่เปิดแล้วหนึ่งแถว ใช้ดีเวซี 1 ชิ้นเติมคืน (โรงตีเหล็ก > ล้างค่า)",
     "A clear crystal that forgets. Touched to a rune, it takes the rune's memory with it.",
     "คริสตัลใสที่ลืมทุกสิ่ง เมื่อแตะรูนก็พาความทรงจำของรูนนั้นไปด้วย"},
}};

}  // namespace

const MaterialText* material_text(std::string_view id) {
  // A plain scan is enough for so short a table. The result points into the table, so it stays
  // valid for the whole run and is not the caller's to free. Ids without an entry give null, hero
  // shards among them, so callers must check.
  for (const auto& m : MATERIALS)
    if (m.id == id) return &m;
  return nullptr;
}

// The services:: prefix matters: this namespace has its own item_name, which calls this function.
std::string material_name(std::string_view id) { return services::item_name(id); }

std::string item_name(const std::string& id) {
  // Matches only at the very start of the id, so "awaken_shard" is not taken for a hero shard and
  // gets its ordinary name.
  if (id.rfind("shard_", 0) == 0) {
    // The prefix is 6 characters long, so "shard_abc" leaves "abc" as the hero id.
    const std::string hero = id.substr(6);
    const auto* info = kit::hero_info(hero);
    // An unknown hero shows its raw id: "shard_abc" then reads "abc Shard". The word order differs
    // between the languages, so the whole phrase is translated with a gap for the name.
    return backend::line_text::fill(services::Lang::t("%s Shard", "เศษ %s"), {info ? std::string(info->name) : hero});
  }
  return material_name(id);
}

}  // namespace torlune::screens::items
