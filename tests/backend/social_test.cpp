// Rankings, friends and player profiles.
#include <gtest/gtest.h>

#include "social_fixture.hpp"

namespace torlune::backend {
namespace {

using test::FakeReply;
using test::rpc;
using test::SignedInNet;
namespace sb = test::supabase;

// Pins how Backend::_friend_error reduces a raw server message to a key. Case is ignored and the
// key may sit anywhere in the message, so "ALREADY FRIENDS with them" gives "already friends". The
// friend tests below depend on this when they expect lower-case keys from mixed-case refusals.
TEST(FriendErrors, FirstContainedKeyInTableOrder) {
  struct Case {
    const char* raw;
    const char* key;
  };
  const Case cases[] = {
      {"Player not found", "not found"},
      {"ALREADY FRIENDS with them", "already friends"},
      {"already requested", "already requested"},
      // The longer key comes first, and the shorter one is not contained in it.
      {"their friend list is full", "their friend list is full"},
      {"your friend list full", "friend list full"},
      {"too many requests today", "too many requests"},
      {"their requests are full", "their requests are full"},
      {"no request from that player", "no request"},
      // Two keys: the earlier row wins.
      {"no request: not found", "not found"},
      // No key: the whole text, lower-cased.
      {"Cannot connect to the server (code 7)", "cannot connect to the server (code 7)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Backend::_friend_error(c.raw), c.key) << c.raw;
}

TEST(Rankings, PowerBoardsAndSearch) {
  SignedInNet net;
  auto& be = net.backend();
  net.server.on("POST", rpc("report_power"), FakeReply::empty(204));
  // A negative power is raised to zero before it is sent: -50 goes out as 0, while 12345 below
  // goes out unchanged.
  net.wait(be.report_power(-50));
  EXPECT_EQ(net.sent("report_power"), json({{"p_power", 0}}));
  net.wait(be.report_power(12345));
  EXPECT_EQ(net.sent("report_power"), json({{"p_power", 12345}}));

  // "me" is null here on purpose: the board has to come back whole, with its null entry kept.
  const json board = {{"top", {{{"rank", 1}, {"game_id", 9}, {"value", 500}}}}, {"me", nullptr}, {"updated", 17}};
  net.server.on("POST", rpc("get_ranking"), FakeReply::json(200, board));
  EXPECT_EQ(net.wait(be.fetch_ranking("gems")), board);
  // The caller passes just the board name; the limit of 100 is added by fetch_ranking.
  EXPECT_EQ(net.sent("get_ranking"), json({{"p_board", "gems"}, {"p_limit", 100}}));
  // Registering the same route again changes the answer for later calls, so each reply must be set
  // just before the call it is meant for.
  net.server.on("POST", rpc("get_ranking"), FakeReply::json(200, json::array()));
  EXPECT_EQ(net.wait(be.fetch_ranking("gems")), json({{"error", "server"}})) << "a list is not a board";
  net.server.on("POST", rpc("get_ranking"), sb::raised("boom"));
  const json failed = net.wait(be.fetch_ranking("power"));
  EXPECT_TRUE(core::has(failed, "error")) << "a failed load is not an empty board";
  EXPECT_FALSE(core::has(failed, "top"));

  struct Find {
    FakeReply answer;
    json expected;
  };
  // A null rank is still a successful find. In a refusal the known key is cut out of the text, but
  // unknown text keeps its capitals: "Board Closed" stays as it is, where _friend_error would
  // lower-case it.
  const Find finds[] = {
      {FakeReply::json(200, {{"rank", nullptr}, {"game_id", 3}}), {{"rank", nullptr}, {"game_id", 3}}},
      {sb::raised("Player NOT FOUND"), {{"error", "not found"}}},
      {sb::raised("Board Closed"), {{"error", "Board Closed"}}},
  };
  for (const auto& f : finds) {
    net.server.on("POST", rpc("ranking_find"), f.answer);
    EXPECT_EQ(net.wait(be.ranking_find("power", "Mira")), f.expected);
  }
  EXPECT_EQ(net.sent("ranking_find"), json({{"p_board", "power"}, {"p_query", "Mira"}}));
}

TEST(Rankings, SignedOutSendsNothing) {
  test::BackendNet net;
  auto& be = net.backend();
  // The list is filled first so that the check below can tell a cleared list from one that was
  // never touched.
  be.friends = {{"friends", json::array({{{"game_id", 1}}})}};
  net.wait(be.report_power(100));
  // Signed out, the answer is an empty object without an "error" key, which differs from the
  // failed load in the test above.
  EXPECT_EQ(net.wait(be.fetch_ranking("power")), json::object());
  net.wait(be.fetch_friends());
  EXPECT_EQ(be.friends, json::object());
  EXPECT_EQ(net.server.request_count(), 0u);
}

TEST(Friends, ChangesReplaceTheListAndPostOnlyOnSuccess) {
  SignedInNet net;
  auto& be = net.backend();
  // The list holds one friend so that a failed call which wiped or replaced it would show up in
  // the comparisons below.
  const json state = {{"friends", json::array({{{"game_id", 77}, {"name", "Mira"}}})},
                      {"incoming", json::array()},
                      {"outgoing", json::array()}};
  net.server.on("POST", rpc("get_friends"), FakeReply::json(200, state));
  net.wait(be.fetch_friends());
  EXPECT_EQ(be.friends, state);
  EXPECT_EQ(net.sent("get_friends"), json::object());

  // A failure keeps the list and posts nothing.
  net.server.on("POST", rpc("friend_request"), sb::raised("Already Requested"));
  EXPECT_EQ(net.wait(be.friend_request(42)), json({{"ok", false}, {"error", "already requested"}}));
  EXPECT_EQ(be.friends, state);
  EXPECT_TRUE(net.system_lines().empty());
  // A success whose data is not a record is a failure with an empty key.
  net.server.on("POST", rpc("friend_request"), FakeReply::json(200, json::array()));
  // The error text may be empty on a failure, so a caller has to look at "ok" and not at whether
  // "error" is filled.
  EXPECT_EQ(net.wait(be.friend_request(42)), json({{"ok", false}, {"error", ""}}));
  // A refused refresh keeps the old list, unlike a refresh while signed out, which empties it.
  net.server.on("POST", rpc("get_friends"), sb::raised("down"));
  net.wait(be.fetch_friends());
  EXPECT_EQ(be.friends, state);

  struct Case {
    const char* procedure;
    // The call is wrapped in a function so that it runs inside the loop, after the reply for its
    // procedure has been registered. Calling it while the table is built would send the request
    // too early.
    std::function<Reply<Backend::Answer>()> call;
    json args;
    const char* line;
  };
  const Case cases[] = {
      {"friend_request", [&] { return be.friend_request(42); }, {{"p_game_id", 42}}, "Friend request sent to ID 42."},
      {"friend_respond", [&] { return be.friend_respond(43, true); }, {{"p_game_id", 43}, {"p_accept", true}},
       "You are now friends with ID 43."},
      {"friend_respond", [&] { return be.friend_respond(44, false); }, {{"p_game_id", 44}, {"p_accept", false}},
       "Friend request from ID 44 declined."},
      {"friend_remove", [&] { return be.friend_remove(45); }, {{"p_game_id", 45}},
       "Removed ID 45 from your friends / requests."},
  };
  // Gives each answer a different incoming game_id, 1 to 4, so the list left by the previous row
  // can't satisfy the comparison for the current one.
  int n = 0;
  for (const auto& c : cases) {
    const json answer = {{"friends", json::array()}, {"incoming", json::array({{{"game_id", ++n}}})}};
    net.server.on("POST", rpc(c.procedure), FakeReply::json(200, answer));
    EXPECT_EQ(net.wait(c.call()), json({{"ok", true}, {"error", ""}})) << c.procedure;
    EXPECT_EQ(net.sent(c.procedure), c.args);
    EXPECT_EQ(be.friends, answer) << "replaced whole";
    // Stops the test on an empty log, because back() on an empty vector is undefined.
    ASSERT_FALSE(net.system_lines().empty());
    EXPECT_EQ(net.system_lines().back(), c.line);
  }
  // Four successes make four lines; the two failed requests at the top of the test add none.
  EXPECT_EQ(net.system_lines().size(), 4u);
}

TEST(Friends, FindProfileBirthdayAndBio) {
  SignedInNet net;
  auto& be = net.backend();
  be.friends = {{"friends", json::array()}};
  const json card = {{"game_id", 5}, {"name", "Rin"}, {"level", 9}, {"avatar", "aiden"}};
  net.server.on("POST", rpc("friend_find"), FakeReply::json(200, card));
  EXPECT_EQ(net.wait(be.friend_find("Rin")), json({{"ok", true}, {"error", ""}, {"data", card}}));
  EXPECT_EQ(net.sent("friend_find"), json({{"p_query", "Rin"}}));
  net.server.on("POST", rpc("friend_find"), sb::raised("not found"));
  // On failure "data" is an empty object rather than null or absent, so readers can look up fields
  // without checking its type first.
  EXPECT_EQ(net.wait(be.friend_find("x")), json({{"ok", false}, {"error", "not found"}, {"data", json::object()}}));
  EXPECT_EQ(be.friends, json({{"friends", json::array()}})) << "a search never touches the list";

  const json profile = {{"game_id", 5}, {"relation", "friend"}, {"seen_minutes", nullptr}};
  net.server.on("POST", rpc("get_profile"), FakeReply::json(200, profile));
  EXPECT_EQ(net.wait(be.get_profile(5)), json({{"ok", true}, {"data", profile}, {"error", ""}}));
  EXPECT_EQ(net.sent("get_profile"), json({{"p_game_id", 5}}));
  net.server.on("POST", rpc("get_profile"), sb::raised("Weird Failure"));
  // Profile errors go through lower-casing even when no key matches, while the birthday errors
  // below keep the server's spelling.
  EXPECT_EQ(net.wait(be.get_profile(5)), json({{"ok", false}, {"data", json::object()}, {"error", "weird failure"}}));

  net.server.on("POST", rpc("set_birthday"), FakeReply::empty(204));
  // An empty 204 answer counts as success here, although friend_request needs a record. Month 0
  // and day 0 are sent as given.
  EXPECT_EQ(net.wait(be.set_birthday(0, 0)), json({{"ok", true}, {"error", ""}}));
  EXPECT_EQ(net.sent("set_birthday"), json({{"p_month", 0}, {"p_day", 0}}));
  net.server.on("POST", rpc("set_birthday"), sb::raised("Bad Day"));
  // 30 February does reach the server, since the refusal text comes from its reply. The "network"
  // flag is false because an answer arrived.
  EXPECT_EQ(net.wait(be.set_birthday(2, 30)), json({{"ok", false}, {"error", "Bad Day"}, {"network", false}})) << "unchanged text";
  net.server.on("POST", rpc("set_birthday"), FakeReply::drop());
  // Only the flag is compared, so the wording for a lost connection can change without breaking
  // this test.
  EXPECT_EQ(net.wait(be.set_birthday(2, 3))["network"], true) << "no answer: the date was never judged";

  // The bio goes through the party texts: a known key becomes its text, the rest stays as it is.
  net.server.on("POST", rpc("set_bio"), sb::raised("Too Fast"));
  EXPECT_EQ(net.wait(be.set_bio("hi")), json({{"ok", false}, {"error", "Slow down a little."}}));
  EXPECT_EQ(net.sent("set_bio"), json({{"p_text", "hi"}}));
  net.server.on("POST", rpc("set_bio"), sb::raised("Odd Thing"));
  // An empty bio is still sent: the error seen here is the server's own reply to it.
  EXPECT_EQ(net.wait(be.set_bio(""))["error"], "Odd Thing");
  EXPECT_TRUE(net.system_lines().empty());
}

}  // namespace
}  // namespace torlune::backend
