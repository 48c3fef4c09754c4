// The Private tab: offers made to the player (accept or decline) and offers the player made
// (cancel), the daily send counter, the chosen offer's detail, and the sell-to-a-friend dialog
// that puts a new offer together. Sending and accepting pass the trading gate; declining and
// cancelling are one call and need no gate.
#include <algorithm>
#include <climits>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/items/market_draw.hpp"
#include "screens/items/market_page.hpp"
#include "services/lang.hpp"
#include "ui/box_container.hpp"
#include "ui/grid_container.hpp"
#include "ui/line_edit.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
using namespace market_draw;

namespace {

// Ink of the notes that stand in for an empty list: no offers in a section, no friends, nothing in
// the bag.
constexpr Color NOTE_INK{0.7f, 0.75f, 0.9f};

// A material offer carries the stack's item id instead of a gear snapshot with a slot.
bool is_material_offer(const json& offer) {
  // An offer whose kind is "material" is decided by that word alone. Otherwise the item decides:
  // one with an `item_id` and no `slot` counts as a material, while one with a slot, or with
  // neither key, is taken as gear. The row and the detail both branch on this, so the same offer
  // is drawn the same way on the two sides.
  const json item = offer.is_object() ? core::any(offer, "item") : json();
  if (core::text(offer, "kind") == "material") return true;
  return item.is_object() && !item.contains("slot") && item.contains("item_id");
}

// The id inside the item wins. The offer's own `item_id` is read when the item gives none, so both
// record shapes work.
std::string offer_material(const json& offer) {
  const json item = core::object(offer, "item");
  const std::string id = core::text(item, "item_id");
  return id.empty() ? core::text(offer, "item_id") : id;
}

// Looks in the same two places as offer_material, but here the presence of the key decides, not
// its value. An item {"item_id": "a", "qty": 20} gives 20 whatever the offer itself says; an offer
// with no quantity in either place gives 1.
std::int64_t offer_qty(const json& offer) {
  const json item = core::object(offer, "item");
  return item.is_object() && item.contains("qty") ? core::integer(item, "qty", 1) : core::integer(offer, "qty", 1);
}

// Gives an array whatever came in, so callers can loop over the result or ask empty() without a
// check of their own.
json list_of(const json& data, const char* key) {
  const json list = data.is_object() ? core::array(data, key) : json::array();
  return list.is_array() ? list : json::array();
}

// Both sizes are set because the scroll is used in two ways: placed by position on the page, where
// its own size counts, and inside a box container, which lays its children out by their minimum
// size. The caller owns the result until it hands it to a parent.
std::unique_ptr<ui::ScrollContainer> navy_scroll(const char* name, Vec2 size) {
  auto scroll = std::make_unique<ui::ScrollContainer>(name);
  scroll->set_custom_minimum_size(size);
  scroll->set_size(size);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll.get(), "navy");
  return scroll;
}

}  // namespace

// ---- shared rules ----------------------------------------------------------------------------

std::vector<std::string> MarketPage::_offer_materials() {
  // Starts from the materials that may be sold at all and drops those the player holds none of.
  // With held counts of 3, 0 and 7, the first and third ids stay, in that order.
  std::vector<std::string> ids = _sell_candidates();
  const auto& be = Backend::instance();
  std::erase_if(ids, [&](const std::string& id) { return be.item_count(id) <= 0; });
  return ids;
}

// An upgrade of 3 gives the title followed by "  +3"; an upgrade of 0 adds nothing.
std::string MarketPage::_piece_title(const GearPiece& piece) {
  std::string title = EquipmentDB::title(piece);
  if (piece.upgrade > 0) title += "  +" + std::to_string(piece.upgrade);
  return title;
}

// ---- the Private tab -------------------------------------------------------------------------

