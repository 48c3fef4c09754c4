/*
 * Caches shaped one-line texts, draws them by their baseline, builds soft-edged rings as triangle
 * meshes, and keeps one anchor node per unit for its overlays. Measuring and drawing go through
 * the same layout cache, so a text that is measured and then drawn in the same style is shaped
 * once. Anchors are found by name among the unit's children and take their place and layer from
 * the unit.
 */
#include "screens/kit/overlay_draw.hpp"

#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include "battle/battle_unit.hpp"
#include "render/text/text_canvas.hpp"

namespace torlune::screens::overlay {

namespace {

struct Key {
  std::string text;
  render::TextStyle style;
  bool operator==(const Key&) const = default;
};
// Colours are left out of the hash, yet `==` compares the whole style. Two styles that differ only
// in colour share a bucket but keep separate layouts.
struct KeyHash {
  std::size_t operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    h ^= std::hash<const void*>{}(k.style.font.get()) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= static_cast<std::size_t>(k.style.size) * 31 + static_cast<std::size_t>(k.style.outline_size);
    return h;
  }
};
// Overlays redraw a handful of short texts (numbers, names) every frame; shaping them once each
// keeps a frame cheap. Cleared when it grows past what one fight shows.
constexpr std::size_t CACHE_LIMIT = 512;

}  // namespace

// The answer points into the cache. Use it before asking for another layout, since a new text
// arriving at 512 entries clears the whole map and ends every earlier reference.
const render::TextLayout& line_layout(std::string_view text, const render::TextStyle& style) {
  static std::unordered_map<Key, render::TextLayout, KeyHash> cache;
  Key key{std::string(text), style};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= CACHE_LIMIT) cache.clear();
  return cache.emplace(std::move(key), render::layout_text(text, style, {})).first->second;
}

float text_width(std::string_view text, const render::TextStyle& style) { return line_layout(text, style).width; }

void draw_line_text(render::Canvas& canvas, std::string_view text, const render::TextStyle& style, engine::Vec2 at,
                    Align align) {
  if (text.empty()) return;
  const render::TextLayout& layout = line_layout(text, style);
  if (layout.lines.empty()) return;
  float x = at.x;
  if (align == Align::Center) x -= layout.width / 2.0f;
  if (align == Align::Right) x -= layout.width;
  // draw_text gets the top of the layout, so the first line's baseline is taken off: with `at.y`
  // 100 and a baseline of 14, the layout starts at 86.
  render::draw_text(canvas, layout, {x, at.y - layout.lines.front().baseline});
}

void draw_soft_ring(render::Canvas& canvas, engine::Vec2 centre, float radius, float width, engine::Color color,
                    int segments) {
  constexpr float FRINGE = 1.0f;
  const float half = width / 2;
  // From outside in: clear, solid, solid, clear. Radius 10 and width 4 give 13, 12, 8 and 7; the
  // inner two stop at 0 when the ring is wider than its radius allows.
  const std::array<float, 4> radii{radius + half + FRINGE, radius + half, std::max(0.0f, radius - half),
                                   std::max(0.0f, radius - half - FRINGE)};
  const engine::Color clear{color.r, color.g, color.b, 0};
  std::vector<render::Vertex> vertices;
  vertices.reserve(static_cast<std::size_t>(4 * segments));
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * engine::PI * static_cast<float>(i) / static_cast<float>(segments);
    const engine::Vec2 d{std::cos(a), std::sin(a)};
    for (std::size_t k = 0; k < radii.size(); ++k) {
      vertices.push_back({centre + d * radii[k], {}, k == 0 || k == 3 ? clear : color});
    }
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>(18 * segments));
  for (int i = 0; i < segments; ++i) {
    // The modulo joins the last spoke to the first and closes the ring.
    const auto a = static_cast<std::uint32_t>(4 * i), b = static_cast<std::uint32_t>(4 * ((i + 1) % segments));
    for (std::uint32_t k = 0; k < 3; ++k) {
      // Two triangles for each of the three bands between neighbouring circles, hence 18 indices a
      // segment.
      indices.insert(indices.end(), {a + k, b + k, a + k + 1, a + k + 1, b + k, b + k + 1});
    }
  }
  canvas.draw_triangles(std::move(vertices), std::move(indices));
}

render::TextStyle style(const std::shared_ptr<render::Font>& font, int size, engine::Color color, int outline,
                        engine::Color outline_color) {
  render::TextStyle s;
  s.font = font;
  s.size = size;
  s.color = color;
  s.outline_size = outline;
  s.outline_color = outline_color;
  return s;
}

UnitAnchor::UnitAnchor(const battle::BattleUnit& unit) : Node2D(NAME), _unit(unit) { follow_depth(); }

// floor, unlike a plain cast, also rounds negative heights down: y = -1 gives layer -1, y = 130
// gives 32.
void UnitAnchor::follow_depth() { set_z_index(static_cast<int>(std::floor(_unit.position.y / 4.0f))); }

engine::Transform2D UnitAnchor::get_transform() const {
  return engine::Transform2D::make(_unit.position + position(), rotation(), scale());
}

UnitAnchor& UnitAnchor::of(battle::BattleUnit& unit) {
  if (auto* anchor = dynamic_cast<UnitAnchor*>(unit.get_node(NAME))) {
    // An anchor found again is moved to the unit's present layer at once, without waiting for its
    // next `_process`.
    anchor->follow_depth();
    return *anchor;
  }
  return *unit.make_child<UnitAnchor>(unit);
}

}  // namespace torlune::screens::overlay
