#pragma once
// Reading what a browser hands back at sign-in time: address parameters (a query or a fragment),
// the answer of a Google sign-in, and the confirmation page shown in the browser afterwards.
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace torlune::backend {

class OAuthAnswer {
 public:
  // One leading "#", then one leading "?", is removed; parts split on "&" and at their first "=";
  // parts without "=" are skipped; "+" becomes a space before percent escapes are decoded.
  // A later duplicate key replaces an earlier one.
  static json params(std::string_view text);
  // The parameters when they hold `access_token`, else {error: "Google sign-in failed: <reason>"}
  // (or "Google sign-in failed." without a reason), in the current language.
  static json result(std::string_view text);
  // Whether a loopback query is an answer at all (and not, say, a browser asking for an icon).
  static bool is_answer(std::string_view query);

  // Percent-encoding of every byte outside the unreserved set (RFC 3986).
  static std::string percent_encode(std::string_view text);
  // "%xx" escapes decoded; a broken escape is kept as it stands.
  static std::string percent_decode(std::string_view text);

  // Compares two secrets in time that depends only on their lengths.
  static bool same_secret(std::string_view a, std::string_view b);

  // The small UTF-8 page the browser shows once the answer reached the game.
  static std::string confirmation_page();
  // The page for an answer that does not belong to the attempt in progress.
  static std::string refused_page();
};

}  // namespace torlune::backend
