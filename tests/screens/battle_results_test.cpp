// The end of a fight as the battle interface runs it: each mode's result texts and buttons, the
// stage and floor starts (one at a time, refusals said on the window), leaving per mode, the
// leave dialog, Esc and the defeat shortcuts.
#include <gtest/gtest.h>

#include "backend/backend.hpp"
#include "backend/reply.hpp"
#include "result_fixture.hpp"
#include "screens/battle_view/battle_leave.hpp"
#include "screens/battle_view/route_stand_ins.hpp"

namespace {

using namespace torlune;
using data::StageDB;
using screens::BattleResults;
using screens::BattleResultWindow;
using test::ResultTest;

// Presses the real buttons of a BattleResults child and compares window texts, screen names and
// the static battle state. The two server starts are replaced by callbacks that log their argument
// and wait on a Reply the test holds, so a start stays under way until the test completes it. A
// typical test shows a result, runs a frame so the window is built, emits a press, completes the
// reply and runs another frame before reading the screen. Stage, tower, arena and repeat-run state
// is static, so table rows arrange it themselves and remove their window before the next row.
template <class T>
engine::TaskOf<T> answer_of(backend::Reply<T> reply) {
  // The reply is a by-value parameter, so the coroutine frame keeps its own handle. Tests complete
  // the fixture's member after the call and this wait still ends, which works because copies of a
  // Reply share one answer.
  co_return co_await reply;
}

class BattleResultsTest : public ResultTest {
 protected:
  void SetUp() override {
    ResultTest::SetUp();
    results = host->make_child<BattleResults>();
    results->on_result_opened = [this] { ++opened; };
    results->show_info = [this](const std::string& t) { info = t; };
    // The id is logged before any answer exists, so `begun` lists the requests made and not the
    // starts that were granted.
    results->begin_stage = [this](std::string id) {
      begun.push_back(id);
      return answer_of(begin_answer);
    };
    results->start_floor = [this](int floor) {
      floors.push_back(floor);
      return answer_of(floor_answer);
    };
    h.frame();
  }
  BattleResultWindow* win() { return results->result_window(); }
  // Finds a button by its exact text, double spaces included, and gives null when none matches;
  // tests use that null to show that a button is absent. A window must be open, because win() is
  // dereferenced unchecked.
  ui::Button* button(const std::string& text) {
    for (auto* b : win()->buttons())
      if (b->text() == text) return b;
    return nullptr;
  }
  std::string screen_after_frame() {
    h.frame();
    return h.tree.current_screen_name();
  }

