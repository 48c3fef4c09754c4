/*
 * Supplies drawing and layout helpers plus a process-wide store of generated gradient textures.
 * radial and vertical fill that store on the first use of a key, and later calls get the same
 * texture back. In draw_twinkle, flash turns time into a brightness that sets the size and opacity
 * of both the halo and the star from draw_star.
 */
#include "screens/start/title_art.hpp"

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "render/texture_cache.hpp"

namespace torlune::screens {

namespace {

std::map<std::string, render::TexturePtr>& generated() {
  static std::map<std::string, render::TexturePtr> made;
  return made;
}

}  // namespace

render::TexturePtr TitleArt::picture(std::string_view file) {
  return render::TextureCache::shared().get(std::string(DIR) + std::string(file));
}

render::TexturePtr TitleArt::radial(const std::string& key, int width, int height,
                                    std::initializer_list<render::GradientStop> stops) {
  auto& made = generated();
  // Only the key is compared: a later call with another size or other stops still gets the first
  // texture, so each distinct gradient needs its own key.
  if (auto it = made.find(key); it != made.end()) return it->second;
  std::vector<render::GradientStop> list(stops);
  auto texture = render::Texture::from_image(render::Image::radial_gradient(width, height, list), key);
  made[key] = texture;
  return texture;
}

render::TexturePtr TitleArt::vertical(const std::string& key, int width, int height,
                                      std::initializer_list<render::GradientStop> stops) {
  auto& made = generated();
  if (auto it = made.find(key); it != made.end()) return it->second;
  std::vector<render::GradientStop> list(stops);
  auto texture =
      render::Texture::from_image(render::Image::linear_gradient(width, height, list, {0, 0}, {0, 1}), key);
  made[key] = texture;
  return texture;
}

// floor rounds down, so -0.25 gives 0.75, where std::fmod would leave -0.25.
double TitleArt::frac(double x) { return x - std::floor(x); }

float TitleArt::flash(double t, double period, double phase) {
  const double q = frac(t / period + phase);
  // The clamp has to come before the even power, or the negative half of the sine would become a
  // second flash. The peak falls at q of about 0.35, and the power narrows it: a sine of 0.9 gives
  // only 0.23.
  const double s = std::max(0.0, std::sin(2.0 * std::numbers::pi * q - 0.6));
  return float(std::pow(s, 14.0));
}

void TitleArt::draw_star(render::Canvas& canvas, engine::Vec2 c, float reach, engine::Color color) {
  const float side = 0.12f * reach;
  const engine::Vec2 across[4] = {{c.x - reach, c.y}, {c.x, c.y - side}, {c.x + reach, c.y}, {c.x, c.y + side}};
  const engine::Vec2 along[4] = {{c.x, c.y - reach}, {c.x + side, c.y}, {c.x, c.y + reach}, {c.x - side, c.y}};
  canvas.draw_colored_polygon(across, color);
  canvas.draw_colored_polygon(along, color);
}

void TitleArt::draw_twinkle(render::Canvas& canvas, const Twinkle& tw, engine::Vec2 box, double t,
                            const render::TexturePtr& halo, float halo_reach, float halo_alpha, engine::Color star) {
  const float f = flash(t, tw.period, tw.phase);
  if (f < 0.02f) return;
  const engine::Vec2 at{tw.x * box.x, tw.y * box.y};
  // The glint grows as it brightens: in a box 40 high with size 0.34, reach is about 7 at the 0.02
  // cutoff and 20.4 at full flash.
  const float reach = tw.size * box.y * (0.5f + f);
  const engine::Vec2 half{halo_reach * reach, halo_reach * reach};
  canvas.draw_texture_rect(halo, {at - half, half * 2.0f}, false, {1, 1, 1, halo_alpha * f});
  draw_star(canvas, at, reach, star.with_alpha(f));
}

void TitleArt::draw_stadium(render::Canvas& canvas, const engine::Rect2& box, engine::Color color) {
  const float r = box.size.y * 0.5f;
  const float left = box.position.x + r, right = box.end().x - r, cy = box.position.y + r;
  std::vector<engine::Vec2> points;
  constexpr int STEPS = 12;
  // Right cap from top to bottom, then the left cap from bottom to top; the polygon's edges
  // between them form the straight sides. The box must be at least as wide as it is high, or the
  // cap centres swap sides.
  for (int i = 0; i <= STEPS; ++i) {
    const float a = float(-std::numbers::pi / 2 + std::numbers::pi * i / STEPS);
    points.push_back({right + r * std::cos(a), cy + r * std::sin(a)});
  }
  for (int i = 0; i <= STEPS; ++i) {
    const float a = float(std::numbers::pi / 2 + std::numbers::pi * i / STEPS);
    points.push_back({left + r * std::cos(a), cy + r * std::sin(a)});
  }
  canvas.draw_colored_polygon(points, color);
}

void TitleArt::fit(ui::Control* control, const engine::Rect2& f) {
  control->set_anchor(ui::SIDE_LEFT, f.position.x, false);
  control->set_anchor(ui::SIDE_TOP, f.position.y, false);
  control->set_anchor(ui::SIDE_RIGHT, f.position.x + f.size.x, false);
  control->set_anchor(ui::SIDE_BOTTOM, f.position.y + f.size.y, false);
  for (auto side : {ui::SIDE_LEFT, ui::SIDE_TOP, ui::SIDE_RIGHT, ui::SIDE_BOTTOM}) control->set_offset(side, 0);
}

}  // namespace torlune::screens
