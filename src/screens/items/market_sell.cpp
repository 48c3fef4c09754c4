// The Sell sub-view of the market tab: the sell bag of gear or material stacks in the right pane,
// and in the left pane the form for the chosen piece or stack with its price field, the price
// chips from the market's statistics, the fee and tax lines, and the listing call.
#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "data/team_roster.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/items/market_draw.hpp"
#include "screens/items/market_page.hpp"
#include "services/lang.hpp"
#include "ui/box_container.hpp"
#include "ui/grid_container.hpp"
#include "ui/line_edit.hpp"
#include "ui/margin_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using data::GearRow;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
using namespace market_draw;

namespace {

std::string n(std::int64_t v) { return std::to_string(v); }

// The form spans x 66 to 600. These values are worked out by hand from the left pane's rectangle,
// so they have to be changed together with it.
constexpr float FORM_X = 66;       // the left pane + 18
constexpr float FORM_W = 534;      // the pane's width - 36
constexpr float FORM_TOP = 178;    // the pane's top + 50
// A fixed height, so the price block stays put however tall the details above it are. Counted from
// here: the field at 394, the chips at 436, the button at 476, and the info text from 528 to 578.
constexpr float PRICE_Y = 394;     // the pane's bottom - 192

}  // namespace

// ---- rules -----------------------------------------------------------------------------------

std::string MarketPage::_class_key_of(const GearPiece& piece) {
  // Non-weapons leave this part empty but keep its colon, so the key has four parts for each slot.
  // A weapon of rarity 3 and tier 0 ends in ":3:1". market_stats is asked with this exact string,
  // so a change of shape changes which figures come back.
  const std::string type = piece.slot == "weapon" ? piece.weapon_type : std::string();
  return piece.slot + ":" + type + ":" + n(std::max(1, piece.rarity)) + ":" + n(std::max(1, piece.tier));
}

std::int64_t MarketPage::_gear_fee(const GearPiece& piece) {
  // The clamp keeps the index inside the fee table: rarity 0 pays the fee of 1, rarity 7 the fee
  // of 4. The cast comes before the multiplication by the tier factor.
  return std::int64_t(FEE_GOLD[std::clamp(piece.rarity, 1, 4)]) * EquipmentDB::tier_factor(piece);
}

std::vector<MarketPage::GearPiece> MarketPage::_sellable_gear() const {
  std::vector<GearPiece> out;
  // A piece is offered when it is off the market (an empty state and "none" count alike), unlocked
  // and worn by nobody. Copies are returned, so the list stays valid if _items is replaced.
  for (const auto& p : _items)
    if ((p.market_state.empty() || p.market_state == "none") && !p.locked && p.equipped_hero.empty()) out.push_back(p);
  return out;
}

// The order here is the order of the bag: the fixed goods first, then one shard id per hero in
// roster order. Ids the player owns none of are included; _sell_bag drops those.
std::vector<std::string> MarketPage::_sell_candidates() {
  std::vector<std::string> ids(std::begin(SELLABLE), std::end(SELLABLE));
  for (const auto& hero : data::TeamRoster::HEROES) ids.push_back("shard_" + std::string(hero.id));
  return ids;
}

// ---- the sub-view ----------------------------------------------------------------------------

void MarketPage::_build_sell() {
  // Both halves read the same _sell_ fields. A press in the bag changes the fields and calls
  // _rebuild instead of touching the form, so bag and form cannot show different choices.
  _sell_bag();
  _sell_form();
}

