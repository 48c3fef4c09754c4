// The ranking window: the refresh note's minutes, the footer, a stale board answer dropped, the
// own row found by game id, trophies for the first three ranks, and the search's three outcomes.
#include <gtest/gtest.h>

#include "profile_fixture.hpp"
#include "screens/social/ranking_window.hpp"
#include "ui/line_edit.hpp"
#include "ui_kit/virtual_list.hpp"

namespace {

using namespace torlune;
using screens::social::RankingWindow;
using screens::social::Trophy;
using test::FakeReply;
using test::SocialHost;

// The name is made from the id, so player 7 is "P7" and rows can be told apart.
json entry(int rank, std::int64_t id, std::int64_t value) {
  return {{"rank", rank}, {"game_id", id}, {"name", "P" + std::to_string(id)}, {"level", 10}, {"avatar", "lumi"}, {"value", value}};
}

// The board's rows built now, top to bottom.
std::vector<ui::Control*> rows(ui::Control* list) {
  std::vector<ui::Control*> out;
  // An empty board has no "Rows" list. That gives an empty result and not a failure, so the
  // function can be polled while a board loads.
  auto* board = list->find_child<ui_kit::VirtualList>("Rows", false);
  if (!board) return out;
  for (int i : board->built_rows()) out.push_back(board->row(i));
  return out;
}

TEST(RankingWindowRules, RefreshMinutesAndFooter) {
  test::LangScope lang("en");
  // Boards refresh on the clock's ten-minute marks, not ten minutes after `updated`. With a board
  // from 12:03:20 the next mark is 12:10, so 12:05:00 leaves 5 minutes, and the single second left
  // at 12:09:59 is rounded up to 1.
  const std::int64_t noon = 1767268800;  // 12:00:00 UTC
  const std::int64_t updated = noon + 200;  // 12:03:20
  EXPECT_EQ(RankingWindow::refresh_minutes(updated, noon + 300), 5);
  EXPECT_EQ(RankingWindow::refresh_minutes(updated, noon + 599), 1);
  EXPECT_EQ(RankingWindow::refresh_minutes(updated, noon + 601), 0) << "past 12:10 without a new board";
  EXPECT_EQ(RankingWindow::footer_text("power", {{"me", {{"rank", 12}, {"value", 123456}}}, {"updated", updated}}, noon + 300),
            "Your rank: #12   -   Power 123,456\nUpdates every 10 minutes (next in ~5 min).  Power = main team.");
  EXPECT_EQ(RankingWindow::footer_text("gold", json::object(), noon),
            "You are not on this board yet.\nUpdates every 10 minutes (next in ~0 min).");
  // The sign is dropped, and only the grouped digits are shown.
  EXPECT_EQ(RankingWindow::value_text(-1234567), "1,234,567");
}

TEST(RankingWindow, OnlyTheNewestLoadIsShownAndTheOwnRowIsFoundById) {
  SocialHost t;
  // The gate holds back the gems answer until it is opened, which makes the older request finish
  // after the newer one on every run.
  auto gate = std::make_shared<test::Gate>();
  t.f.net.server.on("POST", test::rpc("get_ranking"), [gate](const test::RecordedRequest& r) {
    const std::string board = r.json_body().value("p_board", "");
    if (board == "gems") return FakeReply::json(200, {{"top", {entry(1, 1, 999)}}}).held_by(gate);
    if (board == "gold") {
      return FakeReply::json(200, {{"top", {entry(1, 7, 900), entry(2, 8, 800), entry(3, SocialHost::OWN_ID, 700), entry(4, 9, 600)}},
                                   {"me", {{"rank", 3}, {"value", 700}}}});
    }
    return FakeReply::json(200, {{"top", json::array()}});
  });
  auto* w = t.open<RankingWindow>();
  // The board shown at opening is neither gems nor gold, so it gets the empty list. Waiting for
  // its label keeps that first load out of the race below.
  ASSERT_TRUE(t.until([&] { return w->list()->find_child<ui::Label>("Empty", false) != nullptr; }));
  ASSERT_TRUE(t.press(w->tab_button("gems")));
  // The gems request must have reached the server before gold is pressed; otherwise there would be
  // no older answer to drop.
  ASSERT_TRUE(gate->wait_held());
  ASSERT_TRUE(t.press(w->tab_button("gold")));
  ASSERT_TRUE(t.until([&] { return rows(w->list()).size() == 4; }));
  gate->open();
  // Gives the released gems answer time to arrive. Without this the checks could pass simply
  // because it had not come yet.
  t.settle();
  // The rows are read again after settling, since a late answer that was wrongly accepted would
  // have rebuilt them.
  const auto shown = rows(w->list());
  ASSERT_EQ(shown.size(), 4u) << "the older diamonds answer was dropped";
  EXPECT_EQ(w->board(), "gold");
  EXPECT_EQ(shown[2]->name(), "OwnRow");
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[size_t(i)]->find_child<Trophy>("Trophy", true) != nullptr, i < 3);
    EXPECT_EQ(shown[size_t(i)]->get_meta("gold_frame"), i < 3);
  }
  EXPECT_EQ(shown[3]->find_child<ui::Label>("Rank", true)->text(), "#4");
  // Only the first 32 characters are compared, up to "Upd", because the minutes further on depend
  // on the time of the run.
  EXPECT_EQ(w->footer()->text().substr(0, 32), "Your rank: #3   -   Gold 700\nUpd");
}

TEST(RankingWindow, SearchOutcomes) {
  SocialHost t;
  t.on("get_ranking", {{"top", json::array()}});
  auto* w = t.open<RankingWindow>();
  t.settle();
  w->_find();
  t.settle();
  EXPECT_TRUE(t.sent("ranking_find").empty()) << "an empty search sends nothing";

  // `shown` names the child expected in the result area, and `text` is its label, or null when
  // only its presence matters.
  struct Case {
    FakeReply reply;
    const char* shown;
    const char* text;
  } cases[] = {
      {FakeReply::json(200, entry(5, SocialHost::OWN_ID, 10)), "OwnRow", nullptr},
      {FakeReply::json(200, {{"rank", nullptr}, {"name", "Kai"}, {"game_id", 3}}), "NotRanked", "Kai is not on this board."},
      {test::supabase::raised("not found"), "NotFound", "No player found."},
      // A search that failed says nothing about the player.
      {FakeReply::drop(), "Failed", "Could not load. Try again later."},
      {FakeReply::json(500, {{"message", "internal"}}), "Failed", "Could not load. Try again later."},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.shown);
    t.f.net.server.on("POST", test::rpc("ranking_find"), c.reply);
    // The spaces around the number must be trimmed before sending, which the p_query check after
    // the loop confirms.
    w->search_field()->set_text("  4242 ");
    w->_find();
    ASSERT_TRUE(t.until([&] { return w->result()->find_child<ui::Control>(c.shown, false) != nullptr; }));
    if (c.text) { EXPECT_EQ(w->result()->find_child<ui::Label>(c.shown, false)->text(), c.text); }
  }
  EXPECT_EQ(t.sent("ranking_find").front().json_body()["p_query"], "4242");
}

}  // namespace
