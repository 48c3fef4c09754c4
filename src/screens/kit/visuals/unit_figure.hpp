#pragma once
// The common root of the hero and monster figures: a 2D node at the unit's feet that answers the
// battle's figure contract (battle::UnitVisual). What every figure shares lives here: the sprite
// that currently stands for it (`animated_sprite`), its body centre, and what others do to it
// (hit flash and fade on the root, mirroring and pausing on the shown sprite).
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "battle/unit_visual.hpp"
#include "render/animated_sprite_2d.hpp"
#include "render/node_2d.hpp"

namespace torlune::screens::visuals {

using render::AnimatedSprite2D;
using render::Vec2;

class UnitFigure : public render::Node2D, public battle::UnitVisual {
 public:
  explicit UnitFigure(std::string name) : Node2D(std::move(name)) {}

  // Builds the figure's frame sets and shows `idle`; runs once, from _ready or earlier when the
  // maker needs the figure complete before it enters the tree.
  void setup() {
    if (_set_up) return;
    _set_up = true;
    _setup();
  }
  bool is_set_up() const { return _set_up; }

  AnimatedSprite2D* animated_sprite() const { return _animated_sprite; }
  void set_animated_sprite(AnimatedSprite2D* sprite) { _animated_sprite = sprite; }
  void set_body_center(std::optional<Vec2> c) { _body_center = c; }

  // ---- battle::UnitVisual ----
  std::optional<engine::Vec2> body_center() const override { return _body_center; }
  bool has_animation(std::string_view name) const override;
  bool has_sprite_frames() const override;
  void set_mirrored(bool mirrored) override;
  void set_sprite_paused(bool paused) override;
  battle::Rgb tint() const override;
  void set_tint(battle::Rgb tint) override;
  void set_opacity(double opacity) override;

 protected:
  void _ready() override { setup(); }
  virtual void _setup() = 0;

 private:
  AnimatedSprite2D* _animated_sprite = nullptr;
  std::optional<Vec2> _body_center;
  AnimatedSprite2D* _held = nullptr;  // the sprite a status hold paused
  bool _set_up = false;
};

// One row of a painted animation table: speed and whether it loops.
struct PaintedAnimation {
  std::string_view name;
  double fps;
  bool loops;
};

// Whether the table marks `name` as looping; a name it lacks counts as looping.
bool table_loops(std::span<const PaintedAnimation> table, std::string_view name);

// Whether `sprite` has frames and an animation called `name`.
bool sprite_has(const AnimatedSprite2D* sprite, std::string_view name);

}  // namespace torlune::screens::visuals
