// The equipment cache and the gear calls: equip, take off, lock, sell and fuse. Signed out, each
// call plays the same rules on the local list and pays with the offline gold.
#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "services/sfx.hpp"

namespace torlune::backend {
namespace {

constexpr double EQUIP_SOUND_DB = -7.0;

// A linear search, run once per piece by the sell and fuse loops, which suits short id lists.
bool among(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

json id_texts(const std::vector<std::string>& ids) {
  json out = json::array();
  for (const auto& id : ids) out.push_back(id);
  return out;
}

// The least cleaning when no gear rules are registered: no null texts.
json plain_normalize(const json& list) {
  // Builds a new list and leaves the input alone. Entries that are not objects are dropped, and
  // anything but an array gives an empty list.
  json out = json::array();
  if (!list.is_array()) return out;
  for (const auto& p : list) {
    if (!p.is_object()) continue;
    json piece = p;
    // These two fields are made texts, so null, a number or a missing field all become "".
    for (const char* field : {"equipped_hero", "weapon_type"}) {
      if (!piece.contains(field) || !piece[field].is_string()) piece[field] = "";
    }
    out.push_back(std::move(piece));
  }
  return out;
}

}  // namespace

// Reads a whole number from a server field that may arrive as a number or as text. Anything else,
// null included, gives 0.
std::int64_t Backend::_num(const json& value) {
  if (value.is_number_integer() || value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double v = value.get<double>();
    if (!std::isfinite(v)) return 0;
    // Cuts toward zero: 12.9 gives 12 and -12.9 gives -12. The clamp comes before the cast because
    // converting a double outside the 64-bit range is undefined.
    return static_cast<std::int64_t>(std::trunc(std::clamp(v, -9.0e18, 9.0e18)));
  }
  if (value.is_string()) {
    const std::string s = core::trim(value.get<std::string>());
    try {
      size_t used = 0;
      // Reads the leading digits only, so "42abc" gives 42. Text without leading digits or beyond
      // the 64-bit range throws, and the catch turns that into 0.
      const long long n = std::stoll(s, &used, 10);
      return used > 0 ? n : 0;
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

void Backend::_store_equipment(const json& list) {
  // Every list from the server passes through here, so the rest of the class sees cleaned pieces.
  // Replacing the array makes any pointer from _gear_piece() invalid.
  equipment = _rules.normalize_gear ? _rules.normalize_gear(list) : plain_normalize(list);
  if (!equipment.is_array()) equipment = json::array();
}

// For answers that carry the gear list in an "equipment" field next to other results. Calls that
// answer with the bare list use _store_equipment() directly.
void Backend::_take_equipment_answer(const json& data) {
  const auto it = data.find("equipment");
  if (it != data.end() && it->is_array()) {
    _store_equipment(*it);
    return;
  }
  // Without the list the cache cannot know what changed: keep it, and read it afresh next time.
  core::log_warn("backend: a gear answer came without the gear list; the cache is reloaded next time");
  mark_equipment_stale();
}

// Returns a pointer into the cache, or nullptr for an unknown id. The first match wins if an id
// occurs twice.
json* Backend::_gear_piece(std::string_view item_id) {
  for (auto& p : equipment) {
    if (p.is_object() && core::text(p, "id") == item_id) return &p;
  }
  return nullptr;
}

Reply<json> Backend::fetch_equipment(bool force) {
  // Signed in, the server is asked only when forced or when the cache is not loaded. Signed out,
  // the local list is the only source.
  if (is_signed_in() && (force || !equipment_loaded)) {
    const RpcResult r = co_await call_rpc("get_equipment");
    // A failed read leaves equipment_loaded as it was, so a first load that fails is tried again
    // on the next call.
    if (r.ok && r.data.is_array()) {
      _store_equipment(r.data);
      equipment_loaded = true;
    }
  }
  co_return equipment;
}

bool Backend::is_item_locked(std::string_view item_id) const {
  for (const auto& p : equipment) {
    if (p.is_object() && core::text(p, "id") == item_id) return core::flag(p, "locked", false);
  }
  return false;
}

Reply<json> Backend::equip_item(std::string item_id, std::string copy_id) {
  // Cleared first, so an error from an earlier attempt cannot be taken for this one.
  equip_error.clear();
  if (is_signed_in()) {
    json args = {{"p_id", item_id}, {"p_hero", copy_id}};
    const RpcResult r = co_await call_rpc("equip_item", std::move(args));
    // The answer is the whole gear list. A call that is ok but brings no list sets "bad answer"
    // and keeps the old cache.
    if (r.ok && r.data.is_array()) _store_equipment(r.data);
    else equip_error = core::to_lower_ascii(r.ok ? std::string("bad answer") : r.error);
  } else {
    json* piece = _gear_piece(item_id);
    if (!_rules.gear_fits) core::log_warn("backend: no gear rules registered; nothing is equipped");
    // Needs the piece, a registered rule and the rule's consent, tested in that order, so *piece
    // is never read through a null pointer.
    const bool fits = piece && _rules.gear_fits && _rules.gear_fits(*piece, copy_hero(copy_id));
    if (fits) {
      const std::string slot = core::text(*piece, "slot");
      // Frees the slot before the new piece takes it, so a hero copy wears one piece per slot. If
      // the piece was already worn there, it is cleared here and set again just after.
      for (auto& p : equipment) {
        if (core::text(p, "equipped_hero") == copy_id && core::text(p, "slot") == slot) p["equipped_hero"] = "";
      }
      (*piece)["equipped_hero"] = copy_id;
    }
  }
  // The sound plays whatever the outcome, a refusal too.
  services::SFX::play(_host, "equip_item", 0.0, EQUIP_SOUND_DB);
  co_return equipment;
}

Reply<json> Backend::unequip_item(std::string item_id) {
  if (is_signed_in()) {
    json args = {{"p_id", item_id}};
    const RpcResult r = co_await call_rpc("unequip_item", std::move(args));
    // A failed call leaves the cache as it was, and the caller gets the unchanged list back
    // without an error.
    if (r.ok && r.data.is_array()) _store_equipment(r.data);
    co_return equipment;
  }
  for (auto& p : equipment) {
    if (core::text(p, "id") == item_id) p["equipped_hero"] = "";
  }
  co_return equipment;
}

Reply<json> Backend::set_equipment_lock(std::string item_id, bool locked) {
  if (is_signed_in()) {
    json args = {{"p_id", item_id}, {"p_locked", locked}};
    const RpcResult r = co_await call_rpc("set_equipment_lock", std::move(args));
    if (r.ok && r.data.is_array()) _store_equipment(r.data);
    co_return equipment;
  }
  for (auto& p : equipment) {
    if (core::text(p, "id") == item_id) p["locked"] = locked;
  }
  co_return equipment;
}

Reply<Backend::Answer> Backend::sell_equipment(std::vector<std::string> ids) {
  if (is_signed_in()) {
    json args = {{"p_ids", id_texts(ids)}};
    const RpcResult r = co_await call_rpc("sell_equipment", std::move(args));
    if (!r.ok_map()) {
      co_return json{{"ok", false}, {"error", core::to_lower_ascii(r.ok ? std::string() : r.error)}, {"gold", 0}, {"sold", 0}};
    }
    _take_equipment_answer(r.data);
    // The sale also changed the gold, which lives in the save and not in the gear answer's list.
    co_await load_save();
    co_return json{{"ok", true},
                   {"error", ""},
                   {"gold", _num(core::any(r.data, "gold"))},
                   {"sold", _num(core::any(r.data, "sold"))}};
  }
  if (!_rules.can_sell || !_rules.sell_price) {
    core::log_warn("backend: no gear rules registered; nothing is sold");
    co_return json{{"ok", false}, {"error", "rules missing"}, {"gold", 0}, {"sold", 0}};
  }
  std::int64_t total = 0;
  int sold = 0;
  // Runs from the end because erasing moves the later pieces down: with 3 pieces it visits 2, 1,
  // 0, and removing 1 does not disturb 0.
  for (std::size_t i = equipment.size(); i-- > 0;) {
    const json& p = equipment[i];
    // Pieces that may not be sold are passed over, not treated as an error, so `sold` can be
    // smaller than the number of ids.
    if (!among(ids, core::text(p, "id")) || !_rules.can_sell(p)) continue;
    // The price is read before the erase, because `p` refers to the entry being removed.
    total += _rules.sell_price(p);
    ++sold;
    equipment.erase(i);
  }
  // Reached with nothing sold when no id matched or the rules refused each match; the gold is then
  // untouched.
  if (sold == 0) co_return json{{"ok", false}, {"error", "nothing to sell"}, {"gold", 0}, {"sold", 0}};
  offline_gold += total;
  co_return json{{"ok", true}, {"error", ""}, {"gold", total}, {"sold", sold}};
}

Reply<Backend::Answer> Backend::fuse_equipment(std::vector<std::string> ids, std::string slot, std::string weapon_type,
                                               bool refresh) {
  const auto refused = [](std::string error) {
    return json{{"ok", false}, {"error", std::move(error)}, {"upgraded", false}, {"rarity", 0}, {"gold", 0}};
  };
  if (is_signed_in()) {
    // The weapon type is sent only for the weapon slot; any other slot sends null, whatever the
    // caller passed.
    json args = {{"p_ids", id_texts(ids)},
                 {"p_slot", slot},
                 {"p_weapon_type", slot == "weapon" ? json(weapon_type) : json(nullptr)}};
    const RpcResult r = co_await call_rpc("fuse_equipment", std::move(args));
    if (!r.ok_map()) {
      const std::string lower = core::to_lower_ascii(r.ok ? std::string() : r.error);
      co_return refused(core::contains(lower, "gold") ? "not enough gold" : lower);
    }
    _take_equipment_answer(r.data);
    // Without `refresh` the new gear is in the cache, but the save keeps its old gold until the
    // next load.
    if (refresh) co_await load_save();
    co_return json{{"ok", true},
                   {"error", ""},
                   {"upgraded", core::flag(r.data, "upgraded", false)},
                   {"rarity", r.data.contains("rarity") ? _num(r.data["rarity"]) : 1},
                   {"slot", core::text(r.data, "slot", slot)},
                   {"gold", _num(core::any(r.data, "gold"))}};
  }

  // Copies, not references: the rules work on these while the cache stays whole until the fusion
  // has succeeded.
  json four = json::array();
  for (const auto& p : equipment) {
    if (among(ids, core::text(p, "id"))) four.push_back(p);
  }
  // Both counts are needed. Four ids with one repeated find only 3 pieces, and five ids of which
  // four exist would otherwise pass.
  if (four.size() != 4 || ids.size() != 4) co_return refused("need 4 plain pieces");
  if (!_rules.fuse) {
    core::log_warn("backend: no forge rules registered; nothing is fused");
    co_return refused("rules missing");
  }
  const GearOutcome out = _rules.fuse(four, slot, weapon_type, _held_materials(), _forge_rng);
  switch (out.fault) {
    case GearFault::None: break;
    case GearFault::NotEnoughGold: co_return refused("not enough gold");
    case GearFault::UnknownSlot: co_return refused("unknown slot");
    case GearFault::NotFourPieces: co_return refused("need 4 plain pieces");
    default: co_return refused("same rarity needed");
  }
  _spend_offline(out.spent);
  // The four used pieces are left out and the others moved over in their order, with the result
  // added last. The emptied old array is then replaced at once.
  json kept = json::array();
  for (auto& p : equipment) {
    if (!among(ids, core::text(p, "id"))) kept.push_back(std::move(p));
  }
  kept.push_back(out.piece);
  equipment = std::move(kept);
  co_return json{{"ok", true},
                 {"error", ""},
                 {"upgraded", core::flag(out.info, "upgraded", false)},
                 {"rarity", core::integer(out.info, "rarity", core::integer(out.piece, "rarity", 1))},
                 {"slot", core::text(out.piece, "slot", slot)},
                 {"gold", core::integer(out.spent, "gold", 0)}};
}

}  // namespace torlune::backend
