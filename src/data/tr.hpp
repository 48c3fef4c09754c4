#pragma once
// Two-language player texts. Every text the player sees is a pair {en, th}; `tr` picks the one
// of the player's language (the `language` setting, through services::Lang).
#include <string>
#include <string_view>

namespace torlune::data {

struct TextPair {
  std::string_view en;
  std::string_view th;
};

// True when the language code is "th" (the default).
bool is_thai();
// Pins the language code for tools and tests ("th" or "en").
void set_language(std::string_view code);

std::string tr(std::string_view en, std::string_view th);
inline std::string tr(const TextPair& pair) { return tr(pair.en, pair.th); }

}  // namespace torlune::data
