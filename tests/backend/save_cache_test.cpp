// The save load with everything it brings along, the team copy, stage teams, stage start,
// premium time, check-in, and what a second account in the same run may see.
#include <gtest/gtest.h>

#include "backend/save_rules.hpp"
#include "backend_net.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "supabase_shapes.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::rpc;
using test::FakeReply;
namespace sb = test::supabase;

// The values are picked for the reads made on them later: lumi has no copies field and so counts
// as one copy, the 7 potions come back as soul_power(), and lumi#3 holds its slot as 4.0 so that
// the team copy has a fraction type to turn into an integer.
json save_with_team() {
  return {{"player", {{"game_id", 4242}, {"gold", 900}, {"stamina", 30}}},
          {"heroes", {{{"hero_id", "aiden"}, {"copies", 2}}, {{"hero_id", "lumi"}}}},
          {"items", {{"exp_potion", 7}}},
          {"team", {{"template", "arrow"}, {"assignment", {{"aiden#1", 2}, {"lumi#3", 4.0}}}}}};
}

// Scripts the procedures of a save load for one account.
void script_account(test::FakeServer& server, const std::string& user, const json& save) {
  // Registering a procedure again replaces its earlier answer. The tests rely on this to swap one
  // answer after this call, or to run the whole script again for another account.
  server.on("POST", rpc("ensure_player"), FakeReply::json(200, save));
  // The user id is worked into the key, the story entry and the copy ids, so a value that turns up
  // under the wrong account can be recognised: "u1" gives "key-u1", "intro:u1" and "u1#1".
  server.on("POST", rpc("claim_session"), FakeReply::json(200, "key-" + user));
  server.on("POST", rpc("get_story_seen"), FakeReply::json(200, json::array({"intro:" + user})));
  server.on("POST", rpc("get_hero_copies"), FakeReply::json(200, json::array({{{"id", user + "#1"}, {"hero_id", "aiden"}}})));
  // Keyed by the same copy id that get_hero_copies hands out, so copy_awaken("u1#1") finds 2.
  server.on("POST", rpc("get_hero_awakens"), FakeReply::json(200, {{user + "#1", 2}}));
  server.on("POST", rpc("get_stage_teams"), FakeReply::json(200, {{"1-1", {{user + "#1", 0}}}}));
  server.on("POST", rpc("log_event"), FakeReply::empty(204));
}

