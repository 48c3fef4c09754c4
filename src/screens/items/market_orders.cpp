// The buy orders tab: the materials that take orders with their best order, the chosen
// material's order book and the order form with its cost line and price chips, selling into
// another player's order, and the player's own orders with claim and cancel.
#include <algorithm>
#include <cmath>
#include <memory>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/items/market_draw.hpp"
#include "screens/items/market_page.hpp"
#include "services/lang.hpp"
#include "ui/box_container.hpp"
#include "ui/color_rect.hpp"
#include "ui/line_edit.hpp"
#include "ui/panel.hpp"
#include "ui/scroll_container.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
using namespace market_draw;

namespace {

// Ink of the order book's own notes: the loading line and the empty book.
constexpr Color BOOK_INK{0.7f, 0.76f, 0.92f};

std::string n(std::int64_t v) { return std::to_string(v); }

// The answer's number as a whole number; nullopt when the field is missing or null.
std::optional<double> number_of(const json& record, const char* key) {
  // A number written as a string also gives nullopt. The value comes back unrounded; callers round
  // it with std::llround before showing or using it.
  if (!record.is_object()) return std::nullopt;
  const auto it = record.find(key);
  if (it == record.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

// Here the position and size are set directly, as these scroll areas sit at fixed places on the
// page. The columns put inside are 16 px narrower (538 in 554, 428 in 444), which leaves room for
// the scroll bar.
ui::ScrollContainer* scroll_area(ui::Control* parent, const char* name, Vec2 at, Vec2 size) {
  auto* scroll = parent->make_child<ui::ScrollContainer>(name);
  scroll->set_position(at);
  scroll->set_size(size);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  return scroll;
}

ui::VBoxContainer* column(ui::Control* parent, const char* name, float width, int separation) {
  auto* col = parent->make_child<ui::VBoxContainer>(name);
  col->set_custom_minimum_size({width, 0});
  col->add_theme_constant_override("separation", separation);
  return col;
}

}  // namespace

// ---- shared numbers --------------------------------------------------------------------------

std::int64_t MarketPage::_typed(const std::string& text, std::int64_t fallback, std::int64_t lo, std::int64_t hi) {
  // The fallback stands in for text that is not a whole number, and the result is then held
  // between `lo` and `hi`. With a fallback of 1 and limits 1 to 50: "abc" gives 1, "0" gives 1,
  // "20" gives 20 and "900" gives 50. `lo` must not be above `hi`, which std::clamp requires.
  return std::clamp(_whole(text).value_or(fallback), lo, hi);
}

// Grows by a fixed amount per piece on top of a base, up to a ceiling; beyond that point a larger
// order costs no more.
std::int64_t MarketPage::_order_fee(std::int64_t qty) {
  return std::min<std::int64_t>(ORDER_FEE_BASE + ORDER_FEE_PER * qty, ORDER_FEE_MAX);
}

// `total` is the price of all the pieces together, before tax. With a total of 200 and a tax of 10
// the line says 190 received and names the 10 as well.
std::string MarketPage::_receive_text(std::int64_t total) {
  const std::int64_t tax = _tax_of(total);
  return fill(Lang::t("You receive %s diamonds after the %s tax (%s).", "คุณจะได้รับ %s เพชร หลังหักภาษี %s (%s)"),
              {_num(total - tax), n(TAX_PCT) + "%", _num(tax)});
}

// The material icon reduced to a picture: no press handlers, no count, no mouse. The count passed
// is 0 and its label is hidden, because these lists show materials to order and not what the
// player holds.
std::unique_ptr<ui::Button> MarketPage::_order_icon(const std::string& id, float size) {
  auto icon = _material_icon(id, 0, size, false);
  icon->pressed.disconnect_all();
  for (auto* c : icon->find_children("Count"))
    if (auto* l = dynamic_cast<ui::Control*>(c)) l->hide();
  let_through(icon.get());
  return icon;
}

// ---- the tab ---------------------------------------------------------------------------------

engine::Task MarketPage::_build_orders() {
  _panel(LEFT);
  _panel({MARKET_ORIGIN, MARKET_SIZE});
  _orders_head();
  // The page may be rebuilt while the answer is on its way. The serial taken here is compared
  // after the wait, and a run that is out of date stops before it touches the stored lists or the
  // content.
  const int serial = _serial;
  engine::Ref<ui::Label> loading(_loading({70, 320}));
  auto& be = Backend::instance();
  // Read once before the wait, so the answer is handled as the kind that was asked for.
  const bool mine = _ord_sub == "mine";
  backend::RpcResult r;
  if (mine) r = co_await be.market_my_orders();
  else r = co_await be.market_order_items();
  if (serial != _serial) co_return;
  if (auto* l = loading.get()) l->queue_free();
  if (!r.ok) {
    _error_text(r.error, {70, 320}, 500);
    co_return;
  }
  if (mine) {
    // Stored before the list and the side are drawn, as both read `_my_orders`. The head was drawn
    // before this answer came, so its count is from the earlier one, and the tab's text is set
    // again below.
    _my_orders = r.data;
    _orders_mine_list();
    _orders_mine_side();
    // The head's count follows the answer just taken.
    const std::size_t count = core::array(_my_orders, "orders").size();
    for (auto* node : _content->find_children("OrdSub_mine"))
      if (auto* b = dynamic_cast<ui::Button*>(node))
        b->set_text(Lang::t("My orders", "คำสั่งซื้อของฉัน") + (count > 0 ? fill(" (%d)", {n(std::int64_t(count))}) : ""));
    co_return;
  }
  _ord_items = r.data.is_array() ? r.data : json::array();
  _orders_item_list();
  // The serial goes along, so the second wait inside is checked against the same page state as the
  // first.
  co_await _orders_item_detail(serial);
}

void MarketPage::_orders_head() {
  // The count comes from the last stored answer, which can be older than the one being fetched.
  // With no orders stored the tab shows its plain name.
  const std::size_t held = core::array(_my_orders, "orders").size();
  const std::pair<const char*, std::string> subs[] = {
      {"items", Lang::t("Items you can order", "ไอเทมที่สั่งซื้อได้")},
      {"mine", Lang::t("My orders", "คำสั่งซื้อของฉัน") + (held > 0 ? fill(" (%d)", {n(std::int64_t(held))}) : "")}};
  float x = 56;
  for (const auto& [id, text] : subs) {
    auto* tab = _put(_text_tab(text, _ord_sub == id, 19), {x, 132});
    tab->set_name(std::string("OrdSub_") + id);
    // A copy for the handler, which runs long after the local array is gone.
    const std::string v = id;
    tab->pressed.connect(this, [this, v] {
      _ord_sub = v;
      _rebuild();
    });
    // Each tab starts where the last one ends plus 14 px, so the layout follows the length of the
    // text in either language.
    x += _tab_width(text, 19, 10) + 14;
  }
}

// ---- items you can order ---------------------------------------------------------------------

void MarketPage::_orders_item_list() {
  auto* item = _text(Lang::t("Item", "ไอเทม"), 13, HEAD_INK, 1);
  item->set_position({112, 180});
  item->set_size({200, 20});
  auto* best = _text(Lang::t("Best order (each)", "คำสั่งซื้อสูงสุด (ต่อชิ้น)"), 13, HEAD_INK, 1);
  best->set_position({404, 180});
  best->set_size({196, 20});
  best->set_horizontal_alignment(ui::HAlign::Right);
  rule(_content, {56, 200}, 554);

  // The fetched entries are drawn in the order they came. One that is not an object is left out;
  // the others get a row whose press makes that material the chosen one.
  auto* col = column(scroll_area(_content, "OrderItemScroll", {56, 204}, {554, 374}), "OrderItemColumn", 538, 3);
  for (const json& entry : _ord_items) {
    if (!entry.is_object()) continue;
    const std::string id = core::text(entry, "item_id");
    auto* b = col->make_child<ui::Button>("", "OrderItemRow");
    b->set_focus_mode(ui::FocusMode::None);
    row_looks(b, id == _ord_item);
    b->set_custom_minimum_size({538, 54});
    auto* icon = b->add_child(_order_icon(id, 42));
    icon->set_position({8, 6});
    auto* name = b->add_child(kit::label(_material_name(id), 16, CREAM, 3));
    name->set_name("OrderItemName");
    name->set_position({60, 4});
    name->set_size({278, 24});
    name->set_clip_text(true);
    name->set_ellipsis(true);
    auto* line = b->add_child(kit::label(fill(Lang::t("Cheapest listing %s   Last sale %s", "ถูกสุดในตลาด %s   ขายล่าสุด %s"),
                                              {_unit_text(core::any(entry, "floor")), _unit_text(core::any(entry, "last"))}),
                                         13, SOFT_INK, 2));
    line->set_name("OrderItemPrices");
    line->set_position({60, 29});
    line->set_size({278, 20});
    line->set_clip_text(true);
    line->set_ellipsis(true);
    // A missing or null best bid means that nobody is ordering, and the row says so instead of
    // showing a price of 0. Both forms fill the same 180 px at the right.
    if (const auto bid = number_of(entry, "best_bid")) {
      _diamond_row(std::llround(*bid), 20, {348, 14}, 180, b);
    } else {
      auto* none = b->add_child(kit::label(Lang::t("no orders", "ยังไม่มีคำสั่งซื้อ"), 14, {0.55f, 0.62f, 0.8f}, 2));
      none->set_name("NoOrders");
      none->set_position({348, 17});
      none->set_size({180, 20});
      none->set_horizontal_alignment(ui::HAlign::Right);
    }
    // Goes over the children and not the button itself: the icon and labels let the mouse through,
    // while the row must still take the press.
    for (auto* c : b->get_children())
      if (auto* k = dynamic_cast<ui::Control*>(c)) let_through(k);
    b->pressed.connect(this, [this, id] {
      // A new material starts with a fresh form. Without the reset, the price typed for the last
      // one would be carried over to this one.
      _ord_item = id;
      _ord_qty = 1;
      _ord_price = 0;
      _rebuild();
    });
  }
}

// Draws the title, an empty book and the full order form first, then waits for the book. The form
// can be used during the wait; the bids, the summary line and the price chips are added when the
// answer arrives. With no material chosen it shows a hint and asks for nothing.
engine::Task MarketPage::_orders_item_detail(int serial) {
  if (_ord_item.empty()) {
    auto* l = _text(Lang::t("Choose an item on the left to see the orders waiting for it and to post your own.",
                            "เลือกไอเทมทางซ้ายเพื่อดูคำสั่งซื้อที่รออยู่และตั้งคำสั่งซื้อของคุณเอง"),
                    18, {0.75f, 0.8f, 0.95f}, 3);
    l->set_name("OrderHint");
    l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    l->set_horizontal_alignment(ui::HAlign::Center);
    l->set_position({670, 328});
    l->set_size({400, 80});
    co_return;
  }
  // A local copy, so that the icon, the title and the request all speak of the same material even
  // if the choice changes during the wait.
  const std::string item = _ord_item;
  _put(_order_icon(item, 64), {652, 140});
  auto* name = _text(_material_name(item), 22, GOLD, 4);
  name->set_name("OrderItemTitle");
  name->set_position({728, 146});
  name->set_size({360, 30});
  name->set_clip_text(true);
  name->set_ellipsis(true);
  // Held by a Ref because it is filled after the wait. The chip row and the price field get one
  // for the same reason.
  engine::Ref<ui::Label> summary(_text("", 14, {0.8f, 0.88f, 1.0f}, 2));
  summary->set_name("BookSummary");
  summary->set_position({728, 180});
  summary->set_size({360, 22});

  _text(Lang::t("Orders waiting (best first)", "คำสั่งซื้อที่รออยู่ (ราคาดีก่อน)"), 14, GOLD, 2)->set_position({652, 218});
  auto* book = column(scroll_area(_content, "BookScroll", {648, 240}, {444, 70}), "BookColumn", 428, 2);
  engine::Ref<ui::Label> loading(book->add_child(kit::label(Lang::t("Loading...", "กำลังโหลด..."), 15, BOOK_INK, 2)));
  loading->set_name("BookLoading");

  rule(_content, {652, 318}, 436);
  _text(Lang::t("Post your order", "ตั้งคำสั่งซื้อ"), 14, GOLD, 2)->set_position({652, 326});

  // Places a label and a text field on one line. The field starts at x = 832 whatever the label's
  // width, so the two fields line up.
  auto field_row = [this](const std::string& label, float label_w, float y, const char* name) {
    auto* l = _text(label, 16, CREAM, 3);
    l->set_position({652, y});
    l->set_size({label_w, 44});
    l->set_vertical_alignment(ui::VAlign::Center);
    auto* f = _content->make_child<ui::LineEdit>(name);
    f->set_position({832, y});
    f->set_size({150, 44});
    return f;
  };
  auto* qty = field_row(Lang::t("Quantity", "จำนวน"), 150, 352, "OrderQty");
  qty->set_text(n(_ord_qty));
  // The handler stores the value held within its limits and leaves the typed text alone. Typing
  // "0" keeps "0" in the field, while `_ord_qty` becomes 1 and the info line shows the cost of 1.
  qty->text_changed.connect(this, [this](const std::string& t) {
    _ord_qty = int(_typed(t, 1, 1, ORDER_MAX_QTY));
    _refresh_order_info();
  });
  auto* price = field_row(Lang::t("Price each", "ราคาต่อชิ้น"), 170, 404, "OrderPrice");
  price->set_placeholder("0");
  // A price of 0 means not set yet, so the field stays empty with its placeholder. An unreadable
  // text also brings the price back to 0, which _place_order refuses.
  if (_ord_price > 0) price->set_text(n(_ord_price));
  price->text_changed.connect(this, [this](const std::string& t) {
    _ord_price = _typed(t, 0, 0, ORDER_MAX_UNIT);
    _refresh_order_info();
  });
  engine::Ref<ui::LineEdit> price_ref(price);
  auto* chips = _content->make_child<ui::HBoxContainer>("OrderSuggestions");
  chips->add_theme_constant_override("separation", 6);
  chips->set_position({652, 458});
  engine::Ref<ui::HBoxContainer> chips_ref(chips);

  auto* info = _text("", 13, INFO_INK, 2);
  info->set_name("OrderInfo");
  info->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  info->set_position({652, 490});
  info->set_size({436, 50});
  // Must be set before the call below, since _refresh_order_info writes through it and does
  // nothing when it is empty.
  _ord_info_label = info;
  _refresh_order_info();

  auto* place = _put(_flat_button(Lang::t("Place order", "ตั้งคำสั่งซื้อ"), true, 436, 38), {652, 542});
  place->set_name("PlaceOrder");
  place->pressed.connect(this, [this] { _place_order(); });

  const backend::RpcResult r = co_await Backend::instance().market_order_book(item);
  // Two checks: the page must still be the one that asked, and the loading label must still exist.
  // `book` is a plain pointer, but it is the parent of that label, so while the label is there the
  // column is too.
  if (serial != _serial || !loading.get()) co_return;
  loading->queue_free();
  const json data = r.ok_map() ? r.data : json::object();
  if (auto* s = summary.get())
    s->set_text(fill(Lang::t("Cheapest listing %s   Last sale %s", "ถูกสุดในตลาด %s   ขายล่าสุด %s"),
                     {_unit_text(core::any(data, "floor")), _unit_text(core::any(data, "last"))}));
  const json& bids = core::array(data, "bids");
  if (bids.empty()) {
    book->add_child(kit::label(Lang::t("Nobody is ordering this yet: post the first order.",
                                       "ยังไม่มีใครสั่งซื้อ: ตั้งคำสั่งซื้อแรกได้เลย"),
                               15, BOOK_INK, 2))
        ->set_name("BookEmpty");
  }
  // The bids are added in the order they came; nothing here sorts them. The "best first" heading
  // and the "Best order" chip, which takes the first bid, both depend on that order.
  for (const json& bid : bids)
    if (bid.is_object()) book->add_child(_bid_row(bid));

  auto* row = chips_ref.get();
  if (!row) co_return;
  // The three candidate prices keep this order. One without a value gets no chip, so the row holds
  // between none and three.
  const std::pair<std::optional<double>, std::string> suggestions[] = {
      {number_of(data, "floor"), Lang::t("Cheapest", "ถูกสุด")},
      {bids.empty() ? std::nullopt : number_of(bids[0], "price"), Lang::t("Best order", "คำสั่งซื้อสูงสุด")},
      {number_of(data, "last"), Lang::t("Last sale", "ขายล่าสุด")}};
  for (const auto& [value, label] : suggestions) {
    if (!value) continue;
    // Rounded to a whole price and held to what an order may ask: a last sale of 12.6 becomes 13,
    // and 0.3 becomes 1 instead of 0. The chip shows this amount, so what it says is what a press
    // sets.
    const std::int64_t amount = std::clamp<std::int64_t>(std::llround(*value), 1, ORDER_MAX_UNIT);
    auto* chip = row->add_child(_chip(label + " " + _num(amount), false, 13));
    chip->set_name("OrderChip");
    // The price and the info line are set here directly and do not depend on set_text raising
    // text_changed. The field is reached through its Ref.
    chip->pressed.connect(this, [this, amount, price_ref] {
      _ord_price = amount;
      if (auto* f = price_ref.get()) f->set_text(n(amount));
      _refresh_order_info();
    });
  }
}

// One waiting order: its price, how many pieces it still wants, who wants them, and a Sell button.
// The player's own order is named as such and its button is disabled, so it cannot be sold into
// from here.
std::unique_ptr<ui::Control> MarketPage::_bid_row(const json& bid) {
  auto row = std::make_unique<ui::Control>("BidRow");
  row->set_custom_minimum_size({428, 34});
  row->set_mouse_filter(ui::MouseFilter::Pass);
  _diamond_row(core::integer(bid, "price", 0), 20, {0, 4}, 120, row.get());
  const bool mine = core::flag(bid, "mine");
  auto* who = row->add_child(kit::label(fill(Lang::t("wants %d  -  %s", "ต้องการ %d  -  %s"),
                                             {n(core::integer(bid, "left", 0)),
                                              mine ? Lang::t("Your order", "คำสั่งซื้อของคุณ") : core::text(bid, "buyer_name")}),
                                        14, INFO_INK, 2));
  who->set_name("BidWho");
  who->set_mouse_filter(ui::MouseFilter::Ignore);
  who->set_position({130, 7});
  who->set_size({190, 22});
  who->set_clip_text(true);
  who->set_ellipsis(true);
  auto* sell = row->add_child(_flat_button(Lang::t("Sell", "ขาย"), !mine, 92, 30));
  sell->set_name("BidSell");
  sell->set_position({332, 2});
  sell->set_disabled(mine);
  // Keeps a copy of the bid, since the answer it came from ends with the coroutine that drew the
  // book.
  sell->pressed.connect(this, [this, bid] { _open_fill_dialog(bid); });
  return row;
}

// Called at each change of quantity or price, and once when the form is drawn. It works from
// `_ord_qty` and `_ord_price`, not from the text in the fields, so it shows what _place_order
// would send.
void MarketPage::_refresh_order_info() {
  auto* label = _ord_info_label.get();
  if (!label) return;
  // Worked out in 64 bits, as quantity times price can pass the range of an int. For 3 pieces at
  // 250 each the line says 750 held. The fee depends on the quantity alone.
  const std::int64_t held = std::int64_t(_ord_qty) * _ord_price;
  label->set_text(fill(Lang::t("Held: %s diamonds.  Fee: %s gold (not refunded).",
                               "กันไว้: %s เพชร  ค่าธรรมเนียม: %s ทอง (ไม่คืน)"),
                       {_num(held), _num(_order_fee(_ord_qty))}) +
                  "\n" +
                  Lang::t("Cheaper listings are bought at their own price; the difference returns.",
                          "ของที่ลงขายถูกกว่าจะซื้อในราคาของมันเอง ส่วนต่างจะคืนให้"));
}

// ---- actions ---------------------------------------------------------------------------------

void MarketPage::_place_order() {
  // Three things can stop an order before the question is asked: another request running, a closed
  // gate, and a missing price or material. The quantity needs no check, as its handler keeps it at
  // 1 or more.
  if (_busy) return;
  if (const std::string gate = _gate_text(); !gate.empty()) {
    _show_toast(gate);
    return;
  }
  if (_ord_price < 1 || _ord_item.empty()) {
    _show_toast(Lang::t("Set the price first.", "ตั้งราคาก่อน"));
    return;
  }
  // Copied before the question is shown. The order sent is then exactly the one the player read
  // and agreed to, even if the form changes while the dialog is open.
  const std::string item = _ord_item;
  const int qty = _ord_qty;
  const std::int64_t price = _ord_price;
  _confirm_dialog(fill(Lang::t("Hold %s diamonds for %d x %s at %s each?", "กันเพชร %s เม็ด สำหรับ %d x %s ราคาชิ้นละ %s?"),
                       {_num(std::int64_t(qty) * price), n(qty), _material_name(item), _num(price)}),
                  [this, item, qty, price] {
                    // Asked again, because another request may have started between opening the
                    // dialog and confirming it.
                    if (_busy) return;
                    _busy = true;
                    engine::start(this, _run_place(item, qty, price));
                  });
}

// A failure shows the server's text and leaves the form as it was, so the player can try again. A
// success clears the price and quantity before the rebuild, or the new form would come up with the
// old order still in it.
engine::Task MarketPage::_run_place(std::string item, int qty, std::int64_t price) {
  const backend::RpcResult r =
      co_await Backend::instance().market_order_place(item, qty, price, Backend::market_idem_key());
  _busy = false;
  if (!r.ok) {
    _show_toast(r.error);
    co_return;
  }
  _ord_price = 0;
  _ord_qty = 1;
  // Part of an order can be met at once by listings already there. With `filled` at 4 the toast
  // says that 4 were bought; at 0, or with no such field, it says that the diamonds are held.
  const std::int64_t filled = core::integer(r.data, "filled", 0);
  _show_toast(filled > 0 ? fill(Lang::t("Order placed. %d bought right away.", "ตั้งคำสั่งซื้อแล้ว ซื้อได้ทันที %d ชิ้น"), {n(filled)})
                         : Lang::t("Order placed. Diamonds are held until it is filled.",
                                   "ตั้งคำสั่งซื้อแล้ว เพชรจะถูกกันไว้จนกว่าจะได้ของครบ"));
  _rebuild();
}

// Sells the chosen material into one bid. The dialog does not open when the gate is closed or the
// player holds none of the material. It then offers the largest quantity that both sides allow and
// shows the sum after tax as the number is typed.
void MarketPage::_open_fill_dialog(const json& bid) {
  if (const std::string gate = _gate_text(); !gate.empty()) {
    _show_toast(gate);
    return;
  }
  const std::int64_t have = Backend::instance().item_count(_ord_item);
  const std::int64_t left = core::integer(bid, "left", 0);
  if (have <= 0) {
    _show_toast(Lang::t("You do not have this item.", "คุณไม่มีไอเทมนี้"));
    return;
  }
  auto* layer = _market_dialog("FillDialog", Lang::t("SELL TO ORDER", "ขายให้คำสั่งซื้อ"), {540, 340}, 0.7f);
  auto* col = layer->content();
  col->add_theme_constant_override("separation", 10);
  col->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 6});
  const std::int64_t price = core::integer(bid, "price", 0);
  auto* msg = col->add_child(kit::label(fill(Lang::t("%s: %s each, the order still wants %d. You have %d.",
                                                     "%s: ชิ้นละ %s คำสั่งซื้อนี้ยังต้องการ %d ชิ้น คุณมี %d ชิ้น"),
                                             {_material_name(_ord_item), _num(price), n(left), n(have)}),
                                        16, CREAM, 3));
  msg->set_name("FillMessage");
  msg->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  auto* field = col->make_child<ui::LineEdit>("FillQty");
  field->set_custom_minimum_size({0, 40});
  // The smallest of what the player has, what the order still wants and the limit for one order.
  // With 30 held and 12 wanted the field starts at 12. The lower bound of 1 also keeps the limits
  // handed to _typed in order.
  const std::int64_t most = std::clamp<std::int64_t>(std::min(have, left), 1, ORDER_MAX_QTY);
  field->set_text(n(most));
  auto* receive = col->add_child(kit::label("", 15, INFO_INK, 2));
  receive->set_name("FillReceive");
  receive->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  // Shared by the text handler, which writes it, and the Sell handler, which reads it. Both run
  // after this method has returned, so a local int would be gone.
  auto qty = std::make_shared<int>(1);
  engine::Ref<ui::Label> receive_ref(receive);
  // Holds the typed number between 1 and `most`, stores it and rewrites the line below the field.
  // At a price of 50 with `most` at 12, typing "99" stores 12 and works out the sum from 600.
  auto work_out = [qty, receive_ref, price, most](const std::string& text) {
    *qty = int(_typed(text, 1, 1, most));
    if (auto* l = receive_ref.get()) l->set_text(_receive_text(price * *qty));
  };
  // Called once by hand, so that the stored quantity is the proposed one and not the initial 1
  // when Sell is pressed without typing.
  work_out(field->text());
  field->text_changed.connect(this, work_out);

