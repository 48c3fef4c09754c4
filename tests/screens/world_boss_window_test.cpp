// The world boss window against the fake backend: its number, time, reward and rank-label
// forms; the Boss tab's boxes, tries and first-fight line; the Rewards tab's tiers and Claim;
// the Ranking tab with the player's own row, a failed ranking and a late answer after leaving
// the tab; the claim replacing the info, reloading the save and posting its line; refused starts;
// the signed-out and failed-info bodies.
#include <gtest/gtest.h>

#include <algorithm>

#include "modes_window_fixture.hpp"
#include "data/mode_state.hpp"
#include "data/world_boss_db.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "screens/kit/mode_window_parts.hpp"
#include "screens/modes/world_boss_window.hpp"
#include "services/game_settings.hpp"
#include "services/player_profile.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace {

using namespace torlune;
using screens::modes::WorldBossWindow;
using test::FakeReply;
using test::rpc;
namespace mp = screens::modes::mode_parts;

// The match is on the whole text, so a label that merely contains t does not count; the body tests
// rely on this to pin complete lines.
bool has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST(WorldBossWindowText, NumbersTimesRewardsAndRankLabels) {
  test::LangScope en("en");
  EXPECT_EQ(WorldBossWindow::_commas(1200000), "1,200,000");
  EXPECT_EQ(WorldBossWindow::_commas(-1234), "-1,234");
  EXPECT_EQ(WorldBossWindow::_commas(999), "999");
  // A fraction is cut, not rounded: 12.7 gives 12. Text and null both count as 0, so a malformed
  // number cannot stop the window from building.
  EXPECT_EQ(WorldBossWindow::_n(json(12.7)), 12);
  EXPECT_EQ(WorldBossWindow::_n(json("12")), 0) << "text counts as 0";
  EXPECT_EQ(WorldBossWindow::_n(json()), 0);
  // From one day up the form is days and hours, and the 59 spare seconds vanish. Below a day it is
  // hours and minutes, the minutes padded to two digits, so 7 becomes 07.
  EXPECT_EQ(WorldBossWindow::_time_text(86400 * 2 + 3600 * 5 + 59), "2 d 5 h");
  EXPECT_EQ(WorldBossWindow::_time_text(3600 * 5 + 60 * 7), "5 h 07 min");

  EXPECT_EQ(WorldBossWindow::_reward_text(json{{"gold", 2500}}), "2,500 gold");
  // A zero amount is left out together with its separator, so rubies do not appear. An
  // alphabetical order would put enchant_stone before mystery_box; the expected text therefore
  // pins the order in which the items were given.
  EXPECT_EQ(WorldBossWindow::_reward_text(json{{"gems", 100}, {"rubies", 0}, {"items", {{"mystery_box", 2}, {"enchant_stone", 3}}}}),
            "100 diamonds  +  mystery_box x2  +  Divezi x3")
      << "the items in their order; an id outside the names shows as itself";
  EXPECT_EQ(WorldBossWindow::_reward_text(json::array()), "");
  // Items that are not an object are skipped without losing the gold beside them.
  EXPECT_EQ(WorldBossWindow::_reward_text(json{{"gold", 5}, {"items", "none"}}), "5 gold");

  EXPECT_EQ(WorldBossWindow::rank_label({{"rank_from", 1}, {"rank_to", 1}}), "Rank 1");
  EXPECT_EQ(WorldBossWindow::rank_label({{"rank_from", 2}, {"rank_to", 3}}), "Rank 2 - 3");
  // pct_to is a fraction, so 0.1 reads as 10%. With no pct_to and a null rank_to the tier is
  // open-ended and reads as 100%.
  EXPECT_EQ(WorldBossWindow::rank_label({{"rank_from", 101}, {"pct_to", 0.1}}), "Below 100: top 10%");
  EXPECT_EQ(WorldBossWindow::rank_label({{"rank_from", 101}, {"rank_to", nullptr}}), "Below 100: top 100%");
  // Thai units in Thai.
  test::LangScope th("th");
  EXPECT_EQ(WorldBossWindow::_time_text(86400 * 2 + 3600 * 5 + 59), "2 วัน 5 ชม.");
  EXPECT_EQ(WorldBossWindow::_time_text(3600 * 5 + 60 * 7), "5 ชม. 07 นาที");
}

