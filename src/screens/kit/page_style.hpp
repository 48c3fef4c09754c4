#pragma once
// The look the hero page, the items and forge pages, the shops and the market share: the page
// inks, the navy rule that turns the dark brown fills blue, flat boxes, plate and tab buttons,
// flat buttons, the wood scroll bar and labels fitted to a width. Nothing here reads a page's
// state, so any page calls them the same way.
//
//   column->add_child(kit::label(Lang::t("Gear", "อุปกรณ์"), 18, kit::GOLD));
//   panel->add_theme_stylebox_override("panel", kit::box(fill, edge, 10, 2));
#include <memory>
#include <string>

#include "engine/math.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::data {
struct HeroEntry;
}  // namespace torlune::data

namespace torlune::screens::kit {

using Color = engine::Color;
using Vec2 = engine::Vec2;

inline constexpr Color INK{0.04f, 0.03f, 0.02f, 0.92f};  // text outlines
inline constexpr Color GOLD{1.0f, 0.82f, 0.35f};
inline constexpr Color CREAM{0.97f, 0.93f, 0.8f};
// The pages' dark brown fills and edges are drawn in navy (see `navy`).
inline constexpr bool NAVY_THEME = true;
// The painted panel frame; while it is not shipped, panels take a drawn box.
inline constexpr const char* PANEL_FRAME = "ui/hero_page/panel_frame.png";

// A label that ignores the pointer, outlined in INK.
std::unique_ptr<ui::Label> label(const std::string& text, int size, Color color = CREAM, int outline = 4);
bool has_frame_art();
// The painted frame when shipped, else a drawn brown box (navy under the navy rule).
ui::StyleBoxPtr frame_style();
// A dark, saturated warm colour moved to the navy of the same depth; every other colour as given.
Color navy(Color c);
// A flat anti-aliased box; the fill and a dark border follow the navy rule, a light border stays.
std::shared_ptr<ui::StyleBoxFlat> box(Color fill, Color border, float radius, float width);
// The catalogue entry of a hero; null for an unknown id.
const data::HeroEntry* hero_info(const std::string& hero_id);
void style_scroll(ui::ScrollContainer* scroll);
// Sets `base_size`, then shrinks the text to fit `max_width`, never below `min_size`.
void fit_label(ui::Label* label, float max_width, int base_size, int min_size);
// The UI kit's primary or secondary plate at a fixed size.
std::unique_ptr<ui::Button> plate_button(const std::string& text, Vec2 size, int font_size, bool primary);
// A tab of 96 x 50 on the primary plate when active, else the secondary one; with `fit_width`
// the text shrinks to fit it.
std::unique_ptr<ui::Button> tab_button(const std::string& text, bool active, float fit_width = 0);
// A flat text button with the pointing hand and no focus.
std::unique_ptr<ui::Button> flat_button(const std::string& text, Vec2 size, int font_size = 18);

}  // namespace torlune::screens::kit