  auto* row = col->make_child<ui::HBoxContainer>("FillButtons");
  row->set_alignment(ui::BoxAlignment::Center);
  row->add_theme_constant_override("separation", 14);
  engine::Ref<ui::Control> keep(layer);
  // Used by both buttons. The layer may already be gone, so it is reached through the Ref, and it
  // is hidden at once because freeing it is only queued.
  auto close = [this, keep] {
    if (auto* l = keep.get()) {
      l->hide();
      l->queue_free();
    }
    // `_dialog` is cleared only while it still names this layer; a dialog opened since then keeps
    // its place.
    if (_dialog.get() == keep.get()) _dialog = nullptr;
  };
  auto* no = row->add_child(_flat_button(Lang::t("Cancel", "ยกเลิก"), false, 150, 46));
  no->set_name("FillCancel");
  no->pressed.connect(this, close);
  auto* yes = row->add_child(_flat_button(Lang::t("Sell", "ขาย"), true, 150, 46));
  yes->set_name("FillSell");
  const std::string order_id = core::text(bid, "id");
  // The dialog closes first in any case. If another request is running, the press ends there and
  // nothing is sold.
  yes->pressed.connect(this, [this, close, qty, order_id] {
    close();
    if (_busy) return;
    _busy = true;
    engine::start(this, _run_fill(order_id, *qty));
  });
  layer->show();
}

