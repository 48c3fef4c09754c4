/*
 * Works out the outcome of each forge action on a copy of the piece and hands it back; the
 * caller's piece, item list and holdings are not changed here. An action first runs a chain of
 * tests whose order decides which single refusal is reported, and only past that chain does it
 * draw random numbers and fill in `spent`. Costs, odds and row values come from EquipmentDB. A
 * wipe and an enchant are linked through the piece's `wiped` list: wipe adds a row to it, enchant
 * takes rows out. A run of fusions repeats the single fuse against a shrinking copy of the gold.
 */
#include "data/forge_rules.hpp"

#include <algorithm>
#include <set>

#include "core/rng.hpp"

namespace torlune::data {
namespace {

// Uniform in [0, 100): gear chances are whole percents.
double roll_percent(core::Rng& rng) { return rng.randf() * 100.0; }

// `wiped` holds row indices in the order they were wiped, not sorted, so this is a plain linear
// search.
bool is_wiped(const GearPiece& p, int row) {
  return std::find(p.wiped.begin(), p.wiped.end(), row) != p.wiped.end();
}

// Spends one radiant charge on a row: draws a 3-star-or-better value and keeps it when higher.
bool radiant_reroll(GearPiece& p, size_t row, core::Rng& rng) {
  // The caller must have checked that `row` is inside `rolls`, and counts the charge as used
  // whatever comes back. With a value of 40, a draw of 35 or 40 changes nothing and returns false;
  // 45 replaces it and returns true.
  GearRoll& roll = p.rolls[row];
  const int v = EquipmentDB::roll_at_least_stars(roll.stat, p.tier, 3, rng);
  if (v <= roll.value) return false;
  roll.value = v;
  return true;
}

struct RefusalText {
  ForgeRefusal refusal;
  std::string_view key;
  TextPair text;
};

// Rows are looked up by their refusal value, so their order is free except for the first:
// refusal_row falls back to it. An enum value added without a row here would give an empty key and
// an empty text.
constexpr RefusalText REFUSALS[] = {
    {ForgeRefusal::None, "", {"", ""}},
    {ForgeRefusal::Locked, "item is locked", {"This item is locked.", "ไอเทมนี้ถูกล็อกอยู่"}},
    {ForgeRefusal::MaxLevel, "max level", {"Already at the highest level.", "ตีบวกถึงระดับสูงสุดแล้ว"}},
    {ForgeRefusal::NotEnoughTorlite, "not enough torlite", {"Not enough Torlite.", "ทอร์ไลต์ไม่พอ"}},
    {ForgeRefusal::NotEnoughRadiantTorlite, "not enough radiant torlite",
     {"Not enough Radiant Torlite.", "เรเดียนท์ ทอร์ไลต์ไม่พอ"}},
    {ForgeRefusal::NotEnoughGold, "not enough gold", {"Not enough gold.", "ทองไม่พอ"}},
    {ForgeRefusal::NoStones, "no stones", {"Choose at least one stone.", "เลือกหินอย่างน้อยหนึ่งก้อน"}},
    {ForgeRefusal::NotEnoughDivezi, "not enough divezi", {"Not enough Divezi.", "ดีเวซีไม่พอ"}},
    {ForgeRefusal::NotEnoughRadiantDivezi, "not enough radiant divezi",
     {"Not enough Radiant Divezi.", "เรเดียนท์ ดีเวซีไม่พอ"}},
    {ForgeRefusal::Maxed, "maxed", {"This item is fully enchanted.", "ไอเทมนี้เอนชานต์เต็มแล้ว"}},
    {ForgeRefusal::RowNotOpen, "row not open", {"That row is not open.", "แถวนี้ยังไม่เปิด"}},
    {ForgeRefusal::NoCrystal, "not enough wipe crystal",
     {"Not enough Wipe Crystal.", "คริสตัลลบออปชันไม่พอ"}},
    {ForgeRefusal::NothingToSell, "nothing to sell", {"Nothing can be sold.", "ไม่มีไอเทมที่ขายได้"}},
    {ForgeRefusal::NotFourPieces, "need four pieces",
     {"Fusing needs four different pieces.", "การหลอมต้องใช้ไอเทมสี่ชิ้นที่ต่างกัน"}},
    {ForgeRefusal::NotFusable, "cannot fuse",
     {"Only unworn, unlocked +0 pieces below Legendary with no open row can be fused.",
      "หลอมได้เฉพาะไอเทม +0 ที่ไม่ได้สวมใส่ ไม่ได้ล็อก หายากต่ำกว่าตำนาน และยังไม่เปิดแถวใด"}},
    {ForgeRefusal::MixedPieces, "mixed pieces",
     {"The four pieces must share one rarity and one tier.",
      "ไอเทมทั้งสี่ชิ้นต้องมีความหายากและขั้นเดียวกัน"}},
    {ForgeRefusal::UnknownSlot, "unknown slot", {"Choose a gear slot.", "เลือกช่องสวมใส่"}},
};

const RefusalText& refusal_row(ForgeRefusal r) {
  for (const auto& row : REFUSALS) {
    if (row.refusal == r) return row;
  }
  return REFUSALS[0];
}

}  // namespace

ForgeMaterials ForgeMaterials::from_items(
    const std::map<std::string, std::int64_t, std::less<>>& items, std::int64_t gold) {
  // An id that is absent and a negative count both read as 0, so the `held < cost` tests never see
  // a negative amount. The map's transparent comparator lets `find` take the string_view without
  // building a string.
  const auto count = [&](std::string_view id) {
    const auto it = items.find(id);
    return it == items.end() ? std::int64_t{0} : std::max<std::int64_t>(it->second, 0);
  };
  ForgeMaterials m;
  m.torlite = count("torlite");
  m.torlite_radiant = count("torlite_radiant");
  m.enchant_stone = count("enchant_stone");
  m.divezi_radiant = count("divezi_radiant");
  m.reforge_crystal = count("reforge_crystal");
  m.gold = std::max<std::int64_t>(gold, 0);
  return m;
}

std::map<std::string, std::int64_t, std::less<>> ForgeMaterials::items() const {
  // All five ids are listed even at 0, so an id that was absent from the map given to from_items
  // comes back as an entry with 0.
  return {{"torlite", torlite},
          {"torlite_radiant", torlite_radiant},
          {"enchant_stone", enchant_stone},
          {"divezi_radiant", divezi_radiant},
          {"reforge_crystal", reforge_crystal}};
}

UpgradeResult ForgeRules::upgrade(const GearPiece& item, int fails, bool radiant,
                                  const ForgeMaterials& held, core::Rng& rng) {
  UpgradeResult r;
  // Filled in before the tests, so a refused attempt still reports the untouched piece and its
  // level, with nothing in `spent`.
  r.piece = item;
  r.from = r.to = item.upgrade;
  r.fails = std::max(fails, 0);
  const int cost = EquipmentDB::upgrade_cost(item);
  const int gold = EquipmentDB::upgrade_gold(item);
  // The first test that matches wins: a locked piece at the highest level answers Locked, and a
  // player short of both torlite and gold hears about the torlite.
  if (item.locked) {
    r.refusal = ForgeRefusal::Locked;
  } else if (item.upgrade >= EquipmentDB::UPGRADE_MAX) {
    r.refusal = ForgeRefusal::MaxLevel;
  } else if (held.torlite < cost) {
    r.refusal = ForgeRefusal::NotEnoughTorlite;
  } else if (radiant && held.torlite_radiant < 1) {
    r.refusal = ForgeRefusal::NotEnoughRadiantTorlite;
  } else if (held.gold < gold) {
    r.refusal = ForgeRefusal::NotEnoughGold;
  }
  if (!r.ok()) return r;

  // A negative stored level counts as +0 from here on, for a success as well as for a failure.
  const int from = std::max(item.upgrade, 0);
  // The price is fixed before the roll, so a failed attempt costs the same as a successful one.
  r.spent.torlite = cost;
  r.spent.torlite_radiant = radiant ? 1 : 0;
  r.spent.gold = gold;
  r.chance = EquipmentDB::upgrade_chance(item, r.fails, radiant);
  // The roll stays below 100 and the comparison is strict, so a chance of 100 cannot fail and a
  // chance of 0 cannot succeed.
  if (roll_percent(rng) < r.chance) {
    r.success = true;
    r.piece.upgrade = from + 1;
    r.fails = 0;
  } else {
    ++r.fails;
    // A radiant stone never lets a failed try lower the level.
    if (!radiant && EquipmentDB::can_drop(from) && rng.randf() < EquipmentDB::UPGRADE_DROP_CHANCE) {
      r.dropped = true;
      r.piece.upgrade = from - 1;
    } else {
      r.piece.upgrade = from;
    }
  }
  r.from = from;
  r.to = r.piece.upgrade;
  return r;
}

EnchantResult ForgeRules::enchant(const GearPiece& item, int stones, int radiant,
                                  const ForgeMaterials& held, core::Rng& rng) {
  EnchantResult r;
  r.piece = item;
  // Widened before adding, so two large ints cannot overflow the sum or the gold computed from it.
  const std::int64_t count = static_cast<std::int64_t>(stones) + radiant;
  const std::int64_t gold = EquipmentDB::ENCHANT_GOLD_PER_STONE * count;
  const int limit = EquipmentDB::max_exp(item);
  if (item.locked) {
    r.refusal = ForgeRefusal::Locked;
  } else if (stones < 0 || radiant < 0 || count == 0) {
    // The signs are tested one by one because the sum hides them: -1 stones and 2 radiant would
    // give a count of 1.
    r.refusal = ForgeRefusal::NoStones;
  } else if (item.enchant_exp >= limit && item.wiped.empty()) {
    // A piece at its EXP limit is still accepted while it has wiped rows, since stones can refill
    // those.
    r.refusal = ForgeRefusal::Maxed;
  } else if (held.enchant_stone < stones) {
    r.refusal = ForgeRefusal::NotEnoughDivezi;
  } else if (held.divezi_radiant < radiant) {
    r.refusal = ForgeRefusal::NotEnoughRadiantDivezi;
  } else if (held.gold < gold) {
    r.refusal = ForgeRefusal::NotEnoughGold;
  }
  if (!r.ok()) return r;

  GearPiece& p = r.piece;
  r.spent.enchant_stone = stones;
  r.spent.divezi_radiant = radiant;
  r.spent.gold = gold;
  r.gold = gold;
  r.gained = EquipmentDB::STONE_EXP * count;
  // Each radiant stone is worth one re-roll, used on refilled rows first and then on newly opened
  // ones; charges left after that are simply gone.
  int charges = radiant;

  // Wiped rows refill first, lowest row first, one per stone.
  std::vector<int> wiped = p.wiped;
  // Works on a sorted copy because the loop below erases from `p.wiped` itself.
  std::sort(wiped.begin(), wiped.end());
  // Five stones on two wiped rows refill two. A stone that refills a row also still counts towards
  // the EXP below.
  const auto refill = static_cast<size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(wiped.size())));
  for (size_t k = 0; k < refill; ++k) {
    const int row = wiped[k];
    p.wiped.erase(std::remove(p.wiped.begin(), p.wiped.end(), row), p.wiped.end());
    ++r.refilled;
    // With one plain stone, one radiant stone and wiped rows 3 and 1, row 1 comes first and gets
    // the re-roll, while row 3 reopens with the value the wipe gave it. An index outside `rolls`
    // leaves the wiped list without using a charge.
    if (charges > 0 && row >= 0 && static_cast<size_t>(row) < p.rolls.size()) {
      --charges;
      if (radiant_reroll(p, static_cast<size_t>(row), rng)) ++r.improved;
    }
  }

  // Counted on both sides of the EXP change, so the loop below visits just the rows this enchant
  // opened. Going from 2 to 4 open rows visits indices 2 and 3, and a single charge reaches only
  // row 2.
  const int before_open = EquipmentDB::open_row_count(p);
  const int before_exp = std::clamp(p.enchant_exp, 0, limit);
  // EXP above the limit is lost but still paid for. With a limit of 1000 and 900 stored, two
  // stones gain 300, `exp_added` is 100, and the gold covers both stones.
  p.enchant_exp = static_cast<int>(std::min<std::int64_t>(before_exp + r.gained, limit));
  r.exp_added = p.enchant_exp - before_exp;
  const int after_open = EquipmentDB::open_row_count(p);
  for (int row = before_open; row < after_open && charges > 0; ++row) {
    // A row that is still wiped is passed over without using a charge.
    if (static_cast<size_t>(row) >= p.rolls.size() || is_wiped(p, row)) continue;
    --charges;
    if (radiant_reroll(p, static_cast<size_t>(row), rng)) ++r.improved;
  }
  // Comes last so that it works from the final EXP, rolls and wiped list.
  EquipmentDB::reveal(p);
  return r;
}

