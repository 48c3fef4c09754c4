#pragma once
// The game's own Thai words that a wrapped line must keep whole. ICU's Thai dictionary cuts many of
// them: compounds it does not list ("ผู้|เล่น", "ความ|เสีย|หาย") and the loanwords and names the
// game spells in Thai, which it misreads together with their neighbours ("ออก|จา|กกิ|ลด์" for
// "ออกจากกิลด์"). The list lives in thai_words.cpp: add a word there when a label wraps inside it.
#include <cstddef>
#include <string_view>
#include <vector>

namespace torlune::render {

struct ThaiWord {
    size_t begin = 0, end = 0;  // UTF-8 bytes of the text
    bool operator==(const ThaiWord&) const = default;
};

// Where the list's words stand in `text`, left to right and not overlapping; at each place the
// longest word wins. A word counts only where it starts and ends a syllable: not after a leading
// vowel ("เ" of "เกิลด์"), not before a vowel, mark or silent letter that would finish its last
// syllable ("ไอเทมส์").
std::vector<ThaiWord> find_thai_words(std::string_view text);

// The Thai code point (U+0E01..U+0E5B) that starts at byte `at`, or 0 for anything else. Thai is
// three UTF-8 bytes, E0 B8..B9 xx.
inline char32_t thai_at(std::string_view text, size_t at) {
    if (at + 2 >= text.size() || static_cast<unsigned char>(text[at]) != 0xE0) return 0;
    const auto b1 = static_cast<unsigned char>(text[at + 1]), b2 = static_cast<unsigned char>(text[at + 2]);
    if (b1 != 0xB8 && b1 != 0xB9) return 0;
    const char32_t cp = 0x0E00 + ((b1 - 0xB8u) << 6) + (b2 & 0x3Fu);
    return cp >= 0x0E01 && cp <= 0x0E5B ? cp : 0;
}

}  // namespace torlune::render
