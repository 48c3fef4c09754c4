// Guild calls, the guild cache, its power bonus and the guild texts.
#include <gtest/gtest.h>

#include "lang_scope.hpp"
#include "social_fixture.hpp"

namespace torlune::backend {
namespace {

using test::FakeReply;
using test::rpc;
using test::SignedInNet;
namespace sb = test::supabase;

TEST(GuildTexts, EveryRowInOrder) {
  // Each key as the server words it, and the text it gives.
  const std::pair<const char*, const char*> rows[] = {
      {"guest cannot create", "A guest account cannot create a guild. Link an e-mail first (Settings > Account)."},
      {"guild level low", "Your account level is too low for this."},
      {"already in guild", "You are already in a guild."},
      {"guild wait", "You left a guild recently. Wait 24 hours before joining another."},
      {"guild name length", "A guild name has 3 to 16 characters."},
      {"guild name taken", "That guild name is taken."},
      {"blocked word", "That text has a word that is not allowed."},
      {"not enough gold", "Not enough gold."},
      {"not enough gems", "Not enough diamonds."},
      {"guild gone", "That guild no longer exists."},
      {"guild closed", "That guild is not taking members."},
      {"guild min level", "Your level is below this guild's minimum."},
      {"guild applications full", "That guild has too many applications waiting."},
      {"guild full", "The guild is full."},
      {"too many applications", "You have too many applications waiting. Cancel one first."},
      {"not in guild", "You are not in a guild."},
      {"not officer", "Only the leader or a deputy can do that."},
      {"not leader", "Only the guild leader can do that."},
      {"application gone", "That application is gone."},
      {"target in guild", "That player already joined a guild."},
      {"leader must transfer", "Hand the guild to another member before you leave."},
      {"player not found", "Player not found."},
      {"rank too low", "You cannot do that to someone of your rank or higher."},
      {"too many deputies", "The guild already has the most deputies it can."},
      {"already checked in", "You already checked in today."},
      {"donate limit", "You used today's 3 donations."},
      {"not enough points", "Not enough guild points."},
      {"shop limit", "You bought this week's limit of that item."},
      {"product gone", "That item is no longer sold."},
      {"bad hero", "Pick a hero first."},
      {"too fast", "Slow down a little."},
      {"chat level", "Chat unlocks at account level 5."},
      {"muted", "You are muted for now."},
      {"message too long", "The message is too long."},
      {"could not find the function", "The guild system is not open on the server yet."},
  };
  // Guards the table above: a row lost or added by accident stops the test here, before the loops
  // run.
  ASSERT_EQ(std::size(rows), 35u);
  {
    // The block ends the English scope before the Thai one begins.
    test::LangScope en("en");
    for (const auto& [key, text] : rows) {
      // The key is wrapped in other text to show that it is searched for, not compared whole:
      // "ERROR: guild full (P0001)" must still give "The guild is full."
      EXPECT_EQ(Backend::guild_error(std::string("ERROR: ") + key + " (P0001)"), text) << key;
    }
  }
  test::LangScope th("th");
  for (const auto& [key, text] : rows) {
    const std::string thai = Backend::guild_error(key);
    EXPECT_FALSE(thai.empty()) << key;
    // text is the English wording, so a row that falls back to English in Thai fails here.
    EXPECT_NE(thai, text) << "every row has its Thai twin: " << key;
  }
  // The loop only shows that the Thai texts differ from the English ones; this pins one of them
  // word for word.
  EXPECT_EQ(Backend::guild_error("guild full"), "กิลด์เต็มแล้ว");
}

TEST(GuildTexts, OrderingAndFallThrough) {
  test::LangScope en("en");
  struct Case {
    const char* raw;
    const char* text;
  };
  // Letter case does not matter for finding a key, but text that matches no row is returned
  // exactly as it came. Where a text holds two keys, the row tried first decides.
  const Case cases[] = {
      // The longer key is tried first; "guild full" is not contained in it.
      {"guild applications full", "That guild has too many applications waiting."},
      {"Guild Full", "The guild is full."},
      // "not officer" comes before "not leader".
      {"not officer / not leader", "Only the leader or a deputy can do that."},
      // The server without guild procedures.
      {"Could not find the function public.guild_get without parameters in the schema cache",
       "The guild system is not open on the server yet."},
      {"Some Odd Failure", "Some Odd Failure"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Backend::guild_error(c.raw), c.text) << c.raw;
}

// The test writes the guild cache directly, so each state of it can be checked without a server.
// Nobody is signed in at any point.
TEST(Guild, BonusAndCacheBeforeAndOutside) {
  test::BackendNet net;
  auto& be = net.backend();
  EXPECT_FALSE(be.in_guild());
  EXPECT_EQ(be.guild_power_bonus(), 0.0);
  be.guild = {{"in_guild", false}, {"power_bonus", 0.12}};
  EXPECT_EQ(be.guild_power_bonus(), 0.0) << "outside a guild the kept bonus does not count";
  be.guild = {{"in_guild", true}, {"power_bonus", 0.12}};
  EXPECT_DOUBLE_EQ(be.guild_power_bonus(), 0.12);
  // Being in a guild whose data has no power_bonus gives 0, not an error.
  be.guild = {{"in_guild", true}};
  EXPECT_EQ(be.guild_power_bonus(), 0.0);
  // The cache is filled again first, so that the reset is visible. A signed-out fetch does not
  // leave the old guild standing: it sets in_guild to false, and the bonus ends with it, without a
  // request.
  be.guild = {{"in_guild", true}, {"power_bonus", 0.12}};
  net.wait(be.fetch_guild());
  EXPECT_EQ(be.guild, json({{"in_guild", false}})) << "signed out";
  EXPECT_EQ(net.server.request_count(), 0u);
}

TEST(Guild, ChangesReplaceTheGuildAndReadsDoNot) {
  SignedInNet net;
  auto& be = net.backend();
  // The known state that the cache is brought back to after each change below.
  const json mine = {{"in_guild", true}, {"name", "Owls"}, {"points", 40}, {"power_bonus", 0.05}};
  net.server.on("POST", rpc("guild_get"), FakeReply::json(200, mine));
  net.wait(be.fetch_guild());
  EXPECT_EQ(be.guild, mine);

  // call is a stored function because each case runs it twice, once against a refusal and once
  // against a success.
  struct Case {
    const char* procedure;
    std::function<Reply<Backend::Answer>()> call;
    json args;
  };
  // guild_apply without a note sends an empty string, while guild_settings sends all four keys
  // every time, with null for those not given. Its arguments run notice, join mode, minimum level,
  // emblem, so (nullopt, 2, nullopt, 11) sets p_join_mode to 2 and p_emblem to 11.
  const Case cases[] = {
      {"guild_apply", [&] { return be.guild_apply("g1", "hi"); }, {{"p_guild", "g1"}, {"p_note", "hi"}}},
      {"guild_apply", [&] { return be.guild_apply("g1"); }, {{"p_guild", "g1"}, {"p_note", ""}}},
      {"guild_cancel_apply", [&] { return be.guild_cancel_apply("g2"); }, {{"p_guild", "g2"}}},
      {"guild_respond", [&] { return be.guild_respond(12, true); }, {{"p_application", 12}, {"p_accept", true}}},
      {"guild_leave", [&] { return be.guild_leave(); }, json::object()},
      {"guild_kick", [&] { return be.guild_kick(7); }, {{"p_game_id", 7}}},
      {"guild_set_role", [&] { return be.guild_set_role(7, 1); }, {{"p_game_id", 7}, {"p_role", 1}}},
      {"guild_transfer", [&] { return be.guild_transfer(8); }, {{"p_game_id", 8}}},
      {"guild_settings", [&] { return be.guild_settings("Be kind"); },
       {{"p_notice", "Be kind"}, {"p_join_mode", nullptr}, {"p_min_level", nullptr}, {"p_emblem", nullptr}}},
      {"guild_settings", [&] { return be.guild_settings(std::nullopt, 2, std::nullopt, 11); },
       {{"p_notice", nullptr}, {"p_join_mode", 2}, {"p_min_level", nullptr}, {"p_emblem", 11}}},
      {"guild_settings", [&] { return be.guild_settings(); },
       {{"p_notice", nullptr}, {"p_join_mode", nullptr}, {"p_min_level", nullptr}, {"p_emblem", nullptr}}},
  };
  // Each round runs a refusal, then a success, then a fetch. The refusal comes first because the
  // cache must still equal mine after it.
  for (const auto& c : cases) {
    net.server.on("POST", rpc(c.procedure), sb::raised("not officer"));
    EXPECT_EQ(net.wait(c.call()), json({{"ok", false}, {"error", "Only the leader or a deputy can do that."}}));
    EXPECT_EQ(net.sent(c.procedure), c.args) << c.procedure;
    EXPECT_EQ(be.guild, mine);
    // The procedure's name is used as the guild name, so the answer differs from mine and the
    // replacement can be seen.
    const json answer = {{"in_guild", true}, {"name", c.procedure}};
    net.server.on("POST", rpc(c.procedure), FakeReply::json(200, answer));
    EXPECT_EQ(net.wait(c.call()), json({{"ok", true}, {"data", answer}}));
    EXPECT_EQ(be.guild, answer);
    // guild_get still answers with mine, so this undoes the change and the next case starts from
    // the same cache.
    net.wait(be.fetch_guild());
  }
  // None of these changes touches the player's save or writes a system line, unlike creating a
  // guild or donating.
  EXPECT_EQ(net.save_reloads(), 0u);
  EXPECT_TRUE(net.system_lines().empty());

  // Reads return a list and carry an error field even on success, where changes leave it out.
  struct Read {
    const char* procedure;
    std::function<Reply<Backend::Answer>()> call;
    json args;
  };
  // guild_log calls the procedure guild_log_get. A list call without a query sends an empty
  // string, not null.
  const Read reads[] = {
      {"guild_list", [&] { return be.guild_list(); }, {{"p_query", ""}}},
      {"guild_list", [&] { return be.guild_list("Ow"); }, {{"p_query", "Ow"}}},
      {"guild_log_get", [&] { return be.guild_log(); }, json::object()},
      {"guild_applications", [&] { return be.guild_applications(); }, json::object()},
  };
  for (const auto& r : reads) {
    const json list = json::array({{{"id", "x"}}});
    net.server.on("POST", rpc(r.procedure), FakeReply::json(200, list));
    EXPECT_EQ(net.wait(r.call()), json({{"ok", true}, {"data", list}, {"error", ""}}));
    EXPECT_EQ(net.sent(r.procedure), r.args);
    // An object where a list is due counts as a failure, with an empty list and an empty error.
    // Callers have to look at ok, since error says nothing here. The object is shaped like a guild
    // so that a read storing it in the cache would be noticed.
    net.server.on("POST", rpc(r.procedure), FakeReply::json(200, {{"in_guild", false}}));
    EXPECT_EQ(net.wait(r.call()), json({{"ok", false}, {"data", json::array()}, {"error", ""}}));
    EXPECT_EQ(be.guild, mine) << "a read never touches the guild";
  }

  // A server without guild procedures.
  net.server.on("POST", rpc("guild_leave"), sb::function_not_found("guild_leave"));
  // A refused fetch keeps the guild as it was. Only the signed-out fetch clears it.
  net.server.on("POST", rpc("guild_get"), sb::function_not_found("guild_get"));
  EXPECT_EQ(net.wait(be.guild_leave())["error"], "The guild system is not open on the server yet.");
  net.wait(be.fetch_guild());
  EXPECT_EQ(be.guild, mine);
}

// Two answers can arrive in the opposite order to their requests. The test holds back the answer
// to a fetch, lets a join finish, and then releases the older answer.
TEST(Guild, AFetchSentBeforeAChangeLandsDoesNotPutTheOlderStateBack) {
  SignedInNet net;
  auto& be = net.backend();
  const json outside = {{"in_guild", false}, {"points", 40}};
  const json joined = {{"in_guild", true}, {"name", "Owls"}};
  // Shared, because the test opens the gate while the server's reply is waiting on it.
  auto gate = std::make_shared<test::Gate>();
  net.server.on("POST", rpc("guild_get"), FakeReply::json(200, outside).held_by(gate));
  net.server.on("POST", rpc("guild_apply"), FakeReply::json(200, joined));

  // Started without waiting, since its answer cannot come until the gate opens.
  auto fetch = be.fetch_guild();
  // The join may only start once the fetch has reached the server. Without this wait the join
  // could go first, and the late answer would not be an older one.
  ASSERT_TRUE(gate->wait_held());
  EXPECT_EQ(net.wait(be.guild_apply("g1"))["ok"], true);
  gate->open();
  // The held answer says in_guild false, but it describes the time before the join, so it must be
  // dropped when it lands.
  net.wait(fetch);
  EXPECT_EQ(be.guild, joined) << "the fetch left before the join was answered";

  // A fetch sent after the change takes the server's answer.
  net.server.on("POST", rpc("guild_get"), FakeReply::json(200, outside));
  // Only fetches that left before the change are ignored. This one left after it, so its answer
  // counts even though it takes the player out of the guild again.
  net.wait(be.fetch_guild());
  EXPECT_EQ(be.guild, outside);
}

// Some guild changes have follow-ups: a reload of the save, a system line, or both. Refusals come
// first in the test, so that the event list is known to be empty before the successes fill it.
TEST(Guild, FollowUpsRunOnlyAfterSuccessInTheirOrder) {
  SignedInNet net;
  auto& be = net.backend();
  // Both signals write to one list, which is how the order between a reload and a line can be
  // checked. The list is declared before the connections, so they are cut before it is destroyed.
  std::vector<std::string> events;
  engine::ScopedConnection saves = be.save_updated.connect([&] { events.push_back("save"); });
  engine::ScopedConnection lines = be.system_message.connect([&](const json& l) { events.push_back(l["body"]); });

  // The request layer already words a taken name; that text passes the guild table unchanged.
  net.server.on("POST", rpc("guild_create"), sb::raised("guild name taken"));
  // "guild name taken" contains the request layer's phrase "name taken", so the general text wins
  // over the guild table's "That guild name is taken."
  EXPECT_EQ(net.wait(be.guild_create("Owls", 3))["error"], "This name is already taken.");
  net.server.on("POST", rpc("guild_create"), sb::raised("guest cannot create"));
  // The request layer has no row for this one, so the raw text reaches the guild table and is
  // worded there.
  EXPECT_EQ(net.wait(be.guild_create("Owls", 3))["error"],
            "A guest account cannot create a guild. Link an e-mail first (Settings > Account).");
  EXPECT_EQ(net.sent("guild_create"), json({{"p_name", "Owls"}, {"p_emblem", 3}}));
  net.server.on("POST", rpc("guild_donate"), sb::raised("donate limit"));
  EXPECT_EQ(net.wait(be.guild_donate("gold"))["error"], "You used today's 3 donations.");
  net.server.on("POST", rpc("guild_rename"), sb::raised("not leader"));
  EXPECT_EQ(net.wait(be.guild_rename("Hawks"))["error"], "Only the guild leader can do that.");
  net.server.on("POST", rpc("guild_checkin"), sb::raised("already checked in"));
  EXPECT_EQ(net.wait(be.guild_checkin())["error"], "You already checked in today.");
  // Checked after all five refusals: two of guild_create and one each of donating, renaming and
  // checking in.
  EXPECT_TRUE(events.empty()) << "no reload and no line after a failure";
  EXPECT_EQ(net.save_reloads(), 0u);

  net.server.on("POST", rpc("guild_create"), FakeReply::json(200, {{"in_guild", true}, {"name", "Owls"}}));
  EXPECT_EQ(net.wait(be.guild_create("Owls", 3))["ok"], true);
  net.server.on("POST", rpc("guild_checkin"), FakeReply::json(200, {{"in_guild", true}, {"gained", 20}}));
  net.wait(be.guild_checkin());
  // An answer without gained is still a success; the line then shows +0.
  net.server.on("POST", rpc("guild_checkin"), FakeReply::json(200, {{"in_guild", true}}));
  net.wait(be.guild_checkin());
  // The fraction is cut off, not rounded: 150.9 is shown as +150.
  net.server.on("POST", rpc("guild_donate"), FakeReply::json(200, {{"in_guild", true}, {"gained", 150.9}}));
  net.wait(be.guild_donate("gems"));
  EXPECT_EQ(net.sent("guild_donate"), json({{"p_kind", "gems"}}));
  net.server.on("POST", rpc("guild_rename"), FakeReply::json(200, {{"in_guild", true}, {"name", "Hawks"}}));
  net.wait(be.guild_rename("Hawks"));
  // The reload comes before the line, so the save is already updated when the message appears.
  // Renaming reloads but writes no line, and checking in writes a line but does not reload.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "save", "Guild created: Owls",
                        "Guild check-in: guild EXP +20, guild points +20",
                        "Guild check-in: guild EXP +0, guild points +0",
                        "save", "Guild donation: guild EXP +150, guild points +150",
                        "save"}));
  // Three reloads: one each for creating, donating and renaming.
  EXPECT_EQ(net.save_reloads(), 3u) << "the check-in does not reload the save";
}

