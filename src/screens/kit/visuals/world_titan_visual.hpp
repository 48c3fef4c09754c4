#pragma once
// The world boss's figure (scene `WorldTitanMonster`): a giant titan drawn from one large picture
// per pose, pinned near the bottom-right corner of the visible area whatever the window's size.
// It rises out of its pit before the fight (the entrance), plays its three attacks as pose
// changes with body motions, a glow flare, screen shakes and its attack effects, and takes the
// week's element as a recolouring of its pictures and a tint of its base. It never mirrors.
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/easing.hpp"
#include "render/material.hpp"
#include "screens/kit/visuals/titan_base.hpp"
#include "screens/kit/visuals/unit_figure.hpp"

namespace torlune::battle {
class BattleUnit;
}

namespace torlune::screens::visuals {

class WorldTitanVisual : public UnitFigure {
 public:
  static constexpr std::string_view SCENE = "WorldTitanMonster";
  static constexpr std::string_view SCENE_PATH = "assets/monsters/world_titan/WorldTitanMonster";
  static constexpr const char* POSE_DIR = "assets/monsters/world_titan/poses/";
  static constexpr Vec2 CANVAS{1208, 1056};
  static constexpr double DEPTH = 0.78;
  static constexpr double TEX_SCALE = 0.6875 * DEPTH;
  static constexpr double LIFT = 168;
  static constexpr Vec2 BASE_VIEW{1152, 648};
  static constexpr Vec2 STAND{static_cast<float>(-272 * DEPTH), static_cast<float>(-8 - LIFT)};
  static constexpr Vec2 BASE_POINT{static_cast<float>(272 * DEPTH), 8};
  static constexpr Color HAZE{0.9f, 0.92f, 0.97f, 1.0f};
  static constexpr Vec2 BODY_CENTER{static_cast<float>(34 * DEPTH), static_cast<float>(-273 * DEPTH)};
  static constexpr Vec2 MOUTH{-518, -571};
  static constexpr Vec2 FIST{-738, -60};
  static constexpr double SLAM_UP = 0.32, SLAM_MID = 0.07, SLAM_DOWN = 0.6;
  static constexpr double SWEEP_PULL = 0.22, SWEEP_SLIDE = 0.16, SWEEP_HOLD = 0.55;
  static constexpr double BREATH_CHARGE = 0.55, BREATH_FIRE = 0.95;
  static constexpr double EMERGE_DEPTH = 470, EMERGE_TIME = 1.9, EMERGE_CLIMB = 340;
  static constexpr double SHOWN_HEIGHT = 566.28;  // the canvas's drawn height
  static constexpr Color NO_ELEMENT_FX{0.5f, 0.85f, 1.0f, 1.0f};

  struct Look {
    std::string_view key;
    float hue, sat_mul, val_mul;
    Color base_tint;
  };
  static const std::array<Look, 5> ELEMENT_LOOK;
  // The look of an element key; water and unknown keys keep the pictures' hues.
  static Look look(std::string_view key);

  struct PoseFrame {
    std::string_view picture;
    double seconds;
  };
  struct PoseAnimation {
    std::string_view name;
    std::vector<PoseFrame> frames;
    bool loops;
    bool optional;  // only made when its pictures exist
  };
  static const std::vector<PoseAnimation>& ANIMATIONS();
  static std::string pose_path(std::string_view picture);

  WorldTitanVisual();

  // ---- entrance ----
  void emerge();
  bool entering() const override { return _entering; }
  void set_element(std::string_view element);
  bool pit_variant() const { return _base.variant == TitanBase::Variant::Pit; }
  const TitanBase& base() const { return _base; }

  // ---- battle::UnitVisual ----
  void play_animation(std::string_view animation_name) override;
  void set_mirrored(bool) override {}

  // Motion state, for the battle's tests and the screenshots.
  Vec2 offset() const { return _offset; }
  double sunk() const { return _sunk; }
  double flare() const { return _flare; }
  double time() const { return _time; }
  bool moving() const { return _timeline.active; }
  const render::MaterialPtr& material() const { return _material; }
  // The animation the sprite plays now.
  std::string_view shown_animation() const;
  // Runs one frame of the figure (the tree calls it; tests may too).
  void advance(double delta);

 protected:
  void _setup() override;
  void _process(double delta) override { advance(delta); }

 private:
  enum class Channel { Offset, Sunk, Flare };
  struct Step {
    double t0, t1;
    Channel channel;
    Vec2 from, to;
    engine::Trans trans = engine::Trans::Linear;
    engine::Ease ease = engine::Ease::In;
  };
  struct Cue {
    double t;
    std::function<void()> fn;
  };
  struct Timeline {
    std::vector<Step> steps;
    std::vector<Cue> cues;
    std::size_t next_cue = 0;
    double time = 0;
    double length = 0;
    bool active = false;
    int generation = 0;
  };

  battle::BattleUnit* _unit() const;
  engine::Node* _field() const;
  void _place();
  void _restart();
  void _run(double delta);
  void _shake(double strength);
  Color _fx_color() const;
  Vec2 _global(Vec2 local) const;
  void _fx(const char* strip, Vec2 at, Vec2 size, double life, double ground);
  void _slam_fx();
  void _sweep_fx();
  void _breath_fx();
  void _roar();
  void _finish_entrance();
  void _add(render::SpriteFrames& set, const PoseAnimation& a);
  void _play_sprite(std::string_view name);
  void _update_material();
  void _step(double t0, double t1, Channel ch, Vec2 from, Vec2 to, engine::Trans trans = engine::Trans::Linear,
             engine::Ease ease = engine::Ease::In);
  void _cue(double t, std::function<void()> fn);
  void _sunk_step(double t0, double t1, double from, double to, engine::Trans trans, engine::Ease ease);
  void _flare_step(double t0, double t1, double from, double to, engine::Trans trans = engine::Trans::Linear,
                   engine::Ease ease = engine::Ease::In);

  AnimatedSprite2D* _sprite = nullptr;
  render::MaterialPtr _material;
  TitanBase _base;
  bool _entering = false;
  bool _emerge_pending = false;
  Vec2 _offset{0, 0};
  double _sunk = 0;
  double _flare = 0;
  double _time = 0;
  Timeline _timeline;
};

}  // namespace torlune::screens::visuals