engine::Task MarketPage::_build_private() {
  _panel(LEFT);
  _panel({MARKET_ORIGIN, MARKET_SIZE});
  // Taken before the wait and compared after it. If `_serial` has moved on, this run belongs to a
  // page state that is gone, and going on would draw old offers over the new content. The loading
  // label is held by a Ref for the same reason: it may no longer exist when the answer arrives.
  const int serial = _serial;
  engine::Ref<ui::Label> loading(_loading({70, 230}));
  const backend::RpcResult r = co_await Backend::instance().private_my_offers();
  if (serial != _serial) co_return;
  if (auto* l = loading.get()) l->queue_free();
  if (!r.ok) {
    _error_text(r.error, {70, 230}, 500);
    co_return;
  }
  // An answer that is not an object becomes an empty one, so both sections read as empty and the
  // counter below falls back to 0 / 5.
  _offers = r.data.is_object() ? r.data : json::object();

  auto* scroll = _put(navy_scroll("OfferScroll", {546, 376}), {60, 138});
  auto* col = scroll->make_child<ui::VBoxContainer>("OfferColumn");
  // 530 px inside a 546 px scroll leaves 16 px on the right for the scroll bar. The rows are built
  // with the same 530.
  col->set_custom_minimum_size({530, 0});
  col->add_theme_constant_override("separation", 5);
  const std::pair<bool, std::string> sections[] = {{true, Lang::t("Offers to you", "ข้อเสนอถึงคุณ")},
                                                   {false, Lang::t("Your offers", "ข้อเสนอของคุณ")}};
  for (const auto& [incoming, heading] : sections) {
    col->add_child(kit::label(heading, 18, GOLD, 3))->set_name(incoming ? "IncomingHead" : "OutgoingHead");
    // Entries that are not objects are dropped before the empty test. A list holding nothing but
    // such entries therefore shows "None." instead of a heading with nothing under it.
    json list = json::array();
    for (const json& offer : list_of(_offers, incoming ? "incoming" : "outgoing"))
      if (offer.is_object()) list.push_back(offer);
    if (list.empty()) {
      col->add_child(kit::label(Lang::t("None.", "ไม่มี"), 15, NOTE_INK, 2))->set_name("OffersNone");
      continue;
    }
    for (const json& offer : list) col->add_child(_offer_row(offer, incoming, 530));
  }

  auto* add = _put(_flat_button(Lang::t("New offer...", "ข้อเสนอใหม่..."), true, 170, 44), {62, 528});
  add->set_name("NewOffer");
  // The gate is asked at the press, not when the tab is built, so a change in between counts. A
  // non-empty text is the reason to show, and the dialog stays closed.
  add->pressed.connect(this, [this] {
    if (const std::string gate = _gate_text(); !gate.empty()) _show_toast(gate);
    else _open_offer_dialog();
  });
  auto* count = _text(fill(Lang::t("Sent today %d / %d", "ส่งวันนี้ %d / %d"),
                           {std::to_string(core::integer(_offers, "sent_today", 0)),
                            std::to_string(core::integer(_offers, "limit", 5))}),
                      15, {0.78f, 0.85f, 1.0f}, 2);
  count->set_name("SentToday");
  count->set_position({248, 540});
  count->set_size({360, 22});

  _offer_detail();
}

