#pragma once
// Skill-ups: extra copies of the same hero raise one of its three skills by 10 % a step. One
// skill-up slot comes with every 10 hero levels, and no skill may get more than one step ahead
// of the lowest.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/json.hpp"

namespace torlune::data {

class SkillUp {
 public:
  static constexpr double STEP = 0.1;
  static constexpr int LEVELS_PER_SLOT = 10;
  static constexpr int SKILL_COUNT = 3;

  using Counts = std::array<int, 3>;

  static int slots_total(int hero_level) { return hero_level / LEVELS_PER_SLOT; }
  static int slots_used(std::span<const int> ups);
  // Exactly three whole numbers: the first three entries as whole numbers, 0 for missing or
  // unreadable ones. Anything but a list gives [0, 0, 0].
  static Counts clean(const json& ups);
  static Counts clean(std::span<const int> ups);
  // Extra copies consumed: the skill number clamped to 1..3.
  static int cost(int skill);
  // 1 + STEP x the count of skill `slot` (1-based); 1.0 outside 1..size.
  static double scale(std::span<const int> ups, int slot);
  // Empty when allowed, else "bad skill", "no slot" or "balance".
  static std::string check(int hero_level, std::span<const int> ups, int skill);
  // The player text of a reason; any other reason is shown as it is.
  static std::string reason_text(std::string_view reason);
};

}  // namespace torlune::data
