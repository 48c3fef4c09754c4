// Hero copies: the storage caps, skill-up fodder and the calls that change copies. Signed out,
// lock, skill-up, awakening and level-up follow the same rules on the run's offline tables.
#include <algorithm>

#include "backend/backend.hpp"
#include "backend/json_int.hpp"
#include "backend/error_keys.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "services/lang.hpp"

namespace torlune::backend {
namespace {

// Answers questions about hero copies and runs the calls that change them: locking, dissolving,
// skill-ups, awakening, level-ups and combining shards. Skill-up, awakening and level-up first ask
// the registered _rules, then either edit the offline tables or call the server. After a server
// success the held state is brought up to date from the answer, from a reloaded save, or both.
// Most failures come back as an answer with a short error key, and a missing rule is reported as
// NO_RULES before anything is spent or sent.
json answer(bool ok, std::string error = {}) { return json{{"ok", ok}, {"error", std::move(error)}}; }

const char* const NO_RULES = "rules missing";

}  // namespace

// The pointer leads into hero_copies itself, so a caller can edit the entry in place. It dies when
// the list is replaced, so it must not be held across a co_await.
json* Backend::_copy_entry(std::string_view copy_id) {
  if (!hero_copies.is_array()) return nullptr;
  for (auto& e : hero_copies) {
    if (e.is_object() && core::text(e, "id") == copy_id) return &e;
  }
  return nullptr;
}

void Backend::_patch_items(const std::string& item_id, std::int64_t count) {
  // A fresh map, so nobody holding the old one sees it change under them.
  json items = core::object(_save, "items");
  items[item_id] = count;
  _save["items"] = std::move(items);
}

int Backend::hero_level(std::string_view hero_id) const {
  const auto list = copies_of(hero_id);
  // The first copy that copies_of lists stands for the hero; a hero without copies counts as level
  // 1.
  return list.empty() ? 1 : int_of(list.front(), "level", 1);
}

std::vector<json> Backend::skill_up_fodder(std::string_view copy_id) const {
  std::vector<json> out;
  for (auto& c : copies_of(copy_hero(copy_id))) {
    const std::string id = core::text(c, "id");
    // A copy cannot feed itself, and a locked one is never offered.
    if (id == copy_id || copy_locked(id)) continue;
    // A copy wearing any equipment is left out as well.
    const bool wears = std::any_of(equipment.begin(), equipment.end(),
                                   [&](const json& p) { return core::text(p, "equipped_hero") == id; });
    if (!wears) out.push_back(std::move(c));
  }
  // Lowest level first, with equal levels in their listed order: levels 5, 1, 3 come out as 1, 3,
  // 5. An entry without a level sorts as 1.
  std::stable_sort(out.begin(), out.end(), [](const json& a, const json& b) {
    return core::integer(a, "level", 1) < core::integer(b, "level", 1);
  });
  return out;
}

int Backend::hero_cap() const {
  // The capacity held may come from an earlier sign-in, so it is not consulted while signed out.
  if (!is_signed_in()) return HERO_CAP_DEFAULT;
  return int_of(capacity, "hero_cap", HERO_CAP_DEFAULT);
}

int Backend::bag_cap() const {
  if (!is_signed_in()) return BAG_CAP_DEFAULT;
  return int_of(capacity, "bag_cap", BAG_CAP_DEFAULT);
}

Reply<Done> Backend::fetch_capacity() {
  if (!is_signed_in()) co_return Done{};
  const RpcResult r = co_await call_rpc("get_capacity");
  // A failed fetch leaves the caps already held in place.
  if (r.ok_map()) capacity = r.data;
  co_return Done{};
}

Reply<Backend::Answer> Backend::lock_hero_copy(std::string copy_id, bool locked) {
  if (!is_signed_in()) {
    set_offline_copy_locked(copy_id, locked);
    co_return answer(true);
  }
  json args = {{"p_copy", copy_id}, {"p_locked", locked}};
  const RpcResult r = co_await call_rpc("lock_hero_copy", std::move(args));
  if (r.ok && r.data.is_array()) {
    // The server answers with the whole list of copies, which replaces the held one, not just the
    // changed entry.
    hero_copies = r.data;
    co_return answer(true);
  }
  co_return answer(false, core::to_lower_ascii(r.ok ? std::string() : r.error));
}

Reply<Backend::Answer> Backend::dissolve_hero_copy(std::string copy_id) {
  // Dissolving has no offline form: signed out, it is refused with a key the server can also give.
  if (!is_signed_in()) co_return json{{"ok", false}, {"error", "last copy"}, {"shards", 0}};
  json args = {{"p_copy", copy_id}};
  const RpcResult r = co_await call_rpc("dissolve_hero_copy", std::move(args));
  if (r.ok_map()) {
    // The list is taken from this answer before the save is reloaded for the rest of what changed.
    if (auto it = r.data.find("copies"); it != r.data.end() && it->is_array()) hero_copies = *it;
    co_await load_save();
    co_return json{{"ok", true}, {"error", ""}, {"shards", _num(core::any(r.data, "shards"))}};
  }
  co_return json{{"ok", false},
                 {"error", ErrorKeys::pick(r.ok ? std::string() : r.error, {"hero locked", "last copy", "hero not owned"})},
                 {"shards", 0}};
}

Reply<Backend::Answer> Backend::skill_up_copy(std::string copy_id, int skill, std::vector<std::string> fodder) {
  if (!_rules.skill_up_check || !_rules.skill_up_cost) {
    core::log_warn("backend: no skill-up rules registered");
    co_return answer(false, NO_RULES);
  }
  // A working copy of the three counters. The rule judges it, and only the offline path raises it
  // and writes it back.
  std::array<int, 3> ups = copy_skill_ups(copy_id);
  const std::string reason = _rules.skill_up_check(copy_level(copy_id), ups, skill);
  if (!reason.empty()) co_return answer(false, reason);
  // The number of fodder copies must match the cost exactly; too many is refused with the same key
  // as too few.
  if (static_cast<int>(fodder.size()) != _rules.skill_up_cost(skill)) co_return answer(false, "not enough copies");

  if (is_signed_in()) {
    json ids = json::array();
    for (const auto& f : fodder) ids.push_back(f);
    json args = {{"p_copy", copy_id}, {"p_skill", skill}, {"p_fodder", std::move(ids)}};
    const RpcResult r = co_await call_rpc("skill_up_copy", std::move(args));
    if (r.ok_map()) {
      if (auto it = r.data.find("copies"); it != r.data.end() && it->is_array()) hero_copies = *it;
      co_await load_save();
      co_return answer(true);
    }
    co_return answer(false, ErrorKeys::pick(r.ok ? std::string() : r.error,
                                            {"no slot", "balance", "not enough copies", "fodder worn", "fodder locked",
                                             "hero not owned"}));
  }

  // Offline, the fodder rules the server would apply are checked here: each id given must be one
  // that skill_up_fodder allows for this copy.
  const std::vector<json> allowed = skill_up_fodder(copy_id);
  for (const auto& f : fodder) {
    const bool listed = std::any_of(allowed.begin(), allowed.end(), [&](const json& c) { return core::text(c, "id") == f; });
    if (!listed) co_return answer(false, "not enough copies");
  }
  // Skills count from 1 and the array from 0: skill 2 on counters 1, 0, 0 raises the middle one
  // and gives 1, 1, 0. The clamp keeps the index inside the array.
  ups[static_cast<size_t>(std::clamp(skill, 1, 3) - 1)] += 1;
  set_offline_skill_ups(copy_id, json(ups));
  co_return answer(true);
}

Reply<Backend::Answer> Backend::awaken_copy(std::string copy_id) {
  const int steps = copy_awaken(copy_id);
  if (!_rules.awaken_check) {
    core::log_warn("backend: no awakening rules registered");
    co_return json{{"ok", false}, {"error", NO_RULES}, {"awaken", steps}};
  }
  const json check = _rules.awaken_check(copy_id);
  // The order decides which error is shown when several conditions fail: too low a level is named
  // before missing shards. A flag absent from the check counts as failed.
  for (const auto& [flag, key] : {std::pair{"steps_ok", "awaken max"}, std::pair{"level_ok", "level too low"},
                                  std::pair{"account_ok", "account cap"}, std::pair{"shards_ok", "not enough shards"}}) {
    if (!core::flag(check, flag, false)) co_return json{{"ok", false}, {"error", key}, {"awaken", steps}};
  }

  if (!is_signed_in()) {
    // The price comes from the same check that has just approved it, and is taken before the step
    // is added.
    set_offline_item(AWAKEN_SHARD_ID, item_count(AWAKEN_SHARD_ID) - core::integer(check, "cost", 0));
    set_offline_awaken(copy_id, steps + 1);
    co_return json{{"ok", true}, {"error", ""}, {"awaken", steps + 1}};
  }
  json args = {{"p_copy", copy_id}};
  const RpcResult r = co_await call_rpc("awaken_copy", std::move(args));
  if (!r.ok_map()) {
    co_return json{{"ok", false}, {"error", core::to_lower_ascii(r.ok ? std::string() : r.error)}, {"awaken", steps}};
  }
  // If the answer does not give the new step, one more than before the call is assumed.
  hero_awakens[copy_id] = r.data.contains("awaken") ? _num(r.data["awaken"]) : steps + 1;
  // An answer that does not say how many shards are left keeps the count held.
  if (auto it = r.data.find("shards"); it != r.data.end() && !it->is_null()) _patch_items(AWAKEN_SHARD_ID, _num(*it));
  co_return json{{"ok", true}, {"error", ""}, {"awaken", copy_awaken(copy_id)}};
}

Reply<Backend::Answer> Backend::level_up_copy(std::string copy_id) {
  const int level = copy_level(copy_id);
  if (!_rules.level_cap || !_rules.exp_to_next) {
    core::log_warn("backend: no level rules registered");
    co_return json{{"ok", false}, {"error", NO_RULES}, {"level", level}};
  }
  if (level >= _rules.level_cap(copy_id)) co_return json{{"ok", false}, {"error", "level cap"}, {"level", level}};
  // One figure prices both currencies. If it is 120 at level 4, an offline level-up takes 120 Soul
  // Power and 120 gold and leaves the copy at level 5.
  const std::int64_t cost = _rules.exp_to_next(level);

  if (!is_signed_in()) {
    // Both balances are tested before either is touched, so a refusal never leaves one of them
    // spent.
    if (soul_power() < cost) co_return json{{"ok", false}, {"error", "not enough soul power"}, {"level", level}};
    if (offline_gold < cost) co_return json{{"ok", false}, {"error", "not enough gold"}, {"level", level}};
    set_offline_item(SOUL_POWER_ID, soul_power() - cost);
    offline_gold -= cost;
    set_offline_copy_level(copy_id, level + 1);
    co_return json{{"ok", true}, {"error", ""}, {"level", level + 1}};
  }
  json args = {{"p_copy", copy_id}, {"p_levels", 1}};
  const RpcResult r = co_await call_rpc("level_up_copy", std::move(args));
  if (!r.ok_map()) {
    const std::string lower = core::to_lower_ascii(r.ok ? std::string() : r.error);
    std::string error = lower;
    // Order matters: "not enough gold" also contains "not enough", so gold is tested first, and
    // the general words are left to mean Soul Power. An error that matches none is passed on in
    // lower case.
    if (core::contains(lower, "level cap")) {
      error = "level cap";
    } else if (core::contains(lower, "gold")) {
      error = "not enough gold";
    } else if (core::contains(lower, "not enough")) {
      error = "not enough soul power";
    }
    co_return json{{"ok", false}, {"error", error}, {"level", level}};
  }
  // The entry is looked up after the wait, since hero_copies may have been replaced meanwhile. If
  // the copy is no longer listed, no level is written.
  if (json* entry = _copy_entry(copy_id)) (*entry)["level"] = r.data.contains("level") ? _num(r.data["level"]) : level + 1;
  // An answer that does not say how much Soul Power is left keeps the count held.
  if (auto it = r.data.find("soul_power"); it != r.data.end() && !it->is_null()) _patch_items(SOUL_POWER_ID, _num(*it));
  if (auto it = r.data.find("gold"); it != r.data.end() && !it->is_null()) _set_gold(_num(*it));
  co_return json{{"ok", true}, {"error", ""}, {"level", copy_level(copy_id)}};
}

Reply<RpcResult> Backend::combine_hero_shards(std::string hero_id) {
  if (!is_signed_in()) co_return RpcResult::failure(services::Lang::t("Sign in to combine shards.", "เข้าสู่ระบบเพื่อรวมเศษ"));
  json args = {{"p_hero", hero_id}};
  RpcResult r = co_await call_rpc("combine_hero_shards", std::move(args));
  // The save is reloaded to pick up the new shard count. The result returned is that of the
  // combining, even if the reload fails.
  if (r.ok) co_await load_save();
  co_return r;
}

}  // namespace torlune::backend