// Draws the right side from `_offer_pick`, the copy that a row press stored, and not from the list
// just fetched. A pick that is not an object, which is how _run_answer leaves it, draws nothing.
// The price line at the end serves gear and material alike.
void MarketPage::_offer_detail() {
  if (!_offer_pick.is_object()) return;
  if (is_material_offer(_offer_pick)) {
    auto icon = _material_icon(offer_material(_offer_pick), offer_qty(_offer_pick), 96, false);
    // The icon is only a picture here: its own press handlers are cut off, and let_through keeps
    // it from taking the mouse.
    icon->pressed.disconnect_all();
    let_through(_put(std::move(icon), {666, 158}));
    auto* t = _text(fill(Lang::t("%s x%d", "%s x%d"), {_material_name(offer_material(_offer_pick)),
                                                       std::to_string(offer_qty(_offer_pick))}),
                    22, GOLD, 4);
    t->set_name("OfferMaterial");
    t->set_position({782, 190});
    t->set_size({310, 30});
    t->set_clip_text(true);
    t->set_ellipsis(true);
    // What the stack is for, as the items page tells it.
    const std::string id = offer_material(_offer_pick);
    const std::string about = fill("%s\n%s", {_material_use(id), _material_info(id)});
    // The two texts are joined by a line break and then trimmed. If both are empty, just the break
    // is left, trimming removes it and no label is made; if one is empty, the other shows without
    // a blank line.
    if (!core::trim(about).empty()) {
      auto* l = _text(core::trim(about), 16, {0.8f, 0.88f, 1.0f}, 2);
      l->set_name("OfferMaterialInfo");
      l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
      l->set_position({666, 278});
      l->set_size({420, 200});
    }
  } else {
    _detail_in_panel(MARKET_ORIGIN, _item_of(_offer_pick));
  }
  auto* price = _text(fill(Lang::t("Price: %s gold", "ราคา: %s ทอง"), {_num(core::integer(_offer_pick, "gold", 0))}), 22,
                      {1.0f, 0.9f, 0.5f}, 4);
  price->set_name("OfferPrice");
  price->set_position({654, 536});
  price->set_size({430, 30});
}

// The row is a button that carries smaller buttons. A press on the row picks the offer for the
// detail side, and a press on a small button answers it. `incoming` decides between "from" with
// Accept and Decline, and "to" with Cancel.
std::unique_ptr<ui::Button> MarketPage::_offer_row(const json& offer, bool incoming, float width) {
  auto b = std::make_unique<ui::Button>("");
  b->set_name("OfferRow");
  b->set_focus_mode(ui::FocusMode::None);
  // Compared by id, because a rebuild fetches the offers again and the stored pick is a copy from
  // an earlier answer.
  const bool chosen = _offer_pick.is_object() && core::text(_offer_pick, "id") == core::text(offer, "id");
  auto box = ui::StyleBoxFlat::make(chosen ? Color{0.2f, 0.17f, 0.08f, 0.9f} : Color{0.08f, 0.12f, 0.26f, 0.9f});
  box->border_color = chosen ? GOLD : Color{0.3f, 0.36f, 0.55f, 0.7f};
  box->set_border_width_all(chosen ? 2 : 1);
  box->set_corner_radius_all(8);
  // One box serves all five states, so the row's look changes with the choice and not with the
  // mouse.
  for (const char* st : {"normal", "hover", "pressed", "disabled", "focus"}) b->add_theme_stylebox_override(st, box);
  b->set_custom_minimum_size({width, 62});

  const bool material = is_material_offer(offer);
  auto icon = material ? _material_icon(offer_material(offer), offer_qty(offer), 46, false)
                       : ItemIcon::make(_item_of(offer), 46);
  icon->pressed.disconnect_all();
  auto* ic = b->add_child(std::move(icon));
  // The icon and both text lines ignore the mouse. Otherwise a press on them would not reach the
  // row's button beneath.
  ic->set_position({8, 8});
  let_through(ic);

  const std::string what = material ? fill(Lang::t("%s x%d", "%s x%d"), {_material_name(offer_material(offer)),
                                                                         std::to_string(offer_qty(offer))})
                                    : EquipmentDB::title(_item_of(offer));
  const std::string who = incoming ? fill(Lang::t("from %s", "จาก %s"), {core::text(offer, "from")})
                                   : fill(Lang::t("to %s", "ถึง %s"), {core::text(offer, "to")});
  auto* title = b->add_child(kit::label(fill("%s  %s", {what, who}), 16, CREAM, 3));
  title->set_name("OfferTitle");
  title->set_position({64, 6});
  // At a width of 530 the text is 236 px wide and ends at x = 300, just before the buttons, which
  // start at 304. Accept and Decline then take 100 + 6 + 112 px and end at 522. A wider button or
  // a longer label needs these offsets changed together.
  title->set_size({width - 294, 24});
  title->set_clip_text(true);
  title->set_ellipsis(true);
  title->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* second = b->add_child(kit::label(fill("%s %s    %s", {_num(core::integer(offer, "gold", 0)), Lang::t("gold", "ทอง"),
                                                              _left_text(core::text(offer, "expires_at"))}),
                                         14, SOFT_INK, 2));
  second->set_name("OfferSecond");
  second->set_position({64, 34});
  second->set_size({width - 294, 22});
  second->set_clip_text(true);
  second->set_ellipsis(true);
  second->set_mouse_filter(ui::MouseFilter::Ignore);

  auto* buttons = b->make_child<ui::HBoxContainer>("OfferButtons");
  buttons->add_theme_constant_override("separation", 6);
  buttons->set_position({width - 226, 10});
  // The id is copied into the handlers, since `offer` refers to an entry of the caller's local
  // list, which is gone when a button is pressed.
  const std::string id = core::text(offer, "id");
  auto answer = [this, id](bool accept) { return [this, id, accept] { _answer_offer(id, accept); }; };
  if (incoming) {
    auto* yes = buttons->add_child(_flat_button(Lang::t("Accept", "ยอมรับ"), true, 100, 42));
    yes->set_name("OfferAccept");
    yes->pressed.connect(this, answer(true));
    auto* no = buttons->add_child(_flat_button(Lang::t("Decline", "ปฏิเสธ"), false, 112, 42));
    no->set_name("OfferDecline");
    no->pressed.connect(this, answer(false));
  } else {
    auto* cancel = buttons->add_child(_flat_button(Lang::t("Cancel", "ยกเลิก"), false, 130, 42));
    cancel->set_name("OfferCancel");
    cancel->pressed.connect(this, answer(false));
  }
  // Captures a full copy of the offer, as the detail side needs its item and price after the list
  // is gone. The rebuild then redraws both sides.
  b->pressed.connect(this, [this, offer] {
    _offer_pick = offer;
    _rebuild();
  });
  return b;
}

