// The lobby's shortcut column (fold and unfold with their staggered animations, the stored fold
// state, badges and the toggle's dot, presses) and the game clock (phases, time text, hour).
#include <gtest/gtest.h>

#include "screens/lobby/lobby_ambience.hpp"

#include "screens/kit/lobby_files.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "signin_fixture.hpp"

namespace {

using namespace torlune;
using screens::ClockBadge;
using screens::LobbyHud;
using screens::LobbyHudFile;
using screens::MainLobby;
using screens::ShortcutButton;
using test::SignInFixture;

// The frame after the screen change comes before the lobby and its HUD are read. A test that
// enters the lobby a second time takes the returned pointer again, because the earlier HUD belongs
// to the earlier entry.
LobbyHud* open_hud(SignInFixture& f) {
  f.h.tree.change_screen(MainLobby::SCREEN);
  f.h.frame();
  return f.lobby()->hud();
}

// The table pins each phase as a range that includes its start and excludes its end: DAWN from 5
// to 7, DAY to 17, DUSK to 19.5, and NIGHT for the rest, across midnight. Values just below a
// limit stand next to the limit itself, so 6.99 is still DAWN and 7.0 is already DAY.
TEST(LobbyClock, PhasesAndTime) {
  const std::pair<double, const char*> phases[] = {{4.99, "NIGHT"}, {5.0, "DAWN"}, {6.99, "DAWN"}, {7.0, "DAY"},
                                                   {16.99, "DAY"},  {17.0, "DUSK"}, {19.49, "DUSK"}, {19.5, "NIGHT"},
                                                   {0.0, "NIGHT"}};
  for (const auto& [h, phase] : phases) EXPECT_STREQ(ClockBadge::phase_of(h), phase) << h;
  // The fraction of the hour becomes minutes: 0.75 * 60 = 45.
  EXPECT_EQ(ClockBadge::time_text(13.75), "13:45");
  EXPECT_EQ(ClockBadge::time_text(12.0), "12:00");
  // Minutes are cut off, not rounded: 0.999 * 60 is 59.94, and rounding it up would reach a
  // sixtieth minute.
  EXPECT_EQ(ClockBadge::time_text(23.999), "23:59");
  EXPECT_EQ(ClockBadge::time_text(0.5), "00:30");
}

TEST(LobbyClock, HourComesFromTheAmbienceOrIsNoon) {
  SignInFixture f;
  LobbyHud* hud = open_hud(f);
  screens::LobbyAmbience::hour_override = 7.5;
  EXPECT_DOUBLE_EQ(hud->game_hour(), 7.5) << "the lobby's ambience";
  // The override is a static member, so a value left here would carry over into later tests of the
  // same process. The check above is an EXPECT, which does not end the test, so this reset runs
  // even when that check fails.
  screens::LobbyAmbience::hour_override = -1;
  hud->hour_source = nullptr;
  EXPECT_DOUBLE_EQ(hud->game_hour(), 12.0);
  hud->hour_source = [] { return 19.75; };
  EXPECT_DOUBLE_EQ(hud->game_hour(), 19.75);
  // Hours past midnight wrap instead of stopping at the end of the day: 25 - 24 = 1.
  hud->hour_source = [] { return 25.0; };
  EXPECT_DOUBLE_EQ(hud->game_hour(), 1.0) << "kept inside the day";
  // The badge sits on its share of the screen.
  f.h.frame();
  // The expected place is a share of a 1152 by 648 screen: about 20.9 from the left and 587.1 from
  // the top, with a width of one tenth, 115.2. Half a pixel of difference is allowed.
  const engine::Rect2 r = hud->clock()->global_rect();
  EXPECT_NEAR(r.position.x, 0.0181f * 1152, 0.5f);
  EXPECT_NEAR(r.position.y, 0.906f * 648, 0.5f);
  EXPECT_NEAR(r.size.x, 115.2f, 0.5f);
  EXPECT_FALSE(hud->clock()->tooltip_text().empty());
}

TEST(LobbyShortcuts, BadgeWidthsAndTheToggleDot) {
  EXPECT_FLOAT_EQ(ShortcutButton::badge_width("9+"), 26);
  EXPECT_FLOAT_EQ(ShortcutButton::badge_width("3"), 18);
  EXPECT_FLOAT_EQ(ShortcutButton::badge_width("!"), 18);
  SignInFixture f;
  LobbyHud* hud = open_hud(f);
  // The dot needs two things at once: a folded column and at least one badge. No time passes
  // between the toggles below, so the dot must follow the fold state itself and not the end of the
  // animation.
  hud->set_badge("mail", "3");
  EXPECT_FALSE(hud->toggle()->dot) << "no dot while unfolded";
  hud->_toggle_menu();
  EXPECT_TRUE(hud->toggle()->dot);
  hud->_toggle_menu();
  EXPECT_FALSE(hud->toggle()->dot);
  hud->_toggle_menu();
  hud->set_badge("mail", "");
  EXPECT_FALSE(hud->toggle()->dot) << "the last badge cleared while folded";
  hud->set_badge("nowhere", "5");
  EXPECT_FALSE(hud->toggle()->dot) << "an unknown id changes no badge";
  // This badge is set while its button is folded away. The second of time lets the fold finish, so
  // the checks after unfolding show that the text outlives the hidden state.
  hud->set_badge("checkin", "9+");
  f.h.advance(1.0);
  EXPECT_TRUE(hud->toggle()->dot);
  hud->_toggle_menu();
  f.h.advance(1.0);
  EXPECT_EQ(hud->shortcut("checkin")->badge, "9+") << "kept while folded";
  EXPECT_TRUE(hud->shortcut("checkin")->is_visible());
}

TEST(LobbyShortcuts, FoldAndUnfoldAnimations) {
  SignInFixture f;
  LobbyHud* hud = open_hud(f);
  ASSERT_TRUE(hud->menu_open());
  // Index 0 is the top row and index 4 the bottom one, the settings shortcut; the checks below
  // rely on this order.
  for (int i = 0; i < 5; ++i) {
    ShortcutButton* b = hud->shortcut(LobbyHud::SHORTCUTS[size_t(i)].id);
    EXPECT_FLOAT_EQ(b->position().y, LobbyHud::unfolded_y(i));
    EXPECT_TRUE(b->is_visible());
  }
  ASSERT_TRUE(f.click(hud->toggle()));
  EXPECT_FALSE(hud->menu_open());
  // The state is stored by the click itself, before any animation time has passed. The last part
  // of this test depends on it when the lobby is entered again.
  EXPECT_FALSE(LobbyHudFile::is_open("menu"));
  // Folding starts from the bottom: after 0.05 s the settings shortcut moves, the top one waits.
  f.h.advance(0.05);
  ShortcutButton* top = hud->shortcut("checkin");
  ShortcutButton* bottom = hud->shortcut("settings");
  EXPECT_LT(bottom->position().y, LobbyHud::unfolded_y(4));
  EXPECT_FLOAT_EQ(top->position().y, LobbyHud::unfolded_y(0));
  // Reversing mid-way starts from where the buttons are.
  const float mid = bottom->position().y;
  hud->_toggle_menu();
  f.h.frame();
  // The tolerance of 4 leaves room for the movement of the one frame that has already run since
  // the reversal.
  EXPECT_NEAR(bottom->position().y, mid, 4);
  // Unfolding overshoots a little (back out) before it settles.
  float lowest = 0;
  // The overshoot exists only for a moment, so the position is sampled every 0.01 s for 0.3 s. Y
  // grows downwards, which makes the largest value the lowest point reached.
  for (int i = 0; i < 30; ++i) {
    f.h.advance(0.01);
    lowest = std::max(lowest, bottom->position().y);
  }
  EXPECT_GT(lowest, LobbyHud::unfolded_y(4)) << "back-out overshoot";
  f.h.advance(1.0);
  EXPECT_FLOAT_EQ(top->position().y, LobbyHud::unfolded_y(0));
  EXPECT_FLOAT_EQ(top->modulate().a, 1);
  // A full fold ends hidden at the folded place.
  hud->_toggle_menu();
  // The top button folds last, so it is the one that must still be visible after 0.2 s; after 0.7
  // s in all, each row has to be hidden.
  f.h.advance(0.2);
  EXPECT_TRUE(top->is_visible()) << "still moving";
  f.h.advance(0.5);
  for (const auto& row : LobbyHud::SHORTCUTS) {
    ShortcutButton* b = hud->shortcut(row.id);
    EXPECT_FALSE(b->is_visible()) << row.id;
    EXPECT_FLOAT_EQ(b->position().y, LobbyHud::MENU_FOLDED_Y);
    EXPECT_FLOAT_EQ(b->modulate().a, 0);
  }
  // Back in the lobby the column starts folded, without animation.
  hud = open_hud(f);
  EXPECT_FALSE(hud->menu_open());
  EXPECT_FALSE(hud->shortcut("mail")->is_visible());
  EXPECT_FALSE(hud->toggle()->open);
}

TEST(LobbyShortcuts, PressOpensTheWindowOfTheShortcut) {
  SignInFixture f;
  LobbyHud* hud = open_hud(f);
  MainLobby* lobby = f.lobby();
  std::vector<std::pair<std::string, std::string>> heard;
  hud->shortcut_pressed.connect([&](const std::string& id, const std::string& label) { heard.emplace_back(id, label); });
  f.h.advance(1.0);
  ASSERT_TRUE(f.click(hud->shortcut("ranking")));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (std::pair<std::string, std::string>{"ranking", "Ranking"}));
  EXPECT_NE(lobby->hosted("RankingWindow"), nullptr);
  // Only a frame lets a queued deletion take effect, so one runs before the next shortcut is
  // clicked.
  lobby->hosted("RankingWindow")->queue_free();
  f.h.frame();
  ASSERT_TRUE(f.click(hud->shortcut("settings")));
  // Settings is checked through the lobby's own settings window, not through the hosted windows as
  // the ranking is.
  EXPECT_TRUE(lobby->settings_window()->is_visible());
}

}  // namespace
