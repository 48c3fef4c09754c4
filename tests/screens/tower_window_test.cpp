// The tower window against the fake backend: the floor rows for a week just begun, a week at a
// boss floor and a finished week; the carry-over banner signed in and offline, its claim with
// the rewards dialog; the start refusals and the empty team; one start however often Fight is
// pressed; the countdown form.
#include <gtest/gtest.h>

#include "modes_window_fixture.hpp"
#include "data/mode_state.hpp"
#include "data/monster_db.hpp"
#include "data/team_plan.hpp"
#include "data/tower_db.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "screens/kit/mode_window_parts.hpp"
#include "screens/modes/tower_page.hpp"
#include "screens/modes/tower_window.hpp"
#include "services/game_settings.hpp"
#include "services/player_profile.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace {

using namespace torlune;
using data::TowerDb;
using screens::modes::TowerWindow;
using test::FakeReply;
using test::rpc;

TEST(TowerWindowText, CountdownReadsDaysHoursAndTwoDigitMinutesInThePlayersLanguage) {
  // Leftover seconds are dropped, not rounded, so 5 min 59 s reads 05m. Times below zero read as
  // zero, and only the minutes are padded to two digits.
  const struct {
    const char* lang;
    long long seconds;
    const char* text;
  } cases[] = {{"en", 3 * 86400 + 4 * 3600 + 5 * 60 + 59, "3d 4h 05m"}, {"en", 0, "0d 0h 00m"}, {"en", -90, "0d 0h 00m"},
               {"en", 59 * 60, "0d 0h 59m"}, {"en", 7 * 86400, "7d 0h 00m"},
               {"th", 2 * 86400 + 18 * 3600 + 48 * 60, "2 วัน 18 ชม. 48 นาที"}, {"th", -90, "0 วัน 0 ชม. 00 นาที"}};
  for (const auto& c : cases) {
    // The language holds for one turn of the loop, so each case sets its own and none carries over
    // to the next.
    test::LangScope in(c.lang);
    EXPECT_EQ(TowerWindow::_time_text(c.seconds), c.text) << c.lang << " " << c.seconds;
  }
}

struct TowerWindowTest : test::ModeWindowTest {


  // Prepares the signed-in player and the tower's answer, and has to come before open(). The tower
  // counts as open unless the test says otherwise. A later call replaces the answer, so one test
  // can go through several states with a new window for each.
  void sign_in(json info, json copies = json::array({{{"id", "aiden#1"}, {"hero_id", "aiden"}, {"level", 12}}})) {
    sign_in_player(std::move(copies));
    if (!info.contains("open")) info["open"] = true;
    net.server.on("POST", rpc("get_tower_info"), FakeReply::json(200, info));
  }
  // Adds a window to the host and waits for its second build, then gives the layout three frames.
  // The wait is an EXPECT because an ASSERT cannot be used in a function that returns a value; if
  // it times out, the test is marked failed but goes on.
  TowerWindow* open() {
    auto* w = host->make_child<TowerWindow>();
    EXPECT_TRUE(test::frames_until(h, [&] { return w->builds() >= 2; }));
    h.frames(3);
    return w;
  }
  // The card's frame colour and width.
  static std::pair<engine::Color, int> frame_of(const TowerWindow::FloorRow* row) {
    auto box = std::dynamic_pointer_cast<ui::StyleBoxFlat>(row->card->get_theme_stylebox("panel"));
    return {box->border_color, int(box->border_width[0])};
  }
  // The tooltips in the order the tiles stand in the card, so comparing the list checks the order
  // as well as the contents.
  static std::vector<std::string> tips(const TowerWindow::FloorRow* row) {
    std::vector<std::string> out;
    for (engine::Node* n : row->card->find_children("RewardTile*")) out.push_back(dynamic_cast<ui::Control*>(n)->tooltip_text());
    return out;
  }
  static int monsters(const TowerWindow::FloorRow* row) { return int(row->card->find_children("MonsterIcon*").size()); }
};