// `_busy` lets one request run at a time; a press during another request does nothing. Accepting
// also asks the gate first, and leaves `_busy` untouched when refused.
void MarketPage::_answer_offer(const std::string& offer_id, bool accept) {
  if (_busy) return;
  if (accept) {
    if (const std::string gate = _gate_text(); !gate.empty()) {
      _show_toast(gate);
      return;
    }
  }
  _busy = true;
  engine::start(this, _run_answer(offer_id, accept));
}

// The id is taken by value: the coroutine goes on after its caller has returned, so a reference
// could dangle after the first co_await.
engine::Task MarketPage::_run_answer(std::string offer_id, bool accept) {
  auto& be = Backend::instance();
  // Declining an offer made to the player and cancelling one the player made are one call.
  backend::RpcResult r;
  if (accept) r = co_await be.private_accept(offer_id);
  else r = co_await be.private_decline(offer_id);
  if (r.ok) {
    // `_busy` stays set until the equipment has been fetched too, so no second action starts on
    // the old bag. The pick is then cleared, because the answered offer is settled. On failure the
    // pick stays, and the tab is rebuilt in both cases.
    co_await be.fetch_equipment(true);
    _busy = false;
    _take_items();
    _offer_pick = json();
    _show_toast(Lang::t("Done!", "เรียบร้อย!"));
  } else {
    _busy = false;
    _show_toast(_private_error(r.error));
  }
  _rebuild();
}

// ---- the sell-to-a-friend dialog -------------------------------------------------------------

