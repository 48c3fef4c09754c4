/*
 * Checks the small core helpers one by one: lenient JSON reads, the seeded random generator, UTF-8
 * and rounding functions, path checks, the clock, process memory figures and the allocator
 * settings. The tests share no data of their own, but some change state outside themselves: the
 * user folder is redirected through a TempUserDir, and the clock override has to be cleared again.
 * The heap test is built only with glibc, since it reads that allocator's own counters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/clock.hpp"
#include "core/heap_setup.hpp"
#include "core/json.hpp"
#include "core/process_memory.hpp"
#include "core/rng.hpp"
#include "core/text_util.hpp"
#include "core/user_dir.hpp"
#include "test_dir.hpp"

using namespace torlune;
using namespace torlune::core;

TEST(JsonRead, CoercionTable) {
  // One record with a field for each kind of value the readers may meet. They convert where they
  // can and otherwise return the caller's default, so a wrong type does not raise an error.
  const json rec = json::parse(R"({"n":12,"f":3.5,"s":"42","sf":"2.5","bad":"x","b":true,"nul":null,
                                   "arr":[1],"obj":{"a":1},"neg":-2.5,"big":1e300,
                                   "small":-1e300,"u64":18446744073709551615})");
  EXPECT_EQ(integer(rec, "n"), 12);
  EXPECT_DOUBLE_EQ(num(rec, "f"), 3.5);
  EXPECT_EQ(integer(rec, "s"), 42);
  EXPECT_DOUBLE_EQ(num(rec, "sf"), 2.5);
  // "x" holds no number, so the default 9 comes back; a null below counts as missing in the same
  // way.
  EXPECT_EQ(integer(rec, "bad", 9), 9);
  EXPECT_EQ(integer(rec, "b"), 1);
  EXPECT_EQ(integer(rec, "nul", 5), 5);
  EXPECT_EQ(integer(rec, "missing", 5), 5);
  EXPECT_EQ(integer(rec, "neg"), -3);  // halves away from zero
  // Values beyond 64 bits stop at the nearest end of the range, because casting such a double
  // straight to an integer is undefined in C++.
  EXPECT_EQ(integer(rec, "big"), INT64_MAX);
  EXPECT_EQ(integer(rec, "small"), INT64_MIN);
  EXPECT_EQ(integer(rec, "u64"), INT64_MAX);  // not wrapped to -1
  EXPECT_EQ(text(rec, "n"), "12");
  EXPECT_EQ(text(rec, "nul", "d"), "d");
  EXPECT_EQ(text(rec, "b"), "true");
  EXPECT_TRUE(flag(rec, "n"));
  EXPECT_TRUE(flag(rec, "b"));
  EXPECT_EQ(array(rec, "arr").size(), 1u);
  // A container of the wrong kind reads as empty, so a caller can loop over the result without
  // checking its type.
  EXPECT_TRUE(array(rec, "obj").empty());
  EXPECT_TRUE(object(rec, "arr").empty());
  EXPECT_EQ(integer(json::array(), "n", 3), 3);  // not an object
  EXPECT_EQ(integer(json("text"), "n", 3), 3);
  EXPECT_EQ(any(rec, "arr"), json::array({1}));
  EXPECT_TRUE(any(rec, "missing").is_null());
  EXPECT_TRUE(any(json::array({1, 2}), "n").is_null());  // not an object
}

TEST(JsonRead, ParseNeverThrows) {
  EXPECT_TRUE(parse_json("{oops").is_discarded());
  EXPECT_TRUE(parse_json("").is_discarded());
  EXPECT_EQ(parse_json("[1,2]").size(), 2u);
  // The byte 0xFF is not valid UTF-8. It is written as U+FFFD (EF BF BD), where the JSON library's
  // default dump would throw.
  EXPECT_EQ(dump_json(json(std::string("\xff"))), "\"\xEF\xBF\xBD\"");
}

TEST(Rng, SeededSequencesRepeatAndRangesHold) {
  Rng a(7), b(7), c(8);
  bool differ = false;
  for (int i = 0; i < 100; ++i) {
    double x = a.randf();
    EXPECT_EQ(x, b.randf());
    // c is drawn once per round like a and b, so the three sequences stay in step and only the
    // seed can make them differ.
    if (x != c.randf()) differ = true;
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
  EXPECT_TRUE(differ);
  std::set<std::int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    // Both ends are included: 3, 4 and 5 must all turn up, which the set's size of 3 confirms
    // after the loop.
    auto v = a.randi_range(3, 5);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 5);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(a.randi_range(4, 4), 4);
  // Ten random bytes at two hex digits each give 20 characters.
  EXPECT_EQ(a.random_hex(10).size(), 20u);
}

TEST(TextUtil, CodePointsNotBytes) {
  const std::string thai = "ผู้เล่น";  // 7 code points, 21 bytes
  EXPECT_EQ(thai.size(), 21u);
  EXPECT_EQ(utf8_length(thai), 7u);
  // Cuts after two code points, which is six bytes here. A cut after two bytes would split the
  // first character.
  EXPECT_EQ(utf8_left(thai, 2), "ผู");
  EXPECT_EQ(utf8_substr("abcdef", 2, 3), "cde");
  // The last two bytes are a no-break space in UTF-8, which trim removes as well.
  EXPECT_EQ(trim("  \t hi \xC2\xA0"), "hi");
  EXPECT_EQ(group_thousands(1234567), "1,234,567");
  EXPECT_EQ(group_thousands(-1000), "-1,000");
  EXPECT_EQ(group_thousands(0), "0");
  EXPECT_EQ(round_half_away(2.5), 3);
  EXPECT_EQ(round_half_away(-2.5), -3);
  EXPECT_EQ(split("a,b,,c", ','), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(title_case("sea_witch"), "Sea Witch");
  // A leading underscore becomes a space, and a digit does not start a new word, so "x9" turns
  // into "X9".
  EXPECT_EQ(title_case("_x9_ab"), " X9 Ab");
}

TEST(TextUtil, RoundAwayMatchesStdRound) {
  // Bit for bit what std::round gives, including the sign of zero, NaN and the whole-valued ends.
  const double inf = std::numeric_limits<double>::infinity();
  // 2^52: from here up a double has no fraction bits left, and just below it the spacing is 0.5.
  // The other trap in the table is 0.49999999999999994, where adding 0.5 and rounding down would
  // give 1 instead of 0.
  const double two52 = 4503599627370496.0;
  const std::vector<double> cases = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994,
                                     -0.49999999999999994, 0.3, -0.3, 1.0, -1.0, 2.4999999999999996,
                                     std::nextafter(0.5, 1.0), std::nextafter(two52, 0.0),
                                     -std::nextafter(two52, 0.0), two52 - 0.5, -(two52 - 0.5), two52,
                                     -two52, two52 + 1.0, 9007199254740993.0, 1e300, -1e300, inf, -inf,
                                     std::numeric_limits<double>::denorm_min(), -1e-300, 123456.5,
                                     -7.5000000000000009, std::numeric_limits<double>::quiet_NaN()};
  for (const double v : cases) {
    const double want = std::round(v);
    const double got = round_away(v);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << v;
      continue;
    }
    // Compares bits because == takes -0.0 and 0.0 as equal, and rounding -0.3 has to give -0.0.
    std::uint64_t want_bits = 0, got_bits = 0;
    std::memcpy(&want_bits, &want, sizeof want);
    std::memcpy(&got_bits, &got, sizeof got);
    EXPECT_EQ(got_bits, want_bits) << std::hexfloat << v;
    // Larger values, infinities included, are left out: converting a double that does not fit into
    // int64 is undefined.
    if (std::fabs(v) < 0x1p62) {
      EXPECT_EQ(round_half_away(v), static_cast<std::int64_t>(want)) << v;
    }
  }
}

TEST(UserDir, OverrideAndSafeNames) {
  torlune::test::TempUserDir dir;
  EXPECT_EQ(user_dir(), dir.path());
  EXPECT_EQ(user_path("player.cfg"), dir.path() / "player.cfg");
  // Refused are parent steps, absolute paths, backslashes, a leading "./", a drive letter and the
  // empty name; a plain subfolder, as below, is allowed.
  for (const char* bad : {"../x", "/etc/passwd", "a/../../b", "a\\b", "", "./a", "C:x"}) {
    EXPECT_FALSE(is_safe_relative_path(bad)) << bad;
  }
  EXPECT_TRUE(is_safe_relative_path("patches/patch_3.pck"));
}

TEST(Clock, PinnedUnixTime) {
  set_unix_time_override(1000.5);
  EXPECT_EQ(unix_seconds(), 1000);
  // Clearing the override brings back the real clock; a pinned time would otherwise carry over
  // into later tests.
  set_unix_time_override(std::nullopt);
  EXPECT_GT(unix_seconds(), 1700000000);
  auto a = monotonic_us();
  // Not strictly greater: two reads can fall within the same microsecond.
  EXPECT_GE(monotonic_us(), a);
}

// The peak and resident figures of a /proc status file; a file without both lines (a process
// that has ended) or with a figure that is not a whole number of kB gives none.
TEST(ProcessMemory, ReadsPeakAndResidentFromAStatusFile) {
  const char* live = "Name:\ttorlune\nVmPeak:\t 2000000 kB\nVmHWM:\t  204800 kB\nVmRSS:\t  102400 kB\nThreads:\t9\n";
  const auto use = memory_use_in(live);
  ASSERT_TRUE(use.has_value());
  // 204800 kB / 1024 = 200 MB, taken from VmHWM. VmPeak is the peak of the address space, not of
  // resident memory, and must not be picked up.
  EXPECT_DOUBLE_EQ(use->peak_mb, 200.0);
  EXPECT_DOUBLE_EQ(use->resident_mb, 100.0);
  EXPECT_EQ(memory_use_text(*use), "peak 200.0 MB, resident 100.0 MB");
  for (const char* bad : {"Name:\tzombie\nState:\tZ (zombie)\n", "VmHWM:\t 10 kB\n", "VmHWM:\t x kB\nVmRSS:\t 5 kB\n",
                          "VmHWM:\t 10 MB\nVmRSS:\t 5 kB\n", "VmHWMX:\t 10 kB\nVmRSS:\t 5 kB\n", ""})
    EXPECT_FALSE(memory_use_in(bad).has_value()) << bad;
  const auto self = memory_use();
  ASSERT_TRUE(self.has_value());
  EXPECT_GT(self->resident_mb, 0.0);
  EXPECT_GE(self->peak_mb, self->resident_mb);
}

#if defined(__GLIBC__)
// With the game's allocator settings a block of a few megabytes (a frame's vertex or tile
// buffer) comes from the heap rather than pages of its own, and freeing it gives nothing back
// to the kernel: the next frame's block takes the same pages without faulting them in again.
TEST(HeapSetup, AFramesLargeBlockStaysInTheHeapWhenFreed) {
  if (!keep_heap_between_frames()) GTEST_SKIP() << "this build's allocator is its own";
  const struct mallinfo2 before = mallinfo2();
  void* block = std::malloc(4u << 20);
  ASSERT_NE(block, nullptr);
  // Writes to the whole block so its pages are really in use before the counters are read.
  std::memset(block, 1, 4u << 20);
  const struct mallinfo2 during = mallinfo2();
  // hblks counts blocks mapped on their own. By default glibc maps a 4 MB request that way, which
  // would raise the count by one.
  EXPECT_EQ(during.hblks, before.hblks) << "not mapped apart from the heap";
  std::free(block);
  const struct mallinfo2 after = mallinfo2();
  EXPECT_EQ(after.arena, during.arena) << "the heap kept its size";
  // The freed 4 MB must show up as free space inside the heap, ready for the next request.
  EXPECT_GE(after.fordblks, std::size_t(4u << 20));
}
#endif
