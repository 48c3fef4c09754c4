// Game-master calls: the player's game-master level and the console's procedures.
#include <algorithm>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"
#include "services/lang.hpp"

namespace torlune::backend {
namespace {

// A procedure name ends up in the request path: letters, digits and underscores only.
bool plain_name(std::string_view name) {
  // Refuses an empty name as well as one of 64 or more characters.
  if (name.empty() || name.size() > 63) return false;
  for (char c : name) {
    // Plain ASCII ranges, so the result does not depend on the locale and bytes of other scripts
    // are refused.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

using GmArg = Backend::GmArg;
// A null fallback marks an argument the console must give; gm_args() returns null when it is
// missing. An optional argument therefore needs a fallback that is not null, such as "" or 0.
const json NEED = nullptr;

bool row_fits(const Backend::GmProcedure& row, const json& given) {
  for (const GmArg& a : row.args) {
    // Only fixed arguments can rule a row out, and one that was not given counts as agreeing.
    if (!a.fixed) continue;
    auto it = given.find(a.name);
    if (it != given.end() && *it != a.fallback) return false;
  }
  return true;
}

}  // namespace

const std::vector<Backend::GmProcedure>& Backend::gm_procedures() {
  // Built on the first call and kept, so the returned reference stays valid. The order counts for
  // names listed twice: gm_badword with "list" or no action takes the short row, while "add" moves
  // on to the row that needs a word.
  static const std::vector<GmProcedure> table = {
      {"gm_announce", {{"p_text", NEED}}},
      {"gm_mute", {{"p_game_id", NEED}, {"p_hours", NEED}}},
      {"gm_kick", {{"p_game_id", NEED}}},
      {"gm_info", {{"p_game_id", NEED}}},
      {"gm_reports", {{"p_limit", 20}}},
      {"gm_report_done", {{"p_id", NEED}}},
      {"gm_delete_message", {{"p_id", NEED}}},
      {"gm_suspects", {{"p_limit", 15}}},
      {"gm_flags", {{"p_game_id", NEED}, {"p_limit", 10}}},
      {"gm_ban", {{"p_game_id", NEED}, {"p_hours", NEED}, {"p_reason", ""}}},
      {"gm_unban", {{"p_game_id", NEED}}},
      {"gm_rename", {{"p_game_id", NEED}, {"p_name", NEED}}},
      {"gm_mail",
       {{"p_target", NEED}, {"p_title", NEED}, {"p_body", NEED}, {"p_gems", 0}, {"p_rubies", 0}, {"p_gold", 0}}},
      {"gm_create_code",
       {{"p_code", NEED}, {"p_gems", 0}, {"p_rubies", 0}, {"p_gold", 0}, {"p_max_uses", 0}, {"p_days", 0}}},
      {"gm_maintenance", {{"p_on", NEED}, {"p_message", ""}}},
      {"gm_market_switch", {{"p_on", NEED}}},
      {"gm_market_check", {}},
      {"gm_market_freeze", {{"p_game_id", NEED}, {"p_hours", 0}, {"p_reason", "gm", true}}},
      {"gm_market_unfreeze", {{"p_game_id", NEED}}},
      {"gm_market_undo", {{"p_sale", NEED}}},
      {"gm_log_list", {{"p_limit", 20}}},
      {"gm_badword", {{"p_action", "list", true}}},
      {"gm_badword", {{"p_action", NEED}, {"p_word", NEED}, {"p_whole", false}}},
      {"gm_bad_names", {}},
      {"gm_give", {{"p_game_id", NEED}, {"p_kind", NEED}, {"p_amount", NEED}}},
      {"gm_set_level", {{"p_game_id", NEED}, {"p_level", NEED}}},
      {"gm_set_gm", {{"p_game_id", NEED}, {"p_level", NEED}}},
  };
  return table;
}

json Backend::gm_args(std::string_view function_name, const json& given) {
  const json& in = given.is_object() ? given : json::object();
  // A procedure listed twice takes the first row whose fixed values agree with the console's.
  const GmProcedure* pick = nullptr;
  for (const GmProcedure& row : gm_procedures()) {
    if (function_name != row.name) continue;
    // Remembered even if the row does not fit, so the last row of that name is used when none
    // fits. gm_market_freeze with another reason is still found, and the fixed "gm" replaces that
    // reason below.
    pick = &row;
    if (row_fits(row, in)) break;
  }
  if (pick) {
    const GmProcedure& row = *pick;
    json out = json::object();
    for (const GmArg& a : row.args) {
      auto it = in.find(a.name);
      // A given null counts as not given. Arguments the row does not list are never copied, so
      // they do not reach the request.
      if (a.fixed || it == in.end() || it->is_null()) {
        // Null tells the caller that something is missing. A procedure without arguments gives an
        // empty object instead, so the two can be told apart.
        if (a.fallback.is_null()) return nullptr;
        out[a.name] = a.fallback;
      } else {
        out[a.name] = *it;
      }
    }
    // Lets the console accept the kind in any letter case: "Gold" is sent as "gold".
    if (function_name == "gm_give" && out["p_kind"].is_string()) {
      out["p_kind"] = core::to_lower_ascii(out["p_kind"].get<std::string>());
    }
    return out;
  }
  return nullptr;
}

Reply<int> Backend::fetch_gm() {
  auto reply = call_rpc("am_i_gm");
  const RpcResult r = co_await reply;
  // A failed call or an answer that is not a number counts as level 0, so an error never leaves an
  // earlier, higher level in place.
  const std::int64_t level = r.ok && r.data.is_number() ? line_text::whole_number(r.data) : 0;
  // The clamp is done in 64 bits before narrowing to int, so a huge number becomes 1000 and does
  // not wrap.
  gm_level = static_cast<int>(std::clamp<std::int64_t>(level, 0, 1000));  // a player is never negative
  co_return gm_level;
}

Reply<RpcResult> Backend::gm_call(std::string function_name, json args) {
  if (!plain_name(function_name)) {
    core::log_warn("backend: refused a console procedure with an unsafe name");
    // Gives an already finished reply, so the caller can await it like any other although no
    // request was made.
    return Reply<RpcResult>::ready(
        RpcResult::failure(services::Lang::t("That is not a known procedure.", "ไม่รู้จักคำสั่งนี้")));
  }
  return call_rpc(std::move(function_name), args.is_object() ? std::move(args) : json::object());
}

Reply<RpcResult> Backend::gm_announce(std::string text) { return gm_call("gm_announce", {{"p_text", std::move(text)}}); }

}  // namespace torlune::backend
