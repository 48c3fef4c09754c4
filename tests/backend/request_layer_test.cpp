// The request layer against the in-process fake backend: headers and bodies, readable errors,
// token refresh (early, on "JWT expired", single-flight) and forced sign-out detection.
#include <gtest/gtest.h>

#include "backend/answer_reader.hpp"
#include "backend/error_texts.hpp"
#include "backend/session_file.hpp"
#include "backend_net.hpp"
#include "core/clock.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;
namespace sb = test::supabase;

// Holds the path alone: requests_to(REFRESH) is looked up by path, while the query string is
// recorded apart and checked on its own as "grant_type=refresh_token".
const char* REFRESH = "/auth/v1/token";

// Hands out "refresh-2", which differs from the "refresh-u1" that sign_in_as("u1") starts with, so
// a test can tell that the new refresh token replaced the old one and not only the access token.
FakeReply refreshed(const std::string& token, int expires_in = 3600) {
  return FakeReply::json(200, sb::auth_session(token, "refresh-2", expires_in, sb::auth_user("u1", "u1@example.com")));
}

// Keeps the order in which the request recorded its headers, so comparing the result with a list
// checks order as well as presence. Names outside these four are dropped, and the match is
// case-sensitive: a header recorded as "content-type" would be missing from the result.
std::vector<std::string> header_names(const test::RecordedRequest& r) {
  std::vector<std::string> names;
  for (auto& [k, v] : r.headers) {
    if (k == "apikey" || k == "Content-Type" || k == "Authorization" || k == "x-tl-session") names.push_back(k);
  }
  return names;
}

TEST(RequestLayer, HeadersAndBodies) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("*", "/rest/v1/rpc/ping", FakeReply::json(200, {{"pong", true}}));
  net.server.on("GET", "/auth/v1/user", FakeReply::json(200, sb::auth_user("u1", "u1@example.com")));

  // Signed out: the API key is the bearer; no arguments go as "{}".
  RpcResult r = net.wait(be.call_rpc("ping"));
  ASSERT_TRUE(r.ok) << r.error;
  // nlohmann::json turns a brace list into an object when each entry is a pair that starts with a
  // string, so this is {"pong": true}. Below, {1, 2} has no such pairs and stays an array.
  EXPECT_EQ(r.data, json({{"pong", true}}));
  auto req = net.server.last();
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.body, "{}");
  EXPECT_EQ(header_names(req), (std::vector<std::string>{"apikey", "Content-Type", "Authorization"}));
  EXPECT_EQ(req.header("apikey"), BackendNet::KEY);
  EXPECT_EQ(req.header("Content-Type"), "application/json");
  EXPECT_EQ(req.header("Authorization"), std::string("Bearer ") + BackendNet::KEY);

  // Signed in with a claimed session key: user token and the session header, in that order.
  net.sign_in_as("u1");
  // The key is set straight on the backend, with no claiming call first, so the next recorded
  // request is the ping itself.
  be.session_key = "key-1";
  r = net.wait(be.call_rpc("ping", {{"p_stage", "1-4"}, {"p_list", {1, 2}}}));
  ASSERT_TRUE(r.ok);
  req = net.server.last();
  EXPECT_EQ(req.json_body(), json({{"p_stage", "1-4"}, {"p_list", {1, 2}}}));
  EXPECT_EQ(header_names(req), (std::vector<std::string>{"apikey", "Content-Type", "Authorization", "x-tl-session"}));
  EXPECT_EQ(req.header("Authorization"), "Bearer access-u1");
  EXPECT_EQ(req.header("x-tl-session"), "key-1");

  // A GET carries no body.
  net.wait(be.refresh_user());
  req = net.server.last();
  EXPECT_EQ(req.method, "GET");
  EXPECT_EQ(req.body, "");

  // Requests made without the user token carry neither the token nor the session key.
  r = net.wait(be._request("/rest/v1/rpc/ping", "POST", {{"a", 1}}, false));
  // The last argument, false, is what leaves the user token out. u1 is still signed in and
  // session_key is still "key-1" here, so the plain API key and the blank session header come from
  // that argument and not from a missing login.
  req = net.server.last();
  EXPECT_EQ(req.header("Authorization"), std::string("Bearer ") + BackendNet::KEY);
  EXPECT_EQ(req.header("x-tl-session"), "");
}

