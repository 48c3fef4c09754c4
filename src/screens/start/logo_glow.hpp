#pragma once
// LogoGlow: laid over the logo's box: an ice-blue glow breathing around the logo's crystal, nine
// motes rising from it and fifteen star glints flashing on the logo, each at its own rhythm.
// Everything is a fraction of the box, so it follows the box when resized. Drawn additively
// every frame; lets the pointer pass.
#include <array>

#include "render/texture.hpp"
#include "screens/start/title_art.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class LogoGlow : public ui::Control {
 public:
  static constexpr int MOTES = 9;
  using Twinkle = TitleArt::Twinkle;
  static constexpr std::array<Twinkle, 15> TWINKLES{{
      {0.47f, 0.22f, 2.7, 0.1, 0.085f},  {0.545f, 0.31f, 3.3, 1.4, 0.075f}, {0.49f, 0.43f, 2.4, 2.6, 0.08f},
      {0.575f, 0.41f, 3.6, 3.7, 0.065f}, {0.515f, 0.17f, 3.0, 4.4, 0.07f},  {0.445f, 0.35f, 3.9, 5.1, 0.065f},
      {0.17f, 0.27f, 4.6, 0.3, 0.07f},   {0.83f, 0.27f, 5.3, 2.1, 0.06f},   {0.27f, 0.74f, 3.9, 1.2, 0.06f},
      {0.5f, 0.69f, 4.4, 3.4, 0.05f},    {0.73f, 0.76f, 5.0, 0.8, 0.06f},   {0.36f, 0.56f, 6.1, 4.0, 0.045f},
      {0.64f, 0.55f, 5.7, 2.8, 0.045f},  {0.11f, 0.34f, 4.1, 1.7, 0.05f},   {0.89f, 0.33f, 4.8, 3.0, 0.05f},
  }};
  struct Mote {
    float x_offset, speed, offset, size, sway;
  };

  LogoGlow();
  std::string_view type_name() const override { return "LogoGlow"; }

  engine::Vec2 crystal{0.504f, 0.36f};

  double seconds() const { return _time; }
  void set_seconds(double t) { _time = t; }
  const std::array<Mote, MOTES>& motes() const { return _motes; }
  // Breath b = 0.62 + 0.28 sin(1.7 t) + 0.1 sin(3.1 t + 1).
  static float breath(double t);

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  render::TexturePtr _glow;
  std::array<Mote, MOTES> _motes{};
  double _time = 0;
};

}  // namespace torlune::screens
