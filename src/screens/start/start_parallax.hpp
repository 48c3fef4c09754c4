#pragma once
// StartParallax: the layered title landscape. From back to front: the sky with the rift glow,
// the rift lightning and the sun glow; the far scenery with two mist bands; eight floating rocks
// that bob and tilt; the ground; the figure layer `heroes_layer`; the foreground; the sun rays and
// the vignette. Every layer shifts against the pointer in proportion to its depth and the whole
// scene sways slowly. Pictures are optional: a missing one leaves its layer drawn by a stand-in
// (sky, far scenery, ground, foreground) or empty (rocks). Lets the pointer pass.
#include <array>
#include <string>
#include <vector>

#include "render/texture.hpp"
#include "ui/control.hpp"

namespace torlune::screens {

class RiftLightning;

class StartParallax : public ui::Control {
 public:
  static constexpr float OVERSCAN = 1.06f;
  static constexpr float MOUSE_RANGE = 18;
  static constexpr engine::Vec2 RIFT_CORE{0.732f, 0.165f};
  static constexpr engine::Vec2 SUN{0.015f, 0.02f};
  static constexpr engine::Vec2 BASE_SIZE{1152, 648};

  struct Rock {
    const char* file;
    float x, y, width, bob, speed, phase, depth;
  };
  static constexpr std::array<Rock, 8> ROCKS{{
      {"rock_1", 0.875f, 0.085f, 124, 5, 0.55f, 0.0f, 0.18f},
      {"rock_0", 0.445f, 0.205f, 190, 6, 0.45f, 1.6f, 0.22f},
      {"rock_2", 0.955f, 0.205f, 96, 4, 0.7f, 2.4f, 0.16f},
      {"rock_4", 0.575f, 0.05f, 70, 4, 0.8f, 0.9f, 0.14f},
      {"rock_3", 0.475f, 0.47f, 104, 5, 0.5f, 3.3f, 0.26f},
      {"rock_8", 0.585f, 0.125f, 24, 3, 1.0f, 1.1f, 0.12f},
      {"rock_9", 0.405f, 0.355f, 22, 3, 0.95f, 2.0f, 0.2f},
      {"rock_7", 0.93f, 0.165f, 20, 3, 1.1f, 0.4f, 0.12f},
  }};

  struct Layer {
    ui::Control* node;
    engine::Vec2 rest;
    float depth;
  };
  struct Bob {
    ui::Control* node;
    float rest_y, amplitude, speed, phase;
  };
  struct Glow {
    ui::Control* node;
    float base, swing, speed, phase;
  };
  struct Mist {
    ui::Control* node;
    float rest_x, range, speed, phase;
  };

  StartParallax();
  // The most two layers of these depths can move against each other vertically (pixels).
  static float max_relative_shift(float depth_a, float depth_b);
  std::string_view type_name() const override { return "StartParallax"; }

  // Devices with a touch screen count the pointer only while it moves (set at start).
  static void set_touch_screen(bool touch);
  static bool touch_screen();

  // The figure layer: 1.06 x V, resting at -0.03 x V.
  ui::Control* heroes_layer = nullptr;
  RiftLightning* rift_lightning = nullptr;

  // A picture stretched over `rect` (fractions of V), moving with `depth`. The caller adds it.
  std::unique_ptr<ui::Control> make_piece(render::TexturePtr texture, engine::Rect2 rect, float depth);
  // A clipping window over `rect` (fractions of V) onto the foreground, moving with it.
  std::unique_ptr<ui::Control> make_front_strip(engine::Rect2 rect);

  engine::Vec2 visible() const { return _v; }
  float unit() const { return _v.y / 648.0f; }
  const std::vector<Layer>& layers() const { return _layers; }
  const std::vector<Bob>& bobs() const { return _bobs; }
  const std::vector<Glow>& glows() const { return _glows; }
  const std::vector<Mist>& mists() const { return _mists; }
  engine::Vec2 smoothed() const { return _m; }
  engine::Vec2 sway() const;
  double seconds() const { return _time; }
  ui::Control* sky_layer() const { return _sky; }
  ui::Control* front_layer() const { return _front; }
  ui::Control* sun_rays() const { return _rays; }
  ui::Control* vignette() const { return _vignette; }
  // The pointer target of this frame (screen units), as the layers follow it.
  engine::Vec2 pointer_target() const;
  // The ray opacities of this moment.
  float ray_opacity(int i) const;

 protected:
  void _ready() override;
  void _process(double delta) override;
  void _input(engine::InputEvent& event) override;

 private:
  void _build();
  ui::Control* _layer(float depth, std::string name);
  ui::Control* _picture(ui::Control* parent, const std::string& file, engine::Vec2 size);
  void _add_glow(ui::Control* parent, engine::Vec2 centre, float radius, engine::Color inner, engine::Color outer,
                 float base, float swing, float speed, float phase, const std::string& key);
  void _add_mist(ui::Control* parent, float y, float height, float alpha, float phase);
  void _fill_foreground(ui::Control* parent);

  engine::Vec2 _v = BASE_SIZE;
  std::vector<Layer> _layers;
  std::vector<Bob> _bobs;
  std::vector<Glow> _glows;
  std::vector<Mist> _mists;
  ui::Control* _sky = nullptr;
  ui::Control* _front = nullptr;
  ui::Control* _rays = nullptr;
  ui::Control* _vignette = nullptr;
  engine::Vec2 _m;
  engine::Vec2 _pointer;
  engine::Vec2 _velocity;
  bool _pointer_seen = false;
  bool _moved_this_frame = false;
  double _time = 0;
  bool _built = false;
};

}  // namespace torlune::screens
