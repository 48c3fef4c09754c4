#pragma once
// WOFF 1.0 font files (zlib-compressed OpenType tables) back to plain OpenType bytes, which both
// FreeType and HarfBuzz read. Malformed files give nothing; no offset is trusted unchecked.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace torlune::render {

bool is_woff(std::span<const unsigned char> data);
std::optional<std::vector<unsigned char>> woff_to_sfnt(std::span<const unsigned char> data);

}  // namespace torlune::render
