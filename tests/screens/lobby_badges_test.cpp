// The lobby's badges and entry tasks: badge texts, the check-in count, the friend and party
// notices across refreshes, the mall badge, the mail badge after the mail window, and the guest
// reminder once per UTC day.
#include <gtest/gtest.h>

#include "backend/backend.hpp"
#include "screens/lobby/card_window.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/lobby/lobby_hud.hpp"
#include "screens/lobby/lobby_widgets.hpp"
#include "screens/social/mail_window.hpp"
#include "signin_fixture.hpp"

namespace {

using namespace torlune;
using screens::CardWindow;
using screens::LobbyWindows;
using screens::MainLobby;
using test::FakeReply;
using test::rpc;
using test::SignInFixture;

// Switches to the lobby by screen name and runs one frame so the change takes effect before the
// lobby is fetched. Calling it again opens a new visit, so a pointer from an earlier call must be
// replaced by the new result.
MainLobby* open_lobby(SignInFixture& f) {
  f.h.tree.change_screen(MainLobby::SCREEN);
  f.h.frame();
  return f.lobby();
}

// Looks for an exact match anywhere in the system log. It tells that a line was written, not when
// or how often; the tests that care about order or count look at the log directly.
bool logged(SignInFixture& f, const std::string& body) {
  for (const json& line : f.net.backend().system_log) {
    if (line["body"] == body) return true;
  }
  return false;
}

TEST(LobbyBadges, CountTextsAndTheCheckinCount) {
  // Zero and negative counts give no badge, 1 to 9 show as they are, and from 10 on the text stays
  // "9+".
  struct Count {
    int n;
    const char* text;
  } counts[] = {{-1, ""}, {0, ""}, {1, "1"}, {9, "9"}, {10, "9+"}, {250, "9+"}};
  for (const auto& c : counts) EXPECT_EQ(MainLobby::_count_badge(c.n), c.text) << c.n;

  test::BackendScope scope;
  auto& be = scope.backend();
  // Today's reward and the online rewards are added up. Day 5 unclaimed gives 1, and 1250 online
  // seconds with reward 1 taken leave 2 more, so 3. In the next row the missed days 2 to 4 add
  // nothing, and numbers stored as 5.0 match like 5. Missing lists mean nothing was claimed, and
  // day 0 has no reward.
  struct State {
    json state;
    int count;
  } states[] = {
      {json::object(), 0},
      {{{"today", 5}, {"claimed", {1, 2, 3, 4}}, {"online_seconds", 1250}, {"online_claimed", {1}}}, 3},
      {{{"today", 5.0}, {"claimed", {1.0, 5.0}}, {"online_seconds", 1250}, {"online_claimed", {1.0, 2, 3}}}, 0},
      {{{"today", 29}, {"online_seconds", 1800}}, 4},
      {{{"today", 0}, {"online_seconds", 0}}, 0},
  };
  for (const auto& s : states) {
    // The count is read from the backend's check-in state, so setting that is enough and no lobby
    // has to be opened.
    be.checkin = s.state;
    EXPECT_EQ(MainLobby::_checkin_count(), s.count) << s.state.dump();
  }
}

TEST(LobbyBadges, FriendAndPartyNoticesFollowTheGrowth) {
  SignInFixture f;
  f.net.sign_in_as("u1");
  f.net.backend().set_save(SignInFixture::player(5, "Orrin"));
  // Builds a friends reply with n incoming requests, each with its own game id.
  auto requests = [](int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i) list.push_back({{"game_id", 100 + i}});
    return FakeReply::json(200, {{"incoming", list}});
  };
  // One reply for each refresh: the lobby's entry takes the first, and the three calls below take
  // the rest. The counts go 3, 4, 2, 3, which gives a first count, a growth, a drop and a growth
  // again.
  f.net.server.on_sequence("POST", rpc("get_friends"), {requests(3), requests(4), requests(2), requests(3)});
  // The same invitation is listed three times, and a second one joins it in the fourth reply. The
  // party notice must therefore stay away until the last refresh.
  f.net.server.on_sequence("POST", rpc("party_invites"),
                           {FakeReply::json(200, {{{"id", 1}}}), FakeReply::json(200, {{{"id", 1}}}),
                            FakeReply::json(200, {{{"id", 1}}}), FakeReply::json(200, {{{"id", 1}}, {{"id", 2}}})});
  MainLobby* lobby = open_lobby(f);
  ASSERT_TRUE(f.run_until([&] { return lobby->friend_seen() == 3; }));
  EXPECT_TRUE(logged(f, "3 friend request(s) are waiting: Community > Friends."));
  EXPECT_FALSE(lobby->toast_box()->is_visible()) << "the first count is told without a toast";
  EXPECT_EQ(CardWindow::of(lobby->community_window())->art("friends")->badge, "3");
  EXPECT_EQ(CardWindow::of(lobby->community_window())->art("party")->badge, "1");
  // The menu icon carries the sum of the cards behind it: 3 friend requests and 1 invitation.
  EXPECT_EQ(lobby->menu_icon("community")->badge, "4");
  EXPECT_FALSE(logged(f, "You were invited to a party: Community > Party.")) << "an invitation already there";

