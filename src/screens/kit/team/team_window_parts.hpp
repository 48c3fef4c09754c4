#pragma once
// Pieces shared by the two windows that edit a hero team over the current screen (the pre-battle
// stage window and the team editor): the window frame, the framed inner panels, the roster in
// its shown order and the label look and text colours of both windows.
#include <string>
#include <vector>

#include "data/team_roster.hpp"
#include "engine/math.hpp"
#include "ui/control.hpp"
#include "ui/label.hpp"

namespace torlune::screens {

// The text colours both windows use.
namespace team_colors {
inline constexpr engine::Color GOLD{1.0f, 0.82f, 0.35f, 1};
inline constexpr engine::Color CREAM{0.98f, 0.93f, 0.8f, 1};
inline constexpr engine::Color GREEN{0.55f, 0.95f, 0.5f, 1};
}  // namespace team_colors

// Natural, case-insensitive order of names ("Hero 2" before "hero 10").
bool natural_less(const std::string& a, const std::string& b);

// Every owned copy, highest level first, and at equal level by hero name in natural order.
std::vector<data::TeamMember> sorted_members();

// A label in the windows' look: the heading font from size 20 up (the body font for Thai), an
// ink outline.
ui::Label* window_label(ui::Control* parent, const std::string& text, int size, engine::Color color,
                        const std::string& name);

// A framed inner panel (the hero page's frame; a navy box with a gold rim without it).
class FramedPanel : public ui::Control {
 public:
  explicit FramedPanel(std::string name);
  std::string_view type_name() const override { return "FramedPanel"; }

 protected:
  void _draw(render::Canvas& canvas) override;
};

// The dialog frame around a window's box; it swallows clicks on the box.
class WindowFrame : public ui::Control {
 public:
  WindowFrame();
  std::string_view type_name() const override { return "WindowFrame"; }

  // Centres a frame of `box` on its parent.
  void centre(engine::Vec2 box);

 protected:
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::screens
