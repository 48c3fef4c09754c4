/*
 * Turns pointer and hold state into the size, height and brightness of one picture. Signals set
 * the hover target, _process eases towards it, and art_rect() derives the square from the current
 * amounts.
 */
#include "ui_kit/art_button.hpp"

#include <algorithm>

namespace torlune::ui_kit {

using engine::Color;
using engine::Rect2;

ArtButton::ArtButton(std::string name) : BaseButton(std::move(name)) {
  set_focus_mode(ui::FocusMode::None);
  set_default_cursor_shape(ui::CursorShape::PointingHand);
  mouse_entered.connect(this, [this] { _hover.target = 1; });
  mouse_exited.connect(this, [this] { _hover.target = 0; });
}

void ArtButton::_on_state_changed() {
  _press = is_holding() ? 1.0f : 0.0f;
  queue_redraw();
}

void ArtButton::_process(double delta) {
  // Picks up a hold that began or ended without a state callback, so _press cannot stay stale.
  if (is_holding() != (_press > 0)) _on_state_changed();
  if (_hover.step(delta)) queue_redraw();
}

Rect2 ArtButton::art_rect() const {
  // With a shorter side of 100, art_fraction 1, full hover and a hold, the side is 100 * (1 + 0.07
  // - 0.06) = 101.
  const float side =
      std::min(size().x, size().y) * art_fraction * (1 + 0.07f * _hover.amount - 0.06f * _press);
  return {(size().x - side) * 0.5f, (size().y - side) * 0.5f - 2 * _hover.amount, side, side};
}

void ArtButton::_draw(render::Canvas& canvas) {
  const Rect2 r = art_rect();
  if (!art) {
    _draw_stand_in(canvas, r, 1 + 0.2f * _hover.amount);
    return;
  }
  Rect2 shadow = r;
  shadow.position.y += 3;
  canvas.draw_texture_rect(art, shadow, false, Color{0, 0, 0, 0.35f});
  const float b = 1 + 0.2f * _hover.amount;
  canvas.draw_texture_rect(art, r, false, Color{b, b, b, 1});
}

}  // namespace torlune::ui_kit