// The reward names: six read the same in both languages, the two summon materials take their
// Thai names, and any other id (one the game names elsewhere too) shows as itself.
TEST(WorldBossWindowText, RewardItemNamesInEachLanguage) {
  struct Case {
    const char* id;
    const char* en;
    const char* th;
  } cases[] = {
      {"enchant_stone", "Divezi x3", "Divezi x3"},
      {"torlite", "Torlite x3", "Torlite x3"},
      {"awaken_shard", "Awaken Shard x3", "Awaken Shard x3"},
      {"torlite_radiant", "Radiant Torlite x3", "Radiant Torlite x3"},
      {"divezi_radiant", "Radiant Divezi x3", "Radiant Divezi x3"},
      {"exp_potion", "Soul Power x3", "Soul Power x3"},
      {"soul_fragment", "Soul Fragment x3", "เศษวิญญาณ x3"},
      {"soul_crystal", "Soul Crystal x3", "คริสตัลวิญญาณ x3"},
      {"reforge_crystal", "reforge_crystal x3", "reforge_crystal x3"},
  };
  // Each id is read in both languages from one rewards object, so a difference between the two
  // texts can come from the language alone.
  for (const Case& c : cases) {
    const json rewards = {{"items", {{c.id, 3}}}};
    test::LangScope en("en");
    EXPECT_EQ(WorldBossWindow::_reward_text(rewards), c.en);
    test::LangScope th("th");
    EXPECT_EQ(WorldBossWindow::_reward_text(rewards), c.th);
  }
}

// Adds the world boss answers to the shared window fixture. The usual order is sign_in(), then
// open(), then replacing a route's reply just before the press that will use it.
struct WorldBossWindowTest : test::ModeWindowTest {


  // Builds a complete wb_get answer. The best of 50000 equals the need of tier 2 while
  // tier_claimed is 1, so by default exactly one tier is ready to claim. Tests pass just the keys
  // they care about.
  static json info(json changes = json::object()) {
    json j = {{"element", "water"},
              {"boss_level", 35},
              {"rounds", 30},
              {"resets_in", 3 * 86400 + 7200},
              {"tries_limit", 3},
              {"tries_used", 1},
              {"open", true},
              {"best", 50000},
              {"rank", 4},
              {"participants", 1234},
              {"daily", {{"gold", 20000}, {"soul", 1500}, {"stone", 2}}},
              {"tiers", json::array({{{"tier", 1}, {"need", 10000}, {"rewards", {{"gold", 2500}}}},
                                     {{"tier", 2}, {"need", 50000}, {"rewards", {{"gems", 50}}}},
                                     {{"tier", 3}, {"need", 100000}, {"rewards", {{"gems", 100}}}}})},
              {"tier_claimed", 1},
              {"rank_rewards", json::array({{{"rank_from", 1}, {"rank_to", 1}, {"gems", 500}},
                                            {{"rank_from", 2}, {"rank_to", 3}, {"gems", 300}},
                                            {{"rank_from", 101}, {"pct_to", 0.1}, {"rubies", 20}}})}};
    // Each change replaces the whole value of a top-level key and nothing is merged, so a test
    // that alters one tier must pass the full tiers list. Keys that the default lacks, such as
    // guest or last, are added.
    for (auto& [k, v] : changes.items()) j[k] = v;
    return j;
  }
  // The reply has to be in place before the window is made, because opening it asks for wb_get. It
  // also answers later refreshes until a test registers another one.
  void sign_in(const json& i) {
    sign_in_player();
    net.server.on("POST", rpc("wb_get"), FakeReply::json(200, i));
  }
  // Waits for the second build, since the first body may not hold the answer yet. The signed-out
  // window reaches two builds as well, so this helper serves it too. The host owns the window and
  // the returned pointer is good until it is freed. EXPECT is used because ASSERT needs a function
  // returning void.
  WorldBossWindow* open() {
    auto* w = host->make_child<WorldBossWindow>();
    EXPECT_TRUE(test::frames_until(h, [&] { return w->builds() >= 2; }));
    h.frames(2);
    return w;
  }
  // Takes the first live label with exactly this text. Labels queued for deletion are passed over,
  // because after a rebuild the old body can still be in the tree with the same words in another
  // colour. A missing label fails the test without ending it.
  static engine::Color colour_of(WorldBossWindow* w, const std::string& text) {
    for (engine::Node* n : w->find_children("*"))
      if (auto* l = dynamic_cast<ui::Label*>(n); l && l->text() == text && !n->is_queued_for_deletion()) return l->font_color();
    ADD_FAILURE() << "no label " << text;
    return {};
  }
  // Collects a row's label texts in tree order, leaving out labels named "Initial". Callers depend
  // on that order: front() is read as the rank label and back() as the tier's state.
  static std::vector<std::string> texts_of(ui::Control* row) {
    std::vector<std::string> out;
    for (engine::Node* n : row->find_children("*"))
      if (auto* l = dynamic_cast<ui::Label*>(n); l && n->name() != "Initial") out.push_back(l->text());
    return out;
  }
};

