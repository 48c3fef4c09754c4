// The compact arena window against the fake backend: its line forms, Quick match (the first
// real opponent offered, else the first bot), Save defense sending one request however often it
// is pressed, the signed-out window, and closing it.
#include <gtest/gtest.h>

#include "backend_net.hpp"
#include "data/mode_state.hpp"
#include "headless_tree.hpp"
#include "lang_scope.hpp"
#include "modes_window_fixture.hpp"
#include "render/canvas_layer.hpp"
#include "screens/modes/arena_window.hpp"
#include "services/game_settings.hpp"
#include "services/player_profile.hpp"
#include "ui_kit/close_button.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace {

using namespace torlune;
using data::ArenaDB;
using data::ArenaOpponent;
using data::ArenaState;
using screens::modes::ArenaWindow;
using test::FakeReply;
using test::rpc;

constexpr const char* BATTLE = "BattlePrototype";

// One row of the arena_opponents reply. The id is built from the name, so entries in one reply
// need different names to be different players; power, rating and the one-hero snapshot are the
// same for each.
json player_entry(const std::string& name) {
  return {{"player_id", "p-" + name},
          {"name", name},
          {"power", 3000},
          {"rating", 1100},
          {"snapshot", {{"heroes", json::array({{{"hero_id", "lumi"}, {"slot", 1}, {"level", 9}}})}}}};
}

TEST(ArenaWindowLines, HeadAttemptsAndDefenceForms) {
  test::LangScope en("en");
  // Rank 0 means unranked and prints as a dash. Numbers of four digits or more get a comma.
  EXPECT_EQ(ArenaWindow::head_line({.rating = 1234, .wins = 5, .losses = 1, .rank = 0}),
            "Rating 1,234     Rank -     Wins 5  Losses 1");
  // Fields left out of the initialiser keep the defaults of ArenaState, which is where the zero
  // wins and losses come from.
  EXPECT_EQ(ArenaWindow::head_line({.rating = 900, .rank = 12}), "Rating 900     Rank 12     Wins 0  Losses 0");
  EXPECT_EQ(ArenaWindow::attempts_line(999), "Attempts left today: 999") << "no infinity sign here";
  EXPECT_EQ(ArenaWindow::attempts_line(0), "Attempts left today: 0");
  // A negative count is no number of attempts: it marks the offline state and swaps the whole line
  // for the practice text.
  EXPECT_EQ(ArenaWindow::attempts_line(-1), "Offline: practice against bots (no ranking).");
  EXPECT_EQ(ArenaWindow::defense_line(true, {.has_defense = true, .defense_power = 4321}), "Defense saved (power 4,321)");
  EXPECT_EQ(ArenaWindow::defense_line(true, {}), "No defense team saved yet: others cannot fight you");
  EXPECT_EQ(ArenaWindow::defense_line(false, {}), "");
}

TEST(ArenaWindowLines, QuickMatchPicksTheFirstPlayerElseTheFirstBot) {
  const auto bot = [](const char* name) {
    ArenaOpponent o;
    o.bot = true;
    o.name = name;
    return o;
  };
  const auto real = [](const char* name) {
    ArenaOpponent o;
    o.name = name;
    return o;
  };
  // The pick is a pointer and the list is a temporary that ends with the statement, so the name is
  // read inside the same expression. An empty list gives null, which callers have to check for.
  EXPECT_EQ(ArenaWindow::quick_pick({bot("Bot Aria"), bot("Bot Finn")})->name, "Bot Aria");
  EXPECT_EQ(ArenaWindow::quick_pick({bot("Bot Aria"), real("Kai"), real("Noor")})->name, "Kai");
  EXPECT_EQ(ArenaWindow::quick_pick({}), nullptr);
}

struct ArenaWindowTest : test::ModeWindowTest {
  // Call this before open(), because the window asks for its state while it is being built. The
  // reply to arena_opponents is left out on purpose: each test registers its own, as that answer
  // decides whom the window offers.
  void sign_in(const json& state) {
    net.sign_in_as("u1");
    net.backend().set_save({{"player", {{"game_id", 77}}}});
    net.backend().set_hero_copies(json::array({{{"id", "aiden#1"}, {"hero_id", "aiden"}, {"level", 12}}}));
    net.server.on("POST", rpc("get_arena_state"), FakeReply::json(200, state));
  }
  // The window fills itself from replies that arrive over several frames, so the helper waits
  // until it reports itself built and then runs one more frame. The host owns the window; the
  // returned pointer is good only while the window stays open.
  ArenaWindow* open() {
    auto* w = host->make_child<ArenaWindow>();
    EXPECT_TRUE(test::frames_until(h, [&] { return w->ready_built(); }));
    h.frame();
    return w;
  }
};

TEST_F(ArenaWindowTest, NoAttemptsColourTheLineRedAndTurnEveryFightOff) {
  // The state has no rating and no defense fields, so the labels below also show the defaults:
  // 1,000 for the rating and no saved team.
  sign_in({{"attempts_left", 0}, {"rank", 0}});
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array({player_entry("Kai")})));
  ArenaWindow* w = open();
  EXPECT_EQ(w->head_label()->text(), "Rating 1,000     Rank -     Wins 0  Losses 0");
  EXPECT_EQ(w->attempts_label()->text(), "Attempts left today: 0");
  EXPECT_EQ(w->attempts_label()->font_color(), ArenaWindow::WARNING_RED);
  EXPECT_TRUE(w->quick_button()->is_disabled());
  // Three fight buttons are there although the server offered a single player. The ASSERT also
  // keeps the loop below from passing on an empty list.
  ASSERT_EQ(w->fight_buttons().size(), 3u);
  for (auto* b : w->fight_buttons()) EXPECT_TRUE(b->is_disabled());
  EXPECT_FALSE(w->team_button()->is_disabled()) << "Team always works";
  EXPECT_EQ(w->defense_label()->text(), "No defense team saved yet: others cannot fight you");
}

