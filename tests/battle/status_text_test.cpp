// Equality of status words: words kept in place compare by their bytes, whatever they held
// before; long words compare by their shared copy.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "battle/status_text.hpp"

namespace torlune::battle {
namespace {

TEST(StatusTextTest, EqualityFollowsTheWordAfterEveryWayOfSettingIt) {
  const std::string long_a(30, 'a');
  const std::string long_b = std::string(29, 'a') + "b";
  StatusText shortened("frost_needle_slow");
  shortened = "gale";
  StatusText grown("SPD");
  grown += "+";
  StatusText regrown(long_a);
  regrown = "SPD+";
  StatusText joined("aaaaaaaaaaaaaaa");
  joined += std::string(15, 'a');
  struct Case {
    StatusText a;
    StatusText b;
    bool equal;
  };
  const Case cases[] = {
      {shortened, StatusText("gale"), true},
      {shortened, StatusText("gala"), false},
      {grown, StatusText("SPD+"), true},
      {regrown, grown, true},
      {StatusText("SPD"), grown, false},
      {StatusText(long_a), StatusText(long_a), true},
      {StatusText(long_a), StatusText(long_b), false},
      {joined, StatusText(long_a), true},
      {StatusText(), StatusText(""), true},
      {StatusText(std::string(20, 'x')), StatusText(std::string(21, 'x')), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(c.a == c.b.view(), c.equal) << c.a << " vs " << c.b;
  }
}


// Words in place are copied and compared a few bytes at a time: every length that fits, made
// whole or joined at every split, holds exactly its bytes and differs from a word that differs
// in any one byte.
TEST(StatusTextTest, EveryLengthInPlaceKeepsExactlyItsBytes) {
  const std::string alphabet = "abcdefghijklmnopqrstu";
  for (std::size_t n = 0; n <= StatusText::INLINE_CAPACITY; ++n) {
    const std::string word = alphabet.substr(0, n);
    const StatusText whole(word);
    EXPECT_EQ(whole.view(), word);
    for (std::size_t split = 0; split <= n; ++split) {
      StatusText joined(std::string_view(word).substr(0, split));
      joined += std::string_view(word).substr(split);
      EXPECT_EQ(joined.view(), word) << split;
      EXPECT_TRUE(joined == whole) << word << " split at " << split;
    }
    for (std::size_t i = 0; i < n; ++i) {
      std::string other = word;
      other[i] = 'Z';
      EXPECT_FALSE(StatusText(other) == whole) << other;
    }
  }
}

}  // namespace
}  // namespace torlune::battle