WipeResult ForgeRules::wipe(const GearPiece& item, int row, const ForgeMaterials& held,
                            core::Rng& rng) {
  WipeResult r;
  r.piece = item;
  // Revealing a copy brings the `open` flags up to date for the test while `r.piece` stays exactly
  // as given if the wipe is refused.
  GearPiece shown = item;
  EquipmentDB::reveal(shown);
  const bool open = row >= 0 && static_cast<size_t>(row) < shown.rows.size() &&
                    shown.rows[static_cast<size_t>(row)].open;
  if (item.locked) {
    r.refusal = ForgeRefusal::Locked;
  } else if (!open) {
    r.refusal = ForgeRefusal::RowNotOpen;
  } else if (held.reforge_crystal < 1) {
    r.refusal = ForgeRefusal::NoCrystal;
  }
  if (!r.ok()) return r;

  r.spent.reforge_crystal = 1;
  GearPiece& p = r.piece;
  // The whole roll is replaced, stat and value, with no comparison to the old one, so the row can
  // end up worse.
  p.rolls[static_cast<size_t>(row)] = EquipmentDB::roll_row(p, rng);
  // A row is listed once however often it is wiped; enchant relies on that to spend one stone per
  // row.
  if (!is_wiped(p, row)) p.wiped.push_back(row);
  EquipmentDB::reveal(p);
  return r;
}

