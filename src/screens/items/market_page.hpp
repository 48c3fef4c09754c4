#pragma once
// MarketPage ("lobby/MarketPage"): players trade gear and materials with each other. An extension
// of the items page (its frame, toast, gear list and busy flag); it replaces the rebuild and the
// key handler. Five tabs: the market (browse, my listings, the chosen listing's detail, its price
// chart and the buy and cancel actions), private offers, the sales log, the trade log and buy
// orders.
//
// Every load keeps the rebuild counter `_serial` from when it started and draws nothing when a
// rebuild happened before its answer came. Actions that change the server's state set `_busy`
// and ignore presses while it is set; trading actions first ask the trading gate.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json.hpp"
#include "screens/items/items_page.hpp"
#include "ui/style_box.hpp"

namespace torlune::ui {
class LineEdit;
}

namespace torlune::screens {

// The browse filters and the sort, as the filter dialog applies them.
struct BrowseFilters {
  int slot_i = 0;  // index into the slot ids, 0 for every slot
  int rarity = 0;
  int min_up = 0;
  int min_ench = 0;
  std::string stat;
  std::int64_t max_price = 0;
  int sort_i = 0;
};

class MarketPage : public ItemsPage {
 public:
  static constexpr const char* SCREEN = "lobby/MarketPage";
  static constexpr const char* DIAMOND_ICON = "lobby/icons/cur_diamond.png";
  static constexpr int TAX_PCT = 20;
  static constexpr int PAGE_SIZE = 20;
  static constexpr int PAGE_WINDOW = 7;
  static constexpr float TAB_W = 114;
  static constexpr int FOLDER_FONT = 15;
  static constexpr engine::Rect2 LEFT{{48, 128}, {570, 458}};
  static constexpr Vec2 MARKET_ORIGIN{636, 128};
  static constexpr Vec2 MARKET_SIZE{464, 458};
  static constexpr engine::Rect2 HISTORY_PANEL{{48, 128}, {1056, 458}};
  static constexpr int DIALOG_ORDER = 120;
  static constexpr int CONFIRM_ORDER = 130;

  MarketPage();
  ~MarketPage() override;
  std::string_view type_name() const override { return "MarketPage"; }
  bool _is_plain() const override { return false; }

  // --- state read by tests ---
  int serial() const { return _serial; }
  const std::string& sub() const { return _sub; }
  const std::string& kind() const { return _kind; }
  int page() const { return _page; }
  int sort_index() const { return _sort_i; }
  const json& pick() const { return _pick; }
  const json& stats() const { return _stats; }

  // --- shared texts and numbers ---
  // Whole number with comma thousands separators ("-" before a negative one).
  static std::string _num(std::int64_t value);
  // A value taken to the nearest whole number through `_num`, "-" when it is null or no number.
  static std::string _unit_text(const json& value);
  // Seconds from now until a date-time text (its first 19 characters read as UTC); nullopt when
  // the text is no date-time.
  static std::optional<std::int64_t> _seconds_until(const std::string& time);
  static std::string _left_text(const std::string& time);
  static std::string _visible_text(const std::string& time);
  // The text read as a whole number (spaces around allowed), nullopt when it is not one.
  static std::optional<std::int64_t> _whole(const std::string& text);
  // The trading gate: the guest text, the pass text, or "" when the player may trade.
  static std::string _gate_text();
  // Refusals of the private-offer paths: their "not enough gold" is the gold price, not a fee.
  static std::string _private_error(const std::string& text);

  // The footer's page buttons: the first page shown and how many, around `page` of `pages`.
  static std::pair<int, int> _page_window(int page, int pages);
  // Whether a browse filter is set, and how many.
  int _filter_count() const;
  // Takes the filters and the sort, goes back to the first page without a chosen listing, rebuilds.
  void _apply_filters(const BrowseFilters& f);
  bool _filters_active() const { return _filter_count() > 0; }
  void _reset_filters();

  // "%s x%d" for a material entry, else the gear title with "  +%d" for an upgraded piece.
  static std::string _title_of(const json& entry);
  static std::string _material_name(const std::string& id);
  // A copy of the entry's gear snapshot with no lock and no wearer.
  static GearPiece _item_of(const json& entry);
  // The history's time: the first 16 characters with the "T" as a space.
  static std::string _history_time(const std::string& at);
  // The history's result column of an entry in mode "sold" or "trades".
  static std::string _history_result(const json& entry, const std::string& mode);

