#pragma once
// The backend's player texts come in English and Thai. The choice of language belongs to the
// services layer's `Lang`; the app hands the backend a way to ask it (`set_is_thai`). Until it
// does, texts are English.
#include <functional>
#include <string>
#include <string_view>

namespace torlune::backend {

class UiText {
 public:
  static void set_is_thai(std::function<bool()> is_thai);
  static bool is_thai();
  // The text of the current language.
  static std::string t(std::string_view en, std::string_view th);
  // Both forms hold one "%d".
  static std::string t_code(std::string_view en, std::string_view th, long long value);
};

}  // namespace torlune::backend
