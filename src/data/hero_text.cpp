#include "data/hero_text.hpp"

#include <unordered_map>

namespace torlune::data {
namespace {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Far above every catalogue text in both languages.
constexpr std::size_t INTERNED_LIMIT = 4096;

}  // namespace

HeroText HeroText::interned(std::string_view text) {
  if (text.empty()) return {};
  // Never destroyed, like the texts it holds: records may be dropped while the program ends.
  static auto& kept = *new std::unordered_map<std::string, HeroText, TextHash, std::equal_to<>>;
  if (auto it = kept.find(text); it != kept.end()) return it->second;
  if (kept.size() >= INTERNED_LIMIT) return HeroText(text);
  return kept.emplace(std::string(text), permanent(text)).first->second;
}

}  // namespace torlune::data
