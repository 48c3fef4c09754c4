/*
 * Turns a GM's typed line into a GmPlan, and a server reply into the marked-up text of a result
 * window; it sends nothing itself and keeps no state between calls. gm_parse finds the command in
 * GM_COMMANDS, checks the level, and lets plan_of check the arguments and build the procedure
 * call. For commands that return data the plan also names a GmList, which gm_window takes to
 * choose the layout. Text coming from the server is escaped before it is joined with markup.
 */
#include "screens/social/gm_console.hpp"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "screens/social/chat_lines.hpp"
#include "services/lang.hpp"

namespace torlune::screens::social {
namespace {

using services::Lang;
using backend::line_text::say;

constexpr const char* MUTED_BLUE = "#9fb4d8";
constexpr const char* SCORE_ORANGE = "#ffb36b";
constexpr const char* REFUSED_RED = "#ff8a7a";
// Seconds that Thai time, UTC+7, is ahead of UTC: 25200. Thailand has no daylight saving, so a
// constant is enough.
constexpr std::int64_t THAI_OFFSET = 7 * 3600;

// Splitting at single spaces gives empty strings for runs of spaces; dropping them makes "12   24"
// two arguments, not four.
std::vector<std::string> pieces(std::string_view text) {
  std::vector<std::string> out;
  for (std::string& p : core::split(core::trim(text), ' ')) {
    if (!p.empty()) out.push_back(std::move(p));
  }
  return out;
}

// Rebuilds free text such as a reason or a name with one space between words, whatever spacing was
// typed. A `from` past the end gives an empty string.
std::string joined(const std::vector<std::string>& parts, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < parts.size(); ++i) {
    if (i > from) out += ' ';
    out += parts[i];
  }
  return out;
}

// A whole number that also fits the wire's 64 bits.
std::optional<std::int64_t> whole_of(std::string_view s) {
  if (!is_whole_number(s)) return std::nullopt;
  // std::from_chars accepts a leading minus but not a plus, so "+5" must lose its sign first. The
  // check above guarantees at least one digit, so front() is valid.
  if (s.front() == '+') s.remove_prefix(1);
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Twenty nines pass the digit check but overflow 64 bits; from_chars then reports an error and
  // the argument is refused rather than clipped.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// The is_number check comes first because strtod alone would also take "inf", "nan", hex forms and
// a number followed by other text.
std::optional<double> number_of(const std::string& s) {
  if (!is_number(s)) return std::nullopt;
  return std::strtod(s.c_str(), nullptr);
}

// A plan that carries only a message for the GM; its kind stays at the default of GmPlan.
GmPlan note(std::string text) {
  GmPlan p;
  p.note = std::move(text);
  return p;
}

// Without a text of its own, a command reports the general "Done." on success.
GmPlan call(std::string procedure, json args, std::string success = {}) {
  GmPlan p;
  p.kind = GmPlan::Kind::Call;
  p.procedure = std::move(procedure);
  p.args = std::move(args);
  p.success = success.empty() ? Lang::t("Done.", "เรียบร้อย") : std::move(success);
  return p;
}

// Still a Call plan, but the success text is cleared and `list` tells which result window the
// reply belongs to.
GmPlan listing(std::string procedure, json args, GmList list, std::string arg = {}) {
  GmPlan p = call(std::move(procedure), std::move(args));
  p.success.clear();
  p.list = list;
  p.list_arg = std::move(arg);
  return p;
}

// The count is optional and never causes a refusal: "/reports" and "/reports abc" both ask for 20.
std::int64_t count_or(const std::vector<std::string>& a, std::size_t at, std::int64_t def) {
  if (a.size() > at) {
    if (auto n = whole_of(a[at])) return *n;
  }
  return def;
}

// ---- the rule of each command; nullopt: the arguments do not fit ------------------------------

std::optional<GmPlan> plan_of(std::string_view word, const std::vector<std::string>& a, std::string_view rest) {
  // Parses the first argument again on each use. Every dereference below must come after a check
  // that it holds a value.
  auto id0 = [&]() { return a.empty() ? std::nullopt : whole_of(a[0]); };
  // Exactly one argument is allowed, so "/kick 12 34" is refused and the GM sees the usage line.
  const auto one_id = [&](const char* procedure, const char* key) -> std::optional<GmPlan> {
    if (a.size() != 1 || !id0()) return std::nullopt;
    return call(procedure, {{key, *id0()}});
  };
  const auto two_wholes = [&](const char* procedure, const char* second) -> std::optional<GmPlan> {
    if (a.size() != 2 || !id0() || !whole_of(a[1])) return std::nullopt;
    return call(procedure, {{"p_game_id", *id0()}, {second, *whole_of(a[1])}});
  };
  if (word == "mute") {
    if (a.size() != 2 || !id0() || !number_of(a[1])) return std::nullopt;
    return call("gm_mute", {{"p_game_id", *id0()}, {"p_hours", *number_of(a[1])}});
  }
  // Unmuting has no procedure of its own: it is a mute of 0 hours.
  if (word == "unmute") {
    if (a.size() != 1 || !id0()) return std::nullopt;
    return call("gm_mute", {{"p_game_id", *id0()}, {"p_hours", 0.0}});
  }
  if (word == "kick") return one_id("gm_kick", "p_game_id");
  if (word == "info") {
    if (a.size() != 1 || !id0()) return std::nullopt;
    return listing("gm_info", {{"p_game_id", *id0()}}, GmList::Player);
  }
  if (word == "reports") return listing("gm_reports", {{"p_limit", count_or(a, 0, 20)}}, GmList::Reports);
  if (word == "closereport") return one_id("gm_report_done", "p_id");
  if (word == "delmsg") return one_id("gm_delete_message", "p_id");
  if (word == "suspects") return listing("gm_suspects", {{"p_limit", count_or(a, 0, 15)}}, GmList::Suspects);
  if (word == "flags") {
    // Only the id is required. It is also kept as typed in list_arg, since the reply is a bare
    // list and the window title needs the id.
    if (!id0()) return std::nullopt;
    return listing("gm_flags", {{"p_game_id", *id0()}, {"p_limit", count_or(a, 1, 10)}}, GmList::Flags, a[0]);
  }
  if (word == "ban") {
    // Everything after the hours is the reason: "/ban 12 24 spam links" gives 24 hours and "spam
    // links", while "/ban 12 0" sends an empty reason.
    if (a.size() < 2 || !id0() || !number_of(a[1])) return std::nullopt;
    return call("gm_ban", {{"p_game_id", *id0()}, {"p_hours", *number_of(a[1])}, {"p_reason", joined(a, 2)}});
  }
  if (word == "unban") return one_id("gm_unban", "p_game_id");
  if (word == "rename") {
    if (a.size() < 2 || !id0()) return std::nullopt;
    return call("gm_rename", {{"p_game_id", *id0()}, {"p_name", joined(a, 1)}});
  }
  if (word == "mail") {
    // Works on the raw `rest`, not on the split arguments, because the bar may touch its
    // neighbours and the body must keep its inner spacing. Only the first bar separates; later
    // ones belong to the body.
    const std::size_t bar = rest.find('|');
    // For "all 10 0 500 Big thanks | See you" the head is all, 10, 0, 500, Big, thanks; the title
    // becomes "Big thanks" and the body "See you". Without a bar, substr takes the whole text and
    // the body is empty.
    const std::vector<std::string> head = pieces(rest.substr(0, bar));
    const std::string body = bar == std::string_view::npos ? std::string() : core::trim(rest.substr(bar + 1));
    // Target, three amounts and at least one title word.
    if (head.size() < 5) return std::nullopt;
    const bool all = core::to_lower_ascii(head[0]) == "all";
    const auto gems = whole_of(head[1]), rubies = whole_of(head[2]), gold = whole_of(head[3]);
    if ((!all && !whole_of(head[0])) || !gems || !rubies || !gold) return std::nullopt;
    return call("gm_mail",
                {{"p_target", head[0]}, {"p_title", joined(head, 4)}, {"p_body", body}, {"p_gems", *gems},
                 {"p_rubies", *rubies}, {"p_gold", *gold}},
                Lang::t("Mail sent.", "ส่งเมลแล้ว"));
  }
  if (word == "code") {
    if (a.size() != 6) return std::nullopt;
    std::int64_t n[5];
    // Argument 0 is the code itself, so the numbers start at 1: "GIFT 10 0 500 1 7" fills n with
    // 10, 0, 500, 1, 7 in the order of the keys below. One bad number refuses the whole command.
    for (int i = 0; i < 5; ++i) {
      auto v = whole_of(a[static_cast<std::size_t>(i) + 1]);
      if (!v) return std::nullopt;
      n[i] = *v;
    }
    return call("gm_create_code",
                {{"p_code", a[0]}, {"p_gems", n[0]}, {"p_rubies", n[1]}, {"p_gold", n[2]}, {"p_max_uses", n[3]},
                 {"p_days", n[4]}},
                Lang::t("Code saved.", "บันทึกโค้ดแล้ว"));
  }
  if (word == "market") {
    // The empty check matters because a bare "/market" has no a[0]; the empty word matches no
    // branch and ends in the usage line.
    const std::string sub = a.empty() ? std::string() : core::to_lower_ascii(a[0]);
    if (sub == "on" || sub == "off") {
      return call("gm_market_switch", {{"p_on", sub == "on"}}, sub == "on" ? "Market is ON." : "Market is OFF.");
    }
    if (sub == "check") return listing("gm_market_check", json::object(), GmList::Market);
    if (sub == "freeze") {
      if (a.size() < 2 || !whole_of(a[1])) return std::nullopt;
      // Hours are optional here, unlike in mute and ban: a missing or non-numeric value is sent as
      // 0.
      const double hours = a.size() > 2 && number_of(a[2]) ? *number_of(a[2]) : 0.0;
      return call("gm_market_freeze", {{"p_game_id", *whole_of(a[1])}, {"p_hours", hours}, {"p_reason", "gm"}},
                  backend::line_text::fill("Market frozen for %s (listings pulled).", {a[1]}));
    }
    if (sub == "unfreeze") {
      if (a.size() < 2 || !whole_of(a[1])) return std::nullopt;
      return call("gm_market_unfreeze", {{"p_game_id", *whole_of(a[1])}},
                  backend::line_text::fill("Market unfrozen for %s.", {a[1]}));
    }
    if (sub == "undo") {
      if (a.size() < 2) return std::nullopt;
      // The sale id is passed on as text, with no check that it is a number.
      return call("gm_market_undo", {{"p_sale", a[1]}}, "Sale undone.");
    }
    return std::nullopt;
  }
  if (word == "maint") {
    const std::string sub = a.empty() ? std::string() : core::to_lower_ascii(a[0]);
    if (sub != "on" && sub != "off") return std::nullopt;
    const bool on = sub == "on";
    // The message is whatever follows on or off, and is empty when nothing does.
    return call("gm_maintenance", {{"p_on", on}, {"p_message", joined(a, 1)}},
                on ? Lang::t("Maintenance is ON.", "เปิดโหมดปิดปรับปรุงแล้ว")
                   : Lang::t("Maintenance is OFF.", "ปิดโหมดปิดปรับปรุงแล้ว"));
  }
  if (word == "log") return listing("gm_log_list", {{"p_limit", count_or(a, 0, 20)}}, GmList::Log);
  if (word == "badword") {
    const std::string sub = a.empty() ? std::string() : core::to_lower_ascii(a[0]);
    if (sub == "list") return listing("gm_badword", {{"p_action", "list"}}, GmList::Words);
    // A blocked word is a single argument; only a third argument equal to "whole", in any letter
    // case, sets the flag.
    if ((sub == "add" || sub == "remove") && a.size() >= 2) {
      const bool whole_word = a.size() >= 3 && core::to_lower_ascii(a[2]) == "whole";
      return call("gm_badword", {{"p_action", sub}, {"p_word", a[1]}, {"p_whole", whole_word}});
    }
    return std::nullopt;
  }
  if (word == "badnames") return listing("gm_bad_names", json::object(), GmList::Names);
  if (word == "give") {
    if (a.size() != 3 || !id0() || !whole_of(a[2])) return std::nullopt;
    // The currency name is only lower-cased; whether it is a known kind is not checked here.
    return call("gm_give", {{"p_game_id", *id0()}, {"p_kind", core::to_lower_ascii(a[1])}, {"p_amount", *whole_of(a[2])}});
  }
  if (word == "setlevel") return two_wholes("gm_set_level", "p_level");
  if (word == "setgm") return two_wholes("gm_set_gm", "p_level");
  return std::nullopt;
}

// ---- result windows ---------------------------------------------------------------------------

// A field shown as text, cleaned: every value from the server passes here.
std::string field(const json& row, std::string_view key, std::string_view missing = {}) {
  // A row that is not an object, an absent key and a null all give the same fallback, which is
  // escaped too.
  if (!row.is_object()) return escape_text(missing);
  auto it = row.find(key);
  if (it == row.end() || it->is_null()) return escape_text(missing);
  return escape_text(core::to_text(*it));
}

// Adds markup without escaping, so `inner` must already have been through field or escape_text, or
// be fixed text.
std::string colored(std::string_view hex, const std::string& inner) {
  return "[color=" + std::string(hex) + "]" + inner + "[/color]";
}

// The server's timestamp text as "YYYY-MM-DD HH:MM", or "-".
std::string stamp(const json& row, std::string_view key) {
  std::string t = row.is_object() ? core::text(row, key) : std::string();
  if (t.empty()) return "-";
  // Sixteen characters cover the date, the separator and HH:MM; seconds and any zone suffix fall
  // away. No zone shift is made, unlike in thai_time.
  t = core::utf8_left(t, 16);
  for (char& c : t) {
    if (c == 'T') c = ' ';
  }
  return escape_text(t);
}

// Unix seconds shown in Thai time, in the given strftime form; "-" when no number.
std::string thai_time(const json& row, std::string_view key, const char* form) {
  const json* v = nullptr;
  if (row.is_object()) {
    auto it = row.find(key);
    if (it != row.end()) v = &*it;
  }
  // A missing key and a value that does not parse as a whole number both end in "-".
  const auto seconds = v ? backend::line_text::parse_whole(*v) : std::nullopt;
  if (!seconds) return "-";
  // The offset is added first and the sum is then broken down as UTC, so the result does not
  // depend on the machine's own time zone. Second 0 shows as 07:00.
  const std::time_t t = static_cast<std::time_t>(*seconds + THAI_OFFSET);
  std::tm parts{};
#ifdef _WIN32
  // The two platform variants take their arguments in opposite order.
  gmtime_s(&parts, &t);
#else
  gmtime_r(&t, &parts);
#endif
  // The forms passed in this file give 16 and 11 characters for four-digit years; a longer form
  // must still fit in 32 with its terminator.
  char buf[32];
  std::strftime(buf, sizeof buf, form, &parts);
  return buf;
}

// `empty` is plain text and is escaped here, whereas the row functions return finished markup.
// They are passed as plain function pointers, so they cannot capture anything.
std::string rows_of(const json& list, std::string (*row_text)(const json&), std::string empty) {
  std::string out;
  for (const json& row : list) {
    if (!out.empty()) out += '\n';
    out += row_text(row);
  }
  return out.empty() ? escape_text(empty) : out;
}

// One report takes two lines; the four-space indent marks the second as part of the same entry.
std::string report_row(const json& r) {
  return "#" + field(r, "id", "0") + "  [b]" + field(r, "reported_name", "?") + "[/b] (" + field(r, "reported", "?") +
         ")  " + colored(MUTED_BLUE, field(r, "kind")) + "\n    \"" + field(r, "text") + "\"  msg " +
         field(r, "message_id", "-") + "  by " + field(r, "reporter", "?");
}

std::string suspect_row(const json& r) {
  std::string out = "[b]" + field(r, "name", "?") + "[/b] (" + field(r, "game_id", "0") + ")  Lv" +
                    field(r, "level", "1") + "  score " + colored(SCORE_ORANGE, field(r, "score")) + "\n    hard " +
                    field(r, "hard") + "  soft " + field(r, "soft") + "  clears 24h " + field(r, "runs24");
  // Shown only for capped rows: a claimed 900 with a power of 700 reads "power 900 cut to 700".
  if (core::flag(r, "capped")) out += "  power " + field(r, "claimed") + " cut to " + field(r, "power");
  return out;
}

std::string flag_row(const json& r) {
  std::string out = thai_time(r, "at", "%Y-%m-%d %H:%M") + "  [b]" + field(r, "stage", "?") + "[/b]  " +
                    field(r, "reason");
  // Only the severity "hard" is marked as refused; other severities show the reason alone.
  if (core::text_is(r, "severity", "hard")) out += " " + colored(REFUSED_RED, "(refused)");
  out += "\n    turns " + field(r, "turns", "-") + "  damage " + field(r, "damage", "-") + "  time " +
         field(r, "seconds", "-") + "s";
  return out;
}

std::string log_row(const json& r) {
  // The year is left out here, unlike in flag_row.
  return thai_time(r, "at", "%m-%d %H:%M") + "  GM " + field(r, "gm", "?") + "  [b]" + field(r, "action") + "[/b]  " +
         field(r, "target") + "  " + field(r, "detail");
}

std::string name_row(const json& r) {
  return field(r, "name") + "   " + colored(MUTED_BLUE, "ID " + field(r, "game_id", "?"));
}

}  // namespace

// Drives lookup, level check, usage line and help. Words must be lower case, because gm_parse
// lowers the typed word before comparing. An entry also needs a branch in plan_of, or the command
// would only ever answer with its usage. The array size has to match the number of entries, and
// help lists them in this order.
const std::array<GmCommand, 22> GM_COMMANDS{{
    {"mute", 1, "/mute <id> <hours>", "ปิดเสียงผู้เล่น (ชั่วโมง)"},
    {"unmute", 1, "/unmute <id>", "ปลดการปิดเสียง"},
    {"kick", 1, "/kick <id>", "เชิญออกจากเกม"},
    {"info", 1, "/info <id>", "ดูข้อมูลผู้เล่น"},
    {"reports", 1, "/reports [count]", "ดูรายงานล่าสุด"},
    {"closereport", 1, "/closereport <report id>", "ปิดรายงาน"},
    {"delmsg", 1, "/delmsg <message id>", "ลบข้อความแชท (เลข # หน้าข้อความ)"},
    {"suspects", 1, "/suspects [count]", "ดูรายชื่อบัญชีน่าสงสัย (คะแนนจากบันทึกการต่อสู้และพลัง)"},
    {"flags", 1, "/flags <id> [count]", "ดูการต่อสู้ที่ถูกติดธงของผู้เล่น"},
    {"ban", 2, "/ban <id> <hours|0=forever> [reason]", "แบนบัญชี"},
    {"unban", 2, "/unban <id>", "ปลดแบน"},
    {"rename", 2, "/rename <id> <new name>", "บังคับเปลี่ยนชื่อ"},
    {"mail", 2, "/mail <id|all> <gems> <rubies> <gold> <title> | <body>", "ส่งเมลพร้อมรางวัล"},
    {"code", 2, "/code <CODE> <gems> <rubies> <gold> <max uses|0> <days|0>", "สร้างโค้ดรางวัล"},
    {"market", 2, "/market on | off | check | freeze <id> [hours] | unfreeze <id> | undo <sale id>",
     "ตลาด: เปิด/ปิด ตรวจสมุดบัญชี แช่แข็งบัญชี ย้อนธุรกรรม (undo เฉพาะ Admin)"},
    {"maint", 2, "/maint on <message> | /maint off", "เปิด/ปิดโหมดปิดปรับปรุง"},
    {"log", 2, "/log [count]", "ดูบันทึกการใช้คำสั่ง GM"},
    {"badword", 2, "/badword add <word> [whole] | remove <word> | list", "จัดการรายการคำต้องห้าม (whole = ต้องเป็นคำเดี่ยว)"},
    {"badnames", 2, "/badnames", "ดูชื่อผู้เล่นที่เข้าข่ายคำต้องห้าม"},
    {"give", 3, "/give <id> <gems|rubies|gold> <amount>", "แจกสกุลเงิน (ทดสอบ)"},
    {"setlevel", 3, "/setlevel <id> <level>", "ตั้งเลเวลบัญชี (ทดสอบ)"},
    {"setgm", 3, "/setgm <id> <0-3>", "ตั้งระดับ GM"},
}};

// The pointer refers into the constant table, so callers need not free it; null means there is no
// such command. "help" is not in the table.
const GmCommand* gm_command(std::string_view word) {
  for (const GmCommand& c : GM_COMMANDS) {
    if (word == c.word) return &c;
  }
  return nullptr;
}

// Checks form only, not size: one optional sign, then at least one digit. The range is tested in
// whole_of.
bool is_whole_number(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Accepts an optional sign, digits with at most one point, and an optional exponent. For "1.5e-3"
// the loop stops at the e with two digits counted, and "-3" is then checked as the exponent.
bool is_number(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  std::size_t i = 0, digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // Counting digits, not characters, refuses "", "-" and "." but allows ".5" and "5.".
  if (digits == 0) return false;
  if (i == s.size()) return true;
  if (s[i] != 'e' && s[i] != 'E') return false;
  std::string_view exp = s.substr(i + 1);
  if (!exp.empty() && (exp.front() == '+' || exp.front() == '-')) exp.remove_prefix(1);
  // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
  if (exp.empty()) return false;
  for (char c : exp) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

GmPlan gm_parse(std::string_view text, int gm_level) {
  // Empty text also takes this path; testing empty() first keeps front() from reading an empty
  // view. The text goes out untrimmed.
  if (text.empty() || text.front() != '/') {
    GmPlan p = call("gm_announce", {{"p_text", std::string(text)}}, Lang::t("Notice sent.", "ส่งประกาศแล้ว"));
    // Built as an ordinary call, then relabelled so the caller can tell an announcement from a
    // command.
    p.kind = GmPlan::Kind::Notice;
    return p;
  }
  // Trimming after the slash makes "/ mute 5 1" work like "/mute 5 1". A lone "/" leaves an empty
  // word, which is reported as unknown.
  const std::string after = core::trim(text.substr(1));
  const std::size_t space = after.find(' ');
  const std::string word = core::to_lower_ascii(after.substr(0, space));
  // `rest` is a view into `after`, so it must not leave this function; plan_of copies what it
  // keeps. With no space found, substr above takes the whole text as the word and `rest` is empty.
  const std::string_view rest = space == std::string::npos ? std::string_view() : std::string_view(after).substr(space + 1);
  // Answered before the table lookup, so it works at any GM level.
  if (word == "help") {
    GmPlan p;
    p.kind = GmPlan::Kind::Help;
    return p;
  }
  const GmCommand* command = gm_command(word);
  if (!command) return note(Lang::t("Unknown command. Try /help", "ไม่รู้จักคำสั่งนี้ ลอง /help"));
  // Comes before the arguments are looked at, so a GM below the level learns that rather than the
  // usage.
  if (gm_level < command->level) {
    return note(say("This command needs GM level %d.", "คำสั่งนี้ต้องใช้ GM เลเวล %d", {std::to_string(command->level)}));
  }
  // `rest` is passed both split and raw because mail needs the raw form to find its bar.
  if (auto plan = plan_of(word, pieces(rest), rest)) return *plan;
  return note(say("Use: %s", "วิธีใช้: %s", {command->usage}));
}

std::string gm_help_text(int gm_level, bool thai) {
  std::string out = escape_text(say("Your GM level: %d", "ระดับ GM ของคุณ: %d", {std::to_string(gm_level)})) + "\n" +
                    escape_text(Lang::t("Announcement: type a plain line in the Notice tab.",
                                        "ประกาศ: พิมพ์ข้อความธรรมดาในแท็บประกาศ")) +
                    "\n";
  for (const GmCommand& c : GM_COMMANDS) {
    // Commands above the GM's own level are left out, using the same limit that gm_parse enforces.
    if (c.level > gm_level) continue;
    // Usage texts contain square brackets such as [count], which would otherwise mix with the
    // markup tags around them.
    out += "\n[b]" + escape_text(c.usage) + "[/b]";
    if (thai) out += "  " + colored(MUTED_BLUE, escape_text(c.thai));
  }
  return out;
}

std::optional<GmWindowText> gm_window(GmList list, const json& data, std::string_view arg) {
  // Two windows show a single record and expect an object; the rest expect an array. A reply of
  // the wrong shape gives nullopt, so the branches below can rely on the shape.
  const bool record = list == GmList::Player || list == GmList::Market;
  if (record ? !data.is_object() : !data.is_array()) return std::nullopt;
  GmWindowText w;
  switch (list) {
    case GmList::Player: {
      const json& d = data;
      w.title = field(d, "name", "?") + "  (" + field(d, "game_id", "0") + ")";
      // Missing counts fall back to "0" or "-", so a partial record still fills the window; the
      // date lines show "-" through stamp.
      w.text = "Lv " + field(d, "level", "1") + "    GM " + field(d, "gm_level", "0") + "    Heroes " +
               field(d, "heroes", "-") + "\nDiamonds " + field(d, "gems", "0") + "    Rubies " + field(d, "rubies", "0") +
               "    Gold " + field(d, "gold", "0") + "\nCreated: " + stamp(d, "created") +
               "\nLast sign-in: " + stamp(d, "last_sign_in") + "\nMuted until: " + stamp(d, "muted_until") +
               "\nBanned until: " + stamp(d, "banned_until") + " " + field(d, "ban_reason") +
               "\nReports against: " + field(d, "reports_against", "0") + "    Reports made: " +
               field(d, "reports_made", "0");
      break;
    }
    case GmList::Reports:
      w.title = Lang::t("Reports", "รายงาน");
      w.text = rows_of(data, report_row, Lang::t("No reports.", "ไม่มีรายงาน"));
      break;
    case GmList::Suspects:
      w.title = Lang::t("Suspects", "บัญชีน่าสงสัย");
      w.text = rows_of(data, suspect_row, Lang::t("Nobody looks suspicious.", "ไม่มีใครน่าสงสัย"));
      break;
    case GmList::Flags:
      // `arg` is the player id the GM typed, as kept in the plan's list_arg.
      w.title = Lang::t("Flags", "ธง") + " " + escape_text(arg);
      w.text = rows_of(data, flag_row, Lang::t("No flags.", "ไม่มีธง"));
      break;
    case GmList::Log:
      w.title = Lang::t("GM log (Thai time)", "บันทึก GM (เวลาไทย)");
      w.text = rows_of(data, log_row, "-");
      break;
    case GmList::Words: {
      w.title = say("Blocked words (%d)", "คำต้องห้าม (%d)", {std::to_string(data.size())});
      // Words run on in one line, two spaces apart, instead of one per row as rows_of would lay
      // them out. An empty list leaves the text empty, with only the (0) in the title.
      std::string line;
      for (const json& row : data) {
        if (!line.empty()) line += "  ";
        line += field(row, "word");
        if (core::flag(row, "whole")) line += " [i](whole)[/i]";
      }
      w.text = line;
      break;
    }
    case GmList::Names:
      w.title = Lang::t("Names with blocked words", "ชื่อที่มีคำต้องห้าม");
      w.text = rows_of(data, name_row, Lang::t("None found.", "ไม่พบ"));
      break;
    case GmList::Market:
      w.title = "Market check";
      // "?" marks a figure absent from the reply, so it cannot be mistaken for a real zero.
      w.text = "Unbalanced ledger groups: " + field(data, "unbalanced_groups", "?") + "\nSales today: " +
               field(data, "sales_today", "?") + "\nDiamonds burned today: " + field(data, "gems_burned_today", "?") +
               "\nActive listings: " + field(data, "active_listings", "?") + "\nMarket enabled: " +
               field(data, "enabled", "?");
      break;
    // A plan without a result window has nothing to lay out.
    case GmList::None:
      return std::nullopt;
  }
  return w;
}

}  // namespace torlune::screens::social
