#pragma once
// TitleArt: what the title pictures and effects share: the art folder and its optional pictures,
// the small gradient textures the glows are made of, the twinkle flash curve, four-pointed stars
// and placing controls by fractions of their parent.
#include <initializer_list>
#include <string>
#include <string_view>

#include "render/canvas.hpp"
#include "render/image.hpp"
#include "render/texture.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class TitleArt {
 public:
  TitleArt() = delete;

  static constexpr const char* DIR = "ui/start_layers/";

  // A picture of the art folder ("a_sky.png"), or null when it is not shipped.
  static render::TexturePtr picture(std::string_view file);
  // A generated radial gradient (centre to rim of a width x height texture), made once per key.
  static render::TexturePtr radial(const std::string& key, int width, int height,
                                   std::initializer_list<render::GradientStop> stops);
  // A generated vertical gradient (top to bottom), made once per key.
  static render::TexturePtr vertical(const std::string& key, int width, int height,
                                     std::initializer_list<render::GradientStop> stops);

  // A glint that flashes once per period: where (fractions of a box), how often, its phase and its
  // size (a fraction of the box's height).
  struct Twinkle {
    float x, y;
    double period, phase;
    float size;
  };
  // Draws the glint at time t over a box of `box` size: a halo of `halo` over a square of side
  // 2 x halo_reach x reach at halo_alpha x flash, then the star in `star` at opacity flash.
  // Nothing while the flash is below 0.02.
  static void draw_twinkle(render::Canvas& canvas, const Twinkle& twinkle, engine::Vec2 box, double t,
                           const render::TexturePtr& halo, float halo_reach, float halo_alpha, engine::Color star);

  // The flash of a twinkle at time t: (max(0, sin(2 pi q - 0.6)))^14 with q = frac(t / period + phase).
  static float flash(double t, double period, double phase);
  // frac(x), also for negative x.
  static double frac(double x);
  // Two thin rhombi crossing at `center`, each reaching `reach` along its axis and 0.12 reach aside.
  static void draw_star(render::Canvas& canvas, engine::Vec2 center, float reach, engine::Color color);
  // A filled stadium (rectangle with round ends) approximated by a polygon.
  static void draw_stadium(render::Canvas& canvas, const engine::Rect2& box, engine::Color color);

  // Anchors the control's four edges to the rectangle's fractions of its parent, zero offsets.
  static void fit(ui::Control* control, const engine::Rect2& fractions);
};

}  // namespace torlune::screens
