#include "render/outline_bake.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace torlune::render {

namespace {

// The outline shader's fragment code with its reads done only inside the band and over texels
// that are not opaque: the loop, its reads and the mix are the outline shader's own.
constexpr const char* BANDED_FRAGMENT = R"(
uniform float width;
uniform vec4 outline_color;
uniform sampler2D outline_band;

void fragment() {
  vec4 base = texture(TEXTURE, UV);
  vec2 reach = TEXTURE_PIXEL_SIZE * width;
  float near_alpha = 0.0;
  int reads = (base.a < 1.0 && texture(outline_band, UV).r > 0.0) ? 16 : 0;
  for (int i = 0; i < reads; i++) {
    float a = float(i) * 0.39269908;
    near_alpha = max(near_alpha, texture(TEXTURE, UV + vec2(cos(a), sin(a)) * reach).a);
    near_alpha = max(near_alpha, texture(TEXTURE, UV + vec2(cos(a), sin(a)) * reach * 0.5).a);
  }
  vec4 line = vec4(outline_color.rgb, outline_color.a * near_alpha);
  vec4 body = base * VERTEX_COLOR;
  COLOR = vec4(mix(line.rgb, body.rgb, base.a), max(body.a, line.a * VERTEX_COLOR.a));
}
)";

// The largest value within r texels along rows, then along columns (a square neighbourhood, cut
// at the picture's edges).
std::vector<std::uint8_t> box_max(const std::vector<std::uint8_t>& a, int w, int h, int r) {
  std::vector<std::uint8_t> rows(a.size()), out(a.size());
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = &a[std::size_t(y) * std::size_t(w)];
    std::uint8_t* dst = &rows[std::size_t(y) * std::size_t(w)];
    for (int x = 0; x < w; ++x) {
      std::uint8_t m = 0;
      for (int k = std::max(0, x - r); k <= std::min(w - 1, x + r) && m == 0; ++k) m = src[k];
      dst[x] = m;
    }
  }
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      std::uint8_t m = 0;
      for (int k = std::max(0, y - r); k <= std::min(h - 1, y + r) && m == 0; ++k)
        m = rows[std::size_t(k) * std::size_t(w) + std::size_t(x)];
      out[std::size_t(y) * std::size_t(w) + std::size_t(x)] = m;
    }
  return out;
}

struct Banded {
  std::weak_ptr<Texture> picture;
  std::uint64_t revision = 0;
  TexturePtr band;
  std::vector<std::pair<Color, MaterialPtr>> materials;  // by outline colour
};

std::map<std::pair<const Texture*, float>, Banded>& banded() {
  static std::map<std::pair<const Texture*, float>, Banded> entries;
  return entries;
}

void forget_dead_pictures() {
  std::erase_if(banded(), [](const auto& entry) { return entry.second.picture.expired(); });
}

}  // namespace

Image outline_band(const Image& picture, float width_texels) {
  const int w = picture.width(), h = picture.height();
  Image out(w, h, Rgba8{255, 255, 255, 0});
  if (picture.empty()) return out;
  // Marks: any alpha at all.
  std::vector<std::uint8_t> marks(std::size_t(w) * std::size_t(h));
  for (std::size_t i = 0; i < marks.size(); ++i) marks[i] = picture.data()[i * 4 + 3] > 0 ? 1 : 0;
  // A read lands within `width` of the fragment and takes the texels on both sides of where it
  // lands; the fragment lies within a texel of each texel the band is read from (and the filter
  // may give the nearer of them no weight): ceil(width) + 3 covers them all.
  const int reach = int(std::ceil(std::fabs(width_texels))) + 3;
  const std::vector<std::uint8_t> near = box_max(marks, w, h, reach);
  for (std::size_t i = 0; i < near.size(); ++i) out.data()[i * 4 + 3] = near[i] ? 255 : 0;
  return out;
}

std::shared_ptr<Shader> banded_outline_shader() {
  static std::shared_ptr<Shader> shared = [] {
    auto s = Shader::create(BANDED_FRAGMENT, {}, "effect/outline_2d_banded");
    for (const auto& [name, value] : Shader::outline()->defaults()) s->set_default(name, value);
    return s;
  }();
  return shared;
}

bool band_outline(DrawCommand& command) {
  const MaterialPtr& material = command.state.material;
  if (!material || material->shader() != Shader::outline()) return false;
  const TexturePtr& picture = command.texture;
  if (!picture || !picture->has_image() || command.state.filter == TextureFilter::LinearMipmaps) return false;
  float width = 1.0f;
  if (const ShaderParam* p = material->param("width"); p && std::holds_alternative<float>(*p)) width = std::get<float>(*p);
  Color color(0.05f, 0.04f, 0.06f, 1);
  if (const ShaderParam* p = material->param("outline_color"); p && std::holds_alternative<Color>(*p))
    color = std::get<Color>(*p);

  auto& entries = banded();
  const std::pair<const Texture*, float> key{picture.get(), width};
  auto it = entries.find(key);
  if (it == entries.end() || it->second.picture.lock() != picture || it->second.revision != picture->revision()) {
    static int made = 0;
    if (++made % 256 == 0) forget_dead_pictures();
    Banded& fresh = entries[key];
    fresh.picture = picture;
    fresh.revision = picture->revision();
    fresh.band = Texture::from_image(outline_band(picture->image(), width), picture->name() + "#band");
    // Only the GL copy of a band is read, its alpha alone: once it holds the band, the band is
    // worked out again from its picture if anything asks for its pixels.
    fresh.band->set_pixel_source([weak = std::weak_ptr<Texture>(picture), width]() -> std::optional<Image> {
      const TexturePtr alive = weak.lock();
      if (!alive) return std::nullopt;
      return outline_band(alive->image(), width);
    });
    fresh.band->set_gl_alpha_only(true);
    fresh.materials.clear();
    it = entries.find(key);
  }
  Banded& e = it->second;
  auto found = std::find_if(e.materials.begin(), e.materials.end(), [&](const auto& m) { return m.first == color; });
  if (found == e.materials.end()) {
    auto m = Material::create(banded_outline_shader());
    m->set_param("width", width);
    m->set_param("outline_color", color);
    m->set_param("outline_band", e.band);
    e.materials.emplace_back(color, std::move(m));
    found = std::prev(e.materials.end());
  }
  command.state.material = found->second;
  return true;
}

std::size_t banded_outline_count() {
  forget_dead_pictures();
  return banded().size();
}

}  // namespace torlune::render