TEST_F(WorldBossWindowTest, BossTabBoxesTriesAndFirstFight) {
  struct Case {
    const char* name;
    json changes;
    std::vector<std::string> shown;
    bool fight_on;
  } cases[] = {
      {"ranked", json::object(),
       {"Your best this week", "50,000", "#4", "1,234", "Tries left today: 2 / 3",
        "First fight of the day: gold 20,000, Soul Power 1,500, Divezi x2", "Element: Water      Level 35      Changes in 3 d 2 h"},
       true},
      {"unranked", {{"best", 0}, {"rank", 0}, {"guest", true}},
       {"-", "Guest accounts can fight but are not ranked. Link an e-mail (Settings > Account) to enter the ranking."}, true},
      {"no tries", {{"tries_used", 5}, {"daily_claimed", true}},
       {"Tries left today: 0 / 3", "First fight of the day: gold 20,000, Soul Power 1,500, Divezi x2   (received today)"}, false},
      {"closed", {{"open", false}, {"last", {{"rank", 12}}}},
       {"Last week: rank #12. The reward was sent to your mailbox."}, false},
  };
  // Every case signs in again with its own wb_get reply and opens a new window. The baseline
  // resets_in of 3 * 86400 + 7200 seconds is what reads as "3 d 2 h" in the ranked case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sign_in(info(c.changes));
    WorldBossWindow* w = open();
    EXPECT_EQ(w->mode(), "boss");
    const auto texts = w->body_texts();
    for (const std::string& t : c.shown) EXPECT_TRUE(has(texts, t)) << t;
    ASSERT_NE(w->fight_button(), nullptr);
    EXPECT_EQ(w->fight_button()->is_disabled(), !c.fight_on);
    // Best and rank are both 0 here and each shows as a dash. has() would be satisfied by one of
    // them, so the dashes are counted.
    if (std::string(c.name) == "unranked") { EXPECT_EQ(std::count(texts.begin(), texts.end(), "-"), 2); }
    // Five tries used against a limit of three would leave -2; the line must stop at 0. The
    // colours tell the two states apart: red for no tries left, grey for a daily reward already
    // received.
    if (std::string(c.name) == "no tries") {
      EXPECT_EQ(colour_of(w, "Tries left today: 0 / 3"), mp::ERROR_RED);
      EXPECT_EQ(colour_of(w, "First fight of the day: gold 20,000, Soul Power 1,500, Divezi x2   (received today)"), mp::GREY);
    }
    // queue_free() takes effect later, so one frame runs before the next case opens its own window
    // under the same host.
    w->queue_free();
    h.frame();
  }
}

