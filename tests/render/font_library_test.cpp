/*
 * Puts a counting reader into FontLibrary's static state, then checks by returned pointers and
 * reads per path which requests reach it and which reuse an earlier result.
 */
#include "render/text/font_library.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace torlune::render {
namespace {

struct FontLibraryTest : ::testing::Test {
    // The reader holds references to the test body's locals, so it must not outlive the test; this
    // also runs after a failed ASSERT.
    void TearDown() override { FontLibrary::set_reader(nullptr); }
};

TEST_F(FontLibraryTest, LoadsOnceRemembersMissesAndRefusesPathsOutsideTheAssets) {
    std::ifstream in(FontLibrary::asset_root() / FontLibrary::NOTO_SANS, std::ios::binary);
    const std::vector<unsigned char> noto{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(noto.empty());
    std::map<std::string, int> reads;
    FontLibrary::set_reader([&](const std::string& path) -> std::optional<std::vector<unsigned char>> {
        ++reads[path];
        if (path == "packs/latin.ttf") return noto;
        if (path == "broken.ttf") return std::vector<unsigned char>(100, 7);
        return std::nullopt;
    });
    auto a = FontLibrary::face("packs/latin.ttf");
    ASSERT_TRUE(a);
    EXPECT_EQ(FontLibrary::face("packs/latin.ttf"), a);
    EXPECT_TRUE(a->has_glyph(U'A'));
    // The second pass asks again for paths that already failed; their counts must stay at 1.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(FontLibrary::face("missing.ttf", false), nullptr);
        EXPECT_EQ(FontLibrary::face("broken.ttf"), nullptr);
        for (const char* bad : {"../secret.ttf", "/etc/fonts/x.ttf", "fonts/../../x.ttf", ""}) {
            EXPECT_EQ(FontLibrary::face(bad), nullptr) << bad;
        }
    }
    // Comparing the whole map also proves that no refused path reached the reader, since
    // ++reads[path] would have added a key.
    EXPECT_EQ(reads, (std::map<std::string, int>{{"packs/latin.ttf", 1}, {"missing.ttf", 1}, {"broken.ttf", 1}}));
}

}  // namespace
}  // namespace torlune::render