TEST(RequestLayer, FailedAnswersBecomeReadableErrors) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", "/rest/v1/rpc/limited", FakeReply::empty(429));
  net.server.on("POST", "/rest/v1/rpc/denied", FakeReply::json(401, {{"code", "42501"}}));
  net.server.on("POST", "/rest/v1/rpc/login", sb::auth_error(400, "invalid_credentials", "Invalid login credentials"));
  net.server.on("POST", "/rest/v1/rpc/raised", sb::raised("hero storage full"));
  net.server.on("POST", "/rest/v1/rpc/proxy", FakeReply::html(200, "<html>gateway</html>"));
  net.server.on("POST", "/rest/v1/rpc/proxy_err", FakeReply::html(502, "<html>bad gateway</html>"));
  net.server.on("POST", "/rest/v1/rpc/void", FakeReply::empty(204));
  net.server.on("POST", "/rest/v1/rpc/dropped", FakeReply::drop());
  net.sign_in_as("u1");

  // has_data says whether the result carries a parsed body next to its error. A failed status with
  // a JSON body keeps that body ("denied" has its code), while an empty body, an HTML page or a
  // lost connection leaves data null.
  struct Case {
    const char* rpc;
    bool ok;
    const char* error;
    bool has_data;
  };
  const Case cases[] = {
      {"limited", false, "Too many attempts. Please wait a moment.", false},
      {"denied", false, "An error occurred (401)", true},  // a 401 without "JWT expired" is ordinary
      {"login", false, "Wrong e-mail or password.", true},
      {"raised", false, "hero storage full", true},
      {"proxy", false, "The server sent an answer that could not be read.", false},
      {"proxy_err", false, "An error occurred (502)", false},
      {"void", true, "", false},
      {"dropped", false, "Cannot connect to the server (code 4)", false},
  };
  // All cases run one after another on the same login. A case that ended it would change the
  // bearer of those that follow and fail the check after the loop, so a case that does sign out
  // belongs in ForcedSignOutDetection, which builds a new net for each case.
  for (const auto& c : cases) {
    const RpcResult r = net.wait(be.call_rpc(c.rpc));
    EXPECT_EQ(r.ok, c.ok) << c.rpc;
    EXPECT_EQ(r.error, c.error) << c.rpc;
    EXPECT_EQ(!r.data.is_null(), c.has_data) << c.rpc << " " << r.data.dump();
  }
  EXPECT_TRUE(be.is_signed_in()) << "none of these signs the player out";
}

