/*
 * Paints the lobby's small controls from polygons, circles and lines: menu medals, currency plate
 * and icons, side handle, experience bar and wooden board. The menu icon and the handle use a
 * picture instead when `art` is set. The animated controls share one pattern: `_process` advances
 * a clock and asks for a redraw, and `_draw` derives the whole picture from that clock, the
 * current size and the public fields. Glow effects switch the canvas to additive blending and must
 * switch it back before they return. The helpers at the top shade the shapes, start the clocks and
 * strip buttons of their themed look.
 */
#include "screens/lobby/lobby_widgets.hpp"

#include <algorithm>
#include <cmath>

#include "core/rng.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "services/game_settings.hpp"
#include "ui/style_box.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;
using namespace lobby_draw;

namespace {

constexpr float PI = 3.14159265f;

// A clock that starts at a random point within `spread` seconds, so plates do not beat together.
double random_start(double spread) { return core::Rng::process().randf() * spread; }

// Without a settings object the level is 2, so `IconFx` treats its effects as switched on.
int light_fx() {
  auto* s = services::GameSettings::instance();
  return s ? s->get_int("light_fx") : 2;
}

// Returns n corners without repeating the first one, starting at the right and going clockwise on
// screen, because y points down.
std::vector<Vec2> circle_points(Vec2 c, float r, int n = 24) {
  std::vector<Vec2> out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const float a = 2 * PI * float(i) / float(n);
    out.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
  }
  return out;
}

// A filled shape shaded from lighter at its top to darker at its bottom, with an ink outline.
void shaded(render::Canvas& canvas, const std::vector<Vec2>& pts, Color color, bool shadow) {
  if (pts.size() < 3) return;
  // The shadow pass draws nothing but a darkened copy 2.2 units lower and stops. Glyphs are
  // therefore drawn in two full passes, which keeps each shadow beneath all of the coloured parts.
  if (shadow) {
    std::vector<Vec2> low(pts);
    for (Vec2& p : low) p.y += 2.2f;
    canvas.draw_colored_polygon(low, {0, 0, 0, 0.33f});
    return;
  }
  float top = pts[0].y, bottom = pts[0].y;
  for (const Vec2& p : pts) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  std::vector<Color> cols;
  cols.reserve(pts.size());
  for (const Vec2& p : pts) {
    // The top corner is lightened by 0.22 and the bottom one darkened by 0.20. A shape without
    // height would divide by zero, so it takes the middle value.
    const float t = bottom > top ? (p.y - top) / (bottom - top) : 0.5f;
    cols.push_back(shade(color, 0.22f - 0.42f * t));
  }
  canvas.draw_polygon(pts, cols);
  canvas.draw_polyline(pts, ui_kit::UIKit::INK.with_alpha(0.85f), 1.2f, true, true);
}

void shaded_disc(render::Canvas& canvas, Vec2 c, float r, Color color, bool shadow) {
  // The corner count grows with the radius, with a floor of ten: radius 4 gives 10 corners, radius
  // 12 gives 24. The highlight is left out on discs of radius 3 or less.
  shaded(canvas, circle_points(c, r, std::max(10, int(r * 2))), color, shadow);
  if (!shadow && r > 3) canvas.draw_circle(c + Vec2{-r * 0.35f, -r * 0.35f}, r * 0.22f, {1, 1, 1, 0.7f}, true, -1, true);
}

}  // namespace

// Empties the style box of each button state, so that what shows is the control's own `_draw`. The
// button also gives up keyboard focus and shows the hand cursor.
void make_drawn_button(ui::BaseButton* button) {
  button->set_focus_mode(ui::FocusMode::None);
  button->set_default_cursor_shape(ui::CursorShape::PointingHand);
  for (const char* state : {"normal", "hover", "pressed", "focus", "disabled", "hover_pressed"}) {
    button->add_theme_stylebox_override(state, ui::StyleBoxEmpty::make());
  }
}

// ---------------------------------------------------------------------------------------------
// MenuIcon

Color MenuIcon::tint_of(const std::string& g) {
  // A glyph missing from the table takes the first entry's colour; `known_glyph` tells the two
  // cases apart.
  for (const Tint& t : TINTS) {
    if (g == t.glyph) return t.face;
  }
  return TINTS[0].face;
}

bool MenuIcon::known_glyph(const std::string& g) {
  return std::any_of(TINTS.begin(), TINTS.end(), [&](const Tint& t) { return g == t.glyph; });
}

MenuIcon::MenuIcon() : BaseButton("MenuIcon") {
  make_drawn_button(this);
  _clock = random_start(6.0);
  // Hovering only sets a target; `_process` moves the amount towards it step by step.
  mouse_entered.connect(this, [this] { _hover.target = 1; });
  mouse_exited.connect(this, [this] { _hover.target = 0; });
}

// Swings between 0 and 1 about every 2.9 s (2 pi / 2.2) for the battle glyph, and is 0 for the
// others.
float MenuIcon::pulse() const { return glyph == "battle" ? 0.5f + 0.5f * float(std::sin(2.2 * _clock)) : 0.0f; }

void MenuIcon::_on_state_changed() {
  _press = is_holding() ? 1.0f : 0.0f;
  queue_redraw();
}

void MenuIcon::_process(double delta) {
  _clock += delta;
  // Compares the live holding state with the one last recorded, so a change that came without a
  // state callback still updates `_press`.
  if (is_holding() != (_press > 0)) _on_state_changed();
  // The hover step must stand first: behind the other conditions, `||` would skip it while the
  // button is held or shows the battle glyph, and the easing would stop.
  if (_hover.step(delta) || is_holding() || glyph == "battle") queue_redraw();
}

// Uses the resting size, without hover or press scaling, so the badge stays in place while the
// icon grows under it. For art on an 80 x 100 button without a caption in code, the side is 80,
// the picture starts at y 10 and the badge centre is (68.8, 21.2).
Vec2 MenuIcon::badge_center() const {
  const Vec2 s = size();
  if (art) {
    const float side = caption_in_code ? s.x : std::min(s.x, s.y);
    const float x0 = (s.x - side) * 0.5f;
    const float room = caption_in_code && show_caption ? CAPTION_ROOM : 0.0f;
    const float y0 = ((caption_in_code ? s.y - room : s.y) - side) * 0.5f;
    return {x0 + side * 0.86f, y0 + side * 0.14f};
  }
  // The medal's plate starts 6 units from the top; `_draw_medal` uses the same layout, so both
  // must change together.
  const Vec2 c{s.x * 0.5f, 6 + PLATE * 0.5f};
  return {c.x + 0.39f * PLATE, c.y - PLATE * 0.5f + 0.14f * PLATE};
}

