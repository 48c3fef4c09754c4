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
inline std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Rng::Rng(std::uint64_t s) { seed(s); }

void Rng::seed(std::uint64_t s) {
  _seed = s;
  std::uint64_t x = s;
  for (auto& v : _s) v = splitmix(x);
}

std::uint64_t Rng::next_u64() {
  const std::uint64_t result = rotl(_s[1] * 5, 7) * 9;
  const std::uint64_t t = _s[1] << 17;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = rotl(_s[3], 45);
  return result;
}

double Rng::randf() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }

double Rng::randf_range(double from, double to) { return from + (to - from) * randf(); }

std::int64_t Rng::randi_range(std::int64_t from, std::int64_t to) {
  if (to < from) std::swap(from, to);
  const std::uint64_t span = static_cast<std::uint64_t>(to - from) + 1;
  if (span == 0) return static_cast<std::int64_t>(next_u64());
  // Lemire's unbiased bounded draw.
  const std::uint64_t limit = (0 - span) % span;
  std::uint64_t r;
  do {
    r = next_u64();
  } while (r < limit);
  return from + static_cast<std::int64_t>(r % span);
}

std::string Rng::random_hex(int count) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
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
