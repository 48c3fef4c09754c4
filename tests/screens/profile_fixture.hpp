/*
 * Gives tests two ways to drive the social windows: a bare host control that opens one window
 * against scripted replies, and a table of named scenes that bring the windows up over a real
 * lobby. Replies are scripted before a window is opened, because opening runs a frame at once.
 * Both ways go through the fixture's one fake server, which also records the requests, so a test
 * can read back what a window sent and in which order. The scenes share one lobby: some close the
 * open windows first, while others carry on from the window the scene before them left up.
 */
#pragma once
// A host control in the headless tree, signed in as game id 4242 against the fake backend, for the
// lobby's social windows (party, friends, invite, mail, ranking, player profile).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signin_fixture.hpp"
#include "ui/button.hpp"
#include "ui/control.hpp"

namespace torlune::test {

struct SocialHost {
  static constexpr std::int64_t OWN_ID = 4242;
  SignInFixture f;
  ui::Control* host = nullptr;

  // The sign-in and the save come before the host and its first frame, so everything built under
  // the host starts out with player 4242 known. With false, neither is set up.
  explicit SocialHost(bool signed_in = true) {
    if (signed_in) {
      f.net.sign_in_as("u1");
      f.net.backend().set_save(SignInFixture::player(OWN_ID, "Mira"));
    }
    host = f.h.add<ui::Control>("Host");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    f.h.frame();
  }
  // Shorthand for a 200 reply. Scripting the same procedure again replaces the earlier answer; the
  // ranking search test relies on that in its loop.
  void on(const std::string& procedure, const json& answer) {
    f.net.server.on("POST", rpc(procedure), FakeReply::json(200, answer));
  }
  void on(const std::string& procedure, FakeReply reply) { f.net.server.on("POST", rpc(procedure), std::move(reply)); }
  template <class W, class... A>
  W* open(A&&... args) {
    // One frame has run when this returns, but the window's replies may not have arrived, so wait
    // with until() before reading its content. After a window has closed itself, look for it
    // through host and don't use the returned pointer.
    W* w = host->make_child<W>(std::forward<A>(args)...);
    f.h.frame();
    return w;
  }
  // The remote procedures called so far, in order ("log_event" left out).
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    const std::string prefix = "/rest/v1/rpc/";
    for (const auto& r : f.net.server.requests()) {
      // rfind with position 0 matches only at the start, so this skips paths outside the prefix.
      // "/rest/v1/rpc/get_mail" passes and is listed as "get_mail".
      if (r.path.rfind(prefix, 0) != 0) continue;
      std::string name = r.path.substr(prefix.size());
      if (name != "log_event") out.push_back(name);
    }
    return out;
  }
  // Unlike calls(), this keeps the whole requests, so their JSON bodies can be checked.
  std::vector<RecordedRequest> sent(const std::string& procedure) const { return f.net.requests_to(rpc(procedure)); }
  // Presses a button as a click on it would (buttons of a scrolled list may lie out of view);
  // false for a missing or disabled button.
  bool press(ui::Button* b) {
    // The signal below is emitted directly, which by itself would also fire for a disabled button,
    // so that state is tested here. Accepting null lets a test pass a lookup's result straight in.
    if (!b || b->is_disabled()) return false;
    b->pressed.emit();
    f.h.frame();
    return true;
  }
  template <class F>
  bool until(F done) {
    // False means the condition never came true, so callers wrap this in ASSERT_TRUE before they
    // use what they waited for.
    return f.run_until(done);
  }
  void settle() { f.settle(); }
};

}  // namespace torlune::test

#include <functional>

#include "screens/lobby/main_lobby.hpp"
#include "screens/social/friends_window.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "screens/social/invite_window.hpp"
#include "screens/social/mail_window.hpp"
#include "screens/social/party_window.hpp"
#include "screens/social/profile_window.hpp"
#include "screens/social/ranking_window.hpp"