TEST_F(TowerWindowTest, RowsOfAWeekJustBegunAtABossFloorAndFinished) {
  struct Case {
    int cleared;
    int next;  // 0: no floor is next
    bool list_at_top;
  } cases[] = {{0, 1, false}, {9, 10, false}, {60, 0, true}};
  // Each turn opens its own window. The old one is freed and a frame is run at the end, so the
  // next turn does not find two windows under the host.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    sign_in({{"cleared", c.cleared}, {"resets_in", 2 * 86400 + 3600}});
    TowerWindow* w = open();
    ASSERT_EQ(w->row_count(), 60);
    EXPECT_EQ(w->head_texts().at(0), "Cleared this week: " + std::to_string(c.cleared) + " / 60");
    EXPECT_EQ(w->head_texts().at(1), "Resets in 2d 1h 00m");
    for (int f = 1; f <= 60; ++f) {
      const TowerWindow::FloorRow* r = w->row(f);
      ASSERT_NE(r, nullptr);
      // Every floor falls into one of three states: cleared floors can be replayed, the one after
      // them can be fought, and the rest have no button. With all 60 cleared, next is 0, which no
      // f matches, so the last two states do not occur.
      if (f <= c.cleared) {
        ASSERT_NE(r->action, nullptr) << f;
        EXPECT_EQ(r->action->text(), "Replay");
        EXPECT_NE(r->tick, nullptr) << "the green tick";
      } else if (f == c.next) {
        ASSERT_NE(r->action, nullptr);
        EXPECT_EQ(r->action->text(), "Fight");
      } else {
        EXPECT_EQ(r->action, nullptr) << f;
        EXPECT_EQ(r->tick, nullptr);
        EXPECT_EQ(r->state->text(), "Locked");
      }
    }
    // The list opens at the next floor, or at the top when the week is done.
    const float list_top = w->list()->global_rect().position.y;
    if (c.list_at_top) {
      EXPECT_FLOAT_EQ(w->list()->v_scroll(), 0.0f);
    } else {
      // Just below the list's top edge, or as far as the list scrolls: in view either way.
      const engine::Rect2 card = w->row(c.next)->card->global_rect();
      const engine::Rect2 view = w->list()->global_rect();
      EXPECT_GE(card.position.y, view.position.y);
      EXPECT_LE(card.position.y + card.size.y, view.position.y + view.size.y + 1);
      // The exact distance is only checked for floor 10, which has enough rows above and below it
      // for the list to scroll to its place.
      if (c.cleared == 9) { EXPECT_NEAR(card.position.y - list_top, 4.0f, 1.5f) << "floor 10 stands 4 pixels below the top"; }
    }
    w->queue_free();
    h.frame();
  }
}

TEST_F(TowerWindowTest, TheNextBossFloorIsGoldFramedAndPaysItsBossTiles) {
  sign_in({{"cleared", 9}});
  TowerWindow* w = open();
  const auto* boss = w->row(10);
  EXPECT_TRUE(boss->next);
  // Being next outranks being a boss floor when the frame colour is chosen. Floor 20, a boss floor
  // still locked, keeps the red frame 3 pixels wide.
  EXPECT_EQ(frame_of(boss).first, ui_kit::UIKit::GOLD) << "gold, not the boss floor's red";
  EXPECT_EQ(frame_of(w->row(20)).first, screens::modes::mode_parts::BOSS_RED);
  EXPECT_EQ(frame_of(w->row(20)).second, 3);
  EXPECT_EQ(frame_of(w->row(11)).second, 1) << "an ordinary locked floor has the thin frame";
  EXPECT_EQ(tips(boss), (std::vector<std::string>{"Awaken Shard  x10", "Soul Fragment (Normal summon)  x10",
                                                  "Hero Shard of a random Fire hero  x10"}));
  // An ordinary floor pays a single tile whose amount grows with the height: 2 on floor 9, 7 on
  // floor 59. Only the boss floor above adds the fragment and hero shard tiles.
  EXPECT_EQ(tips(w->row(9)), (std::vector<std::string>{"Awaken Shard  x2"}));
  EXPECT_EQ(tips(w->row(59)), (std::vector<std::string>{"Awaken Shard  x7"}));
  EXPECT_EQ(monsters(boss), 3) << "the boss and both regulars, each once";
  EXPECT_EQ(monsters(w->row(9)), 2);
  // The icons follow the order of units_of(10), so its first unit has to be the first icon.
  EXPECT_EQ(dynamic_cast<ui::Control*>(boss->card->find_children("MonsterIcon*").front())->tooltip_text(),
            data::MonsterDB::display_name(TowerDb::units_of(10).front()))
      << "the boss first";
}

