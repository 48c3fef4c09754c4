#pragma once
// The figure of the 44 ordinary monsters (scenes `<Name>Monster`): one behaviour, MonsterVisual,
// that differs between monsters only by the constants of their row in MONSTER_VISUALS. A pixel
// sprite `MonsterSprite` anchored at the feet, mirrored to face the heroes; the painted overlay
// (PaintedSprite) may be laid over it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "render/sprite_2d.hpp"
#include "screens/kit/visuals/hero_figure.hpp"
#include "screens/kit/visuals/unit_figure.hpp"

namespace torlune::screens::visuals {

enum class MonsterAnimSet { Full, NoUltimate, IdleOnly };

struct MonsterVisualConstants {
  std::string_view id;
  int frame_size;  // 128 or 192
  int feet_y;      // 186, 122 or 117
  MonsterAnimSet set;
  std::string_view order_animation;  // the one animation with an explicit frame order, or ""
  std::span<const int> order;
  std::optional<Vec2> body_center;
  double painted_height;     // HEIGHT of the painted overlay
  double painted_idle_fps;   // IDLE_FPS of the painted overlay (8 unless listed)
};

class MonsterVisual : public UnitFigure {
 public:
  static constexpr double DISPLAY_SCALE = 1.14;
  // The full table rows, in this order; a set takes its rows from it.
  static const std::array<PixelAnimation, 6> ALL_ANIMATIONS;

  static std::span<const MonsterVisualConstants> all();
  // Null for an id that is not one of the 44.
  static const MonsterVisualConstants* constants(std::string_view monster_id);
  // The rows of a set, in table order.
  static std::span<const PixelAnimation> animations(MonsterAnimSet set);
  // The frame numbers an animation plays (its order, else first..last).
  static std::vector<int> frame_numbers(const MonsterVisualConstants& c, const PixelAnimation& row);
  // "RiftImpMonster" for "rift_imp".
  static std::string scene_name(std::string_view monster_id);
  static std::string frame_path(std::string_view monster_id, std::string_view animation, int index);

  explicit MonsterVisual(const MonsterVisualConstants& constants);

  const MonsterVisualConstants& monster() const { return *_c; }
  AnimatedSprite2D* monster_sprite() const { return _sprite; }
  render::Sprite2D* idle_sprite() const { return _idle; }
  bool face_left = true;

  // The painted overlay, once PaintedSprite::attach laid it on.
  AnimatedSprite2D* painted_sprite() const { return _painted; }
  AnimatedSprite2D* overlay_pixel_sprite() const { return _overlay_pixel; }
  void set_overlay(AnimatedSprite2D* painted, AnimatedSprite2D* pixel, double painted_top);

  // ---- battle::UnitVisual ----
  void play_animation(std::string_view animation_name) override;
  bool has_painted_overlay() const override { return _painted != nullptr; }
  bool play_painted(std::string_view name) override;
  std::optional<double> painted_top() const override { return _painted_top; }
  std::optional<double> display_scale() const override { return DISPLAY_SCALE; }

 protected:
  void _setup() override;

 private:
  void _on_sprite_finished();

  const MonsterVisualConstants* _c;
  AnimatedSprite2D* _sprite = nullptr;
  render::Sprite2D* _idle = nullptr;
  AnimatedSprite2D* _painted = nullptr;
  AnimatedSprite2D* _overlay_pixel = nullptr;
  std::optional<double> _painted_top;
};

// The painted overlay of the monster figures: finds a monster's painted frames, lays a painted
// sprite scaled to its painted height over the pixel figure, and serves its animation requests
// with stand-in animations, falling back to the pixel sprite.
class PaintedSprite {
 public:
  static constexpr double FRAME = 444.0;
  static constexpr Vec2 FEET{214.5f, 429.0f};
  static constexpr double OUTLINE_SCREEN_PX = 1.2;
  static constexpr double HUD_GAP = 26.0;
  static constexpr std::string_view META = "painted_sprite";
  static constexpr std::string_view META_TOP = "painted_top";
  static const std::array<PaintedAnimation, 6> ANIMS;
  // The substitute of an animation the painted set lacks, or "".
  static std::string_view stand_in(std::string_view animation);
  // HEIGHT and IDLE_FPS of a monster (none / 8 when it has no entry).
  static std::optional<double> height(std::string_view monster_id);
  static double idle_fps(std::string_view monster_id);

  // Multiplier on the target height of the next attach; the caller resets it to 1.0.
  static inline double size_boost = 1.0;

  static const std::vector<render::TexturePtr>& frames(std::string_view monster_id, std::string_view animation);
  static bool has(std::string_view monster_id);
  static bool attach(MonsterVisual* visual, std::string_view monster_id);
  static bool play(MonsterVisual* visual, std::string_view animation);
  // Forgets the cached frame lists (tests that swap the art).
  static void clear_cache();
  // Height of the bounding box of a picture's non-transparent pixels; 0 without pixels.
  static int opaque_height(const render::TexturePtr& picture);
  static int opaque_top(const render::TexturePtr& picture);
};

}  // namespace torlune::screens::visuals