void MarketPage::_sell_bag() {
  auto* scroll = _content->make_child<ui::ScrollContainer>("SellBag");
  scroll->set_position(MARKET_ORIGIN + Vec2{10, 12});
  scroll->set_size({448, 434});
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  auto* margin = scroll->make_child<ui::MarginContainer>("SellBagMargin");
  margin->set_margins(6, 6, 0, 0);
  auto* grid = margin->make_child<ui::GridContainer>("SellGrid");
  // Five icons of 70 with four gaps of 12 take 398 of the 448 width, so sideways scrolling can
  // stay disabled.
  grid->set_columns(5);
  grid->add_theme_constant_override("h_separation", 12);
  grid->add_theme_constant_override("v_separation", 12);
  // The message goes into the same margin as the grid, which is why the callers hide the grid
  // first. The minimum width gives the wrapping label a line length to wrap at.
  auto empty = [&](const std::string& text) {
    auto* l = margin->add_child(kit::label(text, 15, {0.75f, 0.8f, 0.95f}, 3));
    l->set_name("SellBagEmpty");
    l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    l->set_custom_minimum_size({420, 0});
  };

  if (_sell_kind == "gear") {
    const auto pieces = _sellable_gear();
    if (pieces.empty()) {
      grid->hide();
      empty(Lang::t("No piece can be sold right now (worn, locked or already for sale).",
                    "ตอนนี้ไม่มีชิ้นที่ขายได้ (สวมอยู่ ล็อกอยู่ หรือวางขายแล้ว)"));
      return;
    }
    for (const auto& piece : pieces) {
      auto* icon = grid->add_child(ItemIcon::make(piece, 70, piece.id == _sell_gear));
      icon->set_name("SellPiece_" + piece.id);
      // The id is copied because the piece belongs to a list that is gone by the time the icon is
      // pressed.
      const std::string id = piece.id;
      icon->pressed.connect(this, [this, id] {
        // Choosing a piece drops the chosen stack, so at most one of the two is set, and clears
        // the price so that one meant for another piece is not carried over.
        _sell_gear = id;
        _sell_mat.clear();
        _sell_price = 0;
        _rebuild();
      });
    }
    return;
  }
  const auto counts = Backend::instance().items();
  int shown = 0;
  for (const auto& id : _sell_candidates()) {
    // The walk follows the candidate list and looks each count up, which keeps the order steady.
    // An id that is missing or has a count of zero or less gets no icon.
    const auto it = counts.find(id);
    if (it == counts.end() || it->second <= 0) continue;
    ++shown;
    auto icon = _material_icon(id, it->second, 70, id == _sell_mat);
    // Whatever the icon does on a press by itself is removed first; in this bag a press has to
    // mean choosing the stack and nothing else.
    icon->pressed.disconnect_all();
    auto* b = grid->add_child(std::move(icon));
    b->set_name("SellMat_" + id);
    b->pressed.connect(this, [this, id] {
      _sell_mat = id;
      _sell_gear.clear();
      _sell_price = 0;
      // The quantity starts at 1 again, since a number typed for the previous stack may be more
      // than this one holds.
      _sell_qty = 1;
      _rebuild();
    });
  }
  if (shown == 0) {
    grid->hide();
    empty(Lang::t("You have no Divezi, Torlite or hero shards to sell.", "คุณไม่มีดีเวซี ทอร์ไลต์ หรือเศษฮีโร่ให้ขาย"));
  }
}

