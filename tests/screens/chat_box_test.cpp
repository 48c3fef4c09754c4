// The chat panel in a headless tree against the fake backend: the history load and the welcome
// line, each tab's procedure, the paid shout and its refusal, the level gate, the live feed, the
// polls, the size levels, the name menu and the game masters' console with its windows and a
// sign-out while they are open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend_net.hpp"
#include "chat_script.hpp"
#include "signin_fixture.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "headless_tree.hpp"
#include "render/canvas_layer.hpp"
#include "render/text/markup.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/kit/lobby_files.hpp"
#include "screens/social/chat_box.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/line_edit.hpp"
#include "ui/panel_container.hpp"
#include "ui/popup_menu.hpp"
#include "ui/rich_text_label.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace {

using namespace torlune;
using screens::social::ChatBox;
using test::FakeReply;
using test::rpc;

// The game id the save, the whisper recipient and the player's own lines share, which is how the
// panel tells its own lines and name from others. The name menu test spells it out in
// "p:4242:Mira", so the two must change together.
constexpr std::int64_t ME = 4242;

// The level is fixed at 9, which is why the expected logs read "Lv9 Bob: ...". Ids matter: the
// panel drops a message whose id it already holds and deletes by id, so a test that wants a new
// line needs an unused one.
json line(std::int64_t id, const std::string& channel, std::int64_t sender, const std::string& name,
          const std::string& body) {
  return {{"id", id}, {"channel", channel}, {"sender", sender}, {"name", name}, {"level", 9}, {"body", body}};
}

// Answers for the panel's startup requests are set in the constructor, but the panel itself is
// made only by open(). A test can therefore add its own routes, party or guild first. The helpers
// that send, select or read the log use `chat`, so they need open() before them.
struct ChatFixture {
  test::BackendNet net;
  test::HeadlessTree h;
  ui::Control* host = nullptr;
  // Owned by `host`. After queue_free() and a frame it dangles until the next open() sets it
  // again.
  ChatBox* chat = nullptr;
  int gems_changed = 0;
  // Counts the open() calls. The server's request record keeps growing, so the second panel is
  // loaded only once there are two game_config requests.
  std::size_t opened = 0;

  // Level 7 passes the chat gate at level 5 and gm 0 is a plain player, so a default fixture may
  // chat but has no console.
  explicit ChatFixture(int account_level = 7, int gm = 0) {
    render::set_canvas_size(h.tree, {1152, 648});
    net.sign_in_as("u1");
    net.backend().set_save({{"player", {{"game_id", ME}, {"name", "Mira"}, {"level", account_level}, {"gems", 500}}}});
    net.server.on("POST", rpc("log_event"), FakeReply::empty(204));
    // Player 666 is blocked from the start. Each channel history below carries one of that
    // player's lines, so a test sees the difference between what is stored and what is drawn.
    net.server.on("POST", rpc("chat_blocks"), FakeReply::json(200, json::array({{{"game_id", 666}}})));
    // One handler serves all three channel histories by echoing p_channel. General gets ids 10 and
    // 11, Shout and Announce get 20 and 11, so ids repeat across channels and a deletion has to
    // name its channel as well.
    net.server.on("POST", rpc("chat_history"), [](const test::RecordedRequest& r) {
      const std::string channel = core::text(r.json_body(), "p_channel");
      return FakeReply::json(200, json::array({line(channel == "general" ? 10 : 20, channel, 7, "Bob", "hello " + channel),
                                               line(11, channel, 666, "Troll", "spam")}));
    });
    // Ann writes to ME, which makes her the one recent whisper partner after loading.
    net.server.on("POST", rpc("chat_whisper_history"),
                  FakeReply::json(200, json::array({{{"id", 30}, {"channel", "whisper"}, {"sender", 8}, {"name", "Ann"},
                                                     {"to", ME}, {"body", "hi Mira"}}})));
    net.server.on("POST", rpc("am_i_gm"), FakeReply::json(200, gm));
    // The price arrives as text and must end up as the number 120. The reloaded save below holds
    // 380 gems, the starting 500 less that price.
    net.server.on("GET", "/rest/v1/game_config",
                  FakeReply::json(200, json::array({{{"key", "chat_shout_gems"}, {"value", "120"}}})));
    // A paid shout reloads the save.
    net.server.on("POST", rpc("ensure_player"),
                  FakeReply::json(200, {{"player", {{"game_id", ME}, {"name", "Mira"}, {"level", account_level}, {"gems", 380}}}}));
    net.server.on("POST", rpc("claim_session"), FakeReply::json(200, ""));
    for (const char* p : {"get_story_seen", "get_hero_copies"}) {
      net.server.on("POST", rpc(p), FakeReply::json(200, json::array()));
    }
    net.server.on("POST", rpc("get_hero_awakens"), FakeReply::json(200, json::object()));
    net.server.on("POST", rpc("get_stage_teams"), FakeReply::json(200, json::object()));
    // Stands in for the lobby screen: it is the panel's parent, the game masters' windows open on
    // it, and it outlives any panel a test frees.
    host = h.add<ui::Control>("Lobby");
    host->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
    h.frame();
  }