// Bodies large enough to be read on the reader's thread give what small ones give: the whole
// value, or for text that is no JSON the readable failure; such answers at once each get their
// own, and the calls count as under way until their value is back. A body past the answers'
// limit is refused as unreadable, not as a lost connection.
TEST(RequestLayer, LargeAnswersReadOffTheFrameLikeSmallOnes) {
  BackendNet net;
  auto& be = net.backend();
  json rows = json::array();
  // Grows the list until its text is at least 1000 bytes past the size from which bodies are read
  // off the thread, so both "big" and the slightly longer "big_map" take that road.
  for (int i = 0; rows.dump().size() < AnswerReader::OFF_THREAD_FROM + 1000; ++i) rows.push_back({{"id", i}, {"name", "Row " + std::to_string(i)}});
  // Cuts at 10 bytes past the threshold. As the full text is at least 1000 past it, 990 or more
  // bytes are lost, the closing bracket among them: the body still goes to the reader's thread but
  // cannot parse.
  const std::string cut = rows.dump().substr(0, AnswerReader::OFF_THREAD_FROM + 10);
  net.server.on("POST", "/rest/v1/rpc/big", FakeReply::json(200, rows));
  net.server.on("POST", "/rest/v1/rpc/big_map", FakeReply::json(200, {{"rows", rows}}));
  net.server.on("POST", "/rest/v1/rpc/big_cut", FakeReply::text(200, cut, "application/json"));
  // The calls are started without waiting in between, so their answers can overlap. Waiting for
  // each in turn would not show that every reply gets its own value.
  auto big = be.call_rpc("big");
  auto big_map = be.call_rpc("big_map");
  auto big_cut = be.call_rpc("big_cut");
  // The string alone is MAX_BYTES long, so the key, quotes and braces around it push the body just
  // past the limit.
  net.server.on("POST", "/rest/v1/rpc/huge", FakeReply::json(200, {{"blob", std::string(AnswerReader::MAX_BYTES, 'x')}}));
  auto huge = be.call_rpc("huge");
  // No reply is waited for by itself. The checks below read value() directly, which relies on
  // settle() having seen each answer through to its parsed value.
  net.settle();
  EXPECT_EQ(be.requests_in_flight(), 0);
  ASSERT_TRUE(big.is_ready() && big_map.is_ready() && big_cut.is_ready()) << "settling waits for the reading too";
  EXPECT_TRUE(big.value().ok);
  EXPECT_EQ(big.value().data, rows);
  EXPECT_EQ(core::array(big_map.value().data, "rows").size(), rows.size());
  EXPECT_FALSE(big_cut.value().ok);
  EXPECT_EQ(big_cut.value().error, ErrorTexts::bad_answer());
  ASSERT_TRUE(huge.is_ready());
  EXPECT_FALSE(huge.value().ok);
  EXPECT_EQ(huge.value().error, ErrorTexts::bad_answer());
}

TEST(RequestLayer, NoServerMeansNoNetwork) {
  BackendNet net;
  auto& be = net.backend();
  be.configure("", BackendNet::KEY);
  net.sign_in_as("u1");
  EXPECT_FALSE(be.is_configured());
  // The braces start all three calls before the loop body first runs, and each reply is already
  // complete when it is looked at. Nothing pumps the network in between, so an answer that came a
  // step later would fail is_ready().
  for (auto reply : {be.call_rpc("ensure_player"), be.sign_in("a@b.c", "secret1"), be.load_save()}) {
    ASSERT_TRUE(reply.is_ready()) << "answers at once";
    EXPECT_FALSE(reply.value().ok);
    EXPECT_EQ(reply.value().error, "The server is not set up yet.");
    EXPECT_TRUE(reply.value().data.is_null());
  }
  be.log_event("app_open", {}, "app_open");
  EXPECT_FALSE(net.wait(be.restore_session()));
  be.configure(net.server.http_url(), "");
  EXPECT_FALSE(be.is_configured()) << "a key is needed too";
  EXPECT_EQ(net.wait(be.call_rpc("x")).error, "The server is not set up yet.");
  // Counts for the whole test, so it also covers log_event, whose outcome is not checked anywhere
  // else here, and restore_session, which only reported false.
  EXPECT_EQ(net.server.request_count(), 0u);
}

