/*
 * Turns plain shapes, gradients and strings into the drawing calls shared by several screens. The
 * gradient builders share one name-keyed texture cache, so a picture is computed on its first
 * request and handed out again later. The box helper builds its outline point by point and uses it
 * for both fill and border. The text helpers set up a paragraph per call and keep nothing between
 * calls.
 */
#include "screens/kit/lobby_draw.hpp"

#include <cmath>
#include <map>

#include "render/text/text_paragraph.hpp"
#include "render/texture.hpp"

namespace torlune::screens::lobby_draw {

namespace {
constexpr float PI = 3.14159265f;

// One map serves both gradient builders, so a name must be unique across radial and vertical
// pictures. The function-local static is built on first use.
std::map<std::string, render::TexturePtr>& cache() {
  static std::map<std::string, render::TexturePtr> c;
  return c;
}
}  // namespace

Color shade(Color c, float amount) {
  const Color to = amount >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
  return c.lerp(to, std::fabs(amount));
}

render::TexturePtr radial(const std::string& name, int size, std::vector<render::GradientStop> stops) {
  auto& c = cache();
  auto it = c.find(name);
  // A hit ignores size and stops: asking for a known name with other values returns the first
  // picture. A changed gradient needs a new name.
  if (it != c.end()) return it->second;
  auto tex = render::Texture::from_image(render::Image::radial_gradient(size, size, stops), name);
  c.emplace(name, tex);
  return tex;
}

render::TexturePtr vertical(const std::string& name, int height, std::vector<render::GradientStop> stops) {
  auto& c = cache();
  auto it = c.find(name);
  if (it != c.end()) return it->second;
  auto tex = render::Texture::from_image(render::Image::linear_gradient(4, height, stops, {0, 0}, {0, 1}), name);
  c.emplace(name, tex);
  return tex;
}

std::vector<Vec2> rounded_rect(const Rect2& r, float radius, int per_arc) {
  // Past half the shorter side the arcs would overlap, so a 40 x 20 box caps the radius at 10.
  radius = std::max(0.0f, std::min(radius, std::min(r.size.x, r.size.y) * 0.5f));
  // The order must match the arc angles below: top right, bottom right, bottom left, top left.
  const Vec2 centres[4] = {{r.end().x - radius, r.position.y + radius},
                           {r.end().x - radius, r.end().y - radius},
                           {r.position.x + radius, r.end().y - radius},
                           {r.position.x + radius, r.position.y + radius}};
  std::vector<Vec2> pts;
  pts.reserve(size_t(per_arc) * 4);
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -PI * 0.5f + corner * PI * 0.5f;
    for (int i = 0; i < per_arc; ++i) {
      // Both arc ends are included, so 7 points lie 15 degrees apart. The lower limit of 1 avoids
      // dividing by zero when an arc has a single point.
      const float a = start + (PI * 0.5f) * float(i) / float(std::max(1, per_arc - 1));
      pts.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
    }
  }
  return pts;
}

void rounded_box(render::Canvas& canvas, const Rect2& r, float radius, Color fill, Color border, float border_width) {
  if (r.size.x <= 0 || r.size.y <= 0) return;
  const auto pts = rounded_rect(r, radius);
  canvas.draw_colored_polygon(pts, fill);
  if (border.a > 0 && border_width > 0) canvas.draw_polyline(pts, border, border_width, true, true);
}

void centered_text(render::Canvas& canvas, const std::shared_ptr<render::Font>& font, int size, std::string_view text,
                   Vec2 center, Color color, int outline, Color outline_color) {
  if (!font || text.empty()) return;
  render::TextParagraph p;
  p.set_text(std::string(text));
  render::TextStyle style;
  style.font = font;
  style.size = size;
  style.color = color;
  style.outline_size = outline;
  style.outline_color = outline_color;
  p.set_style(style);
  // Measured after the style is set, because font and size decide the extent that is halved for
  // centring.
  const Vec2 s = p.size();
  p.draw(canvas, center - s * 0.5f);
}

float text_width(const std::shared_ptr<render::Font>& font, int size, std::string_view text) {
  if (!font || text.empty()) return 0;
  render::TextParagraph p;
  p.set_text(std::string(text));
  render::TextStyle style;
  style.font = font;
  style.size = size;
  p.set_style(style);
  return p.size().x;
}

void apply_rect(ui::Control* c, float l, float t, float r, float b) {
  c->set_anchor(ui::SIDE_LEFT, l);
  c->set_anchor(ui::SIDE_TOP, t);
  c->set_anchor(ui::SIDE_RIGHT, r);
  c->set_anchor(ui::SIDE_BOTTOM, b);
  for (ui::Side s : {ui::SIDE_LEFT, ui::SIDE_TOP, ui::SIDE_RIGHT, ui::SIDE_BOTTOM}) c->set_offset(s, 0);
}

void twinkle(render::Canvas& canvas, Vec2 at, float arm, Color color) {
  if (arm <= 0 || color.a <= 0) return;
  // The waist is 22% of the arm but at least 1: an arm of 10 gives 2.2, while arms under about 4.5
  // use the minimum.
  const float w = std::max(1.0f, arm * 0.22f);
  const Vec2 star[8] = {{at.x, at.y - arm}, {at.x + w, at.y - w}, {at.x + arm, at.y}, {at.x + w, at.y + w},
                        {at.x, at.y + arm}, {at.x - w, at.y + w}, {at.x - arm, at.y}, {at.x - w, at.y - w}};
  canvas.draw_colored_polygon(star, color);
}

}  // namespace torlune::screens::lobby_draw
