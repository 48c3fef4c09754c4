/*
 * Checks how stars are read, unlock stages and are recorded. Signed out they live in a local file,
 * signed in they live in the account save and the server has to confirm a clear. begin and record
 * run coroutines on a node; the fake server logs calls and plays prepared answers, and the tree's
 * simulated clock lets retry waits pass without real waiting. A signed-in record sends the pending
 * battle report, repeats the clear while it is refused as too fast, stores the stars, and reloads
 * the save or marks equipment stale if needed before it answers.
 */
#include "data/stage_progress.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "backend_scope.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "data/dungeon_db.hpp"
#include "data/fake_stage_server.hpp"
#include "data/stage_calls.hpp"
#include "data/level_caps.hpp"
#include "data/stage_state_guard.hpp"
#include "headless_tree.hpp"

using namespace torlune;
using namespace torlune::data;
using test::run_begin;
using test::run_record;

namespace {

class StageProgressTest : public test::StageStateTest {
 protected:
  void SetUp() override {
    StageStateTest::SetUp();
    StageProgress::install_hooks();
  }
  void TearDown() override {
    StageProgress::unlock_all = false;
    // The hook is static and may hold a lambda that refers to a local of the finished test, as in
    // APendingReportIsSentOnceAndEmptied, so it must not outlive that test.
    StageProgress::take_pending_report = nullptr;
    StageStateTest::TearDown();
  }

  test::BackendScope scope;
  // Declared before node and server because both are built from it; members are destroyed in
  // reverse order, so the tree goes after them.
  test::HeadlessTree h;
  engine::Node* node = h.add<engine::Node>("Driver");
  test::FakeStageServer server{&h.tree};

  // Signing in again replaces the save, which the table tests use to start each case from known
  // stars.
  void sign_in(json stages = json::object()) { scope.sign_in({{"stages", std::move(stages)}}); }

  std::optional<json> record(std::string id, int stars) {
    std::optional<json> out;
    engine::start(node, run_record(node, std::move(id), stars, &out));
    return out;
  }
  std::optional<BeginResult> begin(std::string id) {
    std::optional<BeginResult> out;
    engine::start(node, run_begin(node, std::move(id), &out));
    return out;
  }
  // Writes the whole file anew, so stars from an earlier call are gone. The ASSERT inside leaves
  // this helper, not the test that calls it.
  static void write_stars(const std::string& body) {
    ASSERT_TRUE(core::write_file_atomic(core::user_path(StageProgress::PATH), "[stars]\n" + body));
  }
  // Loads the file again on each call, so the checks see what is on disk. An id without an entry
  // gives null.
  static json file_stars(std::string_view id) {
    core::ConfigFile f;
    f.load(core::user_path(StageProgress::PATH));
    return f.get_value(StageProgress::SECTION, id);
  }
  std::vector<double> clear_times() const {
    std::vector<double> out;
    // Keeps the simulated time of each clear call, in seconds, and leaves out reports and reloads.
    for (const auto& c : server.calls_named("record_stage_clear")) out.push_back(c.at);
    return out;
  }
};

}  // namespace

TEST_F(StageProgressTest, StarsComeFromTheFileSignedOutAndTheSaveSignedIn) {
  // Stars are held to 0 to 3 when read: 7 counts as 3 and -2 as 0. Text is read as a number, so
  // "2" is 2 and "x" is 0.
  write_stars("1-1=3\n1-2=7\n1-3=-2\n1-4=\"2\"\n1-5=\"x\"\n");
  struct Case {
    std::string_view id;
    int stars;
  };
  for (const Case& c : {Case{"1-1", 3}, {"1-2", 3}, {"1-3", 0}, {"1-4", 2}, {"1-5", 0}, {"1-6", 0}}) {
    EXPECT_EQ(StageProgress::stars(c.id), c.stars) << c.id;
  }
  // 1-2 has stars in the file but not in this save, so signed in it has 0. The 9 is clamped like a
  // value from the file.
  sign_in(json::parse(R"({"1-1":1,"2-4":9})"));
  EXPECT_EQ(StageProgress::stars("1-1"), 1);  // the file is not read signed in
  EXPECT_EQ(StageProgress::stars("2-4"), 3);
  EXPECT_EQ(StageProgress::stars("1-2"), 0);
  scope.backend().set_save(json::array());  // a save that is not a map
  EXPECT_EQ(StageProgress::stars("1-1"), 0);
}

