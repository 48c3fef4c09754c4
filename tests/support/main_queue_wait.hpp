#pragma once
// Drains the main-thread queue until a condition holds, blocking on the queue (never sleeping)
// while worker threads finish. Fails after the time limit instead of hanging a test.
#include <chrono>
#include <functional>

namespace torlune::test {

bool drain_until(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace torlune::test
