/*
 * Renders stars, pictures and emblems at whatever size their control has, taking an image file
 * when the texture cache returns one and vector shapes otherwise. ResultStar and ResultPicture
 * call texture() in each _draw: a texture goes through fit_aspect and is drawn, while a null one
 * leads to draw_star or draw_emblem. The shapes are given as fractions of a square, so line widths
 * and points scale together. The pixel minimums on the outlines keep them visible on small icons.
 */
#include "screens/kit/results/result_art.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/results/battle_result_window.hpp"
#include "screens/kit/material_emblem.hpp"
#include "ui_kit/art_box.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace result_art {

std::shared_ptr<ui::StyleBoxFlat> title_plate_stand_in() {
  auto b = ui_kit::flat_box(Color::hex(0x1A2C5C), 14, 2, ui_kit::UIKit::GOLD, 5, Color{0, 0, 0, 0.45f});
  b->shadow_offset = {0, 2};
  return b;
}

std::shared_ptr<ui::StyleBoxFlat> plain_content_box() {
  return ui_kit::flat_box(Color{0.05f, 0.08f, 0.18f, 0.88f}, 12, 2, Color{0.62f, 0.5f, 0.28f, 0.9f});
}

// The border width comes before the radius here, the reverse of flat_box. Both are plain numbers,
// so a call with the two swapped still compiles and merely looks different.
std::shared_ptr<ui::StyleBoxFlat> box(Color fill, float border, Color border_color, float radius) {
  return ui_kit::flat_box(fill, radius, border, border_color);
}

}  // namespace result_art

namespace {

// Takes the smaller of the two scale factors, so the whole picture fits, then centres it. A
// 200x100 texture in a 72x72 area gets s = min(0.36, 0.72) = 0.36, so it is drawn 72x36 and starts
// 18 px down.
Rect2 fit_aspect(const render::TexturePtr& tex, const Rect2& area) {
  const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
  // A texture without width or height would divide by zero below; the full area is returned
  // instead.
  if (tw <= 0 || th <= 0) return area;
  const float s = std::min(area.size.x / tw, area.size.y / th);
  const Vec2 size{tw * s, th * s};
  return {area.position + (area.size - size) * 0.5f, size};
}

// Points of a five-pointed star in a square.
std::vector<Vec2> star_points(const Rect2& sq, float inner = 0.45f) {
  // Tips and notches alternate, ten points in drawing order. The radius comes from the width
  // alone, so the rect has to be square for the star to stay inside it.
  std::vector<Vec2> pts;
  const Vec2 c = sq.position + sq.size * 0.5f;
  const float r = sq.size.x * 0.5f;
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which is straight up because y grows downwards, and turns 36 degrees
    // per point.
    const float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
    const float rr = i % 2 == 0 ? r : r * inner;
    // The lower tips reach only about 0.81 r below the centre while the top one reaches a full r
    // above it, so the star is moved down by 0.06 r to look centred. In a 72 px square that is
    // 2.16 px.
    pts.push_back(c + Vec2{std::cos(a) * rr, std::sin(a) * rr + r * 0.06f});
  }
  return pts;
}

void draw_star(render::Canvas& c, const Rect2& sq, Color fill, Color rim, Color shine) {
  const auto outer = star_points(sq);
  c.draw_colored_polygon(outer, fill);
  // The shine is a second star in a centred square: 0.22 + 0.56 + 0.22 makes up the full side. The
  // rim is drawn after both fills so that they don't cover it.
  Rect2 inner_sq{sq.position + sq.size * 0.22f, sq.size * 0.56f};
  const auto inner = star_points(inner_sq);
  c.draw_colored_polygon(inner, shine);
  c.draw_polyline(outer, rim, std::max(2.0f, sq.size.x * 0.05f), true, true);
}

// Maps points given in 0..1 of the square to canvas coordinates; (0.5, 0.5) is the middle whatever
// the size.
std::vector<Vec2> poly(const Rect2& sq, std::initializer_list<Vec2> unit) {
  std::vector<Vec2> out;
  for (Vec2 p : unit) out.push_back(sq.position + Vec2{p.x * sq.size.x, p.y * sq.size.y});
  return out;
}

void gem(render::Canvas& c, const Rect2& sq, Color fill, Color light, Color rim) {
  const auto outer = poly(sq, {{0.5f, 0.12f}, {0.82f, 0.38f}, {0.5f, 0.9f}, {0.18f, 0.38f}});
  c.draw_colored_polygon(outer, fill);
  // The light upper facet reuses the top and both side corners of the outline; only its lower
  // corner differs (0.46 instead of 0.9). Move a shared corner in both lists, or the facet leaves
  // the edge.
  c.draw_colored_polygon(poly(sq, {{0.5f, 0.12f}, {0.82f, 0.38f}, {0.5f, 0.46f}, {0.18f, 0.38f}}), light);
  c.draw_polyline(outer, rim, std::max(1.5f, sq.size.x * 0.04f), true, true);
}

}  // namespace

