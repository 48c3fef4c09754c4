// The tutorial's overlay and step engine on a small screen: the hole and blockers over a target,
// the ring's outline and the arrow's side, the panel's placement, the input filter, the pause,
// the skip box, and the tick's rules (delay, prepare, block, recover, lapse, strict).
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "engine/input_event.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/canvas_drawer.hpp"
#include "render/canvas_layer.hpp"
#include "render/recording_canvas.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"

namespace {

using namespace torlune;
using engine::Rect2;
using engine::Vec2;
using screens::tutorial::Ring;
using screens::tutorial::TutorialManager;
using screens::tutorial::TutorialStep;

// A lobby stand-in: two targets, the hooks, and a key log.
class FakeLobby : public ui::Control, public screens::tutorial::TutorialScreen {
 public:
  FakeLobby() : Control("FakeLobby") {}
  bool blocked = false;
  // Counts calls of the prepare hook over the life of this lobby and is never reset, so a test
  // comparing it with 1 also notices a step that prepares again on a later tick.
  int prepared = 0;
  std::vector<engine::Keycode> keys;
  // Both button pointers stay null until _ready has run, so a test may use them once the lobby has
  // entered the tree.
  ui::Button* battle = nullptr;
  ui::Button* card = nullptr;
  int battle_presses = 0;
  bool tutorial_blocked() const override { return blocked; }
  void tutorial_prepare() override { ++prepared; }

 protected:
  void _ready() override {
    set_size({1152, 648});
    battle = make_child<ui::Button>("Battle", "Battle");
    battle->set_rect({{100, 500}, {120, 60}});
    // A step finds its target through the group name: the target "menu_battle" stands for the
    // group "tut_menu_battle". Renaming the group without the step's target would leave the step
    // with nothing to point at.
    battle->add_to_group("tut_menu_battle");
    battle->pressed.connect(this, [this] { ++battle_presses; });
    card = make_child<ui::Button>("Adventure", "Card");
    card->set_rect({{500, 100}, {160, 50}});
    // The card starts hidden, so a step that points at it has no visible target until a test shows
    // it. That is how the tests play the opening and closing of the card window.
    card->set_visible(false);
    card->add_to_group("tut_card_adventure");
  }
  // The log holds the key presses that got past the overlay's filter; releases are left out, so
  // one tap of a key gives at most one entry.
  void _unhandled_input(engine::InputEvent& e) override {
    if (auto* k = e.as<engine::KeyEvent>(); k && k->pressed) keys.push_back(k->keycode);
  }
};

struct TutorialOverlay : ::testing::Test {
  // Members are destroyed in reverse order, so the tree with its manager and lobby goes first,
  // while the backend and language scopes still stand.
  test::BackendScope scope;
  test::LangScope lang{"en"};
  test::HeadlessTree h;
  TutorialManager* tut = nullptr;
  FakeLobby* lobby = nullptr;

