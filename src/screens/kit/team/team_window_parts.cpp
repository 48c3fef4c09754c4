/*
 * Orders the roster for display, makes labels in one style and paints the frames behind window
 * content. sorted_members() relies on natural_less() for names; the other pieces work
 * independently of each other and keep no state of their own.
 */
#include "screens/kit/team/team_window_parts.hpp"

#include <algorithm>
#include <cctype>

#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui_kit/art_box.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Rect2;
using services::Lang;
using ui_kit::UIKit;

// Compares runs of digits by value and other characters without regard to case, so "Hero 9" comes
// before "Hero 10".
bool natural_less(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      std::size_t i2 = i, j2 = j;
      while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
      while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
      const std::string na = a.substr(i, i2 - i), nb = b.substr(j, j2 - j);
      const auto strip = [](const std::string& s) { return s.substr(std::min(s.find_first_not_of('0'), s.size())); };
      const std::string sa = strip(na), sb = strip(nb);
      // With leading zeros gone, the longer run is the larger number, and equal lengths compare as
      // text; nothing is converted, so long runs cannot overflow. 007 and 7 count as equal and the
      // scan goes on.
      if (sa.size() != sb.size()) return sa.size() < sb.size();
      if (sa != sb) return sa < sb;
      i = i2, j = j2;
      continue;
    }
    const int ca = std::tolower(static_cast<unsigned char>(a[i])), cb = std::tolower(static_cast<unsigned char>(b[j]));
    if (ca != cb) return ca < cb;
    ++i, ++j;
  }
  return a.size() - i < b.size() - j;
}

std::vector<data::TeamMember> sorted_members() {
  std::vector<data::TeamMember> members = data::TeamRoster::members();
  // Highest level first, then by name; members equal in both keep the order members() gave them.
  std::stable_sort(members.begin(), members.end(), [](const data::TeamMember& a, const data::TeamMember& b) {
    if (a.level != b.level) return a.level > b.level;
    return natural_less(a.hero_data.hero_name, b.hero_data.hero_name);
  });
  return members;
}

ui::Label* window_label(ui::Control* parent, const std::string& text, int size, engine::Color color,
                        const std::string& name) {
  auto* l = parent->make_child<ui::Label>(text, name);
  // Heading font from size 20 up, except in Thai, which uses the body font at every size.
  l->set_font(size >= 20 && !Lang::is_thai() ? services::UIFonts::heading() : services::UIFonts::body());
  l->set_font_size(size);
  l->set_font_color(color);
  l->set_outline(3, UIKit::INK);
  return l;
}

FramedPanel::FramedPanel(std::string name) : Control(std::move(name)) { set_mouse_filter(ui::MouseFilter::Ignore); }

void FramedPanel::_draw(render::Canvas& canvas) { UIKit::panel_frame_box()->draw(canvas, Rect2{{}, size()}); }

WindowFrame::WindowFrame() : Control("Frame") { set_mouse_filter(ui::MouseFilter::Stop); }

void WindowFrame::centre(engine::Vec2 box) {
  // Offsets count from the parent's centre, so a 400 x 300 box runs from -200 to 200 and -150 to
  // 150.
  set_anchors_preset(ui::LayoutPreset::Center);
  set_offset(ui::SIDE_LEFT, -box.x * 0.5f);
  set_offset(ui::SIDE_RIGHT, box.x * 0.5f);
  set_offset(ui::SIDE_TOP, -box.y * 0.5f);
  set_offset(ui::SIDE_BOTTOM, box.y * 0.5f);
}

void WindowFrame::_draw(render::Canvas& canvas) { UIKit::window_frame_box()->draw(canvas, Rect2{{}, size()}); }

}  // namespace torlune::screens