// Rebuilds after a failure as well as after a success, so the tab fetches its data again either
// way. The sum in the toast is the answer's price less its tax, not the figure the dialog worked
// out.
engine::Task MarketPage::_run_fill(std::string order_id, int qty) {
  const backend::RpcResult r = co_await Backend::instance().market_order_sell(order_id, qty);
  _busy = false;
  if (!r.ok) {
    _show_toast(r.error);
  } else {
    _show_toast(fill(Lang::t("Sold %d. You got %s diamonds.", "ขายแล้ว %d ชิ้น ได้รับ %s เพชร"),
                     {n(qty), _num(core::integer(r.data, "price", 0) - core::integer(r.data, "tax", 0))}));
  }
  _rebuild();
}

// ---- my orders -------------------------------------------------------------------------------

void MarketPage::_orders_mine_list() {
  // Reads the `_my_orders` that _build_orders has just stored. With no orders it draws a note that
  // points to the first tab, and no rows.
  auto* col = column(scroll_area(_content, "MyOrderScroll", {56, 178}, {554, 400}), "MyOrderColumn", 538, 4);
  const json& orders = core::array(_my_orders, "orders");
  if (orders.empty()) {
    auto* l = col->add_child(kit::label(Lang::t("You have no buy orders. Pick an item on the first tab to post one.",
                                                "คุณยังไม่มีคำสั่งซื้อ เลือกไอเทมในแท็บแรกเพื่อตั้งคำสั่งซื้อ"),
                                        17, {0.7f, 0.75f, 0.9f}, 3));
    l->set_name("MyOrdersEmpty");
    l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    l->set_custom_minimum_size({538, 0});
    return;
  }
  for (const json& order : orders)
    if (order.is_object()) col->add_child(_order_row(order, 538));
}

