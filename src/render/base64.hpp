#pragma once
// Standard base64 (RFC 4648 alphabet, padded), strict about padding.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torlune::render {

std::string base64_encode(std::span<const std::uint8_t> bytes);
// nullopt when the text is not valid base64. Surrounding whitespace and line breaks are ignored.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace torlune::render