TEST(RequestLayer, UnreachableServer) {
  BackendNet net;
  auto& be = net.backend();
  // Nothing is expected to listen on this loopback port, so no connection is ever made. That gives
  // code 2, where a connection dropped after the request arrived gives code 4 in the test of
  // failed answers.
  be.configure("http://127.0.0.1:1", BackendNet::KEY);
  const RpcResult r = net.wait(be.call_rpc("ping"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Cannot connect to the server (code 2)");
  EXPECT_TRUE(r.data.is_null());
}

TEST(RequestLayer, TwoCallsNearExpiryRefreshOnce) {
  BackendNet net;
  auto& be = net.backend();
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", REFRESH, refreshed("access-new").held_by(gate));
  // Echoes the bearer back in the body, so each reply shows which token its own call was sent
  // with.
  net.server.on("POST", "/rest/v1/rpc/ping", [](const test::RecordedRequest& r) {
    return FakeReply::json(200, {{"auth", r.header("Authorization")}});
  });
  net.sign_in_as("u1", 59);  // under 60 s left

  auto a = be.call_rpc("ping");
  auto b = be.call_rpc("ping");
  // The refresh has reached the server and stays unanswered until the gate opens, so both calls
  // were made while it was still pending. Without the gate the first could finish refreshing
  // before the second needed it, and one refresh would prove nothing about sharing.
  ASSERT_TRUE(gate->wait_held(1));
  gate->open();
  const RpcResult ra = net.wait(a);
  const RpcResult rb = net.wait(b);
  net.settle();

  ASSERT_EQ(net.requests_to(REFRESH).size(), 1u);
  const auto refresh = net.requests_to(REFRESH)[0];
  EXPECT_EQ(refresh.query, "grant_type=refresh_token");
  EXPECT_EQ(refresh.json_body(), json({{"refresh_token", "refresh-u1"}}));
  EXPECT_EQ(refresh.header("Authorization"), std::string("Bearer ") + BackendNet::KEY);
  // Both calls went out with the new token, stored before use.
  EXPECT_EQ(core::text(ra.data, "auth"), "Bearer access-new");
  EXPECT_EQ(core::text(rb.data, "auth"), "Bearer access-new");
  EXPECT_EQ(be.session.refresh_token, "refresh-2");
  // The reply grants 3600 seconds. One second less is accepted because the clock may tick over
  // between storing the expiry and this check.
  EXPECT_GE(be.session.expires_at, net.now() + 3599);
  const auto stored = SessionFile::read();
  ASSERT_TRUE(stored);
  EXPECT_EQ(core::text(*stored, "access_token"), "access-new");
}

TEST(RequestLayer, ZeroExpiryIsNeverRefreshedEarly) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", "/rest/v1/rpc/ping", FakeReply::json(200, json::object()));
  net.sign_in_as("u1");
  // Zero stands for an expiry that is not known. Read as a time it would lie far in the past, and
  // every call would refresh first.
  be.session.expires_at = 0;
  EXPECT_TRUE(net.wait(be.call_rpc("ping")).ok);
  EXPECT_TRUE(net.requests_to(REFRESH).empty());
}

TEST(RequestLayer, JwtExpiredRefreshesOnceAndRepeatsOnce) {
  // The two codes only vary the answer of "always_expired"; "ping" rejects the old token with
  // PGRST303 in both rounds.
  for (const char* code : {"PGRST301", "PGRST303"}) {
    BackendNet net;
    auto& be = net.backend();
    net.server.on("POST", REFRESH, refreshed("access-new"));
    // Succeeds only with the refreshed token. The counts below follow from that: ping with
    // access-u1 is refused, one refresh, ping with access-new is accepted, so two pings and one
    // refresh.
    net.server.on("POST", "/rest/v1/rpc/ping", [](const test::RecordedRequest& r) {
      return r.header("Authorization") == "Bearer access-new" ? FakeReply::json(200, {{"n", 1}})
                                                               : sb::jwt_expired("PGRST303");
    });
    net.server.on("POST", "/rest/v1/rpc/always_expired", sb::jwt_expired(code));
    net.sign_in_as("u1");

    const RpcResult r = net.wait(be.call_rpc("ping"));
    EXPECT_TRUE(r.ok) << code << r.error;
    EXPECT_EQ(net.requests_to("/rest/v1/rpc/ping").size(), 2u);
    EXPECT_EQ(net.requests_to(REFRESH).size(), 1u);

    // Still expired after the repeat: the login is lost; the stored session is kept.
    int notices = 0;
    Backend::ForcedCause cause{};
    // Declared after the locals its lambda captures by reference, so it is destroyed before them.
    engine::ScopedConnection conn = be.forced_sign_out.connect([&](const Backend::ForcedSignOut& f) {
      ++notices;
      cause = f.cause;
    });
    const RpcResult lost = net.wait(be.call_rpc("always_expired"));
    EXPECT_EQ(lost.error, "connection lost") << code;
    EXPECT_EQ(net.requests_to("/rest/v1/rpc/always_expired").size(), 2u) << "one repeat only";
    // The total for this net: one refresh for "ping" and one for "always_expired". The second
    // refusal leads to the sign-out and not to a third refresh.
    EXPECT_EQ(net.requests_to(REFRESH).size(), 2u);
    EXPECT_FALSE(be.is_signed_in());
    EXPECT_TRUE(be.is_dead());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(cause, Backend::ForcedCause::ConnectionLost);
    EXPECT_TRUE(SessionFile::read()) << "kept for Reconnect";
  }
}

TEST(RequestLayer, RefreshThatCannotReachTheServerKeepsTheSession) {
  // error is what the caller of ping sees, and it comes from the refresh, not from ping's own "JWT
  // expired": a refresh answered with 503 gives "An error occurred (503)". Only a refresh token
  // the server rejects ends the login; a failure that says nothing about the token leaves it in
  // place for a later try.
  struct Case {
    const char* name;
    FakeReply refresh;
    bool signed_in_after;
    const char* error;
  };
  std::vector<Case> cases;
  cases.push_back({"server error", FakeReply::html(503, "<html>down</html>"), true, "An error occurred (503)"});
  cases.push_back({"dropped", FakeReply::drop(), true, "Cannot connect to the server (code 4)"});
  cases.push_back({"rate limited", FakeReply::empty(429), true, "Too many attempts. Please wait a moment."});
  cases.push_back({"rejected", sb::auth_error(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found"),
                   false, "connection lost"});
  for (auto& c : cases) {
    BackendNet net;
    auto& be = net.backend();
    net.server.on("POST", REFRESH, c.refresh);
    // Answers as expired whatever the token, so each case enters the refresh through a refused
    // call and not through the early refresh near expiry.
    net.server.on("POST", "/rest/v1/rpc/ping", sb::jwt_expired());
    net.sign_in_as("u1");
    const RpcResult r = net.wait(be.call_rpc("ping"));
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(be.is_signed_in(), c.signed_in_after) << c.name;
    EXPECT_EQ(be.session.refresh_token.empty(), !c.signed_in_after) << c.name;
    EXPECT_TRUE(SessionFile::read()) << c.name << ": the stored session is never lost here";
  }
}

TEST(RequestLayer, ForcedSignOutDetection) {
  struct Case {
    FakeReply reply;
    const char* error;
    Backend::ForcedCause cause;
    const char* reason;
    bool file_kept;
  };
  // The text before the first colon picks the cause in any letter case, and the rest is the
  // reason: "Back at 10:00" keeps its own colon, the quoted part of the ban text is dropped, and
  // "Banned:" gives an empty reason. Callers get the bare word as error. Only a replaced session
  // leaves the stored file in place.
  const Case cases[] = {
      {sb::raised("session replaced"), "session replaced", Backend::ForcedCause::SessionReplaced, "", true},
      {sb::raised("banned: cheating \"x\""), "banned", Backend::ForcedCause::Banned, "cheating", false},
      {sb::raised("Banned:"), "banned", Backend::ForcedCause::Banned, "", false},
      {sb::raised("maintenance: Back at 10:00"), "maintenance", Backend::ForcedCause::Maintenance, "Back at 10:00",
       false},
  };
  for (const auto& c : cases) {
    BackendNet net;
    auto& be = net.backend();
    net.server.on("POST", "/rest/v1/rpc/ping", c.reply);
    net.sign_in_as("u1");
    std::vector<Backend::ForcedSignOut> seen;
    engine::ScopedConnection conn = be.forced_sign_out.connect([&](const Backend::ForcedSignOut& f) { seen.push_back(f); });
    // Two calls of the same login fail at about the same time.
    auto first = be.call_rpc("ping");
    // By the time the second failure is handled the first has already ended the login. It must
    // still report the same error to its caller, but raise no second notice.
    auto second = be.call_rpc("ping");
    EXPECT_EQ(net.wait(first).error, c.error);
    EXPECT_EQ(net.wait(second).error, c.error);
    ASSERT_EQ(seen.size(), 1u) << "one notice per episode";
    EXPECT_EQ(seen[0].cause, c.cause);
    EXPECT_EQ(seen[0].reason, c.reason);
    EXPECT_FALSE(be.is_signed_in());
    EXPECT_EQ(SessionFile::read().has_value(), c.file_kept) << c.error;
  }
}

TEST(RequestLayer, WithoutTheUserTokenNothingSignsOut) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", "/rest/v1/rpc/log", sb::raised("banned: spam"));
  net.server.on("POST", "/rest/v1/rpc/exp", sb::jwt_expired());
  net.sign_in_as("u1");
  // The raised text comes back whole here, whereas the same kind of answer to a call made with the
  // user token is shortened to "banned" and ends the login.
  EXPECT_EQ(net.wait(be._request("/rest/v1/rpc/log", "POST", json::object(), false)).error, "banned: spam");
  EXPECT_EQ(net.wait(be._request("/rest/v1/rpc/exp", "POST", json::object(), false)).error, "JWT expired");
  EXPECT_TRUE(be.is_signed_in());
  EXPECT_TRUE(net.requests_to(REFRESH).empty());
}

TEST(RequestLayer, LateAnswersDoNotActOnTheLoginNowHeld) {
  BackendNet net;
  auto& be = net.backend();
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", "/rest/v1/rpc/old", sb::raised("session replaced").held_by(gate));
  net.server.on("POST", "/rest/v1/rpc/exp", sb::jwt_expired());
  net.sign_in_as("u1");
  int notices = 0;
  engine::ScopedConnection conn = be.forced_sign_out.connect([&](const Backend::ForcedSignOut&) { ++notices; });

  // u1's call is answered after u1 signed out and u2 signed in.
  auto late = be.call_rpc("old");
  // Makes sure the call has left with u1's token before the sign-out. Otherwise it could still be
  // waiting to go out and would not be a late answer at all.
  ASSERT_TRUE(gate->wait_held(1));
  be.sign_out();
  net.sign_in_as("u2");
  gate->open();
  // The caller is still told of the failure; only the effect on the login is held back, because
  // the answer belongs to u1 and u2 is now signed in.
  EXPECT_FALSE(net.wait(late).ok);
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(be.session.user_id, "u2");

  // Signed out, a user call goes with the API key; its 401 is an ordinary failure.
  be.sign_out();
  EXPECT_EQ(net.wait(be.call_rpc("exp")).error, "JWT expired");
  EXPECT_EQ(notices, 0);
  EXPECT_FALSE(be.is_dead());
  EXPECT_TRUE(net.requests_to(REFRESH).empty());
}

TEST(RequestLayer, AnExpiredAnswerAfterSomeoneElsesRefreshJustRepeats) {
  BackendNet net;
  auto& be = net.backend();
  auto gate = std::make_shared<test::Gate>();
  // The call goes out with access-u1 and is held. "fast" then refreshes to access-new, and only
  // afterwards does the expired answer arrive. As the token held is already newer than the one
  // refused, the call is repeated without a second refresh. The repeat is answered at once, since
  // only the expired answer is tied to the gate.
  net.server.on("POST", "/rest/v1/rpc/slow", [gate](const test::RecordedRequest& r) {
    if (r.header("Authorization") == "Bearer access-new") return FakeReply::json(200, {{"n", 2}});
    return sb::jwt_expired().held_by(gate);
  });
  net.server.on("POST", REFRESH, refreshed("access-new"));
  net.server.on("POST", "/rest/v1/rpc/fast", [](const test::RecordedRequest& r) {
    return r.header("Authorization") == "Bearer access-new" ? FakeReply::json(200, {{"n", 1}}) : sb::jwt_expired();
  });
  net.sign_in_as("u1");
  auto slow = be.call_rpc("slow");
  ASSERT_TRUE(gate->wait_held(1));
  EXPECT_TRUE(net.wait(be.call_rpc("fast")).ok);  // refreshes the login
  gate->open();
  const RpcResult r = net.wait(slow);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(net.requests_to(REFRESH).size(), 1u);
}

}  // namespace
}  // namespace torlune::backend