void MenuIcon::_draw(render::Canvas& canvas) {
  const float p = pulse();
  const Vec2 s = size();
  if (art) {
    float side = caption_in_code ? s.x : std::min(s.x, s.y);
    // Hover adds 8 % and a press takes off 6 %, so an icon that is held under the pointer ends at
    // 1.02 of its size.
    side *= 1 + 0.08f * _hover.amount - 0.06f * _press;
    const float room = caption_in_code && show_caption ? CAPTION_ROOM : 0.0f;
    const float avail = caption_in_code ? s.y - room : s.y;
    // The picture is centred in the space above the caption and rises by up to 3 units on hover.
    const Rect2 r{(s.x - side) * 0.5f, (avail - side) * 0.5f - 3 * _hover.amount, side, side};
    if (caption_in_code) {
      canvas.draw_texture_rect(art, {r.position + Vec2{0, 3}, r.size}, false, {0, 0, 0, 0.4f});
    }
    // Brightness is a colour multiplier that goes above 1: 1.22 at full hover, and up to 1.34 when
    // the battle pulse peaks as well.
    const float b = 1 + 0.22f * _hover.amount + 0.12f * p;
    canvas.draw_texture_rect(art, r, false, {b, b, b, 1});
    if (caption_in_code && show_caption && font) {
      centered_text(canvas, font, 13, title, {s.x * 0.5f, s.y - CAPTION_ROOM * 0.5f}, ui_kit::UIKit::CREAM, 3,
                    ui_kit::UIKit::INK);
    }
  } else {
    _draw_medal(canvas, p);
  }
  // Drawn after the art or medal so that it lies on top; the white disc is 1.5 units larger than
  // the red one and remains as its border.
  if (!badge.empty() && font) {
    const Vec2 c = badge_center();
    canvas.draw_circle(c, 10.5f, Color::white(), true, -1, true);
    canvas.draw_circle(c, 9.0f, {0.86f, 0.14f, 0.14f, 1}, true, -1, true);
    centered_text(canvas, font, 13, badge, c, Color::white());
  }
}

// Paints from back to front: glow, ground shadow, rim, studs, face, gloss, glyph, twinkle and
// title. Each layer covers part of the one before, so the order is part of the picture.
void MenuIcon::_draw_medal(render::Canvas& canvas, float p) {
  const Vec2 s = size();
  const float k = 1 + 0.09f * _hover.amount - 0.07f * _press;
  const float r = PLATE * 0.5f * k;
  const Vec2 c{s.x * 0.5f, 6 + PLATE * 0.5f - 3 * _hover.amount};
  // Gold glow in six rings, strongest close to the rim.
  const float glow = 0.7f * _hover.amount + 0.45f * p;
  if (glow > 0.01f) {
    // The discs overlap, so the area next to the rim receives all six alphas and the outermost
    // edge just the weakest. Radii run from r + 13 down to r + 2.
    for (int i = 5; i >= 0; --i) {
      canvas.draw_circle(c, r + 2 + 2.2f * float(i), {1.0f, 0.8f, 0.35f, glow * 0.09f * float(6 - i) / 6.0f}, true, -1,
                         true);
    }
  }
  canvas.draw_ellipse(c + Vec2{0, r * 0.9f}, {r * 0.85f, r * 0.22f}, {0, 0, 0, 0.35f}, true, -1, true);
  // Bronze rim lit from the upper left, and sixteen studs.
  const int pieces = 32;
  for (int i = 0; i < pieces; ++i) {
    const float a0 = 2 * PI * float(i) / pieces, a1 = 2 * PI * float(i + 1) / pieces;
    // Light depends on the angle between the middle of the piece and LIGHT_ANGLE: 1 when it faces
    // the light, 0.5 at a right angle, 0 on the far side.
    const float lit = 0.5f + 0.5f * std::cos((a0 + a1) * 0.5f - LIGHT_ANGLE);
    const Color bronze = Color{0.36f, 0.22f, 0.1f, 1}.lerp({0.95f, 0.74f, 0.4f, 1}, lit);
    const Vec2 quad[4] = {c + Vec2{std::cos(a0), std::sin(a0)} * r, c + Vec2{std::cos(a1), std::sin(a1)} * r,
                          c + Vec2{std::cos(a1), std::sin(a1)} * (r * 0.8f),
                          c + Vec2{std::cos(a0), std::sin(a0)} * (r * 0.8f)};
    canvas.draw_colored_polygon(quad, bronze);
  }
  for (int i = 0; i < 16; ++i) {
    const float a = 2 * PI * float(i) / 16;
    const float lit = 0.5f + 0.5f * std::cos(a - LIGHT_ANGLE);
    canvas.draw_circle(c + Vec2{std::cos(a), std::sin(a)} * (r * 0.9f), r * 0.05f,
                       Color{0.45f, 0.3f, 0.14f, 1}.lerp({1.0f, 0.9f, 0.6f, 1}, lit), true, -1, false, 6);
  }
  canvas.draw_circle(c, r, ui_kit::UIKit::INK.with_alpha(0.8f), false, 1.2f, true);
  // Face: a radial gradient of the tint, focus up and left.
  const Color tint = tint_of(glyph);
  const float fr = r * 0.78f;
  const int n = 28;
  std::vector<Vec2> pts;
  std::vector<Color> cols;
  // The bright point is moved off the centre by about 0.46 of the face radius, which makes the
  // flat disc look domed.
  const Vec2 focus = c + Vec2{-fr * 0.3f, -fr * 0.35f};
  pts.push_back(focus);
  cols.push_back(shade(tint, 0.5f));
  // The loop includes n, so the last rim point repeats the first. That closes the fan, and index i
  // + 1 below stays within the list.
  for (int i = 0; i <= n; ++i) {
    const float a = 2 * PI * float(i) / n;
    const Vec2 q = c + Vec2{std::cos(a), std::sin(a)} * fr;
    pts.push_back(q);
    const float far = std::clamp((q - focus).length() / (fr * 1.6f), 0.0f, 1.0f);
    // The plain tint lies at `far` = 0.5, lighter before it and darker after. On the rim, the
    // point nearest the focus has 0.34 and is lightened by about 0.16, while the opposite one has
    // 0.91 and is darkened by about 0.37.
    cols.push_back(far < 0.5f ? shade(tint, 0.5f * (1 - far * 2)) : shade(tint, -0.45f * (far - 0.5f) * 2));
  }
  // A fan around the focus: triangles (focus, rim i, rim i+1).
  for (int i = 1; i <= n; ++i) {
    const Vec2 tri[3] = {pts[0], pts[size_t(i)], pts[size_t(i + 1)]};
    const Color tc[3] = {cols[0], cols[size_t(i)], cols[size_t(i + 1)]};
    canvas.draw_polygon(tri, tc);
  }
  canvas.draw_circle(c, fr, {0, 0, 0, 0.45f}, false, 2.0f, true);
  // Gloss on the upper half fading downward.
  std::vector<Vec2> gloss;
  std::vector<Color> gcols;
  for (int i = 0; i <= 12; ++i) {
    // Angles from pi to 2 pi cover the upper half, as y points down. The alpha is 0.28 at the top
    // and 0.084 at both ends.
    const float a = PI + PI * float(i) / 12;
    gloss.push_back(c + Vec2{std::cos(a) * fr * 0.86f, std::sin(a) * fr * 0.8f});
    gcols.push_back({1, 1, 1, 0.28f * (0.3f + 0.7f * -std::sin(a))});
  }
  // Two fully clear corners just below the centre finish the outline, right then left to carry on
  // from the end of the arc, and let the gloss fade out.
  gloss.push_back(c + Vec2{fr * 0.86f, fr * 0.05f});
  gcols.push_back({1, 1, 1, 0});
  gloss.push_back(c + Vec2{-fr * 0.86f, fr * 0.05f});
  gcols.push_back({1, 1, 1, 0});
  canvas.draw_polygon(gloss, gcols);
  // The glyph: shadow first, then colour.
  const float u = 0.36f * PLATE * k;
  _draw_glyph(canvas, c, u, true);
  _draw_glyph(canvas, c, u, false);
  if (_hover.amount > 0.2f) {
    // The arm swings between 3 and 9 units, and the alpha follows the hover amount.
    const float arm = 6 + 3 * float(std::sin(6 * _clock));
    twinkle(canvas, c + Vec2{-r * 0.55f, -r * 0.6f}, arm, {1, 1, 1, _hover.amount});
  }
  if (font && !title.empty()) {
    const Color col = ui_kit::UIKit::CREAM.lerp(Color::white(), _hover.amount);
    // The title's place is computed from PLATE without the scale factor, so the text stays still
    // while the medal moves.
    centered_text(canvas, font, 15, title, {s.x * 0.5f, 6 + PLATE + 14}, col, 3, ui_kit::UIKit::INK);
  }
}

