/*
 * Feeds queued jobs to worker threads and posts each answer to the main queue. `send` and the
 * workers share the queue, the idle count and the quit flag under one mutex, which is released
 * while a transfer runs.
 */
#include "platform/http_worker_pool.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/main_queue.hpp"

namespace torlune::platform {

struct HttpWorkerPool::Impl {
  struct Job {
    HttpRequest request;
    HttpClient::Callback callback;
  };

  int max_threads = 1;
  TransferFactory factory;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queue;
  std::vector<std::thread> workers;
  int idle = 0;
  bool quit = false;
  std::atomic<bool> cancel{false};
  // Checked on the main thread before a callback runs: false once the pool is gone.
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

  void work() {
    const Transfer transfer = factory();
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        ++idle;
        wake.wait(lock, [&] { return quit || !queue.empty(); });
        --idle;
        // Quit is tested before the queue, so jobs still waiting at shutdown are discarded without
        // a callback.
        if (quit) break;
        job = std::move(queue.front());
        queue.pop_front();
      }
      HttpResponse response = transfer(job.request, &cancel);
      // The lambda holds its own share of `alive`, since it may run after the pool is gone.
      MainQueue::instance().post([alive = alive, cb = std::move(job.callback), r = std::move(response)]() mutable {
        if (alive->load() && cb) cb(std::move(r));
      });
    }
  }
};

HttpWorkerPool::HttpWorkerPool(int max_threads, TransferFactory factory) : _impl(std::make_unique<Impl>()) {
  _impl->max_threads = max_threads < 1 ? 1 : max_threads;
  _impl->factory = std::move(factory);
}

HttpWorkerPool::~HttpWorkerPool() {
  _impl->alive->store(false);
  _impl->cancel = true;
  {
    std::lock_guard lock(_impl->mutex);
    // Set under the mutex so a worker about to sleep cannot miss the wake-up.
    _impl->quit = true;
  }
  _impl->wake.notify_all();
  for (auto& t : _impl->workers) t.join();
}

void HttpWorkerPool::send(HttpRequest request, HttpClient::Callback callback) {
  std::lock_guard lock(_impl->mutex);
  _impl->queue.push_back({std::move(request), std::move(callback)});
  const int waiting = static_cast<int>(_impl->queue.size());
  // A notified worker counts as idle until it holds the mutex again, so idle is compared with the
  // queue length: one idle worker and two jobs start another thread.
  if (_impl->idle < waiting && static_cast<int>(_impl->workers.size()) < _impl->max_threads) {
    _impl->workers.emplace_back([impl = _impl.get()] { impl->work(); });
  }
  _impl->wake.notify_one();
}

}  // namespace torlune::platform
