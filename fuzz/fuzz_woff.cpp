// Font files may come from downloaded content packs: WOFF unpacking and face loading must refuse
// anything malformed without reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "render/text/font_face.hpp"
#include "render/text/woff_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace torlune::render;
    std::span<const unsigned char> bytes(data, size);
    (void)woff_to_sfnt(bytes);
    auto face = FontFace::from_memory(std::vector<unsigned char>(data, data + size), "fuzz");
    if (face) (void)face->has_glyph(U'A');
    return 0;
}