  lobby->_refresh_friend_badge();
  ASSERT_TRUE(f.run_until([&] { return lobby->friend_seen() == 4; }));
  EXPECT_TRUE(lobby->toast_box()->is_visible());
  EXPECT_EQ(lobby->toast()->text(), "You have a new friend request.");
  // Lets the toast run out, so that the next refresh can be seen to show none.
  f.h.advance(3);
  ASSERT_FALSE(lobby->toast_box()->is_visible());

  // The log size is kept because a drop from 4 to 2 must add no line at all, whatever its text.
  const size_t lines = f.net.backend().system_log.size();
  lobby->_refresh_friend_badge();
  ASSERT_TRUE(f.run_until([&] { return lobby->friend_seen() == 2; }));
  EXPECT_FALSE(lobby->toast_box()->is_visible()) << "fewer requests say nothing";
  EXPECT_EQ(f.net.backend().system_log.size(), lines);

  // Going from 2 to 3 counts as new although 4 was seen before: the comparison is with the last
  // count, not the highest. The party line is logged ahead of the friend line, which is why the
  // friend line is the last one.
  lobby->_refresh_friend_badge();
  ASSERT_TRUE(f.run_until([&] { return lobby->friend_seen() == 3; }));
  EXPECT_TRUE(logged(f, "You were invited to a party: Community > Party."));
  EXPECT_EQ(f.net.backend().system_log.back()["body"], "You have a new friend request.") << "growth counted from 2";
  EXPECT_EQ(lobby->party_invites_seen(), 2);
}

