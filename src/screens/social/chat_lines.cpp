/*
 * Turns chat messages, held as JSON objects, into lines of rich-text markup and decides what the
 * chat panel may show, store and send. Raw message text is stored uncleaned in ChatStore and is
 * escaped only when chat_line builds the markup, so the two steps must stay paired. The store's
 * add and poll return an Outcome that tells the panel what to redraw or mark, both judged against
 * the shared `current` channel and `level`. The input rules, error texts and whisper-partner
 * functions keep no state of their own; partners go to a config file with one section per player
 * id.
 */
#include "screens/social/chat_lines.hpp"

#include <algorithm>
#include <ctime>

#include "backend/line_text.hpp"
#include "core/config_file.hpp"
#include "core/text_util.hpp"
#include "core/user_dir.hpp"
#include "render/text/markup.hpp"
#include "services/lang.hpp"

namespace torlune::screens::social {
namespace {

using services::Lang;
using backend::line_text::KeyText;

// Each row is the server's wording, then the English and Thai text shown for it. The first row
// spells out level 5 in both languages, so it must be edited by hand when MIN_LEVEL changes.
const KeyText SEND_ERRORS[] = {
    {"chat level", "Reach account level 5 to chat.", "ถึงเลเวลบัญชี 5 เพื่อแชท"},
    {"muted", "You are muted for now.", "คุณถูกปิดเสียงอยู่ในตอนนี้"},
    {"too fast", "Slow down a little.", "ช้าลงหน่อยนะ"},
    {"blocked word", "That message has a blocked word.", "ข้อความนี้มีคำต้องห้าม"},
    {"not enough gems", "Not enough diamonds to shout.", "เพชรไม่พอสำหรับตะโกน"},
    {"player not found", "Player not found.", "ไม่พบผู้เล่น"},
    {"message too long", "Message is too long.", "ข้อความยาวเกินไป"},
    {"empty message", "Type something first.", "พิมพ์ข้อความก่อน"},
    {"cannot whisper", "This player is not taking whispers.", "ผู้เล่นนี้ไม่รับกระซิบ"},
    {"not in party", "You are not in a party.", "คุณไม่ได้อยู่ในปาร์ตี้"},
    {"not in guild", "You are not in a guild.", "คุณไม่ได้อยู่ในกิลด์"},
};

// Hex strings, not Color values, because colored() pastes them straight into the tag.
constexpr const char* HINT_BLUE = "#9fb4d8";
constexpr const char* CLOCK_GREEN = "#6f8f78";
constexpr const char* NUMBER_GREY = "#6f7fa0";

// Neither argument is escaped here. `inner` must be either markup built in this code or text
// already passed through escape_text; escaping the result instead would turn the tags' own
// brackets into full-width characters.
std::string colored(std::string_view hex, std::string_view inner) {
  std::string out = "[color=";
  out += hex;
  out += ']';
  out += inner;
  out += "[/color]";
  return out;
}

std::string hex_of(engine::Color c) { return render::color_hex(c); }

// The "?" gives a nameless message something visible, and something to click where the name is a
// link.
std::string shown_name(const json& message, std::string_view key) {
  const std::string name = core::text(message, key);
  return name.empty() ? std::string("?") : escape_text(name);
}

// The name travels twice: stripped in the meta, escaped in `inner`. With id 42 and the name
// "A[x]:y" the meta is "p:42:Axy", while the player still sees all the characters, the brackets
// full-width. parse_name_link is the reverse, so the "p:" prefix and the order of the parts must
// change in both.
std::string link(std::int64_t id, std::string_view name, std::string_view inner) {
  return "[url=p:" + std::to_string(id) + ":" + meta_name(name) + "]" + std::string(inner) + "[/url]";
}

}  // namespace

// General has to stay first, since channel_of falls back to row 0. The ids are also compared as
// literals in chat_line, group_hint and input_state, so renaming one here alone would silently
// switch off its special rules.
const std::array<ChatChannel, 7> CHANNELS{{
    {"general", "General", "ทั่วไป", {0.93f, 0.95f, 1.0f}},
    {"shout", "Shout", "ตะโกน", {1.0f, 0.4f, 0.36f}},
    {"announce", "Notice", "ประกาศ", {1.0f, 0.72f, 0.25f}},
    {"system", "System", "ระบบ", {0.55f, 0.92f, 0.88f}},
    {"whisper", "Whisper", "กระซิบ", {1.0f, 0.58f, 0.86f}},
    {"party", "Party", "ปาร์ตี้", {0.45f, 0.76f, 1.0f}},
    {"guild", "Guild", "กิลด์", {0.5f, 0.98f, 0.52f}},
}};

const ChatChannel& channel_of(std::string_view id) {
  for (const ChatChannel& c : CHANNELS) {
    if (id == c.id) return c;
  }
  return CHANNELS[0];
}

std::string tab_label(std::string_view id, bool unread, bool current) {
  const ChatChannel& c = channel_of(id);
  std::string label = Lang::t(c.en, c.th);
  if (unread && !current) label += " \u2022";
  return label;
}

std::string escape_text(std::string_view text) { return render::escape_markup_fullwidth(text); }

std::string meta_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c != ':' && c != '[' && c != ']') out += c;
  }
  return out;
}

