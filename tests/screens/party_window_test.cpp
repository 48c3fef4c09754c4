// The party window: the view each mode and party state shows, the bonus lines and the tier
// highlight, the leader's controls, the invite list without members, the board's post button, and
// the 10 s refresh that keeps what the player is typing.
#include <gtest/gtest.h>

#include "profile_fixture.hpp"
#include "screens/social/party_window.hpp"
#include "ui/line_edit.hpp"
#include "ui_kit/virtual_list.hpp"

namespace {

using namespace torlune;
using screens::social::PartyWindow;
using test::SocialHost;

// Checks the party window at two levels: its static rules are called directly with plain values or
// JSON, and whole windows are opened in a SocialHost that answers each named server call with a
// canned reply. The builders below shape those replies. Replies arrive later, so a window test
// waits with until() for a view or a finished request before it looks at controls, and it compares
// counts of sent requests to tell whether a refresh or reload took place.
json member(std::int64_t id, const std::string& name, bool leader, bool online = true) {
  return {{"game_id", id}, {"name", name}, {"level", 9}, {"avatar", "lumi"}, {"is_leader", leader}, {"online", online}};
}

// The leader takes the first place and the rest get ids from 101 up: party_of(9, 3) holds 9, 101
// and 102. counted and bonus are passed through as given and not worked out from the members, so a
// test can set a party of three of whom two count.
json party_of(std::int64_t leader, int members, int counted = 0, double bonus = 0) {
  json list = json::array();
  for (int i = 0; i < members; ++i) list.push_back(member(i == 0 ? leader : 100 + i, "P" + std::to_string(i), i == 0));
  return {{"in_party", true}, {"leader", leader}, {"members", list}, {"max", 5}, {"counted", counted}, {"bonus", bonus}};
}

// Collects the names of the buttons under body whose node name begins with the prefix; despite the
// parameter's name, no type name is compared. rfind with position 0 can match only at the start.
std::vector<std::string> names_of(ui::Control* body, const std::string& type_name_prefix) {
  std::vector<std::string> out;
  for (engine::Node* n : body->find_children("*")) {
    if (auto* b = dynamic_cast<ui::Button*>(n); b && n->name().rfind(type_name_prefix, 0) == 0) out.push_back(std::string(n->name()));
  }
  return out;
}

TEST(PartyWindowRules, ViewForModeAndPartyState) {
  // The rows fix the precedence: being signed out wins over the rest, details and board keep their
  // own view, and invite needs a party, falling back to "no party" without one.
  struct Row {
    const char* mode;
    bool signed_in, in_party;
    const char* view;
  } rows[] = {
      {"main", false, true, "signed out"},  {"details", true, false, "details"}, {"board", true, true, "board"},
      {"main", true, false, "no party"},    {"invite", true, false, "no party"}, {"invite", true, true, "invite"},
      {"main", true, true, "party"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(PartyWindow::view_for(r.mode, r.signed_in, r.in_party), r.view) << r.mode << " " << r.signed_in << r.in_party;
  }
}

TEST(PartyWindowRules, BonusLineAndActiveTier) {
  test::LangScope lang("en");
  EXPECT_EQ(PartyWindow::bonus_text({{"counted", 2}, {"bonus", 0}}), "No bonus yet (counted now: 2 of 3 needed).");
  EXPECT_EQ(PartyWindow::bonus_text({{"counted", 4}, {"bonus", 0.07}}),
            "Party bonus: drops +7%, stamina recovery +7%   (4 members count)");
  // Missing fields read as zero, so an empty reply still gives a full sentence.
  EXPECT_EQ(PartyWindow::bonus_text(json::object()), "No bonus yet (counted now: 0 of 3 needed).");
  // The tier is an index from zero, counted - 3: 3 gives 0 and 5 gives 2. Below three there is no
  // tier, written -1, and 6 stays at the last one.
  const std::pair<int, int> tiers[] = {{0, -1}, {2, -1}, {3, 0}, {4, 1}, {5, 2}, {6, 2}};
  for (auto [counted, tier] : tiers) EXPECT_EQ(PartyWindow::active_tier(counted), tier) << counted;
}

TEST(PartyWindow, RefreshKeepsAHalfTypedCodeAndSendsItTrimmed) {
  SocialHost t;
  t.on("party_get", {{"in_party", false}});
  // The invitation carries no party size on purpose; the title checked below must then read 1/5.
  t.on("party_invites", json::array({{{"id", 7}, {"from", "Rin"}, {"level", 3}, {"from_game_id", 77}}}));
  t.on("party_join_code", test::supabase::raised("wrong code"));
  auto* w = t.open<PartyWindow>();
  ASSERT_TRUE(t.until([&] { return w->view() == "no party"; }));
  EXPECT_NE(w->body()->find_child<ui::Label>("Title", true)->text().find("[party  (1/5)]"), std::string::npos)
      << "an invitation without a size counts one member";

  ASSERT_TRUE(t.f.click(w->field("Code")));
  t.f.h.type_text(" AB12 ");
  EXPECT_EQ(w->field("Code")->text(), " AB12 ");
  // Taken before the clock moves, so the wait below ends only when a new party_get has gone out
  // and the window is idle again. Without it the first load would satisfy the check and the typed
  // text would be compared before any refresh.
  const size_t gets = t.sent("party_get").size();
  t.f.h.advance(PartyWindow::REFRESH_SECONDS);
  ASSERT_TRUE(t.until([&] { return t.sent("party_get").size() > gets && !w->busy(); }));
  t.settle();
  EXPECT_EQ(w->field("Code")->text(), " AB12 ") << "the refresh rebuilt the view but kept the typed code";

  ASSERT_TRUE(t.press(w->button("JoinCode")));
  ASSERT_TRUE(t.until([&] { return !t.sent("party_join_code").empty() && !w->busy(); }));
  // Only the request is trimmed: the field keeps " AB12 " with its spaces while "AB12" is sent.
  EXPECT_EQ(t.sent("party_join_code").front().json_body()["p_code"], "AB12");
  t.settle();
  EXPECT_EQ(w->status()->text(), "No party has that code.");
  EXPECT_EQ(w->field("Code")->text(), " AB12 ") << "a refused code stays for correcting";
}

TEST(PartyWindow, LeaderControlsSlotsAndTheInviteList) {
  SocialHost t;
  json party = party_of(SocialHost::OWN_ID, 3, 2, 0);
  // Member 1 is P1 with id 101. Being offline does not cost them their place: they still have a
  // kick button and take up a slot.
  party["members"][1]["online"] = false;
  t.on("party_get", party);
  t.on("party_invites", json::array());
  // 101 is already in the party and 555 is not, so the invite list must drop the first and keep
  // the second.
  t.on("get_friends", {{"friends", json::array({member(101, "P1", false), member(555, "Sol", false)})}});
  auto* w = t.open<PartyWindow>();
  ASSERT_TRUE(t.until([&] { return w->view() == "party"; }));
  for (const char* name : {"PostToBoard", "Find", "InviteFriend", "Leave"}) EXPECT_NE(w->button(name), nullptr) << name;
  EXPECT_EQ(names_of(w->body(), "Kick").size(), 2u) << "every member but the leader";
  // Five places less three members leaves two empty slots.
  EXPECT_EQ(w->body()->find_children("EmptySlot*").size(), 2u);
  auto* line = w->body()->find_child<ui::Label>("BonusLine", true);
  // The label ends in two spaces that bonus_text itself does not return, so the exact comparison
  // has to include them.
  EXPECT_EQ(line->text(), "No bonus yet (counted now: 2 of 3 needed).  ");
  EXPECT_EQ(line->font_color(), screens::social::AMBER);

  ASSERT_TRUE(t.press(w->button("InviteFriend")));
  ASSERT_TRUE(t.until([&] { return w->view() == "invite"; }));
  std::vector<std::string> offered;
  auto* friends = w->body()->find_child<ui_kit::VirtualList>("Friends", false);
  ASSERT_NE(friends, nullptr);
  // The list is virtual, so the titles are read from the rows it has built.
  for (int i : friends->built_rows()) offered.push_back(friends->row(i)->find_child<ui::Label>("Title", true)->text());
  EXPECT_EQ(offered, std::vector<std::string>{"Sol"}) << "a friend already in the party is not offered";

  // A member who does not lead: no board post, no invitations, no kicks; a full party has no slot.
  SocialHost m;
  json full = party_of(9, 5, 5, 0.1);
  // Replaces the member with id 101, which keeps the party at five while the player becomes an
  // ordinary member under leader 9.
  full["members"][1] = member(SocialHost::OWN_ID, "Mira", false);
  m.on("party_get", full);
  m.on("party_invites", json::array());
  auto* v = m.open<PartyWindow>();
  ASSERT_TRUE(m.until([&] { return v->view() == "party"; }));
  for (const char* name : {"PostToBoard", "InviteFriend", "Kick"}) EXPECT_EQ(v->button(name), nullptr) << name;
  EXPECT_TRUE(v->body()->find_children("EmptySlot*").empty());
  EXPECT_EQ(v->body()->find_child<ui::Label>("BonusLine", true)->font_color(), screens::social::GREEN);
}

TEST(PartyWindow, DetailsHighlightOneTierAndTheBoardOffersUpdateForTheOwnPost) {
  SocialHost t;
  t.on("party_get", party_of(SocialHost::OWN_ID, 4, 4, 0.07));
  t.on("party_invites", json::array());
  t.on("party_board", json::array({{{"id", "p1"}, {"leader", "Mira"}, {"size", 4}, {"mine", true}, {"message", "farming 1-6"}}}));
  t.on("party_post", json::object());
  auto* w = t.open<PartyWindow>();
  ASSERT_TRUE(t.until([&] { return w->view() == "party"; }));
  ASSERT_TRUE(t.press(w->button("DetailsLink")));
  EXPECT_EQ(w->view(), "details");
  for (int members : {3, 4, 5}) {
    // Four members count, so the middle of the three tiers alone is active, matching
    // active_tier(4) = 1.
    auto* tier = w->body()->find_child<ui::Control>("Tier" + std::to_string(members), true);
    EXPECT_EQ(tier->get_meta("active"), members == 4) << members;
  }

  ASSERT_TRUE(t.press(w->button("Back")));
  ASSERT_TRUE(t.press(w->button("PostToBoard")));
  // The label becomes Update because the board's reply has a post marked as the player's own, so
  // the wait also covers the arrival of that reply.
  ASSERT_TRUE(t.until([&] { return w->button("Post") && w->button("Post")->text() == "Update"; }));
  EXPECT_NE(w->button("Remove"), nullptr);
  EXPECT_EQ(w->button("JoinPost"), nullptr) << "a player in a party joins no post";
  EXPECT_NE(w->body()->find_child<ui::Label>("Title", true)->text().find("[Your party  4/5]   farming 1-6"), std::string::npos);

  ASSERT_TRUE(t.f.click(w->field("PostText")));
  t.f.h.type_text("tower run");
  // Serves two checks: the timed refresh must leave this count unchanged, while a successful post
  // must raise it, since posting loads the board again.
  const size_t boards = t.sent("party_board").size();
  t.f.h.advance(PartyWindow::REFRESH_SECONDS);
  t.settle();
  EXPECT_EQ(t.sent("party_board").size(), boards) << "the refresh never reloads the board";
  ASSERT_TRUE(t.press(w->button("Post")));
  ASSERT_TRUE(t.until([&] { return t.sent("party_board").size() > boards && !w->busy(); }));
  t.settle();
  EXPECT_EQ(t.sent("party_post").front().json_body()["p_message"], "tower run");
  EXPECT_EQ(w->status()->text(), "Posted.");
  // The board was rebuilt from a reply that still says "farming 1-6", yet the field keeps what the
  // player typed.
  EXPECT_EQ(w->field("PostText")->text(), "tower run");
}

}  // namespace
