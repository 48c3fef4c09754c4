/*
 * Draws a picture found by path in nine slices, using the cut of HiResBox, or a tinted flat box
 * while there is no picture. The lookup is repeated on each draw, so no texture is held between
 * draws.
 */
#include "ui_kit/art_box.hpp"

#include "render/texture_cache.hpp"

namespace torlune::ui_kit {

using engine::Color;

std::shared_ptr<ArtBox> ArtBox::make(std::string path, float margin_x, float margin_y, float ratio,
                                     std::shared_ptr<ui::StyleBoxFlat> stand_in) {
  auto b = std::make_shared<ArtBox>();
  b->path = std::move(path);
  b->margins[0] = b->margins[2] = margin_x;
  b->margins[1] = b->margins[3] = margin_y;
  b->pixel_ratio = ratio;
  b->stand_in = std::move(stand_in);
  return b;
}

render::TexturePtr ArtBox::texture() const {
  if (path.empty()) return nullptr;
  return render::TextureCache::shared().get(path);
}

void ArtBox::_draw(render::Canvas& canvas, const engine::Rect2& rect) const {
  // A fully transparent box returns before the cache is asked for the picture.
  if (modulate_color.a <= 0) return;
  if (auto tex = texture()) {
    for (const auto& c : HiResBox::cut(rect, tex->size(), margins, pixel_ratio))
      canvas.draw_texture_rect_region(tex, c.dst, c.src, modulate_color);
    return;
  }
  if (!stand_in) return;
  ui::StyleBoxFlat box = tinted(*stand_in, modulate_color);
  box.draw(canvas, rect);
}

std::shared_ptr<ui::StyleBoxFlat> flat_box(Color fill, float radius, float border, Color border_color, float shadow,
                                           Color shadow_color) {
  auto b = ui::StyleBoxFlat::make(fill);
  b->set_corner_radius_all(radius);
  b->set_border_width_all(border);
  b->border_color = border_color;
  b->shadow_size = shadow;
  b->shadow_color = shadow_color;
  b->anti_aliased = true;
  return b;
}

ui::StyleBoxFlat tinted(const ui::StyleBoxFlat& box, Color tint) {
  ui::StyleBoxFlat out = box;
  out.bg_color = box.bg_color * tint;
  out.border_color = box.border_color * tint;
  // The shadow takes the tint's alpha alone: brightening leaves it dark, and alpha 0.5 turns 0.35
  // into 0.175.
  out.shadow_color = box.shadow_color * Color{1, 1, 1, tint.a};
  return out;
}

}  // namespace torlune::ui_kit