  ChatBox* open() {
    chat = host->add_child(std::make_unique<ChatBox>());
    // The same fractions the real lobby uses, as the last test checks.
    screens::lobby_draw::apply_rect(chat, 0.13f, 0.80f, 0.54f, 0.98f);
    chat->gems_changed.connect(host, [this] { ++gems_changed; });
    h.frame();
    ++opened;
    // The game_config request is the last of the startup sequence, so once it has been sent and
    // nothing is in flight the whole load is over.
    EXPECT_TRUE(run([&] { return net.requests_to("/rest/v1/game_config").size() >= opened; }));
    return chat;
  }

  // Zero-length frames until `done` holds and nothing is out, then two more frames.
  bool run(const std::function<bool()>& done) {
    // Checking `done` alone would stop as soon as a request is sent, before its answer has been
    // handled, so the in-flight count has to be zero as well.
    const bool ok = test::frames_until(h, [&] { return done() && net.backend().requests_in_flight() == 0; });
    h.frame(0);
    h.frame(0);
    // An answer may lead to another request, as a paid shout leads to a save reload. The second
    // wait covers what the two frames started and also needs the panel to be idle. The result is
    // false if either wait gives up.
    return ok && test::frames_until(h, [&] { return net.backend().requests_in_flight() == 0 && !chat->busy(); });
  }

  // Text and press go in through the widgets' own interface and not through input events, so a
  // message reaches the send handler even when the field is not editable. The level gate test
  // relies on this to check the handler's own refusal.
  void send(const std::string& text) {
    chat->message_field()->set_text(text);
    chat->send_button()->pressed.emit();
    run([] { return true; });
  }
  // Choosing a tab can send requests, such as the party poll, so this waits for them too.
  void select(const std::string& channel) {
    chat->tab(channel)->pressed.emit();
    run([] { return true; });
  }
  std::string log() const { return chat->log()->get_parsed_text(); }
  // A hidden note reads as "", so an expected "" means that nothing is shown to the player,
  // whatever text the label still holds.
  std::string note() const { return chat->note()->is_visible_in_tree() ? chat->note()->text() : ""; }
  // Event logging is left out because its requests would upset the exact order and the counts that
  // tests compare.
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& r : net.server.requests()) {
      if (r.path != rpc("log_event")) out.push_back(r.path);
    }
    return out;
  }
};

TEST(ChatPanel, HistoryLoadsInOrderAndBlockedLinesStayHidden) {
  ChatFixture f;
  f.open();
  // These seven requests are the whole startup load, in order. The level gate test cuts exactly
  // seven entries off the front of its list, so a request added here changes that number too.
  const std::vector<std::string> expected = {rpc("chat_blocks"),          rpc("chat_history"), rpc("chat_history"),
                                             rpc("chat_history"),         rpc("chat_whisper_history"),
                                             rpc("am_i_gm"),              "/rest/v1/game_config"};
  EXPECT_EQ(f.paths(), expected);
  const auto histories = f.net.requests_to(rpc("chat_history"));
  ASSERT_EQ(histories.size(), 3u);
  EXPECT_EQ(histories[0].json_body(), (json{{"p_channel", "general"}, {"p_limit", 50}}));
  EXPECT_EQ(core::text(histories[1].json_body(), "p_channel"), "shout");
  EXPECT_EQ(core::text(histories[2].json_body(), "p_channel"), "announce");
  EXPECT_EQ(f.log(), "Lv9 Bob: hello general") << "the blocked player's history line is stored, not drawn";
  EXPECT_EQ(f.chat->store().find_list("general")->size(), 2u);
  EXPECT_EQ(f.net.backend().shout_cost, 120);
  // The whisper history fills the recents list.
  ASSERT_EQ(f.chat->recents().size(), 1u);
  EXPECT_EQ(f.chat->recents()[0].name, "Ann");
  EXPECT_EQ(f.chat->message_field()->placeholder(), "Say something...");
}

TEST(ChatPanel, WelcomeOncePerRunMarksTheSystemTab) {
  ChatFixture f;
  f.open();
  ASSERT_EQ(f.net.backend().system_log.size(), 1u);
  EXPECT_EQ(core::text(f.net.backend().system_log[0], "body"), "Welcome to Torlune, Mira!");
  // The bullet marks a tab with unread lines. The panel opens on General, so the welcome arrives
  // on a tab nobody is looking at.
  EXPECT_EQ(f.chat->tab("system")->text(), "System \u2022");
  f.chat->queue_free();
  // queue_free() only schedules the removal. This frame carries it out, so the first panel is gone
  // before the second is made.
  f.h.frame();
  f.open();
  EXPECT_EQ(f.net.backend().system_log.size(), 1u) << "a new panel posts no second welcome";
  EXPECT_EQ(f.chat->tab("system")->text(), "System") << "a new panel starts with every mark clear";
  // The system log belongs to the backend and not to the panel, so the second panel can still show
  // the welcome the first one posted.
  f.select("system");
  EXPECT_NE(f.log().find("Welcome to Torlune, Mira!"), std::string::npos);
}

