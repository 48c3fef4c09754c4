// The fake backend itself: scripting, recording and the service-shaped bodies that other layers'
// tests rely on.
#include <gtest/gtest.h>

#include "fake_server.hpp"
#include "platform/beast_http_connection.hpp"
#include "supabase_shapes.hpp"

namespace torlune::test {
namespace {

namespace sb = supabase;
using platform::BeastHttpConnection;
using platform::HttpOptions;
using platform::HttpRequest;

// Scripts answers on the fake server, fetches them through the real HTTP client and checks both
// the replies and the server's own record of the requests. The fixture's connection is built from
// the server's CA file, so the server has to be declared first. The remaining tests need no
// network: they call the shape helpers directly and compare the bodies and frames they build.
class FakeServerTest : public ::testing::Test {
 protected:
  FakeServer server;
  BeastHttpConnection conn{HttpOptions{.ca_file = server.ca_file()}};

  // Despite its name it sends whichever method is given. Anything other than GET carries an empty
  // JSON object as its body.
  platform::HttpResponse get(const std::string& target, const std::string& method = "GET") {
    return conn.perform({.method = method, .url = server.https_url() + target, .body = method == "GET" ? "" : "{}"});
  }
};

TEST_F(FakeServerTest, ScriptsBySequenceHandlerAndWildcardLatestFirst) {
  server.on_sequence("POST", "/rest/v1/rpc/record_stage_clear",
                     {sb::raised("too fast"), sb::raised("too fast"), FakeReply::json(200, {{"stars", 3}})});
  server.on("*", "/any", FakeReply::text(200, "first"));
  // Same method and path as the line before, so the two scripts compete and the later one must
  // answer.
  server.on("*", "/any", FakeReply::text(200, "latest wins"));
  // A handler builds its answer from the recorded request, here to show that the query arrives
  // unchanged and without its question mark.
  server.on("GET", "/echo", [](const RecordedRequest& r) { return FakeReply::text(200, r.query); });

  std::vector<int> statuses;
  // Four calls against three scripted answers, to see what happens once the sequence runs out.
  for (int i = 0; i < 4; ++i) statuses.push_back(get("/rest/v1/rpc/record_stage_clear", "POST").status);
  EXPECT_EQ(statuses, (std::vector<int>{400, 400, 200, 200})) << "the last answer repeats";
  EXPECT_EQ(get("/any", "PUT").body, "latest wins");
  EXPECT_EQ(get("/echo?select=*&order=id.desc").body, "select=*&order=id.desc");
  // A path without a script gets a 404 with a service-style JSON body, so a forgotten script shows
  // up as an ordinary error answer.
  const auto unscripted = get("/rest/v1/rpc/nothing_here", "POST");
  EXPECT_EQ(unscripted.status, 404);
  EXPECT_EQ(json::parse(unscripted.body)["code"], "PGRST125");

  const auto all = server.requests();
  // Four calls to the sequence, then /any, /echo and the unscripted path. Requests are recorded in
  // order of arrival and the unscripted one counts too, which puts /echo at index 5.
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[5].path, "/echo");
  EXPECT_EQ(all[5].query, "select=*&order=id.desc");
  EXPECT_EQ(all[6].method, "POST");
  EXPECT_TRUE(all[0].tls);
  EXPECT_EQ(server.accepts(), 1) << "all over one kept connection";
}

TEST(SupabaseShapes, ErrorBodiesLookLikeTheRealServices) {
  struct Case {
    const char* name;
    FakeReply reply;
    int status;
    // Compared after parsing, so the order of fields does not matter. A null field still has to be
    // present: a body without "hint" is not equal to one where it is null.
    json body;
  };
  const Case cases[] = {
      {"auth, current shape", sb::auth_error(400, "invalid_credentials", "Invalid login credentials"), 400,
       {{"code", 400}, {"error_code", "invalid_credentials"}, {"msg", "Invalid login credentials"}}},
      {"auth, older shape", sb::auth_legacy_error(400, "invalid_grant", "Invalid Refresh Token: Already Used"), 400,
       {{"error", "invalid_grant"}, {"error_description", "Invalid Refresh Token: Already Used"}}},
      {"raised in a procedure", sb::raised("banned: cheating"), 400,
       {{"code", "P0001"}, {"message", "banned: cheating"}, {"details", nullptr}, {"hint", nullptr}}},
      {"expired token", sb::jwt_expired(), 401,
       {{"code", "PGRST303"}, {"message", "JWT expired"}, {"details", nullptr}, {"hint", nullptr}}},
      {"expired token, older code", sb::jwt_expired("PGRST301"), 401,
       {{"code", "PGRST301"}, {"message", "JWT expired"}, {"details", nullptr}, {"hint", nullptr}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.reply.status, c.status);
    EXPECT_EQ(json::parse(c.reply.body), c.body);
  }
  const auto missing = sb::function_not_found("claim_session");
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(json::parse(missing.body)["code"], "PGRST202");
  // The user object is nested inside the session, and the flag passed to auth_user comes back as
  // is_anonymous.
  const json session = sb::auth_session("at", "rt", 3600, sb::auth_user("u-1", "", true));
  EXPECT_EQ(session["user"]["is_anonymous"], true);
  EXPECT_EQ(session["token_type"], "bearer");
}

TEST(SupabaseShapes, PhoenixFramesKeepTheirFieldOrder) {
  // Compared as raw text, unlike the error bodies, so a change in field order or spacing fails.
  // The ref is sent back as a string, "3" and not 3.
  EXPECT_EQ(sb::phx_reply("realtime:chat:shout", "3"),
            R"({"topic":"realtime:chat:shout","event":"phx_reply","payload":{"response":{},"status":"ok"},"ref":"3"})");
  // A broadcast has two levels: the outer event is always "broadcast", while the name and data
  // given by the caller sit inside the payload. It answers no request, so its ref is null.
  EXPECT_EQ(sb::broadcast("realtime:session:u1", "session", {{"token", "k2"}}),
            R"({"topic":"realtime:session:u1","event":"broadcast","payload":{"event":"session","payload":{"token":"k2"},"type":"broadcast"},"ref":null})");
  EXPECT_EQ(json::parse(sb::phx_close("realtime:chat:general"))["event"], "phx_close");
  EXPECT_EQ(json::parse(sb::phx_error("realtime:chat:general"))["event"], "phx_error");
  EXPECT_EQ(json::parse(sb::heartbeat_reply("9"))["topic"], "phoenix");
}

}  // namespace
}  // namespace torlune::test
