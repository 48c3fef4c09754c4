/*
 * Paints a set of small widgets by hand from circles, polygons, lines and rounded boxes, working
 * from fields and the current size at each draw. Several controls first ask picture() for art and
 * return once it is drawn, so the shape code after that point runs only when no picture came back.
 * The button types share hovered(), which decides their highlight, and the star widgets share
 * draw_star(). StageDecor is the one that animates: its _process advances a clock, and its drawing
 * derives every position and opacity from that clock without storing any particles.
 */
#include "screens/kit/hero_controls.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens::heroes {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr Color GOLD{0.91f, 0.76f, 0.4f};
constexpr Color PALE_GOLD{1.0f, 0.93f, 0.7f};
constexpr Color DARK{0.06f, 0.05f, 0.04f};

// A filled ellipse of 32 segments (or its outline).
void ellipse(render::Canvas& c, Vec2 centre, Vec2 radii, Color color, float width = -1) {
  std::vector<Vec2> pts;
  pts.reserve(32);
  for (int i = 0; i < 32; ++i) {
    const float a = 2 * PI * float(i) / 32;
    pts.push_back({centre.x + std::cos(a) * radii.x, centre.y + std::sin(a) * radii.y});
  }
  // A negative width, the default, selects the filled form; otherwise the value is the stroke
  // width of the outline.
  if (width < 0) c.draw_colored_polygon(pts, color);
  else c.draw_polyline(pts, color, width, true, true);
}

// The radius is capped at half the shorter side, so narrow boxes end up as pills: a 3 by 14 box
// asked for radius 7 gets 1.5. Leaving out the border arguments gives a plain fill.
void rounded(render::Canvas& c, engine::Rect2 r, float radius, Color fill, Color border = {}, float border_w = 0) {
  ui::StyleBoxFlat box;
  box.bg_color = fill;
  box.border_color = border;
  box.set_border_width_all(border_w);
  box.set_corner_radius_all(std::min(radius, std::min(r.size.x, r.size.y) / 2));
  box.draw(c, r);
}

// Using floor keeps the result in 0 to 1 for negative input too: -0.25 gives 0.75, where cutting
// off the whole part would give -0.25.
float frac(float v) { return v - std::floor(v); }

}  // namespace

// Callers must test the result, since an empty pointer is their signal to draw the shape by hand
// instead.
render::TexturePtr picture(const std::string& path) { return render::TextureCache::shared().get(path); }

// Channels are capped at 1 one by one and alpha is left alone, so a strong factor shifts the hue a
// little: GOLD times 1.18 becomes about 1.0, 0.90, 0.47, with red held at the cap.
Color scaled(Color c, float f) { return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a}; }

// The outline walks points * 2 vertices that alternate between the outer and inner radius. A width
// of 0 leaves out the line, which TabIcon relies on.
void draw_star(render::Canvas& canvas, Vec2 centre, float outer, float inner, Color fill, Color line, float width,
               int points) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    // The walk starts at -PI / 2, which is straight up because y grows downwards. With 5 points
    // each step is 36 degrees, so vertex 0 is the top tip and vertex 1 the notch at -54 degrees.
    const float a = -PI / 2 + PI * float(i) / float(points);
    pts.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
  }
  canvas.draw_colored_polygon(pts, fill);
  if (width > 0) canvas.draw_polyline(pts, line, width, true, true);
}

// ---- DrawnButton ----

DrawnButton::DrawnButton(std::string name) : ui::Button("", std::move(name)) {
  set_focus_mode(ui::FocusMode::None);
  set_default_cursor_shape(ui::CursorShape::PointingHand);
  set_flat(true);
}

// The disabled check keeps a button that can't be used from lighting up under the pointer.
bool DrawnButton::hovered() const { return is_hovered() && !is_disabled(); }

// ---- LevelUpArrow ----

LevelUpArrow::LevelUpArrow() : DrawnButton("LevelUpArrow") {
  set_custom_minimum_size({30, 26});
  set_v_size_flags(ui::size_flags::SHRINK_CENTER);
}

// Dimming changes the look and the answer of is_on(), but leaves the button's disabled state as it
// is.
void LevelUpArrow::set_dim(bool dim) {
  _dim = dim;
  queue_redraw();
}

bool LevelUpArrow::is_on() const { return !is_disabled() && !_dim; }

