/*
 * Checks the running totals of a repeated battle: how a run is started, how the rewards of its
 * rounds are folded into one map, and how its end is put into words. The run lives in static
 * members of RepeatRun, so the fixture clears it around each test together with the global
 * language. start sets the planned rounds, add counts a round and sums its rewards, and remaining
 * follows from the two counts. merge, stop_reason_for and summary_line get all they need as
 * arguments and are tested without starting a run.
 */
#include "data/repeat_run.hpp"

#include <gtest/gtest.h>

#include "data/tr.hpp"

using namespace torlune;
using namespace torlune::data;

namespace {

class RepeatRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RepeatRun::reset();
    set_language("en");
  }
  // The same work as SetUp, because the statics outlive the fixture object: without it the Thai
  // set by SummaryLine would still be on for whatever suite runs next in this process.
  void TearDown() override {
    RepeatRun::reset();
    set_language("en");
  }
};

}  // namespace

TEST_F(RepeatRunTest, StartClampsTheRoundsAndResetClearsEverything) {
  // Pairs of rounds asked and rounds planned. The request is clamped to 1 to 10, so -3 becomes 1
  // and 15 becomes 10.
  const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}, {10, 10}, {15, 10}};
  for (auto [asked, rounds] : cases) {
    RepeatRun::start("1-5", asked);
    EXPECT_TRUE(RepeatRun::active);
    EXPECT_EQ(RepeatRun::stage_id, "1-5");
    EXPECT_EQ(RepeatRun::total_rounds, rounds) << asked;
    EXPECT_EQ(RepeatRun::remaining(), rounds) << asked;
  }
  // Leaves a counted round, some gold and a stop reason behind, so that the next start has
  // something to forget.
  RepeatRun::start("2-2", 2);
  RepeatRun::add({{"gold", 100}});
  RepeatRun::stop_reason = "defeat";
  // A new start forgets the last run.
  RepeatRun::start("2-3", 3);
  EXPECT_EQ(RepeatRun::done_rounds, 0);
  EXPECT_EQ(RepeatRun::stop_reason, "");
  // Cleared rewards are an empty map, not null; the two do not compare equal in the JSON library.
  EXPECT_EQ(RepeatRun::rewards, json::object());

  RepeatRun::add({{"gold", 5}});
  RepeatRun::reset();
  EXPECT_FALSE(RepeatRun::active);
  EXPECT_EQ(RepeatRun::stage_id, "");
  EXPECT_EQ(RepeatRun::total_rounds, 0);
  EXPECT_EQ(RepeatRun::done_rounds, 0);
  EXPECT_EQ(RepeatRun::rewards, json::object());
}

TEST_F(RepeatRunTest, RoundsAreCountedAndSummed) {
  RepeatRun::start("1-5", 2);
  RepeatRun::add({{"gold", 100}, {"gear", {"a"}}});
  EXPECT_EQ(RepeatRun::remaining(), 1);
  RepeatRun::add({{"gold", 50}, {"gear", {"b"}}, {"level_up", true}});
  EXPECT_EQ(RepeatRun::remaining(), 0);
  RepeatRun::add({{"gold", 1}});  // an extra round never makes remaining negative
  EXPECT_EQ(RepeatRun::remaining(), 0);
  // The extra round is still counted and paid: 3 rounds done of 2 planned, and 100 + 50 + 1 = 151
  // gold. The floor at 0 applies to remaining alone.
  EXPECT_EQ(RepeatRun::done_rounds, 3);
  EXPECT_EQ(RepeatRun::rewards["gold"], 151);
}

