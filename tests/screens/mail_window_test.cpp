// The mail window: short amounts, dates in Thai time, expiry days, item names and reward entries;
// the first mail shown marked read; the selection after deletes; a row for every mail of a long
// box, built as it scrolls into view; Claim all showing only what the refetched list shows
// received; and `closed` on the close button only.
#include <gtest/gtest.h>

#include <cmath>

#include "backend/mail_box.hpp"
#include "profile_fixture.hpp"
#include "screens/social/mail_window.hpp"
#include "ui/scroll_container.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/virtual_list.hpp"

namespace {

using namespace torlune;
using backend::MailBox;
using screens::social::MailWindow;
using screens::social::RewardEntry;
using test::SocialHost;

// Builds a mail as the server would send it. Without rewards the key is left out altogether
// instead of being null. The creation time is midnight UTC on 1 January 2026, which the window
// shows as 01/01 07:00 in Thai time.
json mail(std::int64_t id, json rewards = nullptr, bool claimed = false, bool read = false) {
  json m = {{"id", id}, {"title", "Mail " + std::to_string(id)}, {"body", "Hello"}, {"created_at", 1767225600},
            {"expires_at", nullptr}, {"read", read}, {"claimed", claimed}};
  if (!rewards.is_null()) m["rewards"] = rewards;
  return m;
}

// Keeps the order of the entries, so comparing the result checks the order of the tiles as well as
// their amounts.
std::vector<std::string> amounts(const std::vector<RewardEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.amount);
  return out;
}

TEST(MailWindowRules, AmountsDatesExpiryAndNames) {
  test::LangScope lang("en");
  // Amounts stay whole up to 9999. Above that, thousands are cut and not rounded, so 999999 gives
  // 999K and not 1000K. Millions keep one decimal unless it is zero: 1'500'000 is 1.5M, but
  // 2'049'999 is 2M.
  const std::pair<std::int64_t, const char*> shorts[] = {{9999, "9999"}, {12345, "12K"}, {999999, "999K"},
                                                          {1'000'000, "1M"}, {1'500'000, "1.5M"}, {2'049'999, "2M"}};
  for (auto [n, text] : shorts) EXPECT_EQ(MailWindow::short_amount(n), text) << n;
  // 14:07 on 5 March 2026 in Thai time is 07:07 UTC.
  EXPECT_EQ(MailWindow::date_text(1772694420), "05/03  14:07");
  EXPECT_EQ(MailWindow::date_text(1767200400), "01/01  00:00") << "17:00 UTC on 31 December is the next day in Thailand";
  // Days are rounded up, so one second left still counts as a day and 86401 seconds count as two.
  // At or after the expiry the result is 0.
  const std::pair<std::int64_t, std::int64_t> left[] = {{-10, 0}, {0, 0}, {1, 1}, {86400, 1}, {86401, 2}};
  for (auto [seconds, days] : left) EXPECT_EQ(MailWindow::days_left(1000 + seconds, 1000), days) << seconds;
  // Stored times at the ends of the range neither overflow nor turn negative.
  EXPECT_EQ(MailWindow::days_left(INT64_MIN, 1767225600), 0);
  // The plain way of rounding up, adding 86399 before dividing, would overflow here. The expected
  // value divides first and then adds one for the remainder.
  EXPECT_EQ(MailWindow::days_left(INT64_MAX, 0), INT64_MAX / 86400 + 1);
  EXPECT_EQ(MailWindow::item_name("exp_potion"), "Soul Power");
  // A shard id is built from a prefix and a hero, and both parts show in the name. The last id has
  // no name of its own, so its words are split at the underscores and capitalised.
  EXPECT_EQ(MailWindow::item_name("shard_sun_knight"), "Hero Shard (Sun Knight)");
  EXPECT_EQ(MailWindow::item_name("moon_dust_box"), "Moon Dust Box");
}

