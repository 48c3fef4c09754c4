#pragma once
// Small drawing pieces that the market page's tabs share: the thin divider line, the box of a
// pressable list row, and letting the mouse through a whole subtree.
#include "ui/color_rect.hpp"
#include "ui/control.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens::market_draw {

inline constexpr engine::Color HEAD_INK{0.5f, 0.58f, 0.78f};
inline constexpr engine::Color LINE_INK{0.17f, 0.24f, 0.43f};
// Second lines of list rows, and the info lines under forms.
inline constexpr engine::Color SOFT_INK{0.7f, 0.78f, 0.95f};
inline constexpr engine::Color INFO_INK{0.78f, 0.86f, 1.0f};

// A 1 px divider of the market's line colour.
inline void rule(ui::Control* parent, engine::Vec2 at, float width) {
  auto* line = parent->make_child<ui::ColorRect>(LINE_INK, "Rule");
  line->set_mouse_filter(ui::MouseFilter::Ignore);
  line->set_position(at);
  line->set_size({width, 1});
}

// A list row's box: `fill`, a faint bottom line, rounded corners.
inline std::shared_ptr<ui::StyleBoxFlat> row_box(engine::Color fill) {
  auto box = ui::StyleBoxFlat::make(fill);
  box->border_color = {0.2f, 0.27f, 0.46f, 0.6f};
  box->border_width[3] = 1;
  box->set_corner_radius_all(6);
  return box;
}

// Gives a list row's button its look: the chosen fill in every state when chosen, else clear with
// a hover fill.
inline void row_looks(ui::Control* button, bool chosen) {
  const engine::Color pick{0.17f, 0.2f, 0.36f, 0.95f};
  auto idle = row_box(chosen ? pick : engine::Color{0, 0, 0, 0});
  auto hover = row_box(chosen ? pick : engine::Color{0.1f, 0.15f, 0.3f, 0.9f});
  for (const char* st : {"normal", "pressed", "disabled", "focus"}) button->add_theme_stylebox_override(st, idle);
  button->add_theme_stylebox_override("hover", hover);
}

// The control and everything under it let the mouse through.
inline void let_through(ui::Control* c) {
  c->set_mouse_filter(ui::MouseFilter::Ignore);
  for (auto* n : c->get_children())
    if (auto* k = dynamic_cast<ui::Control*>(n)) let_through(k);
}

}  // namespace torlune::screens::market_draw
