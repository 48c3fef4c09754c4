// Thai marks must stack (tone marks above upper vowels, above below-vowels, beside tall tails).
// The reference image was rendered once, checked by eye and committed; a fault in shaping, fallback
// or atlas placement moves pixels far beyond the tolerance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "render/text/markup.hpp"
#include "render/text/text_layout.hpp"
#include "render/text/text_quads.hpp"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace torlune::render {
namespace {

constexpr int W = 520, H = 190;

std::vector<std::uint8_t> render_sample() {
    std::vector<std::uint8_t> px(static_cast<size_t>(W) * H * 4, 0);
    for (size_t i = 0; i < px.size(); i += 4) {  // opaque dark blue ground
        px[i] = 20;
        px[i + 1] = 24;
        px[i + 2] = 48;
        px[i + 3] = 255;
    }
    TextStyle thai;
    thai.size = 44;
    thai.color = {1, 0.95f, 0.9f, 1};
    auto a = layout_text("ที่ นี้ ป็ ชั้ ผู้ น้ำ", thai, {});
    blit_text_quads(text_quads(a, 12, 6), px.data(), W, H, W * 4);

    auto spans = parse_markup("Stage [b]12[/b] [color=#ffd700]Gold[/color] [i]x3[/i]", {nullptr, 26});
    for (auto& s : spans) {
        s.style.outline_size = 4;
        s.style.outline_color = {0.02f, 0.02f, 0.1f, 1};
    }
    auto b = layout_text(spans, {});
    TextDrawOptions shadow;
    shadow.shadow_color = {0, 0, 0, 0.6f};
    shadow.shadow_x = 2;
    shadow.shadow_y = 2;
    blit_text_quads(text_quads(b, 12, 90, shadow), px.data(), W, H, W * 4);

    TextStyle mixed;
    mixed.size = 24;
    auto c = layout_text("Score: 100 คะแนน ปั้น (OK)", mixed, {});
    blit_text_quads(text_quads(c, 12, 140), px.data(), W, H, W * 4);
    return px;
}

std::filesystem::path artifacts() {
    const char* env = std::getenv("TORLUNE_TEST_ARTIFACTS");
    std::filesystem::path dir = env && *env ? env : std::filesystem::temp_directory_path() / "torlune_artifacts";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(TextGolden, ThaiMarksStackAndLatinUsesItsOwnFace) {
    const auto px = render_sample();
    const auto out = artifacts() / "text_thai_marks.png";
    ASSERT_TRUE(stbi_write_png(out.string().c_str(), W, H, 4, px.data(), W * 4));

    const std::string golden = std::string(TORLUNE_TEST_DATA) + "/render/text_thai_marks.png";
    int gw = 0, gh = 0, gn = 0;
    stbi_uc* ref = stbi_load(golden.c_str(), &gw, &gh, &gn, 4);
    ASSERT_NE(ref, nullptr) << "missing reference " << golden << "; the render is in " << out;
    ASSERT_EQ(gw, W);
    ASSERT_EQ(gh, H);
    int worst = 0;
    size_t off = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        const int d = std::abs(int(px[i]) - int(ref[i]));
        worst = std::max(worst, d);
        if (d > 8) ++off;
    }
    stbi_image_free(ref);
    // A few anti-aliased edge pixels may differ between FreeType builds; misplaced marks differ by
    // hundreds of pixels.
    EXPECT_LE(off, 40u) << "worst channel difference " << worst << "; the render is in " << out;
}

}  // namespace
}  // namespace torlune::render
