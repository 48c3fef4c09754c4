#pragma once
// The drawn arena while its pictures are not shipped: the night over the stands with the crowd's
// silhouette (the page's cover), the stage floor with its five crystal tiles, the crystals at the
// back, hanging banners (the stage picture, in design units), burning braziers, and the
// pedestal shadow every hero of the stage stands on.
#include <string>

#include "render/node_2d.hpp"
#include "ui/control.hpp"

namespace torlune::screens::modes {

using engine::Color;
using engine::Vec2;

// The cover behind the page: a night sky over tiers of stands filled with a dark crowd, drawn to
// the control's size.
class ArenaBackdrop : public ui::Control {
 public:
  ArenaBackdrop();
  std::string_view type_name() const override { return "ArenaBackdrop"; }

 protected:
  void _draw(render::Canvas& canvas) override;
  void _on_resized() override { queue_redraw(); }
};

// The stage in the 1152 x 648 design box: the floor ring with its crystal tiles, the back
// crystals, banners on poles. Still: it is recorded once.
class ArenaStageArt : public ui::Control {
 public:
  ArenaStageArt();
  std::string_view type_name() const override { return "ArenaStageArt"; }

 protected:
  void _draw(render::Canvas& canvas) override;
};

// A brazier on its stand with a flickering flame; the flame redraws every frame.
class ArenaBrazier : public render::Node2D {
 public:
  explicit ArenaBrazier(double phase = 0);
  std::string_view type_name() const override { return "ArenaBrazier"; }

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;
  void _enter_tree() override { set_process(true); }

 private:
  double _t;
};

// The shadow under a hero of the stage: a filled ellipse of 28 points, 36 by 9, black at 30 %.
class Pedestal : public render::Node2D {
 public:
  static constexpr int POINTS = 28;
  static constexpr Vec2 RADII{36, 9};
  static constexpr Color COLOR{0, 0, 0, 0.3f};
  Pedestal() : Node2D("Pedestal") {}
  std::string_view type_name() const override { return "Pedestal"; }

 protected:
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::screens::modes
