#pragma once
// The texts that every account form shares (the sign-in form, the password dialogs and the link
// e-mail dialog), in the current language, and the filling of their "%s" places.
#include <string>

namespace torlune::screens {

class AccountTexts {
 public:
  AccountTexts() = delete;

  static std::string valid_email();
  static std::string short_password();
  static std::string mismatch();
  static std::string sending();
  static std::string email_placeholder();
  static std::string password_placeholder();
  // The first "%s" of `pattern` replaced by `value`.
  static std::string fill(std::string pattern, const std::string& value);
};

}  // namespace torlune::screens
