/*
 * Paints the theme's box and leaves child layout alone.
 */
#include "ui/panel.hpp"

namespace torlune::ui {

void Panel::_draw(render::Canvas& canvas) { get_theme_stylebox("panel")->draw(canvas, get_item_rect()); }

}  // namespace torlune::ui