TEST_F(TowerWindowTest, CarryBannerSignedInAndOfflineAndItsAbsence) {
  sign_in({{"cleared", 30}, {"carry", 30}, {"carry_claimed", false}});
  TowerWindow* w = open();
  ASSERT_NE(w->carry_text(), nullptr);
  EXPECT_EQ(w->carry_text()->text(),
            "Last week you reached floor 30. Floors 1-30 are carried over: claim their rewards without fighting, then climb on "
            "from floor 31.");
  ASSERT_NE(w->claim_button(), nullptr);
  EXPECT_EQ(w->claim_button()->text(), "Claim 1-30");
  EXPECT_FALSE(w->claim_button()->is_disabled());
  w->queue_free();
  h.frame();

  // Offline the banner and its button stay but the button is disabled, and its tooltip gives the
  // reason. The player sees what is waiting instead of finding it gone.
  sign_in({{"cleared", 30}, {"carry", 30}, {"carry_claimed", false}, {"offline", true}});
  w = open();
  ASSERT_NE(w->claim_button(), nullptr);
  EXPECT_TRUE(w->claim_button()->is_disabled());
  EXPECT_EQ(w->claim_button()->tooltip_text(), "Sign in to claim");
  const auto texts = w->head_texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Offline: progress is local and nothing is paid."), texts.end());
  w->queue_free();
  h.frame();

  // With nothing carried over there is no banner at all, even though carry_claimed is false. The
  // amount decides, not the flag alone.
  sign_in({{"cleared", 4}, {"carry", 0}, {"carry_claimed", false}});
  w = open();
  EXPECT_EQ(w->claim_button(), nullptr);
  for (const std::string& t : w->head_texts()) EXPECT_EQ(t.find("carried"), std::string::npos) << t;
}

TEST_F(TowerWindowTest, ClaimPostsTheLineRebuildsAndShowsOnlyTheTilesPaid) {
  sign_in({{"cleared", 20}, {"carry", 20}, {"carry_claimed", false}});
  TowerWindow* w = open();
  // The claim's answer carries the tower's new state. With carry_claimed now true, the rebuilt
  // window shows the "claimed" line in place of the button.
  const json fresh = {{"cleared", 20}, {"carry", 20}, {"carry_claimed", true}, {"open", true}};
  net.server.on("POST", rpc("claim_tower_carry"),
                FakeReply::json(200, {{"carry", 20}, {"awaken_shard", 34}, {"gold", 0}, {"soul", 120}, {"info", fresh}}));
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"game_id", 77}}}}));
  w->claim_button()->pressed.emit();
  // Pressed again before a frame has run, so the first request is still unanswered. Exactly one
  // request may reach the server, or the reward would be asked for twice.
  w->claim_button()->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->claimed_dialog() != nullptr; }));
  h.frames(2);
  EXPECT_EQ(net.requests_to(rpc("claim_tower_carry")).size(), 1u) << "the second press waited behind the first";
  EXPECT_EQ(net.backend().system_log.back()["body"], "Tower: claimed the rewards of floors 1-20 (+34 Awaken Shard).");
  const auto texts = w->head_texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Floors 1-20 carried over from last week: rewards claimed."), texts.end());
  EXPECT_EQ(w->claim_button(), nullptr) << "the banner gave way";

  std::vector<std::pair<std::string, std::string>> tiles;
  for (engine::Node* n : w->claimed_dialog()->find_children("RewardTile*"))
    tiles.emplace_back(n->find_child<ui::Label>("Amount")->text(), dynamic_cast<ui::Control*>(n)->tooltip_text());
  // hero_shards and soul_fragment are not in the answer, so they get no tile. Gold is in it with 0
  // and still gets one: presence counts here, not the amount.
  EXPECT_EQ(tiles, (std::vector<std::pair<std::string, std::string>>{
                       {"+34", "Awaken Shard"}, {"+0", "Gold"}, {"+120", "Soul Power"}}))
      << "no hero shards and no fragments: only these three, Gold even at +0";
}

