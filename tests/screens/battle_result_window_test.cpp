// The result window itself: what each configuration shows (title, heading band, view, buttons
// and their events), the stars and their real-time reveal, the message line, Esc, the shade.
#include <gtest/gtest.h>

#include "engine/input_event.hpp"
#include "result_fixture.hpp"
#include "screens/kit/results/result_art.hpp"

namespace {

using namespace torlune;
using screens::BattleResultWindow;
using test::ResultTest;

// Dealt rises with the index and the MVP flag sits on the first row, so rows(3) deals 100, 200 and
// 300 with the MVP on the lowest. All rows share one hero_id.
std::vector<json> rows(int n, bool monster = false) {
  std::vector<json> out;
  for (int i = 0; i < n; ++i) {
    json r = {{"hero_id", monster ? "rift_imp" : "aiden"}, {"dealt", 100 * (i + 1)}, {"taken", 10}, {"healed", 0},
              {"mvp", i == 0}};
    // Only monster rows carry these two keys; hero rows leave them out altogether.
    if (monster) {
      r["monster"] = true;
      r["name"] = "Rift Imp";
    }
    out.push_back(r);
  }
  return out;
}

// The cases fill this struct by position, so a field added in the middle shifts every value after
// it.
struct Config {
  const char* what;
  std::function<void(BattleResultWindow&)> fill;
  const char* title;
  // Picks which green value the title colour is compared with; it is given apart from the title
  // because "ARENA" alone does not tell a win from a loss.
  bool title_won_colour;
  bool big_head;
  const char* view;
  std::vector<std::pair<std::string, bool>> buttons;  // text, primary
  std::vector<std::string> events;                    // what each button emits
};

using ResultWindow = ResultTest;

TEST_F(ResultWindow, EachConfigurationShowsItsTitleBandViewAndButtons) {
  const Config cases[] = {
      {"story win with a next stage",
       [](BattleResultWindow& w) {
         w.won = true;
         w.stars = 3;
         w.next_stage_id = "11-4";
         w.field_meter = true;
         w.meter_rows = rows(3);
         w.meter_rows_enemy = rows(2, true);
       },
       "VICTORY", true, false, "field",
       {{"Next stage  1-4", true}, {"Retry", false}, {"Stage map", false}},
       {"next", "retry", "map"}},
      {"story win on a chapter's last stage",
       [](BattleResultWindow& w) { w.stars = 2; },
       "VICTORY", true, false, "rewards",
       {{"Retry", true}, {"Stage map", false}},
       {"retry", "map"}},
      {"story defeat keeps no next stage",
       [](BattleResultWindow& w) {
         // The next stage id is set on purpose: a defeat must ignore it, leaving Retry as the
         // primary button.
         w.won = false;
         w.next_stage_id = "1-5";
       },
       "DEFEAT", false, false, "rewards",
       {{"Retry", true}, {"Stage map", false}},
       {"retry", "map"}},
      {"empty summary",
       [](BattleResultWindow& w) { w.summary = true; },
       "", true, false, "rewards",
       {{"Stage map", true}},
       {"map"}},
      {"tower floor with a next floor",
       [](BattleResultWindow& w) {
         w.summary = true;
         w.summary_title = "FLOOR 4 CLEARED";
         // In a summary the next button comes from this text, with no next_stage_id needed.
         w.next_text = "Next floor";
         // This only relabels the last button, which still emits map.
         w.back_text = "Back";
         w.field_meter = true;
         w.meter_rows = rows(2);
       },
       "FLOOR 4 CLEARED", true, false, "field",
       {{"Next floor", true}, {"Back", false}},
       {"next", "map"}},
      {"arena with rows",
       [](BattleResultWindow& w) {
         w.summary = true;
         w.won = false;
         // With rows for both teams the title shrinks to "ARENA" and the big heading appears. The
         // rowless arena case below keeps its whole summary title and has no big heading.
         w.summary_title = "ARENA DEFEAT";
         w.back_text = "Back";
         w.meter_rows = rows(3);
         // Rows on both sides without field_meter give the "split" view; rows on one side alone
         // give "single", and field_meter gives "field" in either case.
         w.meter_rows_enemy = rows(3);
       },
       "ARENA", false, true, "split",
       {{"Back", true}},
       {"map"}},
      {"arena without rows",
       [](BattleResultWindow& w) {
         w.summary = true;
         w.summary_title = "ARENA VICTORY";
         w.back_text = "Back";
       },
       "ARENA VICTORY", true, false, "rewards",
       {{"Back", true}},
       {"map"}},
      {"single-team meter",
       [](BattleResultWindow& w) { w.meter_rows = rows(2); },
       "VICTORY", true, false, "single",
       {{"Retry", true}, {"Stage map", false}},
       {"retry", "map"}},
      {"practice",
       [](BattleResultWindow& w) {
         w.summary = true;
         w.summary_title = "PRACTICE";
         // With no meter rows the view would be "rewards", as in the empty summary; hiding the
         // rewards turns it into "mascot".
         w.hide_rewards = true;
         w.back_text = "Stage map";
       },
       "PRACTICE", true, false, "mascot",
       {{"Stage map", true}},
       {"map"}},
  };
  for (const Config& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> heard;
    BattleResultWindow* w = window(c.fill);
    w->next_pressed.connect(w, [&] { heard.push_back("next"); });
    w->retry_pressed.connect(w, [&] { heard.push_back("retry"); });
    w->map_pressed.connect(w, [&] { heard.push_back("map"); });
    EXPECT_EQ(w->title_label()->text(), c.title);
    const engine::Color colour = w->title_label()->font_color();
    EXPECT_NEAR(colour.g, c.title_won_colour ? 0.89f : 0.616f, 1e-3);
    EXPECT_EQ(w->big_head() != nullptr, c.big_head);
    EXPECT_EQ(w->view(), c.view);
    // Fatal on purpose, since the loop below indexes the window's buttons by the expected count.
    ASSERT_EQ(w->buttons().size(), c.buttons.size());
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
      EXPECT_EQ(w->buttons()[i]->text(), c.buttons[i].first);
      EXPECT_EQ(w->buttons()[i]->get_meta("primary"), c.buttons[i].second) << c.buttons[i].first;
      // Emitting the signal directly tests the wiring without pointer input. Buttons fire from
      // first to last, so the heard list must match in order as well as content.
      w->buttons()[i]->pressed.emit();
    }
    EXPECT_EQ(heard, c.events);
    // The map button is the tutorial's; the panel only on a story victory.
    for (auto* b : w->buttons()) EXPECT_EQ(b->is_in_group(BattleResultWindow::TUT_MAP), b == w->buttons().back());
    // The single-team case counts as a story victory too, because it leaves both won and summary
    // at their defaults.
    EXPECT_EQ(w->panel()->is_in_group(BattleResultWindow::TUT_PANEL), w->won && !w->summary);
    // The window goes before the next case starts, as its handlers hold a reference to this pass's
    // heard list.
    host->remove_child(w).reset();
  }
}

