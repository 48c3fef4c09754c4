#pragma once
// The world titan's attacks on the battlefield: one-shot frame strips, the ground slam (a flash,
// three shock half-rings running left and the heroes' hop as the wave reaches them) and the
// breath beam sweeping along the ground. Each call makes short-lived nodes under the parent it is
// given, which free themselves; nothing is made when the player has switched effects off.
// Coordinates are the battlefield's (the parent's), y downward.
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "render/node_2d.hpp"
#include "render/texture.hpp"

namespace torlune::battle {
class BattleUnit;
}

namespace torlune::screens::visuals {

using engine::Color;
using engine::Vec2;

// Lends drawn stand-ins for the titan's strips that no picture ships for (this run's lookups).
void make_titan_stand_ins();

class TitanFx : public render::Node2D {
 public:
  static constexpr double GROUND_TILT = 0.26;
  static constexpr double WAVE_SPEED = 980;
  static constexpr double WAVE_REACH = 900;
  static constexpr double LIFE = 2.2;
  static constexpr float STRIP_LIGHT = 0.62f;
  static constexpr int SLAM_Z = 6;
  static constexpr int STRIP_Z = 1000;
  static constexpr int BEAM_Z = 1001;
  static constexpr int CHARGE_Z = 1002;
  static constexpr double HOP = 11;

  // A one-shot strip "assets/effects/<strip_name>.png" anchored at `at`; none when the parent is
  // null, the picture is missing or effects are off.
  static void strip(engine::Node* parent, const std::string& strip_name, Vec2 at, Vec2 size, double life, Color color,
                    double ground = 0.5, double delay = 0.0, int z = STRIP_Z);
  // The ground slam at `at`; `heroes` hop as the wave reaches them.
  static void slam(engine::Node* parent, Vec2 at, Color color, const std::vector<battle::BattleUnit*>& heroes);
  // The breath from `mouth`, its end sweeping from `near` to `far` after `charge` seconds, for `fire` seconds.
  static void breath(engine::Node* parent, Vec2 mouth, Vec2 near, Vec2 far, Color color, double charge, double fire);

  // Seconds after the slam at which the wave reaches a hero standing at x (0 right of it).
  static double hop_delay(double impact_x, double hero_x);
  // The left edge of what the window shows, in battlefield coordinates.
  static double visible_left(const engine::Node& node);
  // The width of the fissure strip for an impact at x with the visible area's left edge at `left`.
  static double fissure_width(double impact_x, double left);
  // The delays of the breath's four ground bursts.
  static std::vector<double> breath_impact_delays(double charge, double fire);

  // The slam node itself.
  TitanFx() : Node2D("TitanSlam") {}
  std::string_view type_name() const override { return "TitanFx"; }
  Color tint{1, 1, 1, 1};
  double time = 0;
  // Radius and alpha of shock wave w at the node's time; alpha 0 when it is not drawn.
  struct Wave {
    double radius = 0;
    double fade = 0;
    double alpha = 0;
  };
  Wave wave(int w) const;

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;
};

// A one-shot strip: its frames spread evenly over its life, after its delay.
class TitanStrip : public render::Node2D {
 public:
  TitanStrip() : Node2D("TitanStrip") {}
  std::string_view type_name() const override { return "TitanStrip"; }
  render::TexturePtr picture;
  Vec2 size{100, 100};
  double life = 1;
  double delay = 0;
  double ground = 0.5;
  Color tint{1, 1, 1, 1};
  double age = 0;
  // The frame shown now, or -1 when nothing is drawn.
  int frame() const;

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;
};

// The breath beam: a charge at the mouth, then a tiled beam whose end sweeps along the ground.
class TitanBeam : public render::Node2D {
 public:
  static constexpr double BEAM_CELL = 250;
  static constexpr double BEAM_AXIS = 0.585;
  static constexpr double HIT_GROUND = 0.76;
  static constexpr double BLEND = 0.3;
  static constexpr double MOUTH_SOFT = 46;
  static constexpr double END_SOFT = 120;
  static constexpr double END_SHORT = 48;

  TitanBeam() : Node2D("TitanBeam") {}
  std::string_view type_name() const override { return "TitanBeam"; }
  Color tint{1, 1, 1, 1};
  Vec2 near, far;  // relative to the mouth
  double charge = 0.55, fire = 0.95, age = 0;
  render::TexturePtr beam_picture, hit_picture;
  bool charge_picture = false;

  double total_life() const { return charge + fire + 0.9; }
  // Where the beam ends now (relative to the mouth), and whether the fire phase is on.
  Vec2 end_point() const;
  bool firing() const { return age >= charge && age - charge < fire; }
  // The drawn length of the beam toward its end.
  static double drawn_length(double distance) { return std::max(10.0, distance - END_SHORT); }

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  void _draw_tiled_beam(render::Canvas& c, double length, double size, Color light) const;
  void _beam_piece(render::Canvas& c, int frame, double start, double size, double length, double t0, double t1,
                   double a0, double a1, Color light) const;
};

}  // namespace torlune::screens::visuals
