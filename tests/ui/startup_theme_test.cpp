// The built-in look's font is the font library's default, opened only when first asked for; a
// font the app sets before that is the one every control gets.
#include <gtest/gtest.h>

#include "render/text/font.hpp"
#include "render/text/font_face.hpp"
#include "render/text/font_library.hpp"
#include "ui/label.hpp"
#include "ui/theme.hpp"
#include "ui/ui_harness.hpp"

namespace torlune::ui {
namespace {

// Loads the face from its file instead of asking the library for its default font. The tests
// compare shared pointers, so they check which font object comes back, not how it looks.
std::shared_ptr<render::Font> own_font() {
  return render::Font::make({render::FontFace::from_file(render::FontLibrary::asset_root() /
                                                         render::FontLibrary::NOTO_SANS_THAI)});
}

TEST(ThemeFont, TheBuiltInLookGivesTheLibraryFontUnlessOneWasSetFirst) {
  const auto untouched = Theme::make_default();
  EXPECT_EQ(untouched->default_font(), render::FontLibrary::default_font());

  const auto font = own_font();
  const auto replaced = Theme::make_default();
  replaced->set_default_font(font);
  EXPECT_EQ(replaced->default_font(), font) << "set before the first ask";
  // Asked twice because the first ask is when the library font would be opened; it must not
  // replace the one already set.
  EXPECT_EQ(replaced->default_font(), font) << "and still after it";

  const auto later = Theme::make_default();
  ASSERT_TRUE(later->default_font());
  later->set_default_font(font);
  EXPECT_EQ(later->default_font(), font) << "set after the library font was opened";
  // Null counts as a choice here. A theme that was never given a font falls back to the library's,
  // but one set to null must not.
  later->set_default_font(nullptr);
  EXPECT_EQ(later->default_font(), nullptr) << "cleared on purpose stays cleared";
}

TEST(ThemeFont, AControlUnderTheDefaultThemeUsesTheFontTheAppSet) {
  // The default theme is shared by the whole process, so it is kept here and put back at the end
  // for the tests that follow.
  const auto saved = Theme::default_theme();
  auto theme = Theme::make_default();
  const auto font = own_font();
  theme->set_default_font(font);
  Theme::set_default_theme(theme);
  {
    // The inner block destroys the harness and its label before the old theme returns.
    test::UiHarness h;
    auto* label = h.make<Label>("L");
    EXPECT_EQ(label->font(), font);
  }
  Theme::set_default_theme(saved);
}

}  // namespace
}  // namespace torlune::ui
