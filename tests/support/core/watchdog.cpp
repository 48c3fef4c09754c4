/*
 * Bounds a scope's run time with a second thread that waits for either the destructor's signal or
 * the limit, and aborts the whole process when the limit wins.
 */
#include "watchdog.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace torlune::test {

namespace {

std::string current_test() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "a test";
  return std::string(info->test_suite_name()) + "." + info->name();
}

}  // namespace

// The test name is read before the thread starts, so the thread only needs the stored text.
Watchdog::Watchdog(std::chrono::milliseconds limit) : _what(current_test()) {
  _thread = std::thread([this, limit] {
    std::unique_lock lock(_mutex);
    if (_cv.wait_for(lock, limit, [&] { return _done; })) return;
    std::fprintf(stderr, "\nwatchdog: %s still runs after %lld ms; it hangs. Ending the test program.\n",
                 _what.c_str(), static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::abort();
  });
}

Watchdog::~Watchdog() {
  {
    // This lock must be released before join(), because the waiting thread has to retake the mutex
    // to return.
    std::lock_guard lock(_mutex);
    _done = true;
  }
  _cv.notify_all();
  _thread.join();
}

}  // namespace torlune::test
