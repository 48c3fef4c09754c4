#include "platform/curl_http_client.hpp"

#include "platform/beast_http_connection.hpp"
#include "platform/curl_transfer.hpp"
#include "platform/http_worker_pool.hpp"

namespace torlune::platform {

struct CurlHttpClient::Impl {
  HttpOptions options;
  std::unique_ptr<HttpWorkerPool> pool;
};

CurlHttpClient::CurlHttpClient(HttpOptions options) : _impl(std::make_unique<Impl>()) {
  CurlTransfer::global_init();
  _impl->options = std::move(options);
  if (_impl->options.max_threads < 1) _impl->options.max_threads = 1;
  // Each worker keeps one curl handle for its whole life.
  _impl->pool = std::make_unique<HttpWorkerPool>(_impl->options.max_threads, [impl = _impl.get()] {
    std::shared_ptr<CURL> handle(curl_easy_init(), [](CURL* h) {
      if (h) curl_easy_cleanup(h);
    });
    return HttpWorkerPool::Transfer([impl, handle](const HttpRequest& request, const std::atomic<bool>* cancel) {
      if (!handle) {
        HttpResponse response;
        response.result = TransportResult::RequestFailed;
        response.error = "cannot create an HTTP handle";
        return response;
      }
      return CurlTransfer::run(handle.get(), request, impl->options, cancel);
    });
  });
}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::send(HttpRequest request, Callback callback) { _impl->pool->send(std::move(request), std::move(callback)); }

std::unique_ptr<HttpConnection> CurlHttpClient::open_connection() {
  return std::make_unique<BeastHttpConnection>(_impl->options);
}

const HttpOptions& CurlHttpClient::options() const { return _impl->options; }

}  // namespace torlune::platform
