#pragma once
// Two-language player texts. Every text the player sees is a pair {en, th}; `tr` picks the one
// of the player's language. This is the one place the rule classes ask for the language, so it
// can be pointed at the settings-backed language service once that exists.
#include <string>
#include <string_view>

namespace torlune::data {

struct TextPair {
  std::string_view en;
  std::string_view th;
};

// True unless the language was set to "en" (Thai is the default).
bool is_thai();
// Sets the language code ("th" or "en"; anything but "en" counts as Thai).
void set_language(std::string_view code);

std::string tr(std::string_view en, std::string_view th);
inline std::string tr(const TextPair& pair) { return tr(pair.en, pair.th); }

}  // namespace torlune::data
