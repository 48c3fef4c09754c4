// The lobby mascot (bubble schedule, badge, lids, figure size, click) and Orlu's guide (rows and
// the gift count from the tutorial's state).
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "render/texture_cache.hpp"
#include "screens/tutorial/mascot_art.hpp"
#include "screens/tutorial/orlu_guide.hpp"
#include "screens/tutorial/orlu_helper.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"

namespace {

using namespace torlune;
using engine::Vec2;
using screens::tutorial::MascotArt;
using screens::tutorial::OrluGuide;
using screens::tutorial::OrluHelper;
using screens::tutorial::TutorialManager;

// Puts a mascot in a bare lobby beside a tutorial manager and checks what it shows as its clock
// runs. Tests write lesson and reward flags through the manager; the mascot's badge and the
// guide's rows then follow that state. `run` steps only the mascot, so bubble times can be checked
// to a fraction of a second, while clicks and guide closing go through the tree. Rules that need
// no lobby, such as eyelid closure, figure size and picture names, are tested without the fixture.
struct Mascot : ::testing::Test {
  test::BackendScope scope;
  test::LangScope lang{"en"};
  test::HeadlessTree h;
  TutorialManager* tut = nullptr;
  ui::Control* lobby = nullptr;
  OrluHelper* helper = nullptr;

  void SetUp() override {
    // Mounted before the helper is made, so the drawn pictures are available by the time it enters
    // the tree.
    MascotArt::mount();
    tut = h.add<TutorialManager>(false, std::vector<std::string>{});
    lobby = h.add<ui::Control>("Lobby");
    lobby->set_size({1152, 648});
    helper = lobby->make_child<OrluHelper>();
    // A zero-length frame lets the new nodes settle without using up any of the 3 s before the
    // first bubble.
    h.frame(0);
  }
  // Steps the helper's own clock in small frames.
  void run(double seconds) {
    // Repeated adding of 0.05 gathers rounding error; the small slack keeps a sum that lands just
    // under the target from causing one step too many.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) helper->_step(0.05);
  }
};

// Bubbles are due at about 3.0, 49.5, 96.0 and 142.5 s: 6.5 s shown plus a 40 s gap. The checks
// before and after each edge fall at 2.9 and 3.05, 9.45 and 9.6, then 49.4 and 49.7.
TEST_F(Mascot, BubbleScheduleWhileTheFirstLessonIsOpen) {
  EXPECT_TRUE(helper->badge());
  EXPECT_TRUE(helper->has_still()) << "the drawn stand-in picture is there";
  EXPECT_FALSE(helper->has_frames());
  run(2.9);
  EXPECT_FALSE(helper->bubble_showing());
  run(0.15);
  ASSERT_TRUE(helper->bubble_showing()) << "3 s after the lobby opens";
  EXPECT_EQ(helper->bubble_text(), OrluHelper::invite(0));
  run(6.4);
  EXPECT_TRUE(helper->bubble_showing());
  run(0.15);
  EXPECT_FALSE(helper->bubble_showing()) << "shown 6.5 s";
  run(39.8);
  EXPECT_FALSE(helper->bubble_showing());
  run(0.3);
  ASSERT_TRUE(helper->bubble_showing()) << "40 s after the last one went";
  EXPECT_EQ(helper->bubble_text(), OrluHelper::invite(1));
  // One cycle is 46.5 s and this runs 46.7, so each look falls slightly later into the bubble but
  // well inside its 6.5 s.
  run(6.6 + 40.1);
  EXPECT_EQ(helper->bubble_text(), OrluHelper::invite(2));
  run(6.6 + 40.1);
  EXPECT_EQ(helper->bubble_text(), OrluHelper::invite(0)) << "then again from the first";
}

TEST_F(Mascot, ClickHidesTheBubbleOpensTheGuideAndWaitsASixtySecondGap) {
  run(3.1);
  ASSERT_TRUE(helper->bubble_showing());
  const Vec2 c = helper->global_rect().center();
  h.click(c);
  EXPECT_FALSE(helper->bubble_showing());
  // Exact equality holds because the helper's clock has not been stepped since the click.
  EXPECT_DOUBLE_EQ(helper->next_bubble_in(), 60.0);
  auto* guide = lobby->get_node<ui_kit::DialogLayer>(OrluGuide::DIALOG_NAME);
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->is_visible());
  // The gap runs only while the badge is on.
  tut->_sput("lesson_basics", true);
  // The badge is looked up again only about once a second, so the gap may still shrink during this
  // run; the remainder is read afterwards.
  run(1.1);
  EXPECT_FALSE(helper->badge());
  const double left = helper->next_bubble_in();
  // Longer than the whole 60 s gap: a clock still running would have brought up a bubble.
  run(90);
  EXPECT_DOUBLE_EQ(helper->next_bubble_in(), left);
  EXPECT_FALSE(helper->bubble_showing());
}

// The bubble opens at 3.0 s and is due to close at 9.5 s. The badge is gone by 4.2 s, yet the
// bubble stays, and by 9.7 s it has closed.
TEST_F(Mascot, ABubbleShowingWhenTheLessonEndsRunsOutItsTime) {
  run(3.1);
  ASSERT_TRUE(helper->bubble_showing());
  tut->_sput("lesson_basics", true);
  run(1.1);
  EXPECT_FALSE(helper->badge()) << "the badge follows within about a second";
  EXPECT_TRUE(helper->bubble_showing());
  run(5.5);
  EXPECT_FALSE(helper->bubble_showing());
}