TEST(MailWindowRules, RewardEntriesInOrderAndTheirSum) {
  test::LangScope lang("en");
  // The keys are deliberately out of display order and rubies are zero, so the test sees both the
  // sorting and the dropping of empty amounts. The tile shortens 12000 to x12K while its tooltip
  // keeps the full number.
  const json bundle = {{"gold", 25000}, {"items", {{"exp_potion", 12000}}}, {"gems", 40}, {"rubies", 0}};
  const auto entries = MailWindow::reward_entries(bundle);
  EXPECT_EQ(amounts(entries), (std::vector<std::string>{"40", "25K", "x12K"})) << "diamonds, rubies, gold, then items";
  EXPECT_EQ(entries[2].tooltip, "Soul Power  x12000");
  EXPECT_TRUE(MailWindow::reward_entries({{"stamina", 5}}).empty()) << "only the four keys make tiles";
  EXPECT_EQ(MailWindow::reward_entries({{"items", {{"shard_lumi", 3}}}}).front().hero, "lumi");
  // The entry itself is still made, since front() needs one; it just carries no hero.
  EXPECT_EQ(MailWindow::reward_entries({{"items", {{"shard_../x", 3}}}}).front().hero, "") << "no outside text in a path";

  const json sum = MailWindow::merge_rewards({{{"gems", 100}}, {{"gems", 50}, {"items", {{"exp_potion", 2}}}},
                                              {{"items", {{"exp_potion", 3}}}, {"gold", -5}}});
  // Equal keys are added up, also inside items: 100 and 50 gems give 150, and 2 and 3 potions give
  // 5. The negative gold leaves no key behind.
  EXPECT_EQ(sum, (json{{"gems", 150}, {"items", {{"exp_potion", 5}}}}));
}

TEST(MailWindow, FirstMailMarkedReadAndTheSelectionAfterDeletes) {
  SocialHost t;
  // The mailbox is static and shared by the tests of this file, so it is emptied before and after
  // each use. A list left over from another test would otherwise still be there when the window
  // opens.
  MailBox::reset();
  // Mails 2 and 3 are already read, so selecting them sends nothing, and the single request
  // expected below can only belong to mail 1.
  t.on("get_mail", json::array({mail(1), mail(2, nullptr, false, true), mail(3, nullptr, false, true)}));
  t.on("mark_mail_read", json::object());
  t.on("delete_mail", json::object());
  auto* w = t.open<MailWindow>();
  ASSERT_TRUE(t.until([&] { return w->selected() == 0; }));
  t.settle();
  ASSERT_EQ(t.sent("mark_mail_read").size(), 1u);
  EXPECT_EQ(t.sent("mark_mail_read").front().json_body()["p_id"], 1);
  EXPECT_TRUE(core::flag(MailBox::mails()[0], "read", false));

  w->_select(2);
  ASSERT_TRUE(t.press(w->action_slot()->find_child<ui::Button>("Delete", false)));
  ASSERT_TRUE(t.until([&] { return MailBox::mails().size() == 2 && !w->busy(); }));
  // Index 2 no longer exists among two mails, so the selection falls back to 1. When the first of
  // two is deleted next, index 0 stays and now stands for mail 2.
  EXPECT_EQ(w->selected(), 1) << "deleting the last mail selects the new last one";
  w->_select(0);
  w->_delete_selected();
  ASSERT_TRUE(t.until([&] { return MailBox::mails().size() == 1 && !w->busy(); }));
  EXPECT_EQ(w->selected(), 0) << "the mail that followed the deleted one";
  EXPECT_EQ(core::integer(MailBox::mails()[0], "id"), 2);
  w->_delete_selected();
  ASSERT_TRUE(t.until([&] { return MailBox::mails().empty() && !w->busy(); }));
  EXPECT_EQ(w->selected(), -1);
  EXPECT_EQ(w->detail()->find_child<ui::Label>("Note", false)->text(), "No mail.");
  EXPECT_TRUE(w->action_slot()->find_children("Delete").empty());
  MailBox::reset();
}

