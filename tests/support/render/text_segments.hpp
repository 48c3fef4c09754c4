#pragma once
// The segments a text is cut into, for readable tests of line breaking and layout.
#include <string>
#include <vector>

#include "render/text/text_layout.hpp"

namespace torlune::test {

// The text between successive byte offsets (an offset of 0 cuts nothing).
std::vector<std::string> text_segments(const std::string& text, const std::vector<size_t>& cuts);

// The text of each laid-out line.
std::vector<std::string> line_texts(const render::TextLayout& layout);

}  // namespace torlune::test
