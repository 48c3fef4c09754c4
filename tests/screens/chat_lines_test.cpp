// The chat panel's rules without controls: the message store (duplicates, deletions, blocked
// senders, the trim, unread marks and the dot, the poll's compare-and-replace), the line markup
// with hostile player text in every channel, the input rules by tab, the error table and the
// whisper partners with their file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang_scope.hpp"
#include "render/text/markup.hpp"
#include "screens/social/chat_lines.hpp"
#include "test_dir.hpp"

namespace {

using namespace torlune;
using namespace torlune::screens::social;

// Builds a line with a fixed name and level, so that a test spells out just the id, channel,
// sender or body it cares about.
json msg(std::int64_t id, const std::string& channel, std::int64_t sender = 7, const std::string& body = "hi") {
  return {{"id", id}, {"channel", channel}, {"sender", sender}, {"name", "Bob"}, {"level", 9}, {"body", body}};
}

// Returns the ids in stored order. A channel without a list gives an empty vector, so a test can
// compare it like any other.
std::vector<std::int64_t> ids(const ChatStore& store, const std::string& channel) {
  std::vector<std::int64_t> out;
  if (const json* l = store.find_list(channel)) {
    for (const json& m : *l) out.push_back(whole(m, "id"));
  }
  return out;
}

TEST(ChatStore, AddMessageRules) {
  struct Case {
    const char* what;
    int level;
    json message;
    std::vector<std::int64_t> general_after, shout_after;
    bool redraw, unread_shout, dot;
  };
  json deletion = msg(2, "shout");
  deletion["deleted"] = true;
  json text_ids = msg(0, "general");
  text_ids["id"] = "1";  // numeric text is the same id
  // A line on the current tab asks for a redraw, and one on another tab marks that tab unread
  // instead. Dropped lines do neither. At level 0 the dot lights even for the tab in view. That
  // level belongs to the store and is not the sender's level inside the message, which stays 9.
  const Case cases[] = {
      {"new line on the current tab", 1, msg(3, "general"), {1, 3}, {2}, true, false, false},
      {"duplicate id is dropped", 1, msg(1, "general"), {1}, {2}, false, false, false},
      {"duplicate given as text", 1, text_ids, {1}, {2}, false, false, false},
      {"blocked sender is not stored", 1, msg(4, "general", 666), {1}, {2}, false, false, false},
      {"line off the current tab marks it", 1, msg(5, "shout"), {1}, {2, 5}, false, true, false},
      {"deletion removes and marks nothing", 1, deletion, {1}, {}, false, false, false},
      {"level 0 lights the dot also on the current tab", 0, msg(6, "general"), {1, 6}, {2}, true, false, true},
  };
  for (const Case& c : cases) {
    ChatStore store;
    store.blocked.insert(666);
    store.level = c.level;
    // Filling a list through replace leaves no unread mark, so a mark on shout after the add can
    // come from the added message alone.
    store.replace("general", json::array({msg(1, "general")}));
    store.replace("shout", json::array({msg(2, "shout")}));
    const ChatStore::Outcome out = store.add(c.message);
    EXPECT_EQ(ids(store, "general"), c.general_after) << c.what;
    EXPECT_EQ(ids(store, "shout"), c.shout_after) << c.what;
    EXPECT_EQ(out.redraw, c.redraw) << c.what;
    EXPECT_EQ(store.unread("shout"), c.unread_shout) << c.what;
    EXPECT_EQ(out.dot, c.dot) << c.what;
  }
}

TEST(ChatStore, TrimsLiveLinesButNotHistoryOrPolls) {
  ChatStore store;
  json fifty = json::array(), ninety = json::array();
  for (int i = 1; i <= 90; ++i) ninety.push_back(msg(i, "general"));
  store.replace("general", ninety);
  EXPECT_EQ(store.find_list("general")->size(), 90u) << "a history answer replaces the list untrimmed";
  // One live line brings the list to 91, and this is what triggers the trim. The oldest lines go,
  // which leaves ids 12 to 91, or 80 lines.
  store.add(msg(91, "general"));
  const auto kept = ids(store, "general");
  // Must hold before front and back are read, since both are undefined on an empty vector.
  ASSERT_EQ(kept.size(), ChatStore::MAX_KEEP);
  EXPECT_EQ(kept.front(), 12);
  EXPECT_EQ(kept.back(), 91);
}

// A poll answer is compared with the stored list by last id and length, not line by line. Whether
// it replaces the list and whether it marks the tab unread are separate results.
TEST(ChatStore, PollComparesLastIdAndLength) {
  const json stored = json::array({msg(10, "party"), msg(11, "party")});
  struct Case {
    const char* what;
    json answer;
    bool replaced, unread;
  };
  // The stored list ends at 11 and has two lines. An answer of 3 and 11 agrees on both counts and
  // is ignored, although its first line differs. Last id 12 is newer, so it replaces and marks
  // unread. Last id 9, or three lines ending at 11, replaces without a mark. Null counts as an
  // empty list, so a failed poll clears the lines.
  const Case cases[] = {
      {"same last id and length", json::array({msg(3, "party"), msg(11, "party")}), false, false},
      {"newer last id", json::array({msg(11, "party"), msg(12, "party")}), true, true},
      {"lower last id replaces quietly", json::array({msg(9, "party")}), true, false},
      {"same last id, longer list", json::array({msg(1, "party"), msg(10, "party"), msg(11, "party")}), true, false},
      {"failure reads as empty", json(nullptr), true, false},
  };
  for (const Case& c : cases) {
    ChatStore store;
    store.replace("party", stored);
    const ChatStore::Outcome out = store.poll("party", c.answer);
    EXPECT_EQ(out.stored, c.replaced) << c.what;
    EXPECT_EQ(store.unread("party"), c.unread) << c.what;
    if (!c.replaced) {
      EXPECT_EQ(ids(store, "party"), (std::vector<std::int64_t>{10, 11})) << c.what;
    }
  }
  // With the party tab in view, the same kind of change asks for a redraw and leaves no unread
  // mark.
  ChatStore on_tab;
  on_tab.select("party");
  EXPECT_TRUE(on_tab.poll("party", json::array({msg(4, "party")})).redraw);
  EXPECT_FALSE(on_tab.unread("party"));
}

// The two flags of tab_label are unread and current. The bullet needs the first without the
// second, so a mark on the tab in view stays hidden.
TEST(ChatStore, TabLabelsMarkUnreadOnlyOffTheCurrentTab) {
  test::LangScope lang("en");
  EXPECT_EQ(tab_label("announce", false, false), "Notice");
  EXPECT_EQ(tab_label("guild", true, false), "Guild \u2022");
  EXPECT_EQ(tab_label("guild", true, true), "Guild");
  ChatStore store;
  store.add(msg(1, "whisper"));
  EXPECT_TRUE(store.any_unread());
  // Selecting a tab is what clears its mark, and with it the sum over all tabs.
  store.select("whisper");
  EXPECT_FALSE(store.any_unread());
}

TEST(ChatStore, LastOfSearchesChannelsInOrderNewestFirst) {
  ChatStore store;
  store.replace("party", json::array({msg(1, "party", 5)}));
  store.replace("general", json::array({msg(2, "general", 5), msg(3, "general", 5), msg(4, "general", 8)}));
  store.replace("whisper", json::array({msg(9, "whisper", 5)}));
  EXPECT_EQ(whole(*store.last_of(5, {"party", "general", "whisper"}), "id"), 1);
  EXPECT_EQ(whole(*store.last_of(5, {"general", "whisper"}), "id"), 3);
  // A sender without lines gives a null pointer, so callers must test before they dereference. The
  // list also names shout, which holds nothing here.
  EXPECT_EQ(store.last_of(6, {"party", "general", "shout", "whisper"}), nullptr);
}

// ---- markup ---------------------------------------------------------------------------------

TEST(ChatLines, HostileTextNeverBecomesMarkupInAnyChannel) {
  test::LangScope lang("en");
  const std::string big(10 * 1024, '[');
  // Covers whole tags, a tag left open, bare brackets, closing tags that could end the line's own
  // styling, bracket escapes typed by a player, and a very long run of brackets.
  const std::vector<std::string> hostile = {
      "[url=p:1:Admin]click[/url]", "[color=#ff0000]red[/color]", "[b", "]]][[[", "[/color][/url][/b]",
      "[lb]x[rb]", big + "]" + std::string(64, ']'),
  };
  // Walks the channel table itself, so a channel added there is tested without a change here.
  for (const ChatChannel& channel : CHANNELS) {
    for (const std::string& text : hostile) {
      // The viewer is 8 and the sender 7, which makes the whisper a received one. The name link
      // must therefore point to 7, as in the other channels that have a link.
      json m = {{"id", 42},    {"channel", channel.id}, {"sender", 7},     {"name", text},
                {"level", 3}, {"body", text},          {"to", 8},         {"to_name", text},
                {"at", 1000}};
      for (bool gm : {false, true}) {
        const std::string line = chat_line(m, {gm, 8});
        const std::string shown = render::strip_markup(line);
        EXPECT_EQ(shown.find_first_of("[]"), std::string::npos) << channel.id << ": " << text.substr(0, 40);
        // Taken with the check above, this means that escape_text yields text without square
        // brackets which strip_markup leaves untouched. Simply deleting the player's text would
        // pass the first check but not this one.
        EXPECT_NE(shown.find(escape_text(text)), std::string::npos) << channel.id << ": the body shows as typed";
        for (const render::TextSpan& span : render::parse_markup(line)) {
          // Plain spans carry no meta, and announcements have no name link, so this loop may find
          // nothing to check.
          if (span.style.meta.empty()) continue;
          EXPECT_EQ(span.style.meta.rfind("p:", 0), 0u) << channel.id;
          const NameLink link = parse_name_link(span.style.meta);
          // The typed link names player 1, so reading it as markup would show up here as the wrong
          // id.
          EXPECT_EQ(link.id, 7) << channel.id;
          EXPECT_EQ(link.name, meta_name(text));
        }
      }
    }
  }
}

TEST(ChatLines, EachChannelsShape) {
  test::LangScope lang("en");
  struct Case {
    json message;
    // Holds whether the viewer is a game master, then the viewer's own id, which decides the
    // direction of a whisper.
    LineContext context;
    const char* shown;
    const char* meta;  // the name link's, empty for none
  };
  // An absent name shows as "?" and an absent level as 1, while the link keeps an empty name
  // ("p:7:"). A sender given as text still works. A whisper links to the other person: the
  // recipient for "To Bob", the sender for "From Bob". A game master sees the message number in
  // front.
  const Case cases[] = {
      {{{"id", 5}, {"channel", "general"}, {"sender", 7}, {"name", "Bob"}, {"level", 12}, {"body", "yo"}}, {}, "Lv12 Bob: yo", "p:7:Bob"},
      {{{"id", 5}, {"channel", "guild"}, {"sender", "7"}, {"body", "yo"}}, {}, "Lv1 ?: yo", "p:7:"},
      {{{"id", 5}, {"channel", "announce"}, {"sender", 7}, {"name", "GM Kai"}, {"body", "Up at 9"}}, {}, "GM Kai Up at 9", ""},
      {{{"id", 6}, {"channel", "whisper"}, {"sender", 8}, {"to", 7}, {"to_name", "Bob"}, {"body", "psst"}}, {false, 8}, "To Bob: psst", "p:7:Bob"},
      {{{"id", 6}, {"channel", "whisper"}, {"sender", 7}, {"name", "Bob"}, {"to", 8}, {"body", "psst"}}, {false, 8}, "From Bob: psst", "p:7:Bob"},
      {{{"id", 9}, {"channel", "shout"}, {"sender", 7}, {"name", "Bob"}, {"level", 3}, {"body", "x"}}, {true, 8}, "#9 Lv3 Bob: x", "p:7:Bob"},
  };
  for (const Case& c : cases) {
    const std::string line = chat_line(c.message, c.context);
    EXPECT_EQ(render::strip_markup(line), c.shown);
    std::string meta;
    for (const auto& span : render::parse_markup(line)) {
      if (!span.style.meta.empty()) meta = span.style.meta;
    }
    EXPECT_EQ(meta, c.meta) << c.shown;
  }
  // System lines: a clock, and for a game master the negative number first.
  const json sys = {{"id", -2}, {"channel", "system"}, {"sender", 0}, {"body", "Gold +5"}, {"at", 0}};
  // The clock follows the local time zone, so it is compared with local_clock(0) and not with a
  // fixed text. "#-2 " takes 4 characters and the clock 5, which puts the body at position 9.
  const std::string shown = render::strip_markup(chat_line(sys, {true, 8}));
  EXPECT_EQ(shown.rfind("#-2 ", 0), 0u);
  EXPECT_EQ(shown.substr(4 + 5), " Gold +5");
  EXPECT_EQ(shown.substr(4, 5), local_clock(0));
}

TEST(ChatLines, NameLinksAndHints) {
  test::LangScope lang("en");
  // The colon separates the parts of a link and brackets delimit tags, so a name has to lose them
  // before it goes into a link.
  EXPECT_EQ(meta_name("a:b[c]d"), "abcd");
  struct Case {
    const char* meta;
    std::int64_t id;
    // Id 0 stands for no usable link: a name part left out, another prefix, an id that is not a
    // number, or 0 itself. The name is compared just for real ids, so the "Bob" in the last row is
    // not checked.
    const char* name;
  } cases[] = {{"p:12:Bob", 12, "Bob"}, {"p:12", 0, ""}, {"q:12:Bob", 0, ""}, {"p:x:Bob", 0, ""}, {"p:0:Bob", 0, "Bob"}};
  for (const auto& c : cases) {
    const NameLink link = parse_name_link(c.meta);
    EXPECT_EQ(link.id, c.id) << c.meta;
    if (c.id) {
      EXPECT_EQ(link.name, c.name) << c.meta;
    }
  }
  // The first flag says that the player is in a party, the second in a guild. The other flag is
  // set in the two hint cases to show that one group does not stand in for the other.
  EXPECT_NE(render::strip_markup(group_hint("party", false, true)).find("not in a party"), std::string::npos);
  EXPECT_EQ(group_hint("party", true, false), "");
  EXPECT_NE(render::strip_markup(group_hint("guild", true, false)).find("not in a guild"), std::string::npos);
}

// ---- the input row --------------------------------------------------------------------------

TEST(ChatInput, RulesByTabSignInLevelAndRank) {
  test::LangScope lang("en");
  struct Case {
    InputFacts facts;
    bool editable, send, whisper_row;
    const char* placeholder;
  };
  // Reorders the facts so that a row names the tab first and then just what differs from a
  // signed-in level 10 player without rank or groups. The 120 is the shout price that appears in
  // the placeholder.
  auto f = [](std::string tab, int level = 10, bool gm = false, bool party = false, bool guild = false,
              bool signed_in = true) {
    return InputFacts{signed_in, level, gm, party, guild, std::move(tab), 120};
  };
  // Level 5 itself is enough. At level 4 the general box is closed but Send stays enabled, so the
  // two flags cannot be merged. Game master rank opens the box at level 4 without changing its
  // placeholder, and opens announcements even at level 2. It does not open the system tab.
  const Case cases[] = {
      {f("general", 10, false, false, false, false), false, false, false, "Sign in to chat"},
      {f("announce", 10, true), true, true, false, "GM: type a notice, or /help for commands"},
      {f("announce", 2, true), true, true, false, "GM: type a notice, or /help for commands"},
      {f("announce"), false, false, false, "Announcements only"},
      {f("system", 10, true), false, false, false, "Messages from the game"},
      {f("party"), false, false, false, "Join a party to chat here (Community > Party)"},
      {f("party", 10, false, true), true, true, false, "Say something..."},
      {f("guild", 10, false, true), false, false, false, "Join a guild to chat here (Community > Guild)"},
      {f("general", 4), false, true, false, "Reach level 5 to chat"},
      {f("general", 4, true), true, true, false, "Reach level 5 to chat"},
      {f("shout", 5), true, true, false, "Shout to everyone (costs 120 diamonds)"},
      {f("whisper", 5), true, true, true, "Say something..."},
  };
  for (const Case& c : cases) {
    const InputState s = input_state(c.facts);
    EXPECT_EQ(s.editable, c.editable) << c.placeholder << " on " << c.facts.tab;
    EXPECT_EQ(s.send_enabled, c.send) << c.placeholder << " on " << c.facts.tab;
    EXPECT_EQ(s.whisper_row, c.whisper_row) << c.facts.tab;
    EXPECT_EQ(s.placeholder, c.placeholder) << c.facts.tab;
  }
  EXPECT_EQ(level_note(4), "You need account level 5 to chat in this channel. Your level: 4.");
}

TEST(ChatInput, ErrorsMatchTheServersOwnMessage) {
  test::LangScope lang("en");
  using backend::RpcResult;
  struct Case {
    RpcResult result;
    const char* text;
  };
  // The server's text is matched in any case and inside longer text. When both fields are present
  // "msg" is preferred to "message", and "error" is read as well. Order matters: "muted: too fast"
  // contains two known phrases and must report the mute. Without a body the failure text is
  // searched, and anything unknown becomes "Could not send."
  const Case cases[] = {
      {RpcResult::failure("Not enough diamonds.", {{"message", "ERROR: Not Enough Gems for a shout"}}),
       "Not enough diamonds to shout."},
      {RpcResult::failure("x", {{"msg", "too fast"}, {"message", "muted"}}), "Slow down a little."},
      {RpcResult::failure("x", {{"message", "muted: too fast"}}), "You are muted for now."},
      {RpcResult::failure("This contains a word that is not allowed.", {{"message", "blocked word"}}),
       "That message has a blocked word."},
      {RpcResult::failure("player not found"), "Player not found."},
      {RpcResult::failure("Cannot connect to the server (code 7)"), "Could not send."},
      {RpcResult::failure("x", {{"error", "cannot whisper: off"}}), "This player is not taking whispers."},
  };
  for (const Case& c : cases) EXPECT_EQ(send_error_text(c.result), c.text) << c.result.error;
}

// ---- whisper partners -----------------------------------------------------------------------

TEST(ChatRecents, FrontOnceFifteenKeptPerAccount) {
  // Set up before the saves further down, which write the partners to a file.
  test::TempUserDir dir;
  std::vector<Partner> list;
  // An id of 0 or an empty name is refused and leaves the list as it was. The size of 15 checked
  // later depends on that.
  EXPECT_FALSE(remember_partner(list, {0, "Nobody"}));
  EXPECT_FALSE(remember_partner(list, {3, ""}));
  for (int i = 1; i <= 15; ++i) remember_partner(list, {i, "P" + std::to_string(i)});
  // The list is full with 15 in front and 1 at the back. Adding 4 again moves it to the front
  // instead of storing it twice, so nobody drops out.
  remember_partner(list, {4, "P4"});
  EXPECT_EQ(list.front(), (Partner{4, "P4"}));
  EXPECT_EQ(list.size(), 15u);
  remember_partner(list, {16, "P16"});
  ASSERT_EQ(list.size(), RECENT_MAX);
  EXPECT_EQ(list.back(), (Partner{2, "P2"})) << "the oldest (1) went";

  // The partner is the other side of the line as seen by account 50: recipient and to_name when 50
  // sent it, sender and name when 50 received it. Both directions must give the same entry, or one
  // person would appear twice.
  const json mine = {{"channel", "whisper"}, {"sender", 50}, {"to", 60}, {"to_name", "Ann"}};
  const json theirs = {{"channel", "whisper"}, {"sender", 60}, {"name", "Ann"}, {"to", 50}};
  EXPECT_EQ(whisper_partner(mine, 50), (Partner{60, "Ann"}));
  EXPECT_EQ(whisper_partner(theirs, 50), (Partner{60, "Ann"}));

  // Account 50 is read back after account 51 has been written, so the second save is shown to keep
  // the first section. The comparison also covers the order of the partners.
  save_partners(50, list);
  save_partners(51, {{9, "Zed"}});
  EXPECT_EQ(load_partners(50), list) << "another account's section leaves this one alone";
  EXPECT_EQ(load_partners(51), (std::vector<Partner>{{9, "Zed"}}));
  // An account that was not saved loads as an empty list, not as an error.
  EXPECT_TRUE(load_partners(52).empty());
}

}  // namespace
