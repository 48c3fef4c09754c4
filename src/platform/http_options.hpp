#pragma once
// Settings shared by the native HTTP client and its kept-alive connections.
#include <cstddef>
#include <string>

namespace torlune::platform {

struct HttpOptions {
  // Certificate authorities to trust instead of the system store (tests pass their own CA).
  std::string ca_file;
  // Largest answer body accepted; a larger one fails with BodyTooLarge.
  std::size_t max_body_bytes = 32u * 1024 * 1024;
  // A kept connection idle longer than this is not reused.
  int max_idle_seconds = 40;
  // Worker threads for one-shot requests (created on demand).
  int max_threads = 4;
  std::string user_agent = "Torlune";
};

}  // namespace torlune::platform
