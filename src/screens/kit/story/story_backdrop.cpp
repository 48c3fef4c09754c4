#include "screens/kit/story/story_backdrop.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/canvas.hpp"

namespace torlune::screens {
namespace {

using engine::Color;
using engine::Vec2;

struct Palette {
  Color sky_top, sky_low, moon, hills_far, hills_near, ground_top, ground_low;
};

// Chapter 1 rides the windy plains at dusk, chapter 2 the deep forest; any other scene gets a
// plain night.
constexpr std::array<Palette, 3> PALETTES{{
    {{0.05f, 0.07f, 0.2f, 1}, {0.42f, 0.3f, 0.45f, 1}, {1.0f, 0.93f, 0.78f, 1}, {0.2f, 0.2f, 0.34f, 1},
     {0.12f, 0.2f, 0.22f, 1}, {0.18f, 0.3f, 0.2f, 1}, {0.07f, 0.12f, 0.09f, 1}},
    {{0.02f, 0.06f, 0.1f, 1}, {0.16f, 0.3f, 0.3f, 1}, {0.85f, 1.0f, 0.88f, 1}, {0.08f, 0.2f, 0.16f, 1},
     {0.05f, 0.13f, 0.1f, 1}, {0.12f, 0.22f, 0.13f, 1}, {0.04f, 0.08f, 0.05f, 1}},
    {{0.02f, 0.03f, 0.1f, 1}, {0.14f, 0.16f, 0.32f, 1}, {0.95f, 0.95f, 1.0f, 1}, {0.1f, 0.11f, 0.22f, 1},
     {0.07f, 0.08f, 0.16f, 1}, {0.12f, 0.14f, 0.22f, 1}, {0.05f, 0.06f, 0.1f, 1}},
}};

std::uint32_t hash_of(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// A value in [0, 1) from the scene's hash and an index.
float unit(std::uint32_t seed, std::uint32_t i) {
  std::uint32_t x = seed ^ (i * 0x9E3779B9u);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return float(x >> 8) / float(1u << 24);
}

// A band from `top` (one colour) to `bottom` (another) across the whole width.
void band(render::Canvas& c, float w, float top, float bottom, Color from, Color to) {
  const std::array<Vec2, 4> pts{Vec2{0, top}, Vec2{w, top}, Vec2{w, bottom}, Vec2{0, bottom}};
  const std::array<Color, 4> cols{from, from, to, to};
  c.draw_polygon(pts, cols);
}

// A hill line: a few soft waves of the scene's own phases around `base`, filled down to `floor`.
void hills(render::Canvas& c, Vec2 size, float base, float height, float floor, Color colour, std::uint32_t seed,
           std::uint32_t salt) {
  constexpr int STEPS = 48;
  std::vector<Vec2> pts;
  pts.reserve(STEPS + 3);
  const float p1 = unit(seed, salt) * 6.283f, p2 = unit(seed, salt + 1) * 6.283f;
  const float f1 = 1.5f + unit(seed, salt + 2) * 1.5f, f2 = 3.5f + unit(seed, salt + 3) * 2.5f;
  for (int i = 0; i <= STEPS; ++i) {
    const float u = float(i) / STEPS;
    const float wave = 0.65f * std::sin(u * f1 * 3.1416f + p1) + 0.35f * std::sin(u * f2 * 3.1416f + p2);
    pts.push_back({u * size.x, base - height * (0.5f + 0.5f * wave)});
  }
  pts.push_back({size.x, floor});
  pts.push_back({0, floor});
  c.draw_colored_polygon(pts, colour);
}

}  // namespace

StoryBackdrop::StoryBackdrop(std::string name) : Control(std::move(name)) {
  set_mouse_filter(ui::MouseFilter::Ignore);
}

int StoryBackdrop::chapter_of(std::string_view bg) {
  constexpr std::string_view HEAD = "Stage";
  if (bg.substr(0, HEAD.size()) != HEAD) return 0;
  int n = 0;
  for (std::size_t i = HEAD.size(); i < bg.size() && bg[i] >= '0' && bg[i] <= '9' && n < 1000; ++i) n = n * 10 + (bg[i] - '0');
  return n;
}

void StoryBackdrop::set_scene(std::string_view bg) {
  if (_scene == bg) return;
  _scene = std::string(bg);
  queue_redraw();
}

void StoryBackdrop::paint(render::Canvas& canvas) const {
  const Vec2 s = size();
  if (s.x <= 0 || s.y <= 0) return;
  const int chapter = chapter_of(_scene);
  const Palette& p = PALETTES[chapter >= 1 && chapter <= 2 ? std::size_t(chapter - 1) : 2];
  const std::uint32_t seed = hash_of(_scene);
  const float ground = s.y * GROUND;

  band(canvas, s.x, 0, ground, p.sky_top, p.sky_low);
  // Stars in the upper sky, fainter towards the horizon.
  for (std::uint32_t i = 0; i < 46; ++i) {
    const float y = unit(seed, 100 + i) * ground * 0.6f;
    const float a = 0.75f * (1.0f - y / (ground * 0.6f)) + 0.15f;
    canvas.draw_circle({unit(seed, 200 + i) * s.x, y}, 0.8f + unit(seed, 300 + i) * 1.2f, p.moon.with_alpha(a));
  }
  // The moon and its glow.
  const Vec2 moon{s.x * (0.18f + 0.64f * unit(seed, 7)), s.y * (0.12f + 0.1f * unit(seed, 8))};
  const float r = s.y * 0.045f;
  for (int ring = 12; ring >= 1; --ring) canvas.draw_circle(moon, r * (1.0f + 0.3f * float(ring)), p.moon.with_alpha(0.016f));
  canvas.draw_circle(moon, r, p.moon);

  hills(canvas, s, ground - s.y * 0.06f, s.y * 0.16f, ground + 1, p.hills_far, seed, 20);
  hills(canvas, s, ground + s.y * 0.01f, s.y * 0.09f, ground + 1, p.hills_near, seed, 40);
  band(canvas, s.x, ground, s.y, p.ground_top, p.ground_low);
  // A lighter rim where the ground meets the hills, the line the speakers stand on.
  canvas.draw_line({0, ground}, {s.x, ground}, p.ground_top.lerp(p.moon, 0.25f), 2.0f);
}

}  // namespace torlune::screens
