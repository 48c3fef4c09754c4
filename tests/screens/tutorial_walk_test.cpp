// The whole first lesson as a new offline player plays it, on the manual clock: the lobby's
// welcome, Battle and Adventure, chapter 1, stage 1-1 and its free practice fight (the phase
// label, the skills, the element tip, AUTO and speed), the practice summary, 1-1 again for real,
// the result window, home, Heroes, the level-up arrow (skipped offline) and the closing words;
// then the lesson is complete. Every step is reached by acting on the control the overlay points at,
// and at every step Orlu's panel and arrow leave the target and what the lesson talks about on view.
#include <gtest/gtest.h>

#include <functional>

#include "battle_road_fixture.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/tutorial_install.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "render/canvas_layer.hpp"
#include "ui/color_rect.hpp"
#include "screens/kit/tutorial_screen.hpp"

namespace {

using namespace torlune;
using screens::tutorial::Ring;
using screens::tutorial::TutorialManager;

struct TutorialWalk : test::BattleRoadTest {
  TutorialManager* tut = nullptr;
  engine::Node* host = nullptr;
  std::vector<std::string> shown;  // step ids in the order they showed

  void SetUp() override {
    BattleRoadTest::SetUp();
    install_battle();
    auto& be = scope.backend();
    screens::tutorial::install(be, false, {});
    host = h.add<test::BackendTestHost>();
    be.start(*host);
    tut = TutorialManager::of(be);
  }
  void TearDown() override {
    if (host) host->queue_free(), h.frame();
    BattleRoadTest::TearDown();
  }

  // Frames of 50 ms until the step shows (noting every step shown meanwhile).
  bool wait_step(const std::string& id, double max_seconds = 120) {
    for (double t = 0; t < max_seconds; t += 0.05) {
      const std::string now = tut->active().id;
      if (!now.empty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
      if (now == id && tut->overlay()->is_visible()) {
        h.frame();  // the panel is laid out at the end of the frame it shows in
        expect_clear(id);
        return true;
      }
      h.advance(0.05);
    }
    ADD_FAILURE() << "step " << id << " never showed; now " << tut->active().id << " on "
                  << h.tree.current_screen_name() << "; shown " << ::testing::PrintToString(shown);
    return false;
  }
  // Orlu's panel keeps clear of the control the step points at, of its arrow, and of what the
  // screen marks to be kept clear (what the lessons talk about: the pre-battle window's stars,
  // the Normal/Hard switch, the chapters, the turn line, the result window's buttons), and so
  // does the arrow.
  void expect_clear(const std::string& id) {
    const engine::Rect2 panel = tut->panel()->global_rect();
    const engine::Rect2 hole = tut->hole();
    const engine::Vec2 view = render::canvas_size(h.tree);
    // The screen's marks in drawing order; a window's shade over most of the view hides those before it.
    std::vector<std::pair<std::string, engine::Rect2>> marks;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
      auto* c = dynamic_cast<ui::Control*>(n);
      if (c && (!c->is_visible_in_tree() || c->modulate().a < 0.3f)) return;
      if (auto* shade = dynamic_cast<ui::ColorRect*>(c);
          shade && shade->color().a >= 0.3f && shade->global_rect().area() >= 0.5f * view.x * view.y)
        marks.clear();
      if (c && c->is_in_group(screens::tutorial::TUT_KEEP_CLEAR)) {
        engine::Rect2 r = c->global_rect();
        if (auto* l = dynamic_cast<ui::Label*>(c); l && !l->text().empty()) {  // a line counts where its words stand
          const engine::Vec2 need = l->paragraph().size();
          r = {{r.center().x - need.x / 2, r.center().y - need.y / 2}, need};
        }
        marks.emplace_back(c->name(), r);
      }
      for (engine::Node* child : n->get_children()) walk(child);
    };
    walk(h.tree.current_screen());
    if (!hole.has_area()) return;
    const engine::Rect2 arrow = Ring::arrow_reach(hole, tut->ring()->side);
    // A hole over most of the view (the whole result window) leaves the panel no place beside it.
    if (hole.area() < 0.4f * view.x * view.y) {
      EXPECT_FALSE(panel.intersects(hole)) << id << ": the panel over its own target";
    }
    EXPECT_FALSE(panel.intersects(arrow)) << id << ": the panel over its arrow";
    for (const auto& [name, r] : marks) {
      if (r.intersects(hole)) continue;  // the step points at it (or at what holds it)
      EXPECT_FALSE(panel.intersection(r).has_area()) << id << ": the panel over " << name;
      EXPECT_FALSE(arrow.intersection(r).has_area()) << id << ": the arrow over " << name;
    }
  }

