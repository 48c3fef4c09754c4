#pragma once
// The forge procedures: one upgrade attempt, one enchant, one wipe, a sale and a fuse. Each takes
// the piece (or pieces), what the player holds and a random source, and answers either the
// changed piece with what to spend, or a refusal that leaves everything as it was. The device
// store runs them when the player is signed out; the server follows the same rules signed in.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/equipment_db.hpp"

namespace torlune::core {
class Rng;
}

namespace torlune::data {

// Forge materials and gold: what the player holds, or what one action spends.
struct ForgeMaterials {
  std::int64_t torlite = 0;
  std::int64_t torlite_radiant = 0;
  std::int64_t enchant_stone = 0;
  std::int64_t divezi_radiant = 0;
  std::int64_t reforge_crystal = 0;
  std::int64_t gold = 0;

  // From an item-count map (item ids "torlite", "torlite_radiant", "enchant_stone",
  // "divezi_radiant", "reforge_crystal") and the gold held.
  static ForgeMaterials from_items(const std::map<std::string, std::int64_t, std::less<>>& items,
                                   std::int64_t gold);
  // The same counts as an item-count map (gold left out), for writing back a spend.
  std::map<std::string, std::int64_t, std::less<>> items() const;
  bool operator==(const ForgeMaterials&) const = default;
};

enum class ForgeRefusal {
  None,
  Locked,
  MaxLevel,
  NotEnoughTorlite,
  NotEnoughRadiantTorlite,
  NotEnoughGold,
  NoStones,
  NotEnoughDivezi,
  NotEnoughRadiantDivezi,
  Maxed,
  RowNotOpen,
  NoCrystal,
  NothingToSell,
  NotFourPieces,
  NotFusable,
  MixedPieces,
  UnknownSlot,
};

struct UpgradeResult {
  ForgeRefusal refusal = ForgeRefusal::None;
  GearPiece piece;        // the piece after the attempt (unchanged on a refusal)
  ForgeMaterials spent;   // torlite, radiant torlite and gold taken
  bool success = false;
  bool dropped = false;
  int from = 0;
  int to = 0;
  int chance = 0;
  int fails = 0;          // the piece's failed-try count after the attempt
  bool ok() const { return refusal == ForgeRefusal::None; }
};

struct EnchantResult {
  ForgeRefusal refusal = ForgeRefusal::None;
  GearPiece piece;
  ForgeMaterials spent;
  std::int64_t gained = 0;  // 150 per stone
  int exp_added = 0;        // what the piece took of it below its EXP limit
  std::int64_t gold = 0;
  int improved = 0;   // rows a radiant charge raised
  int refilled = 0;   // wiped rows refilled
  bool ok() const { return refusal == ForgeRefusal::None; }
};

struct WipeResult {
  ForgeRefusal refusal = ForgeRefusal::None;
  GearPiece piece;
  ForgeMaterials spent;
  bool ok() const { return refusal == ForgeRefusal::None; }
};

struct SellResult {
  ForgeRefusal refusal = ForgeRefusal::None;
  std::int64_t gold = 0;
  std::vector<std::string> sold;  // ids of the pieces sold, in the order asked
  bool ok() const { return refusal == ForgeRefusal::None; }
};

struct FuseResult {
  ForgeRefusal refusal = ForgeRefusal::None;
  GearPiece piece;  // the new piece
  ForgeMaterials spent;
  bool upgraded = false;  // one rarity above the four
  int rarity = 0;
  std::string slot;
  std::int64_t gold = 0;
  bool ok() const { return refusal == ForgeRefusal::None; }
};

class ForgeRules {
 public:
  // One attempt from +n to +n+1. `fails` is the piece's failed-try count since its last success.
  static UpgradeResult upgrade(const GearPiece& item, int fails, bool radiant,
                               const ForgeMaterials& held, core::Rng& rng);
  // One enchant with `stones` Divezi and `radiant` Radiant Divezi.
  static EnchantResult enchant(const GearPiece& item, int stones, int radiant,
                               const ForgeMaterials& held, core::Rng& rng);
  // Re-rolls the open row `row` with one wipe crystal; the row stays closed until an enchant.
  static WipeResult wipe(const GearPiece& item, int row, const ForgeMaterials& held,
                         core::Rng& rng);
  // Sells the sellable pieces among `ids` (each id once) out of `items`.
  static SellResult sell(const GearList& items, const std::vector<std::string>& ids);
  // Fuses exactly four pieces of one rarity and tier into a new piece of `slot` (and, for the
  // weapon slot, `weapon_type`).
  static FuseResult fuse(const GearList& four, std::string_view slot, std::string_view weapon_type,
                         const ForgeMaterials& held, core::Rng& rng);

  // Fuses set after set into pieces of one slot and kind, one fee per set, and stops at the
  // first refusal, which is the last result. A piece can go into one set only.
  static std::vector<FuseResult> fuse_sets(const std::vector<GearList>& sets, std::string_view slot,
                                           std::string_view weapon_type, const ForgeMaterials& held,
                                           core::Rng& rng);

  // Short lower-case key of a refusal ("item is locked", "not enough gold", ...).
  static std::string_view error_key(ForgeRefusal refusal);
  // The refusal as a player text in the current language.
  static std::string refusal_text(ForgeRefusal refusal);
};

}  // namespace torlune::data