TEST_F(TowerWindowTest, ClaimedHeroShardsShowInTheAnswersOrder) {
  sign_in({{"cleared", 20}, {"carry", 20}, {"carry_claimed", false}});
  TowerWindow* w = open();
  const json fresh = {{"cleared", 20}, {"carry", 20}, {"carry_claimed", true}, {"open", true}};
  // The answer is written out as text so that the heroes arrive in just this order: raina, lumi,
  // aiden, which is not alphabetical. Building it as a JSON object could sort the names and hide a
  // lost order.
  net.server.on("POST", rpc("claim_tower_carry"),
                FakeReply::text(200,
                                R"({"carry":20,"awaken_shard":5,"hero_shards":{"raina":4,"lumi":2,"aiden":6},"gold":0,"soul":1,"info":)" +
                                    fresh.dump() + "}",
                                "application/json"));
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, {{"player", {{"game_id", 77}}}}));
  w->claim_button()->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return w->claimed_dialog() != nullptr; }));
  std::vector<std::string> shards;
  for (engine::Node* n : w->claimed_dialog()->find_children("RewardTile*"))
    if (const std::string tip = dynamic_cast<ui::Control*>(n)->tooltip_text(); tip.starts_with("Hero Shard")) shards.push_back(tip);
  const auto& be = net.backend();
  EXPECT_EQ(shards, (std::vector<std::string>{"Hero Shard (" + be.hero_label("raina") + ")", "Hero Shard (" + be.hero_label("lumi") + ")",
                                              "Hero Shard (" + be.hero_label("aiden") + ")"}));
}

TEST_F(TowerWindowTest, ClaimDialogNamesEachHeroShardAndTheFragments) {
  net.backend().set_save({});
  auto* dialog_host = host->make_child<TowerWindow>();
  ASSERT_TRUE(test::frames_until(h, [&] { return dialog_host->builds() >= 2; }));
  // Called directly, without a claim request, to check the dialog alone with every kind of reward.
  // The "carry" entry is the floor count, so it must not turn into a tile.
  dialog_host->_show_claimed(
      {{"carry", 10}, {"awaken_shard", 5}, {"hero_shards", {{"aiden", 4}, {"lumi", 6}}}, {"soul_fragment", 10}, {"gold", 900}, {"soul", 3}});
  std::vector<std::string> tips;
  for (engine::Node* n : dialog_host->claimed_dialog()->find_children("RewardTile*"))
    tips.push_back(dynamic_cast<ui::Control*>(n)->tooltip_text());
  const auto& be = net.backend();
  EXPECT_EQ(tips, (std::vector<std::string>{"Awaken Shard", "Hero Shard (" + be.hero_label("aiden") + ")",
                                            "Hero Shard (" + be.hero_label("lumi") + ")", "Soul Fragment", "Gold", "Soul Power"}));
  EXPECT_EQ(dialog_host->claimed_dialog()->find_children("Head").size(), 2u) << "each hero's head over its shard";
}

