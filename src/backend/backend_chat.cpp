// Chat channels, whispers, the block list, reports and the price of a shout.
#include "backend/backend.hpp"
#include "backend/line_text.hpp"

namespace torlune::backend {
namespace {

// Sends chat messages, whispers, blocks and reports through call_rpc and reads back lists and the
// shout price. Calls that change something hand the raw RpcResult to the caller, who can show its
// error. The list readers pass their answer through list_or_empty, so a failure and an empty list
// look the same to them. The price is kept in shout_cost, not returned.
json list_or_empty(const RpcResult& r) { return r.ok && r.data.is_array() ? r.data : json::array(); }

}  // namespace

Reply<RpcResult> Backend::chat_send(std::string channel, std::string text) {
  return call_rpc("chat_send", {{"p_channel", std::move(channel)}, {"p_text", std::move(text)}});
}

Reply<json> Backend::chat_history(std::string channel, int limit) {
  json args = {{"p_channel", channel}, {"p_limit", limit}};
  auto reply = call_rpc("chat_history", std::move(args));
  const RpcResult r = co_await reply;
  co_return list_or_empty(r);
}

Reply<RpcResult> Backend::chat_whisper(std::string to, std::string text) {
  return call_rpc("chat_whisper", {{"p_to", std::move(to)}, {"p_text", std::move(text)}});
}

Reply<json> Backend::chat_whisper_history(int limit) {
  json args = {{"p_limit", limit}};
  auto reply = call_rpc("chat_whisper_history", std::move(args));
  const RpcResult r = co_await reply;
  co_return list_or_empty(r);
}

Reply<json> Backend::chat_blocks() {
  auto reply = call_rpc("chat_blocks");
  const RpcResult r = co_await reply;
  co_return list_or_empty(r);
}

Reply<RpcResult> Backend::chat_block(std::int64_t game_id) { return call_rpc("chat_block", {{"p_game_id", game_id}}); }

Reply<RpcResult> Backend::chat_report(std::string kind, std::int64_t message_id, std::string reason) {
  return call_rpc("chat_report",
                  {{"p_kind", std::move(kind)}, {"p_message_id", message_id}, {"p_reason", std::move(reason)}});
}

// Done says only that the attempt is over, not that a price was found; callers read shout_cost,
// which keeps its earlier value on any failure.
Reply<Done> Backend::fetch_shout_price() {
  auto reply = _request("/rest/v1/game_config?key=in.(chat_shout_gems,chat_shout_gap)&select=key,value", "GET",
                        nullptr, true);
  const RpcResult r = co_await reply;
  if (!r.ok || !r.data.is_array()) co_return Done{};
  for (const json& row : r.data) {
    // The answer can hold rows for more than one key, in any order, so the price is picked by key
    // and not by position.
    if (!row.is_object() || core::text(row, "key") != "chat_shout_gems") continue;
    auto value = row.find("value");
    if (value == row.end() || value->is_null()) continue;
    // A value that is no number at all keeps the price known so far.
    if (auto cost = line_text::parse_whole(*value)) shout_cost = *cost;
  }
  co_return Done{};
}

}  // namespace torlune::backend
