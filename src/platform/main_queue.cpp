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
  }
  _posted.notify_all();
}

bool MainQueue::wait_pending(std::chrono::milliseconds timeout) {
  std::unique_lock lock(_mutex);
  return _posted.wait_for(lock, timeout, [&] { return !_items.empty(); });
}

std::size_t MainQueue::drain() {
  std::vector<std::function<void()>> run;
  {
    std::lock_guard lock(_mutex);
    run.swap(_items);
  }
  for (auto& fn : run) fn();
  return run.size();
}

std::size_t MainQueue::pending() const {
  std::lock_guard lock(_mutex);
  return _items.size();
}

}  // namespace torlune::platform
