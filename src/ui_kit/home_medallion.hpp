#pragma once
// HomeMedallion: the round home button (the stage map) (78 by 78, picture at 70 %).
#include "render/texture_cache.hpp"
#include "ui_kit/art_button.hpp"
#include "ui_kit/medallion_art.hpp"

namespace torlune::ui_kit {

class HomeMedallion : public ArtButton {
 public:
  static constexpr const char* ART = "lobby/icons/ui_home.png";
  explicit HomeMedallion(std::string name = "HomeMedallion") : ArtButton(std::move(name)) {
    art = render::TextureCache::shared().get(ART);
    art_fraction = 0.7f;
    set_custom_minimum_size({78, 78});
    set_size({78, 78});
  }
  std::string_view type_name() const override { return "HomeMedallion"; }
 protected:
  void _draw_stand_in(render::Canvas& canvas, const engine::Rect2& square, float brightness) override {
    draw_medallion_stand_in(canvas, square, brightness, MedallionGlyph::Home);
  }
};

}  // namespace torlune::ui_kit