// One of the player's orders: what it is for, how far it is filled, its price and its state. The
// Claim and Cancel buttons depend on separate facts, so a row can have both, one or neither.
std::unique_ptr<ui::Control> MarketPage::_order_row(const json& order, float width) {
  auto row = std::make_unique<ui::Panel>("OrderRow");
  row->add_theme_stylebox_override("panel", kit::box({0.08f, 0.13f, 0.28f, 0.9f}, {0.2f, 0.27f, 0.46f, 0.8f}, 6, 1));
  row->set_custom_minimum_size({width, 66});
  row->set_mouse_filter(ui::MouseFilter::Pass);
  const std::string id = core::text(order, "id");
  const std::string item = core::text(order, "item_id");
  const std::int64_t qty = core::integer(order, "qty", 0), filled = core::integer(order, "filled", 0);
  // Pieces bought but not yet taken. With 8 filled and 5 claimed, 3 are waiting and the button
  // reads "Claim 3".
  const std::int64_t claimable = filled - core::integer(order, "claimed", 0);
  const std::string status = core::text(order, "status", "active");

  auto label = [&](const std::string& text, int size, Color ink, int outline, Vec2 at, Vec2 box, const char* name) {
    auto* l = row->add_child(kit::label(text, size, ink, outline));
    l->set_name(name);
    l->set_mouse_filter(ui::MouseFilter::Ignore);
    l->set_position(at);
    l->set_size(box);
    l->set_clip_text(true);
    l->set_ellipsis(true);
    return l;
  };
  row->add_child(_order_icon(item, 46))->set_position({8, 10});
  label(_material_name(item), 16, CREAM, 3, {62, 5}, {160, 24}, "OrderName");
  label(n(filled) + " / " + n(qty), 17, filled > 0 ? GOLD : Color{0.75f, 0.82f, 0.98f}, 3, {62, 32}, {90, 24}, "OrderFilled");
  auto* bar = row->make_child<ui::ColorRect>(Color{0.03f, 0.06f, 0.14f}, "OrderBar");
  bar->set_mouse_filter(ui::MouseFilter::Ignore);
  bar->set_position({150, 40});
  bar->set_size({64, 8});
  // The filled share as a number from 0 to 1: 3 of 12 gives 0.25, and so 16 of the bar's 64 px.
  // The divisor is at least 1, so a quantity of 0 does not divide by zero, and the clamp keeps the
  // bar inside its frame.
  const float part = std::clamp(float(filled) / float(std::max<std::int64_t>(1, qty)), 0.0f, 1.0f);
  auto* done = row->make_child<ui::ColorRect>(Color{0.35f, 0.8f, 0.45f}, "OrderBarFill");
  done->set_mouse_filter(ui::MouseFilter::Ignore);
  done->set_position({150, 40});
  done->set_size({64 * part, 8});
  _diamond_row(core::integer(order, "price", 0), 18, {228, 8}, 100, row.get());

  // An active order shows the time it has left. A status not listed here is shown as the server
  // wrote it, so a new one still appears, untranslated.
  std::string state;
  if (status == "active") state = _left_text(core::text(order, "expires_at"));
  else if (status == "done") state = Lang::t("Filled", "ครบแล้ว");
  else if (status == "cancelled") state = Lang::t("Cancelled", "ยกเลิกแล้ว");
  else if (status == "expired") state = Lang::t("Expired", "หมดเวลา");
  else state = status;
  label(state, 13, {0.62f, 0.7f, 0.88f}, 2, {228, 38}, {120, 20}, "OrderState");

  // Does not look at the status: an order that was cancelled or has run out can still hold pieces
  // to take.
  if (claimable > 0) {
    auto* claim = row->add_child(_flat_button(fill(Lang::t("Claim %d", "รับ %d"), {n(claimable)}), true, 80, 32));
    claim->set_name("OrderClaim");
    claim->set_position({width - 176, 17});
    claim->pressed.connect(this, [this, id] { _claim_orders(id); });
  }
  // At a width of 538 Claim covers x = 362 to 442 and Cancel 446 to 530, so the two stand side by
  // side when an active order has pieces waiting.
  if (status == "active") {
    auto* cancel = row->add_child(_flat_button(Lang::t("Cancel", "ยกเลิก"), false, 84, 32));
    cancel->set_name("OrderCancel");
    cancel->set_position({width - 92, 17});
    cancel->pressed.connect(this, [this, id] { _cancel_order(id); });
  }
  return row;
}