// Every mail has its row: the 150th of a box of 150 is scrolled to, opened and claimed by
// itself; only the rows near the view are built, and the badge counts every mail waiting.
TEST(MailWindow, TheHundredAndFiftiethMailIsOpenedAndClaimedByItself) {
  test::LangScope lang("en");
  SocialHost t;
  MailBox::reset();
  json box = json::array();
  // Each mail has its own amount: number 150 holds 1000 + 150 = 1150 gold, the same as the claim
  // answer scripted below.
  for (std::int64_t id = 1; id <= 150; ++id) box.push_back(mail(id, {{"gold", 1000 + id}}));
  t.on("get_mail", box);
  t.on("mark_mail_read", json::object());
  t.on("claim_mail", {{"gold", 1150}});
  t.on("ensure_player", test::SignInFixture::player(SocialHost::OWN_ID, "Mira"));
  auto* w = t.open<MailWindow>();
  ASSERT_TRUE(t.until([&] { return w->selected() == 0; }));
  t.settle();
  ASSERT_NE(w->rows(), nullptr);
  EXPECT_EQ(w->rows()->count(), 150);
  EXPECT_LT(w->rows()->built_row_count(), 20) << "the rows out of view wait";
  // row() gives null for a mail whose row has not been built, although the list counts it. Code
  // that asks for a row has to scroll to it first and run a frame.
  EXPECT_EQ(w->row(149), nullptr);
  EXPECT_EQ(MailBox::waiting(), 150) << "the first one was marked read, its reward still waits";

  ui::ScrollContainer* scroll = w->rows()->scroll_area();
  ASSERT_NE(scroll, nullptr);
  // Far more than the list is long; the scroll area limits it to its end. The rows there are built
  // in the frame that follows.
  scroll->set_v_scroll(1e9f);  // to the end, as the scroll bar's drag would
  t.f.h.frame();
  ui::Button* last = w->row(149);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->find_child<ui::Label>("Title", true)->text(), "Mail 150");
  ASSERT_TRUE(t.f.click(last)) << "the row is in view and takes the click";
  t.settle();
  ASSERT_EQ(w->selected(), 149);
  EXPECT_EQ(w->detail()->find_child<ui::Label>("Title", false)->text(), "Mail 150");
  ASSERT_FALSE(t.sent("mark_mail_read").empty());
  EXPECT_EQ(t.sent("mark_mail_read").back().json_body()["p_id"], 150);
  EXPECT_EQ(w->rows()->rows_in_view().second, 149) << "opening the mail kept the view where it was";

  ASSERT_TRUE(t.press(w->action_slot()->find_child<ui::Button>("Claim", false)));
  ASSERT_TRUE(t.until([&] { return !t.sent("claim_mail").empty() && !w->busy(); }));
  t.settle();
  EXPECT_EQ(t.sent("claim_mail").front().json_body()["p_id"], 150);
  EXPECT_EQ(w->message()->text(), "Reward claimed!");
  EXPECT_TRUE(core::flag(MailBox::mails()[149], "claimed", false));
  EXPECT_FALSE(core::flag(MailBox::mails()[148], "claimed", false)) << "one by one";
  // The row is asked for again instead of using the earlier pointer, because selecting and
  // claiming rebuild the list and may have replaced it.
  EXPECT_EQ(w->row(149)->find_child<ui::Label>("Second", true)->text(), "01/01  07:00    Claimed");
  EXPECT_NE(w->action_slot()->find_child<ui::Button>("Delete", false), nullptr);
  MailBox::reset();
}

