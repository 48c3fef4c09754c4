// Guild: the player's guild, its lists, changes, check-in and donations, shop and chat.
#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "services/lang.hpp"

namespace torlune::backend {
namespace {

using line_text::KeyText;

// In this order; the first contained key wins ("guild applications full" before "guild full").
const KeyText GUILD_TEXTS[] = {
    {"guest cannot create", "A guest account cannot create a guild. Link an e-mail first (Settings > Account).",
     "บัญชีผู้เยี่ยมชมสร้างกิลด์ไม่ได้ กรุณาผูกอีเมลก่อน (ตั้งค่า > บัญชี)"},
    {"guild level low", "Your account level is too low for this.", "เลเวลบัญชีของคุณต่ำเกินไปสำหรับสิ่งนี้"},
    {"already in guild", "You are already in a guild.", "คุณอยู่ในกิลด์อยู่แล้ว"},
    {"guild wait", "You left a guild recently. Wait %d hours before joining another.",
     "คุณเพิ่งออกจากกิลด์ กรุณารอ %d ชั่วโมงก่อนเข้ากิลด์อื่น"},
    {"guild name length", "A guild name has 3 to 16 characters.", "ชื่อกิลด์ต้องมี 3 ถึง 16 ตัวอักษร"},
    {"guild name taken", "That guild name is taken.", "ชื่อกิลด์นี้มีผู้ใช้แล้ว"},
    {"blocked word", "That text has a word that is not allowed.", "ข้อความนี้มีคำที่ไม่อนุญาตให้ใช้"},
    {"not enough gold", "Not enough gold.", "ทองไม่พอ"},
    {"not enough gems", "Not enough diamonds.", "เพชรไม่พอ"},
    {"guild gone", "That guild no longer exists.", "กิลด์นี้ไม่มีอยู่แล้ว"},
    {"guild closed", "That guild is not taking members.", "กิลด์นี้ไม่รับสมาชิก"},
    {"guild min level", "Your level is below this guild's minimum.", "เลเวลของคุณต่ำกว่าขั้นต่ำของกิลด์นี้"},
    {"guild applications full", "That guild has too many applications waiting.", "กิลด์นี้มีใบสมัครรออยู่มากเกินไป"},
    {"guild full", "The guild is full.", "กิลด์เต็มแล้ว"},
    {"too many applications", "You have too many applications waiting. Cancel one first.",
     "คุณมีใบสมัครรออยู่มากเกินไป กรุณายกเลิกก่อนหนึ่งใบ"},
    {"not in guild", "You are not in a guild.", "คุณไม่ได้อยู่ในกิลด์"},
    {"not officer", "Only the leader or a deputy can do that.", "เฉพาะหัวหน้าหรือรองหัวหน้ากิลด์เท่านั้นที่ทำได้"},
    {"not leader", "Only the guild leader can do that.", "เฉพาะหัวหน้ากิลด์เท่านั้นที่ทำได้"},
    {"application gone", "That application is gone.", "ใบสมัครนี้ไม่มีแล้ว"},
    {"target in guild", "That player already joined a guild.", "ผู้เล่นนั้นเข้ากิลด์ไปแล้ว"},
    {"leader must transfer", "Hand the guild to another member before you leave.",
     "มอบกิลด์ให้สมาชิกคนอื่นก่อนออกจากกิลด์"},
    {"player not found", "Player not found.", "ไม่พบผู้เล่น"},
    {"rank too low", "You cannot do that to someone of your rank or higher.",
     "คุณทำสิ่งนี้กับผู้ที่มียศเท่ากับหรือสูงกว่าคุณไม่ได้"},
    {"too many deputies", "The guild already has the most deputies it can.", "กิลด์มีรองหัวหน้าครบจำนวนสูงสุดแล้ว"},
    {"already checked in", "You already checked in today.", "วันนี้คุณเช็คอินแล้ว"},
    {"donate limit", "You used today's %d donations.", "คุณบริจาคครบ %d ครั้งของวันนี้แล้ว"},
    {"not enough points", "Not enough guild points.", "แต้มกิลด์ไม่พอ"},
    {"shop limit", "You bought this week's limit of that item.", "คุณซื้อไอเทมนี้ครบจำนวนของสัปดาห์นี้แล้ว"},
    {"product gone", "That item is no longer sold.", "ไอเทมนี้ไม่มีขายแล้ว"},
    {"bad hero", "Pick a hero first.", "กรุณาเลือกฮีโร่ก่อน"},
    {"too fast", "Slow down a little.", "ช้าลงอีกนิดนะ"},
    {"chat level", "Chat unlocks at account level 5.", "แชทจะปลดล็อกเมื่อบัญชีถึงเลเวล 5"},
    {"muted", "You are muted for now.", "ขณะนี้คุณถูกปิดการแชทอยู่"},
    {"message too long", "The message is too long.", "ข้อความยาวเกินไป"},
    {"could not find the function", "The guild system is not open on the server yet.",
     "ระบบกิลด์ยังไม่เปิดบนเซิร์ฟเวอร์"},
};

// The shape of a refused guild change; there is no "data" field, so a caller must look at "ok"
// first.
json failure(std::string error) { return json{{"ok", false}, {"error", std::move(error)}}; }

// Both numbers of the check-in and donation lines.
std::string gained(const json& state) { return std::to_string(line_text::whole_field(state, "gained")); }

}  // namespace

std::string Backend::guild_error(std::string_view raw, const json& rules) {
  // The table is searched in its written order. A new key that contains an older one, or is
  // contained in it, must be placed so that the longer comes first.
  const KeyText* row = line_text::first_match(raw, GUILD_TEXTS);
  // An error without a row is shown as the server wrote it, untranslated.
  if (!row) return std::string(raw);
  const std::string text = services::Lang::t(row->en, row->th);
  // The two texts with a number name the server's rule (the guild state's `rules`), not a fixed one.
  const std::string_view key = row->key;
  // A new text with a %d has to be named here as well, or it is returned with the %d still in it.
  if (key != "guild wait" && key != "donate limit") return text;
  const bool wait = key == "guild wait";
  // Used when the guild state has no usable rule: 24 hours or 3 donations. With rejoin_hours at 48
  // the text says to wait 48 hours instead.
  std::int64_t n = wait ? 24 : 3;
  if (rules.is_object())
    if (auto it = rules.find(wait ? "rejoin_hours" : "donate_daily"); it != rules.end() && it->is_number())
      n = line_text::whole_number(*it);
  return line_text::fill(text, {std::to_string(n)});
}

json Backend::_guild_rules() const {
  // Null stands for "no rules known", and guild_error() then uses its own numbers. This happens
  // before the first guild state has arrived.
  if (!guild.is_object()) return json();
  auto it = guild.find("rules");
  return it != guild.end() && it->is_object() ? *it : json();
}

double Backend::guild_power_bonus() const {
  // Outside a guild the bonus is 0 even if the cached state still holds a value.
  if (!in_guild()) return 0.0;
  return core::num(guild, "power_bonus", 0.0);
}

Reply<Done> Backend::fetch_guild() {
  if (!is_signed_in()) {
    // Signed out, the state is replaced, so a guild from an earlier session does not stay visible.
    guild = {{"in_guild", false}};
    co_return Done{};
  }
  // Notes the change count before waiting. If a guild change finishes while guild_get is under
  // way, say from 4 to 5, the counts differ and the answer, which may be older than that change,
  // is dropped.
  const std::uint64_t changes = _guild_changes;
  auto reply = call_rpc("guild_get");
  const RpcResult r = co_await reply;
  if (r.ok_map() && changes == _guild_changes) guild = r.data;
  co_return Done{};
}

// The common path for changes whose answer is the full new guild state. Procedures that answer
// with anything else must not use it, because the answer replaces `guild` whole.
Reply<Backend::Answer> Backend::_guild_call(std::string function_name, json args) {
  auto reply = call_rpc(std::move(function_name), std::move(args));
  const RpcResult r = co_await reply;
  // A refusal leaves the state and the change count alone. The rules for the error text come from
  // the state held before the call.
  if (!r.ok_map()) co_return failure(guild_error(r.error, _guild_rules()));
  guild = r.data;
  // Raised together with the new state, with no co_await between them, so a waiting fetch_guild()
  // sees that its answer is out of date.
  ++_guild_changes;
  co_return json{{"ok", true}, {"data", r.data}};
}

// The common path for lists. It leaves `guild` and the change count untouched, and a failure still
// brings an empty "data" array, so a caller can loop over it without a check.
Reply<Backend::Answer> Backend::_guild_read(std::string function_name, json args) {
  auto reply = call_rpc(std::move(function_name), std::move(args));
  RpcResult r = co_await reply;
  if (r.ok && r.data.is_array()) co_return json{{"ok", true}, {"data", std::move(r.data)}, {"error", ""}};
  co_return json{{"ok", false}, {"data", json::array()}, {"error", guild_error(r.error, _guild_rules())}};
}

Reply<Backend::Answer> Backend::guild_list(std::string query) {
  // Hands on the reply of _guild_read() without waiting here, as the other one-line guild calls
  // do; errors are already translated there.
  return _guild_read("guild_list", {{"p_query", std::move(query)}});
}

Reply<Backend::Answer> Backend::guild_log() { return _guild_read("guild_log_get", json::object()); }

Reply<Backend::Answer> Backend::guild_applications() { return _guild_read("guild_applications", json::object()); }

Reply<Backend::Answer> Backend::guild_create(std::string guild_name, int emblem) {
  json args = {{"p_name", guild_name}, {"p_emblem", emblem}};
  auto reply = _guild_call("guild_create", std::move(args));
  json out = co_await reply;
  // After a refusal the save is not reloaded and no message is said; the translated error goes
  // back to the caller as it is.
  if (out["ok"] == true) {
    auto save = load_save();
    // Waits for the reload first, so the message comes once the save has been read again.
    co_await save;
    system_say(line_text::say("Guild created: %s", "สร้างกิลด์แล้ว: %s", {guild_name}));
  }
  co_return out;
}

Reply<Backend::Answer> Backend::guild_apply(std::string guild_id, std::string note) {
  return _guild_call("guild_apply", {{"p_guild", std::move(guild_id)}, {"p_note", std::move(note)}});
}

Reply<Backend::Answer> Backend::guild_cancel_apply(std::string guild_id) {
  return _guild_call("guild_cancel_apply", {{"p_guild", std::move(guild_id)}});
}

Reply<Backend::Answer> Backend::guild_respond(std::int64_t application_id, bool accept) {
  return _guild_call("guild_respond", {{"p_application", application_id}, {"p_accept", accept}});
}

Reply<Backend::Answer> Backend::guild_leave() { return _guild_call("guild_leave", json::object()); }

Reply<Backend::Answer> Backend::guild_kick(std::int64_t game_id) {
  return _guild_call("guild_kick", {{"p_game_id", game_id}});
}

Reply<Backend::Answer> Backend::guild_set_role(std::int64_t game_id, int role) {
  return _guild_call("guild_set_role", {{"p_game_id", game_id}, {"p_role", role}});
}

Reply<Backend::Answer> Backend::guild_transfer(std::int64_t game_id) {
  return _guild_call("guild_transfer", {{"p_game_id", game_id}});
}

Reply<Backend::Answer> Backend::guild_settings(std::optional<std::string> notice, std::optional<int> join_mode,
                                               std::optional<int> min_level, std::optional<int> emblem) {
  // Tells "not given" from an empty value: a missing notice is sent as null, an empty one as "".
  // Passing only join mode 1 sends that 1 and three nulls. The lambda is generic because it takes
  // both texts and numbers.
  auto or_null = [](const auto& v) { return v ? json(*v) : json(nullptr); };
  json args = {{"p_notice", or_null(notice)},
               {"p_join_mode", or_null(join_mode)},
               {"p_min_level", or_null(min_level)},
               {"p_emblem", or_null(emblem)}};
  return _guild_call("guild_settings", std::move(args));
}

Reply<Backend::Answer> Backend::guild_rename(std::string guild_name) {
  json args = {{"p_name", guild_name}};
  auto reply = _guild_call("guild_rename", std::move(args));
  json out = co_await reply;
  if (out["ok"] == true) {
    // The guild state is already up to date from _guild_call(); this brings the save in line as
    // well.
    auto save = load_save();
    co_await save;
  }
  co_return out;
}

Reply<Backend::Answer> Backend::guild_checkin() {
  auto reply = _guild_call("guild_checkin", json::object());
  json out = co_await reply;
  if (out["ok"] == true) {
    // One number fills both places in the message: a gain of 20 reads as guild EXP +20 and guild
    // points +20. Unlike a donation, a check-in does not reload the save.
    const std::string n = gained(out["data"]);
    system_say(line_text::say("Guild check-in: guild EXP +%d, guild points +%d",
                              "เช็คอินกิลด์: EXP กิลด์ +%d, แต้มกิลด์ +%d", {n, n}));
  }
  co_return out;
}

Reply<Backend::Answer> Backend::guild_donate(std::string kind) {
  json args = {{"p_kind", kind}};
  auto reply = _guild_call("guild_donate", std::move(args));
  json out = co_await reply;
  if (out["ok"] == true) {
    // A donation is paid from what the save holds, so it is read again before the message.
    auto save = load_save();
    co_await save;
    const std::string n = gained(out["data"]);
    system_say(line_text::say("Guild donation: guild EXP +%d, guild points +%d",
                              "บริจาคกิลด์: EXP กิลด์ +%d, แต้มกิลด์ +%d", {n, n}));
  }
  co_return out;
}

Reply<Backend::Answer> Backend::guild_shop_get() {
  // Does not go through _guild_call(): the answer describes the shop, and storing it would
  // overwrite the guild state.
  auto reply = call_rpc("guild_shop_get");
  const RpcResult r = co_await reply;
  if (!r.ok_map()) co_return failure(guild_error(r.error, _guild_rules()));
  co_return json{{"ok", true}, {"data", r.data}};
}

Reply<Backend::Answer> Backend::guild_shop_buy(std::string product, std::string hero_id) {
  // A product that needs no hero is bought with an empty id, which is sent as null rather than as
  // an empty text.
  json args = {{"p_product", product}, {"p_hero", hero_id.empty() ? json(nullptr) : json(hero_id)}};
  auto reply = call_rpc("guild_shop_buy", std::move(args));
  const RpcResult r = co_await reply;
  if (!r.ok_map()) co_return failure(guild_error(r.error, _guild_rules()));
  // Only the new balance is taken from the answer, so the rest of the guild state stays. Without a
  // "points" value the old balance remains.
  if (auto it = r.data.find("points"); it != r.data.end() && !it->is_null()) {
    // Setting a field by name throws on JSON that is neither an object nor null, so the state is
    // made an object first.
    if (!guild.is_object()) guild = {{"in_guild", false}};
    guild["points"] = *it;
  }
  auto save = load_save();
  // The bought item reaches the local save only through this reload, so the answer waits for it.
  co_await save;
  co_return json{{"ok", true}, {"data", r.data}};
}

// Returns the raw result: unlike the calls above, a refusal here has not been through
// guild_error().
Reply<RpcResult> Backend::guild_chat_send(std::string text) { return call_rpc("guild_chat_send", {{"p_text", std::move(text)}}); }

Reply<json> Backend::guild_chat_history(int limit) {
  json args = {{"p_limit", limit}};
  auto reply = call_rpc("guild_chat_history", std::move(args));
  const RpcResult r = co_await reply;
  // A failed call gives an empty history, which the caller cannot tell from a chat without
  // messages.
  co_return r.ok && r.data.is_array() ? r.data : json::array();
}

}  // namespace torlune::backend
