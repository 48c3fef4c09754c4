// The game masters' console: every command parsed into its procedure and arguments or its note,
// the level gate, the help per level, and the result windows with hostile server values.
#include <gtest/gtest.h>

#include <string>

#include "lang_scope.hpp"
#include "render/text/markup.hpp"
#include "screens/social/gm_console.hpp"

namespace {

using namespace torlune;
using namespace torlune::screens::social;

// Runs a table through gm_parse at level 3, which passes the gate of each command listed. The rows
// fix how text is cleaned up: the verb matches in any case, runs of spaces between arguments count
// as one, and a leading plus is accepted, so "/MUTE   +12   3" sends the id 12 and the hours 3.0.
TEST(GmConsole, ParsesEveryCommand) {
  test::LangScope lang("en");
  struct Case {
    const char* input;
    const char* procedure;
    // Written as nested braces, which the json type reads as an object when each element is a pair
    // that starts with a string. Commands without arguments use json::object(), because empty
    // braces would give null and not compare equal to an empty object.
    json args;
    const char* success;  // action commands; null for a listing
  };
  // A count that is absent or unreadable falls back to a default: "/reports ten" asks for 20.
  // Unmute is a mute of 0 hours, and a freeze without hours sends 0.0. A ban reason loses its
  // double spaces, while a mail body is trimmed at its ends and keeps them inside ("Thanks  all").
  // Keywords such as GEMS and WHOLE match in any case, but the typed word "Darn" and the mail
  // target "ALL" go out unchanged, and a mail id travels as text.
  const Case cases[] = {
      {"/mute 12 2.5", "gm_mute", {{"p_game_id", 12}, {"p_hours", 2.5}}, "Done."},
      {"/MUTE   +12   3", "gm_mute", {{"p_game_id", 12}, {"p_hours", 3.0}}, "Done."},
      {"/unmute 12", "gm_mute", {{"p_game_id", 12}, {"p_hours", 0.0}}, "Done."},
      {"/kick -4", "gm_kick", {{"p_game_id", -4}}, "Done."},
      {"/info 12", "gm_info", {{"p_game_id", 12}}, nullptr},
      {"/reports", "gm_reports", {{"p_limit", 20}}, nullptr},
      {"/reports ten", "gm_reports", {{"p_limit", 20}}, nullptr},
      {"/reports 5", "gm_reports", {{"p_limit", 5}}, nullptr},
      {"/closereport 77", "gm_report_done", {{"p_id", 77}}, "Done."},
      {"/delmsg -3", "gm_delete_message", {{"p_id", -3}}, "Done."},
      {"/suspects", "gm_suspects", {{"p_limit", 15}}, nullptr},
      {"/flags 12", "gm_flags", {{"p_game_id", 12}, {"p_limit", 10}}, nullptr},
      {"/flags 12 4", "gm_flags", {{"p_game_id", 12}, {"p_limit", 4}}, nullptr},
      {"/ban 12 0", "gm_ban", {{"p_game_id", 12}, {"p_hours", 0.0}, {"p_reason", ""}}, "Done."},
      {"/ban 12 1e2 bad   words  here", "gm_ban", {{"p_game_id", 12}, {"p_hours", 100.0}, {"p_reason", "bad words here"}}, "Done."},
      {"/unban 12", "gm_unban", {{"p_game_id", 12}}, "Done."},
      {"/rename 12 New  Name", "gm_rename", {{"p_game_id", 12}, {"p_name", "New Name"}}, "Done."},
      {"/mail ALL 1 2 3 Big gift | Thanks  all ", "gm_mail",
       {{"p_target", "ALL"}, {"p_title", "Big gift"}, {"p_body", "Thanks  all"}, {"p_gems", 1}, {"p_rubies", 2}, {"p_gold", 3}},
       "Mail sent."},
      {"/mail 12 0 0 5 Hello", "gm_mail",
       {{"p_target", "12"}, {"p_title", "Hello"}, {"p_body", ""}, {"p_gems", 0}, {"p_rubies", 0}, {"p_gold", 5}},
       "Mail sent."},
      {"/code NewYear 10 0 0 100 7", "gm_create_code",
       {{"p_code", "NewYear"}, {"p_gems", 10}, {"p_rubies", 0}, {"p_gold", 0}, {"p_max_uses", 100}, {"p_days", 7}},
       "Code saved."},
      {"/market ON", "gm_market_switch", {{"p_on", true}}, "Market is ON."},
      {"/market off", "gm_market_switch", {{"p_on", false}}, "Market is OFF."},
      {"/market check", "gm_market_check", json::object(), nullptr},
      {"/market freeze 12", "gm_market_freeze", {{"p_game_id", 12}, {"p_hours", 0.0}, {"p_reason", "gm"}},
       "Market frozen for 12 (listings pulled)."},
      {"/market freeze +12 6", "gm_market_freeze", {{"p_game_id", 12}, {"p_hours", 6.0}, {"p_reason", "gm"}},
       "Market frozen for +12 (listings pulled)."},
      {"/market unfreeze 12", "gm_market_unfreeze", {{"p_game_id", 12}}, "Market unfrozen for 12."},
      {"/market undo s-9", "gm_market_undo", {{"p_sale", "s-9"}}, "Sale undone."},
      {"/maint on", "gm_maintenance", {{"p_on", true}, {"p_message", ""}}, "Maintenance is ON."},
      {"/maint OFF back soon", "gm_maintenance", {{"p_on", false}, {"p_message", "back soon"}}, "Maintenance is OFF."},
      {"/log 3", "gm_log_list", {{"p_limit", 3}}, nullptr},
      {"/badword list", "gm_badword", {{"p_action", "list"}}, nullptr},
      {"/badword add Darn WHOLE", "gm_badword", {{"p_action", "add"}, {"p_word", "Darn"}, {"p_whole", true}}, "Done."},
      {"/badword remove darn", "gm_badword", {{"p_action", "remove"}, {"p_word", "darn"}, {"p_whole", false}}, "Done."},
      {"/badnames anything", "gm_bad_names", json::object(), nullptr},
      {"/give 12 GEMS 50", "gm_give", {{"p_game_id", 12}, {"p_kind", "gems"}, {"p_amount", 50}}, "Done."},
      {"/setlevel 12 30", "gm_set_level", {{"p_game_id", 12}, {"p_level", 30}}, "Done."},
      {"/setgm 12 9", "gm_set_gm", {{"p_game_id", 12}, {"p_level", 9}}, "Done."},
  };
  for (const Case& c : cases) {
    const GmPlan p = gm_parse(c.input, 3);
    // Stops at the first row that is refused, since a note has no procedure to compare. The note
    // is printed to tell why the line was turned down.
    ASSERT_EQ(p.kind, GmPlan::Kind::Call) << c.input << ": " << p.note;
    EXPECT_EQ(p.procedure, c.procedure) << c.input;
    EXPECT_EQ(p.args, c.args) << c.input << " sent " << p.args.dump();
    // The json type treats 3 and 3.0 as equal, so the comparison above cannot notice an integer
    // sent where a real is expected. The dumped text differs ("3" against "3.0") and catches it.
    EXPECT_EQ(p.args.dump(), c.args.dump()) << c.input << ": whole numbers stay whole, hours are real";
    // A call is either an action with a success text or a listing that opens a window. For
    // listings the table proves that some window is chosen, not which one.
    if (c.success) {
      EXPECT_EQ(p.list, GmList::None) << c.input;
      EXPECT_EQ(p.success, c.success) << c.input;
    } else {
      EXPECT_NE(p.list, GmList::None) << c.input;
    }
  }
  // The argument sent is the number 12, yet list_arg keeps the plus sign. "/market freeze +12 6"
  // does the same in its success text.
  EXPECT_EQ(gm_parse("/flags +12", 1).list_arg, "+12") << "the window names the id as typed";
}

// Lines that must end in a note instead of a call. Each row carries its own level, because the
// same command can fail on rank at one level and on its arguments at another.
TEST(GmConsole, NotesAndSendsNothing) {
  test::LangScope lang("en");
  struct Case {
    const char* input;
    int level;
    const char* note;
  };
  // The two rank rows have well-formed arguments, so their note can come from the level alone.
  // Among the usage rows, "2h" is not a number, "1.5" is a number but not a whole id, and the long
  // run of nines does not fit a 64-bit integer. Mail needs a title before the bar, so "| Title
  // after the bar" fails, and "/code X 1 2 3 4" is one value short of six.
  const Case cases[] = {
      {"/", 1, "Unknown command. Try /help"},
      {"/   ", 1, "Unknown command. Try /help"},
      {"/teleport 1", 3, "Unknown command. Try /help"},
      {"/ban 12 5", 1, "This command needs GM level 2."},
      {"/setgm 1 1", 2, "This command needs GM level 3."},
      {"/mute 12", 1, "Use: /mute <id> <hours>"},
      {"/mute 12 2h", 1, "Use: /mute <id> <hours>"},
      {"/mute 12 1 2", 1, "Use: /mute <id> <hours>"},
      {"/mute 1.5 2", 1, "Use: /mute <id> <hours>"},
      {"/kick", 1, "Use: /kick <id>"},
      {"/kick 99999999999999999999999", 1, "Use: /kick <id>"},
      {"/flags bob", 1, "Use: /flags <id> [count]"},
      {"/mail 12 1 2 3", 2, "Use: /mail <id|all> <gems> <rubies> <gold> <title> | <body>"},
      {"/mail bob 1 2 3 Hi", 2, "Use: /mail <id|all> <gems> <rubies> <gold> <title> | <body>"},
      {"/mail 12 1 2 3 | Title after the bar", 2, "Use: /mail <id|all> <gems> <rubies> <gold> <title> | <body>"},
      {"/code X 1 2 3 4", 2, "Use: /code <CODE> <gems> <rubies> <gold> <max uses|0> <days|0>"},
      {"/market", 2, "Use: /market on | off | check | freeze <id> [hours] | unfreeze <id> | undo <sale id>"},
      {"/market freeze", 2, "Use: /market on | off | check | freeze <id> [hours] | unfreeze <id> | undo <sale id>"},
      {"/market undo", 2, "Use: /market on | off | check | freeze <id> [hours] | unfreeze <id> | undo <sale id>"},
      {"/maint maybe", 2, "Use: /maint on <message> | /maint off"},
      {"/badword add", 2, "Use: /badword add <word> [whole] | remove <word> | list"},
      {"/badword drop x", 2, "Use: /badword add <word> [whole] | remove <word> | list"},
      {"/give 12 gems", 3, "Use: /give <id> <gems|rubies|gold> <amount>"},
      {"/setlevel 12 x", 3, "Use: /setlevel <id> <level>"},
  };
  for (const Case& c : cases) {
    const GmPlan p = gm_parse(c.input, c.level);
    EXPECT_EQ(p.kind, GmPlan::Kind::Note) << c.input;
    EXPECT_EQ(p.note, c.note) << c.input;
    // A refused line must leave the procedure empty as well as set the kind, so that nothing
    // callable remains in the plan.
    EXPECT_TRUE(p.procedure.empty()) << c.input;
  }
  // Help also matches in any case, and the extra word does not turn it into a usage note.
  EXPECT_EQ(gm_parse("/HELP me", 1).kind, GmPlan::Kind::Help);
  // A line without a leading slash is not parsed into words: all of it becomes the text of an
  // announcement, which level 1 may send.
  const GmPlan notice = gm_parse("Server restart at 9", 1);
  EXPECT_EQ(notice.kind, GmPlan::Kind::Notice);
  // The extra parentheses are needed because the preprocessor would split the macro's arguments at
  // the comma inside the braces.
  EXPECT_EQ(notice.args, (json{{"p_text", "Server restart at 9"}}));
  EXPECT_EQ(notice.success, "Notice sent.");
}

TEST(GmConsole, NumberTests) {
  struct Case {
    const char* text;
    // Both flags judge how the text is written, not its value: "1e3" equals 1000 but is not a
    // whole number here. Whatever passes as whole also passes as a number. A bare point on either
    // side is fine (".5", "5."), while an exponent needs digits on both sides, and hexadecimal and
    // full-width digits are refused.
    bool whole, number;
  } cases[] = {{"12", true, true},     {"+12", true, true},  {"-0", true, true},   {"", false, false},
               {"+", false, false},    {"1.5", false, true}, {".5", false, true},  {"5.", false, true},
               {"1e3", false, true},   {"-2.5E-1", false, true}, {"1.2.3", false, false}, {"e3", false, false},
               {"1e", false, false},   {"0x10", false, false}, {"１２", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(is_whole_number(c.text), c.whole) << c.text;
    EXPECT_EQ(is_number(c.text), c.number) << c.text;
  }
}

// Help is cumulative: level 1 lists 9 commands, level 2 adds 10 and level 3 adds 3 more. Adding a
// command or moving it to another level changes these totals.
TEST(GmConsole, HelpListsTheCommandsOfTheLevel) {
  test::LangScope lang("en");
  // Counts commands by their bold tag followed directly by a slash, so the heading lines do not
  // count. Searching on from at + 1 keeps the same match from being found twice.
  const auto count_lines = [](const std::string& text) {
    int n = 0;
    for (std::size_t at = text.find("[b]/"); at != std::string::npos; at = text.find("[b]/", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count_lines(gm_help_text(1, false)), 9);
  EXPECT_EQ(count_lines(gm_help_text(2, false)), 19);
  EXPECT_EQ(count_lines(gm_help_text(3, false)), 22);
  const std::string english = render::strip_markup(gm_help_text(1, false));
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // test: the result is 0 or npos.
  EXPECT_EQ(english.rfind("Your GM level: 1\nAnnouncement: type a plain line in the Notice tab.\n\n/mute <id> <hours>\n", 0), 0u);
  EXPECT_EQ(english.find("ปิดเสียง"), std::string::npos);
  const std::string thai = render::strip_markup(gm_help_text(1, true));
  EXPECT_NE(thai.find("/mute <id> <hours>  ปิดเสียงผู้เล่น (ชั่วโมง)"), std::string::npos);
  // Ban belongs to level 2, so the level filter has to hold in the Thai text too.
  EXPECT_EQ(thai.find("/ban"), std::string::npos);
}

// Every value the server sends into a window is shown, never read as markup.
TEST(GmConsole, WindowsEscapeEveryServerValue) {
  test::LangScope lang("en");
  // Holds a complete name link, a colour tag, 10240 opening brackets and two closing ones, so
  // tags, long input and unbalanced brackets are tried in one value.
  const std::string hostile = "[url=p:1:x]a[/url][color=red]" + std::string(10 * 1024, '[') + "]]";
  json row = json::object();
  // One row carries the fields of all eight windows, so the same data can be given to each of
  // them. A new window field needs its key added here, or its escaping goes untested.
  for (const char* key :
       {"name", "game_id", "level", "gm_level", "heroes", "gems", "rubies", "gold", "created", "last_sign_in",
        "muted_until", "banned_until", "ban_reason", "reports_against", "reports_made", "id", "reported_name",
        "reported", "kind", "text", "message_id", "reporter", "score", "hard", "soft", "runs24", "claimed", "power",
        "stage", "reason", "turns", "damage", "seconds", "gm", "action", "target", "detail", "word",
        "unbalanced_groups", "sales_today", "gems_burned_today", "active_listings", "enabled"}) {
    row[key] = hostile;
  }
  // These values switch on optional parts of the text, such as "cut to", "(whole)" and
  // "(refused)", so that the values printed there are covered as well.
  row["capped"] = true;
  row["whole"] = true;
  row["severity"] = "hard";
  // A time that cannot be read as one, to check that the fallback does not let its brackets
  // through.
  row["at"] = "[b]";
  const GmList lists[] = {GmList::Player, GmList::Reports, GmList::Suspects, GmList::Flags,
                          GmList::Log,    GmList::Words,   GmList::Names,    GmList::Market};
  for (GmList list : lists) {
    // Player and Market take a single object and the other six take an array. Two rows are passed
    // so that whatever joins them is checked too.
    const bool record = list == GmList::Player || list == GmList::Market;
    const auto w = gm_window(list, record ? row : json::array({row, row}), "[rb]12");
    ASSERT_TRUE(w) << int(list);
    // Stripping removes the window's own tags, so a bracket still standing would have come from a
    // server value.
    const std::string shown = render::strip_markup(w->text);
    EXPECT_EQ(shown.find_first_of("[]"), std::string::npos) << int(list);
    EXPECT_EQ(w->title.find_first_of("[]"), std::string::npos) << int(list);
    // The meta of a span is what a link carries. An empty one throughout shows that the hostile
    // link was not parsed as a link.
    for (const auto& span : render::parse_markup(w->text)) EXPECT_TRUE(span.style.meta.empty()) << int(list);
  }
}

TEST(GmConsole, WindowsShapesAndEmptyLists) {
  test::LangScope lang("en");
  // An answer of the wrong shape gives no window at all, which differs from the empty lists below:
  // those still open a window with a short text.
  EXPECT_FALSE(gm_window(GmList::Player, json::array()));
  EXPECT_FALSE(gm_window(GmList::Reports, json::object()));
  EXPECT_FALSE(gm_window(GmList::Market, nullptr));
  struct Empty {
    GmList list;
    const char* text;
  } empties[] = {{GmList::Reports, "No reports."},   {GmList::Suspects, "Nobody looks suspicious."},
                 {GmList::Flags, "No flags."},       {GmList::Log, "-"},
                 {GmList::Names, "None found."},     {GmList::Words, ""}};
  for (const auto& e : empties) EXPECT_EQ(gm_window(e.list, json::array())->text, e.text);

  // Most fields are left out on purpose to pin the defaults: level 1, counts 0, and a dash for
  // heroes and times. An explicit null reads like an absent time.
  const auto player = gm_window(GmList::Player, {{"name", "Ann"}, {"game_id", 12}, {"created", "2026-03-04T05:06:07Z"},
                                                 {"banned_until", nullptr}, {"gems", 1200}});
  EXPECT_EQ(player->title, "Ann  (12)");
  // ISO text is cut to the minute without a zone shift, so 05:06:07Z shows as 05:06, unlike the
  // epoch seconds further down, which move to Thai time. The space after the dash of "Banned
  // until" is part of the expected text.
  EXPECT_EQ(render::strip_markup(player->text),
            "Lv 1    GM 0    Heroes -\nDiamonds 1200    Rubies 0    Gold 0\nCreated: 2026-03-04 05:06\n"
            "Last sign-in: -\nMuted until: -\nBanned until: - \nReports against: 0    Reports made: 0");

  // 2026-01-01 00:00 UTC is 07:00 in Thai time.
  const json flag = {{"at", 1767225600}, {"stage", "2-4"}, {"reason", "fast"}, {"severity", "hard"}, {"turns", 3}};
  // Hard severity adds "(refused)", and the absent damage and seconds show as dashes, not as 0.
  EXPECT_EQ(render::strip_markup(gm_window(GmList::Flags, json::array({flag}), "12")->text),
            "2026-01-01 07:00  2-4  fast (refused)\n    turns 3  damage -  time -s");
  EXPECT_EQ(gm_window(GmList::Flags, json::array(), "12")->title, "Flags 12");
  // The time comes as digits in text and must read like the number. The log line drops the year,
  // and the null target leaves its place empty, hence four spaces between "ban" and "24h".
  const json log = {{"at", "1767225600"}, {"gm", 3}, {"action", "ban"}, {"target", nullptr}, {"detail", "24h"}};
  EXPECT_EQ(render::strip_markup(gm_window(GmList::Log, json::array({log}))->text), "01-01 07:00  GM 3  ban    24h");
  const auto words = gm_window(GmList::Words, json::array({{{"word", "darn"}, {"whole", true}}, {{"word", "heck"}}}));
  EXPECT_EQ(words->title, "Blocked words (2)");
  EXPECT_EQ(render::strip_markup(words->text), "darn (whole)  heck");
  const json report = {{"id", 5}, {"reported_name", "Bob"}, {"reported", 7}, {"kind", "chat"}, {"text", "hey"},
                       {"message_id", 99}, {"reporter", 8}};
  EXPECT_EQ(render::strip_markup(gm_window(GmList::Reports, json::array({report}))->text),
            "#5  Bob (7)  chat\n    \"hey\"  msg 99  by 8");
  // With capped set, the claimed value comes first and the power it was reduced to second: 9000
  // cut to 5000.
  const json suspect = {{"name", "Cy"}, {"game_id", 4}, {"level", 30}, {"score", 88}, {"hard", 2}, {"soft", 1},
                        {"runs24", 40}, {"capped", true}, {"claimed", 9000}, {"power", 5000}};
  EXPECT_EQ(render::strip_markup(gm_window(GmList::Suspects, json::array({suspect}))->text),
            "Cy (4)  Lv30  score 88\n    hard 2  soft 1  clears 24h 40  power 9000 cut to 5000");
}

}  // namespace
