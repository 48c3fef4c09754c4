#pragma once
// Ends the test program with a message naming the test when it has not finished in time, so a
// hang (a thread that never ends, a join that never returns) fails at once and says where, instead
// of running into the test runner's time limit. Declare it first in a fixture: it then also
// watches the fixture's own teardown.
//
//   struct SocketTest : ::testing::Test {
//     test::Watchdog watchdog;  // first
//     FakeServer server;
//     ...
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace torlune::test {

class Watchdog {
 public:
  explicit Watchdog(std::chrono::milliseconds limit = std::chrono::seconds(60));
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::string _what;
  std::mutex _mutex;
  std::condition_variable _cv;
  bool _done = false;
  std::thread _thread;
};

}  // namespace torlune::test