// A result of 0 can also mean a missing or unreadable field, which is why is_blocked and
// remember_partner treat id 0 as nobody.
std::int64_t whole(const json& message, std::string_view key) {
  return backend::line_text::whole_field(message, key);
}

std::string local_clock(std::int64_t unix_seconds) {
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm parts{};
#ifdef _WIN32
  // The Windows call takes the result first and the time second, the reverse of localtime_r.
  localtime_s(&parts, &t);
#else
  localtime_r(&t, &parts);
#endif
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", parts.tm_hour, parts.tm_min);
  return buf;
}

std::string chat_line(const json& message, const LineContext& context) {
  const std::string channel = core::text(message, "channel");
  const ChatChannel& c = channel_of(channel);
  const std::string color = hex_of(c.color);
  const std::string body = escape_text(core::text(message, "body"));
  std::string out;
  if (context.gm) out = colored(NUMBER_GREY, "#" + std::to_string(whole(message, "id"))) + " ";
  if (channel == "system") {
    out += colored(CLOCK_GREEN, local_clock(whole(message, "at"))) + " " + colored(color, body);
  } else if (channel == "announce") {
    out += "[b]" + colored(color, shown_name(message, "name")) + "[/b] " + body;
  } else if (channel == "whisper") {
    // Without the own_id check, a whisper lacking a sender would read as 0, equal the unset own_id
    // of 0 and be shown as "To".
    const bool own = whole(message, "sender") == context.own_id && context.own_id != 0;
    const std::int64_t partner = whole(message, own ? "to" : "sender");
    const char* name_key = own ? "to_name" : "name";
    const std::string word = own ? Lang::t("To", "ถึง") : Lang::t("From", "จาก");
    out += colored(color, word + " " + link(partner, core::text(message, name_key), shown_name(message, name_key)) +
                              ": " + body);
  } else {
    std::int64_t level = whole(message, "level");
    // whole() gives 0 for an absent level, so the default of 1 needs its own test; a level sent as
    // 0 is still shown as Lv0.
    if (!core::has(message, "level")) level = 1;
    // Moves each colour part 15% of the way to white so the name stands out from the body: Party's
    // red of 0.45 becomes 0.45 + 0.55 * 0.15, about 0.53.
    const std::string name_color = hex_of(c.color.lerp(engine::Color::white(), 0.15f));
    out += colored(HINT_BLUE, "Lv" + std::to_string(level)) + " " +
           link(whole(message, "sender"), core::text(message, "name"),
                "[b]" + colored(name_color, shown_name(message, "name")) + "[/b]") +
           colored(color, ": " + body);
  }
  return out;
}

