#pragma once
// The answer of every backend call: `ok`, the parsed answer in `data` (for a failure that came
// from the server too; null when no answer came) and a player-readable `error` (empty on success).
#include <string>

#include "core/json.hpp"

namespace torlune::backend {

struct RpcResult {
  bool ok = false;
  json data;
  std::string error;
  // HTTP status of the answer; 0 when no answer came (or none was needed).
  int status = 0;

  static RpcResult success(json data) { return {true, std::move(data), {}}; }
  static RpcResult failure(std::string error, json data = nullptr) {
    return {false, std::move(data), std::move(error)};
  }
  // The data when the answer is ok and a map, else null.
  bool ok_map() const { return ok && data.is_object(); }
};

}  // namespace torlune::backend
