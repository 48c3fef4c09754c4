#pragma once
// Small helpers shared by the kit's tests: art provided for a test's duration, and panel
// placement by rectangle.
#include <string>
#include <vector>

#include "render/texture_cache.hpp"
#include "ui/control.hpp"

namespace torlune::test {

// Registers generated pictures under art paths and removes them again at the end of the test.
class ProvidedArt {
 public:
  ProvidedArt() = default;
  ~ProvidedArt() {
    for (const auto& p : _paths) render::TextureCache::shared().put(p, nullptr);
  }
  render::TexturePtr add(const std::string& path, int w, int h, render::Color fill = render::Color::white()) {
    auto tex = render::Texture::from_image(render::Image(w, h, render::Rgba8::from(fill)), path);
    render::TextureCache::shared().put(path, tex);
    _paths.push_back(path);
    return tex;
  }

 private:
  std::vector<std::string> _paths;
};

// Anchors every side at 0 and puts the control at `r` in its parent.
inline void place_at(ui::Control* c, const render::Rect2& r) {
  for (int s = 0; s < 4; ++s) c->set_anchor(ui::Side(s), 0);
  c->set_offset(ui::SIDE_LEFT, r.position.x);
  c->set_offset(ui::SIDE_TOP, r.position.y);
  c->set_offset(ui::SIDE_RIGHT, r.position.x + r.size.x);
  c->set_offset(ui::SIDE_BOTTOM, r.position.y + r.size.y);
}

}  // namespace torlune::test
