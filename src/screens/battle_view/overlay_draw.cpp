/*
 * Draws single lines of text for the overlays and gives each unit a node for them to hang on.
 * Measuring and drawing both go through line_layout, whose cache is keyed by text and full style,
 * so a text measured first is not shaped again when drawn.
 */
#include "screens/battle_view/overlay_draw.hpp"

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

// Use the reference before the next call: adding entries leaves it valid, but clearing a full
// cache destroys every layout in it. The clear comes before the insert, so the new entry survives.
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
  // at.y is the baseline of the text, while draw_text is given the layout's top.
  render::draw_text(canvas, layout, {x, at.y - layout.lines.front().baseline});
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

UnitAnchor::UnitAnchor(const battle::BattleUnit& unit) : Node2D(NAME), _unit(unit) {}

// Reads the unit's position at each call, so the anchor follows the unit without being moved
// itself.
engine::Transform2D UnitAnchor::get_transform() const {
  return engine::Transform2D::make(_unit.position + position(), rotation(), scale());
}

UnitAnchor& UnitAnchor::of(battle::BattleUnit& unit) {
  // A missing node and one of another type both give null, and then a new anchor is made.
  if (auto* anchor = dynamic_cast<UnitAnchor*>(unit.get_node(NAME))) return *anchor;
  return *unit.make_child<UnitAnchor>(unit);
}

}  // namespace torlune::screens::overlay
