// Text through the GL back end: atlas pages as textures, stacked Thai marks, outline and shadow.
// The golden was rendered once and checked by eye (marks above vowels, tone marks above the
// below-vowel of ผู้, mai tho above the nikhahit of น้ำ, the marks of ป็ clear of its tail).
#include <gtest/gtest.h>

#include "render/gl_fixture.hpp"
#include "render/golden.hpp"
#include "render/text/markup.hpp"
#include "render/text/text_canvas.hpp"

namespace torlune::render {
namespace {

using test::GlTest;
using test::match_golden;

TEST_F(GlTest, ThaiMarksStackAndOutlinedEnglishCastsAShadow) {
    begin(Color::rgba8(96, 120, 160));
    TextStyle thai;
    thai.size = 30;
    thai.color = Color(1, 0.95f, 0.9f);
    draw_text(gl(), layout_text("ที่ นี้ ป็ ชั้ ผู้ น้ำ", thai, {}), {8, 4});

    TextStyle en;
    en.size = 22;
    en.outline_size = 3;
    en.outline_color = Color(0.02f, 0.02f, 0.1f, 0.95f);
    TextDrawOptions shadow;
    shadow.shadow_color = Color(0, 0, 0, 0.7f);
    shadow.shadow_x = 2;
    shadow.shadow_y = 2;
    draw_text(gl(), layout_text(parse_markup("[b]Stage 12[/b] [color=#ffd700]Gold[/color]", en), {}), {8, 70},
              shadow);

    TextStyle wrap;
    wrap.size = 18;
    draw_text(gl(), layout_text("สวัสดีครับผู้เล่นยินดีต้อนรับสู่เกม", wrap, {160, 0, WrapMode::Word, HAlign::Center}),
              {8, 112});
    EXPECT_EQ(match_golden(finish(), "text_thai_marks_gl", 8), "");
}

}  // namespace
}  // namespace torlune::render