// Names in the table are handed to MaterialEmblem and return at once; the rest are drawn here. A
// name that matches neither, the empty one included, draws nothing.
void draw_emblem(render::Canvas& c, const std::string& emblem, const Rect2& sq) {
  const float s = sq.size.x;
  const Vec2 mid = sq.position + sq.size * 0.5f;
  const float w = std::max(1.5f, s * 0.05f);
  // The materials and currencies look as they do on every other screen.
  static constexpr std::pair<std::string_view, MaterialKind> MATERIALS[] = {
      {"gold", MaterialKind::GoldPouch},          {"ruby", MaterialKind::Rubies},
      {"stone", MaterialKind::Stone},             {"torlite", MaterialKind::Ore},
      {"soul_fragment", MaterialKind::SoulFragment}, {"hero_shard", MaterialKind::HeroShard},
      {"awaken_shard", MaterialKind::AwakenShard}, {"soul", MaterialKind::Potion}};
  for (const auto& [name, kind] : MATERIALS) {
    if (emblem == name) {
      MaterialEmblem::draw(c, kind, sq);
      return;
    }
  }
  if (emblem == "level") {
    const Color body{1.0f, 0.85f, 0.45f};
    // The head is centred at 0.34 of the height with radius 0.14, so it ends at 0.48, exactly
    // where the shoulders below begin.
    c.draw_circle(mid + Vec2{0, -s * 0.16f}, s * 0.14f, body);
    c.draw_colored_polygon(poly(sq, {{0.24f, 0.86f}, {0.3f, 0.56f}, {0.5f, 0.48f}, {0.7f, 0.56f}, {0.76f, 0.86f}}),
                           body);
    c.draw_colored_polygon(poly(sq, {{0.72f, 0.3f}, {0.86f, 0.46f}, {0.77f, 0.46f}, {0.77f, 0.6f}, {0.67f, 0.6f},
                                     {0.67f, 0.46f}, {0.58f, 0.46f}}),
                           Color{0.45f, 0.95f, 0.5f});
  } else if (emblem == "upgrade") {
    const auto arrow = poly(sq, {{0.5f, 0.12f}, {0.84f, 0.5f}, {0.62f, 0.5f}, {0.62f, 0.88f}, {0.38f, 0.88f},
                                 {0.38f, 0.5f}, {0.16f, 0.5f}});
    c.draw_colored_polygon(arrow, Color{1.0f, 0.72f, 0.25f});
    c.draw_polyline(arrow, Color{0.45f, 0.25f, 0.04f}, w, true, true);
  } else if (emblem == "enchant") {
    gem(c, sq, Color{0.45f, 0.6f, 1.0f}, Color{0.85f, 0.92f, 1.0f}, Color{0.1f, 0.15f, 0.45f});
    // Two small plus-shaped sparkles beside the gem, each with arms of 0.07 of the side.
    for (Vec2 p : {Vec2{0.2f, 0.18f}, Vec2{0.82f, 0.7f}}) {
      const Vec2 at = sq.position + Vec2{p.x * s, p.y * s};
      c.draw_line(at - Vec2{s * 0.07f, 0}, at + Vec2{s * 0.07f, 0}, Color{1, 1, 0.85f}, w, true);
      c.draw_line(at - Vec2{0, s * 0.07f}, at + Vec2{0, s * 0.07f}, Color{1, 1, 0.85f}, w, true);
    }
  }
}

ResultStar::ResultStar(bool earned, bool red, std::string name)
    : Control(std::move(name)), _earned(earned), _red(red) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

// A red star without red art falls back to the ordinary full picture. An unearned star without
// empty art also gets the full one, and then only tint() tells it apart from an earned star.
render::TexturePtr ResultStar::texture() const {
  auto& cache = render::TextureCache::shared();
  render::TexturePtr full = cache.get(_red ? BattleResultWindow::STAR_FULL_RED : BattleResultWindow::STAR_FULL);
  if (!full && _red) full = cache.get(BattleResultWindow::STAR_FULL);
  if (_earned) return full;
  if (auto empty = cache.get(BattleResultWindow::STAR_EMPTY)) return empty;
  return full;
}

// Has to test for the same empty picture as texture(): darkening is right only when texture() had
// to hand out the full star for an unearned one.
Color ResultStar::tint() const {
  if (_earned) return Color::white();
  return render::TextureCache::shared().get(BattleResultWindow::STAR_EMPTY) ? Color::white()
                                                                             : Color{0.25f, 0.25f, 0.3f, 0.9f};
}

void ResultStar::_draw(render::Canvas& c) {
  const Rect2 sq{{0, 0}, size()};
  if (auto tex = texture()) {
    c.draw_texture_rect(tex, fit_aspect(tex, sq), false, tint());
    return;
  }
  if (_earned && _red) {
    draw_star(c, sq, Color{0.9f, 0.2f, 0.2f}, Color{0.4f, 0.03f, 0.05f}, Color{1.0f, 0.55f, 0.5f});
  } else if (_earned) {
    draw_star(c, sq, Color{1.0f, 0.78f, 0.22f}, Color{0.45f, 0.26f, 0.03f}, Color{1.0f, 0.93f, 0.6f});
  } else {
    draw_star(c, sq, Color{0.16f, 0.18f, 0.26f, 0.95f}, Color{0.42f, 0.44f, 0.55f}, Color{0.22f, 0.24f, 0.33f});
  }
}

ResultPicture::ResultPicture(std::string path, std::string emblem, std::string name)
    : Control(std::move(name)), _path(std::move(path)), _emblem(std::move(emblem)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

render::TexturePtr ResultPicture::texture() const {
  // An empty path skips the cache and counts as a missing picture, which makes the control show
  // its emblem.
  return _path.empty() ? nullptr : render::TextureCache::shared().get(_path);
}

void ResultPicture::_draw(render::Canvas& c) {
  const Rect2 area{{0, 0}, size()};
  if (auto tex = texture()) {
    c.draw_texture_rect(tex, fit_aspect(tex, area), false);
    return;
  }
  // Emblems need a square, so the shorter side is used and centred: in a 100x60 control the emblem
  // is 60x60 and starts at x = 20.
  const float side = std::min(area.size.x, area.size.y);
  draw_emblem(c, _emblem, Rect2{(area.size - Vec2{side, side}) * 0.5f, Vec2{side, side}});
}

}  // namespace torlune::screens