TEST_F(RepeatRunTest, Merge) {
  // total is the sum so far and one is the answer of a single round, both as JSON text; want is
  // the merged map.
  struct Case {
    const char* name;
    std::string total, one, want;
  };
  // Summed keys are read as numbers even from text, so "10" and "5" give 15, and 2.6 is rounded to
  // 3. hero and hero_copy move as a pair: a new hero without a hero_copy stores false, while a
  // null hero leaves both old values alone.
  const Case cases[] = {
      {"counts add, gear lists join, level-up sticks", R"({"gold":100,"gear":["a"]})",
       R"({"gold":50,"gear":["b"],"level_up":true})", R"({"gold":150,"gear":["a","b"],"level_up":true})"},
      {"an error keeps the earlier sums and adds nothing else", R"({"gold":100,"soul":7})",
       R"({"error":"bag full","gold":999,"gear":["x"]})", R"({"gold":100,"soul":7,"error":"bag full"})"},
      {"every summed key", R"({})", R"({"gold":1,"rubies":2,"soul":3,"stone":4,"torlite":5,"exp":6,"new_stars":7})",
       R"({"gold":1,"rubies":2,"soul":3,"stone":4,"torlite":5,"exp":6,"new_stars":7})"},
      {"numbers as text and fractions", R"({"gold":"10"})", R"({"gold":"5","exp":2.6})", R"({"gold":15,"exp":3})"},
      {"keys not named are not carried", R"({"gold":1})", R"({"awaken_shard":3,"exp_total":900,"first":true})",
       R"({"gold":1})"},
      {"level-up stays true", R"({"level_up":true})", R"({"level_up":false,"level":7})",
       R"({"level_up":true,"level":7})"},
      {"a new hero replaces the last", R"({"hero":"lumi","hero_copy":true})", R"({"hero":"mira"})",
       R"({"hero":"mira","hero_copy":false})"},
      {"a null hero changes nothing", R"({"hero":"lumi","hero_copy":true})", R"({"hero":null,"hero_copy":false})",
       R"({"hero":"lumi","hero_copy":true})"},
      {"no gear anywhere stores none", R"({"gear":[]})", R"({"gear":"junk"})", R"({})"},
      {"a total that is not a list of gear", R"({"gear":"junk"})", R"({"gear":["b"]})", R"({"gear":["b"]})"},
      {"a round that is not a map adds nothing", R"({"gold":4})", R"([1,2])", R"({"gold":4})"},
  };
  for (const auto& c : cases) {
    const json total = json::parse(c.total);
    // Parsed values are compared, so the key order in the texts is free, but the order inside a
    // gear list counts.
    EXPECT_EQ(RepeatRun::merge(total, json::parse(c.one)), json::parse(c.want)) << c.name;
    EXPECT_EQ(total, json::parse(c.total)) << c.name << ": the total itself is not changed";
  }
}

TEST_F(RepeatRunTest, StopReasonOfAFailedStart) {
  // Matching ignores case. The full bag is shortened to the key that summary_line knows; a locked
  // stage just comes back in lower case.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Not enough STAMINA", "not enough stamina"},
      {"Gear Bag is full", "bag full"},
      {"Stage Locked", "stage locked"},
      {"", ""},
  };
  for (auto [error, reason] : cases) EXPECT_EQ(RepeatRun::stop_reason_for(error), reason) << error;
}

TEST_F(RepeatRunTest, SummaryLine) {
  struct Case {
    int done, planned;
    std::string_view reason;
    std::string_view en, th;
  };
  // The reason has to match a known key exactly, so "Bag full" with a capital adds no bracket,
  // just like an empty or unlisted reason. The planned count is printed as given: 20 is not cut to
  // the 10 that start allows.
  const Case cases[] = {
      {3, 10, "bag full", "Rounds done: 3 / 10   (stopped: gear bag is full)",
       "จำนวนรอบที่สำเร็จ: 3 / 10   (หยุด: กระเป๋าอุปกรณ์เต็ม)"},
      {1, 4, "defeat", "Rounds done: 1 / 4   (stopped: your squad was defeated)",
       "จำนวนรอบที่สำเร็จ: 1 / 4   (หยุด: ทีมของคุณพ่ายแพ้)"},
      {0, 5, "not enough stamina", "Rounds done: 0 / 5   (stopped: not enough stamina)",
       "จำนวนรอบที่สำเร็จ: 0 / 5   (หยุด: สเตมินาไม่พอ)"},
      {2, 3, "left", "Rounds done: 2 / 3   (you left the battle)", "จำนวนรอบที่สำเร็จ: 2 / 3   (คุณออกจากการต่อสู้)"},
      {10, 10, "", "Rounds done: 10 / 10", "จำนวนรอบที่สำเร็จ: 10 / 10"},
      {4, 20, "stage locked", "Rounds done: 4 / 20", "จำนวนรอบที่สำเร็จ: 4 / 20"},
      {4, 20, "Bag full", "Rounds done: 4 / 20", "จำนวนรอบที่สำเร็จ: 4 / 20"},
  };
  for (const auto& c : cases) {
    // summary_line reads the global language when called, so it is set before each of the two
    // calls.
    set_language("en");
    EXPECT_EQ(RepeatRun::summary_line(c.done, c.planned, c.reason), c.en);
    set_language("th");
    EXPECT_EQ(RepeatRun::summary_line(c.done, c.planned, c.reason), c.th);
  }
}
