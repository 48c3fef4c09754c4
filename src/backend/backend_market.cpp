// The player market and private offers. Every call needs a signed-in player; refusals come back
// as player texts, and every successful write leaves the gear cache stale and the save fresh.
#include "backend/backend.hpp"
#include "core/clock.hpp"
#include "core/text_util.hpp"
#include "services/lang.hpp"

namespace torlune::backend {
namespace {

// One row of the refusal table. market_error lower-cases the refusal but not the key, so a key
// must be written in lower case to match at all; en and th are the two texts Lang::t chooses
// between.
struct MarketText {
  const char* key;
  const char* en;
  const char* th;
};

// Searched in this order; the first key the refusal holds wins.
const MarketText MARKET_ERRORS[] = {
    {"market closed", "The market is closed for now.", "ตลาดปิดอยู่ในขณะนี้"},
    {"market frozen", "Your market access is paused. Contact support.",
     "สิทธิ์ใช้ตลาดของคุณถูกระงับชั่วคราว กรุณาติดต่อฝ่ายบริการ"},
    {"premium required", "Trading needs the Dovivu Ruvu (premium).", "การซื้อขายต้องมีโดวีวู รูวู (พรีเมียม)"},
    {"link email", "Link an e-mail to your account to trade (Settings > Account).",
     "ผูกอีเมลกับบัญชีของคุณก่อนจึงจะซื้อขายได้ (ตั้งค่า > บัญชี)"},
    {"item not found", "That piece is not in your bag.", "ไม่มีชิ้นนี้อยู่ในกระเป๋าของคุณ"},
    {"item bound", "This piece was bought on the market and cannot be sold again.",
     "ชิ้นนี้ซื้อมาจากตลาด จึงนำไปขายอีกไม่ได้"},
    {"item listed", "This piece is already for sale.", "ชิ้นนี้วางขายอยู่แล้ว"},
    {"item locked", "Unlock the piece first.", "ปลดล็อกชิ้นนี้ก่อน"},
    {"item worn", "Take the piece off the hero first.", "ถอดชิ้นนี้ออกจากฮีโร่ก่อน"},
    {"item too new", "A piece you just got must wait a little before it can be sold.",
     "ชิ้นที่เพิ่งได้มาต้องรอสักครู่ก่อนจึงจะขายได้"},
    {"price range", "The price is outside the allowed range.", "ราคาอยู่นอกช่วงที่อนุญาต"},
    {"too many listings", "You already have the most listings allowed.", "คุณวางขายครบจำนวนสูงสุดที่อนุญาตแล้ว"},
    {"daily list limit", "You reached today's listing limit.", "คุณวางขายครบจำนวนที่กำหนดของวันนี้แล้ว"},
    {"daily value limit", "You reached today's value limit for listings.", "คุณวางขายครบมูลค่าที่กำหนดของวันนี้แล้ว"},
    {"not enough gold", "Not enough gold for the listing fee.", "ทองไม่พอจ่ายค่าธรรมเนียมวางขาย"},
    {"not enough gems", "Not enough diamonds.", "เพชรไม่พอ"},
    {"not enough items", "You do not have that many.", "คุณมีไม่ถึงจำนวนนั้น"},
    {"bad quantity", "Choose a quantity between 1 and 999.", "เลือกจำนวนระหว่าง 1 ถึง 999"},
    {"item not sellable", "This item cannot be sold on the market.", "ไอเทมนี้ขายในตลาดไม่ได้"},
    {"own listing", "That is your own listing.", "นี่คือรายการขายของคุณเอง"},
    {"listing gone", "This listing is no longer available.", "รายการขายนี้ไม่มีอยู่แล้ว"},
    {"pair limit", "You traded with this player too many times today.", "วันนี้คุณซื้อขายกับผู้เล่นคนนี้บ่อยเกินไปแล้ว"},
    {"rate limit", "Too many requests. Wait a moment.", "ส่งคำขอมากเกินไป กรุณารอสักครู่"},
    {"player not found", "Player not found.", "ไม่พบผู้เล่น"},
    {"not friends", "You can only offer to friends.", "คุณเสนอขายได้เฉพาะกับเพื่อนเท่านั้น"},
    {"friend not premium", "Your friend needs the Dovivu Ruvu to trade.", "เพื่อนของคุณต้องมีโดวีวู รูวู จึงจะซื้อขายได้"},
    {"friend not linked", "Your friend must link an e-mail first.", "เพื่อนของคุณต้องผูกอีเมลก่อน"},
    {"daily private limit", "You reached today's private offer limit.", "คุณส่งข้อเสนอส่วนตัวครบจำนวนที่กำหนดของวันนี้แล้ว"},
    {"offer gone", "This offer is no longer available.", "ข้อเสนอนี้ไม่มีอยู่แล้ว"},
    {"item not orderable", "This item cannot be ordered.", "ไอเทมนี้ตั้งคำสั่งซื้อไม่ได้"},
    {"too many orders", "You already have the most buy orders allowed.", "คุณมีคำสั่งซื้อครบจำนวนสูงสุดที่อนุญาตแล้ว"},
    {"order gone", "This order is no longer available.", "คำสั่งซื้อนี้ไม่มีอยู่แล้ว"},
    {"own order", "That is your own order.", "นี่คือคำสั่งซื้อของคุณเอง"},
};

}  // namespace

// Builds the string that the listing, buying, order-placing and offering calls send unchanged as
// p_idem. Seconds 1700000000, monotonic 52000000 and random 7 give "1700000000-52000000-7". The
// parts are read anew on each call, so a caller that repeats an attempt under the same key has to
// keep the string it used.
std::string Backend::market_idem_key() {
  return std::to_string(core::unix_seconds()) + "-" + std::to_string(core::monotonic_us()) + "-" +
         std::to_string(core::Rng::process().randi());
}

// Turns a refusal into a player text by substring search: "ERROR: Item Locked" is lowered to
// "error: item locked" and finds the row "item locked". The result is a translated sentence, so
// code that must branch on the reason has to look at the raw refusal before it passes through
// here.
std::string Backend::market_error(std::string_view raw) {
  const std::string lower = core::to_lower_ascii(raw);
  for (const auto& row : MARKET_ERRORS) {
    if (core::contains(lower, row.key)) return services::Lang::t(row.en, row.th);
  }
  // With no matching row, friendly_error receives the refusal as it came, not the lower-cased
  // copy.
  return friendly_error(raw);
}

// Common path of the market and private-offer calls: login check, RPC, translated refusal, and for
// writes the refresh of local state. Strings and JSON are taken by value so that the coroutine
// owns its copies whatever becomes of the caller's.
Reply<RpcResult> Backend::_market_call(std::string function_name, json args, bool refresh) {
  // Has to come before the RPC: without a login _request does not stop, but sends the API key as
  // the bearer and treats the call as one made without the user.
  if (!is_signed_in()) {
    co_return RpcResult::failure(services::Lang::t("Sign in to use the market.", "เข้าสู่ระบบก่อนจึงจะใช้ตลาดได้"));
  }
  RpcResult r = co_await call_rpc(function_name, std::move(args));
  // The failure is built anew from the translated text, so the status and parsed body of r do not
  // reach the caller. Leaving here also means that a refused write neither marks the gear stale
  // nor reloads the save.
  if (!r.ok) co_return RpcResult::failure(market_error(r.error));
  if (refresh) {
    // Marked before the save is awaited, so whatever runs during that wait already finds the gear
    // stale. The caller gets r only once the reload has ended.
    mark_equipment_stale();
    co_await load_save();
  }
  co_return r;
}

// Sort, page and page size are sent every time, the filters only when set. With kind "gear",
// rarity 3, page 0 and the rest empty or zero, the arguments are p_sort "new", p_page 0, p_size
// 20, p_kind "gear" and p_rarity 3.
Reply<RpcResult> Backend::market_browse(std::string kind, std::string slot, int rarity, std::string sort_by, int page,
                                        int min_upgrade, int min_enchant, std::string stat, std::int64_t max_price) {
  json args = {{"p_sort", sort_by.empty() ? std::string("new") : sort_by}, {"p_page", page}, {"p_size", 20}};
  // Zero and negative numbers count as "not set" for both minimums and for max_price, so a
  // max_price of 0 means no ceiling rather than free listings only.
  if (min_upgrade > 0) args["p_min_upgrade"] = min_upgrade;
  if (min_enchant > 0) args["p_min_enchant"] = min_enchant;
  if (!stat.empty()) args["p_stat"] = stat;
  if (max_price > 0) args["p_max_price"] = max_price;
  if (!kind.empty()) args["p_kind"] = kind;
  if (!slot.empty()) args["p_slot"] = slot;
  // Tested against zero, not for being positive as the numbers above are: a negative rarity would
  // be sent on.
  if (rarity != 0) args["p_rarity"] = rarity;
  co_return co_await _market_call("market_browse", std::move(args));
}

Reply<RpcResult> Backend::market_stats(std::string class_key) {
  return _market_call("market_stats", {{"p_class", class_key}});
}

// Gear and materials go to the same server function with the same six keys. The id that does not
// apply is sent as an explicit null, and a gear listing is one piece, so its quantity is fixed at
// 1.
Reply<RpcResult> Backend::market_list_gear(std::string equipment_id, std::int64_t price, std::string idem) {
  return _market_call("market_list",
                      {{"p_kind", "gear"}, {"p_equipment", equipment_id}, {"p_item", nullptr}, {"p_qty", 1},
                       {"p_price", price}, {"p_idem", idem}},
                      true);
}

// The quantity and price go out as given; a value the server refuses comes back as a text such as
// the "bad quantity" row.
Reply<RpcResult> Backend::market_list_material(std::string item_id, int qty, std::int64_t price, std::string idem) {
  return _market_call("market_list",
                      {{"p_kind", "material"}, {"p_equipment", nullptr}, {"p_item", item_id}, {"p_qty", qty},
                       {"p_price", price}, {"p_idem", idem}},
                      true);
}

Reply<RpcResult> Backend::market_buy(std::string listing_id, std::string idem) {
  return _market_call("market_buy", {{"p_listing", listing_id}, {"p_idem", idem}}, true);
}

Reply<RpcResult> Backend::market_cancel(std::string listing_id) {
  return _market_call("market_cancel", {{"p_listing", listing_id}}, true);
}

// Like the other reads, this leaves out the refresh argument that the writes set to true.
Reply<RpcResult> Backend::market_my_listings() { return _market_call("market_my_listings", json::object()); }

Reply<RpcResult> Backend::market_history() { return _market_call("market_history", {{"p_limit", 50}}); }

Reply<RpcResult> Backend::market_order_items() { return _market_call("market_order_items", json::object()); }

Reply<RpcResult> Backend::market_order_book(std::string item_id) {
  return _market_call("market_order_book", {{"p_item", item_id}});
}

Reply<RpcResult> Backend::market_order_place(std::string item_id, int qty, std::int64_t price, std::string idem) {
  return _market_call("market_order_place", {{"p_item", item_id}, {"p_qty", qty}, {"p_price", price}, {"p_idem", idem}},
                      true);
}

Reply<RpcResult> Backend::market_order_sell(std::string order_id, int qty) {
  return _market_call("market_order_sell", {{"p_order", order_id}, {"p_qty", qty}}, true);
}

// An empty order_id leaves p_order out of the arguments altogether instead of sending an empty
// string.
Reply<RpcResult> Backend::market_order_claim(std::string order_id) {
  json args = json::object();
  if (!order_id.empty()) args["p_order"] = order_id;  // none claims every filled order
  return _market_call("market_order_claim", std::move(args), true);
}

Reply<RpcResult> Backend::market_order_cancel(std::string order_id) {
  return _market_call("market_order_cancel", {{"p_order", order_id}}, true);
}

Reply<RpcResult> Backend::market_my_orders() { return _market_call("market_my_orders", json::object()); }

// Offers a single piece, so there is no quantity; the amount travels as p_gold, where listings use
// p_price.
Reply<RpcResult> Backend::private_offer(std::int64_t friend_game_id, std::string equipment_id, std::int64_t gold,
                                        std::string idem) {
  return _market_call("private_offer",
                      {{"p_friend", friend_game_id}, {"p_equipment", equipment_id}, {"p_gold", gold}, {"p_idem", idem}},
                      true);
}

Reply<RpcResult> Backend::private_offer_item(std::int64_t friend_game_id, std::string item_id, int qty, std::int64_t gold,
                                             std::string idem) {
  return _market_call("private_offer_item",
                      {{"p_friend", friend_game_id}, {"p_item", item_id}, {"p_qty", qty}, {"p_gold", gold}, {"p_idem", idem}},
                      true);
}

Reply<RpcResult> Backend::private_accept(std::string offer_id) {
  return _market_call("private_accept", {{"p_offer", offer_id}}, true);
}

// Takes the write path as accepting does, so a successful decline also marks the gear stale and
// reloads the save.
Reply<RpcResult> Backend::private_decline(std::string offer_id) {
  return _market_call("private_decline", {{"p_offer", offer_id}}, true);
}

Reply<RpcResult> Backend::private_my_offers() { return _market_call("private_my_offers", json::object()); }

}  // namespace torlune::backend