void MarketPage::_open_offer_dialog() {
  auto* layer = _market_dialog("OfferDialog", Lang::t("SELL TO A FRIEND", "ขายให้เพื่อน"), {940, 580});
  // The draft starts empty at each opening. The gear list is taken once here and kept in the
  // draft, while the materials are looked up again at each refill of the bag.
  _draft = OfferDraft{};
  _draft.pieces = _sellable_gear();
  auto* col = layer->content();
  col->add_theme_constant_override("separation", 6);
  col->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 4});
  auto* row = col->make_child<ui::HBoxContainer>("OfferBody");
  row->add_theme_constant_override("separation", 14);
  row->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  auto column = [row](const char* name) {
    auto* c = row->make_child<ui::VBoxContainer>(name);
    c->set_custom_minimum_size({430, 0});
    c->add_theme_constant_override("separation", 6);
    return c;
  };
  // `_offer_bag` must be set before _fill_offer_bag runs, which returns at once without it.
  _offer_bag = column("OfferBag");
  auto* right = column("OfferForm");
  _fill_offer_bag();

  auto label = [right](const std::string& text, int size, Color ink, const char* name) {
    auto* l = right->add_child(kit::label(text, size, ink, 3));
    l->set_name(name);
    l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    return l;
  };
  _offer_summary = label("", 17, CREAM, "OfferSummary");
  _offer_summary->set_custom_minimum_size({430, 52});
  _offer_friend = label(Lang::t("Friend: choose below", "เพื่อน: เลือกด้านล่าง"), 16, GOLD, "OfferFriend");

  auto* friends = right->add_child(navy_scroll("FriendScroll", {430, 92}));
  auto* list = friends->make_child<ui::VBoxContainer>("FriendColumn");
  list->add_theme_constant_override("separation", 3);
  const json cards = list_of(Backend::instance().friends, "friends");
  for (const json& card : cards) {
    const std::string name = core::text(card, "name", "?");
    const std::int64_t game_id = core::integer(card, "game_id", 0);
    auto* b = list->add_child(_pbtn(fill("%s  (%s)", {name, std::to_string(game_id)}), 410));
    b->set_name("FriendButton");
    b->set_custom_minimum_size({410, 38});
    b->set_size({410, 38});
    // A press stores the id that will be sent and shows the name. The label is reached through its
    // Ref, not through a captured pointer.
    b->pressed.connect(this, [this, name, game_id] {
      _draft.friend_id = game_id;
      if (auto* l = _offer_friend.get()) l->set_text(fill(Lang::t("Friend: %s", "เพื่อน: %s"), {name}));
    });
  }
  if (cards.empty()) {
    auto* none = list->add_child(kit::label(Lang::t("You have no friends yet (Community > Friends).",
                                                    "คุณยังไม่มีเพื่อน (ชุมชน > เพื่อน)"),
                                            15, NOTE_INK, 2));
    none->set_name("NoFriends");
    none->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    none->set_custom_minimum_size({410, 0});
  }

  // Makes a labelled text field and returns the row with it, because the quantity row is hidden as
  // a whole, label included. Typing in either field refreshes the summary.
  auto field_row = [this, right](const std::string& text, const char* name, float width) {
    auto* r = right->make_child<ui::HBoxContainer>(std::string(name) + "Row");
    r->add_theme_constant_override("separation", 10);
    auto* l = r->add_child(kit::label(text, 16, CREAM, 3));
    l->set_custom_minimum_size({130, 36});
    l->set_vertical_alignment(ui::VAlign::Center);
    auto* field = r->make_child<ui::LineEdit>(name);
    field->set_custom_minimum_size({width, 36});
    field->text_changed.connect(this, [this](const std::string&) { _refresh_offer(); });
    return std::pair{r, field};
  };
  auto [qty_row, qty] = field_row(Lang::t("Quantity", "จำนวน"), "OfferQty", 110);
  qty->set_text("1");
  _offer_qty_row = qty_row;
  _offer_qty = qty;
  auto [price_row, price] = field_row(Lang::t("Price (gold)", "ราคา (ทอง)"), "OfferGold", 170);
  price->set_placeholder("0");
  _offer_price = price;
  _offer_info = label("", 14, INFO_INK, "OfferInfo");
  _offer_info->set_custom_minimum_size({430, 80});

  auto* send = right->add_child(kit::plate_button(Lang::t("Send offer", "ส่งข้อเสนอ"), {220, 54}, 18, true));
  send->set_name("SendOffer");
  send->set_h_size_flags(0);
  send->pressed.connect(this, [this] { _send_offer(); });
  // Runs after all the fields exist, so the summary, the hidden quantity row and the fee text are
  // right before the dialog shows.
  _refresh_offer();
  layer->show();
}