TEST_F(StageProgressTest, PreviousStageChainsTheChaptersAndHardModes) {
  // The chain runs 1, 11, 2, 12, 3, 13: each chapter is followed by its hard twin, so 2-1 comes
  // after 11-12 and 12-1 after 2-12. Malformed ids and number 0 have no previous stage.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"1-1", ""},      {"1-5", "1-4"},   {"1-12", "1-11"}, {"11-1", "1-12"},  {"11-7", "11-6"},
      {"2-1", "11-12"}, {"12-1", "2-12"}, {"3-1", "12-12"}, {"13-1", "3-12"},  {"dungeon", ""},
      {"1-2-3", ""},    {"", ""},         {"-", ""},        {"x-1", ""},       {"1-0", ""},
  };
  for (auto [id, previous] : cases) EXPECT_EQ(StageProgress::previous_stage_id(id), previous) << id;
}

TEST_F(StageProgressTest, UnlockingNeedsAStarOnThePreviousStage) {
  // With no stars at all the first stage is open, because it has no stage before it.
  EXPECT_TRUE(StageProgress::is_unlocked("1-1"));
  EXPECT_FALSE(StageProgress::is_unlocked("1-2"));
  EXPECT_FALSE(StageProgress::is_unlocked("11-1"));
  EXPECT_FALSE(StageProgress::is_unlocked("2-1"));
  write_stars("1-1=1\n1-12=1\n11-12=0\n");
  EXPECT_TRUE(StageProgress::is_unlocked("1-2"));
  EXPECT_TRUE(StageProgress::is_unlocked("11-1"));
  EXPECT_FALSE(StageProgress::is_unlocked("2-1"));  // hard 1-12 has no star
  // This file no longer has a star for 1-12, and 2-1 opens all the same: just the stage directly
  // before it is looked at.
  write_stars("11-12=2\n");
  EXPECT_TRUE(StageProgress::is_unlocked("2-1"));

  // The developer switch opens everything.
  const std::vector<std::string> args{"--stage=1-3", "--unlockall"};
  StageProgress::apply_user_args(args);
  EXPECT_TRUE(StageProgress::is_unlocked("13-12"));
  // The word must match in full, and each call sets the switch anew, so arguments without it turn
  // it off again.
  StageProgress::apply_user_args(std::vector<std::string>{"--unlock"});
  EXPECT_FALSE(StageProgress::is_unlocked("13-12"));
}

TEST_F(StageProgressTest, StarsFeedTheLevelCapAndTheDungeonTier) {
  sign_in();
  EXPECT_EQ(LevelCaps::account_cap(), LevelCaps::START_CAP);
  EXPECT_EQ(DungeonDB::tier(), 1);
  // The save is changed in place and the next calls already see it: cap and tier are worked out
  // from the stars when asked for.
  scope.backend().save()["stages"] = {{"1-12", 1}, {"11-12", 2}};
  EXPECT_EQ(LevelCaps::account_cap(), LevelCaps::HARD_CLEAR_CAP);
  EXPECT_EQ(DungeonDB::tier(), 2);
  EXPECT_EQ(DungeonDB::hero_count(), 4);
}

TEST_F(StageProgressTest, RecordingSignedOutKeepsTheBestStarsInTheFile) {
  // The other section is there to show that recording a star keeps the rest of the file.
  ASSERT_TRUE(core::write_file_atomic(core::user_path(StageProgress::PATH), "[other]\nkeep=1\n[stars]\n1-1=3\n"));
  struct Case {
    std::string id;
    int stars;
    json stored;
  };
  // The cases share one file and run in order: 1-3 is stored with 1 star and then raised to 2. A
  // stored null means that no entry was written.
  const Case cases[] = {
      {"1-1", 2, 3},        // a clear with 2 keeps an earlier 3
      {"1-2", 5, 3},        // clamped
      {"1-3", 1, 1},
      {"1-3", 2, 2},        // improved
      {"1-4", 0, nullptr},  // nothing to store
      {"1-5", -4, nullptr},
  };
  for (const auto& c : cases) {
    auto out = record(c.id, c.stars);
    ASSERT_TRUE(out) << c.id;  // finished at once: nothing to wait for
    EXPECT_EQ(*out, json::object());
    EXPECT_EQ(file_stars(c.id), c.stored) << c.id;
  }
  core::ConfigFile f;
  f.load(core::user_path(StageProgress::PATH));
  EXPECT_EQ(f.get_value("other", "keep"), 1);
  // Signed out, recording stays local and the server hears nothing.
  EXPECT_TRUE(server.calls.empty());
}

