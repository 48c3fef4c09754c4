// Shader resources by name, shared programs and parameter defaults.
#include <gtest/gtest.h>

#include "render/material.hpp"

namespace torlune::render {
namespace {

TEST(Material, OutlineShaderIsSharedAndHasDefaults) {
  EXPECT_EQ(Shader::named("effect/outline_2d"), Shader::outline());
  EXPECT_EQ(Shader::named("no/such_shader"), nullptr);
  auto a = Material::create(Shader::outline());
  auto b = Material::outline(3, Color(1, 0, 0));
  EXPECT_EQ(a->shader(), b->shader());  // one program, many materials
  a->set_param("width", 2.0f);
  // Only `width` set: the colour comes from the shader's default, so the outline is visible.
  const ShaderParam* colour = a->param("outline_color");
  ASSERT_TRUE(colour);
  EXPECT_EQ(std::get<Color>(*colour).a, 1.0f);
  EXPECT_EQ(std::get<float>(*a->param("width")), 2.0f);
  EXPECT_EQ(std::get<Color>(*b->param("outline_color")), Color(1, 0, 0));
  EXPECT_EQ(a->param("missing"), nullptr);
}

TEST(Material, NamedShadersRegisterAndUnregister) {
  auto flame = Shader::create("void fragment() {}", {}, "loop_flame");
  Shader::register_named("loop_flame", flame);
  EXPECT_EQ(Shader::named("loop_flame"), flame);
  Shader::register_named("loop_flame", nullptr);
  EXPECT_EQ(Shader::named("loop_flame"), nullptr);
  EXPECT_NE(flame->id(), Shader::outline()->id());
}

}  // namespace
}  // namespace torlune::render
