// Rankings, friends and player profiles.
#include <algorithm>

#include "backend/backend.hpp"
#include "backend/error_keys.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"

namespace torlune::backend {
namespace {

// In this order: "their friend list is full" must be tried before "friend list full".
constexpr std::initializer_list<const char*> FRIEND_KEYS = {
    "not found",        "already friends",   "already requested",       "their friend list is full",
    "friend list full", "too many requests", "their requests are full", "no request",
};

// The map the calls below give back. friend_find and set_birthday add a key of their own to it
// before returning it.
json answer(bool ok, std::string error) { return json{{"ok", ok}, {"error", std::move(error)}}; }

}  // namespace

std::string Backend::_friend_error(std::string_view raw) { return ErrorKeys::pick(raw, FRIEND_KEYS); }

Reply<Done> Backend::report_power(std::int64_t power) {
  if (!is_signed_in()) co_return Done{};
  // A negative power goes out as 0, so -5 is sent as 0. The type is spelled out because the
  // literal 0 is an int, and std::max cannot deduce one type from the two.
  json args = {{"p_power", std::max<std::int64_t>(power, 0)}};
  auto reply = call_rpc("report_power", std::move(args));  // the answer is not read
  co_await reply;
  co_return Done{};
}

// The caller can get three shapes: an empty map when nobody is signed in, the server's map, or a
// map with "error".
Reply<json> Backend::fetch_ranking(std::string board) {
  if (!is_signed_in()) co_return json::object();
  json args = {{"p_board", board}, {"p_limit", 100}};
  auto reply = call_rpc("get_ranking", std::move(args));
  const RpcResult r = co_await reply;
  // A failed load says so ({"error": ...}): an empty board is an answer, not a failure.
  if (r.ok_map()) co_return r.data;
  // "server" stands in when the call succeeded without giving a map, or failed without a text, so
  // "error" is never empty here.
  co_return json{{"error", r.ok || r.error.empty() ? std::string("server") : r.error}};
}

Reply<json> Backend::ranking_find(std::string board, std::string query) {
  json args = {{"p_board", board}, {"p_query", query}};
  auto reply = call_rpc("ranking_find", std::move(args));
  const RpcResult r = co_await reply;
  if (r.ok_map()) co_return r.data;
  // Lowercased first, so "Player Not Found" also becomes the fixed key "not found"; other errors
  // go back as they came.
  const bool missing = core::contains(core::to_lower_ascii(r.error), "not found");
  co_return json{{"error", missing ? std::string("not found") : r.error}};
}

Reply<Done> Backend::fetch_friends() {
  // Reset before the sign-in check, so a failure from an earlier load does not linger once the
  // player is signed out.
  friends_failed = false;
  if (!is_signed_in()) {
    // Nobody is signed in, so the last account's friends must not stay in memory.
    friends = json::object();
    co_return Done{};
  }
  auto reply = call_rpc("get_friends");
  const RpcResult r = co_await reply;
  friends_failed = !r.ok_map();
  // A failed load keeps the list from before; friends_failed tells that it was not renewed.
  if (!friends_failed) friends = r.data;
  co_return Done{};
}

Reply<Backend::Answer> Backend::friend_find(std::string query) {
  json args = {{"p_query", query}};
  auto reply = call_rpc("friend_find", std::move(args));
  const RpcResult r = co_await reply;
  json out = r.ok_map() ? answer(true, "") : answer(false, _friend_error(r.error));
  // "data" is a map in both cases, so the caller can look into it without checking "ok" first.
  out["data"] = r.ok_map() ? r.data : json::object();
  co_return out;
}

// Shared by friend_request, friend_respond and friend_remove. The map the server answers replaces
// the whole `friends`, so no fetch_friends is needed afterwards; a refusal, or an answer that is
// no map, leaves the list as it was.
Reply<Backend::Answer> Backend::_friend_call(std::string function_name, json args) {
  auto reply = call_rpc(std::move(function_name), std::move(args));
  const RpcResult r = co_await reply;
  if (!r.ok_map()) co_return answer(false, _friend_error(r.error));
  friends = r.data;
  co_return answer(true, "");
}

Reply<Backend::Answer> Backend::friend_request(std::int64_t game_id) {
  json args = {{"p_game_id", game_id}};
  auto reply = _friend_call("friend_request", std::move(args));
  json out = co_await reply;
  // Only a success is announced here; a refusal reaches the caller in "error".
  if (out["ok"] == true) {
    system_say(line_text::say("Friend request sent to ID %d.", "ส่งคำขอเป็นเพื่อนถึง ID %d แล้ว",
                              {std::to_string(game_id)}));
  }
  co_return out;
}

Reply<Backend::Answer> Backend::friend_respond(std::int64_t game_id, bool accept) {
  json args = {{"p_game_id", game_id}, {"p_accept", accept}};
  auto reply = _friend_call("friend_respond", std::move(args));
  json out = co_await reply;
  if (out["ok"] == true) {
    const std::string id = std::to_string(game_id);
    // Declining is a success too, so `accept` and not the answer picks the sentence.
    system_say(accept ? line_text::say("You are now friends with ID %d.", "คุณเป็นเพื่อนกับ ID %d แล้ว", {id})
                      : line_text::say("Friend request from ID %d declined.",
                                       "ปฏิเสธคำขอเป็นเพื่อนจาก ID %d แล้ว", {id}));
  }
  co_return out;
}

Reply<Backend::Answer> Backend::friend_remove(std::int64_t game_id) {
  json args = {{"p_game_id", game_id}};
  auto reply = _friend_call("friend_remove", std::move(args));
  json out = co_await reply;
  if (out["ok"] == true) {
    // The text names both friends and requests because the answer of _friend_call does not tell
    // which of them was dropped.
    system_say(line_text::say("Removed ID %d from your friends / requests.",
                              "ลบ ID %d ออกจากรายชื่อเพื่อน / คำขอแล้ว", {std::to_string(game_id)}));
  }
  co_return out;
}

// Reads another player's profile without touching `friends`; on failure "data" is an empty map.
Reply<Backend::Answer> Backend::get_profile(std::int64_t game_id) {
  json args = {{"p_game_id", game_id}};
  auto reply = call_rpc("get_profile", std::move(args));
  const RpcResult r = co_await reply;
  if (r.ok_map()) co_return json{{"ok", true}, {"data", r.data}, {"error", ""}};
  co_return json{{"ok", false}, {"data", json::object()}, {"error", _friend_error(r.error)}};
}

// Unlike the friend calls, this hands the server's error text on unchanged. "network" is present
// only in a failed answer: status 0 with null data makes it true, a refusal with status 400 makes
// it false.
Reply<Backend::Answer> Backend::set_birthday(int month, int day) {
  json args = {{"p_month", month}, {"p_day", day}};
  auto reply = call_rpc("set_birthday", std::move(args));
  const RpcResult r = co_await reply;
  if (r.ok) co_return answer(true, "");
  json out = answer(false, r.error);
  // No answer came: the date was never judged, which the caller tells the player apart.
  out["network"] = r.status == 0 && r.data.is_null();
  co_return out;
}

Reply<Backend::Answer> Backend::set_bio(std::string text) {
  json args = {{"p_text", text}};
  auto reply = call_rpc("set_bio", std::move(args));
  const RpcResult r = co_await reply;
  // Only r.ok counts, so an answer without a map is still a success here, unlike in _friend_call.
  co_return r.ok ? answer(true, "") : answer(false, party_error(r.error));
}

}  // namespace torlune::backend