// Builds the left pane from top to bottom: gate banner, then either the hint or the details with
// the price block. The gate is just shown here and the form stays usable; _do_list asks for it
// again before anything is sent.
void MarketPage::_sell_form() {
  float top = FORM_TOP;
  if (const std::string gate = _gate_text(); !gate.empty()) {
    auto* banner = _text(gate, 14, {1.0f, 0.82f, 0.5f}, 3);
    banner->set_name("SellGate");
    banner->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    banner->set_position({FORM_X, top});
    banner->set_size({FORM_W, 36});
    // 36 for the banner and a gap of 4: the details start at 218 instead of 178.
    top += 40;
  }
  const bool gear = _sell_kind == "gear";
  // The choice that belongs to the current kind decides; one left over from the other kind does
  // not open the form.
  if (gear ? _sell_gear.empty() : _sell_mat.empty()) {
    auto* hint = _text(Lang::t("Choose a piece or a stack from your bag on the right.", "เลือกชิ้นหรือกองไอเทมจากกระเป๋าทางขวา"), 18,
                       {0.75f, 0.8f, 0.95f}, 3);
    hint->set_name("SellHint");
    hint->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    hint->set_horizontal_alignment(ui::HAlign::Center);
    hint->set_position({FORM_X + 20, 298});
    hint->set_size({FORM_W - 40, 60});
    return;
  }
  std::string key;
  if (gear) {
    const GearPiece piece = _find(_sell_gear);
    // An empty id means the chosen piece was not found. Forgetting it here keeps _do_list from
    // sending an id that has no piece behind it.
    if (piece.id.empty()) {
      _sell_gear.clear();
      return;
    }
    // Gear is priced by its class, so similar pieces share their figures; a stack is priced by its
    // item id. Either one becomes the key for the statistics.
    key = _class_key_of(piece);
    _sell_detail(piece, {FORM_X, top}, FORM_W);
  } else {
    key = _sell_mat;
    _sell_stack({FORM_X, top}, FORM_W);
  }
  rule(_content, {FORM_X, PRICE_Y - 8}, FORM_W);
  auto* label = _text(Lang::t("Price (diamonds)", "ราคา (เพชร)"), 16, CREAM, 3);
  label->set_position({FORM_X, PRICE_Y});
  label->set_size({190, 36});
  label->set_vertical_alignment(ui::VAlign::Center);
  auto* price = _content->make_child<ui::LineEdit>("SellPrice");
  price->set_position({FORM_X + 196, PRICE_Y});
  price->set_size({120, 36});
  price->set_placeholder("0");
  // Filled before text_changed is connected, so restoring the price after a rebuild cannot run the
  // handler. A price of 0 leaves the field empty and the placeholder visible.
  if (_sell_price > 0) price->set_text(n(_sell_price));
  price->text_changed.connect(this, [this](const std::string& t) {
    _sell_price = _typed(t, 0, 0, MAX_PRICE);
    // Only the info text is renewed. A _rebuild on each keystroke would replace the very field the
    // player is typing in.
    _refresh_sell_info();
  });
  auto* chips = _content->make_child<ui::HBoxContainer>("SellSuggestions");
  chips->add_theme_constant_override("separation", 6);
  chips->set_position({FORM_X, PRICE_Y + 42});
  // Started and not waited for: the form appears at once and the chip row stays empty until the
  // statistics arrive.
  engine::start(this, _fill_price_suggestions(key, chips, price));

  auto* sell = _put(_flat_button(Lang::t("Sell", "ขาย"), true, FORM_W, 44), {FORM_X, PRICE_Y + 82});
  sell->set_name("SellButton");
  sell->pressed.connect(this, [this] { _do_list(); });
  auto* info = _text("", 13, {0.78f, 0.86f, 1.0f}, 2);
  info->set_name("SellInfo");
  info->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  info->set_position({FORM_X, PRICE_Y + 134});
  info->set_size({FORM_W, 50});
  // Stored before the refresh below, because _refresh_sell_info writes to whatever label this
  // reference holds.
  _sell_info_label = info;
  _refresh_sell_info();
}