// Draws one pass of the glyph in units of `u` around `c`. `poly` and `disc` obey the shadow flag
// by themselves, but details drawn directly on the canvas must be guarded with `!sh`, or they
// would appear in the shadow pass too. An unknown glyph draws nothing.
void MenuIcon::_draw_glyph(render::Canvas& canvas, Vec2 c, float u, bool sh) {
  auto at = [&](float x, float y) { return c + Vec2{x * u, y * u}; };
  auto poly = [&](std::initializer_list<Vec2> units, Color col) {
    std::vector<Vec2> pts;
    for (Vec2 q : units) pts.push_back(at(q.x, q.y));
    shaded(canvas, pts, col, sh);
  };
  auto disc = [&](float x, float y, float r, Color col) { shaded_disc(canvas, at(x, y), r * u, col, sh); };
  const Color gold{0.95f, 0.78f, 0.35f, 1};
  if (glyph == "heroes") {
    // Back hero: green hair and armour, smaller, on the right.
    poly({{0.15f, 0.95f}, {0.15f, 0.45f}, {0.45f, 0.25f}, {0.95f, 0.25f}, {1.2f, 0.45f}, {1.2f, 0.95f}}, {0.2f, 0.6f, 0.35f, 1});
    poly({{0.2f, 0.42f}, {0.5f, 0.3f}, {0.5f, 0.5f}}, gold);
    disc(0.68f, -0.12f, 0.34f, {0.98f, 0.84f, 0.7f, 1});
    poly({{0.3f, -0.25f}, {0.45f, -0.6f}, {0.62f, -0.42f}, {0.78f, -0.66f}, {0.9f, -0.4f}, {1.08f, -0.5f}, {1.02f, -0.15f}},
         {0.3f, 0.75f, 0.4f, 1});
    // Front hero: white hair, blue armour, larger, on the left.
    poly({{-1.15f, 1.1f}, {-1.15f, 0.55f}, {-0.75f, 0.28f}, {-0.05f, 0.28f}, {0.3f, 0.55f}, {0.3f, 1.1f}}, {0.25f, 0.45f, 0.9f, 1});
    poly({{-1.1f, 0.5f}, {-0.7f, 0.33f}, {-0.7f, 0.62f}}, gold);
    poly({{0.25f, 0.5f}, {-0.1f, 0.33f}, {-0.1f, 0.62f}}, gold);
    disc(-0.42f, -0.15f, 0.44f, {1.0f, 0.86f, 0.72f, 1});
    if (!sh) {
      canvas.draw_circle(at(-0.56f, -0.12f), u * 0.06f, ui_kit::UIKit::INK, true, -1, true);
      canvas.draw_circle(at(-0.28f, -0.12f), u * 0.06f, ui_kit::UIKit::INK, true, -1, true);
    }
    poly({{-0.92f, -0.25f}, {-0.8f, -0.7f}, {-0.6f, -0.5f}, {-0.42f, -0.82f}, {-0.24f, -0.52f}, {-0.02f, -0.7f}, {0.06f, -0.22f},
          {-0.42f, -0.4f}},
         {0.96f, 0.96f, 1.0f, 1});
  } else if (glyph == "battle") {
    // The gold shape is larger than the two blue halves laid over it, so what remains visible is a
    // gold border.
    poly({{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.1f}, {0.0f, 0.95f}, {-0.8f, 0.1f}}, gold);
    poly({{-0.62f, -0.64f}, {0.0f, -0.64f}, {0.0f, 0.7f}, {-0.62f, 0.05f}}, {0.3f, 0.5f, 0.95f, 1});
    poly({{0.0f, -0.64f}, {0.62f, -0.64f}, {0.62f, 0.05f}, {0.0f, 0.7f}}, {0.18f, 0.32f, 0.7f, 1});
    // Each x is multiplied by -1 or 1, so the second sword is a mirror image of the first and
    // crosses over it.
    for (int side = -1; side <= 1; side += 2) {
      const float sx = float(side);
      poly({{-1.0f * sx, -1.05f}, {-0.86f * sx, -1.15f}, {0.8f * sx, 0.55f}, {0.66f * sx, 0.68f}}, {0.88f, 0.9f, 0.96f, 1});
      poly({{0.45f * sx, 0.55f}, {0.62f * sx, 0.38f}, {0.95f * sx, 0.72f}, {0.78f * sx, 0.88f}}, gold);
      disc(1.0f * sx, 0.98f, 0.13f, gold);
    }
  } else if (glyph == "items") {
    poly({{-1.0f, -0.1f}, {1.0f, -0.1f}, {1.0f, 0.9f}, {-1.0f, 0.9f}}, {0.62f, 0.38f, 0.18f, 1});
    poly({{-1.0f, -0.1f}, {-0.9f, -0.55f}, {-0.5f, -0.8f}, {0.5f, -0.8f}, {0.9f, -0.55f}, {1.0f, -0.1f}}, {0.72f, 0.46f, 0.22f, 1});
    if (!sh) {
      for (float y : {0.3f, 0.6f}) canvas.draw_line(at(-0.95f, y), at(0.95f, y), {0.3f, 0.16f, 0.06f, 0.8f}, 1.2f, true);
    }
    // Two gold straps, each 0.16 units wide, laid over both the lid and the box.
    for (float x : {-0.78f, 0.62f}) {
      poly({{x, -0.75f}, {x + 0.16f, -0.75f}, {x + 0.16f, 0.9f}, {x, 0.9f}}, gold);
      if (!sh) canvas.draw_circle(at(x + 0.08f, 0.6f), u * 0.05f, ui_kit::UIKit::INK, true, -1, true);
    }
    poly({{-0.22f, -0.22f}, {0.22f, -0.22f}, {0.22f, 0.3f}, {-0.22f, 0.3f}}, gold);
    if (!sh) {
      canvas.draw_circle(at(0, 0.0f), u * 0.07f, ui_kit::UIKit::INK, true, -1, true);
      canvas.draw_line(at(0, 0.02f), at(0, 0.18f), ui_kit::UIKit::INK, 1.6f, true);
    }
  } else if (glyph == "community") {
    disc(0.35f, -0.25f, 0.62f, {0.35f, 0.6f, 0.95f, 1});
    poly({{0.6f, 0.2f}, {0.95f, 0.6f}, {0.3f, 0.3f}}, {0.35f, 0.6f, 0.95f, 1});
    if (!sh) {
      for (int i = -1; i <= 1; ++i) canvas.draw_circle(at(0.35f + 0.24f * float(i), -0.25f), u * 0.08f, Color::white(), true, -1, true);
    }
    disc(-0.35f, 0.2f, 0.58f, {0.98f, 0.93f, 0.78f, 1});
    poly({{-0.6f, 0.6f}, {-0.95f, 1.0f}, {-0.25f, 0.72f}}, {0.98f, 0.93f, 0.78f, 1});
    if (!sh) {
      for (int i = -1; i <= 1; ++i) canvas.draw_circle(at(-0.35f + 0.22f * float(i), 0.2f), u * 0.075f, ui_kit::UIKit::INK, true, -1, true);
    }
  } else if (glyph == "mall") {
    // The ink arc is wider than the gold one drawn on it, which leaves an outline of 0.05 units on
    // either side. The bag comes afterwards and covers the ends.
    if (!sh) canvas.draw_arc(at(0, -0.45f), u * 0.42f, PI, 2 * PI, 14, ui_kit::UIKit::INK, u * 0.22f, true);
    if (!sh) canvas.draw_arc(at(0, -0.45f), u * 0.42f, PI, 2 * PI, 14, gold, u * 0.12f, true);
    poly({{-0.85f, -0.45f}, {0.85f, -0.45f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}, gold);
    poly({{-0.85f, -0.45f}, {0.85f, -0.45f}, {0.88f, -0.18f}, {-0.88f, -0.18f}}, shade(gold, 0.35f));
    poly({{0.0f, 0.05f}, {0.35f, 0.35f}, {0.0f, 0.8f}, {-0.35f, 0.35f}}, {0.85f, 0.95f, 1.0f, 1});
  }
}

// ---------------------------------------------------------------------------------------------
// CurrencyPlate

CurrencyPlate::CurrencyPlate() : Control("CurrencyPlate") { set_mouse_filter(ui::MouseFilter::Ignore); }

// Traces one closed outline, clockwise on screen, for a rounded panel with a tab on its left. The
// tab occupies x from -TAB_WIDTH to 0, outside the control's own rectangle. A size too small for
// the corners or the tab gives an empty list, and `_draw` then paints nothing.
std::vector<Vec2> CurrencyPlate::outline(Vec2 s) {
  if (s.x <= PANEL_RADIUS * 2 || s.y < TAB_TOP + TAB_HEIGHT) return {};
  std::vector<Vec2> out;
  auto arc = [&](Vec2 c, float r, float from, float to) {
    // Nine points include both ends of the arc; the straight edges arise from joining one arc's
    // end to the next one's start.
    for (int i = 0; i < 9; ++i) {
      const float a = from + (to - from) * float(i) / 8.0f;
      out.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
  };
  const float R = PANEL_RADIUS, tr = TAB_RADIUS, ir = 2;
  const float t0 = TAB_TOP, t1 = TAB_TOP + TAB_HEIGHT, tx = -TAB_WIDTH;
  arc({s.x - R, R}, R, -PI / 2, 0);                   // top right
  arc({s.x - R, s.y - R}, R, 0, PI / 2);              // bottom right
  arc({R, s.y - R}, R, PI / 2, PI);                   // bottom left
  // The small inward curve is added only if it ends above the panel's bottom left corner;
  // otherwise the outline would double back. The check at the top edge works the same way.
  if (t1 + ir < s.y - R) {
    arc({-ir, t1 + ir}, ir, 0, -PI / 2);              // inner corner below the tab
  }
  arc({tx + tr, t1 - tr}, tr, PI / 2, PI);            // tab bottom left
  arc({tx + tr, t0 + tr}, tr, PI, PI * 1.5f);         // tab top left
  if (t0 - ir > R) {
    arc({-ir, t0 - ir}, ir, PI / 2, 0);               // inner corner above the tab
  }
  arc({R, R}, R, PI, PI * 1.5f);                      // top left
  return out;
}

void CurrencyPlate::_draw(render::Canvas& canvas) {
  const auto pts = outline(size());
  if (pts.size() < 3) return;
  canvas.draw_colored_polygon(pts, {0.03f, 0.06f, 0.16f, 0.68f});
  canvas.draw_polyline(pts, ui_kit::UIKit::GOLD.with_alpha(0.65f), 1.2f, true, true);
}

// ---------------------------------------------------------------------------------------------
// BoardHandle and GemSparkle

BoardHandle::BoardHandle() : BaseButton("BoardHandle") {
  make_drawn_button(this);
  // Brightness is read while drawing, so entering and leaving must each ask for a new picture.
  mouse_entered.connect(this, [this] { queue_redraw(); });
  mouse_exited.connect(this, [this] { queue_redraw(); });
}

// Only the two hovering states are brighter; the other states keep 1.
float BoardHandle::brightness() const { return draw_mode() == ui::DrawMode::Hover || draw_mode() == ui::DrawMode::HoverPressed ? 1.14f : 1.0f; }

void BoardHandle::_draw(render::Canvas& canvas) {
  const float b = brightness();
  const Vec2 s = size();
  if (art) {
    canvas.draw_texture_rect(art, {{0, 0}, s}, false, {b, b, b, 1});
    return;
  }
  // Drawn handle: a carved wooden tab with a gold-set blue gem, as the art would show it.
  const Rect2 body{0, 0, s.x, s.y};
  // The shade amount is b - 1, thus 0 at rest and 0.14 when hovered, so the drawn handle brightens
  // along with the pointer as the art does.
  rounded_box(canvas, body.grow(-1), s.x * 0.42f, shade({0.42f, 0.26f, 0.12f, 1}, b - 1.0f), ui_kit::UIKit::INK, 2.0f);
  rounded_box(canvas, body.grow(-5), s.x * 0.34f, shade({0.56f, 0.36f, 0.17f, 1}, b - 1.0f));
  for (int i = 0; i < 3; ++i) {
    const float y = s.y * (0.18f + 0.1f * float(i));
    canvas.draw_line({s.x * 0.25f, y}, {s.x * 0.75f, y}, {0.3f, 0.17f, 0.07f, 0.7f}, 1.5f, true);
  }
  // The gem is placed by the same fractions that `GemSparkle` uses, so the glow falls on it when
  // both controls have the same rectangle.
  const Vec2 gem{s.x * GemSparkle::GEM.x, s.y * GemSparkle::GEM.y};
  canvas.draw_circle(gem, s.x * 0.26f, ui_kit::UIKit::GOLD, true, -1, true);
  const Vec2 facet[4] = {gem + Vec2{0, -s.x * 0.2f}, gem + Vec2{s.x * 0.16f, 0}, gem + Vec2{0, s.x * 0.2f},
                         gem + Vec2{-s.x * 0.16f, 0}};
  // One colour per corner, in the order top, right, bottom, left, so the gem blends from pale at
  // the top to dark at the bottom.
  const Color fc[4] = {{0.8f, 0.95f, 1, 1}, {0.3f, 0.55f, 0.95f, 1}, {0.12f, 0.25f, 0.7f, 1}, {0.5f, 0.75f, 1, 1}};
  canvas.draw_polygon(facet, fc);
  for (float y : {0.72f, 0.82f}) canvas.draw_line({s.x * 0.25f, s.y * y}, {s.x * 0.75f, s.y * y}, {0.3f, 0.17f, 0.07f, 0.7f}, 1.5f, true);
}

GemSparkle::GemSparkle() : Control("GemSparkle") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  _clock = random_start(10.0);
}

void GemSparkle::_process(double delta) {
  _clock += delta;
  queue_redraw();
}

void GemSparkle::_draw(render::Canvas& canvas) {
  // Created at the first draw and then shared by all sparkles.
  static const auto glow = radial("lobby/gem_glow", 96,
                                  {{0.0f, {0.92f, 0.97f, 1.0f, 1.0f}}, {0.35f, {0.55f, 0.8f, 1.0f, 0.4f}}, {1.0f, {0.3f, 0.55f, 1.0f, 0.0f}}});
  // Runs from 0 to 1 and back in about 2.6 s. The wide glow's radius follows it from 32 to 39
  // units and its alpha from 0.7 to 1, while the small core stays constant.
  const float q = 0.5f + 0.5f * float(std::sin(2.4 * _clock));
  const Vec2 c{size().x * GEM.x, size().y * GEM.y};
  canvas.set_blend_mode(render::BlendMode::Add);
  const float r = 32 + 7 * q;
  canvas.draw_texture_rect(glow, {c - Vec2{r, r}, {r * 2, r * 2}}, false, {1, 1, 1, 0.7f + 0.3f * q});
  canvas.draw_texture_rect(glow, {c - Vec2{9, 9}, {18, 18}}, false, {1, 1, 1, 0.9f});
  // The mode was changed on the canvas, so it is set back for whatever is drawn next.
  canvas.set_blend_mode(render::BlendMode::Mix);
}

// ---------------------------------------------------------------------------------------------
// CurrencyTab and PlusMark

CurrencyTab::CurrencyTab() : BaseButton("CurrencyTab") {
  make_drawn_button(this);
  mouse_entered.connect(this, [this] { queue_redraw(); });
  mouse_exited.connect(this, [this] { queue_redraw(); });
}

// The middle point is the tip. When open, it lies 3.5 units right of the centre and the mark
// points right; when closed, the sign of dx flips and it points left.
std::array<Vec2, 3> CurrencyTab::chevron() const {
  const Vec2 c = size() * 0.5f;
  const float dx = open ? 3.5f : -3.5f;
  return {Vec2{c.x - dx, c.y - 7}, Vec2{c.x + dx, c.y}, Vec2{c.x - dx, c.y + 7}};
}

void CurrencyTab::_draw(render::Canvas& canvas) {
  const bool hovered = draw_mode() == ui::DrawMode::Hover || draw_mode() == ui::DrawMode::HoverPressed;
  const Color pale{0.98f, 0.86f, 0.55f, 1};
  const auto pts = chevron();
  canvas.draw_polyline(pts, hovered ? pale.lerp(Color::white(), 0.5f) : pale, 2.4f, true);
}

PlusMark::PlusMark() : Control("PlusMark") { set_mouse_filter(ui::MouseFilter::Ignore); }

void PlusMark::_draw(render::Canvas& canvas) {
  const Vec2 c = size() * 0.5f;
  // Each arm is 24 % of the shorter side, so the plus spans a little under half of it.
  const float arm = std::min(size().x, size().y) * 0.24f;
  const Color dark{0.08f, 0.06f, 0.04f, 1};
  canvas.draw_line({c.x - arm, c.y}, {c.x + arm, c.y}, dark, 2.2f, true);
  canvas.draw_line({c.x, c.y - arm}, {c.x, c.y + arm}, dark, 2.2f, true);
}

// ---------------------------------------------------------------------------------------------
// IconFx

const IconFx::Shine& IconFx::shine_of(const std::string& k) {
  for (const Shine& s : SHINES) {
    if (k == s.kind) return s;
  }
  // An unknown kind takes the third entry, so that entry's place in the table matters.
  return SHINES[2];
}

// The shader is created once and shared, while each call returns a new material, so every icon can
// have its own period, phase and tint.
render::MaterialPtr IconFx::shine_material(const std::string& k) {
  static const render::ShaderPtr shader = [] {
    // The band crosses during the first 30 % of each period: with a period of 5 s it takes 1.5 s
    // and then rests. `UV.x + 0.7 * UV.y` runs from 0 to 1.7, so a start at -0.5 keeps the band
    // outside the picture at first. The additions are scaled by alpha, so clear pixels gain
    // nothing. Flicker divides time into ninths of a second and flashes in those whose
    // pseudo-random value reaches 0.82.
    auto sh = render::Shader::create(R"(
uniform float period;
uniform float phase;
uniform float strength;
uniform vec3 tint;
uniform float pulse;
uniform float flicker;
void fragment() {
  float t = fract((TIME + phase) / period);
  float weight = 0.0;
  if (t < 0.3) {
    float centre = mix(-0.5, 1.7, t / 0.3);
    float d = (UV.x + 0.7 * UV.y) - centre;
    weight = exp(-26.0 * d * d);
  }
  vec3 c = COLOR.rgb + tint * weight * strength * COLOR.a;
  c *= 1.0 + pulse * (0.5 + 0.5 * sin(2.0 * TIME + phase));
  float slot = floor(9.0 * TIME + 5.0 * phase);
  float v = fract(sin(slot) * 43758.5453);
  if (v >= 0.82) {
    float flash = 1.0 - fract(9.0 * TIME + 5.0 * phase);
    c += tint * flicker * flash * 0.5 * COLOR.a;
  }
  COLOR = vec4(c, COLOR.a);
}
)", {}, "lobby/currency_shine");
    // Zero switches both effects off, which is why the code below sets them only for kinds with a
    // value other than 0.
    sh->set_default("pulse", 0.0f);
    sh->set_default("flicker", 0.0f);
    return sh;
  }();
  const Shine& s = shine_of(k);
  auto m = render::Material::create(shader);
  m->set_param("period", s.period);
  m->set_param("phase", s.phase);
  m->set_param("strength", s.strength);
  m->set_param("tint", render::Vec3{s.tint.r, s.tint.g, s.tint.b});
  if (s.pulse != 0) m->set_param("pulse", s.pulse);
  if (s.flicker != 0) m->set_param("flicker", s.flicker);
  return m;
}

IconFx::IconFx() : Control("IconFx") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  _clock = random_start(6.0);
}

