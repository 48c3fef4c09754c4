#pragma once
// TabGlow: the light over the chosen news tab: a breathing bloom that spills beyond the tab, a
// light band that sweeps across the tab's chamfered shape for 0.9 s of every 3.4 s, and three
// twinkles. Drawn additively every frame; lets the pointer pass. The owner places and moves it.
#include <array>
#include <vector>

#include "render/texture.hpp"
#include "screens/start/title_art.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class TabGlow : public ui::Control {
 public:
  static constexpr float CHAMFER = 9;
  static constexpr float INSET = 2.5f;
  static constexpr double SWEEP_PERIOD = 3.4;
  static constexpr double SWEEP_TIME = 0.9;
  using Twinkle = TitleArt::Twinkle;
  static constexpr std::array<Twinkle, 3> TWINKLES{{
      {0.18f, 0.28f, 2.6, 0.2, 0.34f},
      {0.78f, 0.7f, 3.1, 1.9, 0.3f},
      {0.52f, 0.2f, 3.7, 3.3, 0.26f},
  }};

  TabGlow();
  std::string_view type_name() const override { return "TabGlow"; }

  double seconds() const { return _time; }
  void set_seconds(double t) { _time = t; }
  const render::TexturePtr& bloom() const { return _bloom; }

  // The tab's shape: the rectangle inset by INSET with its corners cut at 45 degrees.
  static std::vector<engine::Vec2> tab_shape(engine::Vec2 size);
  // The sweep band at time t clipped to the tab's shape (empty outside the sweep or the shape).
  static std::vector<engine::Vec2> sweep_piece(engine::Vec2 size, double t);
  // Clips a polygon to a convex one (both wound the same way).
  static std::vector<engine::Vec2> clip_convex(std::vector<engine::Vec2> subject, const std::vector<engine::Vec2>& clip);

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  render::TexturePtr _bloom;
  double _time = 0;
};

}  // namespace torlune::screens