void LevelUpArrow::_draw_self(render::Canvas& c) {
  const Vec2 o = size() * 0.5f;
  const bool on = is_on();
  // hovered() knows nothing of _dim, so it is combined with on here; otherwise a dimmed arrow
  // would turn bright green under the pointer.
  const bool lit = on && hovered();
  c.draw_circle(o + Vec2{0, 1.5f}, 12.5f, {0, 0, 0, 0.35f}, true, -1, true);
  c.draw_circle(o, 12, on ? GOLD : Color{0.42f, 0.34f, 0.25f}, true, -1, true);
  c.draw_circle(o, 10.2f, lit ? Color{0.45f, 0.85f, 0.4f} : on ? Color{0.25f, 0.66f, 0.27f} : Color{0.3f, 0.27f, 0.24f},
                true, -1, true);
  const Color arrow = on ? Color{0.97f, 0.98f, 0.93f} : Color{0.6f, 0.6f, 0.6f};
  const Vec2 pts[] = {o + Vec2{0, -6.5f}, o + Vec2{7, 1},     o + Vec2{2.6f, 1},  o + Vec2{2.6f, 6.5f},
                      o + Vec2{-2.6f, 6.5f}, o + Vec2{-2.6f, 1}, o + Vec2{-7, 1}};
  c.draw_colored_polygon(pts, arrow);
}

// ---- SlotGlyph ----

SlotGlyph::SlotGlyph() : Control("SlotGlyph") {}

void SlotGlyph::_draw(render::Canvas& c) {
  const Vec2 s = size();
  // Shapes are given as fractions of the control, so 0.5, 0.5 is its centre and polygons stretch
  // with a size that isn't square.
  auto P = [&](float x, float y) { return Vec2{x * s.x, y * s.y}; };
  auto poly = [&](std::initializer_list<Vec2> f) {
    std::vector<Vec2> pts;
    for (Vec2 p : f) pts.push_back(P(p.x, p.y));
    c.draw_colored_polygon(pts, FILL);
    c.draw_polyline(pts, LINE, 1.5f, true, true);
  };
  // Circle radii and the thick strokes scale with the shorter side, which keeps circles round
  // where the polygons would stretch.
  const float m = std::min(s.x, s.y);
  // This test has to come before the plain weapon case, which would match the same kind. The magic
  // flag has no effect on other kinds.
  if (kind == "weapon" && magic) {
    const Vec2 a = P(0.22f, 0.85f), b = P(0.7f, 0.3f);
    c.draw_line(a, b, FILL, m * 0.08f, true);
    c.draw_line(a, b, LINE, 1.5f, true);
    c.draw_circle(P(0.74f, 0.25f), m * 0.11f, FILL, true, -1, true);
    c.draw_circle(P(0.74f, 0.25f), m * 0.15f, LINE, false, 1.5f, true);
  } else if (kind == "weapon") {
    poly({{0.5f, 0.1f}, {0.56f, 0.2f}, {0.56f, 0.62f}, {0.44f, 0.62f}, {0.44f, 0.2f}});
    poly({{0.3f, 0.62f}, {0.7f, 0.62f}, {0.7f, 0.68f}, {0.3f, 0.68f}});
    poly({{0.47f, 0.68f}, {0.53f, 0.68f}, {0.53f, 0.82f}, {0.47f, 0.82f}});
    c.draw_circle(P(0.5f, 0.86f), m * 0.05f, FILL, true, -1, true);
  } else if (kind == "helm") {
    std::vector<Vec2> dome;
    // Thirteen points in steps of 15 degrees run from PI to 2 * PI. Sine is negative there and y
    // grows downwards, so this is the upper half: it starts at 0.18, 0.62, peaks at 0.5, 0.22 for
    // i = 6 and ends at 0.82, 0.62.
    for (int i = 0; i < 13; ++i) {
      const float a = PI + PI * float(i) / 12;
      dome.push_back(P(0.5f + 0.32f * std::cos(a), 0.62f + 0.4f * std::sin(a)));
    }
    c.draw_colored_polygon(dome, FILL);
    c.draw_polyline(dome, LINE, 1.5f, true, true);
    poly({{0.12f, 0.62f}, {0.88f, 0.62f}, {0.88f, 0.7f}, {0.12f, 0.7f}});
    c.draw_line(P(0.28f, 0.48f), P(0.72f, 0.48f), DARK.with_alpha(0.5f), 2, true);
    poly({{0.47f, 0.12f}, {0.53f, 0.12f}, {0.53f, 0.24f}, {0.47f, 0.24f}});
  } else if (kind == "armor") {
    poly({{0.3f, 0.15f}, {0.42f, 0.2f}, {0.58f, 0.2f}, {0.7f, 0.15f}, {0.88f, 0.3f}, {0.78f, 0.42f}, {0.72f, 0.38f},
          {0.72f, 0.85f}, {0.28f, 0.85f}, {0.28f, 0.38f}, {0.22f, 0.42f}, {0.12f, 0.3f}});
  } else if (kind == "trouser") {
    poly({{0.28f, 0.15f}, {0.72f, 0.15f}, {0.78f, 0.88f}, {0.56f, 0.88f}, {0.5f, 0.42f}, {0.44f, 0.88f}, {0.22f, 0.88f}});
  } else if (kind == "glove") {
    poly({{0.3f, 0.45f}, {0.7f, 0.45f}, {0.7f, 0.75f}, {0.3f, 0.75f}});
    poly({{0.32f, 0.75f}, {0.68f, 0.75f}, {0.68f, 0.88f}, {0.32f, 0.88f}});
    const float xs[] = {0.31f, 0.41f, 0.51f, 0.61f};
    const float tops[] = {0.25f, 0.15f, 0.15f, 0.25f};
    // Each finger is 0.08 wide and starts 0.1 after the last, leaving a gap of 0.02. The fourth
    // ends at 0.69, just inside the palm's right edge at 0.7.
    for (int i = 0; i < 4; ++i) poly({{xs[i], tops[i]}, {xs[i] + 0.08f, tops[i]}, {xs[i] + 0.08f, 0.45f}, {xs[i], 0.45f}});
    poly({{0.7f, 0.5f}, {0.86f, 0.38f}, {0.9f, 0.44f}, {0.7f, 0.64f}});
  } else if (kind == "shoe") {
    poly({{0.3f, 0.12f}, {0.52f, 0.12f}, {0.52f, 0.6f}, {0.82f, 0.68f}, {0.88f, 0.86f}, {0.26f, 0.86f}});
  } else if (kind == "necklace") {
    // Angles from just above 0 to just below PI cover the lower half of the circle, so the chain
    // hangs down towards the pendant.
    c.draw_arc(P(0.5f, 0.25f), m * 0.32f, 0.15f, PI - 0.15f, 16, LINE, 2, true);
    poly({{0.5f, 0.58f}, {0.6f, 0.7f}, {0.5f, 0.86f}, {0.4f, 0.7f}});
  } else if (kind == "earring") {
    c.draw_circle(P(0.5f, 0.2f), m * 0.08f, LINE, false, 2, true);
    c.draw_line(P(0.5f, 0.28f), P(0.5f, 0.45f), LINE, 2, true);
    poly({{0.5f, 0.45f}, {0.62f, 0.62f}, {0.5f, 0.85f}, {0.38f, 0.62f}});
  } else if (kind == "bracelet") {
    c.draw_circle(P(0.5f, 0.55f), m * 0.3f, FILL, false, m * 0.09f, true);
    c.draw_circle(P(0.5f, 0.25f), m * 0.1f, FILL, true, -1, true);
    c.draw_circle(P(0.5f, 0.25f), m * 0.1f, LINE, false, 1.5f, true);
  } else {  // ring
    // Any kind not matched above, an empty one included, is drawn as a ring.
    c.draw_circle(P(0.5f, 0.62f), m * 0.24f, FILL, false, m * 0.07f, true);
    poly({{0.5f, 0.14f}, {0.62f, 0.26f}, {0.5f, 0.38f}, {0.38f, 0.26f}});
  }
}

