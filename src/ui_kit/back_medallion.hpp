#pragma once
// BackMedallion: the round back button of the pages (78 by 78, picture at 70 %).
#include "render/texture_cache.hpp"
#include "ui_kit/art_button.hpp"
#include "ui_kit/medallion_art.hpp"

namespace torlune::ui_kit {

class BackMedallion : public ArtButton {
 public:
  static constexpr const char* ART = "lobby/icons/ui_back.png";
  explicit BackMedallion(std::string name = "BackMedallion") : ArtButton(std::move(name)) {
    art = render::TextureCache::shared().get(ART);
    art_fraction = 0.7f;
    set_custom_minimum_size({78, 78});
    set_size({78, 78});
  }
  std::string_view type_name() const override { return "BackMedallion"; }
 protected:
  void _draw_stand_in(render::Canvas& canvas, const engine::Rect2& square, float brightness) override {
    draw_medallion_stand_in(canvas, square, brightness, MedallionGlyph::Back);
  }
};

}  // namespace torlune::ui_kit
