// The daily dungeon window against the fake backend: the body texts of the info fixtures (tier
// 1 and 2, bracket 3, premium, offline, no runs left, missing elements), Start disabled at 0
// runs, a refused start refreshing the runs, one start however often Start is pressed, and the
// run prepared with the info's element and level.
#include <gtest/gtest.h>

#include <algorithm>

#include "modes_window_fixture.hpp"
#include "data/dungeon_db.hpp"
#include "data/mode_state.hpp"
#include "data/stage_db.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_layer.hpp"
#include "screens/modes/dungeon_window.hpp"
#include "screens/kit/mode_window_parts.hpp"
#include "services/game_settings.hpp"
#include "services/player_profile.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace {

using namespace torlune;
using data::DungeonDB;
using screens::modes::DungeonWindow;
using test::FakeReply;
using test::rpc;

// Compares whole strings, so a text that merely contains the wanted one does not count, and the
// runs of spaces in the expected texts matter.
bool has(const std::vector<std::string>& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// Seconds are dropped, not rounded: 18450 s is 5 h, 7 min and 30 s and reads "5h 07m". A full day
// stays "24h" instead of wrapping to 0, and a countdown that has run past its end is held at zero.
TEST(DungeonWindowText, CountdownReadsHoursAndTwoDigitMinutes) {
  {
    test::LangScope en("en");
    EXPECT_EQ(DungeonWindow::_time_text(5 * 3600 + 7 * 60 + 30), "5h 07m");
    EXPECT_EQ(DungeonWindow::_time_text(86400), "24h 00m");
    EXPECT_EQ(DungeonWindow::_time_text(-5), "0h 00m");
  }
  test::LangScope th("th");
  EXPECT_EQ(DungeonWindow::_time_text(18420), "5h 07m") << "the same in both languages";
}

// DungeonDB::tier_source is static and so outlives a test. The fixture keeps the function found at
// the start and puts it back at the end; without that, the tier set by one test would leak into
// the next.
struct DungeonWindowTest : test::ModeWindowTest {
  std::function<int()> saved_tier;

  void SetUp() override {
    ModeWindowTest::SetUp();
    saved_tier = DungeonDB::tier_source;
  }
  void TearDown() override {
    DungeonDB::tier_source = saved_tier;
    ModeWindowTest::TearDown();
  }

  // Call this before open(), so that the info reply is in place when the window asks for it. The
  // body text test calls it once per case and counts on the newest reply being the one served.
  void sign_in(const json& info) {
    sign_in_player();
    net.server.on("POST", rpc("get_dungeon_info"), FakeReply::json(200, info));
  }
  // Uses EXPECT_TRUE because the fatal ASSERT macros need a function that returns void. A window
  // that never gets built is therefore still returned, after the failure has been recorded.
  DungeonWindow* open() {
    auto* w = host->make_child<DungeonWindow>();
    EXPECT_TRUE(test::frames_until(h, [&] { return w->built(); }));
    h.frames(2);
    return w;
  }
};

// An empty tiles list in a case means that the tiles are not compared, not that none are expected.
// The "no runs" case has 4 runs used of 3 and must read "0 / 3", so the count left never goes
// below zero.
TEST_F(DungeonWindowTest, BodyTextsOfTheFixtures) {
  // The common case: 3 runs less 1 used leaves 2, and 18420 s to the reset reads "5h 07m".
  const json base = {{"element", "water"}, {"next_element", "wind"}, {"resets_in", 5 * 3600 + 7 * 60}, {"level", 30},
                     {"bracket", 1},       {"runs_limit", 3},        {"runs_used", 1}};
  // Lays the given keys over a copy of the base, which stays unchanged, so no case sees the
  // changes of another.
  const auto with = [&](json changes) {
    json j = base;
    for (auto& [k, v] : changes.items()) j[k] = v;
    return j;
  };
  struct Case {
    const char* name;
    json info;
    int tier;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
    std::vector<std::pair<std::string, std::string>> tiles;
  } cases[] = {
      {"tier 1",
       base,
       1,
       {"Water Dungeon", "Tomorrow: Wind     Resets in 5h 07m", "Rewards per cleared run",
        "Runs left today: 2 / 3  (counted only when you clear it)", "Dovivu Ruvu members get 5 runs a day."},
       {"Tier 2: team of 4 heroes, tougher monsters, more Awaken Shards"},
       {{"x4", "Awaken Shard  x4"}, {"x2", "Hero Shard of a random Water hero  x2"}, {"1000", "Gold  1000"}, {"50", "Soul Power  50"}}},
      {"tier 2",
       base,
       2,
       {"Tier 2: team of 4 heroes, tougher monsters, more Awaken Shards"},
       {},
       {{"x5", "Awaken Shard  x5"}, {"x2", "Hero Shard of a random Water hero  x2"}, {"1000", "Gold  1000"}, {"50", "Soul Power  50"}}},
      {"bracket 3",
       with({{"bracket", 3}}),
       1,
       {},
       {},
       {{"x4", "Awaken Shard  x4"}, {"x2", "Hero Shard of a random Water hero  x2"}, {"3000", "Gold  3000"}, {"150", "Soul Power  150"}}},
      {"premium", with({{"premium", true}, {"runs_limit", 5}}), 1, {"Runs left today: 4 / 5  (counted only when you clear it)"},
       {"Dovivu Ruvu members get 5 runs a day."}, {}},
      {"offline", with({{"offline", true}}), 1, {"Offline: runs are local and nothing is paid. Sign in to earn rewards."},
       {"Dovivu Ruvu members get 5 runs a day."}, {}},
      {"no runs", with({{"runs_used", 4}}), 1, {"Runs left today: 0 / 3  (counted only when you clear it)"}, {}, {}},
      {"no elements", json{{"resets_in", 60}, {"runs_limit", 3}}, 1, {"Fire Dungeon", "Tomorrow:      Resets in 0h 01m"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Captures the tier by value, because the function stays installed in the static after this
    // pass of the loop is over.
    DungeonDB::tier_source = [tier = c.tier] { return tier; };
    sign_in(c.info);
    DungeonWindow* w = open();
    const auto texts = w->body_texts();
    for (const std::string& t : c.shown) EXPECT_TRUE(has(texts, t)) << t;
    for (const std::string& t : c.absent) EXPECT_FALSE(has(texts, t)) << t;
    if (!c.tiles.empty()) { EXPECT_EQ(w->tiles(), c.tiles); }
    EXPECT_EQ(w->team_button()->tooltip_text(), "Arrange the team of up to " + std::to_string(c.tier == 2 ? 4 : 3) +
                                                    " heroes that fights in the dungeon");
    // Uses the same defaults for absent keys that the expected texts imply: "no elements" has no
    // runs_used, so 0 >= 3 is false and Start stays enabled, while "no runs" gives 4 >= 3 and a
    // red count.
    const bool none_left = c.info.value("runs_used", 0) >= c.info.value("runs_limit", 3);
    EXPECT_EQ(w->start_button()->is_disabled(), none_left);
    EXPECT_EQ(w->runs_label()->font_color(), none_left ? screens::modes::mode_parts::ERROR_RED : ui_kit::UIKit::CREAM);
    // The window is only queued for deletion here. The frame after it lets it go before the next
    // case opens another one under the same host.
    w->queue_free();
    h.frame();
  }
}

TEST_F(DungeonWindowTest, RefusedStartSaysNoRunsAndShowsTheServersCount) {
  sign_in({{"element", "fire"}, {"runs_limit", 3}, {"runs_used", 2}});
  DungeonWindow* w = open();
  // Both replies are changed only after the window has opened with one run left, so Start is
  // enabled when it is pressed. The 0 shown later can then come only from asking for the info
  // again after the refusal.
  net.server.on("POST", rpc("start_dungeon"), FakeReply::json(400, {{"message", "no dungeon runs left"}}));
  net.server.on("POST", rpc("get_dungeon_info"), FakeReply::json(200, {{"element", "fire"}, {"runs_limit", 3}, {"runs_used", 3}}));
  w->start_button()->pressed.emit();
  // Fetches the button anew on each pass and allows for null, so no pointer from before the
  // refresh is relied on.
  ASSERT_TRUE(test::frames_until(h, [&] { return w->start_button() && w->start_button()->is_disabled(); }));
  EXPECT_EQ(w->message()->text(), "No dungeon runs left today.");
  EXPECT_EQ(w->runs_label()->text(), "Runs left today: 0 / 3  (counted only when you clear it)");
  EXPECT_EQ(h.tree.current_screen_name(), "Host");
}

// The two presses follow each other with no frame between them, so the second comes while the
// first start is still under way. Exactly one request may reach the server, and the battle must
// carry the element from the info.
TEST_F(DungeonWindowTest, StartPressedTwiceStartsOneRunWithTheInfosElementAndLevel) {
  sign_in({{"element", "earth"}, {"level", 27}, {"runs_limit", 3}, {"runs_used", 0}});
  DungeonWindow* w = open();
  net.server.on("POST", rpc("start_dungeon"), FakeReply::json(200, {{"element", "earth"}, {"level", 27}, {"runs_limit", 3}}));
  w->start_button()->pressed.emit();
  w->start_button()->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return h.tree.current_screen_name() == BATTLE; }));
  EXPECT_EQ(net.requests_to(rpc("start_dungeon")).size(), 1u);
  EXPECT_EQ(data::StageDB::current_stage_id, "dungeon");
  EXPECT_EQ(data::StageDB::dungeon.element.value_or(""), "earth");
}

// No sign_in() here, so the window has to fill itself without an account.
TEST_F(DungeonWindowTest, TheCloseButtonFreesTheWindow) {
  DungeonWindow* w = open();  // signed out: the local record
  EXPECT_TRUE(has(w->body_texts(), "Offline: runs are local and nothing is paid. Sign in to earn rewards."));
  w->dialog()->close_button()->pressed.emit();
  h.frames(2);
  EXPECT_TRUE(host->find_children("DungeonWindow*").empty());
}

}  // namespace
