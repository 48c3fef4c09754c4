// Thai marks must stack (tone marks above upper vowels, above below-vowels, beside tall tails).
// The reference image was rendered once, checked by eye and committed; a fault in shaping, fallback
// or atlas placement moves pixels far beyond the tolerance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/golden.hpp"
#include "render/image.hpp"
#include "render/text/markup.hpp"
#include "render/text/text_layout.hpp"
#include "render/text/text_quads.hpp"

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
        s.style.outline_size = 2;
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

TEST(TextGolden, ThaiMarksStackAndLatinUsesItsOwnFace) {
    const auto px = render_sample();
    auto img = Image::from_rgba(W, H, px);
    ASSERT_TRUE(img);
    // A few anti-aliased edge pixels may differ between FreeType builds; misplaced marks differ by
    // hundreds of pixels.
    EXPECT_EQ(test::match_golden(*img, "text_thai_marks_cpu", 8), "");
}

}  // namespace
}  // namespace torlune::render