  void SetUp() override {
    render::set_canvas_size(h.tree, {1152, 648});
    h.tree.register_screen("lobby/MainLobby", [] { return std::make_unique<FakeLobby>(); });
    h.tree.register_screen("lobby/Elsewhere", [] { return std::make_unique<ui::Control>("Elsewhere"); });
    tut = h.add<TutorialManager>(false, std::vector<std::string>{});
    h.tree.change_screen("lobby/MainLobby");
    // The frame comes between the change of screen and the cast, so the lobby is the current
    // screen and has its buttons before a test touches them.
    h.frame();
    lobby = dynamic_cast<FakeLobby*>(h.tree.current_screen());
  }
  // A step of our own on the current screen.
  TutorialStep step(std::string mode, std::string target, bool pause = false) {
    TutorialStep s;
    s.id = "probe";
    // The step names the screen by the last part of its registered path, "lobby/MainLobby". Its id
    // "probe" is also the name under which its done mark is stored.
    s.scene = "MainLobby";
    s.mode = std::move(mode);
    s.target = std::move(target);
    s.pause = pause;
    s.text = "Probe text";
    s.mood = "point";
    // In "click" mode this is the one key that passes the filter and completes the step; the input
    // test relies on it.
    s.keys = {'1'};
    return s;
  }
  // Shows the step directly instead of letting the tick choose it, so no delay or earlier step
  // stands in the way. The frame afterwards lets the hole, blockers and panel take their places.
  void show(const TutorialStep& s) {
    tut->_show(s, false);
    h.frame();
  }
  // Steps of 50 ms keep the tick running throughout, as one long frame would not; times in the
  // tests are therefore exact to about one such step.
  void run(double seconds) { h.advance_frames(seconds, 0.05); }
};

TEST(TutorialRing, RoundedOutlineHas29PointsFromTheTopRightCorner) {
  // Each corner is a quarter circle of seven points, and the first point is repeated to close the
  // line: 4 * 7 + 1 = 29. Corners thus start at 0, 7, 14 and 21. The top right one has its centre
  // at (110 - 14, 20 + 14) = (96, 34), so its first point, straight up, is (96, 20).
  const auto pts = Ring::_rounded({{10, 20}, {100, 60}}, 14);
  ASSERT_EQ(pts.size(), 29u);
  EXPECT_EQ(pts.front(), pts.back());
  EXPECT_TRUE(pts[0].is_equal_approx({96, 20}, 1e-3f)) << pts[0].x << "," << pts[0].y;     // top right, -90 deg
  EXPECT_TRUE(pts[6].is_equal_approx({110, 34}, 1e-3f));                                   // end of that quarter
  EXPECT_TRUE(pts[7].is_equal_approx({110, 66}, 1e-3f));                                   // bottom right, 0 deg
  EXPECT_TRUE(pts[21].is_equal_approx({10, 34}, 1e-3f));                                   // top left, 180 deg
  // A flat hole: the radius is half its shorter side.
  const auto flat = Ring::_rounded({{0, 0}, {100, 10}}, 14);
  // The height of 10 limits the radius to 5 instead of 14, so the first point stands at x = 100 -
  // 5 = 95.
  EXPECT_TRUE(flat[0].is_equal_approx({95, 0}, 1e-3f));
}

TEST(TutorialRing, ArrowPointsAtTheHoleFromBelowOrAbove) {
  struct Row {
    Rect2 hole;
    bool below;
  };
  // The last hole fills the whole height of 648, so neither side has room; the arrow then falls
  // back to the side above.
  const Row rows[] = {{{{100, 50}, {80, 40}}, true}, {{{100, 500}, {80, 40}}, false}, {{{0, 0}, {10, 648}}, false}};
  for (const Row& r : rows) {
    const auto pts = Ring::arrow(r.hole, 648, 0.0);  // no bob at t = 0
    ASSERT_EQ(pts.size(), 7u);
    // y grows downward, so d points away from the hole. For the first hole, which ends at y = 90,
    // the tip is at 98 and the shaft ends at 150; for the second, which starts at 500, they are at
    // 492 and 440.
    const float d = r.below ? 1.0f : -1.0f;
    const float edge = r.below ? r.hole.end().y : r.hole.position.y;
    EXPECT_FLOAT_EQ(pts[0].x, r.hole.center().x);
    EXPECT_FLOAT_EQ(pts[0].y, edge + 8 * d);
    EXPECT_FLOAT_EQ(pts[1].x - pts[0].x, -17);
    EXPECT_FLOAT_EQ(pts[3].y - pts[0].y, 52 * d) << "the shaft ends 52 px away, away from the hole";
  }
  // The bob moves it away from the hole on the positive half of the swing.
  const Rect2 hole{{100, 50}, {80, 40}};
  // At this time 5 * t is a quarter turn, where a sine is at its peak. The arrow is below this
  // hole, so moving away means a larger y.
  EXPECT_GT(Ring::arrow(hole, 648, std::asin(1.0) / 5.0)[0].y, Ring::arrow(hole, 648, 0.0)[0].y);
}

TEST_F(TutorialOverlay, HoleBlockersVeilAndRingFollowTheTarget) {
  show(step("click", "menu_battle"));
  ASSERT_TRUE(tut->overlay()->is_visible());
  // The hole is the target grown by 6 px on each side: (100 - 6, 500 - 6), and 120 + 12 by 60 +
  // 12.
  const Rect2 hole{{94, 494}, {132, 72}};
  EXPECT_TRUE(tut->hole().is_equal_approx(hole));
  EXPECT_TRUE(tut->target_rect().is_equal_approx({{100, 500}, {120, 60}}));
  // The order is top, bottom, left, right. The first two span the full width and the other two
  // just the hole's height, so the four tile the view around the hole without overlapping. The
  // bottom one starts at 494 + 72 = 566 and is 648 - 566 = 82 high.
  const auto& d = tut->blockers();
  EXPECT_TRUE(d[0]->rect().is_equal_approx({0, 0, 1152, 494}));
  EXPECT_TRUE(d[1]->rect().is_equal_approx({0, 566, 1152, 82}));
  EXPECT_TRUE(d[2]->rect().is_equal_approx({0, 494, 94, 72}));
  EXPECT_TRUE(d[3]->rect().is_equal_approx({226, 494, 926, 72}));
  const auto* p = tut->veil()->veil_material()->param("hole");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::get<render::Vec4>(*p), (render::Vec4{94, 494, 132, 72}));
  EXPECT_TRUE(tut->ring()->hole.is_equal_approx(hole));