// ---- ExpBar ----

ExpBar::ExpBar() : Control("ExpBar") {
  set_custom_minimum_size({150, 20});
  set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  set_mouse_filter(ui::MouseFilter::Pass);
}

// Values outside 0 to 1 are clamped, so the fill can't run past the frame or get a negative width.
void ExpBar::setup(double fraction) {
  _fraction = std::clamp(fraction, 0.0, 1.0);
  queue_redraw();
}

void ExpBar::_draw(render::Canvas& c) {
  const Vec2 s = size();
  rounded(c, {{0, 0}, s}, 10, {0.08f, 0.06f, 0.05f, 0.95f}, {0.62f, 0.47f, 0.22f}, 2);
  const engine::Rect2 inner{{3, 3}, {s.x - 6, s.y - 6}};
  // The inner area is 3 pixels in from each side. At 150 by 20 it is 144 by 14, so a fraction of
  // 0.5 fills 72 pixels, while 0.02 gives 2.88 and falls under the limit below, which leaves the
  // bar empty.
  const float w = inner.size.x * float(_fraction);
  if (w >= 3) {
    rounded(c, {inner.position, {w, inner.size.y}}, 7, {0.3f, 0.75f, 0.32f});
    // The gloss is 4 pixels shorter than the fill; the lower bound of 1 keeps its width positive
    // when the fill is only 3 or 4 pixels wide.
    rounded(c, {inner.position + Vec2{2, 1}, {std::max(1.0f, w - 4), inner.size.y * 0.42f}}, 5,
            {0.62f, 0.95f, 0.6f, 0.55f});
  }
  // The quarter marks come after the fill so that they stay visible on top of it. At a width of
  // 150 they stand at x = 39, 75 and 111.
  for (int q = 1; q < 4; ++q) {
    const float x = inner.position.x + inner.size.x * float(q) / 4;
    c.draw_line({x, inner.position.y + 1}, {x, inner.end().y - 1}, {0, 0, 0, 0.45f}, 1);
  }
}

// ---- PanelOrnament ----

PanelOrnament::PanelOrnament() : Control("PanelOrnament") { set_mouse_filter(ui::MouseFilter::Ignore); }

