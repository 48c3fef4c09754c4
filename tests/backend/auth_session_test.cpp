// The login read from the server's answers: a lifetime of any size gives an expiry held within
// the integer range, never one that wrapped around (a wrapped expiry of a long lifetime would lie
// in the past, and one of a very negative lifetime far in the future).
#include <gtest/gtest.h>

#include <cstdint>

#include "backend/auth_session.hpp"

namespace torlune::backend {
namespace {

constexpr std::int64_t NOW = 1'700'000'000;

TEST(AuthSessionExpiry, AnyLifetimeGivesAnExpiryWithinTheRange) {
  struct Case {
    const char* name;
    json fields;  // beside the access token
    std::int64_t now;
    std::int64_t expires_at;
  };
  const Case cases[] = {
      {"an hour by default", json::object(), NOW, NOW + 3600},
      {"the answer's lifetime", {{"expires_in", 60}}, NOW, NOW + 60},
      {"the answer's own expiry first", {{"expires_at", NOW + 5}, {"expires_in", 60}}, NOW, NOW + 5},
      {"a lifetime past the range", {{"expires_in", 1e300}}, NOW, INT64_MAX},
      {"the largest lifetime", {{"expires_in", INT64_MAX}}, NOW, INT64_MAX},
      {"a lifetime far below the range", {{"expires_in", -1e300}}, -NOW, INT64_MIN},
      {"an expiry past the range", {{"expires_at", 1e300}}, NOW, INT64_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json answer = c.fields;
    answer["access_token"] = "a";
    const auto granted = AuthSession::from_grant(answer, c.now);
    ASSERT_TRUE(granted);
    EXPECT_EQ(granted->expires_at, c.expires_at);

    AuthSession refreshed = *granted;
    refreshed.expires_at = 0;
    ASSERT_TRUE(refreshed.apply_refresh(answer, c.now));
    EXPECT_EQ(refreshed.expires_at, c.expires_at);
  }
}

// A browser's answer holds its lifetime as text, as the address gave it.
TEST(AuthSessionExpiry, ASessionFromOutsideTokensHoldsItsExpiryWithinTheRange) {
  const json user = {{"id", "u1"}, {"email", "a@b.c"}};
  struct Case {
    const char* expires_in;
    std::int64_t expires_at;
  };
  const Case cases[] = {{"100", NOW + 100}, {"9223372036854775807", INT64_MAX}, {"1e300", INT64_MAX}};
  for (const Case& c : cases) {
    const json tokens = {{"access_token", "t"}, {"refresh_token", "r"}, {"expires_in", c.expires_in}};
    const AuthSession s = AuthSession::from_tokens(tokens, user, NOW);
    EXPECT_EQ(s.expires_at, c.expires_at) << c.expires_in;
    EXPECT_EQ(s.access_token, "t");
    EXPECT_EQ(s.refresh_token, "r");
    EXPECT_EQ(s.user_id, "u1");
    EXPECT_FALSE(s.is_anonymous);
  }
  EXPECT_EQ(AuthSession::from_tokens({{"access_token", "t"}}, user, NOW).expires_at, NOW + 3600);
}

}  // namespace
}  // namespace torlune::backend
