#include "screens/kit/visuals/titan_shaders.hpp"

namespace torlune::screens::visuals {
namespace {

// hue: share of the colour circle to move every colour to (negative keeps the picture's hues);
// sat_mul, val_mul: saturation and brightness factors; glow: extra light on the bright, warm
// parts (the titan's cracks and eyes); breath: 0..1, swells the chest and lifts the shoulders a
// little during idle; sink: the lowest share of the canvas that is hidden (under the ground);
// fade_from: from this share of the height down the picture fades out; fade_x: when above 1, the
// left and right edges fade too (the pit layers), the larger the narrower the fade.
constexpr const char* WORLD_TITAN_FRAGMENT = R"(
uniform float hue;
uniform float sat_mul;
uniform float val_mul;
uniform float glow;
uniform float breath;
uniform float sink;
uniform float fade_from;
uniform float fade_x;

vec3 rgb_to_hsv(vec3 c) {
  vec4 k = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
  vec4 p = mix(vec4(c.bg, k.wz), vec4(c.gb, k.xy), step(c.b, c.g));
  vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
  float d = q.x - min(q.w, q.y);
  float e = 1.0e-10;
  return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsv_to_rgb(vec3 c) {
  vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
  return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}

void fragment() {
  // Breathing: the upper body is sampled a little lower, so it seems to rise and swell.
  vec2 uv = UV;
  float upper = clamp((0.75 - uv.y) / 0.75, 0.0, 1.0);
  uv.y += breath * 0.006 * upper;
  uv.x += breath * 0.003 * upper * (uv.x - 0.55);
  vec4 tex = texture(TEXTURE, uv);
  vec3 hsv = rgb_to_hsv(tex.rgb);
  float warm = smoothstep(0.55, 0.95, hsv.z) * smoothstep(0.25, 0.6, hsv.y);
  if (hue >= 0.0) hsv.x = hue;
  hsv.y = clamp(hsv.y * sat_mul, 0.0, 1.0);
  hsv.z = hsv.z * val_mul;
  vec3 rgb = hsv_to_rgb(hsv);
  rgb += rgb * warm * glow * 1.6 + vec3(glow * 0.12) * tex.a;
  float a = tex.a;
  // Hidden below the ground line, with a soft 1.5% edge.
  a *= 1.0 - smoothstep(1.0 - sink - 0.015, 1.0 - sink, UV.y) * step(0.0005, sink);
  if (fade_from < 1.0) a *= 1.0 - smoothstep(fade_from, 1.0, UV.y);
  if (fade_x > 1.0) {
    float edge = min(UV.x, 1.0 - UV.x) * fade_x * 4.0;
    a *= clamp(edge, 0.0, 1.0);
  }
  COLOR = vec4(rgb, a) * VERTEX_COLOR;
}
)";

// soft: 1 softens the cell (a wide strip of many flames), 0 keeps its edges (one flame);
// frames: the strip's cell count, to find the cell's own horizontal share. The cells flicker
// slightly along their height and fade out at the bottom so they rise out of the ground.
constexpr const char* LOOP_FLAME_FRAGMENT = R"(
uniform float soft;
uniform float frames;

void fragment() {
  float cells = max(frames, 1.0);
  float cx = fract(UV.x * cells);
  vec2 uv = UV;
  float sway = sin(TIME * 7.0 + UV.y * 18.0 + floor(UV.x * cells) * 1.7) * 0.006 * (1.0 - UV.y);
  uv.x += sway / cells;
  vec4 tex = texture(TEXTURE, uv);
  float a = tex.a;
  if (soft > 0.5) {
    a *= smoothstep(0.0, 0.18, cx) * smoothstep(1.0, 0.82, cx);
    a = pow(a, 1.3);
  }
  a *= smoothstep(1.0, 0.9, UV.y);
  vec3 hot = tex.rgb + vec3(0.25, 0.2, 0.1) * tex.a * (1.0 - UV.y);
  COLOR = vec4(hot, a) * VERTEX_COLOR;
}
)";

}  // namespace

render::ShaderPtr world_titan_shader() {
  static const render::ShaderPtr shared = [] {
    auto s = render::Shader::create(WORLD_TITAN_FRAGMENT, {}, WORLD_TITAN_SHADER);
    s->set_default("hue", -1.0f);
    s->set_default("sat_mul", 1.0f);
    s->set_default("val_mul", 1.0f);
    s->set_default("glow", 0.0f);
    s->set_default("breath", 0.0f);
    s->set_default("sink", 0.0f);
    s->set_default("fade_from", 1.0f);
    s->set_default("fade_x", 0.0f);
    render::Shader::register_named(WORLD_TITAN_SHADER, s);
    return s;
  }();
  return shared;
}

render::ShaderPtr loop_flame_shader() {
  static const render::ShaderPtr shared = [] {
    auto s = render::Shader::create(LOOP_FLAME_FRAGMENT, {}, LOOP_FLAME_SHADER);
    s->set_default("soft", 0.0f);
    s->set_default("frames", 1.0f);
    render::Shader::register_named(LOOP_FLAME_SHADER, s);
    return s;
  }();
  return shared;
}

}  // namespace torlune::screens::visuals
