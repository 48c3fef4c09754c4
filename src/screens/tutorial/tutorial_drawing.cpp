/*
 * Tessellates the tutorial's star shape and sets up its text labels.
 */
#include "screens/tutorial/tutorial_drawing.hpp"

#include <cmath>
#include <numbers>

namespace torlune::screens::tutorial {

std::vector<engine::Vec2> fill_star(render::Canvas& canvas, engine::Vec2 centre, int tips, float outer, float inner,
                                    engine::Color fill) {
  constexpr float PI = std::numbers::pi_v<float>;
  // Outer and inner corners alternate, so five tips give ten points; zero tips give an empty
  // outline and draw nothing.
  const int n = tips * 2;
  std::vector<engine::Vec2> pts;
  pts.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    // Starts at minus 90 degrees, which is up where y grows downward; five tips advance 36 degrees
    // per point.
    const float a = -PI / 2 + PI * float(i) / float(tips);
    pts.push_back(centre + engine::Vec2{std::cos(a), std::sin(a)} * (i % 2 == 0 ? outer : inner));
  }
  for (int i = 0; i < n; ++i) {
    // The modulo closes the fan by pairing the last point with the first.
    const engine::Vec2 tri[3] = {centre, pts[std::size_t(i)], pts[std::size_t((i + 1) % n)]};
    canvas.draw_colored_polygon(tri, fill);
  }
  return pts;
}

ui::Label* make_label(ui::Control* parent, const std::string& text, const std::string& name, int size,
                      engine::Color color, bool wrap) {
  auto* l = parent->make_child<ui::Label>(text, name);
  l->set_font_size(size);
  l->set_font_color(color);
  if (wrap) l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  l->set_mouse_filter(ui::MouseFilter::Ignore);
  return l;
}

}  // namespace torlune::screens::tutorial
