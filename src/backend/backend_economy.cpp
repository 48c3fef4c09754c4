// Stamina, items and gold, story keys, reward codes and telemetry.
#include "backend/backend.hpp"
#include "backend/error_keys.hpp"
#include "backend/install_id.hpp"
#include "core/clock.hpp"
#include "core/log.hpp"
#include "core/text_util.hpp"

namespace torlune::backend {
namespace {

// Picks one key for the server's error text from the caller's short list, so a call only has to
// name the errors it wants to tell apart.
std::string error_key(const std::string& error, std::initializer_list<const char*> keys) {
  return ErrorKeys::pick(error, keys);
}

// Settled at compile time: the first matching macro wins. A target without its own branch is
// reported as "linux", so a new platform needs a branch before the #else.
const char* platform_name() {
#if defined(__EMSCRIPTEN__)
  return "web";
#elif defined(_WIN32)
  return "windows";
#elif defined(__ANDROID__)
  return "android";
#elif defined(__APPLE__)
  return "macos";
#else
  return "linux";
#endif
}

// Serves both a signed-out player and a failed quote call, so stamina_quote() has an object to
// return in either case.
json default_quote() { return {{"currency", "gold"}, {"price", 10000}, {"amount", 100}}; }

}  // namespace

// Reads the cached save without asking the server. A missing field counts as 0 here and as 100 for
// the maximum below.
std::int64_t Backend::stamina() const { return core::integer(core::object(_save, "player"), "stamina", 0); }

std::int64_t Backend::stamina_max() const { return core::integer(core::object(_save, "stamina_info"), "max", 100); }

Reply<json> Backend::stamina_quote() {
  if (!is_signed_in()) co_return default_quote();
  const RpcResult r = co_await call_rpc("get_stamina_quote");
  co_return r.ok_map() ? r.data : default_quote();
}

Reply<Backend::Answer> Backend::buy_stamina() {
  if (!is_signed_in()) co_return json{{"ok", false}, {"error", "sign in"}};
  const RpcResult r = co_await call_rpc("buy_stamina");
  if (!r.ok_map()) {
    co_return json{{"ok", false},
                   {"error", error_key(r.error, {"ladder used up", "not enough gold", "not enough rubies", "not enough gems"})}};
  }
  // The purchase took place on the server, so the cached save is out of date until this reload;
  // the answer waits for it.
  co_await load_save();
  co_return json{{"ok", true},
                 {"error", ""},
                 {"paid", core::integer(r.data, "paid", 0)},
                 {"currency", core::text(r.data, "currency", "gold")}};
}

Reply<Backend::Answer> Backend::buy_stamina_gems() {
  if (!is_signed_in()) co_return json{{"ok", false}, {"error", "sign in"}};
  const RpcResult r = co_await call_rpc("buy_stamina_gems");
  if (!r.ok_map()) {
    co_return json{{"ok", false}, {"error", error_key(r.error, {"diamond limit reached", "not enough gems"})}};
  }
  co_await load_save();
  co_return json{{"ok", true}, {"error", ""}, {"paid", core::integer(r.data, "paid", 0)}};
}

std::int64_t Backend::gold() const {
  if (!is_signed_in()) return offline_gold;
  return core::integer(core::object(_save, "player"), "gold", 0);
}

void Backend::_set_gold(std::int64_t value) {
  if (!is_signed_in()) {
    offline_gold = value;
    return;
  }
  // `player` is a copy, so the changed object has to be put back into the save. Only the cache
  // changes; nothing is sent to the server.
  json player = core::object(_save, "player");
  player["gold"] = value;
  _save["player"] = std::move(player);
}

Reply<json> Backend::fetch_story_seen() {
  const RpcResult r = co_await call_rpc("get_story_seen");
  // A failed call and an empty list look the same to the caller.
  co_return r.ok && r.data.is_array() ? r.data : json::array();
}

Reply<RpcResult> Backend::mark_story_seen(json keys) {
  json args = {{"p_keys", keys.is_array() ? keys : json::array()}};
  co_return co_await call_rpc("mark_story_seen", std::move(args));
}

Reply<Backend::Answer> Backend::redeem_code(std::string code) {
  if (!is_signed_in()) co_return json{{"ok", false}, {"error", "sign in"}, {"rewards", json::object()}};
  json args = {{"p_code", code}};
  const RpcResult r = co_await call_rpc("redeem_code", std::move(args));
  // Tests only `ok`, not ok_map(): a redemption that answers with something other than an object
  // still succeeded, and gives empty rewards.
  if (!r.ok) {
    co_return json{{"ok", false},
                   {"error", error_key(r.error, {"invalid code", "code expired", "code used up", "already redeemed"})},
                   {"rewards", json::object()}};
  }
  co_await load_save();
  co_return json{{"ok", true}, {"error", ""}, {"rewards", r.data.is_object() ? r.data : json::object()}};
}

const std::string& Backend::install_id() {
  // Read on first use and kept afterwards, so later events do not go back to InstallId.
  if (_install_id.empty()) _install_id = InstallId::read_or_make();
  return _install_id;
}

void Backend::log_event(const std::string& event, json data, const std::string& once) {
  if (!logs_events()) return;
  // An empty `once` means the event may repeat. Otherwise the key is remembered in memory and
  // later calls with it return here.
  if (!once.empty()) {
    if (std::find(_logged_once.begin(), _logged_once.end(), once) != _logged_once.end()) return;
    _logged_once.push_back(once);  // before sending: a failed send is not repeated
  }
  // Without a patch-level hook the version ends in " p0"; a hook that returns 3 makes it end in "
  // p3".
  const int level = _patch_level ? _patch_level() : 0;
  json body = {{"p_install", install_id()},
               {"p_event", event},
               {"p_data", data.is_object() ? std::move(data) : json::object()},
               {"p_platform", platform_name()},
               {"p_version", std::string(TORLUNE_VERSION) + " p" + std::to_string(level)}};
  _request("/rest/v1/rpc/log_event", "POST", std::move(body), false);  // the answer is not read
}

}  // namespace torlune::backend
