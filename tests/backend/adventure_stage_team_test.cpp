// The stage-team cache against a real request layer: a reload answer that left before a local
// write never replaces the newer team, and a save the server refuses is tried again and, failing
// every try, reported instead of lost.
#include <gtest/gtest.h>

#include "backend_net.hpp"

namespace {

using namespace torlune;
using test::BackendNet;
using test::FakeReply;
using test::rpc;

TEST(StageTeams, ALateReloadKeepsTheTeamWrittenMeanwhile) {
  BackendNet net;
  auto& be = net.backend();
  net.sign_in_as("u1");
  auto gate = std::make_shared<test::Gate>();
  // The held answer carries the older team for 1-1 and one for 1-2, so a single reload shows both
  // what is kept and what is taken over.
  net.server.on("POST", rpc("get_stage_teams"),
                FakeReply::json(200, {{"1-1", {{"aiden#1", 0}}}, {"1-2", {{"lumi#1", 4}}}}).held_by(gate));
  net.server.on("POST", rpc("save_stage_team"), FakeReply::json(200, nullptr));

  auto reload = be.fetch_stage_teams();
  // Waits until the reload has reached the server. Without this the save could go first, and the
  // order under test would not happen.
  ASSERT_TRUE(gate->wait_held());
  be.save_stage_team("1-1", {{"vesper#1", 1}});  // Start stores the squad while the reload is out
  gate->open();
  net.wait(reload);
  net.settle();
  // The save marks just its own stage as newer, so the late answer is merged by stage and not
  // dropped as a whole.
  EXPECT_EQ(be.stage_teams["1-1"], json({{"vesper#1", 1}})) << "the newer local team stays";
  EXPECT_EQ(be.stage_teams["1-2"], json({{"lumi#1", 4}})) << "the rest comes from the server";

  // A reload that leaves after the write takes the server's answer whole.
  net.server.on("POST", rpc("get_stage_teams"), FakeReply::json(200, {{"1-1", {{"vesper#1", 2}}}}));
  net.wait(be.fetch_stage_teams());
  // Stage 1-2 is gone as well: a reload with no write in between replaces the cache and does not
  // merge into it.
  EXPECT_EQ(be.stage_teams, json({{"1-1", {{"vesper#1", 2}}}}));
}

TEST(StageTeams, ARefusedSaveIsTriedAgainThenReported) {
  struct Row {
    const char* what;
    std::vector<int> statuses;
    std::size_t sends;
    bool reported;
  };
  // One save is sent at most three times; the notice comes after the third refusal, not after the
  // first.
  const Row rows[] = {
      {"accepted at once", {200}, 1, false},
      {"accepted on the second try", {500, 200}, 2, false},
      {"refused every time", {500, 500, 500}, 3, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    BackendNet net;
    auto& be = net.backend();
    net.sign_in_as("u1");
    std::vector<FakeReply> replies;
    for (int s : row.statuses) replies.push_back(s == 200 ? FakeReply::json(200, nullptr) : FakeReply::json(s, {{"message", "boom"}}));
    net.server.on_sequence("POST", rpc("save_stage_team"), std::move(replies));
    be.save_stage_team("1-3", {{"aiden#1", 1}});
    net.settle();
    const auto sent = net.requests_to(rpc("save_stage_team"));
    EXPECT_EQ(sent.size(), row.sends);
    // A retry must repeat the same stage and team, not a changed or partial body.
    for (const auto& q : sent) EXPECT_EQ(q.json_body(), json({{"p_stage", "1-3"}, {"p_assignment", {{"aiden#1", 1}}}}));
    bool reported = false;
    // Looks for the stage's name in any logged line, so the wording of the notice can change
    // without breaking the test.
    for (const auto& m : be.system_log) reported |= m.value("body", "").find("1-3") != std::string::npos;
    EXPECT_EQ(reported, row.reported);
    EXPECT_EQ(be.stage_teams["1-3"], json({{"aiden#1", 1}})) << "the device keeps it either way";
  }
}

TEST(StageTeams, ANewerSaveMakesTheRetryOfAnOlderOneMoot) {
  BackendNet net;
  auto& be = net.backend();
  net.sign_in_as("u1");
  auto gate = std::make_shared<test::Gate>();
  // The first save gets the refusal, held back until the second save has been made; the second
  // save is accepted.
  net.server.on_sequence("POST", rpc("save_stage_team"),
                         {FakeReply::json(500, {{"message", "boom"}}).held_by(gate), FakeReply::json(200, nullptr)});
  be.save_stage_team("1-3", {{"aiden#1", 1}});
  // Makes sure the older save takes the first reply of the sequence.
  ASSERT_TRUE(gate->wait_held());
  be.save_stage_team("1-3", {{"aiden#1", 2}});
  gate->open();
  net.settle();
  const auto sent = net.requests_to(rpc("save_stage_team"));
  // A third request would carry the older team and overwrite the newer one on the server.
  ASSERT_EQ(sent.size(), 2u) << "the refused older team is not sent again";
  EXPECT_EQ(sent.back().json_body()["p_assignment"], json({{"aiden#1", 2}}));
  // The older save failed, but its team was already replaced, so there is nothing to tell the
  // player.
  EXPECT_TRUE(be.system_log.empty());
}

}  // namespace
