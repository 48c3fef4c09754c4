/*
 * Checks the rules for owned copies of heroes: experience per level, level caps, stars, and what a
 * signed-out player holds. Tests that need a save open a BackendScope first, then feed it copies
 * and awakening steps keyed by copy id, such as aiden#1.
 */
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "data/team_roster.hpp"

using namespace torlune;
using namespace torlune::data;

namespace {
// Adds stars to the current save and leaves stages starred earlier in place, so a test that wants
// a lower account cap has to empty the stages object first.
void star_stages(std::initializer_list<const char*> stages) {
  auto& save = backend::Backend::instance().save();
  for (const char* s : stages) save["stages"][s] = 1;
}
}  // namespace

// The cost is 100 per level, with levels below 1 counted as 1: 9 gives 900 and -4 gives 100.
TEST(TeamRosterCopies, ExpToNext) {
  // A level far beyond any real one gives the largest int, not an overflow.
  for (auto [level, exp] : {std::pair{-4, 100}, {0, 100}, {1, 100}, {9, 900}, {20, 2000}, {INT32_MAX, INT32_MAX}}) {
    EXPECT_EQ(TeamRoster::exp_to_next(level), exp) << level;
  }
}

TEST(TeamRosterCopies, HeroCapIsTheSmallerOfAwakeningAndAccount) {
  test::BackendScope scope;
  scope.sign_in(json::object(),
                json::parse(R"([{"id":"aiden#1","hero_id":"aiden","level":10},
                                {"id":"lumi#1","hero_id":"lumi","level":10},
                                {"id":"raina#1","hero_id":"raina","level":10}])"),
                json::parse(R"({"aiden#1":2,"lumi#1":4})"));
  star_stages({"11-12"});  // account cap 25
  // Each awakening step adds 10 to a base of 10, so two steps give 30; the lower account cap wins.
  EXPECT_EQ(TeamRoster::hero_cap("aiden#1"), 25);  // cap 30, account 25
  EXPECT_EQ(TeamRoster::hero_cap("raina#1"), 10);  // no steps: 10 whatever the account
  EXPECT_EQ(TeamRoster::hero_cap("ghost#1"), 10);
  scope.backend().save()["stages"] = json::object();
  star_stages({"1-12"});  // account cap 15
  EXPECT_EQ(TeamRoster::hero_cap("lumi#1"), 15);  // cap 50, account 15
  scope.backend().save()["stages"] = json::object();
  EXPECT_EQ(TeamRoster::hero_cap("lumi#1"), 10);
}

TEST(TeamRosterCopies, StarsFollowTheHighestLevelCopy) {
  test::BackendScope scope;
  scope.sign_in(json::object(),
                json::parse(R"([{"id":"vesper#1","hero_id":"vesper","level":30},
                                {"id":"vesper#2","hero_id":"vesper","level":12},
                                {"id":"mira#1","hero_id":"mira","level":5}])"),
                json::parse(R"({"vesper#1":1,"vesper#2":4,"mira#1":7})"));
  // Stars are the awakening steps plus one, held at 5: vesper#1 has 1 step, so 2 stars.
  EXPECT_EQ(TeamRoster::stars("vesper"), 2);    // the level-30 copy, not the most awakened
  EXPECT_EQ(TeamRoster::stars("vesper#2"), 5);  // a copy id speaks for itself
  EXPECT_EQ(TeamRoster::stars("mira"), 5);      // beyond four steps still five stars
  EXPECT_EQ(TeamRoster::stars("eldrin"), 1);    // no copies
  EXPECT_EQ(TeamRoster::stars("nobody#3"), 1);
}

TEST(TeamRosterCopies, OfflineCopiesOfEveryReleasedHero) {
  test::BackendScope scope;
  TeamRoster::register_backend_rules();
  auto& be = scope.backend();
  for (const auto& h : TeamRoster::HEROES) EXPECT_EQ(be.best_copy(h.id), std::string(h.id) + "#1");
  be.set_offline_awaken("orrin#1", 1);
  // Three slots are kept: the text "1" reads as 1, and the fourth entry, 9, is dropped.
  be.set_offline_skill_ups("orrin#1", json::parse(R"([1,"1",0,9])"));
  EXPECT_EQ(TeamRoster::stars("orrin"), 2);
  EXPECT_EQ(be.copy_skill_ups("orrin#1"), (std::array<int, 3>{1, 1, 0}));
}
