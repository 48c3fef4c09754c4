/*
 * Checks how starred stages turn into an account level cap, which runs from 10 to 55 in steps of
 * 5. The first two tests hand LevelCaps a function that answers with stars for a stage id, so they
 * depend on no stored progress. The other two let it find the stars itself: signed out from
 * stage_progress.cfg, signed in from the account's save.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "backend_scope.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/level_caps.hpp"
#include "data/tr.hpp"

using namespace torlune;
using namespace torlune::data;

namespace {
// The set is captured by value because the returned function outlives the parameter. One star is
// already enough to count as cleared.
LevelCaps::StarsFn starred(std::set<std::string> stages) {
  return [stages](std::string_view id) { return stages.count(std::string(id)) ? 1 : 0; };
}
}  // namespace

TEST(LevelCaps, AccountCapFollowsTheHighestClearedStage) {
  struct Case {
    std::set<std::string> stages;
    int cap;
  };
  const Case cases[] = {
      {{}, 10},
      {{"1-12"}, 15},
      {{"1-12", "11-6"}, 20},
      {{"11-12"}, 25},
      {{"2-6"}, 30},  // whatever lower stages lack stars
      {{"2-12", "2-6"}, 35},
      {{"12-6"}, 40},
      {{"12-12"}, 45},
      {{"3-6"}, 50},
      {{"3-12"}, 55},
      {{"1-1", "1-11", "3-11"}, 10},
  };
  for (const auto& c : cases) EXPECT_EQ(LevelCaps::account_cap(starred(c.stages)), c.cap) << c.cap;
}

TEST(LevelCaps, UnlockHintNamesTheFirstStageWithoutAStar) {
  set_language("en");
  EXPECT_EQ(LevelCaps::unlock_hint(starred({})), "Clear stage 1-12 to raise the cap to 15.");
  // The hint looks for the first gap from the bottom of the ladder, so the missing 11-6 is named
  // although 2-6 above it has a star. Ids 11-x and 12-x read as Hard stages 1-x and 2-x.
  EXPECT_EQ(LevelCaps::unlock_hint(starred({"1-12", "2-6"})), "Clear Hard stage 1-6 to raise the cap to 20.");
  EXPECT_EQ(LevelCaps::unlock_hint(starred({"1-12", "11-6"})), "Clear Hard stage 1-12 to raise the cap to 25.");
  EXPECT_EQ(LevelCaps::unlock_hint(starred({"1-12", "11-6", "11-12", "2-6", "2-12"})),
            "Clear Hard stage 2-6 to raise the cap to 40.");
  EXPECT_EQ(LevelCaps::unlock_hint(starred({"1-12", "11-6", "11-12", "2-6", "2-12", "12-6", "12-12", "3-6", "3-12"})),
            "");
  set_language("th");
  EXPECT_EQ(LevelCaps::unlock_hint(starred({})), "ผ่านด่าน 1-12 เพื่อเพิ่มเพดานเลเวลเป็น 15");
}

TEST(LevelCaps, StarsComeFromTheFileSignedOutAndTheSaveSignedIn) {
  test::BackendScope scope;
  core::ConfigFile f;
  f.set_value("stars", "2-12", 2);
  ASSERT_TRUE(f.save(core::user_path("stage_progress.cfg")));
  EXPECT_EQ(LevelCaps::account_cap(), 35);
  // The text "1" counts as one star. Were the file still read, its 2-12 would keep the cap at 35.
  scope.sign_in(json::parse(R"({"stages":{"1-12":3,"11-6":"1"}})"));
  EXPECT_EQ(LevelCaps::account_cap(), 20);  // the file is not read signed in
  scope.backend().sign_out();
  std::filesystem::remove(core::user_path("stage_progress.cfg"));
  EXPECT_EQ(LevelCaps::account_cap(), 10);
}

// Star counts past an int (a hand-edited file, an odd save) count as cleared, as the stage
// progress reads them, instead of wrapping to none or to a negative count.
TEST(LevelCaps, StarCountsOfAnySizeCountAsTheStageProgressReadsThem) {
  test::BackendScope scope;
  for (const char* stars : {"4294967297", "1e300", "-1e300"}) {
    SCOPED_TRACE(stars);
    core::ConfigFile f;
    f.set_value("stars", "2-12", json::parse(stars));
    ASSERT_TRUE(f.save(core::user_path("stage_progress.cfg")));
    const bool cleared = stars[0] != '-';
    // 4294967297 is 2^32 + 1 and would wrap to 1 star in 32 bits. That would still give a cap of
    // 35, so this check for 3 is the one that notices.
    EXPECT_EQ(LevelCaps::stars("2-12"), cleared ? 3 : 0);
    EXPECT_EQ(LevelCaps::account_cap(), cleared ? 35 : 10);
  }
  scope.sign_in(json::parse(R"({"stages":{"1-12":4294967297}})"));
  EXPECT_EQ(LevelCaps::stars("1-12"), 3);
  EXPECT_EQ(LevelCaps::account_cap(), 15);
}
