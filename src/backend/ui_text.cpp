/*
 * Picks the English or Thai text by asking one shared function, which set_is_thai replaces.
 */
#include "backend/ui_text.hpp"

namespace torlune::backend {
namespace {
std::function<bool()>& thai_source() {
  static std::function<bool()> fn;
  return fn;
}
}  // namespace

void UiText::set_is_thai(std::function<bool()> is_thai) { thai_source() = std::move(is_thai); }

// Calling an empty std::function throws, so it is tested first.
bool UiText::is_thai() { return thai_source() && thai_source()(); }

std::string UiText::t(std::string_view en, std::string_view th) { return std::string(is_thai() ? th : en); }

std::string UiText::t_code(std::string_view en, std::string_view th, long long value) {
  std::string s = t(en, th);
  // Only the first "%d" is replaced; a text without one stays unchanged.
  if (auto at = s.find("%d"); at != std::string::npos) s.replace(at, 2, std::to_string(value));
  return s;
}

}  // namespace torlune::backend