TEST(ChatPanel, EachTabSendsThroughItsOwnProcedure) {
  ChatFixture f;
  f.net.backend().party = {{"in_party", true}, {"leader", ME}};
  f.net.backend().guild = {{"in_guild", true}};
  f.net.server.on("POST", rpc("guild_get"), FakeReply::json(200, {{"in_guild", true}, {"name", "Oaks"}}));
  f.net.server.on("POST", rpc("party_chat_history"), FakeReply::json(200, json::array()));
  f.net.server.on("POST", rpc("guild_chat_history"), FakeReply::json(200, json::array()));
  // Ids start at 100 to stay clear of the history's 10, 11, 20 and 30. A reply that reused one of
  // those would be taken for a line already stored.
  std::int64_t next_id = 100;
  for (const char* p : {"chat_send", "chat_whisper", "party_chat_send", "guild_chat_send"}) {
    // The counter is captured by reference so that all four routes share it, while `p` is copied
    // because the loop variable is gone when the request arrives. Only chat_send names a channel
    // in its body; for the others the channel follows from the procedure.
    f.net.server.on("POST", rpc(p), [&next_id, p](const test::RecordedRequest& r) {
      const json body = r.json_body();
      std::string channel = std::string(p) == "chat_whisper" ? "whisper" : std::string(p) == "party_chat_send" ? "party"
                            : std::string(p) == "guild_chat_send"                                           ? "guild"
                                                                                : core::text(body, "p_channel");
      json m = line(next_id++, channel, ME, "Mira", core::text(body, "p_text"));
      m["to"] = 8;
      m["to_name"] = "Ann";
      return FakeReply::json(200, m);
    });
  }
  f.open();
  struct Case {
    const char* tab;
    const char* procedure;
    json body;
  };
  const Case cases[] = {
      {"general", "chat_send", {{"p_channel", "general"}, {"p_text", "hi all"}}},
      {"whisper", "chat_whisper", {{"p_to", "Ann"}, {"p_text", "hi all"}}},
      {"party", "party_chat_send", {{"p_text", "hi all"}}},
      {"guild", "guild_chat_send", {{"p_text", "hi all"}}},
  };
  for (const Case& c : cases) {
    f.select(c.tab);
    // The To field is filled on every tab, yet only the whisper's body carries p_to. The spaces
    // around both texts check the trimming: "  Ann " goes out as "Ann" and "  hi all " as "hi
    // all".
    f.chat->to_field()->set_text("  Ann ");
    f.send("  hi all ");
    const auto sent = f.net.requests_to(rpc(c.procedure));
    ASSERT_FALSE(sent.empty()) << c.tab;
    EXPECT_EQ(sent.back().json_body(), c.body) << c.tab;
    EXPECT_EQ(f.chat->message_field()->text(), "") << c.tab;
    // No history answer contains this text, and the party and guild ones are empty, so it can only
    // come from the reply to the send.
    EXPECT_NE(f.log().find("hi all"), std::string::npos) << c.tab << ": the sent line shows at once";
  }
  EXPECT_EQ(f.net.requests_to(rpc("chat_send")).size(), 1u);
  EXPECT_TRUE(f.chat->to_field()->is_visible() == false) << "the To field is for the Whisper tab only";
  EXPECT_FALSE(f.net.requests_to(rpc("guild_get")).empty()) << "the Guild tab refreshes the guild first";
  // The same message arriving on the live feed later is shown once.
  f.select("general");
  const json own = f.chat->store().find_list("general")->back();
  f.net.backend().chat_received.emit(own);
  // Two history lines and the one sent. The repeated line has the same id, so the count stays at
  // 3.
  EXPECT_EQ(f.chat->store().find_list("general")->size(), 3u);
}

