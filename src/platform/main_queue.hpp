#pragma once
// Hand-over from worker threads to the main (frame-loop) thread.
// Workers `post`; the scene tree `drain`s once per frame (and tests drain on the manual clock), so
// every completion callback runs on the main thread.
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
  std::size_t pending() const;

 private:
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _items;
};

}  // namespace torlune::platform
