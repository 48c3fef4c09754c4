// The lobby's social windows (party views, friends, invite, mail, ranking, own profile) through
// the GL back end with filled lists, in English and Thai at two window sizes, and their long
// lists scrolled far down. Each picture is written to $TORLUNE_TEST_ARTIFACTS to be looked at.
#include <gtest/gtest.h>

#include "../profile_fixture.hpp"
#include "lobby_gl_fixture.hpp"
#include "ui_kit/virtual_list.hpp"

namespace {

using namespace torlune;
using screens::MainLobby;

// Drives the lobby against scripted server replies and saves a picture of what it opens. shoot()
// walks the shared table of social shots, while the long-list test scripts four lists of 150
// entries itself and opens their windows one after another. Both work through each_language(),
// which hands the body the fixture, the lobby and a tag that keeps the file names apart. The GL
// window has to be opened first, at the size then passed on. Replies take time to arrive, so the
// long-list test polls a window's state before it scrolls.
struct SocialWindowsGl : test::LobbyGlTest {
  void shoot(int w, int h) {
    const Player player{.script = [](test::SignInFixture& f) { test::script_social(f.net.server, 48213); }};
    each_language(w, h, player, [&](test::SignInFixture& f, MainLobby* lobby, const std::string& tag) {
      f.h.advance(1.0);
      for (const auto& shot : test::social_shots()) {
        // The assertion returns from the callback, so the first shot that fails to open ends the
        // remaining shots of that run.
        ASSERT_TRUE(shot.open(lobby, f)) << shot.name;
        f.h.frames(3);
        save_artifact(render(f.h.tree), "social_" + shot.name + "_" + tag);
      }
    });
  }
};

// Long lists scrolled far down: the mailbox at its 150th mail, opened; the party board, the
// ranking and the friend list at their 120th entry.
TEST_F(SocialWindowsGl, LongListsScrolledFarDown) {
  if (!open_window(1152, 648)) return;
  const Player player{.script = [](test::SignInFixture& f) {
    test::script_social(f.net.server, 48213);
    json mails = json::array(), people = json::array(), top = json::array(), posts = json::array();
    // Row i carries the number i + 1, so a picture shows how far the list went: row 119 is "Player
    // 120" at level 60 (1 + 119 % 60). The values stay valid to the end, with the last ranking
    // value at 751000 and party sizes of 1 to 4 under the maximum of 5.
    for (int i = 0; i < 150; ++i) {
      const std::string n = std::to_string(i + 1);
      // Each mail is an hour older than the one before. The remainders mix the read and claimed
      // states; mail 150 (i = 149) is unread and unclaimed, with 150000 gold.
      mails.push_back({{"id", i + 1}, {"title", "Weekly gift " + n}, {"body", "Gift number " + n + "."}, {"created_at", 1767225600 - i * 3600},
                       {"expires_at", nullptr}, {"read", i % 3 == 0}, {"claimed", i % 4 == 0}, {"rewards", {{"gold", 1000 * (i + 1)}}}});
      people.push_back({{"game_id", 20000 + i}, {"name", "Player " + n}, {"level", 1 + i % 60}, {"avatar", "lumi"}});
      top.push_back({{"rank", i + 1}, {"game_id", 20000 + i}, {"name", "Player " + n}, {"level", 1 + i % 60}, {"avatar", "aiden"},
                     {"value", 900000 - i * 1000}});
      posts.push_back({{"id", "p" + n}, {"leader", "Player " + n}, {"size", 1 + i % 4}, {"max", 5}, {"message", "farming 1-" + std::to_string(1 + i % 9)},
                       {"avatar", "vesper"}, {"level", 1 + i % 60}});
    }
    auto on = [&f](const std::string& name, const json& body) { f.net.server.on("POST", test::rpc(name), test::FakeReply::json(200, body)); };
    on("get_mail", mails);
    on("get_friends", {{"friends", people}, {"incoming", json::array()}, {"outgoing", json::array()}});
    on("get_ranking", {{"top", top}, {"me", {{"rank", 12}, {"value", 1000}}}, {"updated", 1767225600 - 200}});
    on("party_board", posts);
  }};
  using namespace screens::social;
  each_language(1152, 648, player, [&](test::SignInFixture& f, MainLobby* lobby, const std::string& tag) {
    f.h.advance(1.0);
    // Rows count from 0, so 149 is the 150th. A null list fails here, but the assertion leaves
    // this lambda only and the caller goes on to its picture.
    auto far_down = [&](ui_kit::VirtualList* list, int index) {
      ASSERT_NE(list, nullptr);
      list->show_row(index);
      f.h.frames(3);
    };
    test::close_social(lobby, f);
    lobby->_open_mail();
    auto* mail = dynamic_cast<MailWindow*>(lobby->hosted(MailWindow::WINDOW_NAME));
    // The null test comes first, so a window of the wrong type fails the assertion before the poll
    // uses the pointer. Selection 0 is the sign that the mails are in.
    ASSERT_TRUE(mail && f.run_until([&] { return mail->selected() == 0; }));
    far_down(mail->rows(), 149);
    mail->_select(149);
    f.h.frames(3);
    save_artifact(render(f.h.tree), "social_long_mail_" + tag);

    test::close_social(lobby, f);
    lobby->_open_party();
    auto* party = dynamic_cast<PartyWindow*>(lobby->hosted(PartyWindow::WINDOW_NAME));
    ASSERT_TRUE(party && f.run_until([&] { return party->view() == "party"; }));
    party->_open_board();
    // The board has its own request, sent after the party view is up, so it needs a second wait
    // before its "Posts" list is looked for.
    ASSERT_TRUE(f.run_until([&] { return party->board_loaded(); }));
    f.h.frames(2);
    far_down(party->body()->find_child<ui_kit::VirtualList>("Posts", true), 119);
    save_artifact(render(f.h.tree), "social_long_party_board_" + tag);

    test::close_social(lobby, f);
    lobby->_open_ranking();
    auto* ranking = dynamic_cast<RankingWindow*>(lobby->hosted(RankingWindow::WINDOW_NAME));
    ASSERT_TRUE(ranking && f.run_until([&] { return !ranking->footer()->text().empty(); }));
    far_down(ranking->list()->find_child<ui_kit::VirtualList>("Rows", false), 119);
    save_artifact(render(f.h.tree), "social_long_ranking_" + tag);

    test::close_social(lobby, f);
    lobby->_open_friends();
    auto* friends = dynamic_cast<FriendsWindow*>(lobby->hosted(FriendsWindow::WINDOW_NAME));
    ASSERT_TRUE(friends && f.run_until([&] { return friends->body()->find_child<ui_kit::VirtualList>("Friends", true); }));
    f.h.frames(2);
    // Looked up again after the two frames instead of keeping the pointer from the poll, so a list
    // rebuilt in between is not used through a stale pointer.
    far_down(friends->body()->find_child<ui_kit::VirtualList>("Friends", true), 119);
    save_artifact(render(f.h.tree), "social_long_friends_" + tag);
  });
}

TEST_F(SocialWindowsGl, At1152x648) {
  // shoot() does not open a window itself, so the size is given twice and both must agree.
  if (open_window(1152, 648)) shoot(1152, 648);
}

TEST_F(SocialWindowsGl, At1920x1080) {
  if (open_window(1920, 1080)) shoot(1920, 1080);
}

}  // namespace
