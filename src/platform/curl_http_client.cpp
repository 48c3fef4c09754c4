/*
 * Sends one-shot requests through a pool of worker threads and hands out separate Beast
 * connections for kept-alive use. The pool is given a factory that prepares a curl handle and
 * returns the function that runs requests on it. When libcurl or the handle is unavailable, that
 * function still exists and answers each request with the stored error.
 */
#include "platform/curl_http_client.hpp"

#include "platform/beast_http_connection.hpp"
#include "platform/curl_transfer.hpp"
#include "platform/http_worker_pool.hpp"

#include <string>

namespace torlune::platform {

// Members are destroyed in reverse order, so the pool goes before the options its workers read;
// keep options declared first.
struct CurlHttpClient::Impl {
  HttpOptions options;
  std::unique_ptr<HttpWorkerPool> pool;
};

CurlHttpClient::CurlHttpClient(HttpOptions options) : _impl(std::make_unique<Impl>()) {
  _impl->options = std::move(options);
  if (_impl->options.max_threads < 1) _impl->options.max_threads = 1;
  // Each worker keeps one curl handle for its whole life. libcurl itself is opened by the first
  // worker, so a run that sends nothing never loads it.
  _impl->pool = std::make_unique<HttpWorkerPool>(_impl->options.max_threads, [impl = _impl.get()] {
    std::string error;
    const CurlLibrary* curl = CurlLibrary::get(&error);
    if (!curl) error = "cannot make HTTP requests: " + error;
    // A shared_ptr calls its deleter even for a null pointer, hence the check on h: it also keeps
    // a null curl from being used. Shared ownership lets the transfer function below be copied,
    // and the last copy frees the handle.
    std::shared_ptr<CURL> handle(curl ? curl->easy_init() : nullptr, [curl](CURL* h) {
      if (h) curl->easy_cleanup(h);
    });
    if (curl && !handle) error = "cannot create an HTTP handle";
    return HttpWorkerPool::Transfer([impl, curl, handle, error](const HttpRequest& request,
                                                                const std::atomic<bool>* cancel) {
      // A failed set-up is not tried again here: each request handed to this function gets the
      // same error.
      if (!handle) {
        HttpResponse response;
        response.result = TransportResult::RequestFailed;
        response.error = error;
        return response;
      }
      return CurlTransfer::run(*curl, handle.get(), request, impl->options, cancel);
    });
  });
}

// Defined here because Impl is a complete type only in this file.
CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::send(HttpRequest request, Callback callback) { _impl->pool->send(std::move(request), std::move(callback)); }

std::unique_ptr<HttpConnection> CurlHttpClient::open_connection() {
  return std::make_unique<BeastHttpConnection>(_impl->options);
}

const HttpOptions& CurlHttpClient::options() const { return _impl->options; }

}  // namespace torlune::platform
