#pragma once
// Small drawing helpers of the lobby's drawn widgets, its town and its card windows, which the
// summon hall, the arena and the chat panel draw with too: lighter and darker shades, cached
// gradient pictures, rounded outlines and centred text.
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas.hpp"
#include "render/image.hpp"
#include "render/text/font.hpp"
#include "ui/control.hpp"

namespace torlune::screens::lobby_draw {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

// Mixed toward white (amount > 0) or black (amount < 0) by |amount|; alpha kept.
Color shade(Color c, float amount);

// Radial and vertical gradient pictures, built once per name and kept for the run.
render::TexturePtr radial(const std::string& name, int size, std::vector<render::GradientStop> stops);
render::TexturePtr vertical(const std::string& name, int height, std::vector<render::GradientStop> stops);

// The outline of a rounded rectangle, `per_arc` points on each quarter arc, clockwise from the
// top-right arc.
std::vector<Vec2> rounded_rect(const Rect2& r, float radius, int per_arc = 7);
// A filled anti-aliased rounded rectangle, with an optional border.
void rounded_box(render::Canvas& canvas, const Rect2& r, float radius, Color fill, Color border = {0, 0, 0, 0},
                 float border_width = 0);

// Text centred on `center` (both ways) in `font` at `size`; nothing without a font.
void centered_text(render::Canvas& canvas, const std::shared_ptr<render::Font>& font, int size, std::string_view text, Vec2 center,
                   Color color, int outline = 0, Color outline_color = {0, 0, 0, 1});
// Width of the text in that font and size.
float text_width(const std::shared_ptr<render::Font>& font, int size, std::string_view text);

// Anchors the control to a fractional rectangle of its parent with zero margins.
void apply_rect(ui::Control* control, float left, float top, float right, float bottom);

// Four points of a diamond-shaped twinkle and its cross arms (a sparkle on glossy things).
void twinkle(render::Canvas& canvas, Vec2 at, float arm, Color color);

}  // namespace torlune::screens::lobby_draw
