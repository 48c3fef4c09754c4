/*
 * Connects the backend, which handles gear and materials as JSON, to the typed game rules. `make`
 * fills a table of callbacks, and `install` hands it to the backend together with the display
 * names. A forge call turns the piece and the held materials into typed values, runs one rule, and
 * returns an outcome with either a fault or the new piece, the amounts spent and some details. The
 * forge callbacks change no inventory themselves; they only report what the rule decided. They
 * capture nothing, so each result rests on the arguments, including the random source passed in.
 */
#include "data/backend_rules.hpp"

#include <algorithm>

#include "data/awaken_rules.hpp"
#include "data/equipment_db.hpp"
#include "data/forge_rules.hpp"
#include "data/power_score.hpp"
#include "data/skill_up.hpp"
#include "data/stage_db.hpp"
#include "data/team_roster.hpp"

namespace torlune::data {
namespace {

using backend::GearFault;
using backend::GearOutcome;

// A new ForgeRefusal needs its own case here; without one it falls to the default and reaches the
// backend as NotSameRarity, with no hint that a case is absent.
GearFault fault_of(ForgeRefusal r) {
  switch (r) {
    case ForgeRefusal::None: return GearFault::None;
    case ForgeRefusal::NoStones: return GearFault::BadStones;
    case ForgeRefusal::Maxed: return GearFault::Maxed;
    case ForgeRefusal::NotEnoughDivezi: return GearFault::NotEnoughStones;
    case ForgeRefusal::NotEnoughRadiantDivezi: return GearFault::NotEnoughRadiantDivezi;
    case ForgeRefusal::NotEnoughGold: return GearFault::NotEnoughGold;
    case ForgeRefusal::RowNotOpen: return GearFault::RowNotOpen;
    case ForgeRefusal::NoCrystal: return GearFault::NoCrystal;
    case ForgeRefusal::MaxLevel: return GearFault::MaxUpgrade;
    case ForgeRefusal::NotEnoughTorlite: return GearFault::NotEnoughTorlite;
    case ForgeRefusal::NotEnoughRadiantTorlite: return GearFault::NotEnoughRadiantTorlite;
    case ForgeRefusal::NotFourPieces: return GearFault::NotFourPieces;
    case ForgeRefusal::UnknownSlot: return GearFault::UnknownSlot;
    // Locked pieces are refused by the backend before the rules run; the rest are fuse refusals.
    default: return GearFault::NotSameRarity;
  }
}

// Gold stays out of the item map because `from_items` takes it as a separate argument. A count
// that can't be read as a number falls back to 0.
ForgeMaterials held_of(const json& held) {
  std::map<std::string, std::int64_t, std::less<>> items;
  for (auto it = held.begin(); it != held.end(); ++it) {
    if (it.key() != "gold") items[it.key()] = core::to_int(it.value(), 0);
  }
  return ForgeMaterials::from_items(items, core::integer(held, "gold", 0));
}

// Items with a zero amount are left out, but gold is written even at 0, so a reader of the result
// finds that key in each successful outcome.
json spent_of(const ForgeMaterials& m) {
  json out = json::object();
  for (const auto& [id, n] : m.items()) {
    if (n != 0) out[id] = n;
  }
  out["gold"] = m.gold;
  return out;
}

GearPiece piece_of(const json& j) { return GearPiece::from_json(j); }

// The piece's record with the rule fields written over it (fields the rules do not know stay).
json merged(const json& original, const GearPiece& p) {
  // A record that is not an object is replaced by an empty one, since keys can't be written into
  // an array or a number.
  json out = original.is_object() ? original : json::object();
  const json fields = p.to_json();
  for (auto it = fields.begin(); it != fields.end(); ++it) out[it.key()] = it.value();
  return out;
}

// `EquipmentDB::normalize` returns typed pieces, which would lose the extra fields of the records,
// so each piece is matched back to its source by id. The first record with that id supplies the
// fields; a piece with no match carries the rule fields alone.
json normalize_list(const json& list) {
  GearList pieces = EquipmentDB::normalize(list);
  json out = json::array();
  for (auto& p : pieces) {
    const json* original = nullptr;
    for (const auto& j : list) {
      if (j.is_object() && core::text(j, "id") == p.id) {
        original = &j;
        break;
      }
    }
    out.push_back(merged(original ? *original : json::object(), p));
  }
  return out;
}

// The outcome of one forge rule: the refusal, or the piece with what was spent and told.
template <typename Result>
GearOutcome outcome(const Result& r, const json& original, json info = json::object()) {
  // On a refusal only the fault is set: piece, spent and info keep their defaults, even though the
  // caller has already built the info.
  GearOutcome out;
  out.fault = fault_of(r.refusal);
  if (!r.ok()) return out;
  out.piece = merged(original, r.piece);
  out.spent = spent_of(r.spent);
  out.info = std::move(info);
  return out;
}

// Entries that are not objects are dropped, so the result can be shorter than the input: four fuse
// records with one malformed reach the rule as three pieces.
GearList gear_list_of(const json& list) {
  GearList out;
  for (const auto& j : list) {
    if (j.is_object()) out.push_back(GearPiece::from_json(j));
  }
  return out;
}

}  // namespace

backend::Backend::Rules BackendRules::make() {
  backend::Backend::Rules rules;
  for (const auto& h : TeamRoster::HEROES) {
    if (TeamRoster::is_released(h.id)) rules.released_heroes.emplace_back(h.id);
  }
  rules.clean_skill_ups = [](const json& ups) { return SkillUp::clean(ups); };

  rules.normalize_gear = normalize_list;
  rules.gear_fits = [](const json& piece, std::string_view hero_id) {
    return EquipmentDB::fits(piece_of(piece), hero_id);
  };
  rules.sell_price = [](const json& piece) { return EquipmentDB::sell_price(piece_of(piece)); };
  rules.can_sell = [](const json& piece) { return EquipmentDB::can_sell(piece_of(piece)); };

  rules.enchant = [](const json& piece, int stones, int radiant, const json& held, core::Rng& rng) {
    const EnchantResult r = ForgeRules::enchant(piece_of(piece), stones, radiant, held_of(held), rng);
    return outcome(r, piece, {{"gained", r.gained}, {"improved", r.improved}, {"refilled", r.refilled}});
  };
  rules.wipe = [](const json& piece, int row, const json& held, core::Rng& rng) {
    return outcome(ForgeRules::wipe(piece_of(piece), row, held_of(held), rng), piece);
  };
  rules.upgrade = [](const json& piece, int fails, bool radiant, const json& held, core::Rng& rng) {
    const UpgradeResult r = ForgeRules::upgrade(piece_of(piece), fails, radiant, held_of(held), rng);
    return outcome(r, piece,
                   {{"success", r.success}, {"dropped", r.dropped}, {"from", r.from}, {"to", r.to}, {"chance", r.chance}});
  };
  rules.fuse = [](const json& four, std::string_view slot, std::string_view weapon_type, const json& held,
                  core::Rng& rng) {
    const FuseResult r = ForgeRules::fuse(gear_list_of(four), slot, weapon_type, held_of(held), rng);
    // A fused piece has no single source record, so it starts from an empty object and inherits no
    // extra fields from the four pieces used up.
    return outcome(r, json::object(), {{"upgraded", r.upgraded}, {"rarity", r.rarity}});
  };

  rules.skill_up_check = [](int level, const std::array<int, 3>& ups, int skill) {
    return SkillUp::check(level, ups, skill);
  };
  rules.skill_up_cost = [](int skill) { return SkillUp::cost(skill); };
  rules.awaken_check = [](std::string_view copy_id) { return AwakenRules::check(copy_id).to_json(); };
  rules.level_cap = [](std::string_view copy_id) { return TeamRoster::hero_cap(copy_id); };
  rules.exp_to_next = [](int level) { return static_cast<std::int64_t>(TeamRoster::exp_to_next(level)); };
  return rules;
}

void BackendRules::install() {
  backend::Backend::instance().set_rules(make());
  // Hero names and the normal twin of a hard stage, for the system chat's summaries.
  backend::Backend::Catalogue names;
  for (const auto& h : TeamRoster::HEROES) names.hero_names.emplace_back(std::string(h.id), std::string(h.name));
  names.stage_base_id = [](std::string_view id) { return StageDB::base_id(id); };
  backend::Backend::instance().set_catalogue(std::move(names));
  // A source installed by someone else (a test, a replay) stays.
  if (!PowerScore::equipment_source) {
    // Reads the backend's equipment at each call instead of keeping a copy from install time, so
    // power scores follow later changes to the gear.
    PowerScore::equipment_source = [] { return gear_list_of(backend::Backend::instance().equipment); };
  }
}

}  // namespace torlune::data