  // --- drawing helpers ---
  // The kept box of palette `kind` ("gold", "navy", "wash", "off", "dead") in a button state
  // ("normal", "hover", "pressed"), made once per palette, state and radius for the whole run.
  static std::shared_ptr<ui::StyleBox> _btn_box(const std::string& kind, const std::string& state, float radius);
  static std::size_t _btn_box_count();
  static void _apply_btn(ui::Button* button, const std::string& kind, float radius, bool disabled_too = true);
  std::unique_ptr<ui::Button> _flat_button(const std::string& text, bool primary, float width = 170,
                                           float height = 44) const;
  std::unique_ptr<ui::Button> _chip(const std::string& text, bool on, int size = 14) const;
  std::unique_ptr<ui::Button> _touch_chip(const std::string& text, bool on, int size = 16) const;
  std::unique_ptr<ui::Button> _text_tab(const std::string& text, bool active, int size = 17, float pad = 10) const;
  std::unique_ptr<ui::Button> _folder_tab(const std::string& text, bool active, float width, int edge = 0) const;
  static float _tab_width(const std::string& text, int size, float pad);
  void _confirm_dialog(const std::string& message, std::function<void()> on_yes);
  // The page's one dialog (filters, selling to an order, offers): frees the open one, makes the new
  // one over the page (drawn at DIALOG_ORDER) and keeps it in `_dialog`; shown by the caller once
  // filled.
  ui_kit::DialogLayer* _market_dialog(const std::string& name, const std::string& title, Vec2 size,
                                      float shade = 0.75f);
  void _close_dialog();

  // --- the page contract ---
  void _rebuild() override;
  std::vector<GearPiece> _bag() const override { return {}; }

  // Draws the list, the footer and the right pane of the market tab from a browse or
  // my-listings answer's data.
  void _show_market_answer(const json& data);

  // The filter dialog over a working copy of the filters and the sort; Apply takes them.
  void _open_filter_dialog();
  ui::Control* dialog() const { return _dialog.get(); }

  // --- private offers (market_offers.cpp) ---
  // The sell-to-a-friend dialog's choices; they start over each time the dialog opens.
  struct OfferDraft {
    std::vector<GearPiece> pieces;  // the sellable pieces when the dialog opened
    std::string piece;              // chosen piece id, or
    std::string material;           // chosen material id
    std::int64_t friend_id = 0;
    std::string bag = "gear";
  };
  const json& offers() const { return _offers; }
  const json& offer_pick() const { return _offer_pick; }
  const OfferDraft& offer_draft() const { return _draft; }
  // Divezi, Torlite and every hero's shard, in that order, that the player holds.
  static std::vector<std::string> _offer_materials();
  static std::string _piece_title(const GearPiece& piece);
  // Accepts the offer, or declines one made to the player / cancels one the player made.
  void _answer_offer(const std::string& offer_id, bool accept);
  void _open_offer_dialog();
  void _send_offer();

  // --- market tab actions ---
  void _buy_pick();
  void _cancel_pick();

  // --- buy orders and selling on the market ---
  static constexpr int ORDER_FEE_BASE = 100;
  static constexpr int ORDER_FEE_PER = 2;
  static constexpr int ORDER_FEE_MAX = 2000;
  static constexpr std::int64_t ORDER_MAX_UNIT = 100000;
  static constexpr int ORDER_MAX_QTY = 999;
  static constexpr std::int64_t MIN_PRICE = 100;
  static constexpr std::int64_t MAX_PRICE = 1000000;
  static constexpr std::int64_t CONFIRM_ABOVE = 100000;
  static constexpr int FEE_GOLD[] = {0, 200, 600, 1800, 6000};
  static constexpr const char* SELLABLE[] = {"enchant_stone", "torlite"};

  const std::string& ord_sub() const { return _ord_sub; }
  const std::string& ord_item() const { return _ord_item; }
  int ord_qty() const { return _ord_qty; }
  std::int64_t ord_price() const { return _ord_price; }
  const std::string& sell_kind() const { return _sell_kind; }
  const std::string& sell_gear() const { return _sell_gear; }
  const std::string& sell_mat() const { return _sell_mat; }
  std::int64_t sell_price() const { return _sell_price; }
  int sell_qty() const { return _sell_qty; }

  // A typed field read as a whole number (`fallback` when it is none), held to lo..hi.
  static std::int64_t _typed(const std::string& text, std::int64_t fallback, std::int64_t lo, std::int64_t hi);
  // The gold fee of a buy order, and of listing a material stack, of `qty` units.
  static std::int64_t _order_fee(std::int64_t qty);
  // The gold listing fee of a gear piece: the rarity's fee times the tier factor.
  static std::int64_t _gear_fee(const GearPiece& piece);
  // The market tax of a sale of `total` diamonds, whole diamonds, remainder dropped.
  static std::int64_t _tax_of(std::int64_t total) { return total * TAX_PCT / 100; }
  // "You receive %s diamonds after the %d%% tax (%s)." for a sale of `total` diamonds.
  static std::string _receive_text(std::int64_t total);
  // The price-statistics class of a gear piece: slot, weapon type (weapons only), rarity, tier.
  static std::string _class_key_of(const GearPiece& piece);
  // Gear that may be listed: not on the market, not locked, not worn; in the gear list's order.
  std::vector<GearPiece> _sellable_gear() const;
  // The material ids the sell bag offers: the sellable materials, then every hero's shard.
  static std::vector<std::string> _sell_candidates();