TEST(SaveCache, LoadSaveCallsInOrderAndFillsTheCaches) {
  BackendNet net;
  auto& be = net.backend();
  script_account(net.server, "u1", save_with_team());
  net.sign_in_as("u1");
  int updates = 0;
  // Declared after the counter and the net, so it is destroyed before both; the lambda holds the
  // counter by reference.
  engine::ScopedConnection conn = be.save_updated.connect([&] { ++updates; });

  const RpcResult r = net.wait(be.load_save());
  ASSERT_TRUE(r.ok) << r.error;
  // The reply completes without waiting for the log event, so the requests may be counted only
  // after everything in flight has settled.
  net.settle();

  // The claim also opens the realtime socket, whose upgrade request runs beside the calls.
  std::vector<test::RecordedRequest> calls;
  for (const auto& q : net.server.requests()) {
    if (q.path != "/realtime/v1/websocket") calls.push_back(q);
  }
  EXPECT_TRUE(be.realtime().running());
  std::vector<std::string> paths;
  for (const auto& q : calls) paths.push_back(q.path);
  EXPECT_EQ(paths, (std::vector<std::string>{rpc("ensure_player"), rpc("claim_session"), rpc("get_story_seen"),
                                             rpc("get_hero_copies"), rpc("get_hero_awakens"), rpc("get_stage_teams"),
                                             rpc("log_event")}));
  // EXPECT_EQ above lets the test run on after a mismatch, so this stops it before calls[1] and
  // calls[2] are indexed.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0].body, "{}");
  // The session claim came before the key was held; later calls carry it.
  EXPECT_EQ(calls[1].header("x-tl-session"), "");
  EXPECT_EQ(calls[2].header("x-tl-session"), "key-u1");

  // Seven procedure calls make up the load, yet listeners hear of it once.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(be.session_key, "key-u1");
  EXPECT_EQ(be.save(), save_with_team());
  EXPECT_EQ(be.story_seen, json::array({"intro:u1"}));
  EXPECT_EQ(be.copy_awaken("u1#1"), 2);
  EXPECT_EQ(be.stage_teams, json({{"1-1", {{"u1#1", 0}}}}));
  EXPECT_EQ(be.gold(), 900);
  EXPECT_EQ(be.soul_power(), 7);
  // aiden's count is taken from its copies field; lumi has none and is counted as 1.
  EXPECT_EQ(be.owned_copies(), (std::map<std::string, int, std::less<>>{{"aiden", 2}, {"lumi", 1}}));

  const auto log = net.requests_to(rpc("log_event"))[0];
  EXPECT_EQ(log.header("Authorization"), std::string("Bearer ") + BackendNet::KEY);
  EXPECT_EQ(log.json_body()["p_event"], "save_loaded");
  EXPECT_EQ(log.json_body()["p_data"], json({{"game_id", 4242}, {"guest", false}}));

  // A second load for the same user: no second claim, no second story read, no second event.
  ASSERT_TRUE(net.wait(be.load_save()).ok);
  net.settle();
  EXPECT_EQ(net.requests_to(rpc("get_story_seen")).size(), 1u);
  EXPECT_EQ(net.requests_to(rpc("claim_session")).size(), 1u);
  EXPECT_EQ(net.requests_to(rpc("log_event")).size(), 1u);
  // The copies are read again by each load, two loads giving two requests, unlike the three
  // procedures above that run once per signed-in user.
  EXPECT_EQ(net.requests_to(rpc("get_hero_copies")).size(), 2u);
}

// Whatever goes wrong with ensure_player, the save held before must survive and no listener may be
// told of a change. The session claim does not depend on the answer, while the story read does.
TEST(SaveCache, FailedOrOddLoadsKeepTheSave) {
  struct Case {
    const char* name;
    FakeReply answer;
    const char* error;
  };
  // A refusal passes the server's own words on. An answer with status 200 still fails when it is a
  // list or no JSON at all, and both of these share one general message.
  const Case cases[] = {
      {"refused", sb::raised("no player"), "no player"},
      {"a list", FakeReply::json(200, json::array({1})), "The server sent an answer that could not be read."},
      {"not JSON", FakeReply::text(200, "<html>"), "The server sent an answer that could not be read."},
  };
  for (const auto& c : cases) {
    // A fresh net for each case, because the session claim and the request record would otherwise
    // carry over from the case before.
    BackendNet net;
    auto& be = net.backend();
    script_account(net.server, "u1", save_with_team());
    net.sign_in_as("u1");
    // A save with gold 5 tells a kept save from a cleared one, which would read 0.
    be.set_save({{"player", {{"gold", 5}}}});
    // Must come after script_account, whose good answer for the same procedure it replaces; the
    // other procedures keep theirs.
    net.server.on("POST", rpc("ensure_player"), c.answer);
    int updates = 0;
    engine::ScopedConnection conn = be.save_updated.connect([&] { ++updates; });
    const RpcResult r = net.wait(be.load_save());
    net.settle();
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(be.gold(), 5) << c.name;
    EXPECT_EQ(updates, 0) << c.name;
    EXPECT_EQ(be.session_key, "key-u1") << c.name << ": the claim is made all the same";
    EXPECT_TRUE(net.requests_to(rpc("get_story_seen")).empty()) << c.name;
  }
}