TEST_F(ResultWindow, StarsAreClampedAndOnlyAVictoryShowsThem) {
  struct Case {
    int stars;
    bool won;
    int shown;
    int earned;
  } cases[] = {{5, true, 3, 3}, {2, true, 3, 2}, {0, true, 3, 0}, {-1, true, 3, 0}, {3, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stars);
    BattleResultWindow* w = window([&](BattleResultWindow& r) {
      r.stars = c.stars;
      r.won = c.won;
    });
    ASSERT_EQ(static_cast<int>(w->star_nodes().size()), c.shown);
    int earned = 0;
    // The cast is unchecked, so it relies on every star node being a ResultStar.
    for (auto* s : w->star_nodes()) earned += static_cast<screens::ResultStar*>(s)->earned() ? 1 : 0;
    EXPECT_EQ(earned, c.earned);
    host->remove_child(w).reset();
  }
}

TEST_F(ResultWindow, StarsGrowInOnRealTimeWhateverTheBattleSpeed) {
  h.tree.set_time_scale(4.0);
  BattleResultWindow* w = window([](BattleResultWindow& r) { r.stars = 2; });
  h.tree.set_time_scale(4.0);  // a game-time reveal would be over four times sooner
  const auto& stars = w->star_nodes();
  EXPECT_FLOAT_EQ(stars[0]->scale().x, 0.0f);
  EXPECT_FLOAT_EQ(stars[2]->scale().x, 1.0f) << "an unearned star shows at once";
  h.advance(0.3);
  // On game time 0.3 s would count as 1.2 s, well past star 0's end at 0.53 s, and this would
  // fail.
  EXPECT_LT(stars[0]->scale().x, 1.0f);
  EXPECT_FLOAT_EQ(stars[1]->scale().x, 0.0f);
  h.advance(0.3);  // 0.6 s: star 0 done (0.25 + 0.28), star 1 still growing (0.47 + 0.28)
  EXPECT_FLOAT_EQ(stars[0]->scale().x, 1.0f);
  EXPECT_GT(stars[1]->scale().x, 0.0f);
  // Now 0.9 s in, past star 1's end at 0.75 s.
  h.advance(0.3);
  EXPECT_FLOAT_EQ(stars[1]->scale().x, 1.0f);
}

