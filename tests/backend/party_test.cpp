// Party calls, the party caches and the party texts.
#include <gtest/gtest.h>

#include "lang_scope.hpp"
#include "social_fixture.hpp"

namespace torlune::backend {
namespace {

using test::FakeReply;
using test::rpc;
using test::SignedInNet;
namespace sb = test::supabase;

TEST(PartyTexts, EveryRowInOrderInBothLanguages) {
  // Each row holds the raw server error, the English text and the Thai text. The first row is in
  // capitals because keys match whatever the case, and the "error: ..." row shows that a key may
  // stand anywhere in the message.
  const test::TextCase cases[] = {
      {"ALREADY IN PARTY", "You are already in a party.", "คุณอยู่ในปาร์ตี้อยู่แล้ว"},
      {"not in party", "You are not in a party.", "คุณไม่ได้อยู่ในปาร์ตี้"},
      {"not leader", "Only the party leader can do that.", "เฉพาะหัวหน้าปาร์ตี้เท่านั้นที่ทำได้"},
      {"player not found", "Player not found.", "ไม่พบผู้เล่น"},
      {"not friends", "You can only invite friends.", "เชิญได้เฉพาะเพื่อนเท่านั้น"},
      {"target in party", "That player is already in a party.", "ผู้เล่นนั้นอยู่ในปาร์ตี้อยู่แล้ว"},
      {"party full", "The party is full (5 players).", "ปาร์ตี้เต็มแล้ว (5 คน)"},
      {"too many invites", "Too many invitations are waiting. Wait for answers first.",
       "มีคำเชิญรอคำตอบอยู่มากเกินไป กรุณารอคำตอบก่อน"},
      {"invite gone", "That invitation is no longer valid.", "คำเชิญนี้ใช้ไม่ได้แล้ว"},
      {"post gone", "That post is gone.", "โพสต์นี้ไม่มีแล้ว"},
      {"wrong code", "No party has that code.", "ไม่มีปาร์ตี้ที่ใช้รหัสนี้"},
      {"too fast", "Slow down a little.", "ช้าลงอีกนิดนะ"},
      {"chat level", "Chat unlocks at account level 5.", "แชทจะปลดล็อกเมื่อบัญชีถึงเลเวล 5"},
      {"muted", "You are muted for now.", "ขณะนี้คุณถูกปิดการแชทอยู่"},
      {"blocked word", "That message has a word that is not allowed.", "ข้อความนี้มีคำที่ไม่อนุญาตให้ใช้"},
      {"message too long", "The message is too long.", "ข้อความยาวเกินไป"},
      // "already in party" holds "in party" but not "not in party"; the earlier row wins anyway.
      {"error: already in party (not in party?)", "You are already in a party.", "คุณอยู่ในปาร์ตี้อยู่แล้ว"},
      // No key: unchanged, not lowered.
      {"Cannot connect to the server (code 7)", "Cannot connect to the server (code 7)",
       "Cannot connect to the server (code 7)"},
  };
  test::expect_texts(&Backend::party_error, cases);
}

TEST(Party, StartsOutsideAndSignedOutResets) {
  test::BackendNet net;
  auto& be = net.backend();
  EXPECT_FALSE(be.in_party());
  // Leftovers of an earlier session are planted first. Without a sign-in both fetches must clear
  // them locally, which the request count of zero confirms. The party falls back to a record with
  // in_party false, not to an empty object.
  be.party = {{"in_party", true}};
  be.party_invites_in = json::array({{{"id", 1}}});
  net.wait(be.fetch_party());
  net.wait(be.fetch_party_invites());
  EXPECT_EQ(be.party, json({{"in_party", false}}));
  EXPECT_EQ(be.party_invites_in, json::array());
  EXPECT_EQ(net.server.request_count(), 0u);
}

TEST(Party, ChangesReplaceThePartyOnlyOnSuccess) {
  SignedInNet net;
  auto& be = net.backend();
  const json mine = {{"in_party", true}, {"leader", 9}, {"members", json::array()}, {"max", 5}, {"bonus", 0.05}};
  net.server.on("POST", rpc("party_get"), FakeReply::json(200, mine));
  net.wait(be.fetch_party());
  EXPECT_TRUE(be.in_party());
  // A call without arguments still sends an empty JSON object.
  EXPECT_EQ(net.sent("party_get"), json::object());

  struct Case {
    const char* procedure;
    std::function<Reply<Backend::Answer>()> call;
    // The exact arguments the server must receive. The join code keeps its mixed case, the party
    // id is a string, and the friend and game ids are numbers.
    json args;
  };
  const Case cases[] = {
      {"party_create", [&] { return be.party_create(); }, json::object()},
      {"party_invite", [&] { return be.party_invite(31); }, {{"p_friend", 31}}},
      {"party_join_code", [&] { return be.party_join_code("ab12CD"); }, {{"p_code", "ab12CD"}}},
      {"party_join_post", [&] { return be.party_join_post("p-7"); }, {{"p_party", "p-7"}}},
      {"party_kick", [&] { return be.party_kick(32); }, {{"p_game_id", 32}}},
      {"party_leave", [&] { return be.party_leave(); }, json::object()},
  };
  // Each row runs its call three times: a server error, a 200 answer of the wrong shape, then a
  // proper record. Only the third may change be.party, so the first two compare it with mine.
  for (const auto& c : cases) {
    net.server.on("POST", rpc(c.procedure), sb::raised("party full"));
    EXPECT_EQ(net.wait(c.call()), json({{"ok", false}, {"error", "The party is full (5 players)."}})) << c.procedure;
    EXPECT_EQ(net.sent(c.procedure), c.args) << c.procedure;
    EXPECT_EQ(be.party, mine) << "a failure keeps the party";

    // HTTP success is not enough: an array cannot be a party, so the call reports failure. The
    // error text is empty because the server raised none.
    net.server.on("POST", rpc(c.procedure), FakeReply::json(200, json::array({1})));
    EXPECT_EQ(net.wait(c.call()), json({{"ok", false}, {"error", ""}})) << "data that is no record";
    EXPECT_EQ(be.party, mine);

    // The answer lacks the leader, members, max and bonus of mine, so an exact match proves that
    // old fields are not merged in. For party_leave the record has in_party false, and it is
    // stored the same way.
    const json answer = {{"in_party", std::string(c.procedure) != "party_leave"}, {"by", c.procedure}};
    net.server.on("POST", rpc(c.procedure), FakeReply::json(200, answer));
    EXPECT_EQ(net.wait(c.call()), json({{"ok", true}, {"error", ""}}));
    EXPECT_EQ(be.party, answer) << "replaced whole";
    net.wait(be.fetch_party());  // back to the party for the next row
  }
  // While signed in, a failed fetch keeps the last known party; the reset to in_party false
  // belongs to the signed-out case.
  net.server.on("POST", rpc("party_get"), sb::raised("down"));
  net.wait(be.fetch_party());
  EXPECT_EQ(be.party, mine);
}

TEST(Party, RespondRefreshesInvitesWhateverTheOutcome) {
  SignedInNet net;
  auto& be = net.backend();
  be.party_invites_in = json::array({{{"id", 3}, {"from", "Mira"}}});
  net.server.on("POST", rpc("party_invites"), FakeReply::json(200, json::array()));
  net.server.on("POST", rpc("party_respond"), sb::raised("invite gone"));
  // The returned error comes from party_respond, although the invitation refresh after it
  // succeeds. The reply is ready only once that refresh is done, so the list can be checked right
  // away.
  EXPECT_EQ(net.wait(be.party_respond(3, true)),
            json({{"ok", false}, {"error", "That invitation is no longer valid."}}));
  EXPECT_EQ(net.sent("party_respond"), json({{"p_invite", 3}, {"p_accept", true}}));
  EXPECT_EQ(be.party_invites_in, json::array()) << "the gone invitation dropped out";
  EXPECT_EQ(net.calls("party_invites"), 1u);

  net.server.on("POST", rpc("party_respond"), FakeReply::json(200, {{"in_party", true}}));
  net.server.on("POST", rpc("party_invites"), FakeReply::json(200, {{"not", "a list"}}));
  // A fresh entry is planted because the first half left the list empty; it shows whether the
  // malformed refresh overwrote anything.
  be.party_invites_in = json::array({{{"id", 4}}});
  // The bad refresh does not turn a successful response into a failure.
  EXPECT_EQ(net.wait(be.party_respond(4, false))["ok"], true);
  EXPECT_EQ(net.calls("party_invites"), 2u);
  EXPECT_EQ(be.party_invites_in, json::array({{{"id", 4}}})) << "an answer that is no list keeps it";
  // The party is taken from the server's answer, not worked out from the accept flag, which was
  // false here.
  EXPECT_TRUE(be.in_party());
}

TEST(Party, BoardPostsAndChat) {
  SignedInNet net;
  auto& be = net.backend();
  // This party must survive all the board and post calls below.
  be.party = {{"in_party", true}, {"leader", 1}};
  const json posts = json::array({{{"id", "p1"}, {"leader", "Mira"}, {"mine", false}}});
  net.server.on("POST", rpc("party_board"), FakeReply::json(200, posts));
  EXPECT_EQ(net.wait(be.party_board()), json({{"ok", true}, {"data", posts}, {"error", ""}}));
  // On failure data is still an array, so callers can loop over it without checking ok first.
  net.server.on("POST", rpc("party_board"), sb::raised("not in party"));
  EXPECT_EQ(net.wait(be.party_board()),
            json({{"ok", false}, {"data", json::array()}, {"error", "You are not in a party."}}));

  // This answer looks like a party record saying the player is outside. Unlike the calls that
  // change the party, party_post must not store it.
  net.server.on("POST", rpc("party_post"), FakeReply::json(200, {{"in_party", false}}));
  EXPECT_EQ(net.wait(be.party_post("Join us")), json({{"ok", true}, {"error", ""}}));
  EXPECT_EQ(net.sent("party_post"), json({{"p_message", "Join us"}}));
  // An answer with no body counts as success here, whereas create, join, kick and the like need a
  // record.
  net.server.on("POST", rpc("party_unpost"), FakeReply::empty(204));
  EXPECT_EQ(net.wait(be.party_unpost()), json({{"ok", true}, {"error", ""}}));
  net.server.on("POST", rpc("party_unpost"), sb::raised("post gone"));
  EXPECT_EQ(net.wait(be.party_unpost())["error"], "That post is gone.");
  EXPECT_EQ(be.party, json({{"in_party", true}, {"leader", 1}})) << "posts never touch the party";

  const json line = {{"id", 8}, {"channel", "party"}, {"body", "hi"}};
  net.server.on("POST", rpc("party_chat_send"), FakeReply::json(200, line));
  // Sending chat gives the plain RpcResult, with the new line as its data, instead of the ok and
  // error record of the other calls.
  const RpcResult sent = net.wait(be.party_chat_send("hi"));
  EXPECT_TRUE(sent.ok);
  EXPECT_EQ(sent.data, line);
  EXPECT_EQ(net.server.last().header("Authorization"), "Bearer access-u1");
  net.server.on("POST", rpc("party_chat_send"), sb::raised("muted"));
  // party_error has a text for "muted", but this call does not apply it: the caller receives the
  // raw key.
  EXPECT_EQ(net.wait(be.party_chat_send("hi")).error, "muted") << "handed on unchanged";

  net.server.on("POST", rpc("party_chat_history"), FakeReply::json(200, json::array({line})));
  // History comes back as a bare array with no ok or error beside it. A failed call therefore
  // looks the same as an empty history.
  EXPECT_EQ(net.wait(be.party_chat_history()), json::array({line}));
  // Called without a limit, it asks for 50 lines; the later call passes 10 and that number is sent
  // as given.
  EXPECT_EQ(net.sent("party_chat_history"), json({{"p_limit", 50}}));
  net.server.on("POST", rpc("party_chat_history"), sb::raised("down"));
  const json none = net.wait(be.party_chat_history(10));
  EXPECT_TRUE(none.is_array() && none.empty());
  EXPECT_EQ(net.sent("party_chat_history"), json({{"p_limit", 10}}));
}

}  // namespace
}  // namespace torlune::backend
