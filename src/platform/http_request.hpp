#pragma once
// One HTTP request as the game sends it: method, full address, ordered header lines, body and
// the time allowance for the whole exchange (connection included).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torlune::platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  static constexpr int DEFAULT_TIMEOUT_MS = 20000;

  std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE, HEAD
  std::string url;             // http:// or https:// only
  HttpHeaders headers;         // sent in this order
  std::string body;            // not sent for GET and HEAD
  int timeout_ms = DEFAULT_TIMEOUT_MS;  // 0 or below falls back to the default: no request waits forever
  std::size_t max_body_bytes = 0;       // 0: the client's limit
  // When set, the answer's body goes here piece by piece as it arrives (on the transfer's
  // thread) instead of into the response; answering false stops the transfer. The body size
  // limit still applies.
  std::function<bool(std::string_view chunk)> body_sink;
};

// Header lines are built from values the game received (tokens, keys): a line break in one would
// let it add headers of its own. Gives the name of the first line that may not be sent (empty
// names, names with ':' and line breaks or NUL anywhere), or nothing when all may.
std::optional<std::string> invalid_header_line(const HttpHeaders& headers);

}  // namespace torlune::platform
