#pragma once
// Hand-over from worker threads to the main (frame-loop) thread.
// Workers `post`; the scene tree `drain`s once per frame (and tests drain on the manual clock), so
// every completion callback runs on the main thread. A frame with nothing posted costs one atomic
// load: the count of queued callbacks is kept beside the list.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace torlune::platform {

class MainQueue {
 public:
  static MainQueue& instance();

  // Any thread.
  void post(std::function<void()> fn);
  // Main thread: runs what was posted before the call (posts made while draining wait for the
  // next drain). Returns how many ran.
  std::size_t drain();
  std::size_t pending() const { return _count.load(std::memory_order_acquire); }
  // Blocks until something is pending or the time has passed; true when something is pending.
  // For headless loops and tests that wait on worker threads without sleeping.
  bool wait_pending(std::chrono::milliseconds timeout);

 private:
  mutable std::mutex _mutex;
  std::condition_variable _posted;
  std::vector<std::function<void()>> _items;
  std::atomic<std::size_t> _count{0};  // _items.size(), written under the mutex
};

}  // namespace torlune::platform