void MarketPage::_sell_detail(const GearPiece& piece, Vec2 at, float width) {
  auto icon = ItemIcon::make(piece, 84);
  // The icon is a plain picture here, so it is disabled and lets the pointer through.
  icon->set_disabled(true);
  let_through(_put(std::move(icon), at));
  // Clamped because it is used as an index into the fill colours.
  const int rarity = std::clamp(piece.rarity, 1, 4);
  const auto f = EquipmentDB::RARITY_FILL[size_t(rarity)];
  // The rarity colour is moved 45% towards white to stay readable as text: a channel of 0.2
  // becomes 0.56.
  auto* title = _text(EquipmentDB::title(piece), 22, Color{f.r, f.g, f.b}.lerp(Color::white(), 0.45f), 4);
  title->set_name("SellTitle");
  title->set_position(at + Vec2{98, 2});
  title->set_size({width - 98, 30});
  title->set_clip_text(true);
  title->set_ellipsis(true);
  _text(fill(Lang::t("%s    Upgrade +%d    Enchant %d", "%s    ตีบวก +%d    เอนชานต์ %d"),
             {EquipmentDB::tier_text(piece), n(piece.upgrade), n(piece.enchant_level)}),
        14)
      ->set_position(at + Vec2{98, 36});
  const int stars = EquipmentDB::item_stars(piece);
  _text(stars > 0 ? fill(Lang::t("%d stars", "%d ดาว"), {n(stars)}) : Lang::t("Stars: ? (no row open yet)", "ดาว: ? (ยังไม่เปิดแถว)"),
        14, GOLD)
      ->set_position(at + Vec2{98, 58});

  // y is the running cursor for everything below the 84 high icon; each block adds its own height
  // before the next one is placed.
  float y = at.y + 100;
  _text(Lang::t("Main stat", "ค่าหลัก"), 13, GOLD)->set_position({at.x, y});
  y += 20;
  for (const auto& m : EquipmentDB::main_stats(piece)) {
    _text(m.name + "   " + m.text, 16)->set_position({at.x + 8, y});
    y += 24;
  }
  y += 6;
  _text(Lang::t("Sub stats", "ค่ารอง"), 13, GOLD)->set_position({at.x, y});
  y += 20;
  std::vector<GearRow> open;
  int closed = 0;
  for (const auto& row : piece.rows) {
    // A row that is open but wiped counts as closed, so the two groups together always give the
    // number of rows.
    if (row.open && !row.wiped) open.push_back(row);
    else ++closed;
  }
  // Up to two rows use the full width in the larger size; from three on they are set in pairs. At
  // a width of 534 each column is 263 wide and the right one starts 271 in.
  const bool two_columns = open.size() > 2;
  const float half = (width - 8) / 2;
  for (size_t i = 0; i < open.size(); ++i) {
    GearRow row = open[i];
    const std::string text = fill("%s    %s", {EquipmentDB::sub_text(row, piece.tier),
                                              fill(Lang::t("%d stars", "%d ดาว"), {n(EquipmentDB::row_stars(row, piece.tier))})});
    auto* l = _text(text, two_columns ? 14 : 15);
    l->set_name("SellRow");
    if (two_columns) l->set_position({at.x + (i % 2 ? half + 8 : 0), y + 22.0f * float(i / 2)});
    else l->set_position({at.x, y + 22.0f * float(i)});
  }
  // Rounded up to whole lines: five open rows in two columns take three lines, so y moves by 66.
  y += 22.0f * float(two_columns ? (open.size() + 1) / 2 : open.size());
  if (closed > 0) {
    auto* l = _text(fill(Lang::t("%d more locked (rise with enchant)", "ล็อกอีก %d แถว (เปิดด้วยการเอนชานต์)"), {n(closed)}), 14,
                    {0.5f, 0.58f, 0.78f});
    l->set_name("SellLocked");
    l->set_position({at.x, y});
  }
}

