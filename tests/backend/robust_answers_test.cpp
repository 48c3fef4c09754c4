// Every backend call under answers that are not what it expects: a value of the wrong kind, a
// map whose fields all hold the wrong kinds, huge and negative numbers, an error status, a
// proxy's page, a dropped connection or a body cut short. No call may crash, none may report a
// failed request as done, and the save the backend holds must survive every bad answer.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/mail_box.hpp"
#include "backend_net.hpp"
#include "malformed_answers.hpp"

namespace torlune::backend {
namespace {

using test::BackendNet;
using test::FakeReply;

// A false flag asks for less checking, not for the opposite result: with failed_request false a
// call may report either success or failure, and with keeps_save false the gold may change or
// stay.
struct BadAnswer {
  const char* name;
  FakeReply reply;
  bool failed_request;  // no usable answer came: no call may report success
  bool keeps_save;      // nothing in the answer could be a save: the gold stays as it was
};

// Any answer that holds a map has keeps_save false, unless the request itself failed, because some
// call may rightly take a map for a save. The body cut short names a gold of 1 while the sample
// save has 777, so using any part of it would show in the gold. Text that is not JSON comes with
// status 200 and therefore does not count as a failed request here.
std::vector<BadAnswer> bad_answers() {
  return {
      {"a bare string", FakeReply::json(200, "surprise"), false, true},
      {"a number", FakeReply::json(200, -7), false, true},
      {"null", FakeReply::json(200, nullptr), false, true},
      {"an empty list", FakeReply::json(200, json::array()), false, true},
      {"a list of junk", FakeReply::json(200, json::array({1, "two", nullptr, json::array()})), false, true},
      {"an empty map", FakeReply::json(200, json::object()), false, false},
      {"a map of wrong kinds", FakeReply::json(200, test::wrong_kinds_map()), false, false},
      {"huge numbers", FakeReply::json(200, test::huge_numbers_map()), false, false},
      {"a list of wrong-kind maps", FakeReply::json(200, json::array({test::wrong_kinds_map(), test::huge_numbers_map()})),
       false, false},
      {"text that is not JSON", FakeReply::text(200, "{\"ok\": tru", "application/json"), false, true},
      {"an error status", FakeReply::json(500, {{"message", "internal"}, {"code", "XX000"}}), true, true},
      {"an error with a wrong-kind message", FakeReply::json(400, {{"message", json::array()}, {"code", 5}}), true, true},
      {"a proxy's page", FakeReply::html(502, "<html><body>Bad gateway</body></html>"), true, true},
      {"a dropped connection", FakeReply::drop(), true, true},
      {"a body cut short", FakeReply::reset_mid_body(R"({"ok":true,"data":{"gold":1}})"), true, true},
  };
}

// What a reply says about success, where it says anything.
std::optional<bool> success_of(const RpcResult& r) { return r.ok; }
// The order of the tests matters. contains() keeps the const operator[] from being used on a
// missing key, which nlohmann::json leaves undefined, and is_boolean() keeps get<bool>() from
// throwing on an "ok" of another kind. An "ok" holding 1 or "true" therefore counts as saying
// nothing.
std::optional<bool> success_of(const json& a) {
  if (a.is_object() && a.contains("ok") && a["ok"].is_boolean()) return a["ok"].get<bool>();
  return std::nullopt;
}
// Takes every reply type without an overload of its own, and the empty result makes the test skip
// the success check for it. Such a call is still checked for surviving and for leaving the save
// intact. A new reply type that carries a success flag needs its own overload, or a wrongly
// reported success would go unnoticed.
template <typename T>
std::optional<bool> success_of(const T&) {
  return std::nullopt;
}

// std::function hides the differing reply types behind one signature, so calls that answer with a
// result, a JSON value or something else can stand in one list.
struct Call {
  const char* name;
  std::function<std::optional<bool>(BackendNet&)> run;
};

// Starts the call on the backend of the net it is given, waits for the reply and reduces it to its
// success. The success_of overload is chosen at compile time from the type the reply yields, so
// each entry gets its own.
template <typename F>
Call call(const char* name, F start) {
  // start is captured by copy because the lambda outlives this function inside the returned Call.
  return {name, [start](BackendNet& net) { return success_of(net.wait(start(net.backend()))); }};
}

std::vector<Call> calls() {
  using B = Backend;
  // A backend call is covered only if it is listed here, so a new one needs an entry of its own.
  // The arguments do not shape the answer, since the fake server replies to every path with the
  // same bad answer. The MailBox functions take no backend, so their lambdas accept one only to
  // fit call() and leave it unused.
  return {
      call("load_save", [](B& b) { return b.load_save(); }),
      call("set_profile", [](B& b) { return b.set_profile("Nok", "avatar_1"); }),
      call("save_team", [](B& b) { return b.save_team("main", json::object({{"1", "h1"}})); }),
      call("fetch_stage_teams", [](B& b) { return b.fetch_stage_teams(); }),
      call("start_stage", [](B& b) { return b.start_stage("1-1"); }),
      call("fetch_checkin", [](B& b) { return b.fetch_checkin(); }),
      call("claim_online", [](B& b) { return b.claim_online(1); }),
      call("claim_checkin", [](B& b) { return b.claim_checkin(1); }),
      call("fetch_hero_copies", [](B& b) { return b.fetch_hero_copies(); }),
      call("stamina_quote", [](B& b) { return b.stamina_quote(); }),
      call("buy_stamina", [](B& b) { return b.buy_stamina(); }),
      call("buy_stamina_gems", [](B& b) { return b.buy_stamina_gems(); }),
      call("fetch_story_seen", [](B& b) { return b.fetch_story_seen(); }),
      call("mark_story_seen", [](B& b) { return b.mark_story_seen(json::array({"intro"})); }),
      call("redeem_code", [](B& b) { return b.redeem_code("CODE1"); }),
      call("my_referral", [](B& b) { return b.my_referral(); }),
      call("bind_referral", [](B& b) { return b.bind_referral("ABC"); }),
      call("referral_sync", [](B& b) { return b.referral_sync(); }),
      call("fetch_ranking", [](B& b) { return b.fetch_ranking("power"); }),
      call("ranking_find", [](B& b) { return b.ranking_find("power", "Nok"); }),
      call("fetch_friends", [](B& b) { return b.fetch_friends(); }),
      call("friend_find", [](B& b) { return b.friend_find("Nok"); }),
      call("friend_request", [](B& b) { return b.friend_request(12); }),
      call("friend_respond", [](B& b) { return b.friend_respond(12, true); }),
      call("get_profile", [](B& b) { return b.get_profile(12); }),
      call("set_bio", [](B& b) { return b.set_bio("hello"); }),
      call("fetch_party", [](B& b) { return b.fetch_party(); }),
      call("fetch_party_invites", [](B& b) { return b.fetch_party_invites(); }),
      call("party_create", [](B& b) { return b.party_create(); }),
      call("party_board", [](B& b) { return b.party_board(); }),
      call("party_chat_history", [](B& b) { return b.party_chat_history(); }),
      call("fetch_guild", [](B& b) { return b.fetch_guild(); }),
      call("guild_list", [](B& b) { return b.guild_list(); }),
      call("guild_log", [](B& b) { return b.guild_log(); }),
      call("guild_create", [](B& b) { return b.guild_create("Moon", 1); }),
      call("guild_checkin", [](B& b) { return b.guild_checkin(); }),
      call("guild_donate", [](B& b) { return b.guild_donate("gold"); }),
      call("guild_shop_get", [](B& b) { return b.guild_shop_get(); }),
      call("guild_shop_buy", [](B& b) { return b.guild_shop_buy("p1"); }),
      call("guild_chat_history", [](B& b) { return b.guild_chat_history(); }),
      call("clover", [](B& b) { return b.clover("get"); }),
      call("chat_history", [](B& b) { return b.chat_history("world"); }),
      call("chat_whisper_history", [](B& b) { return b.chat_whisper_history(); }),
      call("chat_blocks", [](B& b) { return b.chat_blocks(); }),
      call("fetch_shout_price", [](B& b) { return b.fetch_shout_price(); }),
      call("fetch_gm", [](B& b) { return b.fetch_gm(); }),
      call("submit_battle_report", [](B& b) { return b.submit_battle_report("1-1", json::object({{"won", true}})); }),
      call("record_stage_clear", [](B& b) { return b.record_stage_clear("1-1", 3); }),
      call("sweep_stage", [](B& b) { return b.sweep_stage("1-1", 2); }),
      call("fetch_banners", [](B& b) { return b.fetch_banners(); }),
      call("gacha_pull", [](B& b) { return b.gacha_pull("standard", 1, "gems"); }),
      call("lock_hero_copy", [](B& b) { return b.lock_hero_copy("c1", true); }),
      call("dissolve_hero_copy", [](B& b) { return b.dissolve_hero_copy("c1"); }),
      call("skill_up_copy", [](B& b) { return b.skill_up_copy("c1", 1, {"c2"}); }),
      call("awaken_copy", [](B& b) { return b.awaken_copy("c1"); }),
      call("level_up_copy", [](B& b) { return b.level_up_copy("c1"); }),
      call("combine_hero_shards", [](B& b) { return b.combine_hero_shards("h1"); }),
      call("fetch_capacity", [](B& b) { return b.fetch_capacity(); }),
      call("fetch_equipment", [](B& b) { return b.fetch_equipment(true); }),
      call("equip_item", [](B& b) { return b.equip_item("e1", "c1"); }),
      call("unequip_item", [](B& b) { return b.unequip_item("e1"); }),
      call("set_equipment_lock", [](B& b) { return b.set_equipment_lock("e1", true); }),
      call("sell_equipment", [](B& b) { return b.sell_equipment({"e1"}); }),
      call("fuse_equipment", [](B& b) { return b.fuse_equipment({"e1", "e2", "e3"}, "weapon", "sword"); }),
      call("enchant_item", [](B& b) { return b.enchant_item("e1", 1); }),
      call("wipe_row", [](B& b) { return b.wipe_row("e1", 0); }),
      call("upgrade_item", [](B& b) { return b.upgrade_item("e1", false); }),
      call("fetch_upgrade_pity", [](B& b) { return b.fetch_upgrade_pity(); }),
      call("fetch_shop", [](B& b) { return b.fetch_shop(); }),
      call("shop_buy", [](B& b) { return b.shop_buy("p1", 1); }),
      call("buy_pass", [](B& b) { return b.buy_pass(); }),
      call("claim_pass_daily", [](B& b) { return b.claim_pass_daily(); }),
      call("topup_test", [](B& b) { return b.topup_test(100); }),
      call("fetch_topup_info", [](B& b) { return b.fetch_topup_info(); }),
      call("topup_slip", [](B& b) { return b.topup_slip(100, "aGVsbG8="); }),
      call("market_browse", [](B& b) { return b.market_browse(); }),
      call("market_my_listings", [](B& b) { return b.market_my_listings(); }),
      call("market_order_book", [](B& b) { return b.market_order_book("torlite"); }),
      call("private_my_offers", [](B& b) { return b.private_my_offers(); }),
      call("mail_fetch", [](B&) { return MailBox::fetch(); }),
      call("mail_claim", [](B&) { return MailBox::claim(3); }),
      call("mail_claim_all", [](B&) { return MailBox::claim_all(); }),
  };
}

// The gold of 777 is the value the test looks for after each call, so the two must be changed
// together.
json sample_save() {
  return {{"player", {{"gold", 777}, {"gems", 55}, {"stamina", 40}, {"game_id", 900}, {"name", "Nok"}}},
          {"items", {{"torlite", 4}}},
          {"heroes", json::array()}};
}

TEST(RobustAnswers, EveryCallSurvivesBadAnswersAndKeepsTheSave) {
  // Each bad answer gets a new net and save, but all calls for that answer share them. A save
  // spoiled by one call stays spoiled for those after it, so the first failure reported names the
  // call to look at.
  for (const BadAnswer& bad : bad_answers()) {
    SCOPED_TRACE(bad.name);
    BackendNet net;
    auto& be = net.backend();
    net.sign_in_as("u1");
    be.session_key = "k";
    be.set_save(sample_save());
    const FakeReply reply = bad.reply;
    // Nothing is registered for a particular path in this test, so this fallback answers every
    // request, including any that a call makes on its own after the first. The lambda holds its
    // own copy of the reply.
    net.server.otherwise([reply](const test::RecordedRequest&) { return reply; });
    for (const Call& c : calls()) {
      SCOPED_TRACE(c.name);
      const std::optional<bool> ok = c.run(net);
      // An empty optional means the reply says nothing about success, so there is nothing to
      // contradict.
      if (bad.failed_request && ok.has_value()) { EXPECT_FALSE(*ok) << "a failed request reported as done"; }
      // Lets any work the call has left running finish before the save is looked at. Without it a
      // late change to the gold could show up under the name of the next call.
      net.settle();
      if (bad.keeps_save) { EXPECT_EQ(be.gold(), 777) << "an answer that holds no save changed the gold"; }
      // Checked for every answer, also those that may change the gold: whatever a map of wrong
      // kinds does to single values, the save itself must never turn into a list, a string or
      // null.
      EXPECT_TRUE(be.save().is_object()) << "the save is no longer a map";
    }
  }
}

}  // namespace
}  // namespace torlune::backend
