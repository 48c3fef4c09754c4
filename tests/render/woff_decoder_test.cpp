/*
 * Checks that a WOFF font unpacks into a plain sfnt font which can be loaded, and that damaged
 * input is refused. One sample file feeds both tests: the first follows it from raw bytes through
 * woff_to_sfnt to a face with Thai glyphs, the second spoils a fresh copy for each case. Every
 * damaged copy goes to the decoder and to FontFace::from_memory, because faces accept WOFF bytes
 * directly and must refuse them too.
 */
#include "render/text/woff_decoder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "render/text/font_face.hpp"
#include "render/text/font_library.hpp"

namespace torlune::render {
namespace {

std::vector<unsigned char> read(const std::string& rel) {
    std::ifstream in(FontLibrary::asset_root() / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Font files store numbers high byte first: i = 0 shifts by 24, so 0x7fffffff is written as 7f ff
// ff ff.
void put32(std::vector<unsigned char>& d, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

std::uint32_t get32(const std::vector<unsigned char>& d, size_t at) {
    return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) | d[at + 3];
}

const char* KANIT_THAI = "fonts/Kanit/kanit-thai-400-normal.woff";

TEST(WoffDecoder, UnpacksToAFontThatShapesThai) {
    const auto woff = read(KANIT_THAI);
    ASSERT_TRUE(is_woff(woff));
    auto sfnt = woff_to_sfnt(woff);
    ASSERT_TRUE(sfnt);
    EXPECT_FALSE(is_woff(*sfnt));
    auto face = FontFace::from_memory(*sfnt, "kanit");
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->has_glyph(U'ก'));
    EXPECT_TRUE(face->has_glyph(U'\u0E49'));  // mai tho
    EXPECT_TRUE(FontFace::from_memory(woff, "kanit-woff")) << "faces take WOFF bytes directly";
}

TEST(WoffDecoder, RefusesBrokenFilesWithoutReadingPastThem) {
    const auto good = read(KANIT_THAI);
    // An unreadable file comes back empty and stops here. The size also keeps the fixed positions
    // below in range and makes resize(60) a cut, not a growth.
    ASSERT_GT(good.size(), 200u);
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    // The header takes 44 bytes and each directory entry 20, with the offset at +4, the compressed
    // length at +8 and the original length at +12. So 30 bytes end in the header and 60 in the
    // first entry.
    const std::vector<Case> cases = {
        {"cut inside the header", [](auto& d) { d.resize(30); }},
        {"cut inside the table directory", [](auto& d) { d.resize(60); }},
        {"cut inside the table data", [](auto& d) { d.resize(d.size() / 2); }},
        {"no tables", [](auto& d) { d[12] = d[13] = 0; }},
        {"table offset beyond the end", [](auto& d) { put32(d, 44 + 4, 0x7fffffff); }},
        {"compressed longer than the original", [](auto& d) { put32(d, 44 + 8, 0xffffffff); }},
        {"original size huge", [](auto& d) { put32(d, 44 + 12, 0xfffffff0); }},
        {"corrupt compressed data", [](auto& d) {
             // The first compressed table's zlib stream gets scrambled.
             const size_t n = get32(d, 12) >> 16;
             for (size_t e = 44; e < 44 + 20 * n; e += 20) {
                 // Equal lengths mean a table stored uncompressed, so a smaller first length marks
                 // a zlib stream.
                 if (get32(d, e + 8) < get32(d, e + 12)) {
                     for (size_t i = get32(d, e + 4); i < get32(d, e + 4) + 8; ++i) d[i] ^= 0x5a;
                     return;
                 }
             }
             FAIL() << "the sample has no compressed table";
         }},
    };
    for (const auto& c : cases) {
        auto d = good;
        c.damage(d);
        EXPECT_FALSE(woff_to_sfnt(d)) << c.what;
        EXPECT_FALSE(FontFace::from_memory(d, "broken")) << c.what;
    }
    EXPECT_FALSE(woff_to_sfnt(std::vector<unsigned char>{'w', 'O', 'F', 'F'}));
    EXPECT_FALSE(FontFace::from_memory({1, 2, 3}, "junk"));
}

}  // namespace
}  // namespace torlune::render
