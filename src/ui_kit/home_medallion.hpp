#pragma once
// HomeMedallion: the round home button (the stage map's way back to the lobby).
#include "ui_kit/medallion.hpp"

namespace torlune::ui_kit {

class HomeMedallion : public Medallion {
 public:
  static constexpr const char* ART = "lobby/icons/ui_home.png";
  explicit HomeMedallion(std::string name = "HomeMedallion") : Medallion(ART, MedallionGlyph::Home, std::move(name)) {}
  std::string_view type_name() const override { return "HomeMedallion"; }
};

}  // namespace torlune::ui_kit