TEST_F(StageProgressTest, BeginPaysOnlySignedIn) {
  auto offline = begin("1-3");
  ASSERT_TRUE(offline);
  // Signed out there is nothing to pay, so the battle may start without a call.
  EXPECT_TRUE(offline->ok);
  EXPECT_EQ(offline->error, "");
  EXPECT_TRUE(server.calls.empty());

  sign_in();
  auto paid = begin("1-3");
  ASSERT_TRUE(paid);
  EXPECT_TRUE(paid->ok);
  server.start_answer = test::FakeStageServer::fail("Not enough stamina (need 6)");
  auto refused = begin("2-1");
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->ok);
  EXPECT_EQ(refused->error, "Not enough stamina (need 6)");  // unchanged: callers map it
  // Two calls in all, the paid and the refused start; the signed-out one left no trace.
  ASSERT_EQ(server.calls_named("start_stage").size(), 2u);
  EXPECT_EQ(server.calls[1].stage, "2-1");
}

TEST_F(StageProgressTest, ZeroStarsSendNothingAndFiveRecordThree) {
  sign_in();
  // A report is waiting, yet with 0 stars neither it nor the clear is sent.
  StageProgress::take_pending_report = [] { return json{{"rounds", 4}}; };
  auto none = record("1-2", 0);
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, json::object());
  EXPECT_TRUE(server.calls.empty());

  server.clear_answers = {test::FakeStageServer::ok({{"gold", 10}})};
  auto out = record("1-2", 5);
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, (json{{"gold", 10}}));
  // The report has to go ahead of the clear. The 5 stars are clamped before sending, so server and
  // save both get 3.
  ASSERT_EQ(server.names(), (std::vector<std::string>{"submit_battle_report", "record_stage_clear"}));
  EXPECT_EQ(server.calls[0].args, (json{{"rounds", 4}}));
  EXPECT_EQ(server.calls[1].args, 3);
  EXPECT_EQ(scope.backend().save()["stages"]["1-2"], 3);
}

TEST_F(StageProgressTest, TooFastIsRetriedSixTimesTwoRealSecondsApart) {
  sign_in();
  h.tree.set_time_scale(4.0);  // the battle speed must not shorten the wait
  // The last prepared answer is repeated for further calls, so this one entry refuses every
  // attempt.
  server.clear_answers = {test::FakeStageServer::fail("Cleared too fast, try again")};
  auto out = record("1-4", 3);
  EXPECT_FALSE(out);
  // Just short of the 2 second wait: the first attempt is still the only one.
  h.advance(1.99);
  EXPECT_EQ(clear_times().size(), 1u);
  h.run_until_idle();
  ASSERT_TRUE(out);
  // One attempt and six retries, the last at 12 seconds; then the server's error is handed to the
  // caller.
  EXPECT_EQ(clear_times(), (std::vector<double>{0, 2, 4, 6, 8, 10, 12}));
  EXPECT_EQ(*out, (json{{"error", "Cleared too fast, try again"}}));
  EXPECT_FALSE(scope.backend().save()["stages"].contains("1-4"));  // stars untouched
}

TEST_F(StageProgressTest, OnlyTheExactWordsAreRetried) {
  sign_in();
  struct Case {
    std::string error;
    std::size_t calls;
  };
  // The text is searched for "too fast" in lower case. "Too fast" is therefore final after 1 call,
  // while "way too fast!" contains the words and uses all 7.
  const Case cases[] = {{"Too fast", 1}, {"TOO FAST", 1}, {"stage locked", 1}, {"", 1}, {"way too fast!", 7}};
  for (const auto& c : cases) {
    server.calls.clear();
    server.clear_answers = {test::FakeStageServer::fail(c.error)};
    auto out = record("1-4", 2);
    h.run_until_idle();
    ASSERT_TRUE(out) << c.error;
    EXPECT_EQ(clear_times().size(), c.calls) << c.error;
    EXPECT_EQ(*out, (json{{"error", c.error}}));
  }
}

TEST_F(StageProgressTest, ARetryThatSucceedsAnswersTheData) {
  sign_in(json::parse(R"({"1-4":3})"));
  // Two refusals and then a success: attempts at 0, 2 and 4 seconds, and the answer is the data of
  // the third.
  server.clear_answers = {test::FakeStageServer::fail("too fast"), test::FakeStageServer::fail("too fast"),
                          test::FakeStageServer::ok({{"gold", 120}, {"new_stars", 0}})};
  auto out = record("1-4", 2);
  h.run_until_idle();
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, (json{{"gold", 120}, {"new_stars", 0}}));
  EXPECT_EQ(clear_times(), (std::vector<double>{0, 2, 4}));
  EXPECT_EQ(scope.backend().save()["stages"]["1-4"], 3);  // 2 stars keep the earlier 3
}