void PanelOrnament::_draw(render::Canvas& c) {
  const Vec2 s = size();
  c.draw_rect({{1, 1}, s - Vec2{2, 2}}, GOLD.with_alpha(0.85f), false, 2);
  c.draw_rect({{6, 6}, s - Vec2{12, 12}}, GOLD.with_alpha(0.35f), false, 1);
  const Vec2 corners[] = {{0, 0}, {s.x, 0}, {s.x, s.y}, {0, s.y}};
  // Each entry points inwards from the corner with the same index, so the two arrays must keep the
  // same order. For the top right corner -1, 1 makes the arms run left and down.
  const Vec2 dirs[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = corners[i] + dirs[i] * 4;
    c.draw_line(p, p + Vec2{dirs[i].x * 16, 0}, GOLD, 3);
    c.draw_line(p, p + Vec2{0, dirs[i].y * 16}, GOLD, 3);
    // The diamond sits 3 pixels further in than the bracket's corner, so its centre is 7 pixels
    // from both edges, and it is painted over the arms.
    const Vec2 d = p + dirs[i] * 3;
    const Vec2 pts[] = {d + Vec2{0, -5}, d + Vec2{5, 0}, d + Vec2{0, 5}, d + Vec2{-5, 0}};
    c.draw_colored_polygon(pts, PALE_GOLD);
  }
}

// ---- PadlockToggle ----

PadlockToggle::PadlockToggle(bool locked) : DrawnButton("PadlockToggle"), _locked(locked) {
  set_custom_minimum_size({38, 38});
  set_size({38, 38});
  set_v_size_flags(ui::size_flags::SHRINK_CENTER);
}

void PadlockToggle::_draw_self(render::Canvas& c) {
  const Vec2 s = size();
  // The state picks the picture, and hover passes a tint above 1 to brighten it. The drawn padlock
  // below is the fallback.
  if (auto art = picture(_locked ? LOCKED_ART : OPEN_ART)) {
    c.draw_texture_rect(art, {{0, 0}, s}, false, hovered() ? Color{1.18f, 1.18f, 1.18f, 1} : Color::white());
    return;
  }
  const float r = s.x * 0.22f;
  // The open shackle is moved right and up. At 38 by 38 its centre goes from 19, 15.2 to about
  // 23.6, 11.4, while the body stays where it is.
  const Vec2 centre = _locked ? Vec2{s.x * 0.5f, s.y * 0.4f} : Vec2{s.x * 0.62f, s.y * 0.3f};
  const float end = _locked ? 2 * PI : 2 * PI - 0.0f;
  const float start = PI;
  // The open shackle keeps only its left leg (the arc ends at the top right).
  const float arc_end = _locked ? end : PI * 1.9f;
  // Each shackle part is stroked twice on the same path, dark at 6 and light at 3.5, which leaves
  // a dark rim of 1.25 pixels on both sides. Change both calls together or the rim goes uneven.
  c.draw_arc(centre, r, start, arc_end, 16, DARK, 6, true);
  c.draw_arc(centre, r, start, arc_end, 16, {0.88f, 0.86f, 0.8f}, 3.5f, true);
  // The left leg drops from the arc's start to 0.45 of the height, which is the top edge of the
  // body. The right leg is drawn only when locked, so the open lock hangs by one side.
  c.draw_line(centre + Vec2{-r, 0}, {centre.x - r, s.y * 0.45f}, DARK, 6);
  c.draw_line(centre + Vec2{-r, 0}, {centre.x - r, s.y * 0.45f}, {0.88f, 0.86f, 0.8f}, 3.5f);
  if (_locked) {
    c.draw_line(centre + Vec2{r, 0}, {centre.x + r, s.y * 0.45f}, DARK, 6);
    c.draw_line(centre + Vec2{r, 0}, {centre.x + r, s.y * 0.45f}, {0.88f, 0.86f, 0.8f}, 3.5f);
  }
  Color body = _locked ? GOLD : Color{0.52f, 0.6f, 0.72f};
  if (hovered()) body = scaled(body, 1.18f);
  const engine::Rect2 b{{s.x * 0.16f, s.y * 0.45f}, {s.x * 0.68f, s.y * 0.46f}};
  // The body is painted after the shackle, so its border covers the lower ends of the legs.
  rounded(c, b, 3, body, DARK, 2);
  const Vec2 k{s.x * 0.5f, b.position.y + b.size.y * 0.42f};
  c.draw_circle(k, 2.6f, DARK, true, -1, true);
  c.draw_line(k, k + Vec2{0, 5}, DARK, 2);
}

// ---- ViewToggle ----

ViewToggle::ViewToggle(std::string kind) : DrawnButton("ViewToggle_" + kind), _kind(std::move(kind)) {
  set_custom_minimum_size({40, 44});
  set_size({40, 44});
}

