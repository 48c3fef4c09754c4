#pragma once
// Shader programs and the materials that use them. A Shader is GLSL source shared by any number
// of materials; a Material is a shader plus named parameter values.
//
// Fragment code defines `void fragment()` and may read UV, SCREEN_UV, VERTEX_COLOR, TIME,
// TEXTURE, TEXTURE_PIXEL_SIZE and SCREEN_PIXEL_SIZE; COLOR holds texture(TEXTURE, UV) *
// VERTEX_COLOR on entry and is the result. Vertex code (optional) defines `void vertex()` and may
// change VERTEX (target pixels), UV and COLOR. Parameters are ordinary `uniform` declarations.
// The same source compiles for GL 3.3 core and GLES 3.0 (a version prefix is added).
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "render/render_types.hpp"

namespace torlune::render {

using ShaderParam = std::variant<float, Vec2, Vec3, Vec4, Color, TexturePtr>;

class Shader {
 public:
  explicit Shader(std::string fragment, std::string vertex = {}, std::string name = {});
  static std::shared_ptr<Shader> create(std::string fragment, std::string vertex = {}, std::string name = {});

  const std::string& fragment_code() const { return _fragment; }
  const std::string& vertex_code() const { return _vertex; }
  const std::string& name() const { return _name; }
  // Unique per shader; the GL back end keys its compiled programs by it.
  std::uint64_t id() const { return _id; }

  // Values a material gets for parameters it does not set (GLSL ES uniforms have no initialisers).
  void set_default(const std::string& param, ShaderParam value) { _defaults[param] = std::move(value); }
  const std::map<std::string, ShaderParam>& defaults() const { return _defaults; }

  // The shared outline shader, also known as "effect/outline_2d": `width` (float, texels) and
  // `outline_color` (colour, default near-black).
  static std::shared_ptr<Shader> outline();

  // Shader resources by name ("effect/outline_2d", ...). Screens register theirs once.
  static void register_named(const std::string& name, std::shared_ptr<Shader> shader);
  // Null when no shader has that name.
  static std::shared_ptr<Shader> named(const std::string& name);

 private:
  std::string _fragment;
  std::string _vertex;
  std::string _name;
  std::uint64_t _id;
  std::map<std::string, ShaderParam> _defaults;
};
using ShaderPtr = std::shared_ptr<Shader>;

class Material {
 public:
  explicit Material(ShaderPtr shader) : _shader(std::move(shader)) {}
  static MaterialPtr create(ShaderPtr shader) { return std::make_shared<Material>(std::move(shader)); }
  // A material on the shared outline shader.
  static MaterialPtr outline(float width_texels, Color color);

  const ShaderPtr& shader() const { return _shader; }
  void set_param(const std::string& name, ShaderParam value) { _params[name] = std::move(value); }
  // The material's value, else the shader's default, else null.
  const ShaderParam* param(const std::string& name) const;
  const std::map<std::string, ShaderParam>& params() const { return _params; }

 private:
  ShaderPtr _shader;
  std::map<std::string, ShaderParam> _params;
};

}  // namespace torlune::render
