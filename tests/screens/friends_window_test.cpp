// The friends window: tab labels with their counts, the error keys turned into player texts
// (also for keys the backend makes from a server refusal), the requests tab's headings, and a sent
// request rebuilding the Add tab from the call's answer.
#include <gtest/gtest.h>

#include "profile_fixture.hpp"
#include "screens/social/friends_window.hpp"
#include "ui/line_edit.hpp"

namespace {

using namespace torlune;
using screens::social::FriendsWindow;
using test::SocialHost;

// One player as the scripted answers carry it. The same shape serves the friend, incoming and
// outgoing lists and the result of a search.
json card(std::int64_t id, const std::string& name) { return {{"game_id", id}, {"name", name}, {"level", 4}, {"avatar", "lumi"}}; }

// Known keys become player texts, and an unknown one passes through unchanged, so a new server
// message is still shown. The language is fixed to English because the texts are compared
// literally.
TEST(FriendsWindowRules, ErrorKeysAndTabLabels) {
  test::LangScope lang("en");
  const std::pair<const char*, const char*> keys[] = {
      {"not found", "No player found."},
      {"friend list full", "Your friend list is full (50)."},
      {"their friend list is full", "Their friend list is full."},
      {"no request", "That request is gone."},
      {"some new server text", "some new server text"},
  };
  for (auto [key, text] : keys) EXPECT_EQ(FriendsWindow::error_text(key), text) << key;

  json many = json::array();
  for (int i = 0; i < 50; ++i) many.push_back(card(i + 1, "F"));
  EXPECT_EQ(FriendsWindow::tab_label("friends", {{"friends", many}}), "Friends  50/50");
  // A value that is not a list counts as no friends and must not throw. The requests label goes
  // further and drops its number altogether when nothing is incoming.
  EXPECT_EQ(FriendsWindow::tab_label("friends", {{"friends", "not a list"}}), "Friends  0/50");
  EXPECT_EQ(FriendsWindow::tab_label("requests", {{"incoming", json::array()}}), "Requests");
  EXPECT_EQ(FriendsWindow::tab_label("requests", {{"incoming", {card(1, "A"), card(2, "B")}}}), "Requests  (2)");
}

TEST(FriendsWindow, ARefusedRequestShowsTheTextOfItsKey) {
  SocialHost t;
  t.on("get_friends", {{"friends", json::array()}, {"incoming", json::array()}, {"outgoing", {card(9, "Kai")}}});
  t.on("friend_find", card(77, "Rin"));
  // The server's text starts with a capital while the known key is all lower case, so this also
  // covers the step that makes a key out of a refusal.
  t.on("friend_request", test::supabase::raised("Friend list full"));
  auto* w = t.open<FriendsWindow>();
  ASSERT_TRUE(t.until([&] { return w->tab_button("requests") != nullptr; }));

  ASSERT_TRUE(t.press(w->tab_button("requests")));
  EXPECT_NE(w->body()->find_child<ui::Label>("Sent", true), nullptr);
  EXPECT_EQ(w->body()->find_child<ui::Label>("Received", true), nullptr) << "only sent requests: no Received heading";

  ASSERT_TRUE(t.press(w->tab_button("add")));
  // The click gives the field the focus; the typed text names no target and would not reach it
  // otherwise.
  ASSERT_TRUE(t.f.click(w->field()));
  t.f.h.type_text("Rin");
  ASSERT_TRUE(t.press(w->button("SearchButton")));
  ASSERT_TRUE(t.until([&] { return w->button("SendRequest") != nullptr; }));
  ASSERT_TRUE(t.press(w->button("SendRequest")));
  // Waiting for both matters: the window being idle does not by itself show that the request has
  // gone out.
  ASSERT_TRUE(t.until([&] { return !t.sent("friend_request").empty() && !w->busy(); }));
  t.settle();
  // The id comes from the player found, not from the typed name.
  EXPECT_EQ(t.sent("friend_request").front().json_body()["p_game_id"], 77);
  EXPECT_EQ(w->status()->text(), "Your friend list is full (50).");
}

TEST(FriendsWindow, ASentRequestRebuildsFromTheAnswerWithAnEmptyField) {
  SocialHost t;
  t.on("get_friends", {{"friends", json::array()}});
  t.on("friend_find", card(77, "Rin"));
  // The answer holds all three lists, each with one player, so every tab can be rebuilt from it
  // without another fetch.
  t.on("friend_request", {{"friends", {card(5, "Old")}}, {"incoming", {card(8, "New")}}, {"outgoing", {card(77, "Rin")}}});
  auto* w = t.open<FriendsWindow>();
  ASSERT_TRUE(t.until([&] { return w->tab_button("add") != nullptr; }));
  w->_select("add");
  w->field()->set_text("77");
  w->_search();
  w->_search();  // a second search while one waits does nothing
  ASSERT_TRUE(t.until([&] { return w->button("SendRequest") != nullptr; }));
  EXPECT_EQ(t.sent("friend_find").size(), 1u);
  ASSERT_TRUE(t.press(w->button("SendRequest")));
  // The count is 1 although a sent request is listed too: only incoming ones are counted.
  ASSERT_TRUE(t.until([&] { return !w->busy() && w->tab_button("requests")->text() == "Requests  (1)"; }));
  EXPECT_EQ(w->field()->text(), "");
  EXPECT_EQ(w->button("SendRequest"), nullptr);
  EXPECT_EQ(w->tab_button("friends")->text(), "Friends  1/50");
  EXPECT_EQ(t.sent("get_friends").size(), 1u) << "the answer replaced the cache: nothing fetched again";
}

// Signed out, the tabs are still built with a count of zero, and the sign-in line must be the
// body's only child.
TEST(FriendsWindow, SignedOutShowsOnlyTheSignInLine) {
  SocialHost t(false);
  auto* w = t.open<FriendsWindow>();
  ASSERT_TRUE(t.until([&] { return w->tab_button("friends") != nullptr; }));
  EXPECT_EQ(w->tab_button("friends")->text(), "Friends  0/50");
  EXPECT_NE(w->body()->find_child<ui::Label>("SignIn", true), nullptr);
  EXPECT_EQ(w->body()->get_child_count(), 1);
}

}  // namespace
