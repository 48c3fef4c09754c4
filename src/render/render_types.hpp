#pragma once
// Enumerations and small value types shared by every part of the renderer.
#include <cstdint>
#include <memory>

#include "engine/math.hpp"

namespace torlune::render {

using engine::Color;
using engine::Rect2;
using engine::Transform2D;
using engine::Vec2;

class Texture;
class Material;
using TexturePtr = std::shared_ptr<Texture>;
using MaterialPtr = std::shared_ptr<Material>;

// How a draw is combined with what is already on the target.
enum class BlendMode : std::uint8_t {
  Mix,       // ordinary alpha blending
  Add,       // source * alpha added to the target (glows, flashes)
  Multiply,  // target * source (shadows, tints)
  // For pictures whose colour is already multiplied by alpha, such as render-target textures
  // drawn into with Mix over a transparent clear: composes them without dark fringes.
  PremultipliedAlpha,
};

// Texture sampling filter for a draw.
enum class TextureFilter : std::uint8_t { Nearest, Linear, LinearMipmaps };

// One vertex of the final triangle stream: position in target pixels, texture coordinate in
// 0..1, and a float colour that may exceed 1 (tints brighten).
struct Vertex {
  Vec2 pos;
  Vec2 uv;
  Color color;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr bool operator==(const Vec3&) const = default;
};
struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

}  // namespace torlune::render
