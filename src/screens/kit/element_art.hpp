#pragma once
// Element pictures of the adventure screens and the mode windows
// (`assets/ui/hero_page/element_<key>.png`) and the drawn orb shown while a picture is missing.
#include <string>
#include <string_view>

#include "data/hero_data.hpp"
#include "render/canvas.hpp"
#include "render/texture.hpp"

namespace torlune::screens {

// "fire", "water", "wind", "earth", "light"; "dark" for anything else.
std::string element_key(data::ElementType element);
// The element's colour of the stage window's monster dot; white for an unknown key.
engine::Color element_color(std::string_view key);
// The picture of an element, or null.
render::TexturePtr element_picture(std::string_view key);
// A small glossy gem in the element's colour, for a missing element picture.
void draw_element_orb(render::Canvas& canvas, std::string_view key, engine::Vec2 centre, float radius,
                      engine::Color tint = engine::Color::white());

}  // namespace torlune::screens