TEST(ChatPanel, ShoutReloadsTheSaveAndRefusalKeepsTheText) {
  ChatFixture f;
  int heard = 0;
  // The first shout is accepted and the second refused. On success the panel republishes the line,
  // reloads the save and then reports the changed gems; a refusal must do none of this.
  f.net.server.on_sequence("POST", rpc("chat_send"),
                           {FakeReply::json(200, line(500, "shout", ME, "Mira", "Sale!")),
                            FakeReply::json(400, {{"message", "not enough gems"}})});
  f.open();
  f.net.backend().chat_received.connect(f.host, [&](const json& m) { heard += core::text_is(m, "channel", "shout"); });
  f.select("shout");
  EXPECT_EQ(f.chat->message_field()->placeholder(), "Shout to everyone (costs 120 diamonds)");
  f.send("Sale!");
  EXPECT_EQ(heard, 1) << "the panel republishes its own shout on the live feed";
  EXPECT_EQ(f.net.requests_to(rpc("ensure_player")).size(), 1u);
  EXPECT_EQ(f.gems_changed, 1);
  // Two history lines plus number 500. The panel listens to the same feed it republishes on, so
  // only the id keeps the shout from being stored again.
  EXPECT_EQ(f.chat->store().find_list("shout")->size(), 3u) << "the republished shout is not stored twice";
  f.send("Again!");
  // The server's "not enough gems" is turned into the panel's own wording, unlike a refused
  // console command, whose message is shown as it came.
  EXPECT_EQ(f.note(), "Not enough diamonds to shout.");
  EXPECT_EQ(f.chat->message_field()->text(), "Again!");
  EXPECT_EQ(f.net.requests_to(rpc("ensure_player")).size(), 1u);
  EXPECT_EQ(f.gems_changed, 1);
}

TEST(ChatPanel, WhisperWithoutRecipientAndTheNoteTimer) {
  ChatFixture f;
  f.open();
  f.select("whisper");
  f.send("psst");
  EXPECT_EQ(f.note(), "Who is it for? Fill in the To box.");
  EXPECT_TRUE(f.net.requests_to(rpc("chat_whisper")).empty());
  // The first note is 4.0 seconds old at the check below and the newer one 2.0. After the last
  // step the newer one is 3.6 seconds old and gone, so the first note's timer had also run out by
  // the check and must have left the newer text alone.
  f.h.advance(2.0);
  f.chat->_say("newer");
  f.h.advance(2.0);
  EXPECT_EQ(f.note(), "newer") << "an older note's timer does not hide a newer note";
  f.h.advance(1.6);
  EXPECT_EQ(f.note(), "");
}

TEST(ChatPanel, LevelGateAndGameMasterRouting) {
  struct Case {
    const char* what;
    int level, gm;
    const char* tab;
    const char* text;
    const char* procedure;  // null: nothing sent
    const char* note;
  };
  // The rules behind the rows: a game master's slash command skips the level gate but plain chat
  // does not, a plain line on the Notice tab goes out as a notice, and a slash from an ordinary
  // player is just text.
  const Case cases[] = {
      {"level 4 is told the level", 4, 0, "general", "hello", nullptr,
       "You need account level 5 to chat in this channel. Your level: 4."},
      {"a GM below level 5 may command", 4, 1, "general", "/kick 5", "gm_kick", "Done."},
      {"a GM below level 5 may not chat", 4, 1, "general", "hello", nullptr,
       "You need account level 5 to chat in this channel. Your level: 4."},
      {"a GM's notice", 4, 1, "announce", "Restart at 9", "gm_announce", "Notice sent."},
      {"a player's /help is chat", 7, 0, "general", "/help", "chat_send", ""},
      {"a GM's plain line elsewhere is chat", 7, 2, "shout", "hello", "chat_send", ""},
      {"a player on the Notice tab sends nothing", 7, 0, "announce", "hello", nullptr, ""},
  };
  for (const Case& c : cases) {
    ChatFixture f(c.level, c.gm);
    for (const char* p : {"gm_kick", "gm_announce"}) f.net.server.on("POST", rpc(p), FakeReply::json(200, nullptr));
    f.net.server.on("POST", rpc("chat_send"), FakeReply::json(200, line(700, "general", ME, "Mira", "x")));
    f.open();
    f.select(c.tab);
    // A game master can type at any level and on the Notice tab, since commands and notices start
    // in this field. Others need level 5 and a tab other than Notice.
    EXPECT_EQ(f.chat->message_field()->is_editable(), c.gm > 0 || (c.level >= 5 && std::string(c.tab) != "announce"))
        << c.what;
    f.send(c.text);
    std::vector<std::string> sent = f.paths();
    // Seven is the length of the startup list checked in the first test. Erasing needs at least
    // that many entries, and what is left begins with the request the send caused.
    sent.erase(sent.begin(), sent.begin() + 7);  // the history load
    if (c.procedure) {
      ASSERT_FALSE(sent.empty()) << c.what;
      EXPECT_EQ(sent[0], rpc(c.procedure)) << c.what;  // a shout reloads the save afterwards
    } else {
      EXPECT_TRUE(sent.empty()) << c.what;
    }
    EXPECT_EQ(f.note(), c.note) << c.what;
  }
}