TEST_F(WorldBossWindowTest, RewardsTabTiersAndClaimEnabledOnlyWhenATierWaits) {
  sign_in(info());
  WorldBossWindow* w = open();
  w->tab("rewards")->pressed.emit();
  h.frame();
  auto tiers = w->rows("TierRow");
  ASSERT_EQ(tiers.size(), 3u);
  // With a best of 50,000 and tier_claimed 1, tier 1 is claimed, tier 2 is ready because reaching
  // the need exactly is enough, and tier 3 at 100,000 has an empty state.
  EXPECT_EQ(texts_of(tiers[0]), (std::vector<std::string>{"10,000", "2,500 gold", "claimed"}));
  EXPECT_EQ(texts_of(tiers[1]), (std::vector<std::string>{"50,000", "50 diamonds", "ready"}));
  EXPECT_EQ(texts_of(tiers[2]), (std::vector<std::string>{"100,000", "100 diamonds", ""}));
  EXPECT_FALSE(w->claim_button()->is_disabled());
  std::vector<std::string> labels;
  for (ui::Control* r : w->rows("RankRewardRow")) labels.push_back(texts_of(r).front());
  EXPECT_EQ(labels, (std::vector<std::string>{"Rank 1", "Rank 2 - 3", "Below 100: top 10%"}));
  EXPECT_TRUE(has(w->body_texts(), "Damage rewards (your best fight: 50,000)"));
  w->queue_free();
  h.frame();

  // Once tier 2 is claimed as well, the next need of 100,000 is above the best of 50,000. Nothing
  // waits, so Claim must be off.
  sign_in(info({{"tier_claimed", 2}}));
  w = open();
  w->tab("rewards")->pressed.emit();
  h.frame();
  EXPECT_TRUE(w->claim_button()->is_disabled());
}

TEST_F(WorldBossWindowTest, ATiersItemsShowInTheAnswersOrder) {
  json tiers = info()["tiers"];
  // A quoted placeholder goes through dump() and its seven characters are then swapped for raw
  // text. The key order in the reply's bytes is thus fixed by hand and does not depend on how the
  // test's own json orders keys: torlite must come before enchant_stone.
  tiers[1]["rewards"] = "ITEMS";
  std::string body = info({{"tiers", tiers}}).dump();
  body.replace(body.find(R"("ITEMS")"), 7, R"({"items":{"torlite":2,"enchant_stone":1}})");
  sign_in_player();
  net.server.on("POST", rpc("wb_get"), FakeReply::text(200, body, "application/json"));
  WorldBossWindow* w = open();
  w->tab("rewards")->pressed.emit();
  h.frame();
  auto tiers_shown = w->rows("TierRow");
  ASSERT_EQ(tiers_shown.size(), 3u);
  EXPECT_EQ(texts_of(tiers_shown[1]), (std::vector<std::string>{"50,000", "Torlite x2  +  Divezi x1", "ready"}));
}

TEST_F(WorldBossWindowTest, ClaimReplacesTheInfoReloadsTheSaveAndPostsTheLine) {
  sign_in(info());
  WorldBossWindow* w = open();
  w->tab("rewards")->pressed.emit();
  h.frame();
  net.server.on("POST", rpc("wb_claim_tiers"), FakeReply::json(200, {{"info", info({{"tier_claimed", 2}})}}));
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"game_id", 77}, {"gems", 900}}}}));
  // Signing in may already have loaded the save, so the check below compares with this count and
  // not with zero.
  const auto saves = net.requests_to(rpc("ensure_player")).size();
  // The second press comes before any frame has run, while the first claim is still under way. It
  // must be ignored, which the single wb_claim_tiers request below confirms.
  w->claim_button()->pressed.emit();
  w->claim_button()->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->message()->text() == "Rewards claimed."; }));
  h.frame();
  EXPECT_EQ(net.requests_to(rpc("wb_claim_tiers")).size(), 1u);
  EXPECT_EQ(net.requests_to(rpc("ensure_player")).size(), saves + 1) << "the save was reloaded";
  // The window writes the claim's info into this static record, which outlives the window. The
  // tier row is then read again to show that the body was rebuilt from it.
  EXPECT_EQ(data::WorldBossDb::info.tier_claimed, 2);
  EXPECT_EQ(net.backend().system_log.back()["body"], "World Boss: damage rewards claimed.");
  EXPECT_EQ(w->message()->font_color(), mp::OK_GREEN);
  EXPECT_EQ(texts_of(w->rows("TierRow")[1]).back(), "claimed") << "rebuilt from the new info";
  EXPECT_TRUE(w->claim_button()->is_disabled());

  net.server.on("POST", rpc("wb_claim_tiers"), FakeReply::json(400, {{"message", "wb nothing to claim"}}));
  // After the successful claim nothing is waiting and the button is off. It is switched on by hand
  // so that a press can reach the server's refusal.
  w->claim_button()->set_disabled(false);
  w->claim_button()->pressed.emit();
  // The green success text is still showing at this point, so the wait is for the red colour and
  // an idle window. A wait for some text would end at once.
  ASSERT_TRUE(test::frames_until(h, [&] { return !w->busy() && w->message()->font_color() == mp::ERROR_RED; }));
  EXPECT_EQ(w->message()->text(), backend::Backend::friendly_error("wb nothing to claim"));
  EXPECT_EQ(w->mode(), "rewards");
}

