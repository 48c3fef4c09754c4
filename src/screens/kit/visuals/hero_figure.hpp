#pragma once
// The figures of the eleven heroes (scenes `AidenHero` ... `VesperHero`): a pixel layer of
// 128-pixel frames and/or a painted layer of high-resolution frames. Three kinds: Aiden, Lumi and
// Vesper build their painted layer themselves; Orrin, Raina and Sylvara lay it on with
// PaintedHero::attach; Eldrin, Mira, Nerissa, Stella and Varek have only the painted layer.
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/sprite_2d.hpp"
#include "screens/kit/visuals/unit_figure.hpp"

namespace torlune::screens::visuals {

// One row of a pixel animation table: frames first..last at fps, looping or once.
struct PixelAnimation {
  std::string_view name;
  int first = 0, last = 0;
  double fps = 6;
  bool loops = true;
};

struct FrameOrder {
  std::string_view animation;
  std::span<const int> frames;
};

enum class HeroKind { OwnPainted, SharedPainted, PaintedOnly };

struct HeroFigureConstants {
  std::string_view id;
  HeroKind kind;
  std::optional<double> display_scale;  // pixel layer only
  std::optional<double> height_factor;  // Sylvara only
  double scale_2d;
  Vec2 body_center_2d;
  std::optional<Vec2> staff_tip_2d;
  // Painted speeds that differ from the overlay's table (shared and painted-only kinds).
  std::span<const std::pair<std::string_view, double>> fps;
};

class HeroFigure : public UnitFigure {
 public:
  static constexpr Vec2 FRAME_SIZE{128, 128};
  static constexpr double FEET_Y = 122;
  static constexpr double SMALL_FACTOR = 0.58;
  static constexpr double FRAME_2D = 444;
  static constexpr Vec2 FEET_2D{214.5f, 429.0f};
  static constexpr double OUTLINE_SCREEN_PX = 1.2;
  // The pixel table of every hero with a pixel layer, in build order.
  static const std::array<PixelAnimation, 7> ANIMATIONS;
  // Painted speeds and looping of the own-layer heroes.
  static const std::array<PaintedAnimation, 7> ANIMS_2D_OF_AIDEN;
  static const std::array<PaintedAnimation, 7> ANIMS_2D;

  // The constants of a hero id; null for an id that is not one of the eleven.
  static const HeroFigureConstants* constants(std::string_view hero_id);
  static std::span<const HeroFigureConstants> all();
  // Raina's idle order; empty for every other hero and animation.
  static std::span<const int> frame_order(std::string_view hero_id, std::string_view animation);
  // "AidenHero" for "aiden".
  static std::string scene_name(std::string_view hero_id);

  explicit HeroFigure(const HeroFigureConstants& constants);

  const HeroFigureConstants& hero() const { return *_c; }
  AnimatedSprite2D* pixel_sprite() const { return _pixel; }
  render::Sprite2D* idle_sprite() const { return _idle; }
  // The painted sprite: the own layer's, or the one PaintedHero::attach laid on.
  AnimatedSprite2D* painted_sprite() const { return _painted; }
  void set_painted_sprite(AnimatedSprite2D* sprite) { _painted = sprite; }
  void set_uses_2d(bool v) { _uses_2d = v; }

  // ---- battle::UnitVisual ----
  void play_animation(std::string_view animation_name) override;
  bool uses_2d() const override { return _uses_2d; }
  std::optional<engine::Vec2> staff_tip_2d() const override { return _c->staff_tip_2d; }
  std::optional<double> display_scale() const override { return _c->display_scale; }
  std::optional<double> height_factor() const override { return _c->height_factor; }

 protected:
  void _setup() override;

 private:
  bool _has_pixel_layer() const { return _c->kind != HeroKind::PaintedOnly; }
  void _apply_uniform_display_transform();
  void _build_sprite_frames();
  void _build_2d_sprite();
  void _on_pixel_finished();
  void _on_own_painted_finished();
  std::span<const PaintedAnimation> _anims_2d() const;

  const HeroFigureConstants* _c;
  AnimatedSprite2D* _pixel = nullptr;
  render::Sprite2D* _idle = nullptr;
  AnimatedSprite2D* _painted = nullptr;
  bool _uses_2d = false;
};

// The shared painted layer of the hero figures (and its `play`).
class PaintedHero {
 public:
  static constexpr double SMALL = 0.58;
  static constexpr double FRAME = 444;
  static constexpr Vec2 FEET{214.5f, 429.0f};
  static constexpr double OUTLINE_SCREEN_PX = 1.2;
  static constexpr std::string_view META = "painted_hero_sprite";
  static const std::array<PaintedAnimation, 7> ANIMS;
  // Whether ANIMS marks `name` as looping; a name it lacks counts as looping.
  static bool loops(std::string_view name);
  // The drawing offset that puts a small frame's feet on the figure's origin.
  static Vec2 offset();

  static bool attach(HeroFigure& visual, std::string_view hero_id, double scale_2d, Vec2 body_center,
                     std::span<const std::pair<std::string_view, double>> fps = {});
  static bool play(HeroFigure& visual, std::string_view animation);
};

}  // namespace torlune::screens::visuals
