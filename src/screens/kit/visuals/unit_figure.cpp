/*
 * Mirroring, pausing and the animation queries act on the sprite currently shown, while tint and
 * opacity act on the root's modulate colour. With no sprite set, the sprite setters do nothing and
 * the queries answer false.
 */
#include "screens/kit/visuals/unit_figure.hpp"

namespace torlune::screens::visuals {

bool sprite_has(const AnimatedSprite2D* sprite, std::string_view name) {
  return sprite != nullptr && sprite->sprite_frames() != nullptr && sprite->sprite_frames()->has_animation(std::string(name));
}

bool table_loops(std::span<const PaintedAnimation> table, std::string_view name) {
  for (const auto& row : table)
    if (row.name == name) return row.loops;
  return true;
}

bool UnitFigure::has_animation(std::string_view name) const { return sprite_has(_animated_sprite, name); }

bool UnitFigure::has_sprite_frames() const {
  return _animated_sprite != nullptr && _animated_sprite->sprite_frames() != nullptr &&
         _animated_sprite->sprite_frames()->frame_count(_animated_sprite->animation()) > 0;
}

void UnitFigure::set_mirrored(bool mirrored) {
  if (_animated_sprite != nullptr) _animated_sprite->set_flip_h(mirrored);
}

void UnitFigure::set_sprite_paused(bool paused) {
  if (_animated_sprite == nullptr) return;
  // Only a sprite this hold stopped is started again: a finished one-shot (a held `death`)
  // would otherwise start over.
  if (paused) {
    // A repeated pause finds the sprite already stopped and leaves _held as it was, so the later
    // resume still restarts it.
    if (_animated_sprite->is_playing()) _held = _animated_sprite;
    _animated_sprite->pause();
  } else if (_held == _animated_sprite) {
    _held = nullptr;
    _animated_sprite->play();
  }
}

battle::Rgb UnitFigure::tint() const {
  const auto m = modulate();
  return {m.r, m.g, m.b};
}

void UnitFigure::set_tint(battle::Rgb tint) {
  const auto m = modulate();
  // Alpha is carried over, just as set_opacity carries over the colour, so a flash during a fade
  // at 0.4 leaves the opacity at 0.4.
  set_modulate({static_cast<float>(tint.r), static_cast<float>(tint.g), static_cast<float>(tint.b), m.a});
}

void UnitFigure::set_opacity(double opacity) { set_modulate(modulate().with_alpha(static_cast<float>(opacity))); }

}  // namespace torlune::screens::visuals
