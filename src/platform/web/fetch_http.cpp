#include <emscripten/fetch.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/curl_http_client.hpp"
#include "platform/beast_http_connection.hpp"
#include "platform/main_queue.hpp"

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
  if (cancel && cancel->load()) {
    out.error = "cancelled";
    return out;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", request.method.c_str());
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned>(request.timeout_ms > 0 ? request.timeout_ms : HttpRequest::DEFAULT_TIMEOUT_MS);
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
  const std::size_t limit = request.max_body_bytes ? request.max_body_bytes : options.max_body_bytes;
  if (static_cast<std::size_t>(f->numBytes) > limit) {
    out.result = TransportResult::BodyTooLarge;
    out.error = "the answer is larger than allowed";
    emscripten_fetch_close(f);
    return out;
  }
  std::string body(f->data ? f->data : "", static_cast<std::size_t>(f->numBytes));
  if (const std::size_t n = emscripten_fetch_get_response_headers_length(f)) {
    std::string raw(n + 1, '\0');
    emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
    char** pairs = emscripten_fetch_unpack_response_headers(raw.c_str());
    for (char** p = pairs; p && p[0] && p[1]; p += 2) out.headers.emplace_back(p[0], p[1]);
    emscripten_fetch_free_unpacked_response_headers(pairs);
  }
  emscripten_fetch_close(f);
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
  struct Job {
    HttpRequest request;
    Callback callback;
  };
  HttpOptions options;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queue;
  std::vector<std::thread> workers;
  int idle = 0;
  bool quit = false;
  std::atomic<bool> cancel{false};
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

  void work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        ++idle;
        wake.wait(lock, [&] { return quit || !queue.empty(); });
        --idle;
        if (quit) break;
        job = std::move(queue.front());
        queue.pop_front();
      }
      HttpResponse response = fetch_sync(job.request, options, &cancel);
      MainQueue::instance().post([alive = alive, cb = std::move(job.callback), r = std::move(response)]() mutable {
        if (alive->load() && cb) cb(std::move(r));
      });
    }
  }
};

CurlHttpClient::CurlHttpClient(HttpOptions options) : _impl(std::make_unique<Impl>()) {
  _impl->options = std::move(options);
  if (_impl->options.max_threads < 1) _impl->options.max_threads = 1;
}

CurlHttpClient::~CurlHttpClient() {
  _impl->alive->store(false);
  _impl->cancel = true;
  {
    std::lock_guard lock(_impl->mutex);
    _impl->quit = true;
  }
  _impl->wake.notify_all();
  for (auto& t : _impl->workers) t.join();
}

void CurlHttpClient::send(HttpRequest request, Callback callback) {
  std::lock_guard lock(_impl->mutex);
  _impl->queue.push_back({std::move(request), std::move(callback)});
  const int waiting = static_cast<int>(_impl->queue.size());
  if (_impl->idle < waiting && static_cast<int>(_impl->workers.size()) < _impl->options.max_threads) {
    _impl->workers.emplace_back([impl = _impl.get()] { impl->work(); });
  }
  _impl->wake.notify_one();
}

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

void BeastHttpConnection::cancel() { _impl->cancel = true; }

int BeastHttpConnection::connects() const { return _impl->connects; }

}  // namespace torlune::platform