  BattleResults* results = nullptr;
  int opened = 0;
  std::string info;
  std::vector<std::string> begun;
  std::vector<int> floors;
  // Copied into the task at the press and completed later by the test. A test that presses again
  // after an answer must first assign a fresh Reply, or the second start would receive the answer
  // already given.
  backend::Reply<data::BeginResult> begin_answer;
  backend::Reply<data::ModeStart> floor_answer;
};

TEST_F(BattleResultsTest, EveryResultStartsAtSpeedOneAndIsHeldAsTheWindow) {
  // Raised to 4x first, so the 1.0 read below can only come from showing the result.
  h.tree.set_time_scale(4.0);
  results->setup_stage_buttons("1-5");
  results->show_battle_result(true, json::object(), 3, {}, {});
  EXPECT_EQ(opened, 1);
  EXPECT_DOUBLE_EQ(h.tree.time_scale(), 1.0);
  ASSERT_NE(win(), nullptr);
  h.frame();
  EXPECT_TRUE(win()->is_built());
  EXPECT_EQ(win()->get_parent(), host) << "the window lies in MainControl";
  EXPECT_NE(button("Next stage  1-5"), nullptr);
}

TEST_F(BattleResultsTest, NextPressedTwiceStartsTheStageOnce) {
  data::StageDB::current_stage_id = "1-4";
  results->setup_stage_buttons("1-5");
  results->show_battle_result(true, json::object(), 3, {}, {});
  h.frame();
  button("Next stage  1-5")->pressed.emit();
  button("Next stage  1-5")->pressed.emit();
  button("Retry")->pressed.emit();
  EXPECT_EQ(begun, (std::vector<std::string>{"1-5"}));
  EXPECT_TRUE(results->loading_stage());
  // Raised again while the start is still waiting. Opening the window has already put the speed to
  // 1.0, so the 1.0 checked below has to come from the accepted start.
  h.tree.set_time_scale(2.0);
  begin_answer.complete({true, ""});
  EXPECT_EQ(screen_after_frame(), battle::BattlePrototype::SCENE_NAME);
  EXPECT_EQ(StageDB::current_stage_id, "1-5");
  EXPECT_DOUBLE_EQ(h.tree.time_scale(), 1.0);
}

TEST_F(BattleResultsTest, ARefusedStartIsSaidOnTheWindowAndMayBePressedAgain) {
  data::StageDB::current_stage_id = "1-4";
  results->show_battle_result(false, json::object(), 0, {}, {});
  h.frame();
  button("Retry")->pressed.emit();
  begin_answer.complete({false, "not enough stamina"});
  h.frame();
  EXPECT_EQ(win()->message_label()->text(), backend::Backend::friendly_error("not enough stamina"));
  // The stage id changes only when the start is accepted. After a refusal it is still "1-4", and
  // that is the id the second Retry asks for.
  EXPECT_EQ(StageDB::current_stage_id, "1-4");
  EXPECT_FALSE(results->loading_stage());
  begin_answer = {};
  button("Retry")->pressed.emit();
  EXPECT_EQ(begun, (std::vector<std::string>{"1-4", "1-4"}));
}

TEST_F(BattleResultsTest, WithoutAWindowARefusalGoesToTheInfoLine) {
  // Starts the loading task directly, since there is no button to press without a window. No
  // result was shown in this test, so the refusal has to reach show_info instead of a message
  // label.
  engine::start(results, results->_load_stage("2-1"));
  begin_answer.complete({false, "stage locked"});
  h.frame();
  EXPECT_EQ(info, backend::Backend::friendly_error("stage locked"));
}

TEST_F(BattleResultsTest, NextFloorSharesTheUnderWayMarkAndSaysARefusalUnchanged) {
  StageDB::current_stage_id = "dungeon";
  StageDB::dungeon.tower = true;
  results->show_tower_result(true, {{"first", true}}, 4, {}, {});
  h.frame();
  ASSERT_NE(button("Next floor"), nullptr);
  button("Next floor")->pressed.emit();
  button("Next floor")->pressed.emit();
  // The result is for floor 4, so Next floor asks for 4 + 1 = 5. The second press came before any
  // answer and adds nothing.
  EXPECT_EQ(floors, (std::vector<int>{5}));
  floor_answer.complete({false, "bad floor"});
  h.frame();
  EXPECT_EQ(win()->message_label()->text(), "bad floor");
  floor_answer = {};
  button("Next floor")->pressed.emit();
  floor_answer.complete({true, ""});
  EXPECT_EQ(screen_after_frame(), battle::BattlePrototype::SCENE_NAME);
  EXPECT_EQ(StageDB::dungeon.tower_floor.value_or(0), 5);
  EXPECT_EQ(floors, (std::vector<int>{5, 5}));
}

TEST_F(BattleResultsTest, ModeResultsWriteTheirTitlesLinesAndButtons) {
  // `show` opens the result, `line` is the whole summary text and `buttons` must match in order
  // and number. In the arena rows attempts_left of -1 and a missing attempts_left both drop the
  // attempts part, and a change of 0 is written as +0.
  struct Case {
    const char* what;
    std::function<void(BattleResults&)> show;
    const char* title;
    const char* line;
    std::vector<std::string> buttons;
  } cases[] = {
      {"tower first clear", [](BattleResults& r) { r.show_tower_result(true, {{"first", true}}, 4, {}, {}); },
       "FLOOR 4 CLEARED", "Tower  Floor 4     First clear this week: rewards paid", {"Next floor", "Back"}},
      {"tower already cleared", [](BattleResults& r) { r.show_tower_result(true, {{"first", false}}, 4, {}, {}); },
       "FLOOR 4 CLEARED", "Tower  Floor 4     Already cleared this week: no rewards", {"Next floor", "Back"}},
      {"tower top floor", [](BattleResults& r) { r.show_tower_result(true, json::object(), 60, {}, {}); },
       "FLOOR 60 CLEARED", "Tower  Floor 4", {"Back"}},
      {"tower record failed", [](BattleResults& r) { r.show_tower_result(true, {{"error", "Too fast"}}, 4, {}, {}); },
       "FLOOR 4 CLEARED", "Tower  Floor 4     Too fast", {"Back"}},
      {"tower lost", [](BattleResults& r) { r.show_tower_result(false, json::object(), 4, {}, {}); },
       "FLOOR 4 FAILED", "Tower  Floor 4", {"Back"}},
      {"world boss rank 0",
       [](BattleResults& r) {
         // Rank 0 is written as a dash, and damage and best get thousands separators: 1234567
         // becomes 1,234,567.
         r.show_world_boss_result({{"best", 2500000}, {"rank", 0}, {"is_best", true}, {"daily", {{"gold", 300}}}}, 1234567, {}, {});
       },
       "WORLD BOSS", "Damage 1,234,567   •   Best 2,500,000   NEW BEST!   •   Rank -", {"Back"}},
      {"world boss refused",
       [](BattleResults& r) { r.show_world_boss_result({{"error", "The boss is resting"}}, 10, {}, {}); },
       "WORLD BOSS", "The score could not be saved: The boss is resting", {"Back"}},
      {"arena online",
       [](BattleResults& r) { r.show_arena_result(true, {{"rating", 1015}, {"change", 15}, {"attempts_left", 4}}, {}, {}); },
       "ARENA VICTORY", "Rating 1015 (+15)     Attempts left today: 4", {"Back"}},
      {"arena offline",
       [](BattleResults& r) { r.show_arena_result(false, {{"rating", 992}, {"change", -8}, {"attempts_left", -1}}, {}, {}); },
       "ARENA DEFEAT", "Rating 992 (-8)", {"Back"}},
      {"arena draw in rating",
       [](BattleResults& r) { r.show_arena_result(false, {{"rating", 992}, {"change", 0}}, {}, {}); },
       "ARENA DEFEAT", "Rating 992 (+0)", {"Back"}},
      {"repeat run", [](BattleResults& r) { r.show_repeat_summary({{"gold", 50}}, 3, 5, "not enough stamina"); },
       "BATTLES COMPLETE", "Rounds done: 3 / 5   (stopped: not enough stamina)", {"Stage map"}},
      {"practice won", [](BattleResults& r) { r.show_prologue_result(true); }, "PRACTICE COMPLETE",
       "That was practice with Orlu: no stamina used. Now play stage 1-1 for real: the story, stars and rewards await.",
       {"Stage map"}},
  };
  StageDB::current_stage_id = "dungeon";
  // Prepared once for all rows. The title takes its floor from the argument and the summary from
  // this record, which is why the top-floor row expects "FLOOR 60 CLEARED" above "Tower  Floor 4".
  data::TowerDb::prepare(4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.show(*results);
    h.frame();
    EXPECT_EQ(win()->title_label()->text(), c.title);
    ASSERT_NE(win()->summary_label(), nullptr);
    EXPECT_EQ(win()->summary_label()->text(), c.line);
    std::vector<std::string> labels;
    for (auto* b : win()->buttons()) labels.push_back(b->text());
    EXPECT_EQ(labels, c.buttons);
    // Destroys this row's window, so win() in the next row can only mean the one opened there.
    host->remove_child(win()).reset();
  }
}

TEST_F(BattleResultsTest, AFloorNotRecordedIsSaidOnTheWindowJustOpened) {
  data::TowerDb::prepare(12);
  results->show_tower_result(true, {{"error", "Too fast"}}, 12, {}, {});
  // No frame runs between showing and saying: the message label must exist as soon as the window
  // is opened.
  results->say_in_result("The floor was not recorded: Too fast");
  ASSERT_NE(win()->message_label(), nullptr);
  EXPECT_EQ(win()->message_label()->text(), "The floor was not recorded: Too fast");
  EXPECT_EQ(button("Next floor"), nullptr);
}

TEST_F(BattleResultsTest, ADungeonLineCountsTheRunsLeftNeverBelowZero) {
  StageDB::current_stage_id = "dungeon";
  StageDB::dungeon.name = "Fire Dungeon";
  // With 5 runs allowed and 2 used the line says 3. With 3 allowed and 4 used the difference is
  // -1, and the line says 0.
  for (auto [limit, used, left] : {std::tuple{5, 2, 3}, std::tuple{3, 4, 0}}) {
    data::DungeonDB::info.runs_limit = limit;
    data::DungeonDB::info.runs_used = used;
    results->show_dungeon_result(false, json::object(), {}, {});
    h.frame();
    EXPECT_EQ(win()->title_label()->text(), "DUNGEON FAILED");
    EXPECT_EQ(win()->summary_label()->text(), "Fire Dungeon     Runs left today: " + std::to_string(left));
    host->remove_child(win()).reset();
  }
}

TEST_F(BattleResultsTest, LeavingGoesToTheScreenOfTheModeAndResetsItsState) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* screen;
    std::function<void()> check;
  } cases[] = {
      {"arena", [] { data::PvpMatch::arena = true; }, BattleResults::ARENA_PAGE,
       [] { EXPECT_FALSE(data::PvpMatch::arena); }},
      {"tower",
       [] {
         data::TowerDb::prepare(7);
       },
       BattleResults::TOWER_PAGE,
       [] {
         EXPECT_TRUE(StageDB::dungeon.empty());
         EXPECT_EQ(StageDB::current_stage_id, "1-1");
       }},
      {"dungeon",
       [] {
         StageDB::current_stage_id = "dungeon";
         StageDB::dungeon.name = "Water Dungeon";
       },
       BattleResults::LOBBY,
       [] {
         EXPECT_EQ(StageDB::dungeon.name.value_or(""), "Water Dungeon") << "the dungeon record is kept";
         EXPECT_EQ(StageDB::current_stage_id, "1-1");
       }},
      {"world boss",
       [] {
         StageDB::current_stage_id = "dungeon";
         StageDB::dungeon.world_boss = true;
       },
       BattleResults::LOBBY, [] { EXPECT_TRUE(StageDB::dungeon.empty()); }},
      {"story", [] { StageDB::current_stage_id = "2-3"; }, BattleResults::STAGE_MAP,
       [] { EXPECT_EQ(StageDB::current_stage_id, "2-3"); }},
      {"repeat run",
       [] {
         StageDB::current_stage_id = "1-2";
         data::RepeatRun::start("1-2", 5);
       },
       BattleResults::STAGE_MAP, [] { EXPECT_FALSE(data::RepeatRun::active); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the row before left behind. The dungeon row, for one, keeps its dungeon name on
    // leaving, and the world boss row after it expects an empty record.
    reset();
    reset_modes();
    c.arrange();
    h.tree.set_time_scale(4.0);
    results->_leave_battle();
    EXPECT_DOUBLE_EQ(h.tree.time_scale(), 1.0);
    // Runs before the next frame, so the mode's state must be reset inside _leave_battle itself
    // and not by the screen change that follows.
    c.check();
    // The host is not the current screen, so it stays to leave again.
    EXPECT_EQ(screen_after_frame(), c.screen);
  }
}

TEST_F(BattleResultsTest, TheLeaveDialogTogglesAndStaysOverTheWindowsThatKeepIt) {
  screens::BattleLeave* leave = results->leave();
  ASSERT_NE(leave, nullptr);
  EXPECT_FALSE(leave->shown());
  leave->button()->pressed.emit();
  EXPECT_TRUE(leave->shown());
  EXPECT_EQ(host->get_children().back(), leave->dialog()) << "moved over everything in MainControl";
  leave->keep_button()->pressed.emit();
  EXPECT_FALSE(leave->shown());

  // The dungeon result leaves a shown dialog up; the toggle then only hides it.
  leave->toggle();
  StageDB::current_stage_id = "dungeon";
  results->show_dungeon_result(true, json::object(), {}, {});
  EXPECT_TRUE(leave->shown());
  leave->toggle();
  EXPECT_FALSE(leave->shown());
  leave->toggle();
  EXPECT_FALSE(leave->shown()) << "with a result window the toggle never opens the dialog";
  // The window has to go before the next Esc: with a result window open Esc leaves the battle, and
  // without one it opens the dialog.
  host->remove_child(win()).reset();

  // The story result hides it.
  results->escape_pressed();
  EXPECT_TRUE(results->leave_dialog_shown());
  results->show_battle_result(false, json::object(), 0, {}, {});
  EXPECT_FALSE(results->leave_dialog_shown());
  // Esc with a window open leaves at once.
  StageDB::current_stage_id = "1-3";
  results->escape_pressed();
  EXPECT_EQ(screen_after_frame(), BattleResults::STAGE_MAP);
}

TEST_F(BattleResultsTest, LeaveStageLeavesAndTheStandInPageLeadsBackToTheLobby) {
  results->leave()->leave_button()->pressed.emit();
  EXPECT_EQ(screen_after_frame(), BattleResults::STAGE_MAP);
  auto* page = dynamic_cast<screens::RouteStandIn*>(h.tree.current_screen());
  ASSERT_NE(page, nullptr);
  auto* back = find<ui::BaseButton>(page, "Back");
  ASSERT_NE(back, nullptr);
  back->pressed.emit();
  EXPECT_EQ(screen_after_frame(), BattleResults::LOBBY);
}

TEST_F(BattleResultsTest, ADefeatShortcutRunsTheLeaveResetThenOpensItsPage) {
  struct Case {
    const char* kind;
    const char* screen;
    const char* tab;
  } cases[] = {{"level", "lobby/HeroPage", ""}, {"enchant", "lobby/ForgePage", "enchant"}, {"upgrade", "lobby/ForgePage", "upgrade"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    data::TowerDb::prepare(9);
    // A repeat run is started next to the tower fight, so the press has two kinds of state to
    // clear before its page opens.
    data::RepeatRun::start("1-2", 3);
    results->show_tower_result(false, json::object(), 9, {{{"hero_id", "aiden"}, {"taken", 50}}}, {});
    h.frame();
    h.tree.set_time_scale(2.0);
    auto* strip = find<ui::Control>(win()->panel(), std::string("ShortcutStrip_") + c.kind);
    ASSERT_NE(strip, nullptr);
    find<ui::Button>(strip, "PressArea")->pressed.emit();
    EXPECT_DOUBLE_EQ(h.tree.time_scale(), 1.0);
    EXPECT_TRUE(StageDB::dungeon.empty()) << "the tower's fight record goes as on leaving";
    EXPECT_EQ(StageDB::current_stage_id, "1-1");
    EXPECT_FALSE(data::RepeatRun::active);
    EXPECT_EQ(screen_after_frame(), c.screen);
    auto* page = dynamic_cast<screens::RouteStandIn*>(h.tree.current_screen());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->tab(), c.tab);
    EXPECT_FALSE(h.tree.has_global("forge_tab")) << "the forge takes its tab once";
    host->remove_child(win()).reset();
  }
}

}  // namespace
