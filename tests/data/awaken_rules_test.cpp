/*
 * Checks the awaken rules in two ways: as arithmetic on values passed in, and through a lookup by
 * copy id. The arithmetic tests pin the level cap, costs, needs and refusal texts for fixed
 * inputs. The lookup test fills the backend's offline values and saves the stage file before it
 * asks, because the lookup is handed only the id and must find the rest itself.
 */
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/awaken_rules.hpp"

using namespace torlune;
using namespace torlune::data;

namespace {
// Stars on the device for the given stages (signed out they come from stage_progress.cfg).
void star_stages(std::initializer_list<const char*> stages) {
  // Nothing is loaded first, so stars from an earlier file are not carried over into the saved
  // one.
  core::ConfigFile f;
  for (const char* s : stages) f.set_value("stars", s, 3);
  // A failed ASSERT returns from this helper only; the calling test goes on, already marked as
  // failed.
  ASSERT_TRUE(f.save(core::user_path("stage_progress.cfg")));
}
}  // namespace

TEST(AwakenRules, CapOfSteps) {
  for (int steps = 0; steps <= 4; ++steps) EXPECT_EQ(AwakenRules::cap_of(steps), 10 + 10 * steps);
}

TEST(AwakenRules, StepTable) {
  // steps, level, shards, account cap -> cap, next cap, cost, account need, ok
  struct Case {
    int steps, level;
    long long shards;
    int account;
    int cap, next_cap, cost, account_need;
    bool ok;
    const char* reason;
  };
  // The accepted rows sit exactly on each limit: with 2 steps, level 30 meets cap 30, 40 shards
  // meet the cost and account 35 meets the need. The same row with 39 shards is refused.
  const Case cases[] = {
      {0, 10, 10, 15, 10, 20, 10, 15, true, ""},
      {1, 20, 20, 25, 20, 30, 20, 25, true, ""},
      {2, 30, 40, 35, 30, 40, 40, 35, true, ""},
      {3, 40, 80, 45, 40, 50, 80, 45, true, ""},
      {1, 19, 20, 25, 20, 30, 20, 25, false, "level too low"},
      {1, 20, 20, 20, 20, 30, 20, 25, false, "account cap"},
      {2, 30, 39, 35, 30, 40, 40, 35, false, "not enough shards"},
      {4, 50, 1000, 55, 50, 60, 0, 55, false, "awaken max"},
      // Refusals come in the order steps, level, account, shards.
      {0, 5, 0, 10, 10, 20, 10, 15, false, "level too low"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.steps << " steps, level " << c.level);
    AwakenCheck r = AwakenRules::check_values(c.steps, c.level, c.shards, c.account);
    EXPECT_EQ(r.cap, c.cap);
    EXPECT_EQ(r.next_cap, c.next_cap);
    EXPECT_EQ(r.cost, c.cost);
    EXPECT_EQ(r.account_need, c.account_need);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.reason(), c.reason);
  }
  AwakenCheck max = AwakenRules::check_values(4, 50, 1000, 55);
  // The cost is 0 at four steps, so comparing 1000 shards with it would pass; the flag has to
  // follow the step limit instead.
  EXPECT_FALSE(max.steps_ok);
  EXPECT_FALSE(max.shards_ok);  // whatever the shards
}

TEST(AwakenRules, CheckReadsTheCopyAndTheAccount) {
  test::BackendScope scope;
  auto& be = scope.backend();
  // These values satisfy the 2-step row of the table: level 30 is at the cap, and 45 shards cover
  // the cost of 40.
  be.set_offline_awaken("aiden#1", 2);
  be.set_offline_copy_level("aiden#1", 30);
  be.set_offline_item("awaken_shard", 45);
  star_stages({"1-12", "11-6", "11-12", "2-6", "2-12"});  // account cap 35
  AwakenCheck c = AwakenRules::check("aiden#1");
  EXPECT_EQ(c.steps, 2);
  EXPECT_EQ(c.cap, 30);
  EXPECT_EQ(c.next_cap, 40);
  EXPECT_EQ(c.cost, 40);
  EXPECT_EQ(c.account_need, 35);
  EXPECT_EQ(c.shards, 45);
  EXPECT_TRUE(c.ok);
  json j = c.to_json();
  EXPECT_EQ(j["next_cap"], 40);
  EXPECT_EQ(j["account_ok"], true);
  // A copy the player does not hold: no steps, level 1.
  AwakenCheck ghost = AwakenRules::check("ghost#3");
  EXPECT_EQ(ghost.steps, 0);
  EXPECT_EQ(ghost.level, 1);
  // With no steps the cap is 10, so level 1 is the first thing to fail.
  EXPECT_EQ(ghost.reason(), "level too low");
}
