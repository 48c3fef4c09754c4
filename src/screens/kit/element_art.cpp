/*
 * Turns an element into its key, and the key into a colour, a picture or a drawn gem. A caller
 * asks for the picture first and draws the orb when the answer is null. The fallbacks differ: an
 * unlisted element becomes "dark", while an unknown key is coloured white.
 */
#include "screens/kit/element_art.hpp"

#include <cmath>
#include <vector>

#include "render/texture_cache.hpp"

namespace torlune::screens {

std::string element_key(data::ElementType element) {
  switch (element) {
    case data::ElementType::FIRE: return "fire";
    case data::ElementType::WATER: return "water";
    case data::ElementType::WIND: return "wind";
    case data::ElementType::EARTH: return "earth";
    case data::ElementType::LIGHT: return "light";
    default: return "dark";
  }
}

engine::Color element_color(std::string_view key) {
  if (key == "fire") return {1.0f, 0.5f, 0.35f, 1};
  if (key == "water") return {0.45f, 0.75f, 1.0f, 1};
  if (key == "wind") return {0.55f, 0.9f, 0.7f, 1};
  if (key == "earth") return {0.75f, 0.6f, 0.4f, 1};
  if (key == "light") return {1.0f, 0.9f, 0.5f, 1};
  if (key == "dark") return {0.7f, 0.55f, 0.95f, 1};
  return engine::Color::white();
}

render::TexturePtr element_picture(std::string_view key) {
  // The key becomes part of a file name, so one that is empty or holds a slash or a dot is
  // answered with null before the cache is asked.
  if (key.empty() || key.find('/') != std::string_view::npos || key.find('.') != std::string_view::npos) return nullptr;
  return render::TextureCache::shared().get("assets/ui/hero_page/element_" + std::string(key) + ".png");
}

void draw_element_orb(render::Canvas& canvas, std::string_view key, engine::Vec2 centre, float radius,
                      engine::Color tint) {
  // The tint multiplies colour and alpha alike, so a faded tint fades the whole gem; the darker
  // shade keeps that alpha.
  const engine::Color base = element_color(key) * tint;
  const engine::Color dark{base.r * 0.35f, base.g * 0.35f, base.b * 0.35f, base.a};
  // Painted from back to front: a near-black rim, the dark body, then the bright core moved up and
  // left as if lit from there. With a radius of 20 they measure 20, 16.8 and 13.2.
  canvas.draw_circle(centre, radius, engine::Color{0.03f, 0.04f, 0.09f, 0.9f * tint.a}, true, -1, true);
  canvas.draw_circle(centre, radius * 0.84f, dark, true, -1, true);
  canvas.draw_circle(centre + engine::Vec2{-radius * 0.08f, -radius * 0.08f}, radius * 0.66f, base, true, -1, true);
  // A four-point glint so the orb reads as a gem, not a dot.
  const float g = radius * 0.42f;
  const engine::Vec2 c = centre + engine::Vec2{-radius * 0.2f, -radius * 0.22f};
  // Eight points going round, long tips alternating with notches at 0.22 of their length, which
  // makes the thin star.
  std::vector<engine::Vec2> glint{c + engine::Vec2{0, -g}, c + engine::Vec2{g * 0.22f, -g * 0.22f},
                                  c + engine::Vec2{g, 0},  c + engine::Vec2{g * 0.22f, g * 0.22f},
                                  c + engine::Vec2{0, g},  c + engine::Vec2{-g * 0.22f, g * 0.22f},
                                  c + engine::Vec2{-g, 0}, c + engine::Vec2{-g * 0.22f, -g * 0.22f}};
  canvas.draw_colored_polygon(glint, engine::Color{1, 1, 1, 0.75f * tint.a});
  // A thin light along the upper left edge of the body, from 198 to 288 degrees with y pointing
  // down.
  canvas.draw_arc(centre, radius * 0.84f, 1.1f * float(M_PI), 1.6f * float(M_PI), 10,
                  engine::Color{1, 1, 1, 0.45f * tint.a}, 1.5f, true);
}

}  // namespace torlune::screens