void MarketPage::_sell_stack(Vec2 at, float width) {
  (void)width;
  const std::int64_t have = Backend::instance().item_count(_sell_mat);
  // Brings the quantity into what the stack allows before the field shows it. With 40 owned, 100
  // becomes 40; with 5000 owned the limit is 999. The inner max keeps the upper bound at 1 when
  // nothing is left, as std::clamp needs bounds in order.
  _sell_qty = int(std::clamp<std::int64_t>(_sell_qty, 1, std::max<std::int64_t>(1, std::min<std::int64_t>(have, 999))));
  auto icon = _material_icon(_sell_mat, have, 84, false);
  icon->pressed.disconnect_all();
  icon->set_disabled(true);
  let_through(_put(std::move(icon), at));
  auto* name = _text(_material_name(_sell_mat), 22, GOLD, 4);
  name->set_name("SellTitle");
  name->set_position(at + Vec2{98, 6});
  _text(fill(Lang::t("You have %s", "คุณมี %s"), {_num(have)}), 15)->set_position(at + Vec2{98, 42});

  auto* label = _text(Lang::t("Quantity to sell", "จำนวนที่จะขาย"), 16, CREAM, 3);
  label->set_position(at + Vec2{0, 108});
  label->set_size({190, 36});
  label->set_vertical_alignment(ui::VAlign::Center);
  auto* qty = _content->make_child<ui::LineEdit>("SellQty");
  qty->set_position(at + Vec2{196, 108});
  qty->set_size({120, 36});
  qty->set_text(n(_sell_qty));
  qty->text_changed.connect(this, [this](const std::string& t) {
    _sell_qty = int(_typed(t, 1, 1, 999));
    _refresh_sell_info();
  });
  // The handler below keeps this reference instead of the raw pointer, so it can tell whether the
  // field still exists.
  engine::Ref<ui::LineEdit> field(qty);
  auto* all = _put(_chip(Lang::t("All", "ทั้งหมด"), false, 14), at + Vec2{326, 111});
  all->set_name("SellAll");
  all->pressed.connect(this, [this, field, have] {
    // Uses the count read when the form was built, capped at 999 like typed quantities. The member
    // is set directly, so it is right even if the field is gone.
    _sell_qty = int(std::clamp<std::int64_t>(have, 1, 999));
    if (auto* f = field.get()) f->set_text(n(_sell_qty));
    _refresh_sell_info();
  });
}

// The key is taken by value because the caller's string is gone once the task resumes after the
// wait.
engine::Task MarketPage::_fill_price_suggestions(std::string class_key, ui::Control* row, ui::Control* field) {
  // Taken before the wait: a rebuild in the meantime can remove both controls, and the raw
  // pointers could not show that.
  engine::Ref<ui::Control> row_ref(row), field_ref(field);
  const backend::RpcResult r = co_await Backend::instance().market_stats(class_key);
  auto* chips = row_ref.get();
  auto* price = dynamic_cast<ui::LineEdit*>(field_ref.get());
  // The form this answer was meant for no longer exists, so the answer is dropped.
  if (!chips || !price) co_return;
  // Anything but a good map becomes an empty object, so the loop finds no figures instead of
  // reading a wrong shape.
  const json stats = r.ok_map() ? r.data : json::object();
  const std::pair<const char*, std::string> figures[] = {{"floor", Lang::t("Cheapest", "ถูกสุด")},
                                                         {"avg_7d", Lang::t("7 d avg", "เฉลี่ย 7 วัน")},
                                                         {"last", Lang::t("Last sale", "ขายล่าสุด")}};
  int added = 0;
  for (const auto& [key, label] : figures) {
    const json v = core::any(stats, key);
    if (!v.is_number()) continue;
    // An average can be a fraction, so it is rounded: 12.5 gives 13. The clamp keeps a chip from
    // offering a price that _do_list would refuse as too low.
    const std::int64_t amount = std::clamp<std::int64_t>(std::llround(v.get<double>()), MIN_PRICE, MAX_PRICE);
    auto* chip = chips->add_child(_chip(label + " " + _num(amount), false, 13));
    chip->set_name("SellChip");
    ++added;
    chip->pressed.connect(this, [this, amount, field_ref] {
      if (auto* f = dynamic_cast<ui::LineEdit*>(field_ref.get())) f->set_text(n(amount));
      // The price is set here as well as in the field, so it does not depend on the field being
      // alive or reporting the change.
      _sell_price = amount;
      _refresh_sell_info();
    });
  }
  if (added == 0) {
    auto* l = chips->add_child(kit::label(Lang::t("Nobody sold this kind yet: you set the price.",
                                                  "ยังไม่มีใครขายของประเภทนี้: คุณตั้งราคาเองได้"),
                                          13, {0.7f, 0.78f, 0.95f}, 2));
    l->set_name("SellNoStats");
  }
}