  // The target moves: the hole follows in the next frame; partly off view it is cut at the edge.
  lobby->battle->set_rect({{1100, 600}, {120, 60}});
  h.frame();
  // Grown by 6 the target would reach from (1094, 594) to (1226, 666). Cut at the view's corner
  // (1152, 648) it keeps 58 by 54, and the blocker on the right shrinks to no width.
  EXPECT_TRUE(tut->hole().is_equal_approx({{1094, 594}, {58, 54}}));
  EXPECT_TRUE(tut->blockers()[3]->rect().is_equal_approx({1152, 594, 0, 54}));
  // Wholly off view it counts as gone: the step hides at once.
  lobby->battle->set_rect({{1200, 700}, {120, 60}});
  h.frame();
  EXPECT_FALSE(tut->overlay()->is_visible());
  EXPECT_TRUE(tut->active().empty());
}

TEST_F(TutorialOverlay, ATwoPartTargetGivesOneHoleAndAStepWithoutTargetDimsEverything) {
  lobby->card->set_visible(true);
  show(step("next", "menu_battle|card_adventure"));
  // The hole is the rectangle around both parts: Battle reaches down to y = 560 and the card right
  // to x = 660, both starting from 100, which gives 560 by 460 before the margin.
  EXPECT_TRUE(tut->hole().is_equal_approx(Rect2{{100, 100}, {560, 460}}.grow(6)));
  tut->_hide();
  show(step("next", ""));
  EXPECT_FALSE(tut->hole().has_area());
  // With no hole the first blocker alone covers the view, so there is no gap through which a tap
  // could pass.
  EXPECT_TRUE(tut->blockers()[0]->rect().is_equal_approx({0, 0, 1152, 648}));
  EXPECT_FALSE(tut->ring()->hole.has_area());
  // The pointer outside the panel hits a blocker: the button beneath hears nothing.
  h.click({160, 530});
  EXPECT_EQ(lobby->battle_presses, 0);
}

