/*
 * Builds the small framed controls of the arena screens. Text lines and buttons are made as
 * children of the parent passed in, which owns them, and come back as plain pointers for further
 * setup. The hero tile is handed over as a unique pointer, so the caller decides where it goes.
 * The tile takes its frame from the same flat box that is offered to callers.
 */
#include "screens/kit/arena_parts.hpp"

#include <algorithm>

#include "backend/backend.hpp"
#include "data/team_roster.hpp"
#include "services/ui_fonts.hpp"
#include "ui/panel_container.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::modes::arena_parts {

using data::TeamRoster;
using ui_kit::UIKit;

std::shared_ptr<ui::StyleBoxFlat> flat_box(Color fill, Color border, float radius, float margin, int border_width) {
  auto s = ui::StyleBoxFlat::make(fill);
  s->border_color = border;
  s->set_border_width_all(border_width);
  s->set_corner_radius_all(radius);
  s->anti_aliased = true;
  s->set_content_margin_all(margin);
  return s;
}

ui::Label* text_line(ui::Control* parent, const std::string& text, const std::string& name, int size, Color color,
                     ui::HAlign align) {
  auto* l = parent->make_child<ui::Label>(text, name);
  l->set_font_size(size);
  l->set_font_color(color);
  l->set_horizontal_alignment(align);
  l->set_vertical_alignment(ui::VAlign::Center);
  l->set_clip_text(true);
  return l;
}

ui::Button* kit_button(ui::Control* parent, const std::string& text, const std::string& name, Vec2 size, bool primary,
                       int font_size) {
  auto* b = parent->make_child<ui::Button>(text, name);
  // The text is fitted to the width less 24, so a button 200 wide leaves 176 for it. The fitted
  // size has to be known before the style is applied, because the style takes it.
  const int fitted = UIKit::fit_size(services::UIFonts::button(), text, size.x - 24, 1, font_size, 10);
  primary ? UIKit::style_primary(b, fitted) : UIKit::style_secondary(b, fitted);
  b->set_focus_mode(ui::FocusMode::None);
  // The minimum size holds inside a container; the plain size serves a parent that does not lay
  // out its children.
  b->set_custom_minimum_size(size);
  b->set_size(size);
  return b;
}

std::unique_ptr<ui::Control> hero_tile(const data::HeroLoadout& hero, float side, bool level_corner) {
  auto tile = std::make_unique<ui::PanelContainer>("HeroTile");
  tile->add_theme_stylebox_override("panel", flat_box({0.08f, 0.1f, 0.2f, 1}, UIKit::GOLD, side * 0.14f, 2,
                                                      level_corner ? 2 : 1));
  tile->set_custom_minimum_size({side, side});
  tile->set_mouse_filter(ui::MouseFilter::Pass);
  // A level below 1 is shown as 1.
  const std::string level = "Lv." + std::to_string(std::max(1, hero.level));
  tile->set_tooltip_text(level);
  // A hero missing from the roster gets the frame and the level but neither name nor portrait, and
  // the level stays as its tooltip.
  if (TeamRoster::hero(hero.hero_id)) {
    const std::string name = backend::Backend::instance().hero_label(hero.hero_id);
    const render::TexturePtr portrait = TeamRoster::portrait(hero.hero_id);
    if (!portrait) {
      auto* initial = tile->make_child<ui::Label>(name.substr(0, 1), "Initial");
      initial->set_font(services::UIFonts::display());
      // Smaller when the level shares the tile: on a side of 70 the initial is 29 high instead of
      // 35.
      initial->set_font_size(int(side * (level_corner ? 0.42f : 0.5f)));
      initial->set_font_color(UIKit::GOLD);
      initial->set_horizontal_alignment(ui::HAlign::Center);
      // Under the level in the corner, not behind it.
      initial->set_vertical_alignment(level_corner ? ui::VAlign::Bottom : ui::VAlign::Center);
    }
    auto* face = tile->make_child<ui::TextureRect>(portrait, "Portrait");
    face->set_expand(true);
    face->set_stretch_mode(ui::StretchMode::KeepAspectCovered);
    // The portrait covers the tile, so it ignores the pointer and leaves hovering to the tile with
    // its tooltip.
    face->set_mouse_filter(ui::MouseFilter::Ignore);
    // Portraits that ask for nearest filtering keep their hard pixel edges; the others are
    // smoothed when scaled.
    face->set_texture_filter(TeamRoster::portrait_filter(hero.hero_id) == render::TextureFilter::Nearest
                                 ? render::ItemTextureFilter::Nearest
                                 : render::ItemTextureFilter::Linear);
    if (level_corner) tile->set_tooltip_text(name);
  }
  if (level_corner) {
    // Added last so that it is drawn over the portrait, with an outline to stay readable on a
    // bright picture.
    auto* tag = tile->make_child<ui::Label>(level, "Level");
    tag->set_font_size(side > 60 ? 13 : 11);
    tag->set_font_color({1.0f, 0.95f, 0.6f, 1});
    tag->set_outline(3, UIKit::INK);
    tag->set_vertical_alignment(ui::VAlign::Top);
    tag->set_mouse_filter(ui::MouseFilter::Ignore);
  }
  return tile;
}

}  // namespace torlune::screens::modes::arena_parts
