#pragma once
// ArtButton: a button that draws only one picture, swelling 7 % and brightening 20 % under the
// pointer (eased at 8 per second) and shrinking 6 % while held, over a soft shadow. Without a
// picture it draws nothing (subclasses may draw a stand-in) but still answers presses over its
// area.
#include "ui/base_button.hpp"
#include "ui_kit/hover_ease.hpp"

namespace torlune::ui_kit {

class ArtButton : public ui::BaseButton {
 public:
  explicit ArtButton(std::string name = {});
  std::string_view type_name() const override { return "ArtButton"; }

  render::TexturePtr art;
  float art_fraction = 1.0f;
  void set_art(render::TexturePtr picture) {
    art = std::move(picture);
    queue_redraw();
  }

  float hover() const { return _hover.amount; }
  float hover_target() const { return _hover.target; }
  float press() const { return _press; }
  // The square the picture fills now (local units).
  engine::Rect2 art_rect() const;

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;
  void _on_state_changed() override;
  // What subclasses draw in the picture's square while they have no picture (nothing here).
  virtual void _draw_stand_in(render::Canvas& canvas, const engine::Rect2& square, float brightness) {}

 private:
  HoverEase _hover;
  float _press = 0;
};

}  // namespace torlune::ui_kit
