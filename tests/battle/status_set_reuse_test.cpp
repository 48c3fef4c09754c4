// A status set made after full sets went (often in their freed memory) must start as empty and
// as free of kinds as the first set, however full the old ones were: the kind counts are
// program-wide.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/scripted_rng.hpp"
#include "battle/status_set.hpp"

namespace torlune::battle {
namespace {

TEST(StatusSetReuseTest, ASetMadeAfterFullOnesStartsEmpty) {
  test::ScriptedRng rng;
  CombatStats bearer;
  CombatStats source;
  StatusData shield;
  shield.amount = 40;
  // Many sets, each beyond the room a set starts with.
  for (int round = 0; round < 2; ++round) {
    std::vector<std::unique_ptr<StatusSet>> sets;
    for (int i = 0; i < 40; ++i) {
      auto& s = sets.emplace_back(std::make_unique<StatusSet>(&bearer, rng));
      s->apply(Kind::STUN, 2, {}, &source);
      s->apply(Kind::POISON, 3, {}, &source);
      for (int k = 0; k < 10; ++k) s->apply(Kind::SHIELD, 5, shield, nullptr, "wall" + std::to_string(k));
      ASSERT_GT(s->entries().size(), 8u);
    }
    sets.clear();
    ASSERT_FALSE(StatusSet::any_holds(Kind::STUN));
    StatusSet fresh(&bearer, rng);
    EXPECT_TRUE(fresh.entries().empty()) << "round " << round;
    EXPECT_FALSE(fresh.has(Kind::STUN));
    EXPECT_FALSE(fresh.has(Kind::SHIELD));
    EXPECT_EQ(fresh.apply(Kind::STUN, 1, {}, &source), ApplyResult::applied);
    ASSERT_EQ(fresh.entries().size(), 1u);
    EXPECT_EQ(fresh.entries()[0].kind, Kind::STUN);
  }
}

}  // namespace
}  // namespace torlune::battle