TEST_F(WorldBossWindowTest, RankingTabRowsOwnRowAndFailure) {
  sign_in(info());
  WorldBossWindow* w = open();
  // Row 2 has the player's game_id and neither name nor level, which gives it the defaults "?" and
  // "Lv.1". The ranks jump from 2 to 4, so the "#4" checked below must come from the row's own
  // rank and not from its place in the list.
  json rows = json::array({{{"rank", 1}, {"game_id", 5}, {"name", "Kai"}, {"level", 40}, {"best", 900000}},
                           {{"rank", 2}, {"game_id", 77}, {"best", 800000}},
                           {{"rank", 4}, {"game_id", 9}, {"name", "Noor"}, {"level", 12}, {"best", 1000}}});
  net.server.on("POST", rpc("wb_ranking"), FakeReply::json(200, {{"rows", rows}, {"me", {{"rank", 2}, {"best", 800000}}}}));
  w->tab("ranking")->pressed.emit();
  EXPECT_TRUE(has(w->body_texts(), "Loading...")) << "the first visit waits for the list";
  ASSERT_TRUE(test::frames_until(h, [&] { return w->rows("RankRow").size() == 3; }));
  EXPECT_EQ(net.requests_to(rpc("wb_ranking")).front().json_body()["p_limit"], 100);
  EXPECT_TRUE(has(w->body_texts(), "Best single fight of the week.   Your rank: #2   Your best: 800,000"));
  const auto ranked = w->rows("RankRow");
  EXPECT_TRUE(has(texts_of(ranked[1]), "?   Lv.1")) << "a row without name and level";
  // Reads a row's border colour. The row's panel style must be a StyleBoxFlat, since the cast
  // result is used without a check.
  const auto frame = [](ui::Control* row) {
    return std::dynamic_pointer_cast<ui::StyleBoxFlat>(row->get_theme_stylebox("panel"))->border_color;
  };
  EXPECT_EQ(frame(ranked[1]), ui_kit::UIKit::GOLD) << "the player's own row";
  EXPECT_NE(frame(ranked[0]), ui_kit::UIKit::GOLD);
  EXPECT_EQ(colour_of(w, "#2"), ui_kit::UIKit::GOLD);
  EXPECT_EQ(colour_of(w, "#4"), ui_kit::UIKit::CREAM);

  // The second visit fails. The old three rows stay up until the answer arrives, and then the
  // failure clears them along with the header, which falls back from rank #2 and 800,000 to a dash
  // and 0.
  net.server.on("POST", rpc("wb_ranking"), FakeReply::json(500, {{"message", "boom"}}));
  w->tab("ranking")->pressed.emit();
  EXPECT_EQ(w->rows("RankRow").size(), 3u) << "a later visit shows the previous list at once";
  ASSERT_TRUE(test::frames_until(h, [&] { return has(w->body_texts(), "Nobody is ranked yet. Be the first!"); }));
  EXPECT_TRUE(has(w->body_texts(), "Best single fight of the week.   Your rank: -   Your best: 0"));
}

