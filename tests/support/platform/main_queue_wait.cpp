/*
 * Drains the main queue on the calling thread until a condition holds or the limit passes; the
 * condition is tested after each drain, so even a zero limit gets one try.
 */
#include "main_queue_wait.hpp"

#include "platform/main_queue.hpp"

namespace torlune::test {

bool drain_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto& q = platform::MainQueue::instance();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    q.drain();
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    q.wait_pending(left);
  }
}

}  // namespace torlune::test
