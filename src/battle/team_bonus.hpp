#pragma once
// Element team bonus: when enough heroes of one side share a natural element (light and dark
// heroes count toward any), the whole side gets more health and attack.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torlune::battle {

struct TeamBonusResult {
  int count = 0;        // heroes counted for the chosen element, jokers included
  std::string element;  // "Fire", "Water", "Earth", "Wind", or empty
  int hp = 0;           // health bonus in percent
  int atk = 0;          // attack bonus in percent
  int tier = -1;        // index into TIERS, or -1
  bool operator==(const TeamBonusResult&) const = default;
};

class TeamBonus {
 public:
  struct Tier {
    int heroes;
    int hp;
    int atk;
  };
  static constexpr std::array<std::string_view, 2> JOKERS = {"Light", "Dark"};
  static constexpr std::array<Tier, 4> TIERS = {{{3, 10, 5}, {4, 15, 10}, {5, 20, 20}, {6, 25, 25}}};

  // The hero's element word from the hero catalogue; empty for ids it does not hold (monsters).
  static std::string element_of(std::string_view hero_id);
  static TeamBonusResult evaluate(std::span<const std::string> hero_ids);
  // The same over element words directly (empty words are ignored).
  static TeamBonusResult evaluate_elements(std::span<const std::string_view> words);
};

}  // namespace torlune::battle
