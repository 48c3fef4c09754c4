/*
 * Spreads one seed over the generator's four state words, so equal seeds replay equal draws, and
 * keeps one process-wide generator seeded from the system and the clock.
 */
#include "core/rng.hpp"

#include <chrono>
#include <fstream>
#include <mutex>
#include <random>

namespace torlune::core {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

Rng::Rng(std::uint64_t s) { seed(s); }

void Rng::seed(std::uint64_t s) {
  _seed = s;
  std::uint64_t x = s;
  // Successive splitmix outputs differ, so the four words cannot all be zero, a state next_u64
  // would never leave.
  for (auto& v : _s) v = splitmix(x);
}

std::string Rng::random_hex(int count) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    // One draw per byte: 0x3f comes out as "3" and "f".
    auto b = static_cast<unsigned>(next_u64() & 0xff);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::uint64_t Rng::fresh_seed() {
  std::random_device rd;
  std::uint64_t v = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  v ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return v;
}

Rng& Rng::process() {
  static Rng rng(fresh_seed());
  return rng;
}

}  // namespace torlune::core
