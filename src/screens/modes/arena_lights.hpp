#pragma once
// The arena page's drawn decorations.
//
// ArenaLights: an additive glow over the stage. The five floor tiles breathe (brighter where a
// hero stands, with a ripple and rising sparks at light level 2 and up), the four crystals at the
// back of the stage breathe, and sparkles flash on the central back crystal with a light sweeping
// up it. Everything is computed from one clock and drawn from one glow picture; the detail
// follows the `light_fx` setting (0 draws nothing, 1 only the halos).
//
// StripSprite: a control that plays a horizontal strip of square frames at a given rate (the
// league trophy).
#include <array>
#include <utility>
#include <vector>

#include "render/node_2d.hpp"
#include "render/texture.hpp"
#include "ui/control.hpp"

namespace torlune::screens::modes {

using engine::Color;
using engine::Vec2;

class ArenaLights : public render::Node2D {
 public:
  struct BackCrystal {
    Vec2 center;
    float radius;
  };
  struct Sparkle {
    Vec2 position;
    double period;
    double offset;
    float reach;
  };
  static constexpr std::array<BackCrystal, 4> BACK_CRYSTALS{
      {{{565, 220}, 120}, {{235, 186}, 52}, {{851, 191}, 52}, {{1108, 155}, 46}}};
  static constexpr Color FOOT_COLOR{0.38f, 0.82f, 1.0f, 1};
  static constexpr Color BACK_COLOR{0.72f, 0.88f, 1.0f, 1};
  static constexpr Color SPARK_COLOR{0.85f, 0.96f, 1.0f, 1};
  static constexpr float FOOT_GLOW = 1.2f;
  static constexpr float BACK_GLOW = 0.25f;
  static constexpr std::array<Sparkle, 11> SPARKLES{{
      {{565, 178}, 7.4, 0.1, 11},
      {{554, 202}, 9.1, 1.4, 9},
      {{577, 212}, 6.8, 2.6, 10},
      {{565, 236}, 8.3, 3.7, 12},
      {{552, 246}, 10.6, 4.4, 8},
      {{579, 252}, 7.9, 5.1, 8},
      {{565, 268}, 11.2, 0.3, 7},
      {{560, 190}, 9.7, 2.1, 7},
      {{235, 186}, 8.8, 1.2, 7},
      {{851, 191}, 10.1, 3.4, 7},
      {{1108, 155}, 11.5, 0.8, 6},
  }};
  static constexpr int GLOW_SIZE = 128;
  static constexpr double RIPPLE_SECONDS = 2.4;
  static constexpr int RIPPLE_POINTS = 33;
  static constexpr int SPARKS = 8;
  static constexpr double SWEEP_SECONDS = 9.0;
  static constexpr Vec2 SWEEP_FROM{551, 268};
  static constexpr Vec2 SWEEP_TO{580, 178};

  ArenaLights();
  std::string_view type_name() const override { return "ArenaLights"; }

  std::vector<Vec2> crystal_tiles;
  // Where heroes stand; a tile is lit as occupied only when this holds exactly its point.
  std::vector<Vec2> hero_spots;

  bool occupied(Vec2 tile) const;
  double time() const { return _t; }
  void set_time(double t) { _t = t; }
  // The `light_fx` level now (2 without settings).
  static int level();
  // The white radial glow every halo draws, made once.
  static const render::TexturePtr& glow();

  // One drawing pass at the current time and level.
  void draw_lights(render::Canvas& canvas) const;
  // Flash strength of a sparkle row at `time` (0 while dark).
  static double sparkle_flash(const Sparkle& row, double time);

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override { draw_lights(canvas); }

 private:
  void _halo(render::Canvas& canvas, Vec2 center, float radius, Color color, float alpha, float squash = 1) const;
  void _draw_ripple(render::Canvas& canvas, Vec2 center, double time) const;
  void _draw_sparks(render::Canvas& canvas, Vec2 center, double time, int index) const;
  void _draw_sparkles(render::Canvas& canvas, double time) const;

  double _t = 0;
};

class StripSprite : public ui::Control {
 public:
  explicit StripSprite(std::string name = "StripSprite");
  std::string_view type_name() const override { return "StripSprite"; }

  // Sets the strip and its rate; animates only a strip of more than one frame.
  void set_strip(render::TexturePtr strip, double frames_per_second = 10);
  const render::TexturePtr& texture() const { return _texture; }
  double fps() const { return _fps; }
  int frame_count() const { return _frames; }
  double clock() const { return _clock; }
  void set_clock(double seconds) { _clock = seconds; }
  int frame() const;
  // Square frames side by side: width over height, halves rounded up, at least 1.
  static int frames_of(int width, int height);

 protected:
  void _enter_tree() override;
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  render::TexturePtr _texture;
  double _fps = 10;
  int _frames = 1;
  double _clock = 0;
};

}  // namespace torlune::screens::modes