TEST(ChatPanel, PressOnTheFieldExplainsTheLevel) {
  struct Case {
    int level;
    const char* tab;
    bool told;
  } cases[] = {{4, "general", true}, {4, "whisper", true}, {4, "system", false}, {4, "announce", false}, {5, "general", false}};
  // This uses a real click, since the explanation hangs on the press itself and the field is not
  // editable below level 5. Whisper is gated like General, while System and Notice stay silent
  // because a player cannot write there at any level.
  for (const Case& c : cases) {
    ChatFixture f(c.level);
    f.open();
    f.select(c.tab);
    f.h.frame();
    f.h.click(f.chat->message_field()->global_rect().center());
    EXPECT_EQ(f.note() == screens::social::level_note(c.level), c.told) << c.level << " on " << c.tab << ": " << f.note();
  }
}

TEST(ChatPanel, LiveFeedDeletionBlockedSendersAndLeavingTheScene) {
  ChatFixture f;
  f.open();
  auto& be = f.net.backend();
  be.chat_received.emit(line(40, "general", 9, "Cy", "[color=red]boo[/color]"));
  // Square brackets become full-width ones, so a player's text cannot act as markup and the tags
  // show as plain characters.
  EXPECT_NE(f.log().find("［color=red］boo［/color］"), std::string::npos);
  be.chat_received.emit(line(41, "general", 666, "Troll", "again"));
  EXPECT_EQ(f.log().find("again"), std::string::npos);
  be.chat_received.emit(json{{"id", 40}, {"channel", "general"}, {"deleted", true}});
  EXPECT_EQ(f.log().find("boo"), std::string::npos);
  be.chat_received.emit(line(42, "shout", 9, "Cy", "loud"));
  EXPECT_EQ(f.chat->tab("shout")->text(), "Shout \u2022");
  be.chat_received.emit(json{{"id", 20}, {"channel", "shout"}, {"deleted", true}});
  EXPECT_EQ(f.chat->store().find_list("shout")->size(), 2u);
  f.chat->queue_free();
  // The frame carries out the removal. The two calls after it would reach a destroyed panel if its
  // connections to the backend outlived it.
  f.h.frame();
  be.chat_received.emit(line(43, "general", 9, "Cy", "after"));  // nobody listens any more
  be.system_say("still fine");
}

// Live lines of the wrong shape are passed over or shown as text: the panel keeps its history and
// shows the next good line.
TEST(ChatPanel, LiveLinesOfTheWrongShapeKeepTheHistoryAndTheFeed) {
  ChatFixture f;
  f.open();
  auto& be = f.net.backend();
  // The rows cover missing and non-numeric ids, numbers far outside 64 bits, lists and objects in
  // place of text, and a very long body. The row with id 10 has "deleted" as text and not as true,
  // so Bob's history line with that id must survive; the check for "hello general" proves it.
  const json odd[] = {
      json::object(),
      {{"id", "x"}, {"channel", "general"}},
      {{"id", 1e300}, {"channel", "general"}, {"body", 5}, {"sender", "abc"}, {"level", "high"}},
      {{"id", 51}, {"channel", json::array({"general"})}, {"body", "list channel"}},
      {{"id", 52}, {"channel", "general"}, {"name", nullptr}, {"body", json::object({{"a", 1}})}},
      {{"id", 53}, {"channel", "general"}, {"sender", -1e300}, {"body", std::string(20000, 'W')}},
      {{"id", 10}, {"channel", "general"}, {"deleted", "yes"}},
      {{"id", 54}, {"channel", "whisper"}, {"to", json::array()}, {"sender", json::object()}, {"body", "odd whisper"}},
      {{"id", -7}, {"channel", "no such channel"}, {"body", "nowhere"}},
  };
  for (const json& m : odd) be.chat_received.emit(m);
  f.h.frame();
  EXPECT_NE(f.log().find("hello general"), std::string::npos) << "the history is kept";
  be.chat_received.emit(line(60, "general", 9, "Cy", "still here"));
  f.h.frame();
  EXPECT_NE(f.log().find("still here"), std::string::npos);
}

