#pragma once
// The system clock in Unix seconds and a monotonic clock in ms and us.
// Tests may pin the Unix time; nothing else in the game reads the wall clock directly.
#include <cstdint>
#include <optional>

namespace torlune::core {

double unix_time();             // seconds, with fraction
std::int64_t unix_seconds();    // whole seconds
std::int64_t monotonic_ms();
std::int64_t monotonic_us();

// Pins unix_time() to a value (tests); nullopt returns to the system clock.
void set_unix_time_override(std::optional<double> seconds);

}  // namespace torlune::core