void ViewToggle::_draw_self(render::Canvas& c) {
  const bool hover = hovered();
  // The name is built from the kind and the state: an active "grid" toggle asks for
  // view_grid_on.png, an inactive one for view_grid.png.
  if (auto art = picture("ui/hero_page/view_" + _kind + (active ? "_on" : "") + ".png")) {
    c.draw_texture_rect(art, {{0, 2}, {40, 40}}, false, hover ? Color{1.15f, 1.15f, 1.15f, 1} : Color::white());
    return;
  }
  // The plate is 40 high inside a control of 44, so 2 pixels stay free above and below; the
  // picture uses the same rectangle.
  const engine::Rect2 r{{0, 2}, {40, 40}};
  // The active look wins over hover here. Hover changes the plate only on an inactive toggle,
  // while the glyph is lit in both cases.
  if (active) rounded(c, r, 10, {0.45f, 0.3f, 0.12f}, {1.0f, 0.85f, 0.45f}, 2);
  else rounded(c, r, 10, hover ? Color{0.16f, 0.24f, 0.45f} : Color{0.08f, 0.13f, 0.28f}, {0.6f, 0.5f, 0.3f}, 2);
  const Color glyph = active || hover ? Color{1.0f, 0.9f, 0.6f} : Color{0.55f, 0.62f, 0.78f};
  if (_kind == "grid") {
    // The tiles are 10 pixels wide and 12 apart, so they span 9 to 31 across and 11 to 33 down, a
    // margin of 9 pixels on each side of the plate.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) c.draw_rect({{9.0f + 12 * x, 11.0f + 12 * y}, {10, 10}}, glyph);
  } else {
    // Every kind other than "grid" gets this glyph.
    c.draw_rect({{9, 11}, {10, 22}}, glyph);
    c.draw_rect({{22, 11}, {9, 9}}, glyph);
    c.draw_rect({{22, 24}, {9, 9}}, glyph);
  }
}

// ---- StarRow ----

StarRow::StarRow(int filled, int total) : Control("StarRow"), _filled(filled), _total(std::max(0, total)) {
  // The total is raised to at least 0 before it is used, so the width can't be negative. Five
  // stars give 130 by 24.
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_custom_minimum_size({26.0f * float(_total), 24});
  set_size({26.0f * float(_total), 24});
}

// Each star has a cell of 26 pixels with its centre 13 in, so stars 0 and 1 sit at x = 13 and 39.
// A filled count above the total lights the whole row, and one below zero lights none.
void StarRow::_draw(render::Canvas& c) {
  for (int i = 0; i < _total; ++i) {
    const Vec2 centre{13.0f + 26.0f * float(i), 12};
    if (i < _filled) draw_star(c, centre, 10.5f, 4.4f, {1.0f, 0.8f, 0.25f}, {0.55f, 0.33f, 0.05f}, 1.2f);
    else draw_star(c, centre, 10.5f, 4.4f, {0.05f, 0.04f, 0.04f, 0.8f}, {0.45f, 0.32f, 0.18f}, 1.2f);
  }
}

// ---- IconStars ----

IconStars::IconStars(int count, float side) : Control("IconStars"), _count(std::clamp(count, 0, 5)), _side(side) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_size({side, side});
}

// This repeats the choice _draw makes between its three branches, so the two must be changed
// together. The count plays no part: with no stars "picture" and "drawn" are still returned
// although _draw then paints nothing.
std::string IconStars::look() const {
  if (!picture(STAR_ART)) return "drawn";
  return band ? "band" : "picture";
}

