#pragma once
// The painted tab plates of the guild window and the world boss window: a rounded navy plate at
// rest, a lighter one under the pointer and a gold one for the chosen tab, painted once per kind
// for the run; and the digit grouping both windows write their numbers with.
//
//   kit::style_tab(button, mode == "members");
//   kit::commas(1200000)   // "1,200,000"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/button.hpp"
#include "ui/style_box.hpp"

namespace torlune::screens::kit {

// The tab plate for "on", "hover" or any other kind (at rest); one object per kind for the run.
std::shared_ptr<ui::StyleBox> tab_style(const std::string& kind);
// How many plates were painted this run (each kind once).
int tab_plates_painted();
// The RGBA pixels of a plate kind, 96 x 88.
std::vector<std::uint8_t> paint_plate(const std::string& kind);
// Styles `button` as a tab, chosen or not (font, plates, inks, no focus frame).
void style_tab(ui::Button* button, bool chosen);
// Decimal digits with a comma before every third digit from the right, the sign kept.
std::string commas(long long value);

}  // namespace torlune::screens::kit
