#pragma once
// BackMedallion: the round back button of the pages.
#include "ui_kit/medallion.hpp"

namespace torlune::ui_kit {

class BackMedallion : public Medallion {
 public:
  static constexpr const char* ART = "lobby/icons/ui_back.png";
  explicit BackMedallion(std::string name = "BackMedallion") : Medallion(ART, MedallionGlyph::Back, std::move(name)) {}
  std::string_view type_name() const override { return "BackMedallion"; }
};

}  // namespace torlune::ui_kit
