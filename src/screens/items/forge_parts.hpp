#pragma once
// Colours and the number text shared by the forge page's tabs.
#include <cstdint>
#include <string>

#include "engine/math.hpp"

namespace torlune::screens::forge_parts {

inline constexpr engine::Color RED{1.0f, 0.38f, 0.35f};
inline constexpr engine::Color GREEN{0.45f, 0.95f, 0.5f};
inline constexpr engine::Color YELLOW{1.0f, 0.9f, 0.4f};
inline constexpr engine::Color ORANGE{1.0f, 0.62f, 0.28f};
inline constexpr engine::Color LIGHT_BLUE{0.6f, 0.82f, 1.0f};

inline std::string n(std::int64_t v) { return std::to_string(v); }

}  // namespace torlune::screens::forge_parts
