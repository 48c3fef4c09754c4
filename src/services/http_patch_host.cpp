#include <fstream>

#include "services/patch_host.hpp"

namespace torlune::services {
namespace {
// Packs are a few megabytes; the whole body is held once, then written out.
constexpr std::size_t MAX_PACK_BYTES = 512u * 1024u * 1024u;
constexpr int DOWNLOAD_TIMEOUT_MS = 60 * 60 * 1000;

class HttpPatchHost final : public PatchHost {
 public:
  explicit HttpPatchHost(platform::HttpClient& client) : _client(client) {}

  engine::Reply<platform::HttpResponse> get(const std::string& url, int timeout_ms) override {
    engine::Reply<platform::HttpResponse> reply;
    platform::HttpRequest req;
    req.url = url;
    req.timeout_ms = timeout_ms;
    _client.send(std::move(req), [reply](platform::HttpResponse r) mutable { reply.resolve(std::move(r)); });
    return reply;
  }

  engine::Reply<platform::HttpResponse> head(const std::string& url, int timeout_ms) override {
    engine::Reply<platform::HttpResponse> reply;
    platform::HttpRequest req;
    req.method = "HEAD";
    req.url = url;
    req.timeout_ms = timeout_ms;
    _client.send(std::move(req), [reply](platform::HttpResponse r) mutable { reply.resolve(std::move(r)); });
    return reply;
  }

  engine::Reply<platform::HttpResponse> download(const std::string& url, const std::filesystem::path& path,
                                                 std::function<void(std::uint64_t)> received) override {
    engine::Reply<platform::HttpResponse> reply;
    platform::HttpRequest req;
    req.url = url;
    req.timeout_ms = DOWNLOAD_TIMEOUT_MS;
    req.max_body_bytes = MAX_PACK_BYTES;
    req.headers.emplace_back("Accept-Encoding", "identity");
    _client.send(std::move(req), [reply, path, received](platform::HttpResponse r) mutable {
      if (r.ok() && r.status == 200) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
        if (!out) {
          r.result = platform::TransportResult::ConnectionError;
          r.error = "cannot write " + path.string();
        } else if (received) {
          received(r.body.size());
        }
      }
      r.body.clear();
      reply.resolve(std::move(r));
    });
    return reply;
  }

 private:
  platform::HttpClient& _client;
};
}  // namespace

std::unique_ptr<PatchHost> make_http_patch_host(platform::HttpClient& client) {
  return std::make_unique<HttpPatchHost>(client);
}

}  // namespace torlune::services