// Fills the caches as the first account, signs out, signs in as the second and reads them before
// any load. What is seen then is what the account change left behind, not something a later answer
// overwrote.
TEST(SaveCache, SecondAccountSeesNoneOfTheFirstOnesCaches) {
  BackendNet net;
  auto& be = net.backend();
  script_account(net.server, "u1", save_with_team());
  net.server.on("POST", "/auth/v1/token",
                FakeReply::json(200, sb::auth_session("access-u1", "r1", 3600, sb::auth_user("u1", "u1@example.com"))));
  ASSERT_TRUE(net.wait(be.sign_in("u1@example.com", "secret1")).ok);
  ASSERT_TRUE(net.wait(be.load_save()).ok);
  net.settle();
  // What the other families would have filled for the first account.
  be.guild = {{"in_guild", true}, {"name", "First"}};
  // Each value set here differs from the resting value checked later, so a cache that is not reset
  // shows up in its own check.
  be.party = {{"in_party", true}};
  be.party_invites_in = json::array({1});
  be.friends = {{"list", {1}}};
  be.capacity = {{"hero_cap", 300}};
  be.gm_level = 3;
  be.upgrade_pity = {{"gear1", 4}};
  be.mail = {{"unread", 2}};
  be.equipment = json::array({{{"id", "g1"}}});
  be.equipment_loaded = true;
  be.checkin = {{"today", 3}};
  be.shop = {{"bought", 1}};

  // The checks right after this need no second sign-in: the save, guild, party and GM level are
  // already reset when sign_out() returns.
  be.sign_out();
  EXPECT_FALSE(be.is_signed_in());
  EXPECT_EQ(be.save(), json::object());
  EXPECT_FALSE(be.in_guild());
  EXPECT_FALSE(be.in_party());
  EXPECT_EQ(be.gm_level, 0);
  EXPECT_FALSE(be.is_gm());

  // The second account signs in; its loads fail, so nothing of its own arrives.
  net.server.on("POST", "/auth/v1/token",
                FakeReply::json(200, sb::auth_session("access-u2", "r2", 3600, sb::auth_user("u2", "u2@example.com"))));
  ASSERT_TRUE(net.wait(be.sign_in("u2@example.com", "secret1")).ok);
  EXPECT_EQ(be.session_key, "");
  EXPECT_EQ(be.save(), json::object());
  EXPECT_EQ(be.story_seen, json::array());
  EXPECT_EQ(be.stage_teams, json::object());
  EXPECT_EQ(be.hero_copies, json::array());
  EXPECT_EQ(be.hero_awakens, json::object());
  EXPECT_EQ(be.copy_awaken("u1#1"), 0);
  EXPECT_FALSE(be.is_copy("u1#1"));
  // Guild and party rest at an object with a false flag rather than at an empty object like
  // friends or mail. A cache added to the service needs its own resting value checked here.
  EXPECT_EQ(be.guild, json({{"in_guild", false}}));
  EXPECT_EQ(be.party, json({{"in_party", false}}));
  EXPECT_EQ(be.party_invites_in, json::array());
  EXPECT_EQ(be.friends, json::object());
  EXPECT_EQ(be.capacity, json::object());
  EXPECT_EQ(be.upgrade_pity, json::object());
  EXPECT_EQ(be.mail, json::object());
  EXPECT_EQ(be.equipment, json::array());
  EXPECT_FALSE(be.equipment_loaded);
  EXPECT_EQ(be.checkin, json::object());
  EXPECT_EQ(be.shop, json::object());
  EXPECT_EQ(be.gold(), 0);
  EXPECT_TRUE(be.items().empty());

  // Its own load reads its own story keys (another user id).
  script_account(net.server, "u2", {{"player", {{"game_id", 7}}}});
  ASSERT_TRUE(net.wait(be.load_save()).ok);
  net.settle();
  EXPECT_EQ(be.story_seen, json::array({"intro:u2"}));
  // One read for each account. Had the first account's read counted for the second, the total
  // would have stayed at 1 and story_seen would not hold u2's entry.
  EXPECT_EQ(net.requests_to(rpc("get_story_seen")).size(), 2u);
}