SellResult ForgeRules::sell(const GearList& items, const std::vector<std::string>& ids) {
  SellResult r;
  std::set<std::string, std::less<>> seen;
  for (const auto& id : ids) {
    // Repeats are dropped before the lookup, so an id given twice is paid once.
    if (!seen.insert(id).second) continue;
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const GearPiece& p) { return p.id == id; });
    // Unknown ids and pieces that can't be sold are skipped without a word and the rest still
    // sell; the refusal comes only when nothing at all was sold.
    if (it == items.end() || !EquipmentDB::can_sell(*it)) continue;
    r.gold += EquipmentDB::sell_price(*it);
    r.sold.push_back(id);
  }
  if (r.sold.empty()) r.refusal = ForgeRefusal::NothingToSell;
  return r;
}

FuseResult ForgeRules::fuse(const GearList& four, std::string_view slot,
                            std::string_view weapon_type, const ForgeMaterials& held,
                            core::Rng& rng) {
  FuseResult r;
  std::set<std::string, std::less<>> ids;
  for (const auto& p : four) ids.insert(p.id);
  // Has to stay the first test: the later ones read `four[0]`, which an empty list doesn't have.
  // Four entries with a repeated id leave three distinct ids and are refused too.
  if (four.size() != 4 || ids.size() != 4) {
    r.refusal = ForgeRefusal::NotFourPieces;
  } else if (!std::all_of(four.begin(), four.end(), EquipmentDB::can_fuse)) {
    r.refusal = ForgeRefusal::NotFusable;
  } else if (!std::all_of(four.begin(), four.end(), [&](const GearPiece& p) {
               // Comparing each piece with the first is enough to show that all four match.
               return p.rarity == four[0].rarity && p.tier == four[0].tier;
             })) {
    r.refusal = ForgeRefusal::MixedPieces;
  } else if (!EquipmentDB::is_slot(slot)) {
    r.refusal = ForgeRefusal::UnknownSlot;
  } else if (held.gold < EquipmentDB::fuse_fee(four[0].tier)) {
    r.refusal = ForgeRefusal::NotEnoughGold;
  }
  if (!r.ok()) return r;

  const int tier = std::clamp(four[0].tier, 1, EquipmentDB::MAX_TIER);
  r.gold = EquipmentDB::fuse_fee(tier);
  r.spent.gold = r.gold;
  r.upgraded = roll_percent(rng) < EquipmentDB::FUSE_UP_CHANCE;
  // Rarity 2 becomes 3 on a lucky roll and stays 2 otherwise. The roll is drawn before make_piece
  // uses the same generator.
  r.rarity = std::min(four[0].rarity + (r.upgraded ? 1 : 0), EquipmentDB::MAX_RARITY);
  r.slot = std::string(slot);
  r.piece = EquipmentDB::make_piece(slot, weapon_type, r.rarity, tier, rng);
  return r;
}

