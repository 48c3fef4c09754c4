#pragma once
// The login of the one signed-in user. Empty `access_token` means nobody is signed in.
#include <cstdint>
#include <optional>
#include <string>

#include "core/json.hpp"

namespace torlune::backend {

struct AuthSession {
  std::string access_token;
  std::string refresh_token;
  std::int64_t expires_at = 0;  // Unix seconds; 0: never refreshed early
  std::string user_id;
  std::string email;
  bool is_anonymous = false;
  std::string pending_email;  // given to a guest account, not yet confirmed

  bool empty() const { return access_token.empty(); }

  // From a token grant or sign-up answer holding `access_token`; nullopt when the answer is not
  // a map or its `access_token` is missing, empty or not text. `now` is Unix seconds.
  static std::optional<AuthSession> from_grant(const json& answer, std::int64_t now);
  // As a sign-in from outside finishes it (a Google answer, a recovery link): the tokens of
  // `tokens`, the user of `user` (`id`, `email`), never a guest; `expires_at` is `now` plus the
  // tokens' `expires_in` (3600 when absent).
  static AuthSession from_tokens(const json& tokens, const json& user, std::int64_t now);
  // Applies a refresh answer: new access token, the refresh token kept when the answer has none,
  // the new expiry. False (and unchanged) when the answer holds no usable access token.
  bool apply_refresh(const json& answer, std::int64_t now);
  // The stored form: every key, `pending_email` only when set.
  json to_json() const;
  // From a stored section; wrong types read as empty texts, 0 and false. `pending_email` is not
  // restored.
  static AuthSession from_stored(const json& section);
};

}  // namespace torlune::backend
