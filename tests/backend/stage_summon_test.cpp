// Stage clears, sweeps, banner reads and pulls against the fake backend.
#include <gtest/gtest.h>

#include "backend_net.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;
using test::rpc;
namespace sb = test::supabase;

// Shared set-up for the stage and banner calls: a signed-in backend plus a counter of save_updated
// signals. A test registers a reply, waits for the call, then compares the answer, the local save,
// the request body and the counter. GoogleTest builds a new fixture for each test, but tests that
// loop over cases must reset the counter themselves.
class StageCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    net.sign_in_as("u1");
    be.session_key = "k";
    updates = be.save_updated.connect([this] { ++emitted; });
  }
  // Members are initialised in the order they are declared, so net has to stay above be, which
  // binds to the backend it provides.
  BackendNet net;
  Backend& be = net.backend();
  int emitted = 0;
  // Declared last and so destroyed first, while the counter that the callback writes to still
  // exists.
  engine::ScopedConnection updates;
};

TEST_F(StageCalls, ClearPatchesThePlayerRecord) {
  struct Case {
    const char* name;
    json player;  // null: the save has no player record
    FakeReply answer;
    json expect;  // the record afterwards
    int emits;
  };
  // Gold and rubies in the answer are amounts to add, while "level" and "exp_total" replace the
  // stored values. In the first row 1000 + 120 gives 1120 gold and 10 + 5 gives 15 rubies, but exp
  // goes from 50 to 75, not to 125. A patch that changes no value still emits once.
  const Case cases[] = {
      {"rewards add up", {{"gold", 1000}, {"rubies", 10}, {"level", 4}, {"exp", 50}},
       FakeReply::json(200, {{"gold", 120}, {"rubies", 5}, {"level", 5}, {"exp_total", 75}}),
       {{"gold", 1120}, {"rubies", 15}, {"level", 5}, {"exp", 75}}, 1},
      {"missing fields keep the values", {{"gold", 1000}, {"rubies", 10}, {"level", 4}, {"exp", 50}},
       FakeReply::json(200, {{"soul", 3}}), {{"gold", 1000}, {"rubies", 10}, {"level", 4}, {"exp", 50}}, 1},
      {"an empty record gets the defaults", json::object(), FakeReply::json(200, {{"gold", 7}}),
       {{"gold", 7}, {"rubies", 0}, {"level", 1}, {"exp", 0}}, 1},
      {"an answer with an error key is still applied", {{"gold", 10}},
       FakeReply::json(200, {{"error", "first clear only"}, {"gold", 5}}),
       {{"gold", 15}, {"rubies", 0}, {"level", 1}, {"exp", 0}}, 1},
      {"a refusal patches nothing", {{"gold", 1000}}, sb::raised("too fast"), {{"gold", 1000}}, 0},
      {"a list answer patches nothing", {{"gold", 1000}}, FakeReply::json(200, json::array()), {{"gold", 1000}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    emitted = 0;
    // The counter is reset before this call, so the rows that expect 0 also show that set_save
    // itself emits nothing.
    be.set_save(c.player.is_null() ? json::object() : json{{"player", c.player}});
    net.server.on("POST", rpc("record_stage_clear"), c.answer);
    const RpcResult r = net.wait(be.record_stage_clear("1-4", 3));
    EXPECT_EQ(be.save()["player"], c.expect);
    EXPECT_EQ(emitted, c.emits);
    EXPECT_EQ(net.server.last().json_body(), json({{"p_stage", "1-4"}, {"p_stars", 3}}));
    // A row other than the refusal that came back not ok would fail the search below, so a list
    // answer has to count as a successful call even though it patches nothing.
    if (!r.ok) {
      EXPECT_NE(r.error.find("too fast"), std::string::npos) << "the refusal comes back as it was";
    }
  }
}

TEST_F(StageCalls, ClearWithoutPlayerRecordReturnsTheAnswerUntouched) {
  // The save has items but no "player" entry. The rewards must not create one, whereas an empty
  // player record, as in the test above, is filled with defaults.
  be.set_save({{"items", {{"torlite", 2}}}});
  net.server.on("POST", rpc("record_stage_clear"), FakeReply::json(200, {{"gold", 120}, {"new_stars", 3}}));
  const RpcResult r = net.wait(be.record_stage_clear("2-1", 2));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.data, json({{"gold", 120}, {"new_stars", 3}}));
  EXPECT_EQ(be.save(), json({{"items", {{"torlite", 2}}}}));
  EXPECT_EQ(emitted, 0);
}

TEST_F(StageCalls, BattleReportSendsTheReportAsItIs) {
  const json report = {{"turns", 9}, {"units", {{{"id", "lumi#1"}, {"hp", 120}}}}};
  // The two replies are used in order: the first report is accepted with an empty body, the second
  // is refused.
  net.server.on_sequence("POST", rpc("submit_battle_report"), {FakeReply::empty(204), sb::raised("rejected")});
  EXPECT_TRUE(net.wait(be.submit_battle_report("1-2", report)));
  EXPECT_EQ(net.server.last().json_body(), json({{"p_stage", "1-2"}, {"p_report", report}}));
  EXPECT_FALSE(net.wait(be.submit_battle_report("1-2", report)));
  EXPECT_EQ(emitted, 0);
}

TEST_F(StageCalls, SweepRefusalKeys) {
  // Matching ignores case and drops what surrounds the key, so "bag full (500)" becomes "bag
  // full". Text without a known key is lower-cased whole.
  const std::pair<const char*, const char*> cases[] = {
      {"Premium only", "premium only"},
      {"need 3 stars on 1-4", "need 3 stars"},
      {"bad count", "bad count"},
      {"NOT ENOUGH STAMINA", "not enough stamina"},
      {"bag full (500)", "bag full"},
      {"stage locked", "stage locked"},
      {"stage locked, premium only", "premium only"},  // table order, not position in the text
      {"Something Else", "something else"},
  };
  for (const auto& [text, key] : cases) {
    net.server.on("POST", rpc("sweep_stage"), sb::raised(text));
    const json a = net.wait(be.sweep_stage("1-4", 5));
    EXPECT_EQ(a, json({{"ok", false}, {"error", key}, {"data", json::object()}})) << text;
  }
  EXPECT_EQ(net.server.last().json_body(), json({{"p_stage", "1-4"}, {"p_count", 5}}));
  EXPECT_TRUE(net.requests_to(rpc("ensure_player")).empty()) << "a refused sweep reloads nothing";
}

TEST_F(StageCalls, SweepReloadsAndMarksGearStaleOnlyWhenGearWasWon) {
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"stamina", 3}}}}));
  struct Case {
    json answer;
    bool stale;
  };
  // An empty "gear" list leaves the loaded equipment valid; one piece is enough to mark it stale.
  // The second row also shows that a sweep cut short, 2 runs of 5, is still a success.
  const Case cases[] = {
      {{{"runs", 5}, {"asked", 5}, {"stop", ""}, {"gold", 600}, {"gear", json::array()}}, false},
      {{{"runs", 2}, {"asked", 5}, {"stop", "bag full"}, {"gear", {{{"id", "g1"}}}}}, true},
  };
  for (const auto& c : cases) {
    be.equipment_loaded = true;
    // Emptying the save means that the stamina of 3 checked below can come only from the
    // ensure_player reply.
    be.set_save(json::object());
    net.server.on("POST", rpc("sweep_stage"), FakeReply::json(200, c.answer));
    const json a = net.wait(be.sweep_stage("3-2", 5));
    EXPECT_EQ(a, json({{"ok", true}, {"error", ""}, {"data", c.answer}}));
    EXPECT_EQ(be.stamina(), 3) << "the save was reloaded before the answer";
    EXPECT_EQ(be.equipment_loaded, !c.stale);
  }
  // A failed reload does not change the sweep's answer.
  net.server.on("POST", rpc("ensure_player"), FakeReply::empty(500));
  net.server.on("POST", rpc("sweep_stage"), FakeReply::json(200, {{"runs", 1}}));
  EXPECT_EQ(net.wait(be.sweep_stage("3-2", 1))["ok"], true);
}

