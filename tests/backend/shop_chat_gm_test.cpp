// Clover's shop, the chat calls with the shout price, and the game-master calls.
#include <gtest/gtest.h>

#include "lang_scope.hpp"
#include "social_fixture.hpp"

namespace torlune::backend {
namespace {

using test::FakeReply;
using test::rpc;
using test::SignedInNet;
namespace sb = test::supabase;

// Runs Backend's shop, chat, shout-price and game-master calls against a fake server and compares
// what goes out with what comes back. A test registers a reply with net.server.on, awaits the call
// with net.wait, then reads the posted JSON back through net.sent. Registering the same path again
// replaces the reply, so each registration has to come before the call it is meant for. Values
// held on the Backend object, such as shout_cost and gm_level, carry over from one table row to
// the next, which makes row order part of those tests. The error-text table and the console
// argument table need no server.
TEST(CloverTexts, RowsInOrderThenTheSharedTexts) {
  const test::TextCase cases[] = {
      {"Not Enough Rubies", "Not enough rubies.", "รูบี้ไม่พอ"},
      {"not enough shards", "Not enough shards of that hero.", "เศษของฮีโร่ตัวนั้นไม่พอ"},
      {"refresh limit", "No refreshes left this hour.", "ชั่วโมงนี้ไม่เหลือสิทธิ์รีเฟรชแล้ว"},
      {"sold out", "You already took this offer.", "คุณรับข้อเสนอนี้ไปแล้ว"},
      {"offer gone", "The shop has new stock. Look again.", "ร้านมีสินค้าชุดใหม่แล้ว ลองดูอีกครั้ง"},
      {"same hero", "Pay with shards of a different hero.", "กรุณาจ่ายด้วยเศษของฮีโร่ตัวอื่น"},
      {"Could not find the function public.clover_get", "The shop is not open yet.", "ร้านยังไม่เปิด"},
      // Both "sold out" and "offer gone": the earlier row.
      {"offer gone, sold out", "You already took this offer.", "คุณรับข้อเสนอนี้ไปแล้ว"},
      // No row: the shared texts, then the text unchanged.
      {"bag full", "Gear bag is full: sell or fuse some gear first.", "Gear bag is full: sell or fuse some gear first."},
      {"Something Else", "Something Else", "Something Else"},
      {"", "", ""},
  };
  // In "offer gone, sold out" the words "offer gone" come first, yet the sold-out text wins: the
  // order of the rows decides, not the position inside the message. "bag full" gives English in
  // both language columns, and a text known nowhere comes back as it went in.
  test::expect_texts(&Backend::clover_error, cases);
}

// Each action gets three replies in turn: a raised error, a 200 of the wrong shape and a 200 with
// the shop state. The last one alone counts as a success and may reload the save.
TEST(Clover, ActionsProceduresAndSaveReloads) {
  SignedInNet net;
  auto& be = net.backend();
  const json state = {{"next_seconds", 1200}, {"rubies", 50}, {"ruby", json::array()}, {"shards", json::array()}};
  struct Case {
    const char* action;
    int slot;
    // Sent as p_tab by refresh and as p_pay by exchange. For get and buy it stays empty and does
    // not appear in the arguments.
    const char* third;
    const char* procedure;
    json args;
    std::size_t reloads;  // after a success
  };
  // The args column holds the whole body, so an argument the procedure does not use must be left
  // out, not sent as 0 or "". That is why get expects an empty object although a slot of 0 is
  // passed.
  const Case cases[] = {
      {"get", 0, "", "clover_get", json::object(), 0},
      {"refresh", 0, "shards", "clover_refresh", {{"p_tab", "shards"}}, 1},
      {"buy", 3, "", "clover_buy", {{"p_slot", 3}}, 1},
      {"exchange", 2, "lumi", "clover_exchange", {{"p_slot", 2}, {"p_pay", "lumi"}}, 1},
  };
  // A running total, because save_reloads() counts from the start of the test. The rows add 0, 1,
  // 1 and 1, so it ends at 3.
  std::size_t reloads = 0;
  for (const auto& c : cases) {
    net.server.on("POST", rpc(c.procedure), sb::raised("sold out"));
    EXPECT_EQ(net.wait(be.clover(c.action, c.slot, c.third)),
              json({{"ok", false}, {"error", "You already took this offer."}}));
    EXPECT_EQ(net.sent(c.procedure), c.args) << c.action;
    EXPECT_EQ(net.save_reloads(), reloads) << "a failure never reloads";

    // A 200 whose body is a list instead of an object is a failure too. There is no server message
    // to pass on, so the error is empty, and the save is left as it is.
    net.server.on("POST", rpc(c.procedure), FakeReply::json(200, json::array()));
    EXPECT_EQ(net.wait(be.clover(c.action, c.slot, c.third)), json({{"ok", false}, {"error", ""}}));
    EXPECT_EQ(net.save_reloads(), reloads);

    net.server.on("POST", rpc(c.procedure), FakeReply::json(200, state));
    EXPECT_EQ(net.wait(be.clover(c.action, c.slot, c.third)), json({{"ok", true}, {"data", state}}));
    // Raised before the check, so a successful refresh, buy or exchange must have reloaded the
    // save by the time its reply is handed over.
    reloads += c.reloads;
    EXPECT_EQ(net.save_reloads(), reloads) << c.action;
  }
  // Taken after the loop, whose calls and reloads have already been counted. What matters is that
  // the number does not move.
  const std::size_t before = net.server.request_count();
  EXPECT_EQ(net.wait(be.clover("steal"))["ok"], false);
  EXPECT_EQ(net.server.request_count(), before) << "an unknown action sends nothing";
  EXPECT_EQ(be.gems(), 7) << "from the reloaded save";
  be.sign_out();
  // Signing out drops the loaded save, so the balance reads 0 and not the last known 7.
  EXPECT_EQ(be.gems(), 0);
}

TEST(Chat, ProceduresArgumentsAndLists) {
  SignedInNet net;
  auto& be = net.backend();
  const json line = {{"id", 5}, {"channel", "shout"}, {"body", "hey"}};
  net.server.on("POST", rpc("chat_send"), FakeReply::json(200, line));
  const RpcResult sent = net.wait(be.chat_send("shout", "hey"));
  EXPECT_TRUE(sent.ok);
  EXPECT_EQ(sent.data, line);
  EXPECT_EQ(net.sent("chat_send"), json({{"p_channel", "shout"}, {"p_text", "hey"}}));
  net.server.on("POST", rpc("chat_send"), sb::raised("not enough gems"));
  EXPECT_EQ(net.wait(be.chat_send("shout", "hey")).error, "Not enough diamonds.") << "the request layer's text";

  net.server.on("POST", rpc("chat_whisper"), FakeReply::json(200, {{"to", 9}, {"to_name", "Rin"}}));
  EXPECT_EQ(net.wait(be.chat_whisper("9", "psst")).data["to_name"], "Rin");
  // The whisper target travels as text, "9", while chat_block below sends its id as a number.
  EXPECT_EQ(net.sent("chat_whisper"), json({{"p_to", "9"}, {"p_text", "psst"}}));
  net.server.on("POST", rpc("chat_block"), FakeReply::empty(204));
  EXPECT_TRUE(net.wait(be.chat_block(9)).ok);
  EXPECT_EQ(net.sent("chat_block"), json({{"p_game_id", 9}}));
  net.server.on("POST", rpc("chat_report"), FakeReply::empty(204));
  net.wait(be.chat_report("chat", 5));
  // A report without a reason still sends p_reason, as an empty string, so the procedure gets the
  // same three arguments either way.
  EXPECT_EQ(net.sent("chat_report"), json({{"p_kind", "chat"}, {"p_message_id", 5}, {"p_reason", ""}}));
  net.wait(be.chat_report("whisper", 6, "rude"));
  EXPECT_EQ(net.sent("chat_report"), json({{"p_kind", "whisper"}, {"p_message_id", 6}, {"p_reason", "rude"}}));

  struct List {
    const char* procedure;
    // A callable and not a ready reply, because each row makes the request four times: once with a
    // good list and once for each bad answer.
    std::function<Reply<json>()> call;
    json args;
  };
  // Leaving out the limit sends 50, for channel history and whisper history alike. An explicit
  // limit of 20 goes through unchanged.
  const List lists[] = {
      {"chat_history", [&] { return be.chat_history("general"); }, {{"p_channel", "general"}, {"p_limit", 50}}},
      {"chat_history", [&] { return be.chat_history("announce", 20); }, {{"p_channel", "announce"}, {"p_limit", 20}}},
      {"chat_whisper_history", [&] { return be.chat_whisper_history(); }, {{"p_limit", 50}}},
      {"chat_blocks", [&] { return be.chat_blocks(); }, json::object()},
  };
  for (const auto& l : lists) {
    net.server.on("POST", rpc(l.procedure), FakeReply::json(200, json::array({line})));
    EXPECT_EQ(net.wait(l.call()), json::array({line}));
    EXPECT_EQ(net.sent(l.procedure), l.args);
    // A raised error, an object where a list belongs, and a JSON null. All three must come out as
    // an empty list.
    for (FakeReply bad : {sb::raised("down"), FakeReply::json(200, {{"a", 1}}), FakeReply::json(200, nullptr)}) {
      net.server.on("POST", rpc(l.procedure), bad);
      const json got = net.wait(l.call());
      // is_array() is needed beside empty(), since a JSON null also reports itself as empty and
      // would pass the second check alone.
      EXPECT_TRUE(got.is_array() && got.empty()) << l.procedure << ": never null";
    }
  }
}

TEST(ShoutPrice, ReadFromTheConfigTable) {
  SignedInNet net;
  auto& be = net.backend();
  const std::string path = "/rest/v1/game_config";
  // The price in force before the table has been read.
  EXPECT_EQ(be.shout_cost, 100);
  struct Case {
    const char* name;
    FakeReply answer;
    std::int64_t cost;  // afterwards; each row starts from the last
  };
  // A value that cannot be read as a number keeps the price already held: null leaves 150 and
  // "free" leaves 120. The text "120" is accepted, and 80.9 is cut to 80, not rounded to 81. The
  // stray 7 in the list is no key-value row and is skipped. An object instead of a list is ignored
  // as a whole, so its value of 1 does not replace 80. Moving a row changes what the rows after it
  // should expect.
  const Case cases[] = {
      {"a number", FakeReply::json(200, json::array({{{"key", "chat_shout_gap"}, {"value", 30}},
                                                     {{"key", "chat_shout_gems"}, {"value", 150}}})),
       150},
      {"a null value", FakeReply::json(200, json::array({{{"key", "chat_shout_gems"}, {"value", nullptr}}})), 150},
      {"a numeric text", FakeReply::json(200, json::array({{{"key", "chat_shout_gems"}, {"value", "120"}}})), 120},
      {"words", FakeReply::json(200, json::array({{{"key", "chat_shout_gems"}, {"value", "free"}}})), 120},
      {"a real number", FakeReply::json(200, json::array({{{"key", "chat_shout_gems"}, {"value", 80.9}}})), 80},
      {"only the gap", FakeReply::json(200, json::array({{{"key", "chat_shout_gap"}, {"value", 5}}, 7})), 80},
      {"not a list", FakeReply::json(200, {{"key", "chat_shout_gems"}, {"value", 1}}), 80},
      {"a failure", sb::postgrest_error(404, "42P01", "relation does not exist"), 80},
  };
  for (const auto& c : cases) {
    net.server.on("GET", path, c.answer);
    net.wait(be.fetch_shout_price());
    EXPECT_EQ(be.shout_cost, c.cost) << c.name;
  }
  const auto reads = net.requests_to(path);
  // Stops the test here if nothing was requested, because back() on an empty list is undefined.
  ASSERT_FALSE(reads.empty());
  EXPECT_EQ(reads.back().method, "GET");
  // One read asks for both shout settings and for just the two columns needed.
  EXPECT_EQ(reads.back().query, "key=in.(chat_shout_gems,chat_shout_gap)&select=key,value");
  EXPECT_EQ(reads.back().header("Authorization"), "Bearer access-u1");
  EXPECT_EQ(reads.back().body, "");
}

TEST(GameMaster, LevelAnnounceAndTheGenericCall) {
  SignedInNet net;
  auto& be = net.backend();
  struct Case {
    FakeReply answer;
    int level;
  };
  // Here 3.7 is cut to 3, but the text "2" counts as 0, unlike the shout price, which accepts
  // numeric text. The row with 3 stands before the failure on purpose of order: the failed read
  // must bring the level down from 3 to 0, not keep it.
  const Case cases[] = {
      {FakeReply::json(200, 2), 2},
      {FakeReply::json(200, 3.7), 3},
      {FakeReply::json(200, "2"), 0},
      {FakeReply::json(200, nullptr), 0},
      {FakeReply::json(200, 3), 3},
      {sb::raised("down"), 0},  // a failed read shows the player's panel
  };
  for (const auto& c : cases) {
    net.server.on("POST", rpc("am_i_gm"), c.answer);
    EXPECT_EQ(net.wait(be.fetch_gm()), c.level);
    EXPECT_EQ(be.gm_level, c.level);
    EXPECT_EQ(be.is_gm(), c.level > 0);
  }
  // A call without arguments posts an empty object.
  EXPECT_EQ(net.sent("am_i_gm"), json::object());

  net.server.on("POST", rpc("gm_announce"), FakeReply::empty(204));
  EXPECT_TRUE(net.wait(be.gm_announce("Maintenance at 10")).ok);
  EXPECT_EQ(net.sent("gm_announce"), json({{"p_text", "Maintenance at 10"}}));

  net.server.on("POST", rpc("gm_mute"), sb::raised("not a gm"));
  const RpcResult r = net.wait(be.gm_call("gm_mute", {{"p_game_id", 5}, {"p_hours", 0}}));
  EXPECT_EQ(r.error, "not a gm") << "the request layer's text, unchanged";
  EXPECT_EQ(net.sent("gm_mute"), json({{"p_game_id", 5}, {"p_hours", 0}}));

  // A procedure name reaches the request path: anything but a plain name is refused unsent.
  const std::size_t before = net.server.request_count();
  // In an address "?" would begin a query, "#" a fragment, and "/../" would climb to another path.
  // The empty name and the one with a space are refused as well.
  for (const char* name : {"", "gm_mute/../../auth/v1/user", "gm_mute?x=1", "gm mute", "gm_mute#"}) {
    EXPECT_FALSE(net.wait(be.gm_call(name, json::object())).ok) << name;
  }
  EXPECT_EQ(net.server.request_count(), before);
}

// gm_args turns what the console was given into the exact arguments to send, without any request.
TEST(GameMaster, ConsoleArgumentsFromTheTable) {
  struct Case {
    const char* procedure;
    json given;
    json sent;  // null: refused
  };
  // A missing required argument refuses the call, as for gm_mute without p_hours, while an
  // optional one gets its default, such as 20, 15 or 10 for p_limit. Unlisted keys like p_extra
  // are dropped. "GEMS" is lowered to "gems", and gm_market_freeze sends "gm" as its reason even
  // when given "spam". A null input counts as no arguments, so gm_bad_names still goes out with an
  // empty object.
  const Case cases[] = {
      {"gm_mute", {{"p_game_id", 5}, {"p_hours", 0}}, {{"p_game_id", 5}, {"p_hours", 0}}},
      {"gm_mute", {{"p_game_id", 5}}, nullptr},
      {"gm_reports", json::object(), {{"p_limit", 20}}},
      {"gm_suspects", json::object(), {{"p_limit", 15}}},
      {"gm_flags", {{"p_game_id", 4}}, {{"p_game_id", 4}, {"p_limit", 10}}},
      {"gm_log_list", {{"p_limit", 5}, {"p_extra", 1}}, {{"p_limit", 5}}},
      {"gm_ban", {{"p_game_id", 4}, {"p_hours", 0}}, {{"p_game_id", 4}, {"p_hours", 0}, {"p_reason", ""}}},
      {"gm_market_freeze", {{"p_game_id", 4}, {"p_reason", "spam"}},
       {{"p_game_id", 4}, {"p_hours", 0}, {"p_reason", "gm"}}},
      {"gm_maintenance", {{"p_on", true}}, {{"p_on", true}, {"p_message", ""}}},
      {"gm_badword", {{"p_action", "list"}, {"p_word", "x"}}, {{"p_action", "list"}}},
      {"gm_badword", {{"p_action", "add"}, {"p_word", "meanie"}},
       {{"p_action", "add"}, {"p_word", "meanie"}, {"p_whole", false}}},
      {"gm_give", {{"p_game_id", 1}, {"p_kind", "GEMS"}, {"p_amount", 10}},
       {{"p_game_id", 1}, {"p_kind", "gems"}, {"p_amount", 10}}},
      {"gm_mail", {{"p_target", "all"}, {"p_title", "Hi"}, {"p_body", "Gift"}, {"p_gold", 500}},
       {{"p_target", "all"}, {"p_title", "Hi"}, {"p_body", "Gift"}, {"p_gems", 0}, {"p_rubies", 0}, {"p_gold", 500}}},
      {"gm_market_check", json::object(), json::object()},
      {"gm_bad_names", nullptr, json::object()},
      {"gm_unknown", json::object(), nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(Backend::gm_args(c.procedure, c.given), c.sent) << c.procedure;

  // Every console procedure is a plain name and none but gm_badword is listed twice.
  std::map<std::string, int> seen;
  for (const auto& p : Backend::gm_procedures()) ++seen[p.name];
  // Counts distinct names. With gm_badword listed twice the table has 27 entries, and adding a
  // procedure means raising this number.
  EXPECT_EQ(seen.size(), 26u);
  // gm_badword needs two entries because its arguments depend on p_action: "list" sends nothing
  // else, while "add" also takes p_word and p_whole.
  for (const auto& [name, n] : seen) EXPECT_EQ(n, name == "gm_badword" ? 2 : 1) << name;
}

}  // namespace
}  // namespace torlune::backend
