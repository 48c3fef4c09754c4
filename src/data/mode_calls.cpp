/*
 * Passes the modes' calls to the backend singleton and turns its answers into plain results. An
 * answer can fail in two ways, as a failed call or as a map carrying an `error`, and both
 * start_refused and paid_finish look for each.
 */
#include "data/mode_calls.hpp"

#include "backend/backend.hpp"
#include "backend/error_texts.hpp"
#include "backend/json_int.hpp"
#include "core/text_util.hpp"

#include <algorithm>
#include <cstdint>

namespace torlune::data {

json ModeCalls::report() {
  if (!pending_report) return nullptr;
  json r = pending_report();
  // A discarded value becomes null, so callers have one "no report" case to test.
  return r.is_discarded() ? json(nullptr) : r;
}

bool ModeCalls::signed_in() { return backend::Backend::instance().is_signed_in(); }

engine::TaskOf<backend::RpcResult> ModeCalls::call(std::string name, json args) {
  co_return co_await backend::Backend::instance().call_rpc(std::move(name), std::move(args));
}

engine::TaskOf<backend::RpcResult> ModeCalls::reload_save() {
  co_return co_await backend::Backend::instance().load_save();
}

std::string ModeCalls::friendly(std::string_view raw) { return backend::Backend::friendly_error(raw); }

ModeStart ModeCalls::start_refused(const backend::RpcResult& r) {
  std::string error = r.error;
  // The call's own error comes first; the map's is used only when that is empty.
  if (error.empty()) error = map_error(r.data);
  return {false, core::to_lower_ascii(error)};
}

int ModeCalls::int_value(const json& value, int def) {
  // Clamped before the cast, so 3000000000 gives 2147483647 instead of wrapping.
  return static_cast<int>(std::clamp<std::int64_t>(core::to_int(value, def), INT32_MIN, INT32_MAX));
}

int ModeCalls::int_field(const json& record, std::string_view key, int def) {
  return backend::int_of(record, key, def);
}

std::string ModeCalls::map_error(const json& data) {
  if (!data.is_object()) return {};
  auto it = data.find("error");
  if (it == data.end() || it->is_null()) return {};
  return core::to_text(*it);
}

// The parameters are taken by value because the task suspends during the reload and must own them
// until it resumes.
engine::TaskOf<json> ModeCalls::paid_finish(backend::RpcResult r, std::function<void(const json&)> take_info) {
  // A call that succeeded without a map has no error of its own, so it gets the bad-answer text.
  if (!r.ok_map()) co_return error_map(friendly(r.ok ? backend::ErrorTexts::bad_answer() : r.error));
  if (std::string err = map_error(r.data); !err.empty()) co_return error_map(friendly(err));
  if (auto it = r.data.find("info"); it != r.data.end() && it->is_object() && take_info) take_info(*it);
  (void)co_await reload_save();
  // The reload's result is ignored: the fight is already paid, so its reward map is answered
  // either way.
  co_return std::move(r.data);
}

}  // namespace torlune::data
