#include "platform/curl_http_client.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/beast_http_connection.hpp"
#include "platform/curl_transfer.hpp"
#include "platform/main_queue.hpp"

namespace torlune::platform {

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
  // Checked on the main thread before a callback runs: false once the client is gone.
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

  void work() {
    CURL* handle = curl_easy_init();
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
      HttpResponse response;
      if (handle) {
        response = CurlTransfer::run(handle, job.request, options, &cancel);
      } else {
        response.result = TransportResult::RequestFailed;
        response.error = "cannot create an HTTP handle";
      }
      MainQueue::instance().post(
          [alive = alive, cb = std::move(job.callback), r = std::move(response)]() mutable {
            if (alive->load() && cb) cb(std::move(r));
          });
    }
    if (handle) curl_easy_cleanup(handle);
  }
};

CurlHttpClient::CurlHttpClient(HttpOptions options) : _impl(std::make_unique<Impl>()) {
  CurlTransfer::global_init();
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

}  // namespace torlune::platform