TEST(MascotRules, EyelidClosureCurve) {
  // The lid shuts over the first 0.06, is still shut at 0.1, half open at 0.155 and open from 0.2.
  // Values outside the blink, negative ones included, give 0.
  const std::pair<double, float> rows[] = {{-1, 0}, {0, 0}, {0.03, 0.5f}, {0.06, 1}, {0.1, 1}, {0.155, 0.5f}, {0.2, 0}, {0.3, 0}};
  for (auto [b, want] : rows) EXPECT_NEAR(OrluHelper::eyelid_closure(b), want, 1e-4) << b;
}

TEST(MascotRules, FigureSizeFollowsTheRectangleHoverAndBreath) {
  struct Row {
    Vec2 rect;
    bool hover;
    float width;
  };
  // The widths fit the smallest of 120, the rectangle's width and 0.96 of its height: 150 by 100
  // gives 96. Hover enlarges by 1.08, so 120 becomes 129.6.
  const Row rows[] = {{{150, 175}, false, 120}, {{100, 175}, false, 100}, {{150, 100}, false, 96}, {{150, 175}, true, 129.6f}};
  for (const Row& r : rows) {
    const Vec2 s = OrluHelper::figure_size(r.rect, r.hover, 0.0);  // sin(0) = 0: no breath nor flutter
    EXPECT_NEAR(s.x, r.width, 1e-3);
    EXPECT_NEAR(s.y, r.width * 420.0f / 421.0f, 1e-3);
  }
}

TEST(MascotArtPack, AnswersTheStillPictureAndEveryMoodAndNothingElse) {
  // The still picture yields a result with an empty mood, which differs from no result at all, the
  // answer for paths the pack does not serve.
  EXPECT_EQ(MascotArt::mood_of("mascot_game/orlu2d.png"), std::string());
  EXPECT_EQ(MascotArt::mood_of("assets/mascot_game/orlu_point.png"), std::string("point"));
  EXPECT_FALSE(MascotArt::mood_of("mascot_game/orlu_angry.png"));
  EXPECT_FALSE(MascotArt::mood_of("mascot_game/anim/idle/f0.png")) << "no idle frames: the lids are drawn";
  const render::Image still = MascotArt::paint("");
  ASSERT_EQ(still.width(), 421);
  ASSERT_EQ(still.height(), 420);
  // The eyes are where the lobby mascot closes its lids, and around them is fur.
  const auto px = [&](int x, int y) { return still.data()[std::size_t((y * still.width() + x) * 4)]; };
  EXPECT_LT(px(246, 176), 90) << "dark eye";
  EXPECT_GT(px(246, 176 - 24), 200) << "pale fur above it";
  EXPECT_EQ(still.data()[3], 0) << "the corner is clear";
}

// Reuses the lobby, mascot and manager set up above under a suite name of its own.
struct Guide : Mascot {};

// Gear is finished without its gift and team has its gift without being finished, which keeps the
// two apart: the count of 1 comes from team's reward, the check mark and "Replay" from gear's
// lesson.
TEST_F(Guide, RowsAndGiftCountFollowTheTutorial) {
  tut->_sput("lesson_gear", true);
  tut->_sput("reward_team", true);
  auto* layer = OrluGuide::open(lobby);
  ASSERT_NE(layer, nullptr);
  auto text_of = [&](const std::string& path) {
    auto* l = layer->get_node<ui::Label>(path);
    // A missing label gives a readable mismatch instead of a null access.
    return l ? l->text() : std::string("<none>");
  };
  EXPECT_EQ(layer->title_label()->text(), "ORLU'S GUIDE");
  EXPECT_EQ(text_of("Panel/Content/Gifts/Row/Count"), "Received 1 / 6");
  EXPECT_EQ(text_of("Panel/Content/Greeting/Greeting").substr(0, 36), "Hi, I'm Orlu! Start with First steps");
  auto* list = layer->find_child("List");
  ASSERT_NE(list, nullptr);
  auto button = [&](const char* id) { return list->get_node<ui::Button>(std::string("Row_") + id + "/Button"); };
  auto tag = [&](const char* id) { return list->get_node<ui::Label>(std::string("Row_") + id + "/Gift"); };
  ASSERT_NE(button("gear"), nullptr);
  EXPECT_EQ(button("gear")->text(), "Replay");
  EXPECT_EQ(tag("gear")->text(), "x10 summons") << "finished but its gift not received";
  EXPECT_EQ(button("basics")->text(), "Start");
  EXPECT_EQ(tag("team")->text(), "Claimed");
  EXPECT_TRUE(list->get_node<screens::tutorial::Check>("Row_gear/Check")->done);

  // A lesson button frees the guide and starts the lesson.
  button("summon")->pressed.emit();
  // The guide is freed by the end of this frame, so `layer`, `list` and the lambdas that use them
  // must not be touched afterwards.
  h.frame();
  EXPECT_EQ(lobby->get_node(OrluGuide::DIALOG_NAME), nullptr);
  EXPECT_EQ(tut->manual(), "summon");
}

TEST_F(Guide, EveryGiftReceivedAndBasicsDone) {
  // Rewards alone do not finish a lesson, so basics is marked as well; otherwise the greeting
  // would still point to First steps.
  for (const auto& l : TutorialManager::LESSONS) tut->_sput(std::string("reward_") + l.id, true);
  tut->_sput("lesson_basics", true);
  auto* layer = OrluGuide::open(lobby);
  ASSERT_NE(layer, nullptr);
  auto* count = layer->get_node<ui::Label>("Panel/Content/Gifts/Row/Count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "Received 6 / 6");
  EXPECT_EQ(count->font_color(), OrluGuide::PALE_GREEN);
  EXPECT_EQ(layer->get_node<ui::Label>("Panel/Content/Greeting/Greeting")->text().substr(0, 29),
            "Hi, I'm Orlu! Pick a lesson a");
}

}  // namespace
