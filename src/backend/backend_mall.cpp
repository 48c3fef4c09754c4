// The item mall: products, the Dovivu Ruvu and its daily gift, test top-up and the bank-slip
// upload. Everything here needs a signed-in player.
#include "backend/backend.hpp"
#include "backend/error_keys.hpp"
#include "core/log.hpp"

namespace torlune::backend {
namespace {

json mall_answer(bool ok, std::string error, json data) {
  return json{{"ok", ok}, {"error", std::move(error)}, {"data", data.is_object() ? std::move(data) : json::object()}};
}

json slip_answer(bool ok, std::string error, std::int64_t minutes, json data) {
  return json{{"ok", ok},
              {"error", std::move(error)},
              {"minutes", minutes},
              {"data", data.is_object() ? std::move(data) : json::object()}};
}

}  // namespace

std::string Backend::_mall_error(std::string_view raw_error) {
  return ErrorKeys::pick(raw_error, {"not enough gems", "unknown product", "premium only", "already claimed", "bad package",
                                     "ruby weekly limit", "bag expand", "bag_expand", "not enough"});
}

Reply<Done> Backend::fetch_shop() {
  if (!is_signed_in()) {
    shop = json::object();
    co_return Done{};
  }
  const RpcResult r = co_await call_rpc("get_shop");
  if (r.ok_map()) shop = r.data;
  co_return Done{};
}

Reply<Done> Backend::fetch_topup_info() {
  topup_info = json::object();
  _topup_read = false;
  if (!is_signed_in()) co_return Done{};
  const RpcResult r = co_await call_rpc("get_topup_info");
  if (r.ok_map()) {
    topup_info = r.data;
    _topup_read = true;
  } else {
    core::log_warn("backend: the top-up settings could not be read; top-up is shown as unavailable");
  }
  co_return Done{};
}

Backend::TopupMode Backend::topup_mode() const {
  // Only the server saying that real top-up is off turns the packages into the free test call.
  if (!_topup_read) return TopupMode::Unavailable;
  return topup_enabled() ? TopupMode::Slip : TopupMode::Test;
}

Reply<Backend::Answer> Backend::_mall_call(std::string function_name, json args, bool stale_gear, bool need_map) {
  const RpcResult r = co_await call_rpc(function_name, std::move(args));
  if (!r.ok || (need_map && !r.data.is_object())) co_return mall_answer(false, _mall_error(r.ok ? std::string() : r.error), {});
  co_await load_save();
  co_await fetch_shop();
  if (stale_gear) mark_equipment_stale();
  co_return mall_answer(true, "", r.data);
}

Reply<Backend::Answer> Backend::shop_buy(std::string product_id, int qty) {
  return _mall_call("shop_buy", {{"p_product", product_id}, {"p_qty", qty}}, true, false);
}

Reply<Backend::Answer> Backend::buy_pass() { return _mall_call("buy_pass", json::object(), false, false); }

Reply<Backend::Answer> Backend::claim_pass_daily() { return _mall_call("claim_pass_daily", json::object(), false, false); }

// Counts as success only with a map answer.
Reply<Backend::Answer> Backend::topup_test(int baht) { return _mall_call("topup_test", {{"p_baht", baht}}, false, true); }

Reply<Backend::Answer> Backend::topup_slip(int baht, std::string image_base64) {
  json body = {{"baht", baht}, {"image", image_base64}};
  const RpcResult r = co_await _request(TOPUP_SLIP_PATH, "POST", std::move(body), true, false, TOPUP_SLIP_WAIT_SECONDS);
  if (!r.ok || !r.data.is_object()) {
    // The diamonds may have been credited although no answer came: show the balance as it is.
    co_await load_save();
    co_return slip_answer(false, "server", 0, {});
  }
  const json& envelope = r.data;
  if (core::text(envelope, "error") == "duplicate slip") {
    // An earlier upload of the same slip may have credited the diamonds.
    co_await load_save();
    co_await fetch_shop();
  }
  if (core::flag(envelope, "ok", false) && envelope.contains("data") && envelope["data"].is_object()) {
    co_await load_save();
    co_await fetch_shop();
    co_return slip_answer(true, "", 0, envelope["data"]);
  }
  const std::string error = core::text(envelope, "error", "server");
  co_return slip_answer(false, error.empty() ? "server" : error, _num(core::any(envelope, "minutes")), {});
}

}  // namespace torlune::backend
