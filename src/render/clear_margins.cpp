#include "render/clear_margins.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "render/material.hpp"
#include "render/outline_bake.hpp"
#include "render/texture.hpp"

namespace torlune::render {

namespace {

struct Bounds {
  std::weak_ptr<Texture> picture;
  std::uint64_t revision = 0;
  PixelRect rect;
};

const PixelRect& cached_bounds(const TexturePtr& picture) {
  static std::map<const Texture*, Bounds> entries;
  auto it = entries.find(picture.get());
  if (it == entries.end() || it->second.picture.lock() != picture || it->second.revision != picture->revision()) {
    static int made = 0;
    if (++made % 256 == 0) std::erase_if(entries, [](const auto& e) { return e.second.picture.expired(); });
    Bounds& fresh = entries[picture.get()];
    fresh.picture = picture;
    fresh.revision = picture->revision();
    fresh.rect = visible_bounds(picture->image());
    it = entries.find(picture.get());
  }
  return it->second.rect;
}

// The outline's width when the material is the outline shader or its banded form; -1 for any
// other shader.
float outline_width(const Material& material) {
  if (material.shader() != Shader::outline() && material.shader() != banded_outline_shader()) return -1;
  const ShaderParam* p = material.param("width");
  return p && std::holds_alternative<float>(*p) ? std::fabs(std::get<float>(*p)) : 1.0f;
}

// Cuts one axis: the source runs from `start` over `size` texels (negative: mirrored) onto the
// target from `dst` over `dst_size`; only texels in [lo, hi] are kept.
bool cut_axis(float& start, float& size, float& dst, float& dst_size, float lo, float hi) {
  const float a = std::min(start, start + size), b = std::max(start, start + size);
  const float keep_a = std::max(a, lo), keep_b = std::min(b, hi);
  if (keep_a <= a && keep_b >= b) return false;
  const float scale = dst_size / size;
  auto to_dst = [&](float s) { return dst + (s - start) * scale; };
  if (keep_b <= keep_a) {
    // Only the clear part is drawn: nothing is left of it.
    dst_size = 0;
    size = 0;
    return true;
  }
  const float new_start = size > 0 ? keep_a : keep_b, new_end = size > 0 ? keep_b : keep_a;
  const float d0 = to_dst(new_start), d1 = to_dst(new_end);
  start = new_start;
  size = new_end - new_start;
  dst = d0;
  dst_size = d1 - d0;
  return true;
}

}  // namespace

PixelRect visible_bounds(const Image& image) {
  const int w = image.width(), h = image.height();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  const auto& d = image.data();
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = &d[std::size_t(y) * std::size_t(w) * 4];
    for (int x = 0; x < w; ++x) {
      if (row[std::size_t(x) * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool trim_clear_margins(DrawCommand& c) {
  if (c.kind != DrawKind::TextureRect || c.tile || c.transpose || !c.texture || !c.texture->has_image()) return false;
  if (c.state.blend != BlendMode::Mix && c.state.blend != BlendMode::Add) return false;
  if (c.state.filter == TextureFilter::LinearMipmaps) return false;
  // A filtered read takes the texels on both sides of it: one texel of margin keeps every pixel
  // that reads anything. The outline reads its width further out, and its taps one more.
  float margin = 1;
  if (c.state.material) {
    const float width = outline_width(*c.state.material);
    if (width < 0) return false;
    margin += std::ceil(width) + 1;
  }
  const PixelRect& b = cached_bounds(c.texture);
  if (b.empty()) return false;  // a clear picture is left as it is asked for
  const bool cut_x = cut_axis(c.src.position.x, c.src.size.x, c.rect.position.x, c.rect.size.x, float(b.x) - margin,
                              float(b.x + b.w) + margin);
  const bool cut_y = cut_axis(c.src.position.y, c.src.size.y, c.rect.position.y, c.rect.size.y, float(b.y) - margin,
                              float(b.y + b.h) + margin);
  return cut_x || cut_y;
}

}  // namespace torlune::render
