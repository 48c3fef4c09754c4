#pragma once
// What the patch updater needs of the network: a small GET, and a GET streamed into a file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/reply.hpp"
#include "platform/http_client.hpp"
#include "platform/http_response.hpp"

namespace torlune::services {

class PatchHost {
 public:
  virtual ~PatchHost() = default;
  virtual engine::Reply<platform::HttpResponse> get(const std::string& url, int timeout_ms) = 0;
  // Streams the body into `path` (created or truncated). `received(bytes)` may be called on the
  // main thread while the transfer runs. The response's body is empty.
  virtual engine::Reply<platform::HttpResponse> download(const std::string& url, const std::filesystem::path& path,
                                                         std::function<void(std::uint64_t)> received) = 0;
  // A HEAD request (the update watcher's page signature). By default: cannot start.
  virtual engine::Reply<platform::HttpResponse> head(const std::string& url, int timeout_ms) {
    return engine::Reply<platform::HttpResponse>::resolved({});
  }
};

// Over the platform's HTTP client.
std::unique_ptr<PatchHost> make_http_patch_host(platform::HttpClient& client);

}  // namespace torlune::services
