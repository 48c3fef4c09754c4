// Drawn stand-ins for the world titan's effect strips, lent to the effect lookups while no art
// ships: a ground burst for the impacts, a crack of light for the fissure, a swept arc for the
// sweep, a rising plume for the entrance, rings for the roar, a spark burst for the hit, sparks
// gathering for the charge, a rippling ray for the beam tiles and a splash for its ground hit,
// and flames for the base. All are nearly white so the strips' element tint colours them. They
// are drawn once per run; a shipped picture at the same path always wins.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "render/image.hpp"
#include "screens/kit/fx/skill_fx.hpp"
#include "screens/kit/visuals/titan_fx.hpp"

namespace torlune::screens::visuals {
namespace {

constexpr float PI_F = 3.14159265f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float band(float v, float centre, float width) { return clamp01(1 - std::abs(v - centre) / std::max(0.001f, width)); }
float hash(float x, float y) {
  const float s = std::sin(x * 12.9898f + y * 78.233f) * 43758.5453f;
  return s - std::floor(s);
}

// One pixel: alpha and how white it is (the rest is a warm tint that the strip's colour shifts).
struct Lit {
  float alpha = 0;
  float white = 0;
};
// u, v in -1..1 across the cell (v down), t the frame's phase 0..1.
using PixelFn = std::function<Lit(float u, float v, float t)>;

render::Image frames_of(int cell, int count, const PixelFn& pixel) {
  render::Image image(cell * count, cell);
  for (int k = 0; k < count; ++k) {
    const float t = (k + 0.5f) / count;
    for (int y = 0; y < cell; ++y) {
      for (int x = 0; x < cell; ++x) {
        const float u = (x + 0.5f) / cell * 2 - 1, v = (y + 0.5f) / cell * 2 - 1;
        const Lit lit = pixel(u, v, t);
        const float a = clamp01(lit.alpha);
        if (a <= 0.004f) continue;
        const float w = clamp01(0.55f + 0.45f * lit.white);
        image.set_pixel(k * cell + x, y, render::Rgba8::from({w, 0.8f * w + 0.2f * w * w, 0.65f * w + 0.35f * w * w, a}));
      }
    }
  }
  return image;
}

// A burst standing on the ground (0.83 of the height down): a flat ring, a dome of light, debris.
Lit ground_burst(float u, float v, float t) {
  const float gy = 0.66f;
  const float ring = band(std::hypot(u, (v - gy) * 3.5f), 0.2f + 0.75f * t, 0.12f) * (1 - t);
  const float dome = clamp01(1 - std::hypot(u * 1.3f, (v - gy) * 1.1f) / (0.25f + 0.55f * std::sqrt(t))) * (1 - t) *
                     (v < gy + 0.05f ? 1.0f : 0.0f);
  float rocks = 0;
  for (int i = 0; i < 7; ++i) {
    const float a = -PI_F * (0.15f + 0.7f * i / 6.0f);
    const float d = 0.2f + 0.7f * t;
    const float px = std::cos(a) * d, py = gy + std::sin(a) * d + 0.8f * t * t;
    rocks = std::max(rocks, clamp01(1 - std::hypot(u - px, v - py) / 0.05f) * (1 - t));
  }
  return {std::max({ring, dome * 0.9f, rocks}), dome};
}

// A jagged crack of light along the ground line, opening then cooling.
Lit fissure(float u, float v, float t) {
  const float gy = 0.66f;
  const float wobble = 0.05f * std::sin(u * 23) + 0.03f * std::sin(u * 51 + 1);
  const float open = clamp01(t * 3) * (1 - t);
  const float crack = band(v, gy + wobble, 0.02f + 0.03f * open) * open;
  const float glow = band(v, gy + wobble, 0.12f) * 0.4f * open;
  return {std::max(crack, glow) * clamp01((1 - std::abs(u)) * 4), crack};
}

// An arc swept from right to left, its bright edge ahead of a fading wake.
Lit sweep(float u, float v, float t) {
  const float head = 1.2f - 2.6f * t;
  const float arc = 0.35f * u * u;
  const float d = band(v, 0.35f + arc, 0.14f);
  const float behind = u - head;
  if (behind < 0) return {};
  const float wake = clamp01(1 - behind / 0.9f);
  return {d * wake * (1 - 0.5f * t), d * wake * wake};
}

// A plume of dust and light bursting up out of the ground.
Lit plume(float u, float v, float t) {
  const float gy = 0.72f;
  const float h = 0.3f + 1.3f * std::sqrt(t);
  const float w = 0.25f + 0.55f * t + 0.25f * (gy - v) / 2;
  if (v > gy + 0.05f || v < gy - h) return {};
  const float side = clamp01(1 - std::abs(u) / std::max(0.05f, w));
  const float noise = 0.6f + 0.4f * hash(std::floor(u * 9), std::floor((v + t) * 9));
  return {side * noise * (1 - t) * 0.9f, side * side * (1 - t)};
}

// Rings of sound spreading from the centre.
Lit rings(float u, float v, float t) {
  const float r = std::hypot(u, v);
  float a = 0;
  for (int i = 0; i < 3; ++i) a = std::max(a, band(r, 0.15f + 0.8f * std::fmod(t + i / 3.0f, 1.0f), 0.05f) * (1 - t * 0.6f));
  return {a, a * 0.5f};
}

// A spark burst on a body.
Lit sparks(float u, float v, float t) {
  const float r = std::hypot(u, v), ang = std::atan2(v, u);
  const float rays = std::pow(std::abs(std::cos(ang * 4)), 8.0f);
  const float reach = 0.2f + 0.7f * t;
  const float ray = rays * clamp01(1 - std::abs(r - reach * 0.7f) / (0.3f * reach)) * (1 - t);
  const float core = clamp01(1 - r / (0.35f * (1 - t) + 0.05f));
  return {std::max(ray, core), core};
}

// Sparks drawn in toward the centre, which grows brighter.
Lit gather(float u, float v, float t) {
  const float r = std::hypot(u, v), ang = std::atan2(v, u);
  float a = clamp01(1 - r / (0.1f + 0.25f * t)) ;
  for (int i = 0; i < 8; ++i) {
    const float ai = i * PI_F / 4 + t * 2;
    const float ri = 0.9f * (1 - t) + 0.1f;
    a = std::max(a, clamp01(1 - std::hypot(u - std::cos(ai) * ri, v - std::sin(ai) * ri) / 0.06f));
  }
  (void)ang;
  return {a, clamp01(1 - r / 0.3f)};
}

// A beam tile: a ray along the cell's width, its axis at 0.585 of the height, rippling.
Lit ray(float u, float v, float t) {
  const float axis = TitanBeam::BEAM_AXIS * 2 - 1;
  const float wave = 0.05f * std::sin(u * PI_F * 2 + t * PI_F * 2);
  const float d = std::abs(v - axis - wave);
  return {clamp01(1 - d / 0.32f), clamp01(1 - d / 0.12f)};
}

// Where the beam strikes the ground: a splash standing on it.
Lit splash(float u, float v, float t) {
  const float gy = TitanBeam::HIT_GROUND * 2 - 1;
  const float flick = 0.85f + 0.15f * std::sin(t * PI_F * 4 + u * 5);
  const float up = clamp01(1 - std::hypot(u * 1.4f, (v - gy) * (v < gy ? 0.9f : 3.0f)) / (0.7f * flick));
  return {up, up * up};
}

// A flame on the ground: a tongue that flickers and narrows upward.
Lit flame(float u, float v, float t, float cells_wide) {
  const float base = 0.8f;
  const float height = 1.6f * (0.8f + 0.2f * std::sin(t * PI_F * 2 + u * 3));
  const float up = (base - v) / height;
  if (up < -0.08f || up > 1) return {};
  const float sway = 0.12f * std::sin(up * 5 - t * PI_F * 2) * up;
  const float w = (0.5f * (1 - up) + 0.05f) / cells_wide;
  float a = 0;
  for (int i = 0; i < static_cast<int>(cells_wide); ++i) {
    const float cx = -1 + (2 * i + 1) / cells_wide;
    a = std::max(a, clamp01(1 - std::abs(u - cx - sway / cells_wide) / w));
  }
  return {a * clamp01((up + 0.08f) / 0.12f), a * (1 - up)};
}

struct StandIn {
  int cell, count;
  PixelFn pixel;
};

const std::map<std::string, StandIn>& stand_ins() {
  static const std::map<std::string, StandIn> table{
      {"titan_impact", {96, 8, ground_burst}},
      {"titan_fissure", {96, 8, fissure}},
      {"titan_sweep", {96, 8, sweep}},
      {"titan_emerge", {96, 8, plume}},
      {"titan_roar", {96, 8, rings}},
      {"titan_hit", {64, 8, sparks}},
      {"titan_charge", {64, 8, gather}},
      {"titan_beam", {64, 16, ray}},
      {"titan_beam_hit", {64, 8, splash}},
      {"titan_flame", {64, 8, [](float u, float v, float t) { return flame(u, v, t, 1); }}},
      {"titan_base", {64, 8, [](float u, float v, float t) { return flame(u, v, t, 3); }}},
  };
  return table;
}

}  // namespace

void make_titan_stand_ins() {
  static const std::map<std::string, render::TexturePtr> made = [] {
    std::map<std::string, render::TexturePtr> out;
    for (const auto& [name, s] : stand_ins()) {
      const std::string path = "assets/effects/" + name + ".png";
      out.emplace(path, render::Texture::from_image(frames_of(s.cell, s.count, s.pixel), path));
    }
    return out;
  }();
  for (const auto& [path, tex] : made) fx::SkillFx::put_stand_in(path, tex);
}

}  // namespace torlune::screens::visuals
