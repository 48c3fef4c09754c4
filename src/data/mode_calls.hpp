#pragma once
// The remote steps the rotating modes (tower, daily dungeon, world boss) share: a procedure call,
// the start answer {ok, error}, and the finish of a paid fight (store the new info, reload the
// save, answer the reward map or {error}). Each mode keeps its own record and offline rules.
//
// Calls are tasks: a caller awaits them inside its own node's task, which they suspend while the
// backend answers.
#include <functional>
#include <string>
#include <string_view>

#include "backend/rpc_result.hpp"
#include "core/json.hpp"
#include "engine/task.hpp"

namespace torlune::data {

// The answer of a mode's start: permission to fight, or the error text (lower case for matching).
struct ModeStart {
  bool ok = false;
  std::string error;
};

class ModeCalls {
 public:
  // The battle report of the fight just played (`pending` of the battle report), without taking
  // it; null when none is pending. Installed by the battle layer, which owns the report.
  static inline std::function<json()> pending_report;
  static json report();

  static bool signed_in();
  static engine::TaskOf<backend::RpcResult> call(std::string name, json args = json::object());
  // Reloads the whole save and waits for it (after every finish that pays).
  static engine::TaskOf<backend::RpcResult> reload_save();
  static std::string friendly(std::string_view raw);
  static json error_map(std::string text) { return json{{"error", std::move(text)}}; }

  // The error text of a failed start, lower-cased for matching.
  static ModeStart start_refused(const backend::RpcResult& r);
  // A paid finish: a map holding a non-empty `error` answers {error: its player text}; another map
  // hands its `info` (when a map) to `take_info`, reloads the save and is answered; a failed call
  // answers {error: the player text of its error}.
  static engine::TaskOf<json> paid_finish(backend::RpcResult r, std::function<void(const json&)> take_info);
  // The `error` text of a map answer, empty when it holds none.
  static std::string map_error(const json& data);

  // A mode's info read: signed in, the procedure's map (through Info::from_json) when the call
  // succeeds; otherwise (signed out or failed) the offline record. Stored in `store` and answered.
  template <class Info>
  static engine::TaskOf<Info> read_info(std::string name, Info* store, Info (*offline)()) {
    if (signed_in()) {
      backend::RpcResult r = co_await call(std::move(name));
      if (r.ok_map()) {
        *store = Info::from_json(r.data);
        co_return *store;
      }
    }
    *store = offline();
    co_return *store;
  }

  // A signed-in start: the answered info is stored; a failure answers its lower-cased error.
  template <class Info>
  static engine::TaskOf<ModeStart> server_start(std::string name, json args, Info* store) {
    backend::RpcResult r = co_await call(std::move(name), std::move(args));
    if (!r.ok) co_return start_refused(r);
    if (r.data.is_object()) *store = Info::from_json(r.data);
    co_return ModeStart{true, {}};
  }

  // A whole number value, or field of a record, kept inside the range of int.
  static int int_value(const json& value, int def);
  static int int_field(const json& record, std::string_view key, int def);
};

}  // namespace torlune::data
