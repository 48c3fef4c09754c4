#pragma once
// LobbyAmbience: the lobby town's day-night cycle and its life. One game day lasts 2880 real
// seconds on a UTC clock, so every device shows the same hour. The hour gives a tint multiplied
// over the whole town (night blue, peach dawn, white noon, orange sunset, violet dusk) and a night
// factor that strengthens the lamps and the crystal in the dark. Over the town it draws birds and
// butterflies (life layer), lamp and crystal glows, beams, sun rays, dust, fountain motes and
// waterfall sparkles (glow layer, added), the tint, then falling leaves that are never darkened.
// `light_fx` and `env_fx` (0..3) decide what is drawn, read every frame.
//
//   auto* amb = world->make_child<LobbyAmbience>();
//   amb->set_z_index(950);
//   amb->setup(front);
#include <array>
#include <vector>

#include "core/rng.hpp"
#include "engine/math.hpp"
#include "render/material.hpp"
#include "ui/control.hpp"

namespace torlune::render {
class CPUParticles2D;
}

namespace torlune::screens {

class LobbyAmbience : public ui::Control {
 public:
  static constexpr double DAY_REAL_SECONDS = 2880;
  // A fixed hour for developers (`--hour=<h>`); below 0 the clock rules.
  static inline double hour_override = -1;

  struct TintKey {
    double hour;
    engine::Color tint;
  };
  static constexpr std::array<TintKey, 10> TINTS{{{0.0, {0.52f, 0.58f, 0.84f, 1}},
                                                  {5.0, {0.55f, 0.6f, 0.86f, 1}},
                                                  {6.5, {1.0f, 0.82f, 0.72f, 1}},
                                                  {8.5, {1.0f, 0.97f, 0.93f, 1}},
                                                  {11.0, {1.0f, 1.0f, 1.0f, 1}},
                                                  {16.0, {1.0f, 0.98f, 0.92f, 1}},
                                                  {18.0, {1.0f, 0.74f, 0.58f, 1}},
                                                  {19.5, {0.74f, 0.64f, 0.8f, 1}},
                                                  {21.0, {0.54f, 0.6f, 0.86f, 1}},
                                                  {24.0, {0.52f, 0.58f, 0.84f, 1}}}};
  static constexpr std::array<engine::Vec2, 4> LAMPS{{{0.406f, 0.665f}, {0.583f, 0.665f}, {0.075f, 0.42f}, {0.935f, 0.5f}}};
  static constexpr std::array<engine::Rect2, 2> FALLS{{{0.0f, 0.3f, 0.07f, 0.3f}, {0.945f, 0.5f, 0.055f, 0.16f}}};
  static constexpr engine::Vec2 CRYSTAL_CENTRE{0.478f, 0.2f};
  static constexpr engine::Vec2 MOTE_ORIGIN{0.469f, 0.2f};
  static constexpr engine::Vec2 CRYSTAL_TIP{0.469f, 0.15f};
  static constexpr std::array<engine::Vec2, 2> BANNERS{{{0.398f, 0.14f}, {0.523f, 0.14f}}};
  static constexpr engine::Vec2 SUN_ORIGIN{0.0f, -0.05f};
  static constexpr float CRYSTAL_GLOW = 0.9f;
  static constexpr float BANNER_HALO = 0.5f;
  static constexpr float BEAM_LIGHT = 0.55f;
  static constexpr std::array<int, 4> DUST_N{0, 8, 20, 20};
  static constexpr std::array<int, 4> MOTE_N{0, 10, 28, 28};
  static constexpr std::array<int, 4> SPARKLE_N{0, 6, 20, 20};
  static constexpr std::array<int, 4> BUTTERFLY_N{0, 4, 10, 10};
  static constexpr int LEAVES = 7;

  // The game hour of a Unix time: (seconds mod 2880) / 2880 x 24.
  static double hour_at(double unix_seconds);
  // The override when set, else the hour of the system clock.
  static double game_hour();
  // The tint of an hour (smooth step between the key frames; white outside 0..24).
  static engine::Color tint_at(double hour);
  // min(max(1 - (R + G + B) / 2.7, 0), 1) x 2.6 of a tint.
  static float night_of(engine::Color tint);
  // A setting level held to 0..3.
  static int level(int value) { return value < 0 ? 0 : value > 3 ? 3 : value; }

  LobbyAmbience();
  std::string_view type_name() const override { return "LobbyAmbience"; }

  // Fills the parent, builds the layers and the moving records, applies the tint once. `front`
  // (the town's foreground picture) gets the wind-sway shader.
  void setup(ui::Control* front);

  engine::Color tint() const { return _tint; }
  float night() const { return _night; }
  double running_time() const { return _t; }
  int birds_in_flight() const { return int(_birds.size()); }
  // What the current settings draw.
  bool lights_on() const { return _lights; }
  bool life_on() const { return _life; }
  int env_level() const { return _env; }
  int light_level() const { return _light; }
  ui::Control* glow_layer() const { return _glow; }
  ui::Control* life_layer() const { return _life_layer; }
  ui::Control* tint_layer() const { return _tint_layer; }
  render::CPUParticles2D* leaves() const { return _leaves; }
  // The sway shader of the foreground picture (parameter-free; reads TIME).
  static const render::ShaderPtr& sway_shader();

  void _apply_tint();
  void _draw_glow(render::Canvas& canvas);
  void _draw_life(render::Canvas& canvas);

 protected:
  void _process(double delta) override;

 private:
  struct Butterfly {
    engine::Vec2 p;
    float heading, speed, flap;
    int hue;
  };
  struct Dust {
    engine::Vec2 p, v;
    float size, phase;
  };
  struct Sparkle {
    engine::Vec2 p;
    float life, period;
  };
  struct Mote {
    engine::Vec2 start;
    float drift, rise, size, period, life, phase;
  };
  struct Bird {
    float x, y, speed, phase;
  };
  Mote _fresh_mote();
  engine::Vec2 _fall_point();
  void _launch_flock();
  void _read_settings();

  core::Rng _rng;
  engine::Vec2 _view{1152, 648};
  double _t = 0;
  double _next_tint = 1;
  double _bird_timer = 14;
  int _frame = 0;
  engine::Color _tint{1, 1, 1, 1};
  float _night = 0;
  int _env = 2, _light = 2;
  bool _lights = true, _life = true;
  std::vector<Butterfly> _butterflies;
  std::vector<Dust> _dust;
  std::vector<Sparkle> _sparkles;
  std::vector<Mote> _motes;
  std::vector<Bird> _birds;
  ui::Control* _life_layer = nullptr;
  ui::Control* _glow = nullptr;
  ui::Control* _tint_layer = nullptr;
  render::CPUParticles2D* _leaves = nullptr;
};

}  // namespace torlune::screens
