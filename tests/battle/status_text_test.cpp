// Equality of status words: words kept in place compare by their bytes, whatever they held
// before; long words compare by their shared copy.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace torlune::battle