std::vector<FuseResult> ForgeRules::fuse_sets(const std::vector<GearList>& sets,
                                              std::string_view slot, std::string_view weapon_type,
                                              const ForgeMaterials& held, core::Rng& rng) {
  std::vector<FuseResult> out;
  // A running balance: with a fee of 100 and 250 gold, two sets fuse and the third is refused with
  // 50 left.
  ForgeMaterials left = held;
  std::set<std::string, std::less<>> used;
  for (const auto& set : sets) {
    // fuse sees one set at a time and can't tell that a piece went into an earlier one, so that is
    // checked here before it is called.
    const bool reused = std::any_of(set.begin(), set.end(),
                                    [&](const GearPiece& p) { return used.count(p.id) > 0; });
    if (reused) {
      FuseResult refused;
      refused.refusal = ForgeRefusal::NotFourPieces;
      out.push_back(std::move(refused));
      break;
    }
    out.push_back(fuse(set, slot, weapon_type, left, rng));
    // The refusal is already in `out`, so result i belongs to set i and the list may be shorter
    // than `sets`.
    if (!out.back().ok()) break;
    left.gold -= out.back().gold;
    for (const auto& p : set) used.insert(p.id);
  }
  return out;
}

std::string_view ForgeRules::error_key(ForgeRefusal refusal) { return refusal_row(refusal).key; }

std::string ForgeRules::refusal_text(ForgeRefusal refusal) { return tr(refusal_row(refusal).text); }

}  // namespace torlune::data
