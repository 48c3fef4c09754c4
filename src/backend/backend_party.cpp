// Party: the player's party, the invitations received, the board, the party chat.
#include "backend/backend.hpp"
#include "backend/line_text.hpp"

namespace torlune::backend {
namespace {

using line_text::KeyText;

// In this order; the first contained key wins ("already in party" before "not in party").
const KeyText PARTY_TEXTS[] = {
    {"already in party", "You are already in a party.", "คุณอยู่ในปาร์ตี้อยู่แล้ว"},
    {"not in party", "You are not in a party.", "คุณไม่ได้อยู่ในปาร์ตี้"},
    {"not leader", "Only the party leader can do that.", "เฉพาะหัวหน้าปาร์ตี้เท่านั้นที่ทำได้"},
    {"player not found", "Player not found.", "ไม่พบผู้เล่น"},
    {"not friends", "You can only invite friends.", "เชิญได้เฉพาะเพื่อนเท่านั้น"},
    {"target in party", "That player is already in a party.", "ผู้เล่นนั้นอยู่ในปาร์ตี้อยู่แล้ว"},
    {"party full", "The party is full (5 players).", "ปาร์ตี้เต็มแล้ว (5 คน)"},
    {"too many invites", "Too many invitations are waiting. Wait for answers first.",
     "มีคำเชิญรอคำตอบอยู่มากเกินไป กรุณารอคำตอบก่อน"},
    {"invite gone", "That invitation is no longer valid.", "คำเชิญนี้ใช้ไม่ได้แล้ว"},
    {"post gone", "That post is gone.", "โพสต์นี้ไม่มีแล้ว"},
    {"wrong code", "No party has that code.", "ไม่มีปาร์ตี้ที่ใช้รหัสนี้"},
    {"too fast", "Slow down a little.", "ช้าลงอีกนิดนะ"},
    {"chat level", "Chat unlocks at account level 5.", "แชทจะปลดล็อกเมื่อบัญชีถึงเลเวล 5"},
    {"muted", "You are muted for now.", "ขณะนี้คุณถูกปิดการแชทอยู่"},
    {"blocked word", "That message has a word that is not allowed.", "ข้อความนี้มีคำที่ไม่อนุญาตให้ใช้"},
    {"message too long", "The message is too long.", "ข้อความยาวเกินไป"},
};

// The answer shape of the party calls that carry no data: error is empty on success and a player
// text otherwise.
json answer(bool ok, std::string error) { return json{{"ok", ok}, {"error", std::move(error)}}; }

}  // namespace

// Hands over the raw words themselves as the last argument, where market_error would turn to
// friendly_error.
std::string Backend::party_error(std::string_view raw) {
  return line_text::table_text(raw, PARTY_TEXTS, std::string(raw));
}

// Refreshes the shared party state. A failed read sets party_failed and keeps the party last
// known, so a reader must check the flag to tell old data from new. Signed out is not a failure:
// party becomes "not in a party" without a request.
Reply<Done> Backend::fetch_party() {
  party_failed = false;
  if (!is_signed_in()) {
    party = {{"in_party", false}};
    co_return Done{};
  }
  // The reply is named before it is awaited, here and in the calls below, because not every
  // compiler keeps a temporary made inside a co_await expression alive across the suspension.
  auto reply = call_rpc("party_get");
  const RpcResult r = co_await reply;
  party_failed = !r.ok_map();
  if (!party_failed) party = r.data;
  co_return Done{};
}

// Follows the same rule as fetch_party: signed out empties the list, a failure keeps the old one
// and raises the flag.
Reply<Done> Backend::fetch_party_invites() {
  party_invites_failed = false;
  if (!is_signed_in()) {
    party_invites_in = json::array();
    co_return Done{};
  }
  auto reply = call_rpc("party_invites");
  const RpcResult r = co_await reply;
  // An empty array is a valid answer and clears the list; a success that holds something other
  // than an array counts as a failure.
  party_invites_failed = !(r.ok && r.data.is_array());
  if (!party_invites_failed) party_invites_in = r.data;
  co_return Done{};
}

// Common path of the calls that change the party. The server answers with the party as it now
// stands, which replaces the stored one, so no fetch_party is needed afterwards. On a refusal the
// stored party stays as it was, and party_failed is not touched either way.
Reply<Backend::Answer> Backend::_party_call(std::string function_name, json args) {
  auto reply = call_rpc(std::move(function_name), std::move(args));
  const RpcResult r = co_await reply;
  if (!r.ok_map()) co_return answer(false, party_error(r.error));
  party = r.data;
  co_return answer(true, "");
}

Reply<Backend::Answer> Backend::party_create() { return _party_call("party_create", json::object()); }

Reply<Backend::Answer> Backend::party_invite(std::int64_t game_id) {
  return _party_call("party_invite", {{"p_friend", game_id}});
}

// Answers an invitation, then reads the invitation list again. The result is that of the response
// itself: a failed second read shows only in party_invites_failed.
Reply<Backend::Answer> Backend::party_respond(std::int64_t invite_id, bool accept) {
  json args = {{"p_invite", invite_id}, {"p_accept", accept}};
  auto reply = _party_call("party_respond", std::move(args));
  json out = co_await reply;
  // Also after a failure: an invitation the server reports gone leaves the list at once.
  auto invites = fetch_party_invites();
  co_await invites;
  co_return out;
}

Reply<Backend::Answer> Backend::party_join_code(std::string code) {
  return _party_call("party_join_code", {{"p_code", std::move(code)}});
}

Reply<Backend::Answer> Backend::party_leave() { return _party_call("party_leave", json::object()); }

Reply<Backend::Answer> Backend::party_join_post(std::string party_id) {
  return _party_call("party_join_post", {{"p_party", std::move(party_id)}});
}

Reply<Backend::Answer> Backend::party_kick(std::int64_t game_id) {
  return _party_call("party_kick", {{"p_game_id", game_id}});
}

// Hands the board to the caller without storing it. Data is an array on failure too, so it can be
// looped over without checking ok first.
Reply<Backend::Answer> Backend::party_board() {
  auto reply = call_rpc("party_board");
  const RpcResult r = co_await reply;
  if (r.ok && r.data.is_array()) co_return json{{"ok", true}, {"data", r.data}, {"error", ""}};
  co_return json{{"ok", false}, {"data", json::array()}, {"error", party_error(r.error)}};
}

// Success needs only r.ok, whatever the body holds, and the stored party does not change;
// party_unpost works the same way.
Reply<Backend::Answer> Backend::party_post(std::string message) {
  json args = {{"p_message", message}};
  auto reply = call_rpc("party_post", std::move(args));
  const RpcResult r = co_await reply;
  co_return r.ok ? answer(true, "") : answer(false, party_error(r.error));
}

Reply<Backend::Answer> Backend::party_unpost() {
  auto reply = call_rpc("party_unpost");
  const RpcResult r = co_await reply;
  co_return r.ok ? answer(true, "") : answer(false, party_error(r.error));
}

// Returns the RPC result untranslated, unlike the calls above; a caller that wants the table's
// text for a refusal such as "muted" has to pass the error through party_error.
Reply<RpcResult> Backend::party_chat_send(std::string text) { return call_rpc("party_chat_send", {{"p_text", std::move(text)}}); }

// A failed call and an empty history both give an empty array, so the caller cannot tell them
// apart.
Reply<json> Backend::party_chat_history(int limit) {
  json args = {{"p_limit", limit}};
  auto reply = call_rpc("party_chat_history", std::move(args));
  const RpcResult r = co_await reply;
  co_return r.ok && r.data.is_array() ? r.data : json::array();
}

}  // namespace torlune::backend