TEST_F(WorldBossWindowTest, ALateRankingAnswerNeverRebuildsAnotherTab) {
  sign_in(info());
  WorldBossWindow* w = open();
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("wb_ranking"),
                FakeReply::json(200, {{"rows", json::array({{{"rank", 1}, {"game_id", 5}, {"best", 10}}})}}).held_by(gate));
  w->tab("ranking")->pressed.emit();
  // The request must have reached the server before the tab changes. Otherwise the test could
  // leave the Ranking tab too early and not exercise a late answer at all.
  ASSERT_TRUE(gate->wait_held());
  w->tab("rewards")->pressed.emit();
  h.frame();
  const int builds = w->builds();
  gate->open();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->ranking_loaded(); }));
  // ranking_loaded() turns true when the answer is stored. Two more frames give a wrongly
  // scheduled rebuild the time to show up in the build count.
  h.frames(2);
  EXPECT_EQ(w->builds(), builds) << "the answer is kept, the Rewards tab stays as built";
  EXPECT_EQ(w->mode(), "rewards");
  EXPECT_EQ(w->ranking()["rows"].size(), 1u);
  // No frame runs between this press and the row check, so the row can come only from the kept
  // answer.
  w->tab("ranking")->pressed.emit();
  EXPECT_EQ(w->rows("RankRow").size(), 1u) << "shown at once on the next visit";
}

TEST_F(WorldBossWindowTest, RefusedStartShowsTheTextAndRefreshes) {
  sign_in(info());
  WorldBossWindow* w = open();
  for (const char* error : {"wb no tries", "wb closed", "wb level"}) {
    SCOPED_TRACE(error);
    net.server.on("POST", rpc("wb_start"), FakeReply::json(400, {{"message", error}}));
    // The number of wb_get requests so far, so that each refusal can be seen to cause exactly one
    // refresh.
    const auto gets = net.requests_to(rpc("wb_get")).size();
    w->fight_button()->pressed.emit();
    // A second press during the start must send nothing; three rounds of two presses end with
    // three wb_start requests.
    w->fight_button()->pressed.emit();
    ASSERT_TRUE(test::frames_until(h, [&] { return net.requests_to(rpc("wb_get")).size() == gets + 1 && !w->busy(); }));
    h.frames(2);
    // The refresh has finished by now, so this also shows that the refusal text survives the
    // rebuild that follows it.
    EXPECT_EQ(w->message()->text(), backend::Backend::friendly_error(error));
    EXPECT_EQ(h.tree.current_screen_name(), "Host");
  }
  EXPECT_EQ(net.requests_to(rpc("wb_start")).size(), 3u) << "one start per round of presses";

  // An accepted start answers with the info plus an attempt number. The window must fill the
  // static StageDB::dungeon and change to the battle screen, and both are checked because the
  // battle is reached through that shared state.
  net.server.on("POST", rpc("wb_start"), FakeReply::json(200, info({{"attempt", 41}, {"tries_used", 2}})));
  w->fight_button()->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return h.tree.current_screen_name() == BATTLE; }));
  EXPECT_TRUE(data::StageDB::dungeon.is_world_boss());
  EXPECT_EQ(data::StageDB::dungeon.element.value_or(""), "water");
}

TEST_F(WorldBossWindowTest, SignedOutAndFailedInfoBodies) {
  WorldBossWindow* w = open();
  EXPECT_TRUE(has(w->body_texts(),
                  "Sign in to fight the world boss: the tries, the score and the ranking live on the server."));
  // Signed out, neither the tabs nor the fight button exist, so both lookups must give null and
  // not a disabled control.
  EXPECT_EQ(w->tab("boss"), nullptr);
  EXPECT_EQ(w->fight_button(), nullptr);
  w->queue_free();
  h.frame();

  net.sign_in_as("u1");
  net.server.on("POST", rpc("wb_get"), FakeReply::json(500, {{"message", "relation does not exist"}}));
  w = open();
  // Comparing the whole list shows that the server's raw error text appears nowhere in the body
  // and that no other label is built beside the line.
  EXPECT_EQ(w->body_texts(), (std::vector<std::string>{"The world boss is not open on the server yet."}));
}

}  // namespace
