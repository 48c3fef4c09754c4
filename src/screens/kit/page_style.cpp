/*
 * Builds the labels, boxes and buttons of the shared page look, mostly by setting up controls and
 * handing their plates and fitting to UIKit. Fills, and borders that are dark enough, pass through
 * the navy rule, which works in hue, saturation and value, so callers may go on giving brown
 * colours. The functions keep no state, and the factories hand ownership of each new control to
 * the caller.
 */
#include "screens/kit/page_style.hpp"

#include <algorithm>
#include <cmath>

#include "data/team_roster.hpp"
#include "screens/kit/hero_controls.hpp"
#include "services/ui_fonts.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::kit {

using ui_kit::UIKit;

std::unique_ptr<ui::Label> label(const std::string& text, int size, Color color, int outline) {
  auto l = std::make_unique<ui::Label>(text);
  l->set_font_size(size);
  l->set_font_color(color);
  l->set_outline(outline, INK);
  l->set_mouse_filter(ui::MouseFilter::Ignore);
  return l;
}

bool has_frame_art() { return heroes::picture(PANEL_FRAME) != nullptr; }

ui::StyleBoxPtr frame_style() {
  if (has_frame_art()) return UIKit::panel_frame_box();
  return box({0.19f, 0.13f, 0.09f, 0.97f}, {0.6f, 0.45f, 0.22f}, 10, 2);
}

namespace {
struct Hsv {
  float h, s, v;
};
// Hue runs from 0 to 1 instead of in degrees. Greys have no hue and answer 0 with saturation 0;
// reds that lean to blue come out negative and are wrapped to just below 1.
Hsv to_hsv(Color c) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  const float d = mx - mn;
  float h = 0;
  if (d > 0) {
    if (mx == c.r) h = std::fmod((c.g - c.b) / d, 6.0f);
    else if (mx == c.g) h = (c.b - c.r) / d + 2;
    else h = (c.r - c.g) / d + 4;
    h /= 6;
    if (h < 0) h += 1;
  }
  return {h, mx > 0 ? d / mx : 0, mx};
}
Color from_hsv(float h, float s, float v, float a) {
  const float i = std::floor(h * 6), f = h * 6 - i;
  const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  // The modulo lets a hue of exactly 1 fall into sector 0, the same red as hue 0.
  switch (int(i) % 6) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}
}  // namespace

Color navy(Color c) {
  if (!NAVY_THEME) return c;
  const Hsv hsv = to_hsv(c);
  // Greys fail the saturation test, and hues from 0.2 up are not warm. The brown (0.19, 0.13,
  // 0.09) has hue 0.07, saturation 0.53 and value 0.19, so it becomes about (0.13, 0.16, 0.24).
  if (hsv.s > 0.12f && hsv.v < 0.47f && hsv.h < 0.2f)
    return from_hsv(0.62f, std::min(hsv.s * 0.85f, 0.6f), std::min(hsv.v * 1.05f + 0.04f, 0.5f), c.a);
  return c;
}

std::shared_ptr<ui::StyleBoxFlat> box(Color fill, Color border, float radius, float width) {
  auto b = ui::StyleBoxFlat::make(navy(fill));
  // The border's limit of 0.35 is stricter than navy's own 0.47, so mid-brown edges keep their
  // colour. The frame's edge (0.6, 0.45, 0.22) has value 0.6 and stays gold.
  b->border_color = to_hsv(border).v < 0.35f ? navy(border) : border;
  b->set_border_width_all(width);
  b->set_corner_radius_all(radius);
  b->anti_aliased = true;
  return b;
}

const data::HeroEntry* hero_info(const std::string& hero_id) { return data::TeamRoster::hero(hero_id); }

void style_scroll(ui::ScrollContainer* scroll) { UIKit::style_scrollbar(scroll, "wood"); }

void fit_label(ui::Label* label, float max_width, int base_size, int min_size) {
  label->set_font_size(base_size);
  UIKit::fit_label(label, max_width, 1, min_size);
}

std::unique_ptr<ui::Button> plate_button(const std::string& text, Vec2 size, int font_size, bool primary) {
  auto b = std::make_unique<ui::Button>(text);
  if (primary) UIKit::style_primary(b.get(), font_size);
  else UIKit::style_secondary(b.get(), font_size);
  b->set_custom_minimum_size(size);
  b->set_size(size);
  return b;
}

std::unique_ptr<ui::Button> tab_button(const std::string& text, bool active, float fit_width) {
  auto b = std::make_unique<ui::Button>(text);
  UIKit::style_secondary(b.get(), 17);
  // Comes after style_secondary so that the tab's own plate replaces the one set there; an active
  // tab then also overrides the font colours.
  UIKit::_plate_styles(b.get(), active ? UIKit::PRIMARY_PLATE : UIKit::SECONDARY_PLATE, 40, 12);
  if (active) {
    b->add_theme_color_override("font_color", Color::hex(0xFFF6D6));
    b->add_theme_color_override("font_outline_color", Color::hex(0x7A3A0C));
    b->add_theme_constant_override("outline_size", 6);
  }
  b->set_clip_contents(true);
  b->set_custom_minimum_size({96, 50});
  b->set_size({96, 50});
  if (fit_width > 0) {
    // `fit_width` sizes the text only; the tab stays 96 x 50. 46 of it is kept free of text, so a
    // width of 96 leaves 50, and the font goes from 17 down to 11 at the least.
    b->add_theme_font_size_override("font_size", UIKit::fit_size(services::UIFonts::button(), text, fit_width - 46, 1, 17, 11));
  }
  return b;
}

std::unique_ptr<ui::Button> flat_button(const std::string& text, Vec2 size, int font_size) {
  auto b = std::make_unique<ui::Button>(text);
  b->set_flat(true);
  b->set_focus_mode(ui::FocusMode::None);
  b->set_default_cursor_shape(ui::CursorShape::PointingHand);
  b->add_theme_font_size_override("font_size", font_size);
  b->set_custom_minimum_size(size);
  b->set_size(size);
  return b;
}

}  // namespace torlune::screens::kit
