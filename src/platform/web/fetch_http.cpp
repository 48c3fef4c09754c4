/*
 * Carries out one HTTP exchange as a blocking browser fetch and wraps it in two front ends, a
 * pooled client and a single connection. CurlHttpClient queues requests on a worker pool whose
 * transfers call fetch_sync, while BeastHttpConnection calls it directly on the caller's thread,
 * which therefore must not be the browser's main thread. Both report failures inside the
 * HttpResponse. Each front end keeps its options for its whole life, since every fetch reads them.
 */
#include <emscripten/fetch.h>

#include <atomic>
#include <vector>

#include "platform/curl_http_client.hpp"
#include "platform/beast_http_connection.hpp"
#include "platform/http_worker_pool.hpp"

// HTTP in the browser: each exchange is a synchronous fetch made on a worker thread (the browser
// allows blocking requests only off its main thread). The browser keeps its own connections
// alive, so a "kept" connection here is a worker-side handle that counts one connection.
namespace torlune::platform {
namespace {

bool is_http_address(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

HttpResponse fetch_sync(const HttpRequest& request, const HttpOptions& options, const std::atomic<bool>* cancel) {
  HttpResponse out;
  if (!is_http_address(request.url)) {
    out.error = "not an http(s) address";
    return out;
  }
  // The flag is read once, before the fetch starts; raising it later does not interrupt a fetch
  // that is already blocking.
  if (cancel && cancel->load()) {
    out.error = "cancelled";
    return out;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", request.method.c_str());
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned>(request.timeout_ms > 0 ? request.timeout_ms : HttpRequest::DEFAULT_TIMEOUT_MS);
  // Names and values alternate in one flat array that a null pointer ends. The entries point into
  // request.headers, which stays alive because the fetch finishes before this function returns.
  std::vector<const char*> headers;
  for (const auto& [name, value] : request.headers) {
    headers.push_back(name.c_str());
    headers.push_back(value.c_str());
  }
  headers.push_back(nullptr);
  attr.requestHeaders = headers.data();
  if (request.method != "GET" && request.method != "HEAD") {
    attr.requestData = request.body.data();
    attr.requestDataSize = request.body.size();
  }
  emscripten_fetch_t* f = emscripten_fetch(&attr, request.url.c_str());
  if (!f) {
    out.error = "the request could not be started";
    return out;
  }
  out.sent = true;
  out.new_connections = 1;
  // Status 0 means no HTTP answer came at all. An answer such as 404 or 500 goes on below and ends
  // as Ok with its status filled in.
  if (f->status == 0) {
    // The browser tells no more than "failed": a refused connection, a time-out, a TLS or CORS
    // refusal all look alike from here.
    out.result = f->readyState == 4 && f->numBytes == 0 ? TransportResult::CantConnect : TransportResult::ConnectionError;
    out.sent = false;
    out.error = "the browser could not complete the request";
    emscripten_fetch_close(f);
    return out;
  }
  out.status = f->status;
  // A request limit of 0 falls back to the client's. The body is already in memory here, so the
  // limit bounds what is handed on, not what is downloaded: with 1000, a body of 1000 bytes passes
  // and 1001 is refused.
  const std::size_t limit = request.max_body_bytes ? request.max_body_bytes : options.max_body_bytes;
  if (static_cast<std::size_t>(f->numBytes) > limit) {
    out.result = TransportResult::BodyTooLarge;
    out.error = "the answer is larger than allowed";
    emscripten_fetch_close(f);
    return out;
  }
  // Copied because emscripten_fetch_close releases the fetch's own buffer.
  std::string body(f->data ? f->data : "", static_cast<std::size_t>(f->numBytes));
  if (const std::size_t n = emscripten_fetch_get_response_headers_length(f)) {
    std::string raw(n + 1, '\0');
    emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
    char** pairs = emscripten_fetch_unpack_response_headers(raw.c_str());
    for (char** p = pairs; p && p[0] && p[1]; p += 2) out.headers.emplace_back(p[0], p[1]);
    emscripten_fetch_free_unpacked_response_headers(pairs);
  }
  emscripten_fetch_close(f);
  // A sink gets the whole body in one call and out.body stays empty. If it returns false the
  // result is RequestFailed, though status and headers remain filled.
  if (request.body_sink) {
    if (!request.body_sink(body)) {
      out.result = TransportResult::RequestFailed;
      out.error = "stopped by the receiver";
      return out;
    }
  } else {
    out.body = std::move(body);
  }
  out.result = TransportResult::Ok;
  return out;
}

}  // namespace

struct CurlHttpClient::Impl {
  HttpOptions options;
  // Declared after options so that it is destroyed first, while the options its transfers read
  // still exist.
  std::unique_ptr<HttpWorkerPool> pool;
};

CurlHttpClient::CurlHttpClient(HttpOptions options) : _impl(std::make_unique<Impl>()) {
  _impl->options = std::move(options);
  if (_impl->options.max_threads < 1) _impl->options.max_threads = 1;
  // The lambdas capture the heap-allocated Impl, whose address is fixed, and read its options at
  // each transfer. The thread count is raised to at least 1 beforehand.
  _impl->pool = std::make_unique<HttpWorkerPool>(_impl->options.max_threads, [impl = _impl.get()] {
    return HttpWorkerPool::Transfer([impl](const HttpRequest& request, const std::atomic<bool>* cancel) {
      return fetch_sync(request, impl->options, cancel);
    });
  });
}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::send(HttpRequest request, Callback callback) { _impl->pool->send(std::move(request), std::move(callback)); }

std::unique_ptr<HttpConnection> CurlHttpClient::open_connection() {
  return std::make_unique<BeastHttpConnection>(_impl->options);
}

const HttpOptions& CurlHttpClient::options() const { return _impl->options; }

struct BeastHttpConnection::Impl {
  HttpOptions options;
  std::atomic<bool> cancel{false};
  int connects = 0;
};

BeastHttpConnection::BeastHttpConnection(HttpOptions options) : _impl(std::make_unique<Impl>()) {
  _impl->options = std::move(options);
}

BeastHttpConnection::~BeastHttpConnection() = default;

// Only the first exchange that reports a connection keeps its 1; later ones are set to 0. Three
// fetches in a row thus report 1, 0, 0, and connects() stays at 1.
HttpResponse BeastHttpConnection::perform(const HttpRequest& request) {
  HttpResponse r = fetch_sync(request, _impl->options, &_impl->cancel);
  if (r.new_connections && _impl->connects == 0) {
    _impl->connects = 1;
  } else {
    r.new_connections = 0;
  }
  return r;
}

void BeastHttpConnection::close() {}

// Atomic, so another thread may call this while perform() runs. The flag stays raised, and later
// perform() calls answer "cancelled".
void BeastHttpConnection::cancel() { _impl->cancel = true; }

int BeastHttpConnection::connects() const { return _impl->connects; }

}  // namespace torlune::platform
