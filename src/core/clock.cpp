/*
 * Reads wall time and steady time from separate clocks; a pinned value replaces unix_time and,
 * through it, unix_seconds, but never the monotonic readings.
 */
#include "core/clock.hpp"

#include <atomic>
#include <chrono>
#include <cmath>

namespace torlune::core {
namespace {
std::atomic<bool> g_pinned{false};
std::atomic<double> g_pinned_value{0.0};
}  // namespace

double unix_time() {
  if (g_pinned.load(std::memory_order_relaxed)) return g_pinned_value.load(std::memory_order_relaxed);
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Floor keeps times before 1970 in the right second: -0.5 gives -1, where the cast alone would
// give 0.
std::int64_t unix_seconds() { return static_cast<std::int64_t>(std::floor(unix_time())); }

// Counts from an arbitrary start, so only differences mean anything.
std::int64_t monotonic_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t monotonic_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void set_unix_time_override(std::optional<double> seconds) {
  if (seconds) g_pinned_value.store(*seconds);
  g_pinned.store(seconds.has_value());
}

}  // namespace torlune::core
