// Rich-text markup from any source must parse and lay out without crashing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/text/markup.hpp"
#include "render/text/text_layout.hpp"

// Parses the bytes as markup, lays out the spans, then parses the escaped bytes too; no result is
// compared with an expected one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace torlune::render;
    if (size > 4096) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto spans = parse_markup(text);
    LayoutOptions o;
    o.width = 120;
    // The input's length picks the wrap mode: 5 bytes give WordSmart, 4 give Arbitrary.
    o.wrap = size % 2 ? WrapMode::WordSmart : WrapMode::Arbitrary;
    o.max_lines = 3;
    o.ellipsis = true;
    auto l = layout_text(spans, o);
    (void)l.cut_offset(size / 3);
    (void)parse_markup(escape_markup(text));
    return 0;
}
