#include "ui_kit/medallion.hpp"

#include "render/texture_cache.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::ui_kit {

using engine::Color;
using engine::Vec2;

Medallion::Medallion(const char* art_path, MedallionGlyph glyph, std::string name)
    : ArtButton(std::move(name)), _glyph(glyph) {
  art = render::TextureCache::shared().get(art_path);
  art_fraction = ART_FRACTION;
  set_custom_minimum_size({SIZE, SIZE});
  set_size({SIZE, SIZE});
}

void Medallion::_draw_stand_in(render::Canvas& canvas, const engine::Rect2& sq, float brightness) {
  const Vec2 c = sq.center();
  const float r = sq.size.x * 0.5f;
  const Color lit{brightness, brightness, brightness, 1};
  canvas.draw_circle(c + Vec2{0, 3}, r, Color{0, 0, 0, 0.35f}, true, -1, true);
  canvas.draw_circle(c, r, Color::hex(0x0C1736) * lit, true, -1, true);
  canvas.draw_circle(c, r - 2, UIKit::GOLD * lit, false, 3.0f, true);
  const float u = r * 0.42f;
  std::vector<std::vector<Vec2>> strokes;
  if (_glyph == MedallionGlyph::Back) {
    strokes = {{c + Vec2{u * 0.9f, 0}, c + Vec2{-u * 0.9f, 0}},
               {c + Vec2{-u * 0.1f, -u * 0.8f}, c + Vec2{-u * 0.9f, 0}, c + Vec2{-u * 0.1f, u * 0.8f}}};
  } else {
    strokes = {{c + Vec2{-u, -u * 0.05f}, c + Vec2{0, -u * 0.95f}, c + Vec2{u, -u * 0.05f}},
               {c + Vec2{-u * 0.7f, -u * 0.2f}, c + Vec2{-u * 0.7f, u * 0.8f}, c + Vec2{u * 0.7f, u * 0.8f},
                c + Vec2{u * 0.7f, -u * 0.2f}}};
  }
  // The ink goes down for both strokes before the gold, so where they meet one stroke's outline
  // does not cut the other's gold.
  for (const auto& s : strokes) canvas.draw_polyline(s, UIKit::INK, 7.0f, true);
  for (const auto& s : strokes) canvas.draw_polyline(s, UIKit::GOLD * lit, 3.5f, true);
}

}  // namespace torlune::ui_kit