  // A tap in the middle of what the overlay points at.
  void tap_target() {
    h.click(tut->target_rect().center());
    h.advance(0.2);
  }
  void next() {
    tut->next_button()->pressed.emit();
    h.advance(0.05);
  }
};

TEST_F(TutorialWalk, ANewPlayerWalksTheWholeFirstLesson) {
  ASSERT_NE(tut, nullptr);
  ASSERT_TRUE(h.tree.change_screen(screens::MainLobby::SCREEN));
  h.frame();

  // ---- lobby
  ASSERT_TRUE(wait_step("lobby_welcome"));
  EXPECT_EQ(tut->next_button()->text(), "Next");
  h.tap_key(engine::keys::ENTER);
  ASSERT_TRUE(wait_step("open_battle"));
  EXPECT_TRUE(tut->target_rect().has_area()) << "the menu board was unfolded for it";
  tap_target();
  ASSERT_TRUE(wait_step("pick_adventure"));
  tap_target();

  // ---- world map and stage map
  ASSERT_TRUE(wait_step("pick_chapter"));
  EXPECT_EQ(h.tree.current_screen_name(), screens::WorldMap::SCREEN);
  tap_target();
  ASSERT_TRUE(wait_step("pick_stage"));
  tap_target();
  ASSERT_TRUE(wait_step("press_start"));
  EXPECT_TRUE(tut->practice_fight("1-1"));
  tap_target();

  // ---- the practice fight
  ASSERT_TRUE(wait_step("battle_intro"));
  EXPECT_EQ(h.tree.current_screen_name(), "BattlePrototype");
  EXPECT_EQ(h.tree.current_screen()->get_meta("tut_live"), json(true));
  EXPECT_TRUE(h.tree.paused()) << "the phase label holds the fight";
  h.tap_key(engine::keys::SPACE);
  EXPECT_FALSE(h.tree.paused());
  ASSERT_TRUE(wait_step("first_skill"));
  h.tap_key('1');  // the key counts as the tap and reaches the battle's shortcut
  ASSERT_TRUE(wait_step("skills_info"));
  EXPECT_TRUE(h.tree.paused());
  next();
  ASSERT_TRUE(wait_step("use_skill2"));
  tap_target();
  ASSERT_TRUE(wait_step("use_skill3"));
  h.tap_key('3');
  ASSERT_TRUE(wait_step("element_tip"));
  EXPECT_NE(tut->text_label()->text().find("1.5x"), std::string::npos);
  EXPECT_FALSE(tut->hole().has_area());
  next();
  ASSERT_TRUE(wait_step("auto_speed"));
  screens::BattleUI* ui = battle_ui();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(tut->target_rect().has_point(ui->auto_button()->global_rect().center()));
  EXPECT_TRUE(tut->target_rect().has_point(ui->speed_button()->global_rect().center()));
  next();
  h.click(ui->auto_button()->global_rect().center());
  h.click(ui->speed_button()->global_rect().center());
  h.click(ui->speed_button()->global_rect().center());
  ASSERT_TRUE(wait_step("practice_info", 900));
  EXPECT_EQ(data::StageProgress::stars("1-1"), 0) << "a practice records nothing";
  EXPECT_TRUE(tut->prologue_done());
  next();
  ASSERT_TRUE(wait_step("practice_map"));
  tap_target();

  // ---- 1-1 for real
  ASSERT_TRUE(wait_step("again_stage"));
  EXPECT_FALSE(tut->practice_fight("1-1"));
  tap_target();
  ASSERT_TRUE(wait_step("again_start"));
  EXPECT_EQ(tut->text_label()->text(), "Press Start battle! (offline it uses no stamina)");
  tap_target();
  h.advance(0.5);
  skip_story();
  ui = battle_ui();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(h.tree.current_screen()->has_meta("tut_live"));
  if (!ui->is_auto_battle()) h.click(ui->auto_button()->global_rect().center());
  for (int i = 0; i < 8 && tut->active().id != "result_info"; ++i) {
    h.tree.run_until([&] { return tut->active().id == "result_info" ||
                                  (h.tree.current_screen() && h.tree.current_screen()->find_child("DialoguePlayer")); },
                     900.0);
    skip_story();
  }
  ASSERT_TRUE(wait_step("result_info"));
  EXPECT_GE(data::StageProgress::stars("1-1"), 1);
  EXPECT_NE(tut->text_label()->text().find("paid only when you are signed in"), std::string::npos)
      << "the result window pays nothing offline, and Orlu says so";
  next();
  ASSERT_TRUE(wait_step("result_map"));
  tap_target();

  // ---- home and the hero page
  ASSERT_TRUE(wait_step("go_home"));
  tap_target();
  ASSERT_TRUE(wait_step("open_heroes"));
  tap_target();
  ASSERT_TRUE(wait_step("level_up"));
  // Offline no stage pays Soul Power: the step shows the arrow, says it is skipped and waits for Next.
  EXPECT_TRUE(tut->hole().has_area());
  EXPECT_NE(tut->text_label()->text().find("we skip this step offline"), std::string::npos) << tut->text_label()->text();
  ASSERT_TRUE(tut->next_button()->is_visible());
  next();
  ASSERT_TRUE(wait_step("finish"));
  EXPECT_EQ(tut->next_button()->text(), "Got it");
  EXPECT_NE(tut->text_label()->text().find("only when you are signed in"), std::string::npos) << "no gift promised offline";
  next();
  h.advance_frames(0.5, 0.05);

  // ---- the lesson is complete
  EXPECT_TRUE(tut->lesson_done("basics"));
  EXPECT_TRUE(TutorialManager::_sget("all_done"));
  EXPECT_EQ(tut->toast_label()->text(), "Lesson complete: First steps");
  EXPECT_FALSE(tut->reward_claimed("basics")) << "signed out: the gift waits for a signed-in replay";
  EXPECT_FALSE(tut->has_pending());
  const std::vector<std::string> expected{
      "lobby_welcome", "open_battle", "pick_adventure", "pick_chapter", "pick_stage",  "press_start",
      "battle_intro",  "first_skill", "skills_info",    "use_skill2",   "use_skill3",  "element_tip",
      "auto_speed",    "practice_info", "practice_map", "again_stage",  "again_start", "result_info",
      "result_map",    "go_home",     "open_heroes",    "level_up",     "finish"};
  EXPECT_EQ(shown, expected);
}

}  // namespace
