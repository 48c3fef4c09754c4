// Stage calls: the fight report, the recorded clear with its rewards, and sweeping.
#include "backend/backend.hpp"
#include "backend/error_keys.hpp"

namespace torlune::backend {

Reply<bool> Backend::submit_battle_report(std::string stage_id, json report) {
  // A report that is not a map goes out as an empty map, so the server still receives both
  // arguments.
  json args = {{"p_stage", stage_id}, {"p_report", report.is_object() ? std::move(report) : json::object()}};
  const RpcResult r = co_await call_rpc("submit_battle_report", std::move(args));
  co_return r.ok;
}

Reply<RpcResult> Backend::record_stage_clear(std::string stage_id, int stars) {
  json args = {{"p_stage", stage_id}, {"p_stars", stars}};
  RpcResult r = co_await call_rpc("record_stage_clear", std::move(args));
  // The cached save changes only when the answer is a map and the save already holds a player;
  // otherwise the answer passes through and nothing is emitted.
  if (r.ok_map() && _save.is_object() && _save.contains("player") && _save["player"].is_object()) {
    json& player = _save["player"];
    // Gold and rubies in this answer are gains and are added: 500 held and 120 answered give 620.
    // Level and exp_total are new totals that replace the cached values, which stay when the
    // answer lacks them.
    player["gold"] = core::integer(player, "gold", 0) + core::integer(r.data, "gold", 0);
    player["rubies"] = core::integer(player, "rubies", 0) + core::integer(r.data, "rubies", 0);
    player["level"] = core::integer(r.data, "level", core::integer(player, "level", 1));
    player["exp"] = core::integer(r.data, "exp_total", core::integer(player, "exp", 0));
    // Emitted after all four fields are written, so no listener sees a half-updated player.
    save_updated.emit();
  }
  co_return r;
}

Reply<Backend::Answer> Backend::sweep_stage(std::string stage_id, int count) {
  json args = {{"p_stage", stage_id}, {"p_count", count}};
  const RpcResult r = co_await call_rpc("sweep_stage", std::move(args));
  if (r.ok_map()) {
    co_await load_save();  // a failed reload does not change the sweep's answer
    const json& gear = core::array(r.data, "gear");
    if (!gear.empty()) mark_equipment_stale();
    co_return json{{"ok", true}, {"error", ""}, {"data", r.data}};
  }
  // A success that is not a map carries no refusal, so it answers ok false with an empty error.
  const std::string error = r.ok ? std::string() : r.error;
  co_return json{{"ok", false},
                 {"error", ErrorKeys::pick(error, {"premium only", "need 3 stars", "bad count", "not enough stamina",
                                                   "bag full", "stage locked"})},
                 {"data", json::object()}};
}

}  // namespace torlune::backend
