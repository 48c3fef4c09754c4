// The stage map: chapter and mode with their fallbacks, the current stage, costs, toasts, the
// start road (practice, paid, refused, one at a time), the stamina pill and the one-time
// "BIGGER TEAM" note.
#include <gtest/gtest.h>

#include "screens/shops/item_mall.hpp"

#include "adventure_fixture.hpp"
#include "data/fake_stage_server.hpp"
#include "data/stage_db.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/kit/scene_fade.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/home_medallion.hpp"
#include "render/canvas_drawer.hpp"
#include "render/recording_canvas.hpp"

namespace {

using namespace torlune;
using backend::RpcResult;
using screens::StageSelect;
using screens::StageTeamPopup;

// The fixture shared by the stage map cases. A case usually puts progress in place first, through
// sign_in or offline stars, then opens the map and presses its nodes as a player would. The map
// takes its stars when it is opened, so a case that changes them opens it again and uses the new
// pointer.
struct StageMapTest : test::AdventureTest {
  // Signed in with these stars and stamina.
  void sign_in(const json& stars, int stamina = 50) {
    // Each hero is listed twice, once as owned in the save and once as a copy with its own id such
    // as "aiden#1". Teams are keyed by the copy id, not by the hero id.
    scope.sign_in({{"player", {{"stamina", stamina}, {"level", 5}}},
                   {"stages", stars},
                   {"stamina_info", {{"max", 120}}},
                   {"heroes", {{{"hero_id", "aiden"}}, {{"hero_id", "lumi"}}, {{"hero_id", "vesper"}}}}},
                  {{{"id", "aiden#1"}, {"hero_id", "aiden"}, {"level", 5}},
                   {{"id", "lumi#1"}, {"hero_id", "lumi"}, {"level", 4}},
                   {{"id", "vesper#1"}, {"hero_id", "vesper"}, {"level", 3}}});
  }
  // A node that stands in for the tutorial manager.
  void with_tutorial() {
    // The factory is registered before start() is called, so that the backend already knows it
    // when it starts on the host.
    auto& be = scope.backend();
    be.register_child_factory(backend::Backend::Child::Tutorial, [] { return std::make_unique<engine::Node>("Tutorial"); });
    host = h.add<test::BackendTestHost>();
    be.start(*host);
  }
  // Null unless with_tutorial() ran. The tree owns the node, so whoever frees it must clear this
  // pointer too, or a later row would free it again.
  engine::Node* host = nullptr;
};

// A stage server whose start answers only when the test says so.
class HeldStart final : public data::StageServer {
 public:
  // The object installs itself for its own lifetime, so a test declares it before it opens the map
  // and keeps it in scope until the last answer is in.
  HeldStart() { install(this); }
  ~HeldStart() override { install(nullptr); }
  int starts = 0;
  // Tests complete this member after start_stage() has handed out a copy, so they rely on copies
  // of a Reply sharing one state.
  Reply<RpcResult> pending;
  json stage_team(std::string_view) override { return nullptr; }
  Reply<RpcResult> save_team(std::string_view, const json&) override {
    return Reply<RpcResult>::ready(RpcResult::success(nullptr));
  }
  void save_stage_team(std::string_view, const json&) override {}
  Reply<RpcResult> start_stage(std::string_view) override {
    // Counted when the request comes in, so a test can tell how many starts were sent while none
    // is answered yet.
    ++starts;
    return pending;
  }
  Reply<bool> submit_battle_report(std::string_view, const json&) override { return Reply<bool>::ready(true); }
  Reply<RpcResult> record_stage_clear(std::string_view, int) override {
    return Reply<RpcResult>::ready(RpcResult::success(json::object()));
  }
  Reply<RpcResult> load_save() override { return Reply<RpcResult>::ready(RpcResult::success(json::object())); }
  void mark_equipment_stale() override {}
  // Passes the raw text through unchanged, so any friendlier wording a test sees on a toast was
  // not made here.
  std::string friendly_error(std::string_view raw) override { return std::string(raw); }
};

// Each row hands over a chapter and a mode, either of which may be null for "nothing asked", and
// checks what the map settles on. Chapter 7 falls back to 1 even though the same stars open
// chapter 2, so the fallback is not the highest open chapter.
TEST_F(StageMapTest, ChapterAndModeFallBackToWhatIsOpen) {
  struct Row {
    const char* what;
    json stars;
    json chapter;
    json hard;
    int last_chapter;  // 0: no adventure.cfg
    int want_chapter;
    bool want_hard;
  };
  json ch1 = chapter_stars(1, 1);
  json ch1_and_hard = ch1;
  // Chapter 1 is starred on both its normal and its hard stages here. The hard row that expects
  // success uses only the normal stars.
  ch1_and_hard.update(chapter_stars(1, 1, true));
  const Row rows[] = {
      {"nothing handed over, no file", json::object(), nullptr, nullptr, 0, 1, false},
      {"chapter 2 not open yet", json::object(), 2, false, 0, 1, false},
      {"chapter 2 open", ch1_and_hard, 2, false, 0, 2, false},
      {"last chapter from the file", ch1_and_hard, nullptr, nullptr, 2, 2, false},
      {"hard asked, hard 1-1 locked", json::object(), 1, true, 0, 1, false},
      {"hard asked and open", ch1, 1, true, 0, 1, true},
      {"a chapter outside the catalogue", ch1_and_hard, 7, false, 0, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    set_offline_stars(row.stars);
    // Both globals and the file outlive a map. Without this clearing, the chapter 2 written by the
    // fourth row would still be on disk for the rows after it.
    h.tree.erase_global("stage_map_chapter");
    h.tree.erase_global("stage_map_hard");
    std::filesystem::remove(core::user_path(screens::AdventureFile::PATH));
    if (row.last_chapter > 0) screens::AdventureFile::set_last_chapter(row.last_chapter);
    StageSelect* map = open_stage_map(row.chapter, row.hard);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->chapter(), row.want_chapter);
    EXPECT_EQ(map->hard(), row.want_hard);
    // The fallback changes the map's own mode, never the request. With hard asked and 1-1 locked,
    // map->hard() is false while the global stays true. A row that asked for nothing reads the
    // default, false.
    EXPECT_EQ(h.tree.get_global("stage_map_hard", false), row.hard.is_null() ? json(false) : row.hard)
        << "the handed value is not changed";
  }
}

// Without any stars only 1-1 is open, and it is also the current stage. The other eleven medals
// are still built, but locked.
TEST_F(StageMapTest, ANewPlayerSeesOneOpenStageWithTheHalo) {
  StageSelect* map = open_stage_map(1, false);
  ASSERT_EQ(map->medals().size(), 12u);
  for (const auto& [id, node] : map->medals()) {
    EXPECT_EQ(node->locked, id != "1-1") << id;
    EXPECT_EQ(node->current, id == "1-1") << id;
  }
  EXPECT_EQ(map->medal("1-4")->kind, "mini");
  EXPECT_EQ(map->medal("1-12")->kind, "boss");
  EXPECT_TRUE(map->medal("1-1")->is_in_group("tut_stage_1-1"));
  EXPECT_FLOAT_EQ(map->hard_button()->modulate().a, 0.55f);
  // The button is dimmed to 0.55, not disabled: the press still arrives and is answered with the
  // reason, and the screen stays.
  click(map->hard_button());
  EXPECT_EQ(map->toast()->text(), "Clear Normal 1-12 first to unlock Hard mode.");
  EXPECT_EQ(screen_name(), StageSelect::SCREEN);

  // The medal sits with its circle centre on the table position.
  const auto c = StageSelect::STAGE_POSITIONS[0][0] * engine::Vec2{1152, 648};
  // The node's position is its top left corner and the circle's centre lies 38 right and 46 down
  // from it. The tolerance of 0.51 leaves room for a position rounded to whole pixels.
  EXPECT_NEAR(map->medal("1-1")->position().x + 38, c.x, 0.51);
  EXPECT_NEAR(map->medal("1-1")->position().y + 46, c.y, 0.51);
  const auto curves = map->route_curves();
  // Twelve stages in a row have eleven gaps, so eleven curves. With 25 points each, index 12 is
  // the exact middle point.
  ASSERT_EQ(curves.size(), 11u);
  EXPECT_EQ(curves[0].size(), 25u);
  // The first pair bulges to the left of its direction as seen on screen (1-1 -> 1-2 goes up
  // and right, so its middle lies above the straight line).
  const engine::Vec2 a = curves[0].front(), b = curves[0].back(), mid = curves[0][12];
  // The sign of the cross product tells the side. Since y grows downwards, negative means left:
  // for a direction of (10, -10) and a middle at (4, -6) it is 10 * -6 - (-10 * 4) = -20.
  EXPECT_LT(((b - a).x * (mid - a).y - (b - a).y * (mid - a).x), 0.0f);
}

// With stars on the whole chapter the halo rests on the last stage, 1-12. An entry of 0 stars
// counts as not cleared, so 1-7 takes the halo although the stages after it have stars.
TEST_F(StageMapTest, TheHaloMovesToTheFirstStageWithoutStars) {
  json stars = chapter_stars(1, 2);
  set_offline_stars(stars);
  StageSelect* map = open_stage_map(1, false);
  EXPECT_TRUE(map->medal("1-12")->current);
  stars["1-7"] = 0;
  set_offline_stars(stars);
  map = open_stage_map(1, false);
  EXPECT_TRUE(map->medal("1-7")->current);
  EXPECT_FALSE(map->medal("1-12")->current);
  // Hard ids add ten to the chapter, so the first hard stage of chapter 1 is 11-1. It is current
  // because the stars cover normal stages only.
  EXPECT_EQ(StageSelect::current_stage(1, true), "11-1");
}

TEST_F(StageMapTest, LockedAndMissingStagesSayWhy) {
  set_offline_stars({{"1-1", 1}, {"1-2", 1}, {"1-3", 1}, {"1-4", 1}});
  StageSelect* map = open_stage_map(1, false);
  // Stars up to 1-4 open 1-5 and no further, so 1-6 is the first locked medal and the toast names
  // the stage just before it.
  click(map->medal("1-6"));
  EXPECT_EQ(map->toast()->text(), "Clear stage 1-5 first to unlock this one.");
  EXPECT_EQ(map->popup(), nullptr);
  set_offline_stars(chapter_stars(1, 1));
  map = open_stage_map(1, true);
  ASSERT_TRUE(map->hard());
  // The stage before 11-6 is 11-5, but the player never sees that id: the toast shows the number
  // printed on the hard map, 1-5.
  click(map->medal("11-6"));
  EXPECT_EQ(map->toast()->text(), "Clear stage 1-5 first to unlock this one.") << "named by its normal twin";
}

// Drawing a face is kept apart from moving it. Hover changes only the scale, offset and tint of
// the face node, so a recorded face can be reused from frame to frame.
TEST_F(StageMapTest, AMedalFaceIsDrawnOnceAndHoverOnlyMovesIt) {
  StageSelect* map = open_stage_map(1, false);
  screens::StageNode* medal = map->medal("1-1");
  const auto draw = [&] {
    render::RecordingCanvas canvas;
    render::CanvasDrawer().draw(h.root(), canvas);
  };
  draw();
  draw();
  // Two passes over the same tree give one recording, which is the base for the counts below.
  ASSERT_EQ(medal->face()->draws(), 1);
  h.move_to(medal->global_rect().position + engine::Vec2{38, 46});
  // 0.3 seconds is enough for the hover to run to its full amount, so the exact end values can be
  // compared.
  h.advance_frames(0.3);
  EXPECT_FLOAT_EQ(medal->hover_amount(), 1.0f);
  EXPECT_FLOAT_EQ(medal->face()->scale().x, 1.1f);
  EXPECT_FLOAT_EQ(medal->face()->position().y, -2.0f);
  EXPECT_FLOAT_EQ(medal->face()->modulate().r, 1.15f);
  // Grown, the face is recorded again only for the sharper text of its new pixel scale, once.
  draw();
  const int grown = medal->face()->draws();
  EXPECT_LE(grown, 2);
  draw();
  draw();
  EXPECT_EQ(medal->face()->draws(), grown) << "the face is not drawn again while it stands";
  // The halo: ring 0 grows with the hover, the outer rings fade.
  EXPECT_FLOAT_EQ(screens::StageNode::halo_radius(0, 1.0f), 25 * 1.1f + 3);
  // Ring 6 lies 18 outside ring 0: 25 + 3 + 18 = 46. At the same moment its alpha is a seventh of
  // ring 0's, about 0.018 against 0.128.
  EXPECT_FLOAT_EQ(screens::StageNode::halo_radius(6, 0.0f), 25 + 3 + 18);
  EXPECT_NEAR(screens::StageNode::halo_alpha(0, 0.0), 0.16 * 0.8, 1e-6);
  EXPECT_NEAR(screens::StageNode::halo_alpha(6, 0.0), 0.16 / 7 * 0.8, 1e-6);
}

// Stages 4, 9 and 12 cost 10 where 1-3 costs 6, and a hard stage costs twice its normal twin: 11-3
// is 2 * 6 = 12 and 12-12 is 2 * 10 = 20.
TEST_F(StageMapTest, StaminaCosts) {
  const std::pair<const char*, int> rows[] = {{"1-3", 6}, {"1-4", 10}, {"1-9", 10}, {"1-12", 10},
                                              {"11-3", 12}, {"11-9", 20}, {"12-12", 20}};
  for (const auto& [id, cost] : rows) EXPECT_EQ(StageSelect::stage_cost(id), cost) << id;
}

TEST_F(StageMapTest, HardModeOfChapterThreeIsComingSoon) {
  // Opens chapter 3 without stars. The hard button is then fully bright, so the refusal below
  // comes from the chapter having no hard mode yet, not from a lock.
  data::StageProgress::unlock_all = true;
  StageSelect::set_team_note_shown(3);  // no "BIGGER TEAM" over the switch
  StageSelect* map = open_stage_map(3, false);
  ASSERT_EQ(map->chapter(), 3);
  EXPECT_FLOAT_EQ(map->hard_button()->modulate().a, 1.0f);
  click(map->hard_button());
  EXPECT_EQ(map->toast()->text(), "Hard mode of this chapter is coming soon.");
  EXPECT_FALSE(map->hard());
  // Chapter 1 switches and reloads at once.
  map = open_stage_map(1, false);
  click(map->hard_button());
  h.frame();
  // The switch replaces the whole screen, so the new map is taken from the tree and the old
  // pointer is not used again.
  auto* reloaded = dynamic_cast<StageSelect*>(h.tree.current_screen());
  ASSERT_NE(reloaded, nullptr);
  EXPECT_TRUE(reloaded->hard());
  EXPECT_EQ(h.tree.get_global("stage_map_hard"), true);
}

// A start is free only when several things hold at once: the tutorial node exists, the practice
// hook accepts the stage and no repeat run is active. The first and third rows each break one of
// them and are paid.
TEST_F(StageMapTest, StartPaysARealStageAndSendsNothingForThePractice) {
  struct Row {
    const char* what;
    bool tutorial;
    bool repeat;
    const char* stage;
    bool paid;
  };
  const Row rows[] = {
      {"a real stage", false, false, "1-1", true},
      {"the tutorial's practice of 1-1", true, false, "1-1", false},
      {"1-1 in a repeat run is paid", true, true, "1-1", true},
      {"a hard stage sends its full id", false, false, "11-1", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test::BackendScope fresh;
    test::HeadlessTree t;  // a tree per row: the tutorial host lives in it
    sign_in(chapter_stars(1, 3), 40);
    test::FakeStageServer server(&h.tree);
    // 34 is what is left of 40 after the 6 that 1-1 costs. The hard row gets the same answer, as
    // the test does not look at the amount.
    server.start_answer = test::FakeStageServer::ok({{"stamina", 34}});
    if (row.tutorial) with_tutorial();
    // Set in every row, also without a tutorial, which shows that the hook alone does not make 1-1
    // free.
    StageSelect::practice_fight = [](std::string_view id) { return id == "1-1"; };
    // The run is static state. The third row starts one, and without the reset the hard stage
    // after it would begin inside that run.
    data::RepeatRun::reset();
    StageSelect* map = open_stage_map(1, data::StageDB::is_hard_id(row.stage));
    StageTeamPopup* window = open_window(map, row.stage);
    ASSERT_NE(window, nullptr);
    if (row.repeat) window->set_rounds(2), window->_on_repeat();
    else window->_on_start();
    h.frame();
    const auto starts = server.calls_named("start_stage");
    EXPECT_EQ(starts.size(), row.paid ? 1u : 0u);
    if (row.paid) {
      ASSERT_FALSE(starts.empty());
      EXPECT_EQ(starts[0].stage, row.stage);
    }
    // The stage id is set for the practice as well, although no request was sent for it.
    EXPECT_EQ(data::StageDB::current_stage_id, row.stage);
    EXPECT_TRUE(map->leaving());
    h.advance(0.4);
    h.frame();
    EXPECT_EQ(screen_name(), BATTLE);
    // The pointer is cleared before the frame in which the queued node goes, so the next row
    // starts without a tutorial and without a dangling host.
    if (host) host->queue_free(), host = nullptr, h.frame();
  }
}

// The window lets the player press with 3 stamina and leaves the refusal to the server. A refusal
// has to undo everything the press set up: the repeat run and the starting state, while the window
// stays open.
TEST_F(StageMapTest, ARefusedStartShowsThePlayerTextAndEndsTheRepeatRun) {
  sign_in(json::object(), 3);
  test::FakeStageServer server(&h.tree);
  server.start_answer = test::FakeStageServer::fail("not enough stamina");
  StageSelect* map = open_stage_map(1, false);
  StageTeamPopup* window = open_window(map, "1-1");
  window->set_rounds(4);
  window->_on_repeat();
  h.frame();
  EXPECT_FALSE(data::RepeatRun::active);
  EXPECT_EQ(window->toast()->text(), "Not enough stamina. Wait for it to refill, or buy more with the + in the lobby.");
  EXPECT_EQ(map->popup(), window) << "the window stays";
  EXPECT_FALSE(map->leaving());
  EXPECT_FALSE(map->starting());
  // The player may press again; a window closed meanwhile hands the text to the map's toast.
  server.start_answer = test::FakeStageServer::fail("stage locked");
  // This second press gets its own answer only because the first refusal cleared the starting
  // state. Otherwise it would be dropped and the old toast would stay.
  window->_on_start();
  h.frame();
  EXPECT_EQ(window->toast()->text(), "Clear the previous stage first.");
}

TEST_F(StageMapTest, ASecondStartWhileTheFirstWaitsSendsNothing) {
  sign_in(json::object());
  HeldStart server;
  StageSelect* map = open_stage_map(1, false);
  StageTeamPopup* window = open_window(map, "1-1");
  window->_on_start();
  window->_on_start();
  // Goes past the window straight to the map, so the map itself has to refuse a second start and
  // cannot lean on the window for it.
  map->_on_start_pressed("1-1");
  h.frame();
  EXPECT_EQ(server.starts, 1);
  EXPECT_TRUE(map->starting());
  // The window is closed while the answer is out: a refusal becomes a toast on the map.
  escape();
  h.frame();
  EXPECT_EQ(map->popup(), nullptr);
  // The raw reason is not shown to the player. The map gives its general sentence instead.
  server.pending.complete(RpcResult::failure("too fast"));
  h.frame();
  EXPECT_FALSE(map->starting());
  EXPECT_EQ(map->toast()->text(), "The stage could not be started. Please try again.");
  EXPECT_EQ(screen_name(), StageSelect::SCREEN);
}

// Closing the window does not cancel a start that is already out. Once the server accepts it, the
// map goes on to the battle, even when the answer is an empty object.
TEST_F(StageMapTest, AStartAcceptedAfterTheWindowClosedStillEntersTheBattle) {
  sign_in(json::object());
  HeldStart server;
  StageSelect* map = open_stage_map(1, false);
  open_window(map, "1-1")->_on_start();
  escape();
  h.frame();
  server.pending.complete(RpcResult::success(json::object()));
  h.advance(0.4);
  h.frame();
  EXPECT_EQ(screen_name(), BATTLE);
}

TEST_F(StageMapTest, TheStaminaPillAndItsShortcut) {
  StageSelect* map = open_stage_map(1, false);
  EXPECT_EQ(map->stamina_label()->text(), "80/100") << "signed out";
  sign_in(json::object(), 57);
  map = open_stage_map(1, false);
  EXPECT_EQ(map->stamina_label()->text(), "57/120");
  scope.backend().save()["player"]["stamina"] = 51;
  // Changing the save alone tells nobody. The signal makes the open map read it again, so the
  // label follows without reopening.
  scope.backend().save_updated.emit();
  EXPECT_EQ(map->stamina_label()->text(), "51/120");
  click(map->stamina_plus());
  h.frame();
  EXPECT_EQ(screen_name(), MALL) << "at once, without the fade";
  // The mall takes its tab at once; the way back waits until the mall is left.
  auto* mall = dynamic_cast<screens::shops::ItemMall*>(h.tree.current_screen());
  ASSERT_NE(mall, nullptr);
  EXPECT_EQ(mall->tab(), "stamina");
  EXPECT_EQ(h.tree.get_global("mall_back"), StageSelect::SCREEN);
}

// The note is marked as shown when it appears, not when it is closed: nothing here closes it, yet
// the flag is set. The flag belongs to the chapter, so the hard map of chapter 2 does not show it
// again.
TEST_F(StageMapTest, TheBiggerTeamNoteShowsOncePerChapter) {
  data::StageProgress::unlock_all = true;
  StageSelect* map = open_stage_map(1, false);
  EXPECT_EQ(map->bigger_team(), nullptr) << "chapter 1 never shows it";
  EXPECT_EQ(map->team_note()->text(), "Team in this chapter: up to 3 heroes");
  map = open_stage_map(2, false);
  ASSERT_NE(map->bigger_team(), nullptr);
  EXPECT_TRUE(map->bigger_team()->is_visible());
  EXPECT_EQ(map->team_note()->text(), "Team in this chapter: up to 4 heroes");
  const auto* text = map->bigger_team()->find_child<ui::Label>("Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(),
            "In chapter 2, 4 heroes fight in every stage.\n(Chapter 1 allowed 3.)\nOpen a stage and add one more hero "
            "to your team.");
  EXPECT_TRUE(StageSelect::team_note_shown(2));
  map = open_stage_map(2, true);
  EXPECT_EQ(map->bigger_team(), nullptr) << "not again, on either map";
}

// Escape works on one layer per press: the first closes the window and leaves the map in place,
// the second starts the way out. The screen itself changes only after the fade.
TEST_F(StageMapTest, EscapeClosesTheWindowFirstThenLeavesForTheWorldMap) {
  StageSelect* map = open_stage_map(1, false);
  ASSERT_NE(open_window(map, "1-1"), nullptr);
  escape();
  h.frame();
  EXPECT_EQ(map->popup(), nullptr);
  EXPECT_FALSE(map->leaving());
  escape();
  EXPECT_TRUE(map->leaving());
  h.advance(0.4);
  h.frame();
  EXPECT_EQ(screen_name(), StageSelect::WORLD_MAP);
}

TEST_F(StageMapTest, HomeGoesToTheLobbyAndOnlyOneWindowOpens) {
  StageSelect* map = open_stage_map(1, false);
  StageTeamPopup* first = open_window(map, "1-1");
  // A second press on a medal while a window is open must keep the first one, with the team the
  // player may already have changed in it.
  map->_on_medal_pressed(map->medal("1-1"));
  EXPECT_EQ(map->popup(), first);
  // The map hands the window its cost and stamina text: 6 for 1-1, and the signed-out default of
  // 80/100.
  EXPECT_EQ(first->cost, 6);
  EXPECT_EQ(first->have_text, "80/100");
  escape();
  h.frame();
  click(map->home_button());
  h.advance(0.4);
  h.frame();
  EXPECT_EQ(screen_name(), StageSelect::LOBBY);
}

}  // namespace
