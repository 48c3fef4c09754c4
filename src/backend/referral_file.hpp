#pragma once
// The invitation code waiting to be bound: `referral.cfg`, section `ref`, key `pending`. Its
// presence means a code is waiting; it outlives runs until a bind attempt is answered.
#include <optional>
#include <string>
#include <string_view>

namespace torlune::backend {

class ReferralFile {
 public:
  static constexpr const char* FILE_NAME = "referral.cfg";
  static constexpr const char* SECTION = "ref";
  static constexpr const char* KEY = "pending";
  static constexpr std::size_t MAX_CODE = 24;

  // The pending code, as clean() leaves it; empty when there is none or the stored one is not a
  // code clean() would give.
  static std::string read();
  static bool write(const std::string& code);
  static void remove();
  // A code as the page address gives it: trimmed and upper-cased; nullopt when empty or longer
  // than 24 characters.
  static std::optional<std::string> clean(std::string_view raw);
};

}  // namespace torlune::backend
