// libFuzzer target: the sign-in answers. Bytes that parse as JSON are a token grant (sign-in,
// sign-up) and a refresh answer; any bytes are also the address parameters a browser hands back
// after a Google sign-in. Whatever they hold: no crash; a session made from a grant has its access
// token and reads back the same from its stored form; a refresh either takes the answer's access
// token or leaves the session as it was, and never drops the refresh token it had; a session made
// from the browser's answer holds the answer's tokens.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backend/auth_session.hpp"
#include "backend/oauth_answer.hpp"
#include "core/json.hpp"
#include "core/log.hpp"

namespace {

using namespace torlune;
using backend::AuthSession;

constexpr std::int64_t NOW = 1'700'000'000;

bool same_stored(const AuthSession& s) {
  AuthSession stored = AuthSession::from_stored(s.to_json());
  stored.pending_email = s.pending_email;  // not restored: the stored form keeps it for the web page only
  return stored.to_json() == s.to_json();
}

void check_refresh(const json& answer) {
  AuthSession s;
  s.access_token = "old-access";
  s.refresh_token = "old-refresh";
  s.expires_at = NOW + 60;
  s.user_id = "u1";
  const json before = s.to_json();
  if (!s.apply_refresh(answer, NOW)) {
    if (s.to_json() != before) std::abort();
    return;
  }
  if (s.access_token.empty() || s.refresh_token.empty() || s.user_id != "u1") std::abort();
  if (!same_stored(s)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    core::set_log_quiet(true);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const json answer = core::parse_json(text);
  if (!answer.is_discarded()) {
    for (const std::int64_t now : {NOW, std::int64_t{0}}) {
      if (const auto s = AuthSession::from_grant(answer, now)) {
        if (s->access_token.empty() || !same_stored(*s)) std::abort();
      }
    }
    check_refresh(answer);
    check_refresh(core::any(answer, "session"));
  }

  // The browser's answer, as the Google sign-in reads it.
  const json params = backend::OAuthAnswer::params(text);
  if (!params.is_object()) std::abort();
  const json result = backend::OAuthAnswer::result(text);
  if (!result.contains("access_token")) {
    if (core::text(result, "error").empty()) std::abort();
  } else {
    const AuthSession s = AuthSession::from_tokens(result, json{{"id", "u1"}, {"email", "a@b.c"}}, NOW);
    if (s.access_token != core::text(result, "access_token") || s.user_id != "u1" || !same_stored(s)) std::abort();
  }
  return 0;
}