TEST(ChatPanel, PollsPartyAndGuildEverySixSeconds) {
  ChatFixture f;
  // One answer per poll: a first line, the same line again, then that line with a new one. This
  // separates a poll that brings news from one that does not.
  f.net.server.on_sequence("POST", rpc("party_chat_history"),
                           {FakeReply::json(200, json::array({line(5, "party", 9, "Cy", "one")})),
                            FakeReply::json(200, json::array({line(5, "party", 9, "Cy", "one")})),
                            FakeReply::json(200, json::array({line(5, "party", 9, "Cy", "one"), line(6, "party", 9, "Cy", "two")}))});
  f.open();
  f.select("party");
  EXPECT_NE(f.log().find("You are not in a party."), std::string::npos);
  EXPECT_TRUE(f.net.requests_to(rpc("party_chat_history")).empty()) << "no poll outside a party";
  EXPECT_TRUE(f.net.requests_to(rpc("guild_chat_history")).empty());
  EXPECT_FALSE(f.chat->message_field()->is_editable());
  f.net.backend().party = {{"in_party", true}, {"leader", 9}};
  // Leaves the Party tab so that the line the poll brings counts as unread and marks it.
  f.select("general");
  f.h.advance(ChatBox::PARTY_POLL_SECONDS);
  f.run([] { return true; });
  EXPECT_EQ(f.net.requests_to(rpc("party_chat_history")).size(), 1u);
  EXPECT_TRUE(f.net.requests_to(rpc("guild_chat_history")).empty()) << "in a party, outside a guild";
  EXPECT_EQ(f.chat->tab("party")->text(), "Party \u2022");
  f.select("party");
  EXPECT_EQ(f.net.requests_to(rpc("party_chat_history")).size(), 2u) << "choosing the tab polls at once";
  EXPECT_EQ(f.log(), "Lv9 Cy: one") << "an unchanged answer leaves the log";
  f.select("general");
  f.h.advance(ChatBox::PARTY_POLL_SECONDS);
  f.run([] { return true; });
  EXPECT_EQ(f.chat->tab("party")->text(), "Party \u2022");
  EXPECT_EQ(f.chat->store().find_list("party")->size(), 2u);
}

TEST(ChatPanel, SizeLevelsBubbleAndFile) {
  ChatFixture f;
  f.open();
  // Taken at level 1, where a panel starts when no other level is stored; the later offsets are
  // measured from here.
  const float top = f.chat->offset(ui::SIDE_TOP);
  const float height = f.chat->size().y;
  f.chat->down_button()->pressed.emit();
  f.h.frame();
  EXPECT_EQ(f.chat->level(), 0);
  EXPECT_FALSE(f.chat->frame()->is_visible());
  EXPECT_TRUE(f.chat->bubble()->is_visible());
  EXPECT_TRUE(f.chat->bubble()->dot()) << "the welcome line left the System tab unread";
  // The top edge moves down until 58 pixels are left, counting the panel as at least 110 high. A
  // height of 116.64, which is 0.18 of 648, moves it by 58.64.
  EXPECT_FLOAT_EQ(f.chat->offset(ui::SIDE_TOP), top + std::max(height, 110.0f) - 58);
  EXPECT_EQ(screens::LobbyHudFile::chat_level(), 0);
  // The bubble brings the panel from level 0 back to 1, and the up button then takes it to 2, the
  // highest.
  f.chat->bubble()->pressed.emit();
  f.chat->up_button()->pressed.emit();
  f.h.frame();
  EXPECT_EQ(f.chat->level(), 2);
  EXPECT_FLOAT_EQ(f.chat->offset(ui::SIDE_TOP), top - ChatBox::TALL_EXTRA);
  EXPECT_TRUE(f.chat->up_button()->is_disabled());
  EXPECT_EQ(screens::LobbyHudFile::chat_level(), 2);
  // The lobby's own sections of the file stay.
  screens::LobbyHudFile::set_open("menu", false);
  // Stepping down stores the level again after the menu section was changed without the panel
  // knowing. Writing back an older copy of the file would show the menu as open again.
  f.chat->down_button()->pressed.emit();
  EXPECT_FALSE(screens::LobbyHudFile::is_open("menu"));

  // A panel made later starts at the stored level; at level 0 any arrival lights the dot.
  screens::LobbyHudFile::set_chat_level(0);
  f.chat->queue_free();
  f.h.frame();
  f.open();
  f.h.frame();
  EXPECT_EQ(f.chat->level(), 0);
  EXPECT_FALSE(f.chat->frame()->is_visible());
  EXPECT_FALSE(f.chat->bubble()->dot());
  // The line is for General, the tab a new panel opens on. It still counts as unread because the
  // log is hidden at level 0.
  f.net.backend().chat_received.emit(line(90, "general", 9, "Cy", "hey"));
  EXPECT_TRUE(f.chat->bubble()->dot());
}