std::string group_hint(std::string_view channel, bool in_party, bool in_guild) {
  std::string text;
  if (channel == "party" && !in_party) {
    text = Lang::t("You are not in a party. Open Community > Party to create one or join a friend's.",
                   "คุณยังไม่ได้อยู่ในปาร์ตี้ เปิด ชุมชน > ปาร์ตี้ เพื่อสร้างหรือเข้าร่วมปาร์ตี้ของเพื่อน");
  } else if (channel == "guild" && !in_guild) {
    text = Lang::t("You are not in a guild. Open Community > Guild to find one or create your own.",
                   "คุณยังไม่ได้อยู่ในกิลด์ เปิด ชุมชน > กิลด์ เพื่อหากิลด์หรือสร้างกิลด์ของคุณเอง");
  }
  // Empty text is returned bare; wrapped in colour tags it would no longer be empty, and a caller
  // could not tell that there is no hint.
  return text.empty() ? text : colored(HINT_BLUE, escape_text(text));
}

NameLink parse_name_link(std::string_view meta) {
  const std::vector<std::string> pieces = core::split(meta, ':');
  if (pieces.size() < 3 || pieces[0] != "p") return {};
  // "p:42:Ann" yields id 42 and "Ann", while "p:x:Ann" fails here and gives the empty link with id
  // 0.
  const auto id = backend::line_text::parse_whole(json(pieces[1]));
  if (!id) return {};
  std::string name = pieces[2];
  // Names written by link() hold no colon; for any other meta the extra pieces are joined again,
  // so "p:42:a:b" gives "a:b".
  for (std::size_t i = 3; i < pieces.size(); ++i) name += ":" + pieces[i];
  return {*id, name};
}

// ---- the store ------------------------------------------------------------------------------

json& ChatStore::list(std::string_view channel) {
  // The reference stays valid while other channels are added, because std::map does not move its
  // elements.
  auto it = _lists.find(channel);
  if (it == _lists.end()) it = _lists.emplace(std::string(channel), json::array()).first;
  return it->second;
}

const json* ChatStore::find_list(std::string_view channel) const {
  auto it = _lists.find(channel);
  return it == _lists.end() ? nullptr : &it->second;
}

ChatStore::Outcome ChatStore::add(const json& message) {
  Outcome out;
  if (!message.is_object()) return out;
  const std::string channel = core::text(message, "channel");
  json& lines = list(channel);
  const std::int64_t id = whole(message, "id");
  // Deletions come before the duplicate check: they carry the id of a stored line and would
  // otherwise be dropped as repeats. Unread marks stay as they are.
  if (core::flag(message, "deleted")) {
    const auto before = lines.size();
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const json& m) { return whole(m, "id") == id; }),
                lines.end());
    out.stored = lines.size() != before;
    out.redraw = channel == current;
    return out;
  }
  // Ids must differ within a channel, including those of lines made locally. A message without an
  // id reads as 0, so a second one in the same channel is dropped.
  for (const json& m : lines) {
    if (whole(m, "id") == id) return out;
  }
  if (is_blocked(whole(message, "sender"))) return out;
  lines.push_back(message);
  while (lines.size() > MAX_KEEP) lines.erase(lines.begin());
  out.stored = true;
  if (channel == current) {
    out.redraw = true;
  } else {
    // Read before the mark is set, so only the first unread line asks for a new tab label; later
    // ones change nothing there.
    out.relabel = !unread(channel);
    _unread[channel] = true;
  }
  out.dot = level == 0;
  return out;
}

// Anything but an array empties the list. The 80-line trim belongs to add() and is not applied
// here.
void ChatStore::replace(std::string_view channel, const json& lines) {
  list(channel) = lines.is_array() ? lines : json::array();
}