void MarketPage::_fill_offer_bag() {
  // A refill is deferred, so the dialog may have closed before it runs; then there is no column
  // left to fill.
  auto* bag = _offer_bag.get();
  if (!bag) return;
  for (auto* n : bag->get_children()) {
    // Old children are hidden before they are queued for freeing, so they do not show beside the
    // new ones while they wait.
    if (auto* c = dynamic_cast<ui::Control*>(n)) c->hide();
    n->queue_free();
  }
  // Presses refill the column after they are handled, never inside them.
  auto later = [this](std::function<void()> change) {
    // The change to the draft is made at once. Rebuilding the column and the summary waits,
    // because it frees the very button whose press is being handled.
    return [this, change = std::move(change)] {
      change();
      call_deferred([this] {
        _fill_offer_bag();
        _refresh_offer();
      });
    };
  };
  auto* chips = bag->make_child<ui::HBoxContainer>("BagKinds");
  chips->add_theme_constant_override("separation", 8);
  const std::pair<const char*, std::string> kinds[] = {{"gear", Lang::t("Gear", "อุปกรณ์")},
                                                       {"material", Lang::t("Materials", "วัตถุดิบ")}};
  for (const auto& [kind, text] : kinds) {
    auto* chip = chips->add_child(_chip(text, _draft.bag == kind, 15));
    chip->set_name(std::string("Bag_") + kind);
    // Changes which list is shown and leaves the chosen piece or material as it was.
    chip->pressed.connect(this, later([this, k = std::string(kind)] { _draft.bag = k; }));
  }
  auto* scroll = bag->add_child(navy_scroll("BagScroll", {430, 296}));
  auto* grid = scroll->make_child<ui::GridContainer>("BagGrid");
  // Five 64 px icons and four 8 px gaps take 352 px, which fits the 430 px scroll.
  grid->set_columns(5);
  grid->add_theme_constant_override("h_separation", 8);
  grid->add_theme_constant_override("v_separation", 8);
  auto empty = [&](const std::string& text) {
    auto* l = grid->add_child(kit::label(text, 16, NOTE_INK, 2));
    l->set_name("BagEmpty");
    l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    l->set_custom_minimum_size({410, 0});
  };
  if (_draft.bag == "gear") {
    for (const GearPiece& piece : _draft.pieces) {
      auto* icon = grid->add_child(ItemIcon::make(piece, 64));
      icon->set_name("BagPiece");
      // Choosing a piece clears the material, and the other way round below. At most one of the
      // two is ever set, and _refresh_offer and _run_send rely on that to tell the kinds apart.
      icon->pressed.connect(this, later([this, id = piece.id] {
        _draft.piece = id;
        _draft.material.clear();
      }));
    }
    if (_draft.pieces.empty()) empty(Lang::t("No piece can be sold right now.", "ตอนนี้ไม่มีชิ้นที่ขายได้"));
    return;
  }
  const auto materials = _offer_materials();
  for (const std::string& id : materials) {
    auto icon = _material_icon(id, Backend::instance().item_count(id), 64, false);
    icon->pressed.disconnect_all();
    auto* b = grid->add_child(std::move(icon));
    b->pressed.connect(this, later([this, id] {
      _draft.material = id;
      _draft.piece.clear();
    }));
  }
  if (materials.empty())
    empty(Lang::t("You have no Divezi, Torlite or hero shards to sell.", "คุณไม่มีดีเวซี ทอร์ไลต์ หรือเศษฮีโร่ให้ขาย"));
}