void MarketPage::_orders_mine_side() {
  auto* head = _text(Lang::t("Buy orders", "คำสั่งซื้อ"), 22, GOLD, 4);
  head->set_position({656, 144});
  head->set_size({420, 30});
  auto* active = _text(fill(Lang::t("Active orders: %d / %d", "คำสั่งซื้อที่เปิดอยู่: %d / %d"),
                            {n(core::integer(_my_orders, "active", 0)), n(core::integer(_my_orders, "max", 10))}),
                       17, CREAM, 3);
  active->set_name("ActiveOrders");
  active->set_position({656, 188});
  // The server's own total over the orders, not a sum of the rows. It also decides whether Claim
  // all can be pressed.
  const std::int64_t claimable = core::integer(_my_orders, "claimable", 0);
  auto* waiting = _text(fill(Lang::t("Waiting to be claimed: %d", "รอรับของ: %d"), {n(claimable)}), 17, {0.78f, 0.9f, 1.0f}, 3);
  waiting->set_name("Claimable");
  waiting->set_position({656, 220});
  auto* all = _put(_flat_button(Lang::t("Claim all", "รับทั้งหมด"), claimable > 0, 436, 44), {652, 258});
  all->set_name("ClaimAll");
  all->set_disabled(claimable <= 0);
  // An empty id stands for all orders; a row's Claim button passes its own id through the same
  // path.
  all->pressed.connect(this, [this] { _claim_orders(""); });
  const std::string rules[] = {
      Lang::t("How it works:", "วิธีการทำงาน:"),
      Lang::t("- Your diamonds are held when you post an order.", "- เพชรของคุณจะถูกกันไว้เมื่อตั้งคำสั่งซื้อ"),
      Lang::t("- A seller fills it (part by part) and you press Claim to take what arrived.",
              "- ผู้ขายจะขายให้ (ทีละส่วน) แล้วคุณกด รับ เพื่อเก็บของที่มาถึง"),
      Lang::t("- Cancel any time: the diamonds still held come back. Items already bought stay yours.",
              "- ยกเลิกได้ทุกเมื่อ: เพชรที่ยังกันไว้จะคืนมา ของที่ซื้อแล้วยังเป็นของคุณ"),
      Lang::t("- Orders end after 72 hours and the rest of the diamonds return.",
              "- คำสั่งซื้อจะสิ้นสุดหลัง 72 ชั่วโมง และเพชรที่เหลือจะคืนมา")};
  std::string text;
  // Puts a line break before each line but the first, so the text neither starts nor ends with an
  // empty one.
  for (const auto& line : rules) text += (text.empty() ? "" : "\n") + line;
  auto* l = _text(text, 14, {0.72f, 0.8f, 0.95f}, 2);
  l->set_name("OrderRules");
  l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  l->set_position({656, 328});
  l->set_size({428, 240});
}

