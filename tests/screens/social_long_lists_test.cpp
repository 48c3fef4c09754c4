// Long lists of the party, friends and ranking windows: every entry has its row, built as the
// window's scroll area reaches it, and the row far down a list of 600 acts on its own entry
// through a click in view; only the rows near the view are built.
#include <gtest/gtest.h>

#include <functional>

#include "profile_fixture.hpp"
#include "screens/social/friends_window.hpp"
#include "screens/social/party_window.hpp"
#include "screens/social/ranking_window.hpp"
#include "ui/scroll_container.hpp"
#include "ui_kit/virtual_list.hpp"

namespace {

using namespace torlune;
using screens::social::FriendsWindow;
using screens::social::PartyWindow;
using screens::social::RankingWindow;
using screens::social::SocialWindow;
using test::SocialHost;

// Far more entries than fit in a view, so building all of them would break the limit of 20 built
// rows checked below.
constexpr int COUNT = 600;
// A zero-based index, which must stay below COUNT and well outside the first view, because its row
// is expected to be missing before the scroll. Entry 451 has id 452, game_id 10451 and the name
// "P451".
constexpr int FAR = 451;  // the entry acted on

// One entry carries the fields of every list in the cases, so a single generator serves them all.
// The id starts at 1 and the game_id at 10000, so a press that sent the index or the wrong field
// would not match the expected body.
json player(int i) {
  return {{"id", i + 1},          {"game_id", 10000 + i}, {"name", "P" + std::to_string(i)}, {"from", "P" + std::to_string(i)},
          {"leader", "P" + std::to_string(i)}, {"level", 5},   {"avatar", "lumi"},  {"size", 2},
          {"rank", i + 1},        {"value", 90000 - i}};
}

// Starting from json::array() makes n = 0 an empty array instead of null.
json players(int n) {
  json list = json::array();
  for (int i = 0; i < n; ++i) list.push_back(player(i));
  return list;
}

// One list under test. The loop runs script before open, so the answers are in place when the
// window asks for them; open gives null when a wait runs out, and that ends the test.
struct Case {
  const char* name;
  std::function<void(SocialHost&)> script;
  std::function<SocialWindow*(SocialHost&)> open;  // answers once the list shows
  const char* list;                                 // the VirtualList's name
  const char* button;                               // pressed in the far row; empty for none
  const char* procedure;
  json sent;  // what the press sends
};

// Waits in two stages: the first answers must be in and no call running before `then` may switch
// the page, and after that the named list must turn up somewhere under the body. Null means that
// one of the two waits failed.
SocialWindow* open_party(SocialHost& t, const std::function<void(PartyWindow*)>& then, const char* list) {
  auto* w = t.open<PartyWindow>();
  if (!t.until([&] { return !w->view().empty() && !w->busy(); })) return nullptr;
  t.settle();
  if (then) then(w);
  if (!t.until([&] { return w->body()->find_child<ui_kit::VirtualList>(list, true) != nullptr; })) return nullptr;
  t.settle();
  return w;
}

const json NO_PARTY = {{"in_party", false}};
// The own id as leader gives the window its leader's buttons, such as Kick. A list of 600 members
// goes far past the max of 5 and is still expected to show whole.
json leading(json members) {
  return {{"in_party", true}, {"leader", SocialHost::OWN_ID}, {"members", std::move(members)}, {"max", 5}};
}

TEST(SocialLongLists, TheRowFarDownAListActsOnItsOwnEntry) {
  const json me = {{"game_id", SocialHost::OWN_ID}, {"name", "Mira"}, {"is_leader", true}, {"online", true}};
  json members = players(COUNT);
  // Replaces entry 0 instead of adding one, so the count stays at 600 and the entry at FAR keeps
  // its index.
  members[0] = me;
  const Case cases[] = {
      {"party invitations",
       [](SocialHost& t) {
         t.on("party_get", NO_PARTY);
         // The answer is sent by the invitation's id, which starts at 1: the row at index 451 must
         // send p_invite 452.
         t.on("party_invites", players(COUNT));
         t.on("party_respond", NO_PARTY);
       },
       [](SocialHost& t) { return open_party(t, nullptr, "Invitations"); }, "Invitations", "Accept", "party_respond",
       {{"p_invite", FAR + 1}, {"p_accept", true}}},
      {"party members",
       [members](SocialHost& t) {
         // The lambda holds its own copy of the members, and the kick gets the same full list as
         // its answer.
         t.on("party_get", leading(members));
         t.on("party_invites", json::array());
         t.on("party_kick", leading(members));
       },
       [](SocialHost& t) { return open_party(t, nullptr, "Members"); }, "Members", "Kick", "party_kick",
       {{"p_game_id", 10000 + FAR}}},
      {"party board",
       [](SocialHost& t) {
         t.on("party_get", NO_PARTY);
         t.on("party_invites", json::array());
         json posts = players(COUNT);
         // Posts are given text ids in place of the numbers, so the join must send "p451" as a
         // string.
         for (int i = 0; i < COUNT; ++i) posts[size_t(i)]["id"] = "p" + std::to_string(i);
         t.on("party_board", posts);
         t.on("party_join_post", NO_PARTY);
       },
       [](SocialHost& t) { return open_party(t, [](PartyWindow* w) { w->_open_board(); }, "Posts"); }, "Posts", "JoinPost",
       "party_join_post", {{"p_party", "p" + std::to_string(FAR)}}},
      {"friends to invite",
       [me](SocialHost& t) {
         // The party holds the own entry alone, while the 600 friends come from get_friends and
         // fill the list to invite from.
         t.on("party_get", leading(json::array({me})));
         t.on("party_invites", json::array());
         t.on("get_friends", {{"friends", players(COUNT)}});
         t.on("party_invite", leading(json::array({me})));
       },
       [](SocialHost& t) { return open_party(t, [](PartyWindow* w) { w->_open_invite(); }, "Friends"); }, "Friends", "Invite",
       "party_invite", {{"p_friend", 10000 + FAR}}},
      {"friends",
       [](SocialHost& t) {
         t.on("get_friends", {{"friends", players(COUNT)}});
         t.on("friend_remove", json::object());
       },
       [](SocialHost& t) -> SocialWindow* {
         auto* w = t.open<FriendsWindow>();
         return t.until([&] { return w->body()->find_child<ui_kit::VirtualList>("Friends", true) != nullptr; }) ? w : nullptr;
       },
       "Friends", "Remove", "friend_remove", {{"p_game_id", 10000 + FAR}}},
      {"friend requests",
       [](SocialHost& t) {
         // The three outgoing requests must not end up among the received rows: a mixed list would
         // count 603 instead of 600.
         t.on("get_friends", {{"incoming", players(COUNT)}, {"outgoing", players(3)}});
         t.on("friend_respond", json::object());
       },
       [](SocialHost& t) -> SocialWindow* {
         auto* w = t.open<FriendsWindow>();
         // The tab's button has to exist before its page is selected, so a wait comes first.
         if (!t.until([&] { return w->tab_button("requests") != nullptr; })) return nullptr;
         w->_select("requests");
         t.f.h.frame();
         return w;
       },
       "ReceivedRows", "Accept", "friend_respond", {{"p_game_id", 10000 + FAR}, {"p_accept", true}}},
      {"ranking",
       [](SocialHost& t) {
         json top = players(COUNT);
         // The far entry becomes the player's own while its name stays "P451", so the name check
         // further down still holds.
         top[size_t(FAR)]["game_id"] = SocialHost::OWN_ID;
         t.on("get_ranking", {{"top", top}, {"me", {{"rank", FAR + 1}, {"value", 1}}}});
       },
       [](SocialHost& t) -> SocialWindow* {
         auto* w = t.open<RankingWindow>();
         // Text in the footer is taken as the sign that the ranking has been answered.
         return t.until([&] { return !w->footer()->text().empty(); }) ? w : nullptr;
       },
       "Rows", "", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host for each case keeps scripted answers and recorded calls from leaking into the
    // next one.
    SocialHost t;
    c.script(t);
    SocialWindow* w = c.open(t);
    ASSERT_NE(w, nullptr);
    // The ranking is searched from its own list() and the other windows from body().
    ui::Control* top = dynamic_cast<RankingWindow*>(w) ? static_cast<RankingWindow*>(w)->list() : w->body();
    auto* list = top->find_child<ui_kit::VirtualList>(c.list, true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), COUNT);
    EXPECT_LT(list->built_row_count(), 20) << "only the rows near the view";
    // No row here before the scroll proves that the one found afterwards was built by scrolling to
    // it.
    EXPECT_EQ(list->row(FAR), nullptr);

    // The row is looked up after a frame has run, since scrolling alone need not have built it
    // yet.
    list->show_row(FAR);
    t.f.h.frame();
    ui::Control* row = list->row(FAR);
    ASSERT_NE(row, nullptr);
    const auto [first, last] = list->rows_in_view();
    EXPECT_TRUE(first <= FAR && FAR <= last);
    const std::string name = dynamic_cast<RankingWindow*>(w) ? "Name" : "Title";
    // rfind with position 0 matches at the very start only, so the label may go on after the name.
    // With 600 entries no other name begins with "P451".
    EXPECT_EQ(row->find_child<ui::Label>(name, true)->text().rfind("P" + std::to_string(FAR), 0), 0u)
        << row->find_child<ui::Label>(name, true)->text();
    // An empty button name marks a list without an action; its row is checked by name and the
    // press is skipped.
    if (!*c.button) {
      EXPECT_EQ(row->name(), "OwnRow") << "the own entry far down the board is marked";
      continue;
    }
    auto* b = row->find_child<ui::Button>(c.button, true);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(t.f.click(b)) << "the far row's button is in view and takes the click";
    ASSERT_TRUE(t.until([&] { return !t.sent(c.procedure).empty(); }));
    // The whole body is compared, so an extra or missing parameter fails as well as a wrong id.
    EXPECT_EQ(t.sent(c.procedure).back().json_body(), c.sent);
    t.settle();
  }
}

}  // namespace