void MarketPage::_refresh_offer() {
  auto* summary = _offer_summary.get();
  if (!summary) return;
  // A text that is not a whole number counts as 1, the same reading _send_offer uses, so the
  // summary shows the quantity that would be sent. Typing "5" gives "x5"; an emptied field gives
  // "x1".
  const auto typed_qty = [this] { return _offer_qty ? _whole(_offer_qty->text()).value_or(1) : 1; };
  std::string text = Lang::t("Choose a piece from your bag.", "เลือกชิ้นจากกระเป๋าของคุณ");
  if (!_draft.piece.empty()) {
    const auto it = std::find_if(_draft.pieces.begin(), _draft.pieces.end(),
                                 [&](const GearPiece& p) { return p.id == _draft.piece; });
    if (it != _draft.pieces.end()) text = _piece_title(*it);
  } else if (!_draft.material.empty()) {
    text = fill(Lang::t("%s x%d", "%s x%d"), {_material_name(_draft.material), std::to_string(typed_qty())});
  }
  summary->set_text(text);
  // The quantity belongs to materials; a gear piece is sold as one, so the row is hidden for it
  // and _run_send leaves the number out.
  if (auto* row = _offer_qty_row.get()) row->set_visible(!_draft.material.empty());
  if (auto* info = _offer_info.get())
    info->set_text(Lang::t("Fee: 1,000 diamonds now; refunded if the friend declines, you cancel or it runs out (24 h).",
                           "ค่าธรรมเนียม: 1,000 เพชรทันที คืนให้เมื่อเพื่อนปฏิเสธ คุณยกเลิก หรือข้อเสนอหมดเวลา (24 ชม.)"));
}

// Checks in the order the form is filled in: something to sell, a friend, a price. Each failure
// shows its own toast and leaves the dialog open with the draft intact.
void MarketPage::_send_offer() {
  if (_busy) return;
  if (_draft.piece.empty() && _draft.material.empty()) {
    _show_toast(Lang::t("Choose what to sell first.", "เลือกสิ่งที่จะขายก่อน"));
    return;
  }
  if (_draft.friend_id == 0) {
    _show_toast(Lang::t("Choose a friend first.", "เลือกเพื่อนก่อน"));
    return;
  }
  // An empty or unreadable price becomes 0 and is refused with the same message as a typed 0.
  const std::int64_t gold = _offer_price ? _whole(_offer_price->text()).value_or(0) : 0;
  if (gold < 1) {
    _show_toast(Lang::t("Set a price.", "ตั้งราคาก่อน"));
    return;
  }
  // A quantity of 0 or less goes out as typed: the server answers with the allowed range.
  const std::int64_t qty = _offer_qty ? _whole(_offer_qty->text()).value_or(1) : 1;
  _busy = true;
  // The draft is passed as a copy, so later changes to the form do not reach the request. The
  // clamp keeps the narrowing to int in range: a typed 3,000,000,000 goes out as INT_MAX instead
  // of wrapping to a negative number.
  engine::start(this, _run_send(_draft, int(std::clamp<std::int64_t>(qty, INT_MIN, INT_MAX)), gold));
}

engine::Task MarketPage::_run_send(OfferDraft draft, int qty, std::int64_t gold) {
  auto& be = Backend::instance();
  const std::string key = Backend::market_idem_key();
  backend::RpcResult r;
  if (draft.piece.empty()) r = co_await be.private_offer_item(draft.friend_id, draft.material, qty, gold, key);
  else r = co_await be.private_offer(draft.friend_id, draft.piece, gold, key);
  // On failure the dialog stays open, so the player can correct the offer and press again. On
  // success the equipment is fetched before `_busy` is dropped, and only then are the dialog
  // closed and the tab rebuilt.
  if (!r.ok) {
    _busy = false;
    _show_toast(_private_error(r.error));
    co_return;
  }
  co_await be.fetch_equipment(true);
  _busy = false;
  _take_items();
  _close_dialog();
  _show_toast(Lang::t("Done!", "เรียบร้อย!"));
  _rebuild();
}

}  // namespace torlune::screens