// The rows in view are the mails at that place of the box: after scrolling, after a row's press
// rebuilt the list, and after Claim all fetched a new, shorter box.
TEST(MailWindow, TheRowsInViewFollowTheScrollAndAReloadedBox) {
  SocialHost t;
  MailBox::reset();
  json before = json::array(), after = json::array();
  for (std::int64_t id = 1; id <= 400; ++id) before.push_back(mail(id, {{"gems", 1}}, false, true));
  // The second box uses ids from 1001 on, so a title tells which of the two boxes a row came from.
  // Its mails are already claimed, as they would be after Claim all.
  for (std::int64_t id = 1001; id <= 1120; ++id) after.push_back(mail(id, {{"gems", 1}}, true, true));
  t.f.net.server.on_sequence("POST", test::rpc("get_mail"), {test::FakeReply::json(200, before), test::FakeReply::json(200, after)});
  t.on("claim_all_mail", {{"count", 400}});
  auto* w = t.open<MailWindow>();
  ASSERT_TRUE(t.until([&] { return w->selected() == 0; }));
  t.settle();
  // A row in view that was not built is written as such instead of being skipped, so a gap in the
  // list fails the comparison with its place visible.
  auto titles_in_view = [&] {
    std::vector<std::string> out;
    const auto [first, last] = w->rows()->rows_in_view();
    for (int i = first; i <= last; ++i) {
      ui::Button* row = w->row(i);
      out.push_back(row ? row->find_child<ui::Label>("Title", true)->text() : "(not built)");
    }
    return out;
  };
  auto expected = [](std::int64_t first_id, std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t k = 0; k < n; ++k) out.push_back("Mail " + std::to_string(first_id + std::int64_t(k)));
    return out;
  };

  ui::ScrollContainer* scroll = w->rows()->scroll_area();
  const float pitch = w->rows()->pitch();
  scroll->set_v_scroll(300 * pitch);
  t.f.h.frame();
  // The wheel over the list moves it on as over any list.
  ASSERT_TRUE(t.f.h.wheel(scroll->global_rect().center(), {0, -2}));
  t.f.h.frame();
  // Two notches move the list by two steps, which is the 96 used in the sums below.
  EXPECT_EQ(scroll->v_scroll(), 300 * pitch + 2 * ui::ScrollContainer::WHEEL_STEP);
  auto shown = titles_in_view();
  ASSERT_GE(shown.size(), 5u);
  EXPECT_EQ(w->rows()->rows_in_view().first, int(std::floor((300 * pitch + 96) / pitch)));
  // Ids start at 1 and indexes at 0, so the row with index 300 is Mail 301.
  EXPECT_EQ(shown, expected(1 + w->rows()->rows_in_view().first, shown.size()));

  // The first row in view may be partly scrolled out at the top, so a row two places further down
  // is clicked.
  const int pressed = w->rows()->rows_in_view().first + 2;
  ASSERT_TRUE(t.f.click(w->row(pressed)));
  t.f.h.frame();
  EXPECT_EQ(w->selected(), pressed);
  EXPECT_EQ(scroll->v_scroll(), 300 * pitch + 96) << "selecting rebuilt the list in place";
  EXPECT_EQ(titles_in_view(), shown);

  ASSERT_TRUE(t.press(w->claim_all_button()));
  ASSERT_TRUE(t.until([&] { return t.sent("get_mail").size() == 2u && !w->busy(); }));
  t.settle();
  ASSERT_EQ(w->rows()->count(), 120);
  const auto [first, last] = w->rows()->rows_in_view();
  // The old offset lies beyond the end of 120 mails and has to be limited, so the last row in view
  // is index 119, which is Mail 1120. Left as it was, the view would be empty.
  EXPECT_EQ(last, 119) << "the shorter box shows its end";
  EXPECT_EQ(titles_in_view(), expected(1001 + first, std::size_t(last - first + 1)));
  EXPECT_EQ(w->selected(), 119) << "the selection clamped to the new box";
  MailBox::reset();
}