void IconStars::_draw(render::Canvas& c) {
  const float S = _side;
  const auto art = picture(STAR_ART);
  // This branch comes before the check for an empty count, so the plate appears even without
  // stars.
  if (art && band) {
    const float H = band_height(S);
    const engine::Rect2 plate{{3, S - 3 - H}, {S - 6, H}};
    ui::StyleBoxFlat box;
    box.bg_color = {0.04f, 0.05f, 0.1f, 0.92f};
    box.corner_radius[ui::CORNER_BOTTOM_LEFT] = box.corner_radius[ui::CORNER_BOTTOM_RIGHT] = 4;
    box.draw(c, plate);
    c.draw_line(plate.position, {plate.end().x, plate.position.y}, GOLD.with_alpha(0.8f), 1);
    // The star size is bound by the plate's height and by room for five. Five stars at a step of
    // 0.92 * B span 4.68 * B; with S = 94 the second limit is 16.8, so they take about 78.6 of the
    // 80 pixels allowed. The limit ignores the real count, so stars keep one size across icons.
    const float B = std::min(0.88f * H, (S - 14) / 5 * 1.05f);
    const float step = 0.92f * B;
    // Going back half of the count - 1 steps centres the row: three stars land at S / 2 - step, S
    // / 2 and S / 2 + step.
    const float x0 = S / 2 - step * float(_count - 1) / 2;
    const float cy = plate.position.y + H / 2 + 1.5f;
    for (int i = 0; i < _count; ++i) c.draw_texture_rect(art, {{x0 + step * float(i) - B / 2, cy - B / 2}, {B, B}});
    return;
  }
  if (_count <= 0) return;
  if (art) {
    // A row of n stars is (1.9 * (n - 1) + 2.1) * r wide, and the second limit keeps that within
    // 0.9 * S. Up to four stars the plain 0.105 * S holds; five need 9.7 * r, which lowers r to
    // about 0.093 * S.
    const float r = inside_frame ? 0.062f * S
                                 : std::min(0.105f * S, 0.9f * S / (1.9f * float(std::max(0, _count - 1)) + 2.1f));
    const float cy = inside_frame ? 0.795f * S - 1 : S - 1.05f * r - 5;
    const float span = 1.9f * r * float(_count - 1) + 2.1f * r;
    // Only stars outside a frame get their own plate. It reaches 3 pixels past the stars, which
    // end 5 above the icon's bottom, so it stops 2 pixels short of the edge.
    if (!inside_frame) {
      rounded(c, {{S / 2 - span / 2 - 4, cy - 1.05f * r - 3}, {span + 8, 2.1f * r + 6}}, 8, {0.04f, 0.05f, 0.1f, 0.78f},
              GOLD.with_alpha(0.8f), 1);
    }
    for (int i = 0; i < _count; ++i) {
      // The first centre lies half a picture, 1.05 * r, inside the span. Pictures are 2.1 * r wide
      // but 1.9 * r apart, so neighbours overlap by 0.2 * r.
      const float x = S / 2 - span / 2 + 1.05f * r + 1.9f * r * float(i);
      c.draw_texture_rect(art, {{x - 1.05f * r, cy - 1.05f * r}, {2.1f * r, 2.1f * r}});
    }
    return;
  }
  // The drawn stars need no limit by count: five of them span 9.4 * r, about 0.89 * S at the
  // larger radius.
  const float r = inside_frame ? 0.062f * S : 0.095f * S;
  const float cy = inside_frame ? 0.795f * S - 1 : S - r - 4;
  const float step = 1.85f * r;
  const float x0 = S / 2 - step * float(_count - 1) / 2;
  for (int i = 0; i < _count; ++i)
    draw_star(c, {x0 + step * float(i), cy}, r, 0.45f * r, {1.0f, 0.8f, 0.25f}, PALE_GOLD, 1);
}

// ---- StageDecor ----

StageDecor::StageDecor(Color tint, std::string element, Vec2 feet)
    : Control("StageDecor"), _tint(tint), _element(std::move(element)), _feet(feet) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  // Particles sway and drift sideways, so clipping keeps them from being painted outside the
  // control.
  set_clip_contents(true);
}

// The clock is the only state the animation has, and a redraw is requested with each tick.
void StageDecor::_process(double delta) {
  _t += delta;
  queue_redraw();
}

void StageDecor::_draw(render::Canvas& c) {
  const float t = float(_t);
  const Vec2 glow = _feet - Vec2{0, 62};
  const float breath = 0.032f + 0.006f * std::sin(1.6f * t);
  // Nine ellipses shrink from full size to a ninth around one centre. Each is nearly transparent,
  // but they add up inwards: at 0.032 apiece the middle reaches about 0.25 with ordinary alpha
  // blending, which gives a soft glow without a gradient.
  for (int i = 0; i < 9; ++i) {
    const float k = 1.0f - float(i) / 9;
    ellipse(c, glow, Vec2{230, 150} * k, _tint.with_alpha(breath));
  }
  ellipse(c, _feet + Vec2{0, 3}, {66, 13}, {0, 0, 0, 0.5f});
  ellipse(c, _feet, {92, 20}, _tint.with_alpha(0.16f));
  ellipse(c, _feet, {92, 20}, _tint.with_alpha(0.7f + 0.2f * std::sin(2.2f * t)), 2);
  ellipse(c, _feet, {126, 28}, _tint.with_alpha(0.28f), 1.5f);
  ellipse(c, _feet + Vec2{0, 1}, {54, 10}, {0, 0, 0, 0.35f});
  for (int i = 0; i < 16; ++i) _particle(c, i);
}

