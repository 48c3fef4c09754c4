// The daily check-in window: its reward and price tables, tile and tier states from the backend's
// state (reals included), the online clock and its pings, the day actions and claims, the late
// check-in question and Escape, and the signed-out form.
#include <gtest/gtest.h>

#include "backend/backend.hpp"
#include "screens/lobby/checkin_window.hpp"
#include "lang_scope.hpp"
#include "signin_fixture.hpp"
#include "ui/button.hpp"
#include "ui_kit/close_button.hpp"

namespace {

using namespace torlune;
using screens::CheckinWindow;
using screens::DayTile;
using test::FakeReply;
using test::rpc;
using test::SignInFixture;
namespace sb = test::supabase;

// The tests run the real check-in window against a fake server and read back its labels, tiles and
// tier buttons. CheckinHost is the shared setup: its constructor signs in and registers the canned
// answers, and open() then makes the window, counts its closed and claimed signals and waits for
// the first state. Answers that a test wants to be different must be registered before the request
// goes out. Claims travel from a tile click, over the claim_checkin call, to the message line and
// the claimed signal.
struct CheckinHost {
  SignInFixture f;
  ui::Control* host = nullptr;
  CheckinWindow* window = nullptr;
  int closed = 0, claimed = 0;

  explicit CheckinHost(const json& state, bool signed_in = true) {
    if (signed_in) f.net.sign_in_as("u1");
    f.net.server.on("POST", rpc("get_checkin"), FakeReply::json(200, state));
    // The ping gives the same state as the first fetch, so a ping does not move the online count
    // unless a test registers another answer.
    f.net.server.on("POST", rpc("checkin_ping"), FakeReply::json(200, state));
    host = f.h.add<ui::Control>("Host");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    f.h.frame();
  }
  // Signed in, the window counts as loaded once tile 1 exists and the message line is empty.
  // Signed out neither comes true, because the hint stays and no tiles are built, so the wait is
  // skipped.
  CheckinWindow* open() {
    window = host->make_child<CheckinWindow>();
    window->closed.connect(host, [this] { ++closed; });
    window->claimed.connect(host, [this] { ++claimed; });
    f.h.frame();
    if (f.net.backend().is_signed_in()) {
      EXPECT_TRUE(f.run_until([&] { return window->tile(1) != nullptr && window->message()->text().empty(); }));
    }
    return window;
  }
  // Reads the tile without a null check: call it after open() on a signed-in host, with a day from
  // 1 to 28.
  const char* state(int day) { return DayTile::state_name(window->tile(day)->state); }
};

TEST(CheckinTables, AmountsRewardsAndLatePrices) {
  test::LangScope lang("en");
  // Large amounts are cut, not rounded: 10999 gives 10K, not 11K. From 5000 down the digits are
  // written out, and 1005 checks that the group after the comma keeps its zeros.
  struct Amount {
    std::int64_t n;
    const char* text;
  } amounts[] = {{15000, "15K"}, {10999, "10K"}, {5000, "5,000"}, {1250, "1,250"}, {1005, "1,005"}, {999, "999"}};
  for (const auto& a : amounts) EXPECT_EQ(CheckinWindow::short_amount(a.n), a.text) << a.n;

  struct Reward {
    int day;
    const char* kind;
    int amount;
  } rewards[] = {{1, "gold", 10000}, {7, "shard", 5}, {13, "fragment", 1}, {23, "soul", 1250}, {28, "shard", 20}};
  for (const auto& r : rewards) {
    EXPECT_EQ(CheckinWindow::day_reward(r.day), std::make_pair(std::string(r.kind), r.amount)) << r.day;
  }

  // An empty currency with 0 means there is nothing to pay, as for today (8 on 8) and a day still
  // to come (9 on 8). Up to three days late the price is gold, from the fourth day on it is gems:
  // day 5 on the 8th costs 15000 gold, day 4 costs 30 gems. The amount depends on the day too, so
  // day 7 costs 50000 gold on the 10th and 50 gems on the 11th.
  struct Price {
    int day, today;
    const char* currency;
    int amount;
  } prices[] = {{8, 8, "", 0},          {9, 8, "", 0},         {5, 8, "gold", 15000}, {4, 8, "gems", 30},
                {7, 10, "gold", 50000}, {7, 11, "gems", 50},   {14, 20, "gems", 100}, {28, 31, "gold", 50000}};
  for (const auto& p : prices) {
    EXPECT_EQ(CheckinWindow::late_price(p.day, p.today), std::make_pair(std::string(p.currency), p.amount))
        << p.day << " on " << p.today;
  }
  // A zero amount is left out, so stamina does not show. Items have display names of their own
  // here: exp_potion reads Soul Power and shard_mira reads Mira Shard.
  EXPECT_EQ(CheckinWindow::reward_text({{"gold", 5000}, {"stamina", 0}, {"items", {{"exp_potion", 500}, {"shard_mira", 5}}}}),
            "Gold +5000, Soul Power +500, Mira Shard +5");
  EXPECT_EQ(CheckinWindow::reward_text(json::object()), "");
}

TEST(CheckinWindow, TilesAndTiersFromAStateHoldingReals) {
  // Whole numbers and reals are mixed on purpose within one state, even inside the claimed list,
  // so a reader that accepts integers alone would lose day 5, tier 2 or today.
  CheckinHost t({{"today", 12.0}, {"hero", "mira"}, {"claimed", {1, 5.0}}, {"online_seconds", 700}, {"online_claimed", {2.0}}});
  CheckinWindow* w = t.open();
  EXPECT_STREQ(t.state(5), "claimed") << "5.0 counts as day 5";
  EXPECT_STREQ(t.state(1), "claimed");
  EXPECT_STREQ(t.state(12), "today") << "a today of 12.0 is day 12";
  EXPECT_STREQ(t.state(11), "missed");
  // Day 11 is one day late and costs gold; day 2 is ten days late and costs gems.
  EXPECT_EQ(w->tile(11)->price, std::make_pair(std::string("gold"), 15000));
  EXPECT_EQ(w->tile(2)->price, std::make_pair(std::string("gems"), 30));
  EXPECT_STREQ(t.state(13), "future");
  EXPECT_EQ(w->tile(3)->tooltip_text(), "Day 3:  Divezi x5");

  EXPECT_FALSE(w->tier_button(1)->is_disabled());
  EXPECT_EQ(w->tier_button(1)->text(), "Claim");
  EXPECT_TRUE(w->tier_button(2)->is_disabled());
  EXPECT_EQ(w->tier_button(2)->text(), "Claimed") << "2.0 counts as tier 2";
  EXPECT_TRUE(w->tier_button(3)->is_disabled());
  // rfind with position 0 tests for a prefix. The seconds are left open because the clock may
  // already have moved while the window was loading.
  EXPECT_EQ(w->tier_button(3)->text().rfind("in 8:", 0), 0u) << w->tier_button(3)->text();
}

TEST(CheckinWindow, OnTheTwentyNinthNoTileIsToday) {
  CheckinHost t({{"today", 29}, {"claimed", {27}}, {"online_seconds", 0}});
  t.open();
  // The tiles end at day 28, so on the 29th none can be today or in the future; all but the
  // claimed 27 are missed.
  for (int day = 1; day <= 28; ++day) {
    SCOPED_TRACE(day);
    EXPECT_STREQ(t.state(day), day == 27 ? "claimed" : "missed");
  }
  // Counted from the 29th, day 26 is three days late and still costs gold, while day 25 is four
  // days late and costs gems. Day 28 is one day late, at the higher gold price.
  EXPECT_EQ(t.window->tile(26)->price, std::make_pair(std::string("gold"), 15000));
  EXPECT_EQ(t.window->tile(28)->price, std::make_pair(std::string("gold"), 50000));
  EXPECT_EQ(t.window->tile(25)->price, std::make_pair(std::string("gems"), 30));
}

TEST(CheckinWindow, ClockRunsAtMost75SecondsAheadAndPingsEvery8Seconds) {
  CheckinHost t({{"today", 3}, {"online_seconds", 4500}});
  CheckinWindow* w = t.open();
  EXPECT_EQ(w->clock()->text(), "Online today  75:00");
  // 200 s pass, but the shown time stops at 4500 + 75 = 4575 s, which is 76:15. Ping answers
  // repeat 4500, so they do not lift that limit.
  t.f.h.advance(200);
  t.f.h.frame();
  EXPECT_EQ(w->clock()->text(), "Online today  76:15") << "never more than 75 s past the last count";

  // The backend's count lags behind: the countdown stands at zero and pings once per 8 s.
  CheckinHost lag({{"today", 3}, {"online_seconds", 290}});
  // Pings now fail, so the count stays at the 290 s of the first fetch and the tier cannot become
  // claimable.
  lag.f.net.server.on("POST", rpc("checkin_ping"), sb::raised("later"));
  CheckinWindow* l = lag.open();
  // Pings sent while the window was opening are subtracted, so the limits below cover the 20 s of
  // the loop alone.
  const size_t pings_before = lag.f.net.requests_to(rpc("checkin_ping")).size();
  // 20 s hold two full 8 s intervals and a part of a third, hence at most 3 pings. The small steps
  // give the window 40 chances to ping, so a missing interval check would show clearly.
  for (int i = 0; i < 40; ++i) lag.f.h.advance(0.5);  // 20 s past the tier
  lag.f.net.settle();
  const size_t pings = lag.f.net.requests_to(rpc("checkin_ping")).size() - pings_before;
  EXPECT_GE(pings, 1u);
  EXPECT_LE(pings, 3u) << "at most one ping per 8 s";
  EXPECT_EQ(l->tier_button(1)->text(), "in 0:00");
}

TEST(CheckinWindow, AClaimNamesTheAnswersItemsInTheAnswersOrder) {
  const json state = {{"today", 10}, {"hero", "mira"}, {"claimed", {9}}, {"online_seconds", 0}};
  CheckinHost t(state);
  json after = state;
  after["claimed"] = {9, 10};
  // The answer is raw text to fix the order of its keys: torlite comes before enchant_stone. The
  // message has to follow it; sorted by id, Divezi (enchant_stone) would come first.
  t.f.net.server.on("POST", rpc("claim_checkin"),
                    FakeReply::text(200, R"({"state":)" + after.dump() + R"(,"rewards":{"items":{"torlite":2,"enchant_stone":1}}})",
                                    "application/json"));
  CheckinWindow* w = t.open();
  ASSERT_TRUE(t.f.click(w->tile(10)));
  ASSERT_TRUE(t.f.run_until([&] { return t.claimed == 1; }));
  EXPECT_EQ(w->message()->text(), "Check-in day 10: Torlite +2, Divezi +1");
}

TEST(CheckinWindow, DayActionsAndClaims) {
  const json state = {{"today", 10}, {"hero", "mira"}, {"claimed", {9}}, {"online_seconds", 0}};
  CheckinHost t(state);
  json after = state;
  after["claimed"] = {9, 10};
  t.f.net.server.on("POST", rpc("claim_checkin"),
                    FakeReply::json(200, {{"state", after}, {"rewards", {{"gold", 15000}, {"items", {{"enchant_stone", 8}}}}}}));
  CheckinWindow* w = t.open();
  // Clicks on a future day and on a claimed day are answered on the message line alone; the
  // request list below confirms that nothing was sent.
  ASSERT_TRUE(t.f.click(w->tile(20)));
  EXPECT_EQ(w->message()->text(), "Day 20 opens on the 20 of this month.");
  ASSERT_TRUE(t.f.click(w->tile(9)));
  EXPECT_EQ(w->message()->text(), "Day 9 is already claimed.");
  EXPECT_TRUE(t.f.net.requests_to(rpc("claim_checkin")).empty());

  ASSERT_TRUE(t.f.click(w->tile(10)));
  EXPECT_EQ(w->confirm(), nullptr) << "today's tile claims without a question";
  ASSERT_TRUE(t.f.run_until([&] { return t.claimed == 1; }));
  EXPECT_EQ(t.f.net.requests_to(rpc("claim_checkin")).front().json_body()["p_day"], 10);
  EXPECT_EQ(w->message()->text(), "Check-in day 10: Gold +15000, Divezi +8");
  // The text on the message line also goes to the system log, so both must stay the same.
  EXPECT_EQ(t.f.net.backend().system_log.back()["body"], "Check-in day 10: Gold +15000, Divezi +8");
  // The tile changes because the claim's answer carries a new state, in which day 10 is claimed.
  EXPECT_STREQ(t.state(10), "claimed");

  // A missed day asks first; Escape closes the question, then the window.
  ASSERT_TRUE(t.f.click(w->tile(4)));
  ASSERT_NE(w->confirm(), nullptr);
  EXPECT_EQ(w->confirm()->find_child<ui::Label>("Question")->text(), "Check in day 4 late for 30 diamonds?");
  t.f.h.key(engine::keys::ESCAPE);
  t.f.h.frame();
  EXPECT_EQ(w->confirm(), nullptr);
  EXPECT_EQ(t.closed, 0);
  // Still the one request of day 10: closing the question with Escape claims nothing.
  EXPECT_EQ(t.f.net.requests_to(rpc("claim_checkin")).size(), 1u);
  t.f.h.key(engine::keys::ESCAPE);
  t.f.h.frame();
  EXPECT_EQ(t.closed, 1);
}

TEST(CheckinWindow, FailedClaimShowsTheReasonInRedAndOneClaimRunsAtATime) {
  CheckinHost t({{"today", 10}, {"claimed", json::array()}, {"online_seconds", 0}});
  // The gate holds back the answer, so the first claim is still running when the next two calls
  // arrive. Without it the first could finish early and the test would prove nothing about
  // overlap.
  auto gate = std::make_shared<test::Gate>();
  t.f.net.server.on("POST", rpc("claim_checkin"), sb::raised("not enough gold").held_by(gate));
  CheckinWindow* w = t.open();
  // Called directly, this skips the question that a click on a missed day would raise.
  w->_claim_day(8);
  w->_claim_day(10);
  w->_on_day(10);
  ASSERT_TRUE(gate->wait_held());
  gate->open();
  ASSERT_TRUE(t.f.run_until([&] { return !w->busy(); }));
  EXPECT_EQ(t.f.net.requests_to(rpc("claim_checkin")).size(), 1u);
  // The backend's reason is shown as a sentence, with a capital letter and a full stop.
  EXPECT_EQ(w->message()->text(), "Not enough gold.");
  EXPECT_EQ(w->message()->font_color(), CheckinWindow::ERROR_TEXT);
  EXPECT_EQ(t.claimed, 0);
}

TEST(CheckinWindow, UnknownHeroOfTheMonthIsNamedAndGetsNoPortrait) {
  // This id matches no known hero. Tile 7, a shard day, then has no portrait, while the hero line
  // still appears with its label.
  CheckinHost t({{"today", 2}, {"hero", "../../secret_hero"}, {"online_seconds", 0}});
  CheckinWindow* w = t.open();
  EXPECT_FALSE(w->tile(7)->has_portrait());
  EXPECT_NE(w->hero_line()->text().find("Hero of the month: "), std::string::npos);
  CheckinHost known({{"today", 2}, {"hero", "mira"}, {"online_seconds", 0}});
  CheckinWindow* k = known.open();
  EXPECT_EQ(k->tile(7)->tooltip_text(), "Day 7:  Mira Shard x5");
}

TEST(CheckinWindow, TheThaiHeroLineCountsFiftyShards) {
  CheckinHost t({{"today", 2}, {"hero", "mira"}, {"online_seconds", 0}});
  test::LangScope th("th");  // after the fixture, which sets its own language
  CheckinWindow* w = t.open();
  // The hero's name is taken from the backend's own label, so the test checks the wording around
  // it and does not depend on how the name is written in Thai.
  EXPECT_EQ(w->hero_line()->text(), "ฮีโร่ประจำเดือน: " + t.f.net.backend().hero_label("mira") + "  (เศษ 50 ชิ้น = ได้ฮีโร่)");
}

TEST(CheckinWindow, SignedOutShowsTheHintAndFetchesNothing) {
  CheckinHost t(json::object(), false);
  CheckinWindow* w = t.open();
  EXPECT_EQ(w->message()->text(), "Sign in to use the check-in.");
  EXPECT_EQ(w->tile(1), nullptr);
  EXPECT_TRUE(t.f.net.requests_to(rpc("get_checkin")).empty());
  // Closing has to work without a loaded state as well, so the closed signal is expected here too.
  w->dialog()->close_button()->pressed.emit();
  EXPECT_EQ(t.closed, 1);
}

}  // namespace