TEST_F(StageCalls, BannersAreReadFromTheirTable) {
  const json rows = {{{"id", "normal"}, {"sort", 1}, {"hero_rate", 0.05}}, {{"id", "legend"}, {"sort", 2}}};
  // The route is registered by path alone; the query string is checked separately on the recorded
  // request.
  net.server.on("GET", "/rest/v1/gacha_banners", FakeReply::json(200, rows));
  const RpcResult r = net.wait(be.fetch_banners_sorted());
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.data, rows);
  const auto sent = net.server.last();
  EXPECT_EQ(sent.method, "GET");
  // The server does the filtering and sorting through this query, so the rows are expected back
  // exactly as they were received.
  EXPECT_EQ(sent.target, "/rest/v1/gacha_banners?select=*&active=eq.true&order=sort");
  EXPECT_EQ(sent.header("Authorization"), "Bearer access-u1");
  EXPECT_EQ(net.wait(be.fetch_banners()).data, rows) << "the older name reads the same";

  net.server.on("GET", "/rest/v1/gacha_banners", FakeReply::json(200, json::array()));
  const RpcResult none = net.wait(be.fetch_banners_sorted());
  // No active banners is a valid result, not an error.
  EXPECT_TRUE(none.ok);
  EXPECT_EQ(none.data, json::array());
}

