#pragma once
// What the battle reads and calls of a unit's visual (a hero, monster or world-boss scene, with
// or without a painted overlay). A member a visual lacks is answered by the default here; a unit
// without a visual skips its flash and death motion. The real visuals live with the screens.
#include <optional>
#include <string_view>

#include "battle/rgb.hpp"
#include "engine/math.hpp"
#include "engine/signal.hpp"

namespace torlune::battle {

class UnitVisual {
 public:
  virtual ~UnitVisual() = default;

  // Whether the visual offers `play_animation` (a feet-based visual).
  virtual bool offers_play_animation() const { return true; }
  // idle, idle_front, run, attack, special, ultimate, death; a missing one does nothing.
  virtual void play_animation(std::string_view name) {}
  // Whether the shown sprite has this animation (the battle asks for `death`).
  virtual bool has_animation(std::string_view name) const { return false; }
  // From the feet to the body centre; none means the standard (0, -45).
  virtual std::optional<engine::Vec2> body_center() const { return std::nullopt; }
  // The sprite is mirrored for the enemy side and paused under holding statuses.
  virtual void set_mirrored(bool mirrored) {}
  virtual void set_sprite_paused(bool paused) {}
  // The painted variant of a hero is shown (changes some motions).
  virtual bool uses_2d() const { return false; }
  // The staff tip for the player side, in the visual's coordinates; none for most heroes.
  virtual std::optional<engine::Vec2> staff_tip_2d() const { return std::nullopt; }
  virtual std::optional<double> display_scale() const { return std::nullopt; }
  virtual std::optional<double> height_factor() const { return std::nullopt; }
  // Tint, read and set by the hit flash; opacity, lowered by the death fade.
  virtual Rgb tint() const { return {}; }
  virtual void set_tint(Rgb tint) {}
  virtual void set_opacity(double opacity) {}
  // The painted overlay: whether one is laid over the sprite, and its `play` (false without one).
  virtual bool has_painted_overlay() const { return false; }
  virtual bool play_painted(std::string_view name) { return false; }
  // The shown sprite has an animation with frames (afterimages copy its current frame).
  virtual bool has_sprite_frames() const { return false; }
  // The painted figure's height above the feet (`painted_top`), when one is laid over the sprite.
  virtual std::optional<double> painted_top() const { return std::nullopt; }
  // World boss: true while its entrance plays; `entered` when it is over.
  virtual bool entering() const { return false; }
  engine::Signal<> entered;
};

// A visual that shows nothing and offers nothing.
class NullUnitVisual final : public UnitVisual {
 public:
  bool offers_play_animation() const override { return false; }
};

}  // namespace torlune::battle
