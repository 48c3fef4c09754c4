#pragma once
// Small controls the arena page, the compact arena window and the guild share: flat framed
// boxes, clipped text lines, kit buttons whose text is fitted to their width, the hero tile of a
// line-up; and the arena's leagues.
#include <array>
#include <memory>
#include <string>

#include "data/hero_loadout.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens::modes::arena_parts {

// The arena's leagues, highest first; a rating belongs to the first row whose minimum it reaches.
struct League {
  int minimum;
  const char* en;
  const char* th;
};
inline constexpr std::array<League, 5> LEAGUES{{{1800, "Legend", "เลเจนด์"},
                                                {1500, "Platinum", "แพลตตินัม"},
                                                {1200, "Gold", "โกลด์"},
                                                {900, "Silver", "ซิลเวอร์"},
                                                {0, "Bronze", "บรอนซ์"}}};

using engine::Color;
using engine::Vec2;

// A filled box with a border, round corners and even content margins.
std::shared_ptr<ui::StyleBoxFlat> flat_box(Color fill, Color border, float radius, float margin, int border_width = 1);
// A one-line label, centred vertically, clipping what does not fit.
ui::Label* text_line(ui::Control* parent, const std::string& text, const std::string& name, int size, Color color,
                     ui::HAlign align = ui::HAlign::Left);
// A primary or secondary kit button of at least `size`, its text shrunk to fit.
ui::Button* kit_button(ui::Control* parent, const std::string& text, const std::string& name, Vec2 size, bool primary,
                       int font_size);
// A gold-framed square with the hero's portrait (its initial while no portrait ships). Only a
// catalogued hero reaches a picture. `level_corner`: the level in the top left corner and the
// hero's name as tooltip; otherwise the level is the tooltip.
std::unique_ptr<ui::Control> hero_tile(const data::HeroLoadout& hero, float side, bool level_corner);

}  // namespace torlune::screens::modes::arena_parts