TEST_F(StageCalls, PullSetsTheBalancesItCarries) {
  struct Case {
    const char* name;
    json save;
    json answer;
    json expect_player;  // null: no record
    int emits;
  };
  const json results = {{"results", {{{"kind", "hero"}, {"id", "lumi"}, {"new", true}}}}, {"pity", {{"pulls", 0}}}};
  json with_gems = results;
  with_gems["gems"] = 40;
  // Gold is text here to show that a balance sent as a string is stored as the number 900.
  with_gems["gold"] = "900";
  // Balances in a pull answer replace the stored ones, unlike stage rewards, which are added: 500
  // gems become 40, not 540. Rubies are missing from the answer and stay at 3. An answer without
  // balances still emits once if there is a player record.
  const Case cases[] = {
      {"absolute balances", {{"player", {{"gems", 500}, {"rubies", 3}, {"gold", 10}}}}, with_gems,
       {{"gems", 40}, {"rubies", 3}, {"gold", 900}}, 1},
      {"results only", {{"player", {{"gems", 500}}}}, results, {{"gems", 500}}, 1},
      {"no player record", json::object(), with_gems, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    emitted = 0;
    be.set_save(c.save);
    net.server.on("POST", rpc("gacha_pull"), FakeReply::json(200, c.answer));
    const RpcResult r = net.wait(be.gacha_pull("normal", 10, "item"));
    EXPECT_EQ(r.data, c.answer);
    // The null default lets the row without a player record be compared with its null expectation.
    EXPECT_EQ(be.save().value("player", json()), c.expect_player);
    EXPECT_EQ(emitted, c.emits);
  }
  EXPECT_EQ(net.server.last().json_body(), json({{"p_banner", "normal"}, {"p_count", 10}, {"p_currency", "item"}}));

  be.set_save({{"player", {{"gems", 500}}}});
  emitted = 0;
  net.server.on("POST", rpc("gacha_pull"), sb::raised("not enough items"));
  // A refused pull must leave the 500 gems alone and stay silent, so listeners don't redraw for
  // nothing.
  EXPECT_FALSE(net.wait(be.gacha_pull("legend", 1, "item")).ok);
  EXPECT_EQ(be.save()["player"]["gems"], 500);
  EXPECT_EQ(emitted, 0);
}

}  // namespace
}  // namespace torlune::backend
