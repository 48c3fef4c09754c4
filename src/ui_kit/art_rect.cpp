#include "ui_kit/art_rect.hpp"

#include "render/texture_cache.hpp"

namespace torlune::ui_kit {

ArtRect::ArtRect(std::string path, ui::StyleBoxPtr stand_in, engine::Vec2 stand_in_size, std::string name)
    : Control(std::move(name)), _path(std::move(path)), _stand_in(std::move(stand_in)), _stand_in_size(stand_in_size) {
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_texture_filter(render::ItemTextureFilter::Linear);
}

render::TexturePtr ArtRect::texture() const { return render::TextureCache::shared().get(_path); }

engine::Vec2 ArtRect::art_size() const {
  // A texture of zero width counts as missing here, so layout gets the nominal size.
  if (auto t = texture(); t && t->width() > 0) return t->size();
  return _stand_in_size;
}

float ArtRect::aspect() const {
  const engine::Vec2 s = art_size();
  // A size of 300 by 60 gives 0.2; zero width gives 0 instead of a division by zero.
  return s.x > 0 ? s.y / s.x : 0.0f;
}

void ArtRect::_draw(render::Canvas& canvas) {
  if (auto t = texture()) {
    canvas.draw_texture_rect(t, get_item_rect());
    return;
  }
  if (_stand_in) _stand_in->draw(canvas, get_item_rect());
}

}  // namespace torlune::ui_kit
