#pragma once
// The effects of every monster whose skills come from the kit table (the world titan included):
// built from the monster's element, the skill slot and, where a picture was made for that
// monster, its id, instead of one recipe per skill. Also the lower-case element key and the
// element tint that the orb projectiles and the world titan's figure take.
#include <functional>
#include <string_view>

#include "data/hero_data.hpp"
#include "screens/kit/fx/skill_fx.hpp"

namespace torlune::battle {
class BattleUnit;
}

namespace torlune::screens::fx {

class DungeonFx {
 public:
  using ElementType = data::ElementType;

  static std::string_view element_name(ElementType element);
  static Color color(ElementType element);
  // The element of a lower-case key ("fire" ...); an empty or unknown key is NONE.
  static ElementType element_of(std::string_view key);
  // Each of r, g, b moved toward 1 by the fraction x; alpha kept.
  static Color lightened(Color c, double x);

  // The impact of one skill on one unit; `area` when more than one unit is hit.
  static void hit(battle::BattleUnit& target, ElementType element, int slot, std::string_view monster_id = "",
                  bool area = false);
  // The cast of a slot 2 or 3 skill on the acting monster.
  static void cast(battle::BattleUnit& unit, ElementType element, int slot);
  // The mark of a stat change that took.
  static void stat_mod(battle::BattleUnit& unit, ElementType element);
  // Colours the unit's last child when it is a strip (the one just made) by the tint lightened by 0.2.
  static void _tint_last(engine::Node& unit, Color tint);

  // The world titan's hit strip, placed on the field at `at` (0.84 of its height above the point).
  // The titan's own effects may replace it; by default it plays `titan_hit` there, tinted.
  struct TitanHit {
    engine::Node* field = nullptr;
    Vec2 at;
    double size = 250;
    double life = 0.85;
    Color tint;
    double above = 0.84;
  };
  static std::function<void(const TitanHit&)> titan_strip;
  static constexpr const char* TITAN_ID = "world_titan";
};

}  // namespace torlune::screens::fx