TEST_F(ArenaWindowTest, QuickMatchFightsTheFirstPlayerOffered) {
  sign_in({{"attempts_left", 3}});
  // The replies are handed out in order. Opening the window uses up the empty one, so Kai can only
  // come from a second request made by Quick match itself; a pick from the list already shown
  // would be a bot.
  net.server.on_sequence("POST", rpc("arena_opponents"),
                         {FakeReply::json(200, json::array()), FakeReply::json(200, json::array({player_entry("Kai"), player_entry("Noor")}))});
  ArenaWindow* w = open();
  w->quick_button()->pressed.emit();
  // No frame has run since the press, so the reply cannot have been handled yet and the window
  // must still count as busy.
  EXPECT_TRUE(w->busy());
  ASSERT_TRUE(test::frames_until(h, [&] { return h.tree.current_screen_name() == BATTLE; }));
  EXPECT_EQ(ArenaDB::opponent.name, "Kai");
}

TEST_F(ArenaWindowTest, QuickMatchWithNobodyOfferedFightsTheFirstBot) {
  sign_in({{"attempts_left", 3}});
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array()));
  ArenaWindow* w = open();
  const int power = ArenaDB::power_of(ArenaDB::my_loadouts());
  w->quick_button()->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return h.tree.current_screen_name() == BATTLE; }));
  EXPECT_TRUE(ArenaDB::opponent.bot);
  EXPECT_EQ(ArenaDB::opponent.name, "Bot Aria") << "the one aimed at 0.8 of " << power;
}

TEST_F(ArenaWindowTest, SaveDefensePressedTwiceSendsOneRequestThenShowsTheSavedDefence) {
  sign_in({{"attempts_left", 3}});
  net.server.on("POST", rpc("arena_opponents"), FakeReply::json(200, json::array()));
  ArenaWindow* w = open();
  net.server.on("POST", rpc("arena_set_defense"), FakeReply::json(200, nullptr));
  // This replaces the reply from sign_in() only after the window is built. The window therefore
  // opens without a saved defense, and the new text can appear only if a successful save loads the
  // state again.
  net.server.on("POST", rpc("get_arena_state"), FakeReply::json(200, {{"attempts_left", 3}, {"has_defense", true}, {"defense_power", 2500}}));
  w->save_button()->pressed.emit();
  // All three presses happen before the next frame, while the first request is still open. This is
  // what puts the busy guard to the test.
  w->save_button()->pressed.emit();
  w->refresh_button()->pressed.emit();  // also held off while the save waits
  ASSERT_TRUE(test::frames_until(h, [&] { return w->defense_label()->text() == "Defense saved (power 2,500)"; }));
  EXPECT_EQ(net.requests_to(rpc("arena_set_defense")).size(), 1u);
  // The single request is the one made on opening: neither the held-off refresh nor the reload
  // after the save asked for opponents.
  EXPECT_EQ(net.requests_to(rpc("arena_opponents")).size(), 1u);
  EXPECT_EQ(w->message()->text(), "Defense team saved.");
  EXPECT_EQ(w->defense_label()->font_color(), ArenaWindow::OK_GREEN);

  // The second half covers a refused save. The wait is on busy() because no label text changes
  // that could be waited for, and the window must become usable again after an error.
  net.server.on("POST", rpc("arena_set_defense"), FakeReply::json(400, {{"message", "team invalid"}}));
  w->save_button()->pressed.emit();
  ASSERT_TRUE(test::frames_until(h, [&] { return !w->busy(); }));
  EXPECT_EQ(w->message()->text(), backend::Backend::friendly_error("team invalid"));
  EXPECT_EQ(w->defense_label()->text(), "Defense saved (power 2,500)") << "the body stays as it was";
}

TEST_F(ArenaWindowTest, SignedOutThereIsNoDefenceLineAndTheBotsCanBeFought) {
  // Without sign_in() there is no session, so the three opponents are bots and practice fights
  // stay open, while saving a defense is off.
  ArenaWindow* w = open();
  EXPECT_EQ(w->attempts_label()->text(), "Offline: practice against bots (no ranking).");
  EXPECT_FALSE(w->defense_label()->is_visible());
  EXPECT_TRUE(w->save_button()->is_disabled());
  ASSERT_EQ(w->opponents().size(), 3u);
  for (const auto& o : w->opponents()) EXPECT_TRUE(o.bot);
  for (auto* b : w->fight_buttons()) EXPECT_FALSE(b->is_disabled());
  EXPECT_FALSE(w->quick_button()->is_disabled());

  // The dialog's close button removes the whole window.
  w->dialog()->close_button()->pressed.emit();
  // The removal takes effect in the following frames. From here on w may point to a destroyed
  // window, so the check searches the host by name instead of using it.
  h.frames(2);
  EXPECT_TRUE(host->find_children("ArenaWindow").empty());
}

}  // namespace
