#pragma once
// The battle's services in a windowed run: everything the defaults give, plus a display (the
// entrance wait, the damage meter and the shake run), the stage backgrounds of the folder bg/
// drawn over the field's own backdrop, and the unit figures.
#include "battle/battle_services.hpp"

namespace torlune::screens {

class BattleDisplayServices : public battle::BattleServices {
 public:
  static constexpr const char* BACKGROUND_FOLDER = "bg/";

  bool has_display() override { return true; }
  bool background_exists(std::string_view file) override;
  bool show_background(engine::Node& texture_rect, std::string_view file) override;
  battle::UnitVisual* attach_visual(battle::BattleUnit& unit, std::string_view scene, double size_boost) override;
};

}  // namespace torlune::screens
