#pragma once
// Services for whole story fights in tests: two line-ups that between them field all eleven
// heroes, nothing recorded, and the hero copies of all eleven at one level.
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_services.hpp"

namespace torlune::test {

class SweepServices : public battle::BattleServices {
 public:
  data::TeamAssignment battle_assignment(std::string_view, const std::vector<std::string>&) override {
    if (second) return {{"stella#1", 1}, {"nerissa#1", 4}, {"varek#1", 0}, {"mira#1", 3}, {"eldrin#1", 2}, {"aiden#1", 5}};
    return {{"aiden#1", 1}, {"raina#1", 4}, {"lumi#1", 3}, {"vesper#1", 0}, {"sylvara#1", 5}, {"orrin#1", 2}};
  }
  int stage_stars(std::string_view) override { return 0; }
  engine::TaskOf<json> record_stage(std::string, int) override { co_return json::object(); }
  bool second = false;
};

// One copy of each hero ("<id>#1") at `level`, every skill raised once.
inline json sweep_hero_copies(int level) {
  json copies = json::array();
  for (const char* h : {"aiden", "raina", "lumi", "vesper", "sylvara", "orrin", "stella", "nerissa", "varek", "mira",
                        "eldrin"}) {
    copies.push_back({{"id", std::string(h) + "#1"}, {"hero_id", h}, {"level", level},
                      {"skill_ups", json::array({1, 1, 1})}});
  }
  return copies;
}

}  // namespace torlune::test
