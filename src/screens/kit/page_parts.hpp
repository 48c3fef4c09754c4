#pragma once
// Small pieces the hero page's and the items pages' source files share: placing, whole numbers
// as text, lightened colours.
#include <cstdint>
#include <string>

#include "ui/control.hpp"

namespace torlune::screens::heroes {

inline void place(ui::Control* c, engine::Vec2 at, engine::Vec2 size) {
  c->set_position(at);
  c->set_size(size);
}

inline std::string num(std::int64_t v) { return std::to_string(v); }

// A colour moved the fraction `f` of the way to white, alpha kept.
inline engine::Color lighten(engine::Color c, float f) {
  return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

}  // namespace torlune::screens::heroes
