#pragma once
// The account level cap: 10 at start, raised to 55 by clearing certain story stages, and the
// hint naming the next stage to clear.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "data/tr.hpp"

namespace torlune::data {

class LevelCaps {
 public:
  static constexpr int START_CAP = 10;
  static constexpr int NORMAL_CLEAR_CAP = 15;
  static constexpr int HARD_HALF_CAP = 20;
  static constexpr int HARD_CLEAR_CAP = 25;

  struct StageCap {
    std::string_view stage;
    int cap;
  };
  // Highest cap first.
  static constexpr std::array<StageCap, 6> CH2_STEPS{{
      {"3-12", 55}, {"3-6", 50}, {"12-12", 45}, {"12-6", 40}, {"2-12", 35}, {"2-6", 30}}};

  // Stars (0..3) of a stage id.
  using StarsFn = std::function<int(std::string_view)>;

  static int account_cap();
  static int account_cap(const StarsFn& stars);
  // Empty when every stage of the table is cleared.
  static std::string unlock_hint();
  static std::string unlock_hint(const StarsFn& stars);

  // Where stars come from. The default reads the save's `stages` signed in and the per-user
  // file stage_progress.cfg (section "stars") signed out; stage progress may install its own.
  static void set_stars_source(StarsFn source);
  static int stars(std::string_view stage_id);
};

}  // namespace torlune::data
