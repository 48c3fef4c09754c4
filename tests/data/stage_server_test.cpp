// The signed-in team and stage rules against the in-process fake backend, through the default
// stage server (the backend client itself).
#include "data/stage_server.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "backend_net.hpp"
#include "data/stage_calls.hpp"
#include "data/stage_progress.hpp"
#include "data/stage_state_guard.hpp"
#include "data/team_plan.hpp"
#include "headless_tree.hpp"
#include "main_queue_wait.hpp"
#include "supabase_shapes.hpp"

using namespace torlune;
using namespace torlune::data;
using test::run_begin;
using test::run_record;
using test::FakeReply;
using test::rpc;
namespace sb = test::supabase;

namespace {

// Each test starts signed in as a player with one copy each of aiden and lumi. Calls made through
// the stage rules end up as requests recorded by the fake server, so tests can check both what was
// sent and what the local save became.
class StageServerTest : public test::StageStateTest {
 protected:
  void SetUp() override {
    StageStateTest::SetUp();
    net.sign_in_as("u1");
    // Team cleaning drops copies the player doesn't own, so the tests below only get aiden#1 and
    // lumi#2 back.
    net.backend().set_hero_copies(json::parse(
        R"([{"id":"aiden#1","hero_id":"aiden","level":4},{"id":"lumi#2","hero_id":"lumi","level":9}])"));
    // Later checks count from these figures: gold 100 plus a reward of 150 gives 250, and the 3
    // stars on 1-1 must survive a weaker clear.
    net.backend().set_save({{"player", {{"stamina", 30}, {"gold", 100}}}, {"stages", {{"1-1", 3}}}});
  }
  void TearDown() override {
    // The hook is static and outlives the fixture; left set, it would make later tests send a
    // battle report.
    StageProgress::take_pending_report = nullptr;
    StageStateTest::TearDown();
  }

  test::BackendNet net;
  test::HeadlessTree h;
  // Initialised from h, so it has to stay declared after it.
  engine::Node* node = h.add<engine::Node>("Driver");

  // Lets answers arrive and the waiting task resume.
  bool pump(const std::function<bool()>& done) {
    // Frames of zero seconds let tasks resume without moving the game clock, so pumping never uses
    // up part of a retry wait.
    return test::drain_until([&] {
      h.frame(0.0);
      return done();
    });
  }
  // Requests pile up for the whole test, so a second call to the same RPC adds a second body here.
  std::vector<json> bodies(const std::string& name) const {
    std::vector<json> out;
    for (const auto& r : net.requests_to(rpc(name))) out.push_back(r.json_body());
    return out;
  }
};

}  // namespace

TEST_F(StageServerTest, TeamsAreSavedOnTheServerAndStageTeamsCached) {
  net.server.on("POST", rpc("save_team"), FakeReply::json(200, nullptr));
  net.server.on("POST", rpc("save_stage_team"), FakeReply::json(200, nullptr));
  TeamPlan::save_main({{"aiden#1", 1}, {"lumi#2", 4}});
  TeamPlan::save_stage("1-4", {{"lumi#2", 3}});
  net.settle();

  EXPECT_EQ(bodies("save_team"),
            (std::vector<json>{{{"p_template", "3/3"}, {"p_assignment", {{"aiden#1", 1}, {"lumi#2", 4}}}}}));
  EXPECT_EQ(bodies("save_stage_team"),
            (std::vector<json>{{{"p_stage", "1-4"}, {"p_assignment", {{"lumi#2", 3}}}}}));
  EXPECT_EQ(net.backend().stage_teams["1-4"], (json{{"lumi#2", 3}}));
  EXPECT_EQ(net.backend().save()["team"]["template"], "3/3");
  EXPECT_EQ(TeamPlan::for_stage("1-4"), (TeamAssignment{{"lumi#2", 3}}));

  // A failed save changes nothing locally: the file and the save keep the team.
  net.server.on("POST", rpc("save_team"), sb::raised("nope"));
  TeamPlan::save_main({{"aiden#1", 0}});
  net.settle();
  // The refused call doesn't roll back the local write: aiden#1 reads slot 0, not the earlier slot
  // 1.
  EXPECT_EQ(TeamPlan::main_assignment().at("aiden#1"), 0);
}

TEST_F(StageServerTest, ACachedStageTeamFromTheServerIsCleaned) {
  // ghost#1 isn't owned and slot 12 is out of range, so both go. "aiden" resolves to aiden#1,
  // which then appears twice; slot 0 ranks before slot 2, so one entry in slot 0 remains.
  net.backend().stage_teams = json::parse(R"({"1-4":{"ghost#1":1,"aiden":0,"aiden#1":2,"lumi#2":12}})");
  EXPECT_EQ(TeamPlan::for_stage("1-4"), (TeamAssignment{{"aiden#1", 0}}));
  // A value that isn't a map cleans to an empty team, and with no main team saved both owned
  // heroes are filled in.
  net.backend().stage_teams = json::parse(R"({"1-4":"not a team"})");
  EXPECT_EQ(TeamPlan::for_stage("1-4").size(), 2u);  // the main team, topped up
}

TEST_F(StageServerTest, BeginPaysThroughStartStage) {
  // Stamina goes from 30 to the 24 in the answer, and the later refusal must leave it there.
  net.server.on("POST", rpc("start_stage"), FakeReply::json(200, {{"stamina", 24}}));
  std::optional<BeginResult> out;
  engine::start(node, run_begin(node, "1-3", &out));
  ASSERT_TRUE(pump([&] { return out.has_value(); }));
  EXPECT_TRUE(out->ok);
  EXPECT_EQ(bodies("start_stage"), (std::vector<json>{{{"p_stage", "1-3"}}}));
  EXPECT_EQ(net.backend().stamina(), 24);

  net.server.on("POST", rpc("start_stage"), sb::raised("not enough stamina"));
  // With the old result still in place the next pump would end at once and the second begin would
  // go unchecked.
  out.reset();
  engine::start(node, run_begin(node, "1-3", &out));
  ASSERT_TRUE(pump([&] { return out.has_value(); }));
  EXPECT_FALSE(out->ok);
  EXPECT_NE(out->error.find("not enough stamina"), std::string::npos) << out->error;
  EXPECT_EQ(net.backend().stamina(), 24);
}

TEST_F(StageServerTest, RecordSendsTheReportThenTheClearAndFollowsUp) {
  StageProgress::take_pending_report = [] { return json{{"rounds", 7}}; };
  net.server.on("POST", rpc("submit_battle_report"), FakeReply::json(200, true));
  net.server.on("POST", rpc("record_stage_clear"),
                FakeReply::json(200, {{"gold", 150}, {"hero", "mira"}, {"gear", {{{"id", "g1"}}}}}));
  // The reloaded save already includes this clear: 100 + 150 gold and 2 stars on 1-2.
  net.server.on("POST", rpc("ensure_player"),
                FakeReply::json(200, {{"player", {{"gold", 250}}}, {"stages", {{"1-1", 3}, {"1-2", 2}}}}));
  // Set beforehand so that the final check proves the record cleared it.
  net.backend().equipment_loaded = true;

  std::optional<json> out;
  engine::start(node, run_record(node, "1-2", 2, &out));
  ASSERT_TRUE(pump([&] { return out.has_value(); }));
  // Requests started by the record must finish before the log is read.
  net.settle();

  EXPECT_EQ((*out)["hero"], "mira");
  EXPECT_EQ(bodies("submit_battle_report"), (std::vector<json>{{{"p_stage", "1-2"}, {"p_report", {{"rounds", 7}}}}}));
  EXPECT_EQ(bodies("record_stage_clear"), (std::vector<json>{{{"p_stage", "1-2"}, {"p_stars", 2}}}));
  auto order = net.server.requests();
  // Guards the indexing below.
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[0].path, rpc("submit_battle_report"));
  EXPECT_EQ(order[1].path, rpc("record_stage_clear"));
  EXPECT_EQ(order[2].path, rpc("ensure_player"));  // the new hero reloads the save
  EXPECT_EQ(net.backend().save()["stages"]["1-2"], 2);
  EXPECT_FALSE(net.backend().equipment_loaded);
}

// The refusal never changes, so the task makes one call and six retries, two seconds apart, and
// hands back the error only after the seventh refusal.
TEST_F(StageServerTest, TooFastIsRetriedOnTheManualClock) {
  net.server.on("POST", rpc("record_stage_clear"), sb::raised("too fast"));
  std::optional<json> out;
  engine::start(node, run_record(node, "1-5", 3, &out));
  for (std::size_t call = 1; call <= 7; ++call) {
    ASSERT_TRUE(pump([&] { return net.backend().requests_in_flight() == 0; })) << call;
    EXPECT_EQ(net.requests_to(rpc("record_stage_clear")).size(), call);
    if (call == 7) break;
    // The caller sees nothing of the refusals while retries remain.
    EXPECT_FALSE(out.has_value());
    // 1.99 + 0.01 reaches the two-second wait exactly, which pins the delay from both sides.
    h.advance(1.99);  // not yet
    EXPECT_EQ(net.backend().requests_in_flight(), 0) << call;
    h.advance(0.01);
    EXPECT_EQ(net.backend().requests_in_flight(), 1) << call;
  }
  ASSERT_TRUE(pump([&] { return out.has_value(); }));
  EXPECT_NE(core::text(*out, "error").find("too fast"), std::string::npos) << *out;
  // Long enough for five more waits, so an eighth call would show up in the count.
  h.advance(10.0);
  net.settle();
  EXPECT_EQ(net.requests_to(rpc("record_stage_clear")).size(), 7u);
  EXPECT_EQ(net.backend().save()["stages"].count("1-5"), 0u);
}

TEST_F(StageServerTest, OtherRefusalsAreNotRetriedAndReadAsPlayerText) {
  net.server.on("POST", rpc("record_stage_clear"), sb::raised("stage locked"));
  std::optional<json> out;
  engine::start(node, run_record(node, "2-1", 3, &out));
  ASSERT_TRUE(pump([&] { return out.has_value(); }));
  // Two retry waits would fit into these five seconds.
  h.advance(5.0);
  net.settle();
  EXPECT_EQ(net.requests_to(rpc("record_stage_clear")).size(), 1u);
  EXPECT_TRUE(out->contains("error"));

  // An error inside a successful answer is put into the player's words.
  net.server.on("POST", rpc("record_stage_clear"), FakeReply::json(200, {{"error", "battle not verified"}}));
  out.reset();
  engine::start(node, run_record(node, "2-1", 3, &out));
  ASSERT_TRUE(pump([&] { return out.has_value(); }));
  EXPECT_EQ(*out, (json{{"error", backend::Backend::friendly_error("battle not verified")}}));
  // A 200 answer carrying an error records no stars.
  EXPECT_EQ(net.backend().save()["stages"].count("2-1"), 0u);
}

TEST_F(StageServerTest, AClearPaysIntoTheSaveAndKeepsTheBestStars) {
  // Gold is a gain added to the save's 100, while exp_total is stored as the player's exp. A null
  // hero counts as no hero.
  net.server.on("POST", rpc("record_stage_clear"),
                FakeReply::json(200, {{"gold", 150}, {"level", 6}, {"exp_total", 420}, {"hero", nullptr}}));
  std::optional<json> out;
  engine::start(node, run_record(node, "1-1", 2, &out));
  ASSERT_TRUE(pump([&] { return out.has_value(); }));
  net.settle();
  const json& player = net.backend().save()["player"];
  EXPECT_EQ(player["gold"], 250);
  EXPECT_EQ(player["level"], 6);
  EXPECT_EQ(player["exp"], 420);
  EXPECT_EQ(net.backend().save()["stages"]["1-1"], 3);  // 2 stars keep the earlier 3
  EXPECT_EQ(net.requests_to(rpc("ensure_player")).size(), 0u);  // no hero: no reload
  EXPECT_EQ(net.requests_to(rpc("submit_battle_report")).size(), 0u);  // nothing was pending
}
