// Drawn stand-ins for the frame strips no art ships for: a slash for the blade hits, a glowing
// bolt for the strips that fly, sparks converging for the gathers, a ground ring with rising light
// for the strips that stand on the ground, a falling star for the starfall and a burst of sparks
// for the body hits, each in the colour of its recipe. They are made once per run and kept out of the shared picture cache, so a
// shipped picture (or a later pack) always wins and the fx caches can be emptied.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "render/image.hpp"
#include "screens/kit/fx/dungeon_fx.hpp"
#include "screens/kit/fx/recipe_book.hpp"

namespace torlune::screens::fx {

namespace {

constexpr int CELL = 64;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// One pixel of a frame: how much is lit (alpha) and how close to white its colour is.
struct Lit {
  float alpha = 0;
  float white = 0;
};
using PixelFn = std::function<Lit(float dx, float dy, float t)>;

render::Image frames_of(int count, Color color, const PixelFn& pixel) {
  render::Image image(CELL * count, CELL);
  const float half = CELL / 2.0f;
  for (int k = 0; k < count; ++k) {
    const float t = (k + 0.5f) / count;
    for (int y = 0; y < CELL; ++y) {
      for (int x = 0; x < CELL; ++x) {
        const Lit lit = pixel(x + 0.5f - half, y + 0.5f - half, t);
        const float a = clamp01(lit.alpha);
        if (a <= 0.004f) continue;
        const float w = clamp01(lit.white);
        image.set_pixel(k * CELL + x, y,
                        render::Rgba8::from({color.r + (1 - color.r) * w, color.g + (1 - color.g) * w,
                                             color.b + (1 - color.b) * w, a}));
      }
    }
  }
  return image;
}

float band(float v, float centre, float width) { return clamp01(1 - std::abs(v - centre) / std::max(0.01f, width)); }

// A crescent cut sweeping from upper left to lower right: a bright edge with a fading wake.
Lit slash(float dx, float dy, float t) {
  const float r = std::hypot(dx, dy + 10);
  const float ang = std::atan2(dy + 10, dx);  // the arc around a point above the centre
  const float head = -2.4f + 3.2f * std::sqrt(t);
  const float behind = head - ang;  // how far behind the blade's head this point of the arc lies
  if (behind < 0 || behind > 1.6f) return {};
  const float edge = band(r, 24, 4.5f - 2.0f * behind);
  const float wake = band(r, 22, 7) * 0.45f;
  const float fade = (1 - behind / 1.6f) * (1 - t * t * 0.8f);
  return {(edge + wake) * fade, edge * 0.85f};
}

// A bolt flying right: a white-hot head, a tapering tail and a flicker of sparks.
Lit bolt(float dx, float dy, float t) {
  const float head = 14;
  const float along = head - dx;  // distance behind the head
  if (along < -6) return {};
  const float width = along < 0 ? 6 + along : 6 * (1 - std::min(1.0f, along / 40));
  const float core = width > 0 ? band(dy, 0, width) : 0;
  const float glow = clamp01(1 - std::hypot(dx - head + 2, dy) / 12);
  const float flick = 0.5f + 0.5f * std::sin(dx * 0.7f + t * 40);
  const float sparks = along > 0 && along < 34 ? band(std::abs(dy), 7 + 3 * flick, 1.5f) * (1 - along / 34) * flick : 0;
  return {core * 0.9f + glow + sparks * 0.6f, glow * 0.9f + core * 0.4f};
}

// Sparks pulled into a bright core.
Lit gather(float dx, float dy, float t) {
  const float r = std::hypot(dx, dy), ang = std::atan2(dy, dx);
  const float reach = 28 * (1 - t) + 4;
  const float spoke = std::pow(std::abs(std::cos(5 * ang + t * 2)), 30.0f);
  const float rays = r < reach + 4 && r > reach * 0.35f ? spoke * band(r, reach, 10) : 0;
  const float core = clamp01(1 - r / (5 + 9 * t));
  const float ring = band(r, reach, 2) * 0.5f;
  return {rays + core + ring, core};
}

// A ring widening on the ground with light rising from it; the art's foot is the cell's bottom.
Lit ground(float dx, float dy, float t) {
  const float base = CELL / 2.0f - 4;  // the ground line
  const float ry = (dy - base) / 0.32f;
  const float r = std::hypot(dx, ry);
  const float ring_r = 8 + 20 * std::sqrt(t);
  const float ring = band(r, ring_r, 3.5f) * (dy <= base + 3 ? 1.0f : 0.0f);
  const float height = base - dy;
  float shafts = 0;
  if (height > 0 && std::abs(dx) < ring_r) {
    const float columns = std::pow(std::abs(std::sin(dx * 0.35f + 1.1f)), 6.0f);
    const float rise = 44 * std::min(1.0f, t * 1.6f);
    shafts = columns * clamp01(1 - height / std::max(1.0f, rise)) * 0.7f;
  }
  const float fade = 1 - t * t;
  return {(ring + shafts) * fade, ring * 0.5f};
}

// A star falling onto the ground from the upper right, then a flash and a ring where it lands.
Lit star(float dx, float dy, float t) {
  constexpr float LAND_Y = CELL / 2.0f - 6, FALL = 0.5f;
  if (t < FALL) {
    const float k = t / FALL;
    const float hx = 18 - 20 * k, hy = -30 + (LAND_Y + 30) * k;  // the head
    const float ax = dx - hx, ay = dy - hy;
    const float along = -(ax * -0.37f + ay * 0.93f);  // distance back up the path
    const float across = ax * 0.93f + ay * 0.37f;
    const float head = clamp01(1 - std::hypot(ax, ay) / 6);
    const float tail = along > 0 && along < 30 ? band(across, 0, 2.5f * (1 - along / 30)) * (1 - along / 30) : 0;
    const float spoke = std::pow(std::abs(std::cos(2.5f * std::atan2(ay, ax))), 16.0f) * clamp01(1 - std::hypot(ax, ay) / 11);
    return {head + tail * 0.8f + spoke, head + spoke * 0.6f};
  }
  const float k = (t - FALL) / (1 - FALL);
  const float ry = (dy - LAND_Y) / 0.35f, r = std::hypot(dx, ry);
  const float ring = band(r, 6 + 22 * k, 3) * (1 - k);
  const float flash = clamp01(1 - std::hypot(dx, dy - LAND_Y + 6) / (14 * (1 - k) + 2));
  const float spoke = std::pow(std::abs(std::cos(2.5f * std::atan2(dy - LAND_Y + 6, dx))), 20.0f) *
                      clamp01(1 - std::hypot(dx, dy - LAND_Y + 6) / (24 * (1 - k) + 4)) * (1 - k);
  return {ring + flash + spoke, flash};
}

// A burst: a hot core that fades, a ring that widens and thins, eight rays that reach and go.
Lit sparks(float dx, float dy, float t) {
  const float r = std::hypot(dx, dy);
  const float ring_r = 6 + 22 * std::sqrt(t), ring_w = 5 - 3 * t, core_r = 14 * (1 - t) + 2;
  const float core = clamp01(1 - r / core_r);
  const float ring = clamp01(1 - std::abs(r - ring_r) / ring_w);
  const float spoke = std::pow(std::abs(std::cos(4 * std::atan2(dy, dx) + 0.4f)), 24.0f);
  const float reach = 1.15f * ring_r + 6;
  const float ray = r > 0.3f * ring_r && r < reach ? spoke * (1 - r / reach) : 0.0f;
  const float fade = 1 - t * t;
  return {(core + 0.9f * ring + 0.8f * ray) * fade, core * 0.9f + ring * 0.25f};
}

enum class Shape { sparks, slash, bolt, gather, ground, star };

struct StandIn {
  Shape shape;
  Color color;
};

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

Shape shape_of(const RecipeStrip& s) {
  if (s.travel.x != 0 || s.travel.y != 0) return Shape::bolt;
  const std::string_view n = s.name;
  if (ends_with(n, "_slash") || ends_with(n, "_sweep") || ends_with(n, "_timber") || ends_with(n, "_bash"))
    return Shape::slash;
  if (n.find("gather") != std::string_view::npos) return Shape::gather;
  if (s.foot) return Shape::ground;
  return Shape::sparks;
}

// Every strip a recipe may show, with its stand-in: the rows' strips in their first kind's colour,
// the sequences' strips, and the generic monster strips in the element tints.
std::map<std::string, StandIn, std::less<>> stand_ins() {
  std::map<std::string, StandIn, std::less<>> out;
  for (std::span<const Recipe> rows : {hero_recipe_rows(), monster_recipe_rows()}) {
    for (const Recipe& r : rows) {
      if (!r.strip) continue;
      const Color c = r.kinds.empty() ? r.strip->stand_in : r.kinds.front().color;
      out.try_emplace(std::string(r.strip->name), StandIn{shape_of(*r.strip), c});
    }
  }
  out.try_emplace("lumi_gale_blade", StandIn{Shape::slash, palette::WIND_COLOR});
  out.try_emplace("orrin_chain_bolt", StandIn{Shape::bolt, palette::RIFT_COLOR});
  out.try_emplace("rift_warden_chain_bolt", StandIn{Shape::bolt, palette::RIFT_COLOR});
  out.try_emplace("stella_starfall", StandIn{Shape::star, palette::STAR_COLOR});
  // Drawn light: the generic gather and rise are coloured by the element when they play.
  out.try_emplace("mon_gather", StandIn{Shape::gather, {0.92f, 0.92f, 0.92f}});
  out.try_emplace("mon_rise", StandIn{Shape::ground, {0.92f, 0.92f, 0.92f}});
  for (data::ElementType e : {data::ElementType::FIRE, data::ElementType::WATER, data::ElementType::LIGHT,
                              data::ElementType::EARTH, data::ElementType::WIND, data::ElementType::DARK}) {
    const std::string el(DungeonFx::element_name(e));
    out.try_emplace("mon_" + el + "_hit", StandIn{Shape::sparks, DungeonFx::color(e)});
    out.try_emplace("mon_" + el + "_area", StandIn{Shape::ground, DungeonFx::color(e)});
  }
  return out;
}

render::TexturePtr draw(const std::string& name, const StandIn& s) {
  const PixelFn fns[] = {sparks, slash, bolt, gather, ground, star};
  const int count = s.shape == Shape::bolt ? 4 : 7;
  return render::Texture::from_image(frames_of(count, s.color, fns[static_cast<int>(s.shape)]),
                                     "assets/effects/" + name + ".png");
}

}  // namespace

std::vector<std::string_view> recipe_strip_names() {
  static const std::map<std::string, StandIn, std::less<>> all = stand_ins();
  std::vector<std::string_view> out;
  for (const auto& [name, s] : all) out.push_back(name);
  return out;
}

void make_recipe_stand_ins() {
  // Drawn once per run; each fight only lends them to the fx caches again.
  static const std::map<std::string, render::TexturePtr> made = [] {
    std::map<std::string, render::TexturePtr> out;
    for (const auto& [name, s] : stand_ins()) out.emplace("assets/effects/" + name + ".png", draw(name, s));
    return out;
  }();
  for (const auto& [path, tex] : made) SkillFx::put_stand_in(path, tex);
}

}  // namespace torlune::screens::fx