void IconFx::_enter_tree() {
  // The setting is read on entering the tree to decide whether the clock runs. `_draw` reads it
  // again, so a redraw at level 0 leaves the icon without effects.
  _animates = light_fx() > 0;
  set_process(_animates);
}

void IconFx::_process(double delta) {
  _clock += delta;
  queue_redraw();
}

void IconFx::_draw(render::Canvas& canvas) {
  if (light_fx() <= 0) return;
  static const auto glow = radial("lobby/fx_glow", 64, {{0.0f, {1, 1, 1, 1}}, {0.45f, {1, 1, 1, 0.3f}}, {1.0f, {1, 1, 1, 0}}});
  const Vec2 c = size() * 0.5f;
  const float r = std::min(size().x, size().y) * 0.5f;
  const float t = float(_clock);
  auto spot = [&](Vec2 at, float width, Color col) {
    canvas.draw_texture_rect(glow, {at - Vec2{width, width} * 0.5f, {width, width}}, false, col);
  };
  // Spots are given in half-sizes around the centre, so (0.5, -0.45) lies halfway to the right
  // edge of a square icon and a little less far up.
  struct Flare {
    std::vector<Vec2> spots;
    float phase, period;
    Color tint;
  };
  std::vector<Flare> flares;
  if (kind == "diamond") {
    flares = {{{{-0.45f, -0.35f}, {0.5f, 0.05f}, {-0.1f, -0.5f}}, 0, 3.1f, {0.75f, 0.9f, 1, 1}},
              {{{0.4f, -0.3f}, {-0.4f, 0.15f}}, 1.7f, 3.9f, {0.88f, 0.95f, 1, 1}}};
  } else if (kind == "ruby") {
    flares = {{{{-0.4f, -0.45f}, {0.35f, 0.3f}, {0.4f, -0.35f}}, 0.9f, 3.7f, {1, 0.6f, 0.75f, 1}}};
  } else if (kind == "gold") {
    flares = {{{{0.5f, -0.45f}, {-0.45f, 0.35f}, {0.0f, -0.6f}}, 2.2f, 3.6f, {1, 0.9f, 0.5f, 1}}};
  }
  canvas.set_blend_mode(render::BlendMode::Add);
  for (const Flare& f : flares) {
    const float clock = t + f.phase;
    // Position within the current period, from 0 to 1. The flare lights during the first 40 %
    // only: with 3.1 s it shows for 1.24 s and peaks at 0.62 s. The squared sine lets it begin and
    // end softly at zero.
    const float frac = std::fmod(clock, f.period) / f.period;
    if (frac > 0.4f) continue;
    const float sv = std::sin(PI * frac / 0.4f);
    const float s = sv * sv;
    // The number of completed periods picks the spot, so the flare moves on while it is dark.
    // Three spots at 3.1 s repeat after 9.3 s.
    const auto idx = size_t(int(std::floor(clock / f.period))) % f.spots.size();
    const Vec2 at = c + f.spots[idx] * r;
    spot(at, 1.6f * r, f.tint.with_alpha(0.4f * s));
    spot(at, 0.6f * r, {1, 1, 1, 0.9f * s});
  }
  if (kind == "stamina") {
    const double slot = std::floor(t * 8.0);
    // A pseudo-random value from 0 to 1 that depends only on the slot number, so it holds still
    // for the eighth of a second the slot lasts instead of changing with each redraw.
    const float v = float(std::fabs(std::fmod(std::sin(slot * 91.7) * 43758.5, 1.0)));
    if (v > 0.45f) {
      static constexpr Vec2 tips[3] = {{0.5f, -0.8f}, {-0.35f, 0.85f}, {0.55f, -0.1f}};
      const float life = 1.0f - float(t * 8.0 - slot);
      // The same value also picks the corner: 0.62 gives 6 and thus the first tip, 0.5 gives 5 and
      // the third. The three tips follow the corners of the bolt that `CurrencyIcon` draws.
      const Vec2 at = c + tips[int(std::floor(10 * v)) % 3] * r;
      spot(at, 0.9f * r, {0.5f, 1, 0.45f, 0.5f * life});
      spot(at, 0.36f * r, {0.9f, 1, 0.85f, 0.9f * life});
    }
  } else if (kind == "soul") {
    spot(c, 2.6f * r, {0.6f, 0.4f, 1, 0.14f + 0.18f * (0.5f + 0.5f * std::sin(2 * t))});
    for (int i = 0; i < 3; ++i) {
      // Three motes, a third of a cycle apart, each rise once in 2.5 s from about 0.99 r below the
      // centre to 0.81 r above it. Their alpha is zero at both ends, which hides the jump back to
      // the bottom.
      const float rise = std::fmod(0.4f * t + 0.333f * float(i), 1.0f);
      const Vec2 at = c + Vec2{0.3f * r * std::sin(1.7f * t + 2.1f * float(i)), (0.55f - rise) * 1.8f * r};
      const float o = std::sin(PI * rise);
      spot(at, 10, {0.8f, 0.6f, 1, 0.7f * o});
      spot(at, 4, {1, 1, 1, o});
    }
  }
  canvas.set_blend_mode(render::BlendMode::Mix);
}

