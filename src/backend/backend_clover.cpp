// Clover's shop: one call by action word, and the shop's error texts.
#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/log.hpp"

namespace torlune::backend {
namespace {

using line_text::KeyText;

// In this order; the first contained key wins. "clover_" matches any error naming a shop
// procedure, such as the server's answer that it has none.
const KeyText CLOVER_TEXTS[] = {
    {"not enough rubies", "Not enough rubies.", "รูบี้ไม่พอ"},
    {"not enough shards", "Not enough shards of that hero.", "เศษของฮีโร่ตัวนั้นไม่พอ"},
    {"refresh limit", "No refreshes left this hour.", "ชั่วโมงนี้ไม่เหลือสิทธิ์รีเฟรชแล้ว"},
    {"sold out", "You already took this offer.", "คุณรับข้อเสนอนี้ไปแล้ว"},
    {"offer gone", "The shop has new stock. Look again.", "ร้านมีสินค้าชุดใหม่แล้ว ลองดูอีกครั้ง"},
    {"same hero", "Pay with shards of a different hero.", "กรุณาจ่ายด้วยเศษของฮีโร่ตัวอื่น"},
    {"clover_", "The shop is not open yet.", "ร้านยังไม่เปิด"},
};

}  // namespace

std::int64_t Backend::gems() const {
  if (!is_signed_in()) return 0;
  return core::integer(core::object(_save, "player"), "gems", 0);
}

std::string Backend::clover_error(std::string_view raw) {
  return line_text::table_text(raw, CLOVER_TEXTS, friendly_error(raw));
}

Reply<Backend::Answer> Backend::clover(std::string action, int slot, std::string pay_hero) {
  std::string procedure;
  json args = json::object();
  if (action == "get") {
    procedure = "clover_get";
  } else if (action == "refresh") {
    procedure = "clover_refresh";
    args = {{"p_tab", pay_hero}};
  } else if (action == "buy") {
    procedure = "clover_buy";
    args = {{"p_slot", slot}};
  } else if (action == "exchange") {
    procedure = "clover_exchange";
    args = {{"p_slot", slot}, {"p_pay", pay_hero}};
  } else {
    // A caller's mistake: nothing is sent for a word the shop does not know.
    core::log_warn("backend: unknown shop action '" + action + "'");
    co_return json{{"ok", false}, {"error", clover_error("")}};
  }
  auto reply = call_rpc(procedure, std::move(args));
  const RpcResult r = co_await reply;
  if (!r.ok_map()) co_return json{{"ok", false}, {"error", clover_error(r.error)}};
  if (action != "get") {
    auto save = load_save();  // rubies, shards or items changed
    co_await save;
  }
  co_return json{{"ok", true}, {"data", r.data}};
}

}  // namespace torlune::backend