// Claiming needs neither the gate nor a question. `_busy` is set before the coroutine starts, so a
// second press cannot send the claim twice.
void MarketPage::_claim_orders(const std::string& order_id) {
  if (_busy) return;
  _busy = true;
  engine::start(this, _run_claim(order_id));
}

// The id is held by value, as the handler's string may be gone while the call is waiting. A
// failure leaves the list as drawn; a success rebuilds the tab, which fetches the orders again.
engine::Task MarketPage::_run_claim(std::string order_id) {
  const backend::RpcResult r = co_await Backend::instance().market_order_claim(order_id);
  _busy = false;
  if (!r.ok) {
    _show_toast(r.error);
    co_return;
  }
  _show_toast(fill(Lang::t("Received %d.", "ได้รับ %d ชิ้น"), {n(core::integer(r.data, "claimed", 0))}));
  _rebuild();
}

// Asks before cancelling. `_busy` is checked at the press and again at the confirmation, because
// another request may start while the question is open.
void MarketPage::_cancel_order(const std::string& order_id) {
  if (_busy) return;
  _confirm_dialog(Lang::t("Cancel this order? The diamonds still held come back; items already bought stay yours.",
                          "ยกเลิกคำสั่งซื้อนี้? เพชรที่ยังกันไว้จะคืนมา ของที่ซื้อแล้วยังเป็นของคุณ"),
                  [this, order_id] {
                    if (_busy) return;
                    _busy = true;
                    engine::start(this, _run_cancel_order(order_id));
                  });
}

// Follows the same steps as _run_claim: `_busy` is dropped as soon as the answer is in, on both
// paths, or the page would refuse later actions. Only a success rebuilds the tab.
engine::Task MarketPage::_run_cancel_order(std::string order_id) {
  const backend::RpcResult r = co_await Backend::instance().market_order_cancel(order_id);
  _busy = false;
  if (!r.ok) {
    _show_toast(r.error);
    co_return;
  }
  _show_toast(Lang::t("Order cancelled. Diamonds returned.", "ยกเลิกคำสั่งซื้อแล้ว คืนเพชรแล้ว"));
  _rebuild();
}

}  // namespace torlune::screens
