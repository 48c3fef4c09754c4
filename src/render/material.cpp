/*
 * Makes shaders and materials, and keeps a process-wide table of shaders by name. The outline
 * shader is built on first use and shared by every outline material. A material stores only the
 * values set on it and asks its shader for the rest at each lookup, so a default changed later
 * still reaches materials that left that parameter alone.
 */
#include "render/material.hpp"

#include <atomic>

namespace torlune::render {

namespace {
// Starts at 1, so id 0 is not handed out; the atomic increment keeps ids distinct across threads.
std::atomic<std::uint64_t> g_next_shader_id{1};

// Draws `outline_color` where the picture is transparent but a texel within `width` is opaque.
constexpr const char* OUTLINE_FRAGMENT = R"(
uniform float width;
uniform vec4 outline_color;

void fragment() {
  vec4 base = texture(TEXTURE, UV);
  vec2 reach = TEXTURE_PIXEL_SIZE * width;
  float near_alpha = 0.0;
  for (int i = 0; i < 16; i++) {
    float a = float(i) * 0.39269908;
    near_alpha = max(near_alpha, texture(TEXTURE, UV + vec2(cos(a), sin(a)) * reach).a);
    near_alpha = max(near_alpha, texture(TEXTURE, UV + vec2(cos(a), sin(a)) * reach * 0.5).a);
  }
  vec4 line = vec4(outline_color.rgb, outline_color.a * near_alpha);
  vec4 body = base * VERTEX_COLOR;
  COLOR = vec4(mix(line.rgb, body.rgb, base.a), max(body.a, line.a * VERTEX_COLOR.a));
}
)";
std::map<std::string, std::shared_ptr<Shader>>& registry() {
  static std::map<std::string, std::shared_ptr<Shader>> shaders;
  return shaders;
}
}  // namespace

Shader::Shader(std::string fragment, std::string vertex, std::string name)
    : _fragment(std::move(fragment)), _vertex(std::move(vertex)), _name(std::move(name)), _id(g_next_shader_id++) {}

std::shared_ptr<Shader> Shader::create(std::string fragment, std::string vertex, std::string name) {
  return std::make_shared<Shader>(std::move(fragment), std::move(vertex), std::move(name));
}

std::shared_ptr<Shader> Shader::outline() {
  // Built once, so each caller gets the same pointer and a material's shader can be recognised by
  // comparing pointers, as band_outline does.
  static std::shared_ptr<Shader> shared = [] {
    auto s = create(OUTLINE_FRAGMENT, {}, "effect/outline_2d");
    s->set_default("width", 1.0f);
    s->set_default("outline_color", Color(0.05f, 0.04f, 0.06f, 1));
    return s;
  }();
  return shared;
}

// A null shader removes the name. Replacing or removing one affects later lookups only: materials
// already made hold their own pointer.
void Shader::register_named(const std::string& name, std::shared_ptr<Shader> shader) {
  if (shader)
    registry()[name] = std::move(shader);
  else
    registry().erase(name);
}

std::shared_ptr<Shader> Shader::named(const std::string& name) {
  // Answered before the table is searched, so the name works without registration.
  if (name == "effect/outline_2d") return outline();
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

MaterialPtr Material::outline(float width_texels, Color color) {
  auto m = create(Shader::outline());
  m->set_param("width", width_texels);
  m->set_param("outline_color", color);
  return m;
}

// The result points into the material's or the shader's map, so it must not outlive its owner.
const ShaderParam* Material::param(const std::string& name) const {
  auto it = _params.find(name);
  if (it != _params.end()) return &it->second;
  if (!_shader) return nullptr;
  auto d = _shader->defaults().find(name);
  return d == _shader->defaults().end() ? nullptr : &d->second;
}

}  // namespace torlune::render