TEST_F(TutorialOverlay, PanelStaysClearOfTheHole) {
  struct Row {
    const char* what;
    Rect2 target;
    const char* where;  // "top", "bottom", "middle"
  };
  const Row rows[] = {
      {"a low hole", {{100, 500}, {120, 60}}, "top"},
      {"a high hole", {{100, 40}, {120, 60}}, "bottom"},
      {"a tall hole reaching the top", {{100, 60}, {120, 560}}, "bottom"},
      {"no hole", {}, "middle"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    tut->_hide();
    if (r.target.has_area()) lobby->battle->set_rect(r.target);
    show(step("next", r.target.has_area() ? "menu_battle" : ""));
    // A second frame, because the panel gets its size at the end of the frame in which it shows;
    // its place is measured after that.
    h.frame();
    const Rect2 panel = tut->panel()->rect();
    EXPECT_NEAR(panel.center().x, 576, 1.0);
    const std::string where = r.where;
    if (where == "top") {
      EXPECT_FLOAT_EQ(panel.position.y, 28);
    } else if (where == "bottom") {
      EXPECT_FLOAT_EQ(panel.end().y, 648 - 28);
    } else {
      EXPECT_NEAR(panel.center().y, 324, 1.0);
    }
    if (r.target.has_area()) {
      EXPECT_FALSE(panel.intersects(tut->hole()));
    }
  }
}

TEST_F(TutorialOverlay, InputFilterByModeAndEvent) {
  using engine::keys::ENTER;
  using engine::keys::ESCAPE;
  using engine::keys::F11;
  using engine::keys::KP_ENTER;
  using engine::keys::SPACE;
  struct Row {
    const char* what;
    const char* mode;
    engine::Keycode key;  // 0: a left click at `at`
    Vec2 at;
    bool reaches_screen;
    bool advances;
  };
  const Row rows[] = {
      {"next: Enter", "next", ENTER, {}, false, true},
      {"next: keypad Enter", "next", KP_ENTER, {}, false, true},
      {"next: Space", "next", SPACE, {}, false, true},
      {"next: Escape is swallowed", "next", ESCAPE, {}, false, false},
      {"next: F11 goes on", "next", F11, {}, true, false},
      {"click: Enter is swallowed", "click", ENTER, {}, false, false},
      {"click: Space is swallowed", "click", SPACE, {}, false, false},
      {"click: its key goes on and counts", "click", '1', {}, true, true},
      {"click: a letter is swallowed", "click", 'b', {}, false, false},
      {"click: a tap on the target", "click", 0, {160, 530}, true, true},
      {"click: a tap in the hole's margin", "click", 0, {97, 497}, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Every row shows a step with the same id, so the done mark of the row before must be cleared
    // or it would count as this row's advance.
    TutorialManager::_sput("step_probe", false);
    lobby->keys.clear();
    lobby->battle_presses = 0;
    show(step(r.mode, "menu_battle"));
    if (r.key) {
      h.key(r.key);
      h.key(r.key, engine::mods::NONE, false);
      EXPECT_EQ(!lobby->keys.empty(), r.reaches_screen);
    } else {
      h.click(r.at);
      // The point (97, 497) is inside the hole, which starts at (94, 494), but outside the target,
      // which starts at (100, 500). No button press can be expected there, so for that row the
      // second half of the condition decides.
      EXPECT_EQ(lobby->battle_presses > 0 || !tut->target_rect().has_point(r.at), r.reaches_screen);
    }
    h.advance(0.2);
    EXPECT_EQ(TutorialManager::_is_done("probe"), r.advances);
    tut->_hide();
  }
}

TEST_F(TutorialOverlay, PausedStepHoldsTheGameUntilNextAndKeepLearningKeepsIt) {
  show(step("next", "menu_battle", true));
  EXPECT_TRUE(h.tree.paused());
  // The manager remembers whether the pause is its own. That decides at hiding whether it may let
  // the game run again.
  EXPECT_TRUE(tut->paused_by_us());
  // The skip box: Enter does nothing to the step while it is open.
  h.frame();
  tut->_open_skip_box();
  EXPECT_EQ(tut->skip_title()->text(), "Skip the tutorial?");
  EXPECT_TRUE(tut->skip_forever()->is_visible());
  // Enter normally completes a "next" step, as the filter test shows; with the box open it must
  // leave the step undone.
  h.key(engine::keys::ENTER);
  EXPECT_FALSE(TutorialManager::_is_done("probe"));
  tut->keep_learning()->pressed.emit();
  EXPECT_FALSE(tut->skip_box()->is_visible());
  EXPECT_TRUE(h.tree.paused());
  EXPECT_FALSE(tut->active().empty());
  // The ring keeps moving while the game stands still.
  const double t0 = tut->ring()->_t;
  h.advance(0.5);
  EXPECT_GT(tut->ring()->_t, t0);
  tut->next_button()->pressed.emit();
  EXPECT_FALSE(h.tree.paused());
  EXPECT_TRUE(TutorialManager::_is_done("probe"));

  // A pause set by someone else is never lifted here.
  h.tree.set_paused(true);
  show(step("next", "menu_battle", true));
  // The tree was already paused, so the manager claims nothing, and hiding the step leaves the
  // pause as it found it.
  EXPECT_FALSE(tut->paused_by_us());
  tut->_hide();
  EXPECT_TRUE(h.tree.paused());
  h.tree.set_paused(false);

  // The manager leaving the tree releases its own pause.
  show(step("next", "menu_battle", true));
  // The removed manager is kept alive here, so the pause has to end through its leaving the tree
  // and not through its destruction.
  auto kept = h.root().remove_child(tut);
  EXPECT_FALSE(h.tree.paused());
}

TEST_F(TutorialOverlay, SkipBoxTextsFollowTheLessonOfTheStep) {
  TutorialStep s = step("next", "");
  s.lesson = "gear";
  // The lesson is started by hand before its step shows. The box then offers to stop this lesson
  // and hides the choice of skipping forever, which belongs to the automatic one.
  tut->start_lesson("gear");
  show(s);
  tut->_open_skip_box();
  EXPECT_EQ(tut->skip_title()->text(), "Stop this lesson?");
  EXPECT_EQ(tut->skip_later()->text(), "Stop lesson");
  EXPECT_FALSE(tut->skip_forever()->is_visible());
  EXPECT_EQ(tut->keep_learning()->text(), "Keep learning");
  EXPECT_EQ(tut->skip_button()->text(), "Skip tutorial");
  EXPECT_EQ(tut->next_button()->text(), "Next");
  tut->skip_later()->pressed.emit();
  EXPECT_TRUE(tut->active().empty());
  EXPECT_FALSE(tut->suspended()) << "stopping another lesson hands back to the automatic one";
  EXPECT_EQ(tut->_current_lesson(), "basics");
}

TEST_F(TutorialOverlay, SkipNowRestsUntilALessonStartsAndSkipForeverTurnsTheAutomaticLessonOff) {
  run(2.0);
  ASSERT_EQ(tut->active().id, "lobby_welcome");
  tut->_open_skip_box();
  tut->skip_later()->pressed.emit();
  EXPECT_TRUE(tut->suspended());
  // Two seconds are longer than the welcome's delay of 1.4 s, so an empty step here means the
  // tutorial rests, not that it is still waiting.
  run(2.0);
  EXPECT_TRUE(tut->active().empty());
  tut->start_lesson("basics");
  EXPECT_FALSE(tut->suspended());
  run(2.0);
  ASSERT_EQ(tut->active().id, "lobby_welcome");
  tut->_open_skip_box();
  tut->skip_forever()->pressed.emit();
  EXPECT_TRUE(TutorialManager::_sget("all_done"));
  // The choice is also noted in the backend's story list, as the entry "tut:done", besides the
  // local "all_done" flag.
  EXPECT_NE(std::find(scope.backend().story_seen.begin(), scope.backend().story_seen.end(), json("tut:done")),
            scope.backend().story_seen.end());
  EXPECT_FALSE(tut->lesson_done("basics")) << "the lesson stays open in the guide";
  run(2.0);
  EXPECT_TRUE(tut->active().empty());
}

TEST_F(TutorialOverlay, TheTickWaitsForTheDelayPreparesOnceAndYieldsToTheBlockingHook) {
  run(1.2);
  EXPECT_TRUE(tut->active().empty()) << "the welcome waits 1.4 s";
  run(0.4);
  ASSERT_EQ(tut->active().id, "lobby_welcome");
  EXPECT_EQ(tut->next_button()->text(), "Next");
  EXPECT_EQ(tut->text_label()->text().substr(0, 14), "Hi, I'm Orlu! ");
  // The name-change dialog opens: the step hides until it closes, then shows at once.
  lobby->blocked = true;
  run(0.3);
  EXPECT_TRUE(tut->active().empty());
  lobby->blocked = false;
  // 0.3 s is far less than the welcome's own delay, so its return within that time shows that the
  // delay is not waited out twice.
  run(0.3);
  ASSERT_EQ(tut->active().id, "lobby_welcome");
  h.key(engine::keys::SPACE);
  run(0.1);
  ASSERT_EQ(tut->active().id, "open_battle");
  EXPECT_EQ(lobby->prepared, 1);
  run(1.0);
  EXPECT_EQ(lobby->prepared, 1) << "once per step";
  // Tapping Battle: the card window opens (here the card shows), the next step points at it.
  h.click({160, 530});
  EXPECT_EQ(lobby->battle_presses, 1) << "the tap reaches the control beneath";
  lobby->card->set_visible(true);
  run(0.4);
  ASSERT_EQ(tut->active().id, "pick_adventure");
  // The card window closes again: Battle is pointed at once more (recover), though it is done.
  lobby->card->set_visible(false);
  run(0.4);
  EXPECT_EQ(tut->active().id, "open_battle");
  EXPECT_TRUE(TutorialManager::_is_done("open_battle"));
}

TEST_F(TutorialOverlay, LaterStepsDoneLapseEarlierOnesAndScreensWithoutStepsShowNothing) {
  TutorialManager::_mark_done("pick_stage");
  for (const char* id : {"lobby_welcome", "open_battle", "pick_adventure", "pick_chapter"})
    EXPECT_TRUE(tut->_obsolete(tut->_step_by_id(id))) << id;
  // press_start comes after pick_stage in the lesson, so the mark does not reach it; a done step
  // lapses what lies before it and nothing behind it.
  EXPECT_FALSE(tut->_obsolete(tut->_step_by_id("press_start")));
  h.tree.change_screen("lobby/Elsewhere");
  run(2.0);
  EXPECT_TRUE(tut->active().empty());
  EXPECT_FALSE(tut->lesson_done("basics")) << "pending steps on other screens keep the lesson open";
}

TEST_F(TutorialOverlay, TheTableFollowsTheLanguage) {
  EXPECT_EQ(tut->_get_steps().size(), 38u);
  EXPECT_NE(tut->_step_by_id("element_tip").text.find("1.5x damage, a weak one only 0.5x"), std::string::npos)
      << tut->_step_by_id("element_tip").text;
  // The manager stays the same while the language source changes, so the step's text has to be
  // looked up anew and not kept from its creation.
  services::Lang::set_source([] { return std::string("th"); });
  EXPECT_NE(tut->_step_by_id("open_battle").text.find("ต่อสู้"), std::string::npos);
  services::Lang::set_source([] { return std::string("en"); });
  EXPECT_EQ(tut->_step_by_id("open_battle").text, "Tap Battle to start an adventure.");
}

}  // namespace

namespace {

TEST_F(TutorialOverlay, TheVeilIsOneShadedRectangleOverTheViewCarryingItsHole) {
  show(step("click", "menu_battle"));
  render::RecordingCanvas canvas;
  render::CanvasDrawer drawer;
  drawer.draw(h.root(), canvas);
  const render::DrawCommand* veil = nullptr;
  // The veil is recognised by its material, since the frame's commands also hold the lobby and the
  // rest of the overlay.
  for (const auto& c : canvas.commands())
    if (c.state.material == tut->veil()->veil_material()) veil = &c;
  ASSERT_NE(veil, nullptr) << "the veil draws through its shader";
  ASSERT_EQ(veil->points.size(), 4u);
  EXPECT_EQ(veil->points[2], (Vec2{1152, 648}));
  // The hole is handed to the shader in pixels, so the corners must carry pixel positions instead
  // of the usual 0 to 1.
  EXPECT_EQ(veil->uvs, veil->points) << "the shader compares pixels";
  EXPECT_EQ(veil->color, TutorialManager::DIM);
}

}  // namespace

namespace {

TEST_F(TutorialOverlay, TheManualLessonIsReadBackOnceAtTheFirstTickFromTheSectionOfThatMoment) {
  // Stored after the fixture has already run a frame and still picked up, so the value is read at
  // the first tick and not when the manager is created.
  TutorialManager::_sput("manual", "gear");
  run(0.3);
  EXPECT_EQ(tut->manual(), "gear");
  // Stopping it and storing another lesson later does not bring anything back in this run.
  tut->_skip_now();
  TutorialManager::_sput("manual", "team");
  // The stored "team" is left alone because the one reading of this run is spent; a new manager
  // would be needed to read it.
  run(1.0);
  EXPECT_EQ(tut->manual(), "");
}

TEST(TutorialForceStart, TheSwitchStartsTheFirstLessonAtTheFirstLobbyTickThatIsNotBlocked) {
  test::BackendScope scope;
  test::LangScope lang{"en"};
  test::HeadlessTree h;
  render::set_canvas_size(h.tree, {1152, 648});
  h.tree.register_screen("lobby/MainLobby", [] { return std::make_unique<FakeLobby>(); });
  // Everything is marked as finished before the manager exists, so it is the switch alone that can
  // bring the lesson back. The fixture cannot be used here, as it creates its manager without the
  // switch.
  TutorialManager::_sput("all_done", true);
  TutorialManager::_mark_done("lobby_welcome");
  auto* tut = h.add<TutorialManager>(false, std::vector<std::string>{"--tutorial"});
  h.tree.change_screen("lobby/MainLobby");
  h.frame();
  auto* lobby = dynamic_cast<FakeLobby*>(h.tree.current_screen());
  lobby->blocked = true;
  h.advance_frames(1.0, 0.05);
  EXPECT_EQ(tut->manual(), "") << "waits while the lobby blocks";
  lobby->blocked = false;
  h.advance_frames(0.3, 0.05);
  EXPECT_EQ(tut->manual(), "basics");
  // Starting the lesson clears its old done marks; otherwise the welcome, marked done above, would
  // be passed over.
  EXPECT_FALSE(TutorialManager::_is_done("lobby_welcome")) << "replayed from its first step";
  EXPECT_TRUE(tut->practice_fight("1-1"));
  // With the 0.3 s before, this is enough for the welcome's delay of 1.4 s, which a forced start
  // still waits out.
  h.advance_frames(1.6, 0.05);
  EXPECT_EQ(tut->active().id, "lobby_welcome");
}

}  // namespace
