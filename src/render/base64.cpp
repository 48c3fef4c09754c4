#include "render/base64.hpp"

#include <algorithm>

#include "platform/crypto.hpp"

namespace torlune::render {

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  return platform::Crypto::base64_encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != '\n' && c != '\r' && c != ' ' && c != '\t') clean.push_back(c);
  if (clean.empty()) return std::vector<std::uint8_t>{};
  if (clean.size() % 4 != 0) return std::nullopt;
  // Padding: at most two '=' and only at the very end.
  size_t pad_from = clean.find('=');
  if (pad_from != std::string::npos &&
      (pad_from + 2 < clean.size() || clean.find_first_not_of('=', pad_from) != std::string::npos))
    return std::nullopt;
  for (size_t i = 0; i < std::min(pad_from, clean.size()); ++i) {
    char c = clean[i];
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!ok) return std::nullopt;
  }
  // The text is strict padded base64 by now; the platform's decoder does the rest.
  auto bytes = platform::Crypto::base64_decode(clean);
  if (!bytes) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace torlune::render