// ---------------------------------------------------------------------------------------------
// CurrencyIcon

CurrencyIcon::CurrencyIcon() : Control("CurrencyIcon") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  _clock = random_start(6.0);
}

// Above 0 only near the crest of the sine, at most 0.45, so the star shows for roughly 0.8 s of
// each 2.6 s cycle. Kinds without a twinkle return -1. The ruby's phase of 2.4 puts it one second
// ahead of a diamond with the same clock.
float CurrencyIcon::twinkle_strength() const {
  float phase = 0;
  if (kind == "diamond") {
    phase = 0;
  } else if (kind == "ruby") {
    phase = 2.4f;
  } else {
    return -1;
  }
  return std::max(0.0f, float(std::sin(2.4 * _clock + phase))) - 0.55f;
}

void CurrencyIcon::_process(double delta) {
  // The other kinds are still pictures, so they neither advance the clock nor redraw every frame.
  if (kind != "diamond" && kind != "ruby") return;
  _clock += delta;
  queue_redraw();
}

void CurrencyIcon::_draw(render::Canvas& canvas) {
  const Vec2 c = size() * 0.5f;
  const float r = 0.94f * std::min(size().x, size().y) * 0.5f;
  if (r <= 1) return;
  // Converts unit coordinates to the canvas: (0, 0) is the centre and 1 is 94 % of half the
  // shorter side.
  auto P = [&](float x, float y) { return c + Vec2{x, y} * r; };
  Vec2 twinkle_at{};
  bool twinkles = false;
  if (kind == "diamond") {
    canvas.draw_circle(c, r, {0.6f, 0.85f, 1, 0.12f}, true, -1, true);
    const Vec2 table[4] = {P(-0.35f, -0.55f), P(0.35f, -0.55f), P(0.2f, -0.3f), P(-0.2f, -0.3f)};
    const Vec2 crownl[4] = {P(-0.35f, -0.55f), P(-0.2f, -0.3f), P(-0.9f, -0.2f), P(-0.7f, -0.45f)};
    const Vec2 crownr[4] = {P(0.35f, -0.55f), P(0.7f, -0.45f), P(0.9f, -0.2f), P(0.2f, -0.3f)};
    const Vec2 pav1[3] = {P(-0.9f, -0.2f), P(-0.2f, -0.3f), P(0, 0.85f)};
    const Vec2 pav2[4] = {P(-0.2f, -0.3f), P(0.2f, -0.3f), P(0, 0.85f), P(0, 0.85f)};
    const Vec2 pav3[3] = {P(0.2f, -0.3f), P(0.9f, -0.2f), P(0, 0.85f)};
    canvas.draw_colored_polygon(pav1, {0.45f, 0.72f, 0.98f, 1});
    // The last entry of `pav2` repeats the one before, so only the first three points are passed
    // as a triangle.
    canvas.draw_colored_polygon(std::span<const Vec2>(pav2, 3), {0.62f, 0.85f, 1, 1});
    canvas.draw_colored_polygon(pav3, {0.32f, 0.58f, 0.92f, 1});
    canvas.draw_colored_polygon(crownl, {0.7f, 0.9f, 1, 1});
    canvas.draw_colored_polygon(crownr, {0.55f, 0.8f, 1, 1});
    canvas.draw_colored_polygon(table, {0.97f, 0.99f, 1, 1});
    const Vec2 out[6] = {P(-0.35f, -0.55f), P(0.35f, -0.55f), P(0.7f, -0.45f), P(0.9f, -0.2f), P(0, 0.85f), P(-0.9f, -0.2f)};
    // The outline and the girdle line come after the facets, as the fills would otherwise cover
    // half of their width.
    canvas.draw_polyline(out, {0.15f, 0.35f, 0.75f, 1}, 1.3f, true, true);
    canvas.draw_line(P(-0.9f, -0.2f), P(0.9f, -0.2f), {0.15f, 0.35f, 0.75f, 0.8f}, 1.0f, true);
    twinkle_at = P(0.45f, -0.6f);
    twinkles = true;
  } else if (kind == "ruby") {
    canvas.draw_circle(c, r, {1, 0.3f, 0.35f, 0.12f}, true, -1, true);
    for (int i = 0; i < 8; ++i) {
      // The offset of pi / 8 turns the octagon so that flat sides, not corners, face up, down,
      // left and right.
      const float a0 = PI / 8 + 2 * PI * float(i) / 8, a1 = PI / 8 + 2 * PI * float(i + 1) / 8;
      const Vec2 q[4] = {P(std::cos(a0) * 0.85f, std::sin(a0) * 0.85f), P(std::cos(a1) * 0.85f, std::sin(a1) * 0.85f),
                         P(std::cos(a1) * 0.42f, std::sin(a1) * 0.42f), P(std::cos(a0) * 0.42f, std::sin(a0) * 0.42f)};
      // Brightest where the facet's middle angle is -2.3 radians, which is up and to the left, and
      // darkest directly opposite.
      const float lit = 0.5f + 0.5f * std::cos((a0 + a1) * 0.5f + 2.3f);
      canvas.draw_colored_polygon(q, Color{0.6f, 0.05f, 0.12f, 1}.lerp({1, 0.65f, 0.72f, 1}, lit));
    }
    std::vector<Vec2> inner;
    for (int i = 0; i < 8; ++i) {
      const float a = PI / 8 + 2 * PI * float(i) / 8;
      inner.push_back(P(std::cos(a) * 0.42f, std::sin(a) * 0.42f));
    }
    canvas.draw_colored_polygon(inner, {0.85f, 0.12f, 0.2f, 1});
    const Vec2 light[3] = {P(-0.35f, -0.2f), P(-0.05f, -0.38f), P(-0.3f, 0.05f)};
    canvas.draw_colored_polygon(light, {1, 0.75f, 0.8f, 0.8f});
    std::vector<Vec2> outer;
    for (int i = 0; i < 8; ++i) {
      const float a = PI / 8 + 2 * PI * float(i) / 8;
      outer.push_back(P(std::cos(a) * 0.85f, std::sin(a) * 0.85f));
    }
    canvas.draw_polyline(outer, {0.4f, 0.02f, 0.08f, 1}, 1.3f, true, true);
    canvas.draw_polyline(inner, {0.4f, 0.02f, 0.08f, 0.8f}, 1.0f, true, true);
    twinkle_at = P(-0.45f, -0.55f);
    twinkles = true;
  } else if (kind == "gold") {
    canvas.draw_circle(c + Vec2{0, r * 0.08f}, r * 0.95f, {0, 0, 0, 0.3f}, true, -1, true);
    canvas.draw_circle(c, r * 0.92f, {0.55f, 0.36f, 0.08f, 1}, true, -1, true);
    canvas.draw_circle(c, r * 0.82f, {0.98f, 0.78f, 0.25f, 1}, true, -1, true);
    for (int i = 0; i < 20; ++i) {
      const float a = 2 * PI * float(i) / 20;
      canvas.draw_line(P(std::cos(a) * 0.72f, std::sin(a) * 0.72f), P(std::cos(a) * 0.8f, std::sin(a) * 0.8f),
                       {0.7f, 0.48f, 0.1f, 1}, 1.0f, true);
    }
    canvas.draw_circle(c, r * 0.62f, {0.7f, 0.48f, 0.1f, 1}, false, 1.2f, true);
    std::vector<Vec2> star, star_shadow;
    for (int i = 0; i < 10; ++i) {
      // Ten points, 36 degrees apart and starting straight up, alternate between the radii 0.4 and
      // 0.17 to form a five-pointed star. The shadow copy is shifted right and down and drawn
      // first.
      const float a = -PI / 2 + PI * float(i) / 5;
      const float rr = i % 2 == 0 ? 0.4f : 0.17f;
      star.push_back(P(std::cos(a) * rr, std::sin(a) * rr));
      star_shadow.push_back(P(std::cos(a) * rr + 0.04f, std::sin(a) * rr + 0.05f));
    }
    canvas.draw_colored_polygon(star_shadow, {0.6f, 0.4f, 0.08f, 1});
    canvas.draw_colored_polygon(star, {1, 0.9f, 0.5f, 1});
    canvas.draw_arc(c, r * 0.7f, PI * 1.1f, PI * 1.4f, 8, {1, 1, 0.85f, 0.9f}, 1.6f, true);
  } else if (kind == "stamina") {
    canvas.draw_circle(c, r, {0.5f, 1, 0.4f, 0.12f}, true, -1, true);
    const std::vector<Vec2> bolt = {P(0.5f, -0.8f), P(-0.35f, 0.1f), P(0.05f, 0.1f), P(-0.35f, 0.85f), P(0.55f, -0.1f), P(0.12f, -0.1f)};
    canvas.draw_colored_polygon(bolt, {0.35f, 0.8f, 0.25f, 1});
    const std::vector<Vec2> left = {P(0.5f, -0.8f), P(-0.35f, 0.1f), P(0.05f, 0.1f), P(0.12f, -0.1f)};
    // A lighter polygon over the upper part of the bolt; the outline is drawn last so that it runs
    // over both.
    canvas.draw_colored_polygon(left, {0.6f, 0.95f, 0.45f, 1});
    canvas.draw_polyline(bolt, {0.1f, 0.35f, 0.08f, 1}, 1.3f, true, true);
  } else if (kind == "soul") {
    canvas.draw_circle(c, r, {0.6f, 0.4f, 1, 0.12f}, true, -1, true);
    canvas.draw_circle(c, r * 0.8f, {0.25f, 0.12f, 0.45f, 1}, true, -1, true);
    canvas.draw_circle(c, r * 0.7f, {0.55f, 0.35f, 0.9f, 1}, true, -1, true);
    canvas.draw_circle(c + Vec2{0, r * 0.1f}, r * 0.42f, {0.78f, 0.62f, 1, 1}, true, -1, true);
    canvas.draw_circle(c + Vec2{-r * 0.08f, r * 0.08f}, r * 0.12f, Color::white(), true, -1, true);
    canvas.draw_circle(c + Vec2{r * 0.08f, r * 0.08f}, r * 0.12f, Color::white(), true, -1, true);
    const Vec2 tip[3] = {c + Vec2{-r * 0.19f, r * 0.12f}, c + Vec2{r * 0.19f, r * 0.12f}, c + Vec2{0, r * 0.32f}};
    canvas.draw_colored_polygon(tip, Color::white());
    canvas.draw_circle(c + Vec2{-r * 0.35f, -r * 0.35f}, r * 0.12f, {1, 1, 1, 0.75f}, true, -1, true);
  }
  if (twinkles) {
    const float strength = twinkle_strength();
    if (strength > 0) {
      // Strength reaches 0.45 at most, so the division gives 0 to 1, which sets both the length of
      // the rays and their alpha.
      const float s = strength / 0.45f;
      canvas.draw_line(twinkle_at - Vec2{0.5f * r * s, 0}, twinkle_at + Vec2{0.5f * r * s, 0}, {1, 1, 1, s}, 1.2f, true);
      canvas.draw_line(twinkle_at - Vec2{0, 0.5f * r * s}, twinkle_at + Vec2{0, 0.5f * r * s}, {1, 1, 1, s}, 1.2f, true);
      canvas.draw_circle(twinkle_at, 1.4f * s, {1, 1, 1, s}, true, -1, true);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// ExpFill

ExpFill::ExpFill() : Control("ExpFill") { set_mouse_filter(ui::MouseFilter::Ignore); }

// The bar keeps a margin of 16 % of its height on all sides, and the value is clamped to 0 to 1.
// At 200 x 20 the margin is 3.2 and the inner width 193.6, so a value of 0.5 fills 96.8 units. A
// fill of one unit or less is returned as width 0, and `_draw` then leaves the track empty.
Rect2 ExpFill::fill_rect() const {
  const Vec2 s = size();
  const float inset = s.y * 0.16f;
  const float inner_w = std::max(0.0f, s.x - inset * 2);
  const float w = inner_w * std::clamp(value, 0.0f, 1.0f);
  if (w <= 1) return {inset, inset, 0, s.y - inset * 2};
  return {inset, inset, w, s.y - inset * 2};
}

void ExpFill::_draw(render::Canvas& canvas) {
  const Vec2 s = size();
  if (s.x <= 0 || s.y <= 0) return;
  // Half the height as corner radius gives the track round ends; the fill and its gloss follow the
  // same rule.
  rounded_box(canvas, {{0, 0}, s}, std::max(1.0f, s.y * 0.5f), {0.04f, 0.06f, 0.12f, 0.9f});
  const Rect2 f = fill_rect();
  if (f.size.x <= 0) return;
  rounded_box(canvas, f, std::max(1.0f, f.size.y * 0.5f), {0.45f, 0.78f, 1.0f, 1});
  // The gloss covers the upper 42 % of the fill, one unit in from each end, and its width is kept
  // from going negative on a very short fill.
  const Rect2 gloss{f.position.x + 1, f.position.y + s.y * 0.04f, std::max(0.0f, f.size.x - 2), f.size.y * 0.42f};
  rounded_box(canvas, gloss, std::max(1.0f, gloss.size.y * 0.5f), {1, 1, 1, 0.28f});
}

}  // namespace torlune::screens

namespace torlune::screens {

BoardPlank::BoardPlank() : Control("Plank") {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
}

void BoardPlank::_draw(render::Canvas& canvas) {
  using namespace lobby_draw;
  const engine::Vec2 s = size();
  if (s.x <= 0 || s.y <= 0) return;
  // The body leaves 6 units free on the left and 12 at the top, where the vine and its leaves
  // reach above the edge of the wood.
  const engine::Rect2 body{6, 12, s.x - 6, s.y - 12};
  rounded_box(canvas, body.grow(3), 16, {0, 0, 0, 0.35f});
  rounded_box(canvas, body, 14, engine::Color::hex(0x6E4526), ui_kit::UIKit::INK, 2.5f);
  const int planks = 3;
  for (int i = 0; i < planks; ++i) {
    const float y0 = body.position.y + 6 + (body.size.y - 12) * float(i) / planks;
    // Each plank is 3 units lower than its share of the height, so the dark body shows as a gap
    // between them. With a control height of 312 the body is 300, the planks start 96 apart and
    // are 93 tall.
    const float h = (body.size.y - 12) / planks - 3;
    const engine::Color wood = i % 2 ? engine::Color::hex(0x9A6A3C) : engine::Color::hex(0x8A5C32);
    rounded_box(canvas, {body.position.x + 8, y0, body.size.x - 16, h}, 6, wood);
    canvas.draw_line({body.position.x + 14, y0 + h * 0.35f}, {body.end().x - 14, y0 + h * 0.3f}, shade(wood, 0.12f), 1.5f, true);
    canvas.draw_line({body.position.x + 14, y0 + h * 0.7f}, {body.end().x - 14, y0 + h * 0.72f}, shade(wood, -0.15f), 1.2f, true);
    for (float x : {body.position.x + 18, body.end().x - 18}) {
      canvas.draw_circle({x, y0 + h * 0.5f}, 3, engine::Color::hex(0x3A2A1C), true, -1, true);
      // The small bright dot sits up and to the left of the nail's middle, so the nail looks lit
      // from that side.
      canvas.draw_circle({x - 0.8f, y0 + h * 0.5f - 0.8f}, 1.2f, engine::Color::hex(0xC8B08A), true, -1, true);
    }
  }
  // The fill is fully clear, so this adds just a thin gold frame over the planks.
  rounded_box(canvas, body.grow(-3), 12, {0, 0, 0, 0}, ui_kit::UIKit::GOLD.with_alpha(0.5f), 1.2f);
  // Vines along the top edge.
  const engine::Color vine{0.22f, 0.45f, 0.2f, 1}, leaf{0.35f, 0.62f, 0.3f, 1};
  std::vector<engine::Vec2> stem;
  for (int i = 0; i <= 24; ++i) {
    const float x = body.position.x + (body.size.x) * float(i) / 24;
    stem.push_back({x, body.position.y + 2 + 5 * std::sin(float(i) * 0.9f)});
  }
  canvas.draw_polyline(stem, vine, 3, true);
  for (int i = 1; i < 24; i += 2) {
    const engine::Vec2 p = stem[size_t(i)];
    // Leaves sit at the odd points of the stem, alternating above (1, 5, 9) and below (3, 7, 11).
    canvas.draw_ellipse(p + engine::Vec2{4, i % 4 == 1 ? -5.0f : 5.0f}, {6, 3.5f}, leaf, true, -1, true);
  }
}

}  // namespace torlune::screens
