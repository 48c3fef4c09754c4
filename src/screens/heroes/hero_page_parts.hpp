#pragma once
// Small pieces shared by the hero page's source files.
#include <cstdint>
#include <string>

#include "ui/control.hpp"

namespace torlune::screens::heroes {

inline void place(ui::Control* c, engine::Vec2 at, engine::Vec2 size) {
  c->set_position(at);
  c->set_size(size);
}

inline std::string num(std::int64_t v) { return std::to_string(v); }

}  // namespace torlune::screens::heroes
