#pragma once
// Seedable random source (xoshiro256**). One per fight, one per service that needs one; tests
// seed it or script it.
#include <array>
#include <cstdint>
#include <string>

namespace torlune::core {

class Rng {
 public:
  explicit Rng(std::uint64_t seed = 0);
  virtual ~Rng() = default;

  void seed(std::uint64_t seed);
  std::uint64_t seed_value() const { return _seed; }

  virtual std::uint64_t next_u64();
  // Uniform in [0, 1).
  virtual double randf();
  // Uniform in [from, to) (to >= from); equal bounds give from.
  double randf_range(double from, double to);
  // Uniform whole number in [from, to], inclusive; reversed bounds are swapped.
  std::int64_t randi_range(std::int64_t from, std::int64_t to);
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