  void _place_order();
  void _open_fill_dialog(const json& bid);
  void _claim_orders(const std::string& order_id);
  void _cancel_order(const std::string& order_id);
  void _refresh_order_info();
  void _do_list();
  void _refresh_sell_info();

 protected:
  engine::Task _build() override;
  bool _key(engine::InputEvent& event) override;

 private:
  ui::Label* _text(const std::string& text, int size, Color colour = CREAM, int outline = 3) const;
  template <class T>
  T* _put(std::unique_ptr<T> node, Vec2 at, float width = -1, ui::Control* parent = nullptr) {
    T* n = (parent ? parent : _content)->add_child(std::move(node));
    n->set_position(at);
    if (width > 0) n->set_size({width, n->size().y});
    return n;
  }
  void _panel(engine::Rect2 rect);
  void _diamond_row(std::int64_t amount, int size, Vec2 at, float width, ui::Control* parent = nullptr);
  void _error_text(const std::string& text, Vec2 at, float width);
  ui::Label* _loading(Vec2 at);
  void _detail_in_panel(Vec2 origin, const GearPiece& piece);

  // market tab
  engine::Task _build_market();
  void _market_head();
  void _right_tabs();
  float _list_top() const { return _sub == "buy" ? 228.0f : 172.0f; }
  void _market_list(const json& entries);
  std::unique_ptr<ui::Button> _listing_row(const json& entry, float width);
  void _market_footer(const json& data);
  void _market_detail();
  engine::Task _load_stats(int serial);
  void _chart_box();
  engine::Task _run_buy(json listing);
  engine::Task _run_cancel(json listing);

  // history tabs
  engine::Task _build_history(std::string mode);
  void _show_history(const json& entries, const std::string& mode);
  std::unique_ptr<ui::Control> _history_row(const json& entry, const std::string& mode);

  // private offers
  engine::Task _build_private();
  std::unique_ptr<ui::Button> _offer_row(const json& offer, bool incoming, float width);
  void _offer_detail();
  engine::Task _run_answer(std::string offer_id, bool accept);
  void _fill_offer_bag();
  void _refresh_offer();
  engine::Task _run_send(OfferDraft draft, int qty, std::int64_t gold);
  void _fill_filter_body();
  std::unique_ptr<ui::Button> _choice_button(const std::string& text, bool on, Vec2 size) const;

  // buy orders
  engine::Task _build_orders();
  void _orders_head();
  void _orders_item_list();
  engine::Task _orders_item_detail(int serial);
  std::unique_ptr<ui::Control> _bid_row(const json& bid);
  void _orders_mine_list();
  std::unique_ptr<ui::Control> _order_row(const json& order, float width);
  void _orders_mine_side();
  std::unique_ptr<ui::Button> _order_icon(const std::string& id, float size);
  engine::Task _run_place(std::string item, int qty, std::int64_t price);
  engine::Task _run_fill(std::string order_id, int qty);
  engine::Task _run_claim(std::string order_id);
  engine::Task _run_cancel_order(std::string order_id);

  // selling
  void _build_sell();
  void _sell_bag();
  void _sell_form();
  void _sell_detail(const GearPiece& piece, Vec2 at, float width);
  void _sell_stack(Vec2 at, float width);
  engine::Task _fill_price_suggestions(std::string class_key, ui::Control* row, ui::Control* field);
  engine::Task _run_list(std::string gear_id, std::string item_id, int qty, std::int64_t price);

  std::string _ord_sub = "items";
  std::string _ord_item;
  json _ord_items;
  json _my_orders;
  int _ord_qty = 1;
  std::int64_t _ord_price = 0;
  engine::Ref<ui::Label> _ord_info_label;
  std::string _sell_kind = "gear";
  std::string _sell_gear;
  std::string _sell_mat;
  std::int64_t _sell_price = 0;
  int _sell_qty = 1;
  engine::Ref<ui::Label> _sell_info_label;

  engine::Ref<ui::Control> _dialog;
  engine::Ref<ui::Control> _filter_body;
  BrowseFilters _work;

  int _serial = 0;
  std::string _sub = "buy";
  std::string _kind = "gear";
  std::string _right_tab = "detail";
  int _slot_i = 0;
  int _rarity = 0;
  int _min_up = 0;
  int _min_ench = 0;
  std::string _stat;
  std::int64_t _max_price = 0;
  int _sort_i = 0;
  int _page = 0;
  json _pick;
  json _stats;
  json _mine;
  json _hist;
  json _offer_pick;
  json _offers;
  OfferDraft _draft;
  engine::Ref<ui::Control> _offer_bag;
  engine::Ref<ui::Label> _offer_summary;
  engine::Ref<ui::Label> _offer_friend;
  engine::Ref<ui::Label> _offer_info;
  engine::Ref<ui::Control> _offer_qty_row;
  engine::Ref<ui::LineEdit> _offer_qty;
  engine::Ref<ui::LineEdit> _offer_price;
};

}  // namespace torlune::screens