void MarketPage::_refresh_sell_info() {
  auto* label = _sell_info_label.get();
  // There is no label before the first form is built or after its label has been removed.
  if (!label) return;
  std::vector<std::string> lines;
  const auto fee_line = [](std::int64_t gold) {
    return fill(Lang::t("Listing fee: %s gold (not refunded).", "ค่าวางขาย: %s ทอง (ไม่คืน)"), {_num(gold)});
  };
  // For a stack the piece stays blank, and its empty id leads to the material branch, where the
  // fee follows the quantity instead of rarity and tier.
  const GearPiece piece = _sell_kind == "gear" ? _find(_sell_gear) : GearPiece{};
  if (!piece.id.empty()) lines.push_back(fee_line(_gear_fee(piece)));
  else if (!_sell_mat.empty()) lines.push_back(fee_line(_order_fee(_sell_qty)));
  // Without a price there is nothing to receive, so the fee line stands alone.
  if (_sell_price > 0) lines.push_back(_receive_text(_sell_price));
  std::string text;
  for (const auto& l : lines) text += (text.empty() ? "" : "\n") + l;
  label->set_text(text);
}

void MarketPage::_do_list() {
  // A second press while a listing is under way is ignored without a message; the checks after
  // this one explain themselves in a toast.
  if (_busy) return;
  if (const std::string gate = _gate_text(); !gate.empty()) {
    _show_toast(gate);
    return;
  }
  const bool gear = _sell_kind == "gear";
  if (gear ? _sell_gear.empty() : _sell_mat.empty()) {
    _show_toast(Lang::t("Choose what to sell first.", "เลือกของที่จะขายก่อน"));
    return;
  }
  if (_sell_price < MIN_PRICE) {
    _show_toast(Lang::t("Set the price first.", "ตั้งราคาก่อน"));
    return;
  }
  // The values are copied now, so what gets listed is exactly what the dialog asked about,
  // whatever happens to the fields while it is open.
  const std::int64_t price = _sell_price;
  const std::string gear_id = gear ? _sell_gear : std::string();
  const std::string item_id = gear ? std::string() : _sell_mat;
  const int qty = _sell_qty;
  auto run = [this, gear_id, item_id, qty, price] {
    // Checked again because the dialog may be confirmed long after the first check. The flag is
    // set before the task starts, so a further press already finds it.
    if (_busy) return;
    _busy = true;
    engine::start(this, _run_list(gear_id, item_id, qty, price));
  };
  // A price of exactly CONFIRM_ABOVE is still listed without a question.
  if (price > CONFIRM_ABOVE) {
    _confirm_dialog(fill(Lang::t("List it for %s diamonds? Check the price again.", "วางขายในราคา %s เพชร? ตรวจราคาอีกครั้ง"),
                         {_num(price)}),
                    run);
  } else {
    run();
  }
}

engine::Task MarketPage::_run_list(std::string gear_id, std::string item_id, int qty, std::int64_t price) {
  auto& be = Backend::instance();
  backend::RpcResult r;
  // Exactly one of the two ids is filled, and it decides which listing call is made.
  if (!gear_id.empty()) r = co_await be.market_list_gear(gear_id, price, Backend::market_idem_key());
  else r = co_await be.market_list_material(item_id, qty, price, Backend::market_idem_key());
  if (r.ok) {
    // The equipment is fetched again before _take_items, so the bag is built from data newer than
    // the listing. _busy stays set until then, which holds back another listing.
    co_await be.fetch_equipment(true);
    _busy = false;
    _take_items();
    _sell_gear.clear();
    _sell_mat.clear();
    _sell_price = 0;
    _sub = "mine";
    _show_toast(Lang::t("Listed!", "วางขายแล้ว!"));
  } else {
    // After a failure the choice, quantity and price are kept, so the player can correct them or
    // try again.
    _busy = false;
    _show_toast(r.error);
  }
  _rebuild();
}

}  // namespace torlune::screens