TEST(LobbyBadges, MallBadgeCountsTheDailyPassAndAGoldStaminaRefill) {
  // The unclaimed pass gives 1 in every row. The refill adds another only when it is priced in
  // gold and the player can pay: 4000 is short of 5000, exactly 5000 is enough, and 9000 gold does
  // not help when the quote is in gems.
  struct Case {
    const char* what;
    std::int64_t gold;
    const char* currency;
    const char* badge;
  } cases[] = {{"gold short", 4000, "gold", "1"}, {"gold enough", 5000, "gold", "2"}, {"diamond quote", 9000, "gems", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SignInFixture f;
    f.net.sign_in_as("u1");
    json save = SignInFixture::player(5, "Orrin");
    save["player"]["gold"] = c.gold;
    save["player"]["premium"] = true;
    f.net.backend().set_save(save);
    f.net.server.on("POST", rpc("get_shop"), FakeReply::json(200, {{"pass", {{"claimed_today", false}}}}));
    f.net.server.on("POST", rpc("get_stamina_quote"),
                    FakeReply::json(200, {{"currency", c.currency}, {"price", 5000}, {"ladder_left", 2}}));
    MainLobby* lobby = open_lobby(f);
    // The badge may first appear with only part of its count, so the test settles after it shows
    // up and compares the final text.
    ASSERT_TRUE(f.run_until([&] { return !lobby->menu_icon("mall")->badge.empty(); }));
    f.settle();
    EXPECT_EQ(lobby->menu_icon("mall")->badge, c.badge);
  }
}

TEST(LobbyBadges, GuestReminderOncePerUtcDayAndNotOverAWindow) {
  const std::string reminder = "A guest account can be lost.\nKeep your progress: Settings > Account > Link e-mail.";
  {
    // This part has its own scope and fixture. The day it records does not carry over to the
    // second fixture, which still gets its reminder.
    SignInFixture f;
    f.net.sign_in_as("g1", 3600, true);
    f.net.backend().set_save(SignInFixture::player(5, "Player5"));
    MainLobby* lobby = open_lobby(f);
    EXPECT_EQ(lobby->hud()->shortcut("settings")->badge, "!");
    // The window has to be open before the delay runs out, since that is when the lobby decides
    // whether to show the reminder.
    lobby->open_settings();
    f.h.advance(MainLobby::GUEST_NUDGE_DELAY + 0.1);
    EXPECT_NE(lobby->toast()->text(), reminder) << "a window is open: skipped for the day";
    // The day is stored even though no toast was shown, so the skipped reminder does not come back
    // later that day. The stored value is the number of whole UTC days, the time in seconds
    // divided by 86400.
    EXPECT_EQ(screens::LobbyFiles::read(MainLobby::NUDGE_PATH, "guest", "day", 0), f.net.now() / 86400);
  }
  SignInFixture f;
  f.net.sign_in_as("g1", 3600, true);
  f.net.backend().set_save(SignInFixture::player(5, "Player5"));
  MainLobby* lobby = open_lobby(f);
  f.h.advance(MainLobby::GUEST_NUDGE_DELAY + 0.1);
  EXPECT_TRUE(lobby->toast_box()->is_visible());
  EXPECT_EQ(lobby->toast()->text(), reminder);
  f.h.advance(MainLobby::GUEST_NUDGE_SECONDS + 1);
  EXPECT_FALSE(lobby->toast_box()->is_visible()) << "shown for 5.5 s";
  // A second visit on the same day, with the same fixture and so the same stored day.
  lobby = open_lobby(f);
  EXPECT_EQ(lobby->hud()->shortcut("settings")->badge, "!") << "the badge on every visit";
  f.h.advance(MainLobby::GUEST_NUDGE_DELAY + 0.1);
  EXPECT_FALSE(lobby->toast_box()->is_visible()) << "the toast once per UTC day";
}

TEST(LobbyBadges, NoPowerReportForAnEmptyTeamAndNothingOffline) {
  for (const bool signed_in : {false, true}) {
    SCOPED_TRACE(signed_in ? "signed in, no heroes" : "offline");
    SignInFixture f;
    if (signed_in) {
      f.net.sign_in_as("u1");
      f.net.backend().set_save(SignInFixture::player(5, "Orrin"));
    }
    f.net.server.on("POST", rpc("get_equipment"), FakeReply::json(200, json::array()));
    open_lobby(f);
    f.settle();
    // A signed-in lobby reads the equipment once even with no heroes, but has no power to report
    // from it. Offline it asks for nothing.
    EXPECT_EQ(f.net.requests_to(rpc("get_equipment")).size(), signed_in ? 1u : 0u);
    EXPECT_TRUE(f.net.requests_to(rpc("report_power")).empty());
    // True in both runs: signed in there must be friend requests to the server, offline there must
    // be none.
    EXPECT_TRUE(f.net.requests_to(rpc("get_friends")).empty() != signed_in);
  }
}

TEST(LobbyBadges, MailBadgeFollowsThePlayerClosingTheMailWindow) {
  // The real mail window, as the game registers it (the test process starts with none).
  LobbyWindows::register_window(screens::social::MailWindow::WINDOW_NAME,
                             [] { return std::make_unique<screens::social::MailWindow>(); });
  SignInFixture f;
  f.net.sign_in_as("u1");
  f.net.backend().set_save(SignInFixture::player(5, "Orrin"));
  // A single unread mail with an unclaimed reward, which gives the badge its "1".
  const json one = json::array({{{"id", 1}, {"title", "Gift"}, {"body", ""}, {"read", false}, {"claimed", false},
                                 {"rewards", {{"gold", 100}}}}});
  f.net.server.on("POST", rpc("get_mail"), FakeReply::json(200, one));
  MainLobby* lobby = open_lobby(f);
  f.settle();
  // Counts all mail reads since the fixture began, so the checks below work with differences.
  auto reads = [&] { return f.net.requests_to(rpc("get_mail")).size(); };
  const std::size_t at_entry = reads();
  ASSERT_GE(at_entry, 1u) << "the entry reads the mail for the badge";
  EXPECT_EQ(lobby->hud()->shortcut("mail")->badge, "1");

  // The order of the rows matters. Escape comes first and leaves the old "1" standing although the
  // server's box is already empty; the close button then triggers the read that clears it. The
  // other way round, the badge would be empty before Escape was tried.
  struct Way {
    const char* what;
    bool close_button;
    std::size_t reads_after;  // past the window's own read on opening
  } ways[] = {{"Escape removes the window: no read of its own", false, 0}, {"the close button: the badge reads again", true, 1}};
  // From here on the server's box is empty: only a read by the lobby clears the badge.
  f.net.server.on("POST", rpc("get_mail"), FakeReply::json(200, json::array()));
  for (const auto& w : ways) {
    SCOPED_TRACE(w.what);
    lobby->_open_mail();
    f.settle();
    ui::Control* window = lobby->hosted(screens::social::MailWindow::WINDOW_NAME);
    // The cast makes sure the lobby hosts the real mail window and not just some control under
    // that name.
    ASSERT_NE(dynamic_cast<screens::social::MailWindow*>(window), nullptr);
    // Taken after the window has settled, so its own read on opening is already included and only
    // reads caused by closing it are counted.
    const std::size_t opened = reads();
    if (w.close_button) {
      auto* close = window->find_child<ui::Control>("CloseButton");
      ASSERT_NE(close, nullptr);
      ASSERT_TRUE(f.click(close));
    } else {
      f.h.tap_key(engine::keys::ESCAPE);
    }
    f.settle();
    EXPECT_EQ(lobby->hosted(screens::social::MailWindow::WINDOW_NAME), nullptr);
    EXPECT_EQ(reads() - opened, w.reads_after);
    EXPECT_EQ(lobby->hud()->shortcut("mail")->badge, w.close_button ? "" : "1");
  }
  // Puts in a factory that gives no window, so that later tests in this process do not get the
  // real one.
  LobbyWindows::register_window(screens::social::MailWindow::WINDOW_NAME, [] { return std::unique_ptr<ui::Control>(); });
}

// Every call the lobby makes as it opens answers a list of numbers, texts and nulls where maps
// belong. The lobby opens with no badge counted from the junk, the mail window it opens says the
// mail could not be loaded, and once the server answers again the lobby's next read (on closing
// the window) counts the mail: nothing it started was ended by the junk.
TEST(LobbyBadges, JunkListAnswersShowTheLoadErrorAndTheLobbyGoesOn) {
  LobbyWindows::register_window(screens::social::MailWindow::WINDOW_NAME,
                             [] { return std::make_unique<screens::social::MailWindow>(); });
  SignInFixture f;
  f.net.sign_in_as("u1");
  f.net.backend().set_save(SignInFixture::player(5, "Orrin"));
  const json junk = json::array({1, 2, nullptr, "x", 3.5});
  // The fallback answers each call that has no reply of its own, so the junk reaches everything
  // the lobby asks for.
  f.net.server.otherwise([junk](const test::RecordedRequest&) { return FakeReply::json(200, junk); });
  MainLobby* lobby = open_lobby(f);
  f.settle();
  // The same lobby must still be the current screen: bad answers neither close it nor replace it.
  ASSERT_EQ(f.lobby(), lobby);
  for (const char* shortcut : {"mail", "checkin"}) EXPECT_EQ(lobby->hud()->shortcut(shortcut)->badge, "") << shortcut;

  lobby->_open_mail();
  f.settle();
  ui::Control* window = lobby->hosted(screens::social::MailWindow::WINDOW_NAME);
  ASSERT_NE(window, nullptr);
  auto* failed = window->find_child<ui::Label>("Failed");
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->text(), "Could not load. Try again later.");

  // The stray 7 in the list is passed over and the mail beside it still counts, even without its
  // "claimed" entry. Only the mail call is repaired; the other calls go on answering junk.
  const json one = json::array({{{"id", 1}, {"title", "Gift"}, {"read", false}, {"rewards", {{"gold", 100}}}}, 7});
  f.net.server.on("POST", rpc("get_mail"), FakeReply::json(200, one));
  auto* close = window->find_child<ui::Control>("CloseButton");
  ASSERT_NE(close, nullptr);
  // Closing with the button, not with Escape, is what makes the lobby read the mail again.
  ASSERT_TRUE(f.click(close));
  f.settle();
  EXPECT_EQ(lobby->hud()->shortcut("mail")->badge, "1");
  // As in the test before, the real window is taken out again for the tests that follow.
  LobbyWindows::register_window(screens::social::MailWindow::WINDOW_NAME, [] { return std::unique_ptr<ui::Control>(); });
}

}  // namespace
