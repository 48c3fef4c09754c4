#pragma once
// Small text pieces of the shops' source files.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "backend/line_text.hpp"
#include "engine/math.hpp"
#include "ui/control.hpp"
#include "services/lang.hpp"

namespace torlune::screens::shops {

using Color = engine::Color;
using Vec2 = engine::Vec2;

inline std::string tr(std::string_view en, std::string_view th) { return services::Lang::t(en, th); }
// The English or Thai pattern by the player's language, its "%d"/"%s" filled in order.
inline std::string say(std::string_view en, std::string_view th, std::initializer_list<std::string> values) {
  return backend::line_text::say(en, th, values);
}
inline std::string num(std::int64_t v) { return std::to_string(v); }
inline void place(ui::Control* c, Vec2 at, Vec2 size) {
  c->set_position(at);
  c->set_size(size);
}

}  // namespace torlune::screens::shops