namespace torlune::test {

// Answers for every social window with lists that fill them, for the player `own`.
inline void script_social(FakeServer& server, std::int64_t own) {
  auto card = [](std::int64_t id, const std::string& name, const char* avatar) {
    return json{{"game_id", id}, {"name", name}, {"level", 23}, {"avatar", avatar}};
  };
  // The three members agree with "counted" in party_get and with the size of the board's "mine"
  // entry below, so every party scene describes the same party.
  json members = json::array();
  members.push_back({{"game_id", own}, {"name", "Mira"}, {"level", 31}, {"avatar", "lumi"}, {"is_leader", true}, {"online", true}});
  members.push_back({{"game_id", 5120}, {"name", "Sol Vantis"}, {"level", 27}, {"avatar", "aiden"}, {"online", true}});
  members.push_back({{"game_id", 7731}, {"name", "Rin"}, {"level", 12}, {"avatar", "vesper"}, {"online", false}});
  auto on = [&server](const std::string& name, const json& body) { server.on("POST", rpc(name), FakeReply::json(200, body)); };
  on("party_get", {{"in_party", true}, {"leader", own}, {"members", members}, {"max", 5}, {"counted", 3}, {"bonus", 0.05}});
  on("party_invites", json::array({{{"id", 4}, {"from", "Kai Brightwood"}, {"size", 2}, {"level", 19}, {"from_game_id", 881}}}));
  // The second party leaves out "mine" and has an empty message, which covers a row that belongs
  // to someone else and has nothing to say.
  on("party_board", json::array({{{"id", "a"}, {"leader", "Mira"}, {"size", 3}, {"max", 5}, {"mine", true}, {"message", "farming 1-6"}, {"avatar", "lumi"}, {"level", 31}},
                                  {{"id", "b"}, {"leader", "Orrin"}, {"size", 1}, {"max", 5}, {"message", ""}, {"avatar", "orrin"}, {"level", 8}}}));
  on("get_friends", {{"friends", {card(5120, "Sol Vantis", "aiden"), card(9001, "Talia Moonbrook", "raina")}},
                     {"incoming", {card(3030, "Dorran", "orrin")}},
                     {"outgoing", {card(4040, "Ysa", "vesper")}}});
  on("friend_find", card(9001, "Talia Moonbrook", "raina"));
  on("referral_sync", {{"paid", 1}});
  // The first invitee has all three flags, while the guest's entry lacks the keys altogether, so
  // the window also meets missing fields and not just false ones.
  on("my_referral", {{"code", "MIRA4821"}, {"can_bind", true}, {"days_left", 5},
                     {"invitees", {{{"name", "Rin"}, {"level", 21}, {"m1", true}, {"m2", true}, {"m3", true}},
                                   {{"name", "Guest 55"}, {"level", 3}, {"guest", true}}}}});
  // A constant in place of the machine's time, so the stamps are the same in every run. Against it
  // the three mails are 1 hour, 25 hours and about 55 hours old.
  const std::int64_t now = 1767225600;
  // The three mails differ in state: unread with unclaimed rewards and an expiry, read with no
  // rewards at all, and already claimed. The last two carry a JSON null as their expiry.
  on("get_mail", json::array({{{"id", 1}, {"title", "Welcome to Torlune!"}, {"body", "Thank you for playing. Here is a small gift to start your journey."},
                               {"created_at", now - 3600}, {"expires_at", now + 6 * 86400}, {"read", false}, {"claimed", false},
                               {"rewards", {{"gems", 100}, {"gold", 25000}, {"items", {{"exp_potion", 12}, {"shard_lumi", 5}}}}}},
                              {{"id", 2}, {"title", "Maintenance finished"}, {"body", "The servers are back."}, {"created_at", now - 90000},
                               {"expires_at", nullptr}, {"read", true}, {"claimed", false}},
                              {{"id", 3}, {"title", "Arena season rewards"}, {"body", "Well fought."}, {"created_at", now - 200000},
                               {"expires_at", nullptr}, {"read", true}, {"claimed", true}, {"rewards", {{"rubies", 40}}}}}));
  on("mark_mail_read", json::object());
  json top = json::array();
  const char* names[] = {"Talia Moonbrook", "Sol Vantis", "Mira", "Orrin", "Kai Brightwood", "Dorran"};
  const char* avatars[] = {"raina", "aiden", "lumi", "orrin", "vesper", "aiden"};
  // Index 2 is the player's own row and must agree with "me" in get_ranking below: rank 2 + 1 = 3
  // and value 1,234,567 - 2 * 98,765 = 1,037,037. Its id is `own`; the other rows get 1000 + i.
  for (int i = 0; i < 6; ++i) {
    top.push_back({{"rank", i + 1}, {"game_id", i == 2 ? own : 1000 + i}, {"name", names[i]}, {"level", 40 - i},
                   {"avatar", avatars[i]}, {"value", 1'234'567 - i * 98'765}});
  }
  on("get_ranking", {{"top", top}, {"me", {{"rank", 3}, {"value", 1'037'037}}}, {"updated", now - 200}});
  on("get_profile", {{"name", "Mira"}, {"level", 31}, {"game_id", own}, {"online", true}, {"avatar", "lumi"}, {"birth_month", 3},
                     {"birth_day", 5}, {"bio", "Farming 1-6 every evening"}, {"power", 48213}, {"rank", 12}, {"rating", 1530},
                     {"heroes", 14}, {"stages", 57}, {"relation", "self"}});
}

// One picture of the lobby's social windows: its name and how to bring it up over the lobby.
struct SocialShot {
  std::string name;
  // Returns false when the window is missing or its content did not come up, so a caller can tell
  // a failed scene from a ready one.
  std::function<bool(screens::MainLobby*, SignInFixture&)> open;
};

// Closes every social window over the lobby, as their close buttons do.
inline void close_social(screens::MainLobby* l, SignInFixture& f) {
  for (engine::Node* n : l->get_children()) {
    if (auto* w = dynamic_cast<screens::social::SocialWindow*>(n); w && w->dialog() && w->dialog()->is_visible()) w->dialog()->hide();
  }
  // The frame lets the hidden dialogs settle before the next scene opens its window.
  f.h.frame();
}

// The order of the list matters: "friends_requests", "mail_received" and "profile_settings" open
// nothing themselves and return false unless the scene before them left its window up. The waits
// also need the answers from script_social.
inline std::vector<SocialShot> social_shots() {
  using namespace screens::social;
  // The helpers are captured by value all the way down, because the returned functions run after
  // this function's locals are gone.
  auto hosted = [](screens::MainLobby* l, const char* name) { return l->hosted(name); };
  auto party = [hosted](screens::MainLobby* l) { return dynamic_cast<PartyWindow*>(hosted(l, PartyWindow::WINDOW_NAME)); };
  // The inner lambda keeps `mode` as a bare pointer, so pass string literals only; the buffer of a
  // temporary string would be gone when the scene runs.
  auto party_view = [party](const char* mode) {
    return [party, mode](screens::MainLobby* l, SignInFixture& f) {
      // A party window that is already up is reused, so the four party scenes can run in a row or
      // each on its own.
      if (!party(l)) {
        close_social(l, f);
        l->_open_party();
      }
      PartyWindow* w = party(l);
      // Going back to "main" first gives each party scene the same starting point, whichever mode
      // the previous one ended in.
      if (w && w->mode() != "main") w->_set_mode("main");
      if (!w || !f.run_until([&] { return w->view() == "party"; })) return false;
      // The board and the invite list have openers of their own; any other mode except "main",
      // such as "details", is simply set.
      if (std::string(mode) == "board") w->_open_board();
      else if (std::string(mode) == "invite") w->_open_invite();
      else if (std::string(mode) != "main") w->_set_mode(mode);
      // The board must also report its rows as loaded; for the other modes it is enough that the
      // window is no longer busy.
      return f.run_until([&] { return !w->busy() && (std::string(mode) != "board" || w->board_loaded()); });
    };
  };
  return {
      {"party", party_view("main")},
      {"party_details", party_view("details")},
      {"party_board", party_view("board")},
      {"party_invite", party_view("invite")},
      {"friends",
       [hosted](screens::MainLobby* l, SignInFixture& f) {
         close_social(l, f);
         l->_open_friends();
         auto* w = dynamic_cast<FriendsWindow*>(hosted(l, FriendsWindow::WINDOW_NAME));
         return w && f.run_until([&] { return w->tab_button("friends") != nullptr; });
       }},
      {"friends_requests",
       [hosted](screens::MainLobby* l, SignInFixture& f) {
         // No close_social here, since this scene switches the tab of the window that "friends"
         // opened.
         auto* w = dynamic_cast<FriendsWindow*>(hosted(l, FriendsWindow::WINDOW_NAME));
         if (!w) return false;
         w->_select("requests");
         return true;
       }},
      {"invite",
       [hosted](screens::MainLobby* l, SignInFixture& f) {
         close_social(l, f);
         l->_open_invite();
         auto* w = dynamic_cast<InviteWindow*>(hosted(l, InviteWindow::WINDOW_NAME));
         return w && f.run_until([&] { return w->code_field() != nullptr; });
       }},
      {"mail",
       [hosted](screens::MainLobby* l, SignInFixture& f) {
         close_social(l, f);
         l->_open_mail();
         auto* w = dynamic_cast<MailWindow*>(hosted(l, MailWindow::WINDOW_NAME));
         return w && f.run_until([&] { return w->selected() == 0; });
       }},
      {"mail_received",
       [hosted](screens::MainLobby* l, SignInFixture&) {
         auto* w = dynamic_cast<MailWindow*>(hosted(l, MailWindow::WINDOW_NAME));
         if (!w) return false;
         // The rewards are passed in by hand, because script_social answers no claim request that
         // could produce them.
         w->_show_received({{"gems", 150}, {"gold", 25000}, {"items", {{"exp_potion", 5}, {"shard_lumi", 5}}}});
         return true;
       }},
      {"ranking",
       [hosted](screens::MainLobby* l, SignInFixture& f) {
         close_social(l, f);
         l->_open_ranking();
         auto* w = dynamic_cast<RankingWindow*>(hosted(l, RankingWindow::WINDOW_NAME));
         return w && f.run_until([&] { return !w->footer()->text().empty(); });
       }},
      {"profile",
       [](screens::MainLobby* l, SignInFixture& f) {
         close_social(l, f);
         l->_open_my_profile();
         // The profile window is looked up by name among the lobby's direct children, not through
         // hosted() like the other windows.
         auto* w = l->find_child<PlayerProfileWindow>("PlayerProfileWindow", false);
         return w && f.run_until([&] { return w->button("Settings") != nullptr; });
       }},
      {"profile_settings",
       [](screens::MainLobby* l, SignInFixture&) {
         auto* w = l->find_child<PlayerProfileWindow>("PlayerProfileWindow", false);
         if (!w) return false;
         w->_open_settings_popup();
         return true;
       }},
  };
}

}  // namespace torlune::test
