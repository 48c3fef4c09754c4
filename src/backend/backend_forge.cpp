// Forge calls: enchant, wipe and upgrade, and the per-piece upgrade pity. Signed out, the forge
// rules run on the local gear list with the offline materials and gold.
#include "backend/backend.hpp"
#include "backend/json_int.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"

namespace torlune::backend {
namespace {

const char* const LOCKED = "item is locked";
const char* const NO_ITEM = "no item";

// Turns a server error into one of our short texts. The rows are tried in order and the first
// needle found wins, so a narrow needle must stand before a broader one. `lower` must already be
// in lower case, because the needles are.
std::string contains_first(const std::string& lower,
                           std::initializer_list<std::pair<const char*, const char*>> table) {
  for (const auto& [needle, key] : table) {
    if (core::contains(lower, needle)) return key;
  }
  // An unknown error goes through in lower case, and an empty one stays empty.
  return lower;
}

}  // namespace

// Puts the item counts and the gold into one object, the form in which the forge rules take what
// the player holds.
json Backend::_held_materials() const {
  json held = json::object();
  for (const auto& [id, count] : items()) held[id] = count;
  // Written after the items, so this entry is the gold balance even if an item had the id "gold".
  held["gold"] = gold();
  return held;
}

// Books the `spent` object of a forge outcome. It does not check the balance: the rules have to
// refuse an unaffordable action first, and the callers come here only once the fault has been
// ruled out.
void Backend::_spend_offline(const json& spent) {
  for (auto it = spent.begin(); it != spent.end(); ++it) {
    const std::int64_t n = core::to_int(it.value(), 0);
    if (it.key() == "gold") {
      offline_gold -= n;
    } else if (n != 0) {
      // The setter takes the new total, not the difference: with 7 held and 3 spent it stores 4.
      set_offline_item(it.key(), item_count(it.key()) - n);
    }
  }
}

int Backend::pity_of(std::string_view item_id) const { return int_of(upgrade_pity, item_id, 0); }

Reply<Done> Backend::fetch_upgrade_pity() {
  if (!is_signed_in()) co_return Done{};
  const RpcResult r = co_await call_rpc("get_upgrade_pity");
  // A failed call keeps the counts already known rather than resetting them to none.
  if (r.ok_map()) upgrade_pity = r.data;
  co_return Done{};
}

Reply<Backend::Answer> Backend::enchant_item(std::string item_id, int stones, int radiant) {
  // A refusal carries the same number fields as a success, all 0, so a caller can read them
  // without looking at `ok` first.
  const auto refused = [](std::string error) {
    return json{{"ok", false}, {"error", std::move(error)}, {"gained", 0}, {"gold", 0}, {"improved", 0}, {"refilled", 0}};
  };
  // Checked against the cached gear before either path, so a locked piece costs no request. An id
  // that is not in the cache counts as unlocked.
  if (is_item_locked(item_id)) co_return refused(LOCKED);
  if (is_signed_in()) {
    json args = {{"p_id", item_id}, {"p_stones", stones}, {"p_radiant", radiant}};
    const RpcResult r = co_await call_rpc("enchant_item_radiant", std::move(args));
    if (!r.ok_map()) {
      // The order matters: "not enough gold" also contains "not enough", so the gold and radiant
      // rows must come before the general one, or both would be reported as missing stones.
      co_return refused(contains_first(core::to_lower_ascii(r.ok ? std::string() : r.error),
                                       {{"radiant", "not enough radiant divezi"},
                                        {"gold", "not enough gold"},
                                        {"not enough", "not enough stones"},
                                        {"maxed", "already at the maximum"}}));
    }
    // The gear comes from the answer itself, while the materials and gold that were paid come from
    // the save reload after it.
    _take_equipment_answer(r.data);
    co_await load_save();
    co_return json{{"ok", true},
                   {"error", ""},
                   {"gained", _num(core::any(r.data, "gained"))},
                   {"gold", _num(core::any(r.data, "gold"))},
                   {"improved", _num(core::any(r.data, "improved"))},
                   {"refilled", _num(core::any(r.data, "refilled"))}};
  }

  // Points into the equipment array. It holds only while that array is not replaced or resized, so
  // no co_await may come between this lookup and the write to *piece below.
  json* piece = _gear_piece(item_id);
  if (!piece) co_return refused(NO_ITEM);
  if (!_rules.enchant) {
    core::log_warn("backend: no forge rules registered");
    co_return refused("rules missing");
  }
  // The rules change nothing here: they return the new piece, the cost and a fault. Up to the
  // switch every refusal leaves the gear and the materials as they were.
  const GearOutcome out = _rules.enchant(*piece, stones, radiant, _held_materials(), _forge_rng);
  switch (out.fault) {
    case GearFault::None: break;
    case GearFault::BadStones: co_return refused("bad stones");
    case GearFault::NotEnoughStones: co_return refused("not enough stones");
    case GearFault::NotEnoughRadiantDivezi: co_return refused("not enough radiant divezi");
    case GearFault::NotEnoughGold: co_return refused("not enough gold");
    default: co_return refused("already at the maximum");
  }
  // Reached only with GearFault::None, so the cost and the new piece are booked together or not at
  // all.
  _spend_offline(out.spent);
  *piece = out.piece;
  co_return json{{"ok", true},
                 {"error", ""},
                 {"gained", core::integer(out.info, "gained", 0)},
                 {"gold", core::integer(out.spent, "gold", 0)},
                 {"improved", core::integer(out.info, "improved", 0)},
                 {"refilled", core::integer(out.info, "refilled", 0)}};
}

Reply<Backend::Answer> Backend::wipe_row(std::string item_id, int row) {
  const auto refused = [](std::string error) { return json{{"ok", false}, {"error", std::move(error)}}; };
  if (is_item_locked(item_id)) co_return refused(LOCKED);
  if (is_signed_in()) {
    json args = {{"p_id", item_id}, {"p_row", row}};
    const RpcResult r = co_await call_rpc("wipe_row", std::move(args));
    // An answer that is ok but not an object is refused too, with an empty error text, since there
    // is no error to translate.
    if (!r.ok_map()) {
      co_return refused(contains_first(core::to_lower_ascii(r.ok ? std::string() : r.error),
                                       {{"crystal", "not enough wipe crystal"}, {"not open", "that row is not open yet"}}));
    }
    _take_equipment_answer(r.data);
    co_await load_save();
    co_return json{{"ok", true}, {"error", ""}};
  }

  json* piece = _gear_piece(item_id);
  if (!piece) co_return refused(NO_ITEM);
  if (!_rules.wipe) {
    core::log_warn("backend: no forge rules registered");
    co_return refused("rules missing");
  }
  const GearOutcome out = _rules.wipe(*piece, row, _held_materials(), _forge_rng);
  // Only the missing crystal has its own text; any other fault is reported as a row that is not
  // open.
  if (out.fault == GearFault::NoCrystal) co_return refused("not enough wipe crystal");
  if (!out.ok()) co_return refused("that row is not open yet");
  _spend_offline(out.spent);
  *piece = out.piece;
  co_return json{{"ok", true}, {"error", ""}};
}

Reply<Backend::Answer> Backend::upgrade_item(std::string item_id, bool radiant) {
  const auto refused = [](std::string error) {
    return json{{"ok", false}, {"error", std::move(error)}, {"success", false}, {"dropped", false}, {"spent", 0}};
  };
  if (is_item_locked(item_id)) co_return refused(LOCKED);
  if (is_signed_in()) {
    json args = {{"p_id", item_id}, {"p_radiant", radiant}};
    const RpcResult r = co_await call_rpc("upgrade_item", std::move(args));
    if (!r.ok_map()) {
      co_return refused(contains_first(core::to_lower_ascii(r.ok ? std::string() : r.error),
                                       {{"torlite", "not enough torlite"},
                                        {"radiant", "not enough radiant"},
                                        {"gold", "not enough gold"},
                                        {"maxed", "already at +20"}}));
    }
    const json& d = r.data;
    // Unlike enchant_item(), this path does not reload the save. The lines below take the cost off
    // the cached items and gold, using the amounts the server reports.
    _take_equipment_answer(d);
    const std::int64_t spent = _num(core::any(d, "spent"));
    // Held at 0, because the cached count may be behind the server's: with 2 cached and 5 spent
    // the result is 0, not -3.
    _patch_items(TORLITE_ID, std::max<std::int64_t>(0, item_count(TORLITE_ID) - spent));
    // The server's flag decides whether a radiant item was used, not the argument the caller
    // passed.
    if (core::flag(d, "radiant", false)) {
      _patch_items(RADIANT_ID, std::max<std::int64_t>(0, item_count(RADIANT_ID) - 1));
    }
    _set_gold(std::max<std::int64_t>(0, gold() - _num(core::any(d, "gold"))));
    const bool success = core::flag(d, "success", false);
    // Counts failures in a row for this piece: after 4 failures another one gives 5, and a success
    // starts again at 0.
    upgrade_pity[item_id] = success ? 0 : pity_of(item_id) + 1;
    co_return json{{"ok", true},
                   {"error", ""},
                   {"success", success},
                   {"dropped", core::flag(d, "dropped", false)},
                   {"from", _num(core::any(d, "from"))},
                   {"to", _num(core::any(d, "to"))},
                   {"chance", _num(core::any(d, "chance"))},
                   {"spent", spent}};
  }

  json* piece = _gear_piece(item_id);
  if (!piece) co_return refused(NO_ITEM);
  if (!_rules.upgrade) {
    core::log_warn("backend: no forge rules registered");
    co_return refused("rules missing");
  }
  // The pity count goes in as an input; the rules do not store it, so the new count is written
  // below once the outcome is known.
  const GearOutcome out = _rules.upgrade(*piece, pity_of(item_id), radiant, _held_materials(), _forge_rng);
  switch (out.fault) {
    case GearFault::None: break;
    case GearFault::MaxUpgrade: co_return refused("already at +20");
    case GearFault::NotEnoughTorlite: co_return refused("not enough torlite");
    case GearFault::NotEnoughRadiantTorlite: co_return refused("not enough radiant");
    default: co_return refused("not enough gold");
  }
  _spend_offline(out.spent);
  // A failed roll is still an `ok` answer: the cost is paid either way, and `success` tells the
  // two apart. If the rules give no "to", the piece keeps its present level.
  const bool success = core::flag(out.info, "success", false);
  // Only the level moves: the upgrade level does not change the derived rows.
  (*piece)["upgrade"] = core::integer(out.info, "to", core::integer(*piece, "upgrade", 0));
  if (success) {
    // Erasing equals a count of 0, since pity_of() returns 0 for an id it does not find.
    upgrade_pity.erase(item_id);
  } else {
    upgrade_pity[item_id] = pity_of(item_id) + 1;
  }
  co_return json{{"ok", true},
                 {"error", ""},
                 {"success", success},
                 {"dropped", core::flag(out.info, "dropped", false)},
                 {"from", core::integer(out.info, "from", 0)},
                 {"to", core::integer(out.info, "to", 0)},
                 {"chance", core::integer(out.info, "chance", 0)},
                 {"spent", core::integer(out.spent, TORLITE_ID, 0)},
                 {"gold", core::integer(out.spent, "gold", 0)}};
}

}  // namespace torlune::backend