TEST(Guild, ShopAndChat) {
  SignedInNet net;
  auto& be = net.backend();
  // Set by hand so that the effect of a purchase on the cached points can be seen.
  be.guild = {{"in_guild", true}, {"points", 40}};
  const json shop = {{"points", 40}, {"products", json::array()}};
  net.server.on("POST", rpc("guild_shop_get"), FakeReply::json(200, shop));
  EXPECT_EQ(net.wait(be.guild_shop_get()), json({{"ok", true}, {"data", shop}}));
  net.server.on("POST", rpc("guild_shop_get"), sb::raised("not in guild"));
  // Shop refusals go through the guild table as well, and the failed answer has no data field.
  EXPECT_EQ(net.wait(be.guild_shop_get()), json({{"ok", false}, {"error", "You are not in a guild."}}));

  net.server.on("POST", rpc("guild_shop_buy"), sb::raised("not enough points"));
  EXPECT_EQ(net.wait(be.guild_shop_buy("p1")), json({{"ok", false}, {"error", "Not enough guild points."}}));
  EXPECT_EQ(net.sent("guild_shop_buy"), json({{"p_product", "p1"}, {"p_hero", nullptr}})) << "no hero is null";
  EXPECT_EQ(net.save_reloads(), 0u);

  net.server.on("POST", rpc("guild_shop_buy"), FakeReply::json(200, {{"points", 15}, {"products", json::array()}}));
  // The second argument is the hero the item is for; it goes out as p_hero.
  const json bought = net.wait(be.guild_shop_buy("shard", "aiden"));
  EXPECT_EQ(bought["ok"], true);
  EXPECT_EQ(bought["data"]["points"], 15);
  EXPECT_EQ(net.sent("guild_shop_buy"), json({{"p_product", "shard"}, {"p_hero", "aiden"}}));
  // Only the points are taken over from the answer, 40 to 15. The products stay out of the guild
  // cache and in_guild is kept, so a purchase does not replace the guild the way the other changes
  // do.
  EXPECT_EQ(be.guild, json({{"in_guild", true}, {"points", 15}}));
  EXPECT_EQ(net.save_reloads(), 1u);
  // The save is reloaded after any successful purchase, even when the answer names no points,
  // which brings the count to 2.
  net.server.on("POST", rpc("guild_shop_buy"), FakeReply::json(200, {{"products", json::array()}}));
  net.wait(be.guild_shop_buy("p2"));
  EXPECT_EQ(be.guild["points"], 15) << "an answer without points keeps them";
  EXPECT_EQ(net.save_reloads(), 2u);

  net.server.on("POST", rpc("guild_chat_send"), sb::raised("chat level"));
  // Chat returns the server's words as they are. The guild table's "Chat unlocks at account level
  // 5." is not applied here, so the caller has to pass the error through guild_error to show it.
  EXPECT_EQ(net.wait(be.guild_chat_send("yo")).error, "chat level");
  EXPECT_EQ(net.sent("guild_chat_send"), json({{"p_text", "yo"}}));
  net.server.on("POST", rpc("guild_chat_history"), FakeReply::json(200, {{"not", "list"}}));
  // An object instead of a list gives an empty history, so the caller gets an array either way.
  EXPECT_EQ(net.wait(be.guild_chat_history(5)), json::array());
  EXPECT_EQ(net.sent("guild_chat_history"), json({{"p_limit", 5}}));
}

}  // namespace
}  // namespace torlune::backend
