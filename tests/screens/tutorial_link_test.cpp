// What the battle and the lobby ask of the running tutorial without including its area: the
// battle's display services and the lobby reach the tutorial manager in the tree through its
// link, and nothing of it once it has left the tree.
#include <gtest/gtest.h>

#include "backend_scope.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "screens/battle_view/battle_display_services.hpp"
#include "screens/kit/tutorial_screen.hpp"
#include "screens/lobby/main_lobby.hpp"
#include "screens/tutorial/orlu_helper.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "screens/tutorial_install.hpp"

namespace {

using namespace torlune;
using screens::tutorial::OrluHelper;
using screens::tutorial::TutorialLink;
using screens::tutorial::TutorialManager;

TEST(TutorialLink, TheBattleAsksTheManagerInTheTreeAndNothingAfterItLeaves) {
  test::BackendScope scope;
  test::LangScope lang{"en"};
  test::HeadlessTree h;
  screens::BattleDisplayServices battle;
  ASSERT_EQ(TutorialLink::current(), nullptr);
  EXPECT_FALSE(battle.has_tutorial());
  EXPECT_FALSE(battle.practice_fight("1-1"));
  battle.finish_prologue();  // nobody to tell: nothing happens

  auto* tut = h.add<TutorialManager>(false, std::vector<std::string>{});
  h.frame(0);
  EXPECT_EQ(TutorialLink::current(), tut);
  EXPECT_TRUE(battle.has_tutorial());
  for (const char* stage : {"1-1", "1-2"}) EXPECT_EQ(battle.practice_fight(stage), tut->practice_fight(stage)) << stage;
  EXPECT_FALSE(tut->prologue_done());
  battle.finish_prologue();
  EXPECT_TRUE(tut->prologue_done());

  tut->queue_free();
  h.frame(0);
  EXPECT_EQ(TutorialLink::current(), nullptr);
  EXPECT_FALSE(battle.has_tutorial());
  EXPECT_FALSE(battle.practice_fight("1-1"));
}

TEST(TutorialLink, TheLobbyPlacesTheGuideOnlyWhileTheBackendRunsATutorial) {
  for (const bool with_tutorial : {false, true}) {
    test::BackendScope scope;
    test::LangScope lang{"en"};
    test::HeadlessTree h;
    auto& be = scope.backend();
    if (with_tutorial) screens::tutorial::install(be, false, {});
    auto* host = h.add<test::BackendTestHost>();
    be.start(*host);
    h.tree.register_screen(screens::MainLobby::SCREEN, [] { return std::make_unique<screens::MainLobby>(); });
    ASSERT_TRUE(h.tree.change_screen(screens::MainLobby::SCREEN));
    h.frame(0);
    ASSERT_NE(h.tree.current_screen(), nullptr);
    const auto* guide = h.tree.current_screen()->find_child<OrluHelper>("OrluHelper", true);
    EXPECT_EQ(guide != nullptr, with_tutorial) << (with_tutorial ? "with" : "without") << " a tutorial";
    host->queue_free();
    h.frame(0);
  }
}

}  // namespace
