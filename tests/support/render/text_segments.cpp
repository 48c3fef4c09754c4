/*
 * Cuts strings at byte offsets into pieces that tests can compare directly.
 */
#include "render/text_segments.hpp"

namespace torlune::test {

std::vector<std::string> text_segments(const std::string& text, const std::vector<size_t>& cuts) {
    std::vector<std::string> out;
    size_t prev = 0;
    // Offsets must ascend, and text after the last one is dropped: "abcd" with 0, 2, 4 gives "ab"
    // and "cd".
    for (size_t c : cuts) {
        if (c == 0) continue;
        out.push_back(text.substr(prev, c - prev));
        prev = c;
    }
    return out;
}

std::vector<std::string> line_texts(const render::TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) out.push_back(layout.text.substr(line.begin, line.end - line.begin));
    return out;
}

}  // namespace torlune::test