ChatStore::Outcome ChatStore::poll(std::string_view channel, const json& lines) {
  Outcome out;
  const json fresh = lines.is_array() ? lines : json::array();
  json& stored = list(channel);
  const auto last_id = [](const json& l) { return l.empty() ? std::int64_t{0} : whole(l.back(), "id"); };
  const std::int64_t old_last = last_id(stored), new_last = last_id(fresh);
  if (new_last == old_last && fresh.size() == stored.size()) return out;
  stored = fresh;
  out.stored = true;
  if (channel == current) {
    // If the newest line was deleted, the last id goes down, say from 12 to 11: the list is
    // replaced, but nothing new arrived, so no mark or dot is set.
    out.redraw = true;
  } else if (new_last > old_last) {
    out.relabel = true;
    _unread[std::string(channel)] = true;
    out.dot = level == 0;
  }
  return out;
}

void ChatStore::select(std::string_view channel) {
  current = std::string(channel);
  _unread[current] = false;
}

bool ChatStore::unread(std::string_view channel) const {
  auto it = _unread.find(channel);
  return it != _unread.end() && it->second;
}

bool ChatStore::any_unread() const {
  // Selecting a channel leaves its entry in the map as false, so the values must be tested; a
  // non-empty map proves nothing.
  return std::any_of(_unread.begin(), _unread.end(), [](const auto& kv) { return kv.second; });
}

// Channel order outranks age: an older line in the first channel wins over a newer one in the
// second. The pointer leads into the stored list, so use it before that list is changed.
const json* ChatStore::last_of(std::int64_t sender, const std::vector<std::string>& channels) const {
  for (const std::string& channel : channels) {
    const json* lines = find_list(channel);
    if (!lines) continue;
    for (auto it = lines->rbegin(); it != lines->rend(); ++it) {
      if (it->is_object() && whole(*it, "sender") == sender) return &*it;
    }
  }
  return nullptr;
}

// ---- the input row --------------------------------------------------------------------------

InputState input_state(const InputFacts& f) {
  InputState s;
  s.notice_mode = f.tab == "announce" && f.gm;
  const bool no_party = f.tab == "party" && !f.in_party;
  const bool no_guild = f.tab == "guild" && !f.in_guild;
  s.read_only = (f.tab == "announce" && !s.notice_mode) || f.tab == "system" || no_party || no_guild;
  s.can_write = f.signed_in && f.level >= MIN_LEVEL;
  // A game master may type below MIN_LEVEL, though can_write stays false. Send ignores the level
  // altogether: a signed-in level 3 player on General has a locked field but an enabled button.
  s.editable = f.signed_in && !s.read_only && (s.can_write || f.gm);
  s.send_enabled = f.signed_in && !s.read_only;
  s.whisper_row = f.tab == "whisper";
  // The first match wins, so order matters. By the time plain read_only is tested, System and the
  // missing party or guild are handled, leaving only the announce tab of a player who is no game
  // master.
  if (!f.signed_in) {
    s.placeholder = Lang::t("Sign in to chat", "เข้าสู่ระบบเพื่อแชท");
  } else if (s.notice_mode) {
    s.placeholder = Lang::t("GM: type a notice, or /help for commands", "GM: พิมพ์ประกาศ หรือ /help เพื่อดูคำสั่ง");
  } else if (f.tab == "system") {
    s.placeholder = Lang::t("Messages from the game", "ข้อความจากเกม");
  } else if (no_party) {
    s.placeholder = Lang::t("Join a party to chat here (Community > Party)", "เข้าร่วมปาร์ตี้เพื่อแชทที่นี่ (ชุมชน > ปาร์ตี้)");
  } else if (no_guild) {
    s.placeholder = Lang::t("Join a guild to chat here (Community > Guild)", "เข้าร่วมกิลด์เพื่อแชทที่นี่ (ชุมชน > กิลด์)");
  } else if (s.read_only) {
    s.placeholder = Lang::t("Announcements only", "สำหรับประกาศเท่านั้น");
  } else if (!s.can_write) {
    s.placeholder = backend::line_text::say("Reach level %d to chat", "ถึงเลเวล %d เพื่อแชท", {std::to_string(MIN_LEVEL)});
  } else if (f.tab == "shout") {
    s.placeholder = backend::line_text::say("Shout to everyone (costs %d diamonds)", "ตะโกนถึงทุกคน (ใช้ %d เพชร)",
                                            {std::to_string(f.shout_cost)});
  } else {
    s.placeholder = Lang::t("Say something...", "พิมพ์อะไรสักอย่าง...");
  }
  return s;
}

