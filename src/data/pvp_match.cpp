/*
 * Stores both teams for a match; stop empties them but keeps left_won and finished until the next
 * start.
 */
#include "data/pvp_match.hpp"

#include <utility>

namespace torlune::data {

void PvpMatch::start(std::vector<data::HeroLoadout> left_team, std::vector<data::HeroLoadout> right_team) {
  active = true;
  left = std::move(left_team);
  right = std::move(right_team);
  left_won = false;
  finished = false;
}

void PvpMatch::stop() {
  active = false;
  left.clear();
  right.clear();
}

}  // namespace torlune::data
