#pragma once
// Who the eleven heroes are on the battlefield: display name (the part before " (" is the short
// name in messages), element, role, range, damage type, skill names and cooldowns, and the
// visual scene. The row order is the fixed order in which a squad's heroes are built.
#include <array>
#include <string>
#include <string_view>

#include "data/hero_data.hpp"

namespace torlune::battle {

struct HeroIdentityRow {
  std::string_view hero_id;
  std::string_view display_name;
  data::ElementType element;
  data::HeroRole role;
  bool ranged;
  bool magical;  // magic attack equals the attack
  std::string_view skill_1;
  std::string_view skill_2;
  int skill_2_cd;
  std::string_view skill_3;
  int skill_3_cd;
  std::string_view scene;
};

class HeroIdentity {
 public:
  static const std::array<HeroIdentityRow, 11> ROWS;

  // nullptr for an id that is none of the eleven heroes.
  static const HeroIdentityRow* find(std::string_view hero_id);
  // The row whose display name is this one (sample opponents have none).
  static const HeroIdentityRow* by_display_name(std::string_view display_name);
  // "Aiden (Light)" -> "Aiden_Light": blanks become "_", parentheses go.
  static std::string node_name(std::string_view display_name);
  // "Aiden (Light)" -> "Aiden".
  static std::string_view short_name(std::string_view display_name);
};

}  // namespace torlune::battle
