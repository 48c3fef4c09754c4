#include <fstream>

#include "platform/main_queue.hpp"
#include "services/patch_host.hpp"

namespace torlune::services {
namespace {
// Packs are a few megabytes; they are written to the file as they arrive.
constexpr std::size_t MAX_PACK_BYTES = 512u * 1024u * 1024u;
constexpr int DOWNLOAD_TIMEOUT_MS = 60 * 60 * 1000;
// Progress reaches the main thread after every this many bytes.
constexpr std::uint64_t PROGRESS_STEP = 64 * 1024;

struct PackFile {
  std::ofstream out;
  std::uint64_t bytes = 0;
  std::uint64_t told = 0;
};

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
    // Written by the transfer's thread while it runs, closed on the main thread once it ended.
    auto file = std::make_shared<PackFile>();
    file->out.open(path, std::ios::binary | std::ios::trunc);
    if (!file->out) {
      platform::HttpResponse r;
      r.result = platform::TransportResult::ConnectionError;
      r.error = "cannot write " + path.filename().string();
      reply.resolve(std::move(r));
      return reply;
    }
    platform::HttpRequest req;
    req.url = url;
    req.timeout_ms = DOWNLOAD_TIMEOUT_MS;
    req.max_body_bytes = MAX_PACK_BYTES;
    req.headers.emplace_back("Accept-Encoding", "identity");
    // The caller's callback (and what it keeps alive) is dropped on the main thread as soon as
    // the transfer ends, whenever the transfer's own objects go.
    auto progress = std::make_shared<std::function<void(std::uint64_t)>>(std::move(received));
    req.body_sink = [file, progress](std::string_view chunk) {
      file->out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      if (!file->out) return false;
      file->bytes += chunk.size();
      if (file->bytes - file->told >= PROGRESS_STEP) {
        file->told = file->bytes;
        platform::MainQueue::instance().post([progress, n = file->bytes] {
          if (*progress) (*progress)(n);
        });
      }
      return true;
    };
    _client.send(std::move(req), [reply, file, progress](platform::HttpResponse r) mutable {
      file->out.close();
      if (r.ok() && file->out.fail()) {
        r.result = platform::TransportResult::ConnectionError;
        r.error = "cannot finish writing the pack";
      }
      if (r.ok() && r.status == 200 && *progress) (*progress)(file->bytes);
      *progress = nullptr;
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