TEST_F(ResultWindow, ASecondMessageIsHeldAFullThreeSecondsOnRealTime) {
  BattleResultWindow* w = window([](BattleResultWindow&) {});
  h.tree.set_time_scale(4.0);
  w->say("not enough stamina");
  h.advance(2.0);
  // Sent 2 s into the first message's hold, so a leftover timer from that one would start the fade
  // after 1 s more.
  w->say("stage locked");
  EXPECT_EQ(w->message_label()->text(), "stage locked");
  h.advance(2.9);
  EXPECT_FLOAT_EQ(w->message_label()->modulate().a, 1.0f);
  // 3.25 s after the second message, so the hold is over and the fade must be partway; by 3.55 s
  // it must have finished.
  h.advance(0.35);
  const float fading = w->message_label()->modulate().a;
  EXPECT_GT(fading, 0.0f);
  EXPECT_LT(fading, 1.0f);
  h.advance(0.3);
  EXPECT_FLOAT_EQ(w->message_label()->modulate().a, 0.0f);
  EXPECT_TRUE(w->message_label()->is_visible()) << "the line stays in place, transparent";
}

TEST_F(ResultWindow, EscEmitsMapOncePerPressAndTheShadeSwallowsClicks) {
  int maps = 0;
  int behind = 0;
  // Added to the host before the window and placed under the point clicked below, so a click that
  // got through the shade would be counted.
  auto* under = host->make_child<ui::Button>("Behind", "Behind");
  under->set_position({0, 0});
  under->set_size({120, 60});
  under->pressed.connect(under, [&] { ++behind; });
  BattleResultWindow* w = window([](BattleResultWindow&) {});
  w->map_pressed.connect(w, [&] { ++maps; });
  h.key(engine::keys::ESCAPE);
  // A held key's repeat and the release after it must not count, so one full press gives one map
  // event.
  h.key(engine::keys::ESCAPE, engine::mods::NONE, true, /*echo=*/true);
  h.key(engine::keys::ESCAPE, engine::mods::NONE, false);
  EXPECT_EQ(maps, 1);
  // A second full press emits again, so the window does not stop listening after the first.
  h.tap_key(engine::keys::ESCAPE);
  EXPECT_EQ(maps, 2);
  h.click({20, 20});
  EXPECT_EQ(behind, 0);
  // Clicking the shade does not act as a way back to the map either.
  EXPECT_EQ(maps, 2);
}

}  // namespace