std::string level_note(int level) {
  return backend::line_text::say("You need account level %d to chat in this channel. Your level: %d.",
                                 "ต้องมีเลเวลบัญชี %d เพื่อแชทในช่องนี้ เลเวลของคุณ: %d",
                                 {std::to_string(MIN_LEVEL), std::to_string(level)});
}

std::string server_message(const backend::RpcResult& result) {
  if (result.data.is_object()) {
    // The keys are tried in this order and the first non-empty text wins; a body that is no
    // object, or has none of them, falls through to result.error.
    for (const char* key : {"msg", "error_description", "message", "error"}) {
      const std::string text = core::text(result.data, key);
      if (!text.empty()) return text;
    }
  }
  return result.error;
}

std::string send_error_text(const backend::RpcResult& result) {
  return backend::line_text::table_text(server_message(result), SEND_ERRORS,
                                        Lang::t("Could not send.", "ส่งไม่สำเร็จ"));
}

// ---- whisper partners -----------------------------------------------------------------------

Partner whisper_partner(const json& message, std::int64_t own_id) {
  // As in chat_line, an own_id of 0 never counts as the sender.
  if (own_id != 0 && whole(message, "sender") == own_id) return {whole(message, "to"), core::text(message, "to_name")};
  return {whole(message, "sender"), core::text(message, "name")};
}

bool remember_partner(std::vector<Partner>& list, const Partner& partner) {
  if (partner.id == 0 || partner.name.empty()) return false;
  // Matching by id alone moves a known partner to the front and takes over a changed name: A, B, C
  // becomes C, A, B after a whisper with C. A sixteenth partner pushes out the one at the end.
  std::erase_if(list, [&](const Partner& p) { return p.id == partner.id; });
  list.insert(list.begin(), partner);
  if (list.size() > RECENT_MAX) list.resize(RECENT_MAX);
  return true;
}

namespace {
// Keyed by player id, so accounts sharing a device keep separate lists.
std::string recent_section(std::int64_t own_id) { return "me_" + std::to_string(own_id); }
}  // namespace

std::vector<Partner> load_partners(std::int64_t own_id) {
  std::vector<Partner> out;
  core::ConfigFile cfg;
  if (cfg.load(core::user_path(RECENT_FILE)) != core::ConfigFile::LoadResult::Ok) return out;
  const json stored = cfg.get_value(recent_section(own_id), "list", json::array());
  if (!stored.is_array()) return out;
  for (const json& row : stored) {
    const Partner p{whole(row, "id"), core::text(row, "name")};
    // Skips rows without an id or name and keeps the stored order, most recent first, up to
    // RECENT_MAX.
    if (p.id != 0 && !p.name.empty() && out.size() < RECENT_MAX) out.push_back(p);
  }
  return out;
}

void save_partners(std::int64_t own_id, const std::vector<Partner>& list) {
  json rows = json::array();
  for (const Partner& p : list) rows.push_back({{"id", p.id}, {"name", p.name}});
  core::ConfigFile::update(core::user_path(RECENT_FILE), [&](core::ConfigFile& cfg) {
    // `rows` is moved out, so this callback can supply the list only once; a second run would not
    // have it any more.
    cfg.set_value(recent_section(own_id), "list", std::move(rows));
    return true;
  });
}

}  // namespace torlune::screens::social
