/*
 * Draws a medallion's fallback look in one free function that keeps no state: shadow, disc, ring,
 * then glyph, later layers covering earlier ones. Positions and radii follow the square's width,
 * while line widths and the shadow's drop stay fixed in pixels.
 */
#include "ui_kit/medallion_art.hpp"

#include "ui_kit/ui_kit.hpp"

namespace torlune::ui_kit {

using engine::Color;
using engine::Vec2;

void draw_medallion_stand_in(render::Canvas& canvas, const engine::Rect2& sq, float brightness, MedallionGlyph glyph) {
  const Vec2 c = sq.center();
  const float r = sq.size.x * 0.5f;
  const Color lit{brightness, brightness, brightness, 1};
  canvas.draw_circle(c + Vec2{0, 3}, r, Color{0, 0, 0, 0.35f}, true, -1, true);
  canvas.draw_circle(c, r, Color::hex(0x0C1736) * lit, true, -1, true);
  canvas.draw_circle(c, r - 2, UIKit::GOLD * lit, false, 3.0f, true);
  // Half the glyph's extent: a square 78 wide gives r = 39 and u = 16.38, so the roof peaks about
  // 15.6 above the centre.
  const float u = r * 0.42f;
  std::vector<Vec2> pts;
  if (glyph == MedallionGlyph::Back) {
    pts = {c + Vec2{u * 0.9f, 0}, c + Vec2{-u * 0.9f, 0}};
    const Vec2 head[3] = {c + Vec2{-u * 0.1f, -u * 0.8f}, c + Vec2{-u * 0.9f, 0}, c + Vec2{-u * 0.1f, u * 0.8f}};
    canvas.draw_polyline(pts, UIKit::INK, 7.0f, true);
    canvas.draw_polyline(head, UIKit::INK, 7.0f, true);
    canvas.draw_polyline(pts, UIKit::GOLD * lit, 3.5f, true);
    canvas.draw_polyline(head, UIKit::GOLD * lit, 3.5f, true);
    return;
  }
  pts = {c + Vec2{-u, -u * 0.05f}, c + Vec2{0, -u * 0.95f}, c + Vec2{u, -u * 0.05f}};
  const Vec2 body[4] = {c + Vec2{-u * 0.7f, -u * 0.2f}, c + Vec2{-u * 0.7f, u * 0.8f}, c + Vec2{u * 0.7f, u * 0.8f},
                        c + Vec2{u * 0.7f, -u * 0.2f}};
  // Both outlines come before both gold lines, so the joins stay gold.
  canvas.draw_polyline(pts, UIKit::INK, 7.0f, true);
  canvas.draw_polyline(body, UIKit::INK, 7.0f, true);
  canvas.draw_polyline(pts, UIKit::GOLD * lit, 3.5f, true);
  canvas.draw_polyline(body, UIKit::GOLD * lit, 3.5f, true);
}

}  // namespace torlune::ui_kit