// Everything about a particle follows from its index and the clock, so nothing is created or
// removed; a particle that reaches the top simply starts again at the bottom.
void StageDecor::_particle(render::Canvas& c, int i) const {
  const float t = float(_t);
  // A fixed scatter value from 0 up to 1 for each index. It doesn't depend on time, so a particle
  // keeps its column from frame to frame; index 0 gives 0, the leftmost column, 190 pixels left of
  // the feet.
  const float s = frac(std::fabs(std::sin(91.7f * float(i)) * 437.5f));
  const float speed = 0.1f + 0.045f * float(i % 4);
  // The position in the climb, from 0 up to 1. The speeds of 0.1 to 0.235 make a climb last about
  // 10 down to 4.3 seconds, and the index offset staggers the starts: at time 0 particle 1 is at
  // 0.37 and particle 5 at 0.85.
  const float p = frac(t * speed + 0.37f * float(i));
  // Zero at both ends of the climb and 1 in the middle. Each branch multiplies its opacities by
  // it, which hides the jump from top to bottom when p wraps.
  const float fade = std::sin(PI * p);
  float x = _feet.x + (s - 0.5f) * 380;
  float rise = 215;
  if (_element == "Earth") rise = 150;
  float y = _feet.y + 6 - rise * p;
  // Element names are compared exactly, capital letter included; a name without a branch of its
  // own gets the sparkles at the end.
  if (_element == "Water") {
    x += 5 * std::sin(3 * t + float(i));
    const float r = 2.6f + 1.5f * float(i % 4);
    c.draw_circle({x, y}, r, Color{0.45f, 0.7f, 1.0f, 0.18f * fade}, true, -1, true);
    c.draw_circle({x, y}, r, Color{0.75f, 0.9f, 1.0f, 0.7f * fade}, false, 1.2f, true);
    c.draw_circle({x - r * 0.35f, y - r * 0.35f}, r * 0.25f, Color{1, 1, 1, 0.8f * fade}, true, -1, true);
  } else if (_element == "Fire") {
    x += 9 * std::sin(2 * t + float(i));
    const float flick = 0.7f + 0.3f * std::sin(14 * t + 3 * float(i));
    // Embers shrink to half their radius over the climb, while the core's colour goes from pale
    // yellow to red.
    const float r = (2.4f + 0.8f * float(i % 3)) * (1 - 0.5f * p);
    c.draw_circle({x, y}, r * 2.2f, Color{1.0f, 0.45f, 0.1f, 0.18f * fade * flick}, true, -1, true);
    c.draw_circle({x, y}, r, Color{1.0f, 0.55f, 0.15f, 0.85f * fade * flick}, true, -1, true);
    c.draw_circle({x, y}, r * 0.5f, Color{1.0f, 0.95f, 0.6f}.lerp({1.0f, 0.4f, 0.15f}, p).with_alpha(fade * flick), true,
                  -1, true);
  } else if (_element == "Earth") {
    x += 6 * std::sin(1.5f * t + float(i));
    if (i % 2 == 0) {
      const float r = 2.6f + 1.1f * float(i % 3);
      std::vector<Vec2> rock;
      for (int k = 0; k < 5; ++k) {
        // The five corners are 72 degrees apart, and the time term turns the rock as it rises.
        const float a = t * 1.5f + float(i) + 2 * PI * float(k) / 5;
        rock.push_back({x + std::cos(a) * r, y + std::sin(a) * r});
      }
      c.draw_colored_polygon(rock, Color{0.55f, 0.4f, 0.25f, 0.9f * fade});
      c.draw_polyline(rock, Color{0.9f, 0.8f, 0.6f, 0.6f * fade}, 1, true, true);
    } else {
      c.draw_circle({x, y}, 3.5f, Color{0.85f, 0.75f, 0.55f, 0.15f * fade}, true, -1, true);
      c.draw_circle({x, y}, 1.4f, Color{0.9f, 0.8f, 0.6f, 0.7f * fade}, true, -1, true);
    }
  } else if (_element == "Dark") {
    x += 12 * std::sin(1.2f * t + float(i));
    // The trail lies below the particle because it moves upwards. Its four dots shrink from 1.8 to
    // 0.6 and fade as k grows.
    for (int k = 1; k <= 4; ++k)
      c.draw_circle({x, y + 4.0f * float(k)}, 2.2f - 0.4f * float(k), Color{0.6f, 0.4f, 0.9f, 0.25f * fade / float(k)},
                    true, -1, true);
    c.draw_circle({x, y}, 6, Color{0.55f, 0.35f, 0.9f, 0.18f * fade}, true, -1, true);
    c.draw_circle({x, y}, 2.4f, Color{0.12f, 0.05f, 0.2f, 0.9f * fade}, true, -1, true);
    c.draw_circle({x, y}, 3.4f, Color{0.8f, 0.7f, 1.0f, 0.6f * fade}, false, 1, true);
  } else if (_element == "Wind") {
    // The drift to the right grows with p and drops back to 0 on the wrap, at the moment the
    // particle is invisible.
    x += 30 * p + 16 * std::sin(1.8f * t + float(i));
    if (i % 3 == 0) {
      c.draw_circle({x, y}, 1.8f, Color{0.7f, 1.0f, 0.85f, 0.8f * fade}, true, -1, true);
    } else {
      const float half = 6 + 1.6f * float(i % 3);
      const float a = t * 2 + float(i);
      const float flex = 0.35f + 0.2f * std::sin(3 * t + float(i));
      const Vec2 d{std::cos(a) * half, std::sin(a) * half};
      // This is d turned by a quarter and shortened by flex, which swings between 0.15 and 0.55,
      // so the leaf seems to tilt as its width changes.
      const Vec2 n{-d.y * flex, d.x * flex};
      const Vec2 leaf[] = {Vec2{x, y} - d, Vec2{x, y} + n, Vec2{x, y} + d, Vec2{x, y} - n};
      c.draw_colored_polygon(leaf, Color{0.45f, 0.8f, 0.45f, 0.85f * fade});
      c.draw_line(Vec2{x, y} - d, Vec2{x, y} + d, Color{1, 1, 1, 0.35f * fade}, 1);
    }
  } else {
    const float tw = 0.65f + 0.35f * std::sin(5 * t + 1.7f * float(i));
    const float r = (1.6f + 0.9f * float(i % 3)) * (0.6f + 0.4f * fade) * 2;
    const Color light = _tint.lerp(Color::white(), 0.35f);
    c.draw_circle({x, y}, r * 1.8f, _tint.with_alpha(0.15f * fade * tw), true, -1, true);
    // Two thin diamonds, one upright and one lying, cross to form a sparkle with four tips. Each
    // reaches 2 * r from the centre and is only 0.45 * r wide to either side.
    const Vec2 pts[] = {{x, y - r * 2}, {x + r * 0.45f, y}, {x, y + r * 2}, {x - r * 0.45f, y}};
    const Vec2 pts2[] = {{x - r * 2, y}, {x, y - r * 0.45f}, {x + r * 2, y}, {x, y + r * 0.45f}};
    c.draw_colored_polygon(pts, light.with_alpha(fade * tw));
    c.draw_colored_polygon(pts2, light.with_alpha(fade * tw));
  }
}