TEST_F(StageProgressTest, AnswersThatAreNotARecordedClear) {
  struct Case {
    const char* name;
    backend::RpcResult answer;
    json want;
  };
  // A success that carries an error counts as a failure: its text goes through the backend's
  // wording and the gold beside it is dropped. A success without a map gives an empty error text,
  // and a plain failure keeps the server's own words.
  const Case cases[] = {
      {"error inside a success becomes the player text",
       test::FakeStageServer::ok({{"error", "battle not verified"}, {"gold", 5}}),
       {{"error", "friendly: battle not verified"}}},
      {"a success that is not a map", backend::RpcResult::success(json::array({1})), {{"error", ""}}},
      {"a success without data", backend::RpcResult::success(nullptr), {{"error", ""}}},
      {"a plain failure", test::FakeStageServer::fail("stage locked"), {{"error", "stage locked"}}},
  };
  for (const auto& c : cases) {
    // Starts each case at 1 star, so a 3 stored in spite of the failed answer would show up below.
    sign_in(json::parse(R"({"1-1":1})"));
    server.clear_answers = {c.answer};
    auto out = record("1-1", 3);
    ASSERT_TRUE(out) << c.name;
    EXPECT_EQ(*out, c.want) << c.name;
    EXPECT_EQ(scope.backend().save()["stages"]["1-1"], 1) << c.name;
  }
}

TEST_F(StageProgressTest, APendingReportIsSentOnceAndEmptied) {
  sign_in();
  json pending = {{"duration", 41.5}};
  // exchange hands the report over and leaves null, so a second call finds nothing to send.
  StageProgress::take_pending_report = [&pending] { return std::exchange(pending, nullptr); };
  server.clear_answers = {test::FakeStageServer::fail("too fast"), test::FakeStageServer::ok(json::object())};
  auto out = record("2-2", 3);
  h.run_until_idle();
  ASSERT_TRUE(out);
  // One report for two attempts: it is sent before the retry loop and not repeated with the clear.
  EXPECT_EQ(server.names(),
            (std::vector<std::string>{"submit_battle_report", "record_stage_clear", "record_stage_clear"}));
  EXPECT_TRUE(pending.is_null());
  // Nothing pending next time: no report is sent.
  server.calls.clear();
  // The success prepared above serves this call too, so it finishes at once.
  record("2-2", 3);
  EXPECT_EQ(server.names(), (std::vector<std::string>{"record_stage_clear"}));
}

TEST_F(StageProgressTest, ANewHeroReloadsTheSaveBeforeTheAnswer) {
  sign_in();
  // Holds the reload open until pending_load is completed, so the test can look at the state in
  // between.
  server.hold_load_save = true;
  server.clear_answers = {test::FakeStageServer::ok({{"hero", "mira"}, {"gear", json::array({{{"id", "g1"}}})}})};
  auto out = record("1-6", 3);
  h.advance(0.1);
  EXPECT_FALSE(out);  // still waiting for the reload
  EXPECT_EQ(server.names(), (std::vector<std::string>{"record_stage_clear", "load_save"}));
  // The stars went into the save (which had no stages map) before the reload.
  EXPECT_EQ(scope.backend().save()["stages"]["1-6"], 3);
  // The waiting coroutine goes on in the next frame, which is why a frame is run before the answer
  // is checked.
  server.pending_load.complete(test::FakeStageServer::ok(json::object()));
  h.frame();
  ASSERT_TRUE(out);
  EXPECT_EQ((*out)["hero"], "mira");
  // The equipment is marked stale after the reload, because the answer also brought gear.
  EXPECT_EQ(server.names(), (std::vector<std::string>{"record_stage_clear", "load_save", "mark_equipment_stale"}));
}

TEST_F(StageProgressTest, NoHeroAndNoGearMeanNoReloadAndNoStaleMark) {
  // A null or empty hero means no new hero, and an empty list or plain text means no gear, so
  // neither follow-up call is made. The answer itself is passed on unchanged.
  const json answers[] = {
      json{{"hero", nullptr}, {"gear", json::array()}},
      json{{"hero", ""}, {"gear", "none"}},
      json{{"gold", 1}},
  };
  for (const auto& data : answers) {
    sign_in();
    server.calls.clear();
    server.clear_answers = {test::FakeStageServer::ok(data)};
    auto out = record("1-6", 1);
    ASSERT_TRUE(out) << data;
    EXPECT_EQ(*out, data);
    EXPECT_EQ(server.names(), (std::vector<std::string>{"record_stage_clear"})) << data;
  }
}

TEST_F(StageProgressTest, AFreedCallerStopsTheRetries) {
  sign_in();
  server.clear_answers = {test::FakeStageServer::fail("too fast")};
  auto out = record("1-4", 3);
  // Attempts were made at 0 and 2 seconds; the next would be due at 4.
  h.advance(2.5);
  // Freeing the node ends the coroutine that runs on it, so the call count stays at 2 and no
  // answer arrives.
  node->queue_free();
  h.run_until_idle();
  EXPECT_FALSE(out);
  EXPECT_EQ(clear_times().size(), 2u);
}
