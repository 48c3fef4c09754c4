#pragma once
// A GL test of whole screens: the UI's font roles resolve to the game's fonts while it runs, and
// the language source is put back afterwards (a test may switch it to Thai).
//
//   struct MyScreenGl : torlune::test::ScreenGlTest {};
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/control.hpp"
#include "ui_gl.hpp"

namespace torlune::test {

class ScreenGlTest : public UiGlTest {
 protected:
  void SetUp() override {
    ui::set_font_role_resolver([](std::string_view role) { return services::UIFonts::role(role); });
  }
  void TearDown() override {
    ui::set_font_role_resolver(nullptr);
    services::Lang::set_source(nullptr);
    UiGlTest::TearDown();
  }
};

}  // namespace torlune::test