// Changes the account while the save request is still unanswered. The answer belongs to u1 but
// arrives when u2 is signed in, so the service has to tell whose call it was and not merely
// whether somebody is signed in.
TEST(SaveCache, ALoadThatOutlivesItsAccountIsDropped) {
  BackendNet net;
  auto& be = net.backend();
  script_account(net.server, "u1", save_with_team());
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("ensure_player"), FakeReply::json(200, save_with_team()).held_by(gate));
  net.sign_in_as("u1");
  auto reply = be.load_save();
  // Signing out before the server holds the request would test a call that was perhaps not sent
  // yet; waiting for one held request fixes the order.
  ASSERT_TRUE(gate->wait_held(1));
  be.sign_out();
  net.sign_in_as("u2");
  gate->open();
  // A dropped load still completes its reply, as a failure, so a caller waiting on it is not left
  // hanging.
  EXPECT_FALSE(net.wait(reply).ok);
  EXPECT_EQ(be.save(), json::object()) << "u1's save never reaches u2";
}

// copy_team mirrors the save's team into one section of the formations file. Its result tells
// whether the file was changed: true for a team written or a section removed, false when there was
// no section to remove.
TEST(SaveCache, MainTeamCopiedToTheFormationsFile) {
  core::ConfigFile cfg;
  cfg.set_value("stage_1-1", "heroes", json::array({"x#1"}));
  ASSERT_TRUE(SaveRules::copy_team(save_with_team(), cfg, "team"));
  // The heroes list is not in the save; it is made from the ids in the assignment.
  EXPECT_EQ(cfg.get_value("team", "heroes"), json::array({"aiden#1", "lumi#3"}));
  EXPECT_EQ(cfg.get_value("team", "template"), "arrow");
  EXPECT_EQ(cfg.get_value("team", "assignment"), json({{"aiden#1", 2}, {"lumi#3", 4}}));
  // The comparison above cannot show the type, since JSON numbers 4 and 4.0 compare equal; the
  // slot's integer type needs this check of its own.
  EXPECT_TRUE(cfg.get_value("team", "assignment")["lumi#3"].is_number_integer());
  EXPECT_EQ(cfg.get_value("stage_1-1", "heroes"), json::array({"x#1"})) << "other teams are left alone";

  // Four ways of having no team: no entry, a null one, an assignment that is a list, and a
  // template without an assignment. A template alone is not enough to keep the section.
  for (const json& no_team : {json::object(), json({{"team", nullptr}}), json({{"team", {{"assignment", json::array()}}}}),
                              json({{"team", {{"template", "arrow"}}}})}) {
    // Each round starts from a copy that still has the team section, or the first call would have
    // nothing to remove after round one.
    core::ConfigFile c = cfg;
    EXPECT_TRUE(SaveRules::copy_team(no_team, c, "team")) << no_team.dump();
    EXPECT_FALSE(c.has_section("team"));
    EXPECT_TRUE(c.has_section("stage_1-1"));
    EXPECT_FALSE(SaveRules::copy_team(no_team, c, "team")) << "nothing to remove twice";
  }

  // Through a save load, into the user folder.
  BackendNet net;
  auto& be = net.backend();
  script_account(net.server, "u1", save_with_team());
  net.sign_in_as("u1");
  ASSERT_TRUE(net.wait(be.load_save()).ok);
  core::ConfigFile file;
  // Read without settling first: the file has to be written by the time the load's reply
  // completes.
  ASSERT_EQ(file.load(core::user_path("formations.cfg")), core::ConfigFile::LoadResult::Ok);
  EXPECT_EQ(file.get_value("team", "template"), "arrow");
  // This save has a player but no team, so the reload must take the section out of the file and
  // not leave the old team standing.
  script_account(net.server, "u1", {{"player", json::object()}});
  ASSERT_TRUE(net.wait(be.load_save()).ok);
  net.settle();
  file.load(core::user_path("formations.cfg"));
  EXPECT_FALSE(file.has_section("team"));
}

