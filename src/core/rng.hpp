#pragma once
// Seedable random source (xoshiro256**). One per fight, one per service that needs one; tests
// seed it or script it.
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

namespace torlune::core {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0);
  virtual ~Rng() = default;

  void seed(std::uint64_t seed);
  std::uint64_t seed_value() const { return _seed; }

  std::uint64_t next_u64() {
    const std::uint64_t result = std::rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = std::rotl(_s[3], 45);
    return result;
  }
  // Uniform in [0, 1). Tests script it by overriding.
  virtual double randf() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }
  // Uniform in [from, to) (to >= from); equal bounds give from.
  double randf_range(double from, double to) { return from + (to - from) * randf(); }
  // Uniform whole number in [from, to], inclusive; reversed bounds are swapped.
  std::int64_t randi_range(std::int64_t from, std::int64_t to) {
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
  // Uniform 32-bit value.
  std::uint32_t randi() { return static_cast<std::uint32_t>(next_u64() >> 32); }
  bool chance(double p) { return randf() < p; }
  // `count` random bytes as lower-case hex (2 characters per byte).
  std::string random_hex(int count);

  // A fresh seed from the operating system.
  static std::uint64_t fresh_seed();
  // The process-wide source for things that need no fixed seed (temporary names, ids).
  static Rng& process();

 private:
  std::uint64_t _seed = 0;
  std::array<std::uint64_t, 4> _s{};
};

}  // namespace torlune::core