TEST(ChatPanel, NameMenuEntries) {
  ChatFixture f;
  f.net.server.on("POST", rpc("chat_block"), FakeReply::json(200, nullptr));
  f.net.server.on("POST", rpc("chat_report"), FakeReply::json(200, nullptr));
  f.net.server.on("POST", rpc("friend_request"), FakeReply::json(200, {{"friends", json::array()}}));
  f.open();
  // A name's link has the form p:id:name. The handler is called directly, without a click on the
  // log.
  f.chat->_on_name_clicked("p:4242:Mira");
  EXPECT_FALSE(f.chat->name_menu()->is_open()) << "no menu for one's own name";
  f.chat->_on_name_clicked("p:0:Ghost");
  EXPECT_FALSE(f.chat->name_menu()->is_open());

  f.net.backend().party = {{"in_party", true}, {"leader", 9}};
  f.chat->_on_name_clicked("p:7:Bob");
  ASSERT_TRUE(f.chat->name_menu()->is_open());
  // The ChatBox constants serve as item indexes here and in the presses below, so the order of the
  // entries and the constants must stay in step.
  ASSERT_EQ(f.chat->name_menu()->item_count(), 6);
  EXPECT_EQ(f.chat->name_menu()->item(ChatBox::WHISPER).text, "Whisper");
  EXPECT_EQ(f.chat->name_menu()->item(ChatBox::PROFILE).text, "Profile");
  EXPECT_TRUE(f.chat->name_menu()->item(ChatBox::INVITE).disabled);
  EXPECT_EQ(f.chat->name_menu()->item(ChatBox::INVITE).tooltip, "Only the party leader can invite.");

  // The menu is opened once for Bob and four entries are then pressed in turn, so the panel must
  // remember its target after each action.
  f.chat->name_menu()->index_pressed.emit(ChatBox::REPORT);
  f.run([] { return true; });
  const auto reports = f.net.requests_to(rpc("chat_report"));
  ASSERT_EQ(reports.size(), 1u);
  // The report names a message and not only a player: 10 is Bob's line in the General history.
  EXPECT_EQ(reports[0].json_body(), (json{{"p_kind", "chat"}, {"p_message_id", 10}, {"p_reason", ""}}));
  EXPECT_EQ(f.note(), "Report sent. Thank you.");

  f.chat->name_menu()->index_pressed.emit(ChatBox::ADD_FRIEND);
  f.run([] { return true; });
  EXPECT_EQ(f.net.requests_to(rpc("friend_request")).back().json_body(), (json{{"p_game_id", 7}}));
  EXPECT_EQ(f.note(), "Friend request sent to Bob.");

  f.chat->name_menu()->index_pressed.emit(ChatBox::BLOCK);
  f.run([] { return true; });
  EXPECT_EQ(f.net.requests_to(rpc("chat_block")).back().json_body(), (json{{"p_game_id", 7}}));
  EXPECT_EQ(f.note(), "Blocked Bob.");
  EXPECT_EQ(f.log(), "") << "the blocked player's lines leave the log at once";

  f.chat->name_menu()->index_pressed.emit(ChatBox::WHISPER);
  f.run([] { return true; });
  EXPECT_EQ(f.chat->store().current, "whisper");
  // The menu fills in the game id, where the recents list below fills in the name.
  EXPECT_EQ(f.chat->to_field()->text(), "7");

  // Nobody with a line anywhere searched: reporting sends nothing.
  f.chat->_on_name_clicked("p:55:Quiet");
  f.chat->name_menu()->index_pressed.emit(ChatBox::REPORT);
  f.run([] { return true; });
  EXPECT_EQ(f.net.requests_to(rpc("chat_report")).size(), 1u);
}

TEST(ChatPanel, RecentPartnersMenuAndFile) {
  ChatFixture f;
  f.open();
  f.select("whisper");
  f.chat->recents_button()->pressed.emit();
  ASSERT_TRUE(f.chat->recent_menu()->is_open());
  EXPECT_EQ(f.chat->recent_menu()->item(0).text, "Ann  (8)");
  f.chat->recent_menu()->index_pressed.emit(0);
  EXPECT_EQ(f.chat->to_field()->text(), "Ann");
  f.net.backend().chat_received.emit(json{{"id", 31}, {"channel", "whisper"}, {"sender", 9}, {"name", "Cy"}, {"to", ME}, {"body", "yo"}});
  ASSERT_EQ(f.chat->recents().size(), 2u);
  // The newest partner goes to the front, ahead of Ann from the history.
  EXPECT_EQ(f.chat->recents()[0].name, "Cy");
  const auto stored = screens::social::load_partners(ME);
  EXPECT_EQ(stored, f.chat->recents());
}