TEST(SaveCache, PremiumTime) {
  struct Case {
    json until;
    double want;
  };
  // Only the date and time down to the second decide the result: the fraction and the +07:00 leave
  // 1767225610 as it is, and a space may stand for the T. Missing seconds, other types and month
  // 13 give 0. The text row has 19 characters, as many as a full date and time, so length alone
  // does not let a value through.
  const Case cases[] = {
      {"2026-01-01T00:00:00", 1767225600.0},
      {"2026-01-01T00:00:10.123456+07:00", 1767225610.0},
      {"2026-01-01 00:00:10Z", 1767225610.0},
      {"2026-01-01T00:00", 0.0},
      {nullptr, 0.0},
      {12345, 0.0},
      {"not a date at all!!", 0.0},
      {"2026-13-01T00:00:00", 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaveRules::premium_until_unix({{"player", {{"premium_until", c.until}}}}), c.want) << c.until.dump();
  }

  BackendNet net;  // pins the clock at 2026-01-01T00:00:00
  auto& be = net.backend();
  // Ten seconds after the pinned clock, so the time itself is still running and only the missing
  // sign-in can make the next check false.
  be.set_save({{"player", {{"premium_until", "2026-01-01T00:00:10"}}}});
  EXPECT_FALSE(be.is_premium()) << "signed out";
  net.sign_in_as("u1");
  EXPECT_TRUE(be.is_premium());
  // One second before the pinned clock: just run out.
  be.set_save({{"player", {{"premium_until", "2025-12-31T23:59:59"}}}});
  EXPECT_FALSE(be.is_premium());
  // The premium flag is enough by itself; a null end time does not cancel it.
  be.set_save({{"player", {{"premium", true}, {"premium_until", nullptr}}}});
  EXPECT_TRUE(be.is_premium());
}

TEST(SaveCache, StageTeamsProfileAndStageStart) {
  BackendNet net;
  auto& be = net.backend();
  net.server.on("POST", rpc("save_stage_team"), FakeReply::empty(204));
  net.server.on("POST", rpc("start_stage"), FakeReply::json(200, {{"stamina", 24}}));
  net.server.on("POST", rpc("set_profile"), sb::raised("name taken"));
  // A bare true is a good enough answer for save_team, unlike claim_checkin, which needs an
  // object.
  net.server.on("POST", rpc("save_team"), FakeReply::json(200, true));

  be.save_stage_team("1-2", {{"a#1", 0}});
  EXPECT_EQ(be.stage_teams, json::object());
  EXPECT_EQ(net.server.request_count(), 0u) << "signed out: neither stored nor sent";

  net.sign_in_as("u1");
  be.save_stage_team("1-2", {{"a#1", 0}});
  // Read before settling, so the team can only have come from the call itself and not from an
  // answer.
  EXPECT_EQ(be.stage_teams, json({{"1-2", {{"a#1", 0}}}})) << "stored before the call";
  net.settle();
  EXPECT_EQ(net.server.last().json_body(), json({{"p_stage", "1-2"}, {"p_assignment", {{"a#1", 0}}}}));

  // The server's wording is turned into a sentence for the player; waiting here also makes
  // set_profile the last request, which the next line reads.
  EXPECT_EQ(net.wait(be.set_profile("Bo", "lumi")).error, "This name is already taken.");
  EXPECT_EQ(net.server.last().json_body(), json({{"p_name", "Bo"}, {"p_avatar", "lumi"}}));
  EXPECT_TRUE(net.wait(be.save_team("arrow", {{"a#1", 1}})).ok);
  EXPECT_EQ(net.server.last().json_body(), json({{"p_template", "arrow"}, {"p_assignment", {{"a#1", 1}}}}));

  int updates = 0;
  engine::ScopedConnection conn = be.save_updated.connect([&] { ++updates; });
  // The listener is already connected, yet the count below ends at 1: set_save raises no signal,
  // so the single one comes from start_stage.
  be.set_save({{"player", {{"stamina", 30}, {"gold", 1}}}});
  ASSERT_TRUE(net.wait(be.start_stage("1-3")).ok);
  EXPECT_EQ(net.server.last().json_body(), json({{"p_stage", "1-3"}}));
  // The stamina in the answer is patched into the save held here, 30 becoming 24, without loading
  // the save again.
  EXPECT_EQ(be.stamina(), 24);
  EXPECT_EQ(updates, 1);
  // No player record: nothing to patch.
  be.set_save(json::object());
  ASSERT_TRUE(net.wait(be.start_stage("1-3")).ok);
  // The call still succeeds, but with no change to the save listeners hear nothing and the count
  // stays at 1.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(be.stamina(), 0);
}