TEST(MailWindow, ClaimAllShowsOnlyTheMailsTheServerClaimed) {
  struct Case {
    int count;
    std::vector<std::string> tiles;  // amounts of the rewards dialog, none when it stays shut
    const char* message;
  } cases[] = {
      {1, {"100"}, "Claimed 1 mails."},
      {2, {}, "Claimed 2 mails."},  // the refetch shows one claimed: the count alone is shown
      {0, {}, "Nothing to claim."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    SocialHost t;
    MailBox::reset();
    const json before = json::array({mail(1, {{"gems", 100}}, false, true), mail(2, {{"gems", 50}, {"items", {{"exp_potion", 2}}}}, false, true),
                                     mail(3, {{"items", {{"exp_potion", 3}}}}, false, true)});
    json after = before;
    // Whatever the count says, the second list shows at most mail 1 as claimed. With a count of 1
    // the two agree and its 100 gems are shown; with a count of 2 they disagree, so no tiles
    // appear.
    if (c.count > 0) after[0]["claimed"] = true;
    t.f.net.server.on_sequence("POST", test::rpc("get_mail"),
                               {test::FakeReply::json(200, before), test::FakeReply::json(200, after)});
    t.on("claim_all_mail", {{"count", c.count}});
    auto* w = t.open<MailWindow>();
    ASSERT_TRUE(t.until([&] { return w->selected() == 0; }));
    ASSERT_TRUE(t.press(w->claim_all_button()));
    // The list is fetched again even when the server claimed nothing, so the wait for a second
    // get_mail holds for each case.
    ASSERT_TRUE(t.until([&] { return t.sent("get_mail").size() == 2u && !w->busy(); }));
    t.settle();
    EXPECT_EQ(w->message()->text(), c.message);
    std::vector<std::string> shown;
    for (auto* tile : w->received_tiles()) shown.push_back(tile->entry().amount);
    EXPECT_EQ(shown, c.tiles);
    MailBox::reset();
  }
}

TEST(MailWindow, AMailsItemTilesFollowTheAnswersOrder) {
  test::LangScope lang("en");
  SocialHost t;
  MailBox::reset();
  std::string body = json::array({mail(1, "ITEMS", false, true)}).dump();
  // The reply is put together as text, because a JSON object that sorted its keys would place
  // enchant_stone before torlite and hide the order under test. The placeholder is 7 characters
  // long with its quotes, and they are replaced too, so an object stands there and not a string.
  body.replace(body.find(R"("ITEMS")"), 7, R"({"items":{"torlite":2,"enchant_stone":1}})");
  t.on("get_mail", test::FakeReply::text(200, body, "application/json"));
  auto* w = t.open<MailWindow>();
  ASSERT_TRUE(t.until([&] { return w->selected() == 0; }));
  t.settle();
  std::vector<std::string> tips;
  for (engine::Node* n : w->detail()->find_children("RewardTile*"))
    if (auto* tile = dynamic_cast<screens::social::RewardTile*>(n)) tips.push_back(tile->entry().tooltip);
  EXPECT_EQ(tips, (std::vector<std::string>{"Torlite  x2", "Divezi  x1"}));
  MailBox::reset();
}

TEST(MailWindow, ClosedFollowsTheCloseButtonOnly) {
  SocialHost t;
  MailBox::reset();
  t.on("get_mail", json::array());
  int closed = 0;
  auto* w = t.open<MailWindow>();
  w->closed.connect(t.host, [&closed] { ++closed; });
  // Waits for the empty note, so the window has finished loading before it is closed.
  ASSERT_TRUE(t.until([&] { return w->detail()->find_child<ui::Label>("Note", false)->text() == "No mail."; }));
  EXPECT_FALSE(w->claim_all_button()->is_disabled()) << "an empty mailbox can still ask the server";
  ASSERT_TRUE(t.f.click(w->dialog()->close_button()));
  t.f.h.frame();
  EXPECT_EQ(closed, 1);

  auto* freed = t.open<MailWindow>();
  freed->closed.connect(t.host, [&closed] { ++closed; });
  freed->queue_free();
  // queue_free takes effect later, so a frame has to pass before the count can show whether
  // freeing the window emitted the signal.
  t.f.h.frame();
  EXPECT_EQ(closed, 1) << "a window freed by its opener emits nothing";
  MailBox::reset();
}

}  // namespace
