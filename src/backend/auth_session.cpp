/*
 * Builds the login from the authentication server's answers, renews it, and turns it to and from
 * its stored form. A grant or refresh counts only with a non-empty access token; the other fields
 * fall back to defaults. Lifetimes given in seconds become absolute Unix times through `later_by`.
 */
#include "backend/auth_session.hpp"

#include <cstdint>

namespace torlune::backend {
namespace {
// `now` + `seconds`, held at the ends of the range: an answer's lifetime can be any number.
std::int64_t later_by(std::int64_t now, std::int64_t seconds) {
  std::int64_t at = 0;
  if (!__builtin_add_overflow(now, seconds, &at)) return at;
  // A sum can overflow only when both numbers have the same sign, so the sign of `seconds` tells
  // which end was passed: 1000 plus INT64_MAX gives INT64_MAX.
  return seconds > 0 ? INT64_MAX : INT64_MIN;
}

// An absolute `expires_at` wins over the relative `expires_in`. With `now` 1000, an `expires_in`
// of 600 gives 1600, and neither field gives 4600.
std::int64_t expiry_of(const json& answer, std::int64_t now) {
  if (auto it = answer.find("expires_at"); it != answer.end() && it->is_number()) return core::to_int(*it, 0);
  std::int64_t in = 3600;
  if (auto it = answer.find("expires_in"); it != answer.end() && it->is_number()) in = core::to_int(*it, 3600);
  return later_by(now, in);
}

// Text only; anything else is empty.
std::string string_at(const json& obj, const char* key) {
  if (!obj.is_object()) return {};
  auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::optional<AuthSession> AuthSession::from_grant(const json& answer, std::int64_t now) {
  const std::string token = string_at(answer, "access_token");
  if (token.empty()) return std::nullopt;
  AuthSession s;
  s.access_token = token;
  s.refresh_token = string_at(answer, "refresh_token");
  s.expires_at = expiry_of(answer, now);
  const json& user = core::object(answer, "user");
  s.user_id = string_at(user, "id");
  s.email = string_at(user, "email");
  s.is_anonymous = core::flag(user, "is_anonymous", false);
  return s;
}

AuthSession AuthSession::from_tokens(const json& tokens, const json& user, std::int64_t now) {
  // Unlike `from_grant`, an empty access token is not turned away here; `empty()` on the result
  // tells.
  AuthSession s;
  s.access_token = core::text(tokens, "access_token");
  s.refresh_token = core::text(tokens, "refresh_token");
  s.expires_at = later_by(now, core::integer(tokens, "expires_in", 3600));
  s.user_id = core::text(user, "id");
  s.email = core::text(user, "email");
  s.is_anonymous = false;
  return s;
}

bool AuthSession::apply_refresh(const json& answer, std::int64_t now) {
  const std::string token = string_at(answer, "access_token");
  // Checked before the first write, so a refused answer cannot leave a half-changed session.
  if (token.empty()) return false;
  access_token = token;
  if (std::string r = string_at(answer, "refresh_token"); !r.empty()) refresh_token = r;
  expires_at = expiry_of(answer, now);
  return true;
}

json AuthSession::to_json() const {
  json j = {{"access_token", access_token}, {"refresh_token", refresh_token}, {"expires_at", expires_at},
            {"user_id", user_id},           {"email", email},                 {"is_anonymous", is_anonymous}};
  if (!pending_email.empty()) j["pending_email"] = pending_email;
  return j;
}

AuthSession AuthSession::from_stored(const json& section) {
  AuthSession s;
  s.access_token = string_at(section, "access_token");
  s.refresh_token = string_at(section, "refresh_token");
  // A missing expiry becomes 0, which the field reads as never refreshed early.
  s.expires_at = core::integer(section, "expires_at", 0);
  s.user_id = string_at(section, "user_id");
  s.email = string_at(section, "email");
  s.is_anonymous = core::flag(section, "is_anonymous", false);
  return s;
}

}  // namespace torlune::backend
