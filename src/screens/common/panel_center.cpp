/*
 * Ties all four edges to the layer's centre: a 540 by 340 panel gets offsets of 270 sideways and
 * 170 up and down.
 */
#include "screens/common/panel_center.hpp"

namespace torlune::screens {

void center_panel(ui::Control* panel, float width, float height) {
  for (int s = 0; s < 4; ++s) panel->set_anchor(ui::Side(s), 0.5f);
  panel->set_offset(ui::SIDE_LEFT, -width / 2);
  panel->set_offset(ui::SIDE_RIGHT, width / 2);
  panel->set_offset(ui::SIDE_TOP, -height / 2);
  panel->set_offset(ui::SIDE_BOTTOM, height / 2);
}

}  // namespace torlune::screens
