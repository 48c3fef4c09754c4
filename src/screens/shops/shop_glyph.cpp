/*
 * Paints a coin or a gem from plain canvas shapes, scaled to the control's current rectangle, with
 * shape and colour chosen by looking for fixed words in the id.
 */
#include "screens/shops/shop_glyph.hpp"

#include <algorithm>
#include <functional>
#include <iterator>

#include "render/canvas.hpp"
#include "screens/shops/mall_texts.hpp"

namespace torlune::screens::shops {

ShopGlyph::ShopGlyph(std::string id) : Control("Glyph"), _id(std::move(id)) { set_mouse_filter(ui::MouseFilter::Ignore); }

void ShopGlyph::_draw(render::Canvas& c) {
  const Vec2 s = size();
  const Vec2 mid = s * 0.5f;
  const float r = std::min(s.x, s.y) * 0.32f;
  // This test comes first and returns, so an id such as "gold_ruby" is still drawn as a coin; the
  // match is case-sensitive.
  if (_id.find("gold") != std::string::npos) {
    c.draw_circle(mid, r, Color{0.72f, 0.5f, 0.12f});
    c.draw_circle(mid, r * 0.82f, Color{1.0f, 0.82f, 0.3f});
    c.draw_circle(mid - Vec2{r * 0.25f, r * 0.25f}, r * 0.28f, Color{1.0f, 0.95f, 0.7f, 0.8f});
    return;
  }
  static constexpr Color PALETTE[] = {{0.45f, 0.75f, 1.0f}, {0.95f, 0.45f, 0.6f}, {0.55f, 0.9f, 0.55f},
                                      {0.8f, 0.55f, 1.0f},  {1.0f, 0.7f, 0.35f},  {0.4f, 0.9f, 0.85f}};
  Color base = PALETTE[std::hash<std::string>{}(_id) % std::size(PALETTE)];
  if (_id.find("diamond") != std::string::npos) base = {0.6f, 0.88f, 1.0f};
  // Tested after the diamond, so an id holding both words ends up red. An id with neither keeps
  // its palette colour, which stays the same for that id throughout a run.
  if (_id.find("ruby") != std::string::npos) base = {0.95f, 0.25f, 0.35f};
  const Vec2 top{mid.x, mid.y - r * 1.2f}, right{mid.x + r, mid.y}, bottom{mid.x, mid.y + r * 1.2f}, left{mid.x - r, mid.y};
  const Vec2 body[] = {top, right, bottom, left};
  c.draw_colored_polygon(body, base);
  const Vec2 shine[] = {top, mid, left};
  c.draw_colored_polygon(shine, Color{1, 1, 1, 0.35f});
  const Vec2 outline[] = {top, right, bottom, left, top};
  c.draw_polyline(outline, Color{1, 1, 1, 0.8f}, 1.5f, true);
}

}  // namespace torlune::screens::shops
