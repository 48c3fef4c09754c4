// The game's fonts for the controls while the scope lives: font roles resolve to the UI faces and
// the default theme's font is the body face, as the game sets them at start. Both are put back
// when it ends, so later cases in the same process draw with the fonts they expect.
#pragma once

#include <string_view>

#include "services/ui_fonts.hpp"
#include "ui/control.hpp"
#include "ui/theme.hpp"

namespace torlune::test {

class GameFontsScope {
 public:
  GameFontsScope() : _default_font(ui::Theme::default_theme()->default_font()) {
    ui::set_font_role_resolver([](std::string_view role) { return services::UIFonts::role(role); });
    ui::Theme::default_theme()->set_default_font(services::UIFonts::body());
  }
  ~GameFontsScope() {
    ui::set_font_role_resolver(nullptr);
    ui::Theme::default_theme()->set_default_font(_default_font);
  }
  GameFontsScope(const GameFontsScope&) = delete;
  GameFontsScope& operator=(const GameFontsScope&) = delete;

 private:
  ui::Theme::FontPtr _default_font;
};

}  // namespace torlune::test