TEST(SaveCache, CheckIn) {
  BackendNet net;
  auto& be = net.backend();
  int changes = 0;
  engine::ScopedConnection conn = be.checkin_changed.connect([&] { ++changes; });

  be.checkin = {{"today", 1}};
  // Signed out, the fetch reports false and also clears the state put in above, so old check-in
  // data does not stay on show.
  EXPECT_FALSE(net.wait(be.fetch_checkin()));
  EXPECT_EQ(be.checkin, json::object()) << "signed out";

  net.sign_in_as("u1");
  // Needed for the claim that succeeds further down, which loads the save again.
  script_account(net.server, "u1", save_with_team());
  // The answers are given in turn. The first lacks today, and the fetch still reports true for it:
  // the call went through, only its state was not taken over.
  net.server.on_sequence("POST", rpc("get_checkin"),
                         {FakeReply::json(200, {{"days", 3}}), FakeReply::json(200, {{"today", 2}, {"days", 3}})});
  EXPECT_TRUE(net.wait(be.fetch_checkin()));
  EXPECT_EQ(changes, 0) << "a state without today is ignored";
  EXPECT_TRUE(net.wait(be.fetch_checkin()));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(be.checkin, json({{"today", 2}, {"days", 3}}));

  struct Case {
    FakeReply answer;
    bool ok;
    const char* error;
  };
  // Known refusals are reworded for the player, with gems shown as diamonds, and an unknown one
  // passes unchanged. A 200 answer that is not an object is a failure too, with an empty error
  // text.
  const Case cases[] = {
      {sb::raised("Already claimed today"), false, "Already claimed."},
      {sb::raised("not enough time online"), false, "Not enough online time yet."},
      {sb::raised("day not open yet"), false, "This day is not open yet."},
      {sb::raised("Not enough gems"), false, "Not enough diamonds."},
      {sb::raised("something new"), false, "something new"},
      {FakeReply::json(200, true), false, ""},
      {FakeReply::json(200, {{"state", {{"today", 5}}}, {"rewards", {{"gold", 100}}}}), true, ""},
  };
  for (const auto& c : cases) {
    net.server.on("POST", rpc("claim_checkin"), c.answer);
    // Compared as a difference, so the check does not depend on what earlier rows sent: a refusal
    // adds 0 loads, a good claim adds 1.
    const auto before = net.requests_to(rpc("ensure_player")).size();
    const json a = net.wait(be.claim_checkin(2));
    EXPECT_EQ(a["ok"], c.ok) << c.error;
    EXPECT_EQ(a["error"], c.error);
    EXPECT_EQ(net.requests_to(rpc("ensure_player")).size(), before + (c.ok ? 1 : 0)) << "a claim reloads the save";
    if (c.ok) {
      EXPECT_EQ(a["rewards"], json({{"gold", 100}}));
      // The answer's state replaces the old one whole: days, still held from the fetch, is gone.
      EXPECT_EQ(be.checkin, json({{"today", 5}}));
    } else {
      // A failed claim carries an empty rewards object, so a caller can read the field without
      // looking at ok first.
      EXPECT_EQ(a["rewards"], json::object());
    }
  }
  EXPECT_EQ(net.requests_to(rpc("claim_checkin")).back().json_body(), json({{"p_day", 2}}));
  // claim_online hands back the same kind of answer as claim_checkin and rewords refusals as well.
  net.server.on("POST", rpc("claim_online"), sb::raised("not enough gold"));
  EXPECT_EQ(net.wait(be.claim_online(3))["error"], "Not enough gold.");
  // (The save load's telemetry goes out without being waited for, so it may arrive last.)
  EXPECT_EQ(net.requests_to(rpc("claim_online")).back().json_body(), json({{"p_tier", 3}}));
}

}  // namespace
}  // namespace torlune::backend
