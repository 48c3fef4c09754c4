#include "platform/main_queue.hpp"

namespace torlune::platform {

MainQueue& MainQueue::instance() {
  static MainQueue q;
  return q;
}

void MainQueue::post(std::function<void()> fn) {
  {
    std::lock_guard lock(_mutex);
    _items.push_back(std::move(fn));
    _count.store(_items.size(), std::memory_order_release);
  }
  _posted.notify_all();
}

bool MainQueue::wait_pending(std::chrono::milliseconds timeout) {
  std::unique_lock lock(_mutex);
  return _posted.wait_for(lock, timeout, [&] { return !_items.empty(); });
}

std::size_t MainQueue::drain() {
  // A post racing with this check is run by the next drain, as it would be had it come just
  // after the swap below.
  if (_count.load(std::memory_order_acquire) == 0) return 0;
  std::vector<std::function<void()>> run;
  {
    std::lock_guard lock(_mutex);
    run.swap(_items);
    _count.store(0, std::memory_order_release);
  }
  for (auto& fn : run) fn();
  return run.size();
}

}  // namespace torlune::platform
