#pragma once
// The world titan's two shader programs (GLSL that compiles for GL 3.3 core and GLES 3.0):
// `world_titan` recolours the titan's pictures and its pit and rubble toward an element hue,
// glows, breathes and hides what sinks below the base line; `loop_flame` draws one cross-faded
// cell of a flame strip with a flicker. Both are registered under their resource names.
#include "render/material.hpp"

namespace torlune::screens::visuals {

inline constexpr const char* WORLD_TITAN_SHADER = "assets/monsters/world_titan/world_titan";
inline constexpr const char* LOOP_FLAME_SHADER = "assets/monsters/world_titan/loop_flame";

// The shared programs (made and registered on first use).
render::ShaderPtr world_titan_shader();
render::ShaderPtr loop_flame_shader();

}  // namespace torlune::screens::visuals