TEST_F(TowerWindowTest, RefusedStartsShowTheirTextAndKeepTheListWhereItWas) {
  sign_in({{"cleared", 30}});
  TowerWindow* w = open();
  const struct {
    const char* error;
    std::string text;
  } cases[] = {{"bad floor", "This floor is not open yet."},
               {"tower locked", "Clear stage 1-12 first."},
               {"Not enough stamina", backend::Backend::friendly_error("Not enough stamina")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // Set again for each case, since a refusal rebuilds the list. The new list must take over the
    // old position, not go back to the next floor as a newly opened window does.
    w->list()->set_v_scroll(300);
    net.server.on("POST", rpc("start_tower"), FakeReply::json(400, {{"message", c.error}}));
    // Counted before the press, so the wait below ends only on a build that the refusal caused.
    const int builds = w->builds();
    w->row(5)->action->pressed.emit();
    ASSERT_TRUE(test::frames_until(h, [&] { return w->builds() > builds; }));
    h.frames(3);
    EXPECT_EQ(w->message()->text(), c.text);
    EXPECT_FLOAT_EQ(w->list()->v_scroll(), 300.0f) << "no jump after the refresh";
    EXPECT_EQ(h.tree.current_screen_name(), "Host");
  }
}

TEST_F(TowerWindowTest, FightPressedTwiceStartsOnceThenTheBattle) {
  sign_in({{"cleared", 2}});
  TowerWindow* w = open();
  net.server.on("POST", rpc("start_tower"), FakeReply::json(200, {{"cleared", 2}, {"open", true}}));
  w->row(3)->action->pressed.emit();
  EXPECT_TRUE(w->busy());
  // While a start is waiting, the whole window is busy, not just the pressed row. Neither a second
  // press on floor 3 nor one on floor 1 may send a request, and the one that was sent names floor
  // 3.
  w->row(3)->action->pressed.emit();
  w->row(1)->action->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return h.tree.current_screen_name() == BATTLE; }));
  const auto starts = net.requests_to(rpc("start_tower"));
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].json_body()["p_floor"], 3);
  EXPECT_EQ(TowerDb::current_floor, 3);
  EXPECT_EQ(data::StageDB::current_stage_id, "dungeon");
}

TEST_F(TowerWindowTest, AnEmptyTeamAsksForAHeroAndCallsNothing) {
  sign_in({{"cleared", 0}}, json::array());
  TowerWindow* w = open();
  // The case needs a player with no team. If the roster supplies one even without copies, the
  // refusal cannot happen, so the test is skipped rather than failed.
  if (!data::TeamPlan::for_stage("tower").empty()) GTEST_SKIP() << "the roster gives a team without copies";
  w->row(1)->action->pressed.emit();
  h.frames(2);
  EXPECT_EQ(w->message()->text(), "Put at least one hero in the team first.");
  // The refusal is made in the window itself: no start request goes out, so the server is not
  // asked about an empty team.
  EXPECT_TRUE(net.requests_to(rpc("start_tower")).empty());
}

TEST_F(TowerWindowTest, ClosedTowerShowsOnlyTheNotice) {
  // Passing "open" here overrides the default that sign_in would fill in. The closed state leaves
  // out the rows and the team button, not just the Fight buttons.
  sign_in({{"cleared", 0}, {"open", false}});
  TowerWindow* w = open();
  EXPECT_EQ(w->head_texts(), (std::vector<std::string>{"The tower opens when you clear stage 1-12."}));
  EXPECT_EQ(w->row_count(), 0);
  EXPECT_EQ(w->team_button(), nullptr);
}

TEST_F(TowerWindowTest, ThePageClosesBackToTheLobby) {
  sign_in({{"cleared", 60}});
  // Both screens have to be registered before the change. The lobby is a bare control, enough to
  // show by its name where closing leads.
  h.tree.register_screen(screens::modes::TowerPage::LOBBY, [] { return std::make_unique<ui::Control>("Lobby"); });
  h.tree.register_screen(screens::modes::TowerPage::SCREEN, [] { return std::make_unique<screens::modes::TowerPage>(); });
  h.tree.change_screen(screens::modes::TowerPage::SCREEN);
  h.frame();
  auto* page = dynamic_cast<screens::modes::TowerPage*>(h.tree.current_screen());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(test::frames_until(h, [&] { return page->window() && page->window()->builds() >= 2; }));
  // With all 60 floors cleared there is no next floor to take the element from, so the background
  // stays with the last one.
  EXPECT_EQ(page->background_element(), "dark") << "floor 60's element";
  EXPECT_FLOAT_EQ(page->window()->dialog()->shade()->color().a, 0.2f);
  // Goes through the dialog's own close button, so the whole path from the button over the window
  // and the page to the screen change is covered.
  page->window()->dialog()->close_button()->pressed.emit();
  h.frames(3);
  EXPECT_EQ(h.tree.current_screen_name(), screens::modes::TowerPage::LOBBY);
}

}  // namespace