// ---- TabIcon ----

TabIcon::TabIcon(std::string kind) : Control("TabIcon"), _kind(std::move(kind)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_custom_minimum_size({32, 32});
  set_v_size_flags(ui::size_flags::SHRINK_CENTER);
}

void TabIcon::_draw(render::Canvas& c) {
  const Vec2 s = size();
  // The picture stretches with the control, but the drawn fallback below uses fixed pixel sizes
  // around the centre.
  if (auto art = picture("ui/hero_page/tab_" + _kind + ".png")) {
    c.draw_texture_rect(art, {{0, 0}, s});
    return;
  }
  const Vec2 o = s * 0.5f;
  c.draw_circle(o, 13, {0.05f, 0.04f, 0.03f}, true, -1, true);
  c.draw_circle(o, 11.5f, {0.66f, 0.45f, 0.22f}, true, -1, true);
  c.draw_circle(o, 9.5f, {0.25f, 0.15f, 0.08f}, true, -1, true);
  const Color g{1.0f, 0.82f, 0.4f};
  if (_kind == "skill") {
    draw_star(c, o, 7.5f, 2.4f, g, g, 0, 4);
  } else if (_kind == "equip") {
    const Vec2 pts[] = {o + Vec2{-6, -6}, o + Vec2{6, -6}, o + Vec2{6, 0}, o + Vec2{0, 7}, o + Vec2{-6, 0}};
    c.draw_colored_polygon(pts, g);
    c.draw_line(o + Vec2{0, -5}, o + Vec2{0, 5}, {0.25f, 0.15f, 0.08f}, 1.5f);
  } else if (_kind == "awaken") {
    draw_star(c, o, 7.5f, 3.4f, g, g, 0);
  } else {
    // Kinds without a branch of their own get this diamond with a cross.
    const Vec2 pts[] = {o + Vec2{0, -7}, o + Vec2{6, 0}, o + Vec2{0, 7}, o + Vec2{-6, 0}};
    c.draw_colored_polygon(pts, g);
    c.draw_line(o + Vec2{-3, 0}, o + Vec2{3, 0}, {0.25f, 0.15f, 0.08f}, 1.2f);
    c.draw_line(o + Vec2{0, -3.5f}, o + Vec2{0, 3.5f}, {0.25f, 0.15f, 0.08f}, 1.2f);
  }
  c.draw_circle(o + Vec2{-4, -4}, 1.6f, {1, 1, 1, 0.5f}, true, -1, true);
}

// ---- ElementDot ----

ElementDot::ElementDot(Color color, std::string element) : Control("ElementDot"), _color(color), _element(std::move(element)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_custom_minimum_size({28, 28});
  set_v_size_flags(ui::size_flags::SHRINK_CENTER);
}

void ElementDot::_draw(render::Canvas& c) {
  const Vec2 s = size();
  // Without an element name there is no picture to ask for, so the plain coloured dot is drawn.
  if (!_element.empty()) {
    std::string lower = _element;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold. "Fire" becomes "fire" and leads to element_fire.png.
    for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (auto art = picture("ui/hero_page/element_" + lower + ".png")) {
      c.draw_texture_rect(art, {{0, 0}, s});
      return;
    }
  }
  const Vec2 o = s * 0.5f;
  c.draw_circle(o, 13, {0.04f, 0.04f, 0.05f}, true, -1, true);
  c.draw_circle(o, 11, scaled(_color, 0.65f), true, -1, true);
  c.draw_circle(o, 7.5f, _color, true, -1, true);
  c.draw_circle(o + Vec2{-2.5f, -2.5f}, 2.5f, {1, 1, 1, 0.7f}, true, -1, true);
}

}  // namespace torlune::screens::heroes
