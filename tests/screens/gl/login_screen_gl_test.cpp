// The sign-in screen through the GL back end on its plain backdrop, in English and in Thai: the
// first view (Google, the e-mail toggle, guest, forgotten password and Back) and the unfolded
// e-mail form. Each picture is written to $TORLUNE_TEST_ARTIFACTS to be looked at.
#include <gtest/gtest.h>

#include "../signin_fixture.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/screen_gl_test.hpp"
#include "ui/ui_gl.hpp"

namespace {

using namespace torlune;
using screens::LoginScreen;
using services::Lang;

constexpr int W = 1152, H = 648;

struct LoginGl : test::ScreenGlTest {
  // The font roles as the game resolves them.
};

render::Rgba8 at(const render::Image& img, engine::Vec2 p) { return img.pixel(int(p.x), int(p.y)); }

TEST_F(LoginGl, ChoiceAndEmailViewsInBothLanguages) {
  if (!open_window(W, H)) return;
  for (const std::string lang : {"en", "th"}) {
    SCOPED_TRACE(lang);
    test::SignInFixture f;
    Lang::set_source([lang] { return lang; });
    f.open();
    f.h.advance(1.0);  // past the entrance
    f.h.frames(2);
    LoginScreen* s = f.screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->google_button()->text(), lang == "en" ? "Continue with Google" : "ดำเนินการต่อด้วย Google");

    const render::Image choice = render(f.h.tree);
    save_artifact(choice, "login_choice_" + lang + ".png");
    // The light Google look: a white plate left of the glyph; the title backdrop far left.
    const engine::Rect2 g = s->google_button()->global_rect();
    const render::Rgba8 plate = at(choice, {g.position.x + 12, g.position.y + g.size.y * 0.5f});
    EXPECT_GT(plate.r, 235);
    EXPECT_GT(plate.b, 235);
    const render::Rgba8 sky = at(choice, {20, 20});
    EXPECT_GT(int(sky.r) + sky.g + sky.b, 60) << "the backdrop is drawn, not the clear colour";

    f.click(s->email_toggle());
    f.h.frames(2);
    const render::Image form = render(f.h.tree);
    save_artifact(form, "login_email_" + lang + ".png");
    EXPECT_TRUE(s->form_card()->is_visible());
  }
}

}  // namespace
