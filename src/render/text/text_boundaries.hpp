#pragma once
// Where text may be cut: grapheme clusters (caret stops, backspace, visible-character cuts) and line
// break opportunities (ICU's line breaker, which carries a Thai dictionary: Thai has no spaces between
// words). All offsets are UTF-8 byte offsets into the string passed in.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torlune::render {

// Byte offsets of every grapheme-cluster boundary, from 0 to text.size() inclusive.
std::vector<size_t> grapheme_boundaries(std::string_view text);

// Byte offsets where a line may start, in increasing order, not including 0 but including
// text.size() when the text is not empty. A break before offset o means the line ends at o.
// Mandatory breaks (line feeds) are included too. ICU's breaks, mended for Thai: the game's own
// words stay whole (thai_words.hpp) and no line starts where may_start_line says no.
std::vector<size_t> line_break_offsets(std::string_view text);

// False where a Thai line cannot begin although a grapheme cluster does: after a leading vowel
// (เ แ โ ใ ไ), and before ะ า ำ ๅ, ๆ or ฯ. True everywhere else, and at a line feed's end.
bool may_start_line(std::string_view text, size_t offset);

// The next caret stop after `offset` (text.size() at the end), and the previous one before it
// (0 at the start). An offset inside a cluster snaps to that cluster's end or start.
size_t next_caret_stop(std::string_view text, size_t offset);
size_t prev_caret_stop(std::string_view text, size_t offset);

// Number of grapheme clusters ("น้ำปั้น" has 7 code points and 3 clusters).
size_t grapheme_count(std::string_view text);
// The first `count` grapheme clusters.
std::string grapheme_left(std::string_view text, size_t count);
// Removes the last grapheme cluster (backspace).
std::string erase_last_grapheme(std::string_view text);

}  // namespace torlune::render