TEST(ChatConsole, ResultWindowsEscapeAndSignOutRemovesGameMasterAccess) {
  ChatFixture f(7, 2);
  // Every text field the window shows carries brackets, some of them unclosed, so a field that
  // skips the escaping shows up in the bracket search below.
  const json hostile = {{"id", 3},           {"reported_name", "[url=x]Evil[/url]"}, {"reported", 7}, {"kind", "[b]chat"},
                        {"text", "[color"}, {"message_id", "]]"},                   {"reporter", "[i]"}};
  f.net.server.on("POST", rpc("gm_reports"), FakeReply::json(200, json::array({hostile})));
  f.net.server.on("POST", rpc("gm_kick"), FakeReply::json(400, {{"message", "not allowed"}}));
  f.open();
  ASSERT_TRUE(f.net.backend().is_gm());
  EXPECT_NE(f.log().find("#10 "), std::string::npos) << "a game master sees the line numbers";

  f.send("/reports x");
  // The argument is not a number, so the command falls back to its limit of 20.
  EXPECT_EQ(f.net.requests_to(rpc("gm_reports")).back().json_body(), (json{{"p_limit", 20}}));
  auto windows = f.chat->gm_windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->get_parent(), f.host) << "the window opens on the panel's screen";
  EXPECT_EQ(windows[0]->z_index(), ChatBox::GM_WINDOW_ORDER);
  auto* text = dynamic_cast<ui::RichTextLabel*>(windows[0]->find_child("Text", true));
  ASSERT_NE(text, nullptr);
  const std::string shown = text->get_parsed_text();
  EXPECT_EQ(shown.find_first_of("[]"), std::string::npos) << shown;
  EXPECT_NE(shown.find("［url=x］Evil［/url］"), std::string::npos);
  EXPECT_EQ(f.chat->message_field()->text(), "");

  f.send("/kick 12");
  EXPECT_EQ(f.note(), "not allowed");
  EXPECT_EQ(f.chat->message_field()->text(), "/kick 12") << "a refused command stays in the field";
  // The hours are missing, so the panel answers with the usage line itself.
  f.send("/ban 12");
  EXPECT_EQ(f.note(), "Use: /ban <id> <hours|0=forever> [reason]");

  f.send("/help");
  ASSERT_EQ(f.chat->gm_windows().size(), 2u);

  // Sign-out with the console's windows open.
  f.net.backend().sign_out(true);
  f.h.frame();
  EXPECT_EQ(f.net.backend().gm_level, 0);
  EXPECT_TRUE(f.chat->gm_windows().empty());
  // The windows are children of the host and not of the panel, so the panel has to remove them
  // itself at sign-out. A search of the host's direct children is enough to find one left behind.
  EXPECT_EQ(f.host->find_child("GmWindow", false), nullptr);
  EXPECT_TRUE(f.net.backend().system_log.empty()) << "the welcome named the account that left";
  EXPECT_TRUE(f.chat->store().find_list("system")->empty());
  EXPECT_EQ(f.chat->message_field()->placeholder(), "Sign in to chat");
  EXPECT_EQ(f.log().find("#"), std::string::npos) << "line numbers are for game masters";

  // The next account on this panel gets no console: a command is ordinary chat.
  f.net.sign_in_as("u2");
  f.net.backend().set_save({{"player", {{"game_id", 77}, {"name", "Next"}, {"level", 9}}}});
  f.net.server.on("POST", rpc("chat_send"), FakeReply::json(200, line(800, "general", 77, "Next", "/kick 12")));
  // The refused kick from earlier is already in the record, so the check compares with this count
  // and not with zero.
  const auto kicks = f.net.requests_to(rpc("gm_kick")).size();
  f.send("/kick 12");
  EXPECT_EQ(f.net.requests_to(rpc("gm_kick")).size(), kicks);
  EXPECT_EQ(f.net.requests_to(rpc("chat_send")).size(), 1u);
}

}  // namespace

namespace {

// The lobby places a panel only while a player is signed in, and rereads the diamonds when the
// panel reports a paid shout.
TEST(ChatPanel, LobbyHostsThePanelWhileSignedIn) {
  for (const bool signed_in : {false, true}) {
    SCOPED_TRACE(signed_in ? "signed in" : "signed out");
    // A fresh fixture for each round keeps the signed-in round free of state from the signed-out
    // one.
    test::SignInFixture f;
    if (signed_in) f.net.sign_in_as("u1");
    f.net.backend().set_save(test::SignInFixture::player(ME, "Mira"));
    test::script_chat(f.net.server, 0);
    ASSERT_TRUE(f.h.tree.change_screen(screens::MainLobby::SCREEN));
    f.h.frame();
    screens::MainLobby* lobby = f.lobby();
    ASSERT_NE(lobby, nullptr);
    auto* chat = dynamic_cast<ChatBox*>(lobby->chat_panel());
    if (!signed_in) {
      EXPECT_EQ(chat, nullptr);
      continue;
    }
    ASSERT_NE(chat, nullptr);
    EXPECT_FLOAT_EQ(chat->anchor(ui::SIDE_LEFT), 0.13f);
    EXPECT_FLOAT_EQ(chat->anchor(ui::SIDE_TOP), 0.80f);
    EXPECT_FLOAT_EQ(chat->anchor(ui::SIDE_RIGHT), 0.54f);
    EXPECT_FLOAT_EQ(chat->anchor(ui::SIDE_BOTTOM), 0.98f);
    f.settle();
    // Only the backend's save changes and the signal is raised by hand, so the label can show the
    // new amount only if the lobby rereads the save when it hears gems_changed.
    f.net.backend().save()["player"]["gems"] = 1234567;
    chat->gems_changed.emit();
    EXPECT_EQ(lobby->amount_label("diamond")->text(), "1,234,567");
  }
}

}  // namespace
