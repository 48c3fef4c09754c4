// The market tab: the head with its sub-views and kind chips, the listing list with the sortable
// price head and the page numbers, the chosen listing's detail or price chart, and the buy and
// cancel actions.
#include <algorithm>
#include <cmath>
#include <limits>

#include "backend/backend.hpp"
#include "backend/error_texts.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/items/market_draw.hpp"
#include "screens/items/market_page.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/grid_container.hpp"
#include "ui/line_edit.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "engine/scene_tree.hpp"
#include "ui/color_rect.hpp"
#include "ui/scroll_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
using namespace market_draw;

namespace {

// _slot_i and the filter dialog's slot_i index this table, and the text found there goes out in
// the gear request. Entry 0 is the empty text behind the "All" button, so the real slots start at
// 1. The dialog loops from 0 through EquipmentDB::SLOT_COUNT inclusive, so the table must hold at
// least SLOT_COUNT + 1 entries.
const char* const SLOTS[] = {"", "weapon", "helm", "armor", "trouser", "glove", "shoe", "necklace", "earring", "bracelet", "ring"};

// The id is what the browse request carries, while en and th are the two texts handed to Lang::t
// for the button in the filter dialog.
struct SortDef {
  const char* id;
  const char* en;
  const char* th;
};
// The order is fixed by other code: _market_list adds "(low first)" for index 1 and "(high first)"
// for index 2, and treats index 0 as the plain, unlit state of the price head. The filter dialog
// also loops over exactly three entries.
const SortDef SORTS[] = {{"new", "Newest", "ใหม่ล่าสุด"}, {"price_asc", "Price: low", "ราคา: ต่ำ"}, {"price_desc", "Price: high", "ราคา: สูง"}};

}  // namespace

// Draws the panels, head and tabs at once, then waits for the server and fills in the rest.
// Everything after the co_await may run on a page that has moved on, which is why the serial is
// taken before the request and compared after it.
engine::Task MarketPage::_build_market() {
  _panel(LEFT);
  _panel({MARKET_ORIGIN, MARKET_SIZE});
  _market_head();
  _right_tabs();
  // The sell view builds itself and sends no listing request from here.
  if (_sub == "sell") {
    _build_sell();
    co_return;
  }
  const int serial = _serial;
  // Held through a Ref and tested again after the wait, because the label may be gone by the time
  // the answer arrives.
  engine::Ref<ui::Label> loading(_loading({70, 320}));
  auto& be = Backend::instance();
  backend::RpcResult r;
  // Own listings come in one answer without a page number. Materials have no slot or rarity, so
  // they send an empty slot and 0, and leave out the upgrade, enchant, stat and price limits that
  // gear sends.
  if (_sub == "mine") {
    r = co_await be.market_my_listings();
  } else if (_kind == "material") {
    r = co_await be.market_browse("material", {}, 0, SORTS[_sort_i].id, _page);
  } else {
    r = co_await be.market_browse("gear", SLOTS[_slot_i], _rarity, SORTS[_sort_i].id, _page, _min_up, _min_ench, _stat,
                                  _max_price);
  }
  // Must come before any member or node is touched: when _serial has changed during the wait, this
  // answer belongs to an earlier build and would be drawn over the current one.
  if (serial != _serial) co_return;
  if (auto* l = loading.get()) l->queue_free();
  // An answer that is no map (a list, a number, null) holds no page: it is a failure too.
  if (!r.ok || !r.data.is_object()) {
    // A call that succeeded but brought back something other than a map has no error text of its
    // own to show, so the general bad-answer text stands in.
    _error_text(r.ok ? backend::ErrorTexts::bad_answer() : r.error, {70, 320}, 500);
    co_return;
  }
  _show_market_answer(r.data);
  // The list is shown first and the price statistics follow in a task of their own, so a slow
  // statistics call doesn't hold the listings back. It gets the same serial and so ends with the
  // same build.
  if (_pick.is_object()) engine::start(this, _load_stats(serial));
}

// Turns the answer into a list of maps before anything is laid out, so the row code below can read
// its fields without checking the entry's type again. The answer for own listings is kept in
// _mine, which lets the next build of the head show the count before a new answer is in.
void MarketPage::_show_market_answer(const json& data) {
  json entries;
  if (_sub == "mine") {
    _mine = data;
    entries = data.is_object() ? core::array(data, "listings") : json::array();
  } else {
    entries = data.is_object() ? core::array(data, "rows") : json::array();
  }
  // get_ref throws when the value is not an array, so any other type is swapped for an empty list
  // first.
  if (!entries.is_array()) entries = json::array();
  // Only maps are listings: numbers, texts and nulls in the list are passed over.
  std::erase_if(entries.get_ref<json::array_t&>(), [](const json& e) { return !e.is_object(); });
  // The request asks for one page of PAGE_SIZE; an answer holding more shows that page only, so
  // an oversized answer costs no more to lay out than a normal one.
  if (_sub != "mine" && entries.size() > size_t(PAGE_SIZE)) entries.erase(entries.begin() + PAGE_SIZE, entries.end());
  // The footer gets the whole answer rather than the entries, because the totals and daily limits
  // sit beside the list in the map.
  _market_list(entries);
  _market_footer(data.is_object() ? data : json::object());
  _market_detail();
  // The head's count beside "My listings" follows the answer just taken.
  if (_sub == "mine") {
    // The head was drawn before the request went out, so its text holds the older count or none.
    // With three listings the tab now reads "My listings (3)".
    for (auto* n : _content->find_children("Sub_mine"))
      if (auto* b = dynamic_cast<ui::Button*>(n))
        b->set_text(Lang::t("My listings", "รายการของฉัน") + fill(" (%d)", {std::to_string(entries.size())}));
  }
}

// Lays the sub-view tabs from left to right, then, for the buy view, the kind chips from the left
// and the filter buttons from the right edge on the same row.
void MarketPage::_market_head() {
  const std::pair<const char*, std::string> subs[] = {{"buy", Lang::t("Buy", "ซื้อ")},
                                                      {"mine", Lang::t("My listings", "รายการของฉัน")},
                                                      {"sell", Lang::t("Sell", "ขาย")}};
  float x = 56;
  for (const auto& [id, label] : subs) {
    std::string text = label;
    // Until own listings have been fetched once, _mine is no map and the tab shows no number
    // rather than a zero.
    if (std::string(id) == "mine" && _mine.is_object()) {
      const json l = core::array(_mine, "listings");
      text += fill(" (%d)", {std::to_string(l.is_array() ? l.size() : 0)});
    }
    auto* tab = _put(_text_tab(text, _sub == id, 19), {x, 132});
    tab->set_name(std::string("Sub_") + id);
    const std::string v = id;
    // The page number and the chosen listing belong to the list being left, so both are dropped
    // before the rebuild. Keeping the page could ask the new list for a page it doesn't have.
    tab->pressed.connect(this, [this, v] {
      _sub = v;
      _page = 0;
      _pick = json();
      _rebuild();
    });
    x += _tab_width(text, 19, 10) + 14;
  }
  if (_sub != "buy") return;
  x = 66;
  const std::pair<const char*, std::string> kinds[] = {{"gear", Lang::t("Gear", "อุปกรณ์")},
                                                       {"material", Lang::t("Materials", "วัตถุดิบ")}};
  for (const auto& [id, label] : kinds) {
    auto* chip = _put(_touch_chip(label, _kind == id), {x, 174});
    chip->set_name(std::string("Kind_") + id);
    const std::string v = id;
    // As with the sub-views, a page or a pick from gear means nothing among materials.
    chip->pressed.connect(this, [this, v] {
      _kind = v;
      _page = 0;
      _pick = json();
      _rebuild();
    });
    // The chip's width depends on its label and so on the language, which is why the next position
    // is taken from the finished chip.
    x += chip->size().x + 8;
  }
  // Runs from right to left. Without filters the Filters button takes x 462 to 600. With filters
  // on, a Clear chip 70 wide would sit at 530, and Filters would then start at 522 - 138 = 384.
  float right = 600;
  if (_filters_active()) {
    auto chip = _touch_chip(Lang::t("Clear", "ล้าง"), false, 15);
    // The width has to be read before the chip is moved into _put, which leaves the local pointer
    // empty.
    right -= chip->size().x;
    auto* c = _put(std::move(chip), {right, 174});
    c->set_name("ClearFilters");
    c->pressed.connect(this, [this] {
      _reset_filters();
      _page = 0;
      _rebuild();
    });
    right -= 8;
  }
  std::string label = Lang::t("Filters", "ตัวกรอง");
  if (_filters_active()) label += fill(" (%d)", {std::to_string(_filter_count())});
  auto* f = _put(_flat_button(label, _filters_active(), 138, 44), {right - 138, 174});
  f->set_name("FiltersButton");
  f->pressed.connect(this, [this] { _open_filter_dialog(); });
}

// Makes one option of the filter dialog. The lit state is fixed when the button is made, so a
// changed choice shows only after _fill_filter_body has built the buttons anew.
std::unique_ptr<ui::Button> MarketPage::_choice_button(const std::string& text, bool on, Vec2 size) const {
  auto b = std::make_unique<ui::Button>(text);
  b->set_focus_mode(ui::FocusMode::None);
  b->set_clip_contents(true);
  b->add_theme_font_override("font", services::UIFonts::body());
  // The text is fitted to the button's width less 12, so that longer labels in either language
  // stay inside the fixed size.
  b->add_theme_font_size_override("font_size", UIKit::fit_size(services::UIFonts::body(), text, size.x - 12, 1, 15, 11));
  const Color ink = on ? GOLD : Color{0.72f, 0.79f, 0.94f};
  // Each font state gets the same ink, so hovering or pressing doesn't make an option look chosen
  // when it isn't.
  for (const char* c : {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color", "font_focus_color"})
    b->add_theme_color_override(c, ink);
  _apply_btn(b.get(), on ? "wash" : "off", 9, false);
  // The minimum size is what the grid lays the button out by, and the plain size covers the time
  // before that layout has run.
  b->set_custom_minimum_size(size);
  b->set_size(size);
  return b;
}

void MarketPage::_open_filter_dialog() {
  // The dialog edits this draft and leaves the live filters alone until Apply, so closing it any
  // other way changes nothing. The values are set by position and must follow the order of the
  // fields in _work.
  _work = {_slot_i, _rarity, _min_up, _min_ench, _stat, _max_price, _sort_i};
  auto* layer = _market_dialog("FilterDialog", Lang::t("FILTERS", "ตัวกรอง"), {880, 600});
  auto* col = layer->content();
  col->add_theme_constant_override("separation", 10);
  col->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 20});
  auto* scroll = col->make_child<ui::ScrollContainer>("FilterScroll");
  scroll->set_custom_minimum_size({0, 360});
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  auto* body = scroll->make_child<ui::VBoxContainer>("FilterBody");
  body->set_custom_minimum_size({770, 0});
  body->add_theme_constant_override("separation", 8);
  // Kept so that later presses can refill this same body. Only the options inside it are replaced,
  // while the scroll container and the two buttons below stay.
  _filter_body = body;
  _fill_filter_body();

  auto* row = col->make_child<ui::HBoxContainer>("FilterButtons");
  row->set_alignment(ui::BoxAlignment::Center);
  row->add_theme_constant_override("separation", 16);
  auto* clear = row->add_child(_flat_button(Lang::t("Clear", "ล้าง"), false, 200, 52));
  clear->set_name("FilterClear");
  // Puts the draft back to its defaults and redraws the options. The dialog stays open and the
  // list is untouched until Apply is pressed. This button lies outside the body, so the refill can
  // run straight away.
  clear->pressed.connect(this, [this] {
    _work = {};
    _fill_filter_body();
  });
  auto* apply = row->add_child(_flat_button(Lang::t("Apply", "ใช้ตัวกรอง"), true, 240, 52));
  apply->set_name("FilterApply");
  // The draft is a member of the page and not of the dialog, so it can still be read after the
  // dialog has been closed.
  apply->pressed.connect(this, [this] {
    _close_dialog();
    _apply_filters(_work);
  });
  layer->show();
}

// Builds all the options from _work. It runs when the dialog opens, after Clear, and after a press
// on an option, so whatever must survive a refill has to be in _work and not in the controls.
void MarketPage::_fill_filter_body() {
  auto* body = _filter_body.get();
  // The refill after a press is deferred, and the dialog may have been closed in between.
  if (!body) return;
  // queue_free removes a node later, so the old options are hidden first. Otherwise they would
  // take up room in the column next to the new ones until they are gone.
  for (auto* n : body->get_children()) {
    if (auto* c = dynamic_cast<ui::Control*>(n)) c->hide();
    n->queue_free();
  }
  // A press rebuilds the body after the press has been handled, never inside it.
  auto choose = [this](std::function<void()> set) {
    // The returned handler owns its copy of the setter, since it is called long after this method
    // and its locals have ended.
    return [this, set = std::move(set)] {
      set();
      call_deferred([this] { _fill_filter_body(); });
    };
  };
  // Adds a heading and an empty grid at the end of the body, so the order of the calls below is
  // the order on screen. It captures the local body by reference and must not be kept beyond this
  // method.
  auto section = [&](const std::string& heading, int columns) {
    auto* h = body->add_child(kit::label(heading, 15, GOLD, 2));
    h->set_name("FilterHeading");
    auto* grid = body->make_child<ui::GridContainer>("FilterGrid");
    grid->set_columns(columns);
    grid->add_theme_constant_override("h_separation", 8);
    grid->add_theme_constant_override("v_separation", 8);
    return grid;
  };
  auto* slots = section(Lang::t("Slot", "ช่อง"), 6);
  // Index 0 is "All", and the bound is inclusive because the real slots are counted from 1.
  for (int i = 0; i <= EquipmentDB::SLOT_COUNT; ++i) {
    auto* b = slots->add_child(_choice_button(i == 0 ? Lang::t("All", "ทั้งหมด") : EquipmentDB::slot_name(SLOTS[i]), _work.slot_i == i, {122, 70}));
    b->set_name("FilterSlot" + std::to_string(i));
    b->pressed.connect(this, choose([this, i] { _work.slot_i = i; }));
  }
  auto* rar = section(Lang::t("Rarity", "ความหายาก"), 5);
  // 0 stands for any rarity, and 1 to 4 are the values EquipmentDB names.
  for (int r = 0; r <= 4; ++r) {
    auto* b = rar->add_child(_choice_button(r == 0 ? Lang::t("Any", "ทั้งหมด") : EquipmentDB::rarity_name(r), _work.rarity == r, {148, 44}));
    b->set_name("FilterRarity" + std::to_string(r));
    b->pressed.connect(this, choose([this, r] { _work.rarity = r; }));
  }
  // Pointers to the draft's fields let one loop serve both levels. They stay good across Clear,
  // because assigning to _work changes its contents and not its address.
  const std::pair<int*, std::string> levels[] = {{&_work.min_up, Lang::t("Minimum upgrade", "ตีบวกขั้นต่ำ")},
                                                 {&_work.min_ench, Lang::t("Minimum enchant", "เอนชานต์ขั้นต่ำ")}};
  for (const auto& [value, heading] : levels) {
    auto* g = section(heading, 5);
    for (int v : {0, 5, 10, 15, 20}) {
      // A step reads as a lower bound, so 5 becomes "5+". The last step, 20, is shown without the
      // plus, and 0 means no minimum.
      const std::string label = v == 0 ? Lang::t("Any", "ทั้งหมด") : v == 20 ? std::string("20") : std::to_string(v) + "+";
      auto* b = g->add_child(_choice_button(label, *value == v, {148, 44}));
      b->set_name("FilterLevel" + std::to_string(v));
      // The handler takes a copy of the pointer, which leads into the page's _work. The levels
      // array it came from is gone by the time of the press.
      int* target = value;
      b->pressed.connect(this, choose([target, v] { *target = v; }));
    }
  }
  auto* stats = section(Lang::t("Opened sub stat", "ค่ารองที่เปิดแล้ว"), 6);
  static const char* const SUB_STATS[] = {"", "p_atk", "m_atk", "hp", "p_def", "m_def", "spd", "crit", "crit_dmg",
                                          "crit_resis", "crit_def", "hit", "free", "debuff_hit", "debuff_resis", "pen", "atk"};
  for (const char* id : SUB_STATS) {
    const std::string v = id;
    auto* b = stats->add_child(_choice_button(v.empty() ? Lang::t("Any", "ทั้งหมด") : EquipmentDB::stat_name(v), _work.stat == v, {122, 44}));
    b->set_name("FilterStat_" + v);
    b->pressed.connect(this, choose([this, v] { _work.stat = v; }));
  }
  body->add_child(kit::label(Lang::t("Highest price (diamonds)", "ราคาสูงสุด (เพชร)"), 15, GOLD, 2));
  auto* price = body->make_child<ui::LineEdit>("FilterPrice");
  price->set_custom_minimum_size({240, 44});
  price->set_h_size_flags(0);
  price->set_placeholder(Lang::t("no limit", "ไม่จำกัด"));
  // The field is made anew on each refill, so a price typed earlier is put back from the draft. A
  // zero stays unwritten to let the "no limit" placeholder show.
  if (_work.max_price > 0) price->set_text(std::to_string(_work.max_price));
  // Typing changes the draft but starts no refill, unlike the option buttons: a refill would
  // replace the field in the middle of the input. Text that yields no whole number, or a negative
  // one, counts as 0, which means no limit.
  price->text_changed.connect(this, [this](const std::string& t) {
    _work.max_price = std::max<std::int64_t>(0, _whole(t).value_or(0));
  });
  auto* sorts = section(Lang::t("Sort by", "เรียงตาม"), 3);
  for (int i = 0; i < 3; ++i) {
    auto* b = sorts->add_child(_choice_button(Lang::t(SORTS[i].en, SORTS[i].th), _work.sort_i == i, {250, 44}));
    b->set_name(std::string("FilterSort_") + SORTS[i].id);
    b->pressed.connect(this, choose([this, i] { _work.sort_i = i; }));
  }
}

// The same two tabs serve two purposes. In the sell view they switch _sell_kind between gear and
// materials, elsewhere they switch _right_tab between details and chart, so each view keeps its
// own choice.
void MarketPage::_right_tabs() {
  const bool sell = _sub == "sell";
  const std::pair<const char*, std::string> tabs[] = {
      {sell ? "gear" : "detail", sell ? Lang::t("Gear", "อุปกรณ์") : Lang::t("Details", "รายละเอียด")},
      {sell ? "material" : "chart", sell ? Lang::t("Materials", "วัตถุดิบ") : Lang::t("Price chart", "กราฟราคา")}};
  float x = MARKET_ORIGIN.x;
  for (int i = 0; i < 2; ++i) {
    const std::string v = tabs[i].first;
    auto* t = _put(_folder_tab(tabs[i].second, (sell ? _sell_kind : _right_tab) == v, TAB_W, i == 0 ? 1 : 0), {x, 82});
    t->set_name("Right_" + v);
    // The handler keeps the value of sell from this build, so it writes to the member the tab was
    // drawn for.
    t->pressed.connect(this, [this, v, sell] {
      (sell ? _sell_kind : _right_tab) = v;
      _rebuild();
    });
    x += TAB_W;
  }
}

// Draws the column heads and the scrolling rows. Own listings get neither the time nor the price
// head, since that list is neither sorted nor paged here.
void MarketPage::_market_list(const json& entries) {
  const float top = _list_top();
  auto* item = _text(Lang::t("Item", "ไอเทม"), 13, HEAD_INK, 1);
  item->set_position({120, top});
  if (_sub != "mine") {
    auto* left = _text(Lang::t("Time left", "เวลาที่เหลือ"), 13, HEAD_INK, 1);
    left->set_position({354, top});
    std::string price = Lang::t("Price", "ราคา");
    if (_sort_i == 1) price += Lang::t(" (low first)", " (ต่ำก่อน)");
    if (_sort_i == 2) price += Lang::t(" (high first)", " (สูงก่อน)");
    auto head = _text_tab(price, _sort_i != 0, 13);
    head->set_text_alignment(render::HAlign::Right);
    auto* h = _put(std::move(head), {444, top - 4});
    h->set_size({150, 26});
    h->set_name("PriceHead");
    // Steps through newest, low, high and back to newest (0, 1, 2, 0). A new order puts other
    // listings on each page, so it starts again at the first.
    h->pressed.connect(this, [this] {
      _sort_i = (_sort_i + 1) % int(std::size(SORTS));
      _page = 0;
      _rebuild();
    });
  }
  rule(_content, {56, top + 24}, 554);

  auto* scroll = _content->make_child<ui::ScrollContainer>("ListScroll");
  scroll->set_position({56, top + 28});
  // The height is whatever is left of the left panel below the head, less 44 at the bottom for the
  // footer text and page buttons.
  scroll->set_size({554, LEFT.end().y - 44 - (top + 28)});
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  auto* col = scroll->make_child<ui::VBoxContainer>("ListColumn");
  col->set_custom_minimum_size({538, 0});
  col->add_theme_constant_override("separation", 3);
  // With filters on, the text points to them as the likely cause instead of saying that the market
  // is empty.
  if (entries.empty()) {
    auto* l = col->add_child(kit::label(_filters_active() ? Lang::t("Nothing matches. Try other filters.",
                                                                    "ไม่พบรายการที่ตรงกัน ลองตัวกรองอื่น")
                                                          : Lang::t("Nothing here yet.", "ยังไม่มีรายการ"),
                                        18, {0.7f, 0.75f, 0.9f}, 3));
    l->set_name("ListEmpty");
    return;
  }
  // Rows are 16 narrower than the 554 of the scroll area, which leaves room for the scroll bar.
  for (const json& e : entries) col->add_child(_listing_row(e, 538));
}

// The whole row is one button, and everything on it must let presses through. Texts are placed
// relative to the width: at 538 the title ends at x 288, the time starts at 298 and the price at
// 398. The time then lines up with its head, as 56 + 298 = 354.
std::unique_ptr<ui::Button> MarketPage::_listing_row(const json& entry, float width) {
  auto b = std::make_unique<ui::Button>("");
  b->set_name("ListingRow");
  b->set_focus_mode(ui::FocusMode::None);
  // Compared by id, because _pick is a copy from an earlier answer and other fields, such as the
  // status, may have changed since.
  row_looks(b.get(), _pick.is_object() && core::text(_pick, "id") == core::text(entry, "id"));
  b->set_custom_minimum_size({width, 62});

  const bool material = core::text(entry, "kind") == "material";
  std::unique_ptr<ui::Button> icon =
      material ? _material_icon(core::text(entry, "item_id"), core::integer(entry, "qty", 1), 48, false)
               : ItemIcon::make(_item_of(entry), 48);
  // The icon is a button with its own handlers. They are dropped so that a press on it chooses the
  // row.
  icon->pressed.disconnect_all();
  auto* ic = b->add_child(std::move(icon));
  ic->set_position({8, 7});
  let_through(ic);

  Color title_ink = CREAM;
  if (!material) {
    const json item = core::object(entry, "item");
    // The rarity comes from the answer and is used as an index, so it is held within 1 to 4: a
    // missing one counts as 1, a 9 as 4.
    const int rarity = std::clamp(int(core::integer(item, "rarity", 1)), 1, 4);
    const auto f = EquipmentDB::RARITY_FILL[size_t(rarity)];
    // Mixed halfway with white to keep darker rarity colours readable as text. A channel of 0.2
    // becomes 0.6.
    title_ink = Color{f.r, f.g, f.b}.lerp(Color::white(), 0.5f);
  }
  auto* title = b->add_child(kit::label(_title_of(entry), 16, title_ink, 3));
  title->set_name("RowTitle");
  title->set_position({64, 7});
  title->set_size({width - 314, 24});
  title->set_clip_text(true);

  const bool pending = core::text(entry, "status") == "pending";
  std::string second;
  if (_sub == "mine") {
    second = _left_text(core::text(entry, "expires_at"));
    // A pending listing shows when it becomes visible ahead of its remaining time, and gets the
    // yellow ink below.
    if (pending) second = _visible_text(core::text(entry, "visible_at")) + "   " + second;
  } else {
    second = core::flag(entry, "mine") ? Lang::t("Your listing", "รายการของคุณ") : core::text(entry, "seller_name");
    if (!material) {
      // Zero or fewer stars is shown as a question mark and not as a rating of none.
      const int stars = EquipmentDB::item_stars(_item_of(entry));
      const std::string s = stars > 0 ? fill(Lang::t("%d stars", "%d ดาว"), {std::to_string(stars)})
                                      : Lang::t("? stars", "? ดาว");
      second = s + "   " + second;
    }
  }
  auto* line = b->add_child(kit::label(second, 13, pending ? Color{1.0f, 0.85f, 0.5f} : Color{0.7f, 0.78f, 0.95f}, 2));
  line->set_name("RowSecond");
  line->set_position({64, 34});
  line->set_size({width - 314, 20});
  line->set_clip_text(true);
  if (_sub != "mine") {
    auto* left = b->add_child(kit::label(_left_text(core::text(entry, "expires_at")), 13, {0.62f, 0.7f, 0.88f}, 2));
    left->set_name("RowLeft");
    left->set_position({width - 240, 21});
    left->set_size({100, 20});
  }
  _diamond_row(core::integer(entry, "price", 0), 20, {width - 140, 18}, 130, b.get());
  // Runs after the last child has been added, so that it also covers what _diamond_row put on the
  // row.
  for (auto* n : b->get_children())
    if (auto* c = dynamic_cast<ui::Control*>(n)) let_through(c);
  // The entry is captured as a copy, since the list it comes from is gone once the page has been
  // built. The statistics are cleared because they describe the former pick; the chart shows
  // "Loading..." until _load_stats brings new ones.
  b->pressed.connect(this, [this, entry] {
    _pick = entry;
    _stats = json();
    _rebuild();
  });
  return b;
}

// Shows the day's use of the limits for own listings, and the total with page buttons for the
// market.
void MarketPage::_market_footer(const json& data) {
  if (_sub == "mine") {
    auto* l = _text(fill(Lang::t("Listed today %d / %d    Value today %s / %s", "วางขายวันนี้ %d / %d    มูลค่าวันนี้ %s / %s"),
                         {std::to_string(core::integer(data, "listed_today", 0)),
                          std::to_string(core::integer(data, "list_limit", 20)), _num(core::integer(data, "value_today", 0)),
                          _num(core::integer(data, "value_limit", 0))}),
                    14, {0.78f, 0.85f, 1.0f}, 2);
    l->set_name("FooterText");
    l->set_position({66, 551});
    l->set_size({540, 20});
    return;
  }
  const std::int64_t total = std::max<std::int64_t>(0, core::integer(data, "total", 0));
  // At least 1, since it divides the total below. A negative total is likewise raised to 0.
  const std::int64_t size = std::max<std::int64_t>(1, core::integer(data, "size", PAGE_SIZE));
  auto* l = _text(fill(Lang::t("%d listings", "%d รายการ"), {std::to_string(total)}), 14, {0.72f, 0.8f, 0.95f}, 2);
  l->set_name("FooterText");
  l->set_position({66, 551});
  l->set_size({140, 20});
  // Rounded up without `total + size - 1`, which overflows for a total near the top of the range,
  // and kept within an int.
  const std::int64_t whole_pages = total / size + (total % size != 0 ? 1 : 0);
  const int pages = int(std::clamp<std::int64_t>(whole_pages, 1, std::numeric_limits<int>::max()));
  // Only a window of the pages gets buttons, so a large total doesn't overfill the row.
  const auto [first, shown] = _page_window(_page, pages);
  // Centres the buttons, 48 wide each, on the left panel. Five take 240, so they start at 48 +
  // (570 - 240) / 2 = 213.
  const float x0 = 48 + (570 - 48.0f * float(shown)) / 2;
  for (int i = 0; i < shown; ++i) {
    // Pages count from 0 in _page and in the request, and from 1 on the buttons.
    const int p = first + i;
    auto tab = _text_tab(std::to_string(p + 1), p == _page, 16);
    tab->set_text_alignment(render::HAlign::Center);
    auto* t = _put(std::move(tab), {x0 + 48.0f * float(i), 542});
    t->set_size({48, 40});
    t->set_name("PageButton");
    t->pressed.connect(this, [this, p] {
      _page = p;
      _rebuild();
    });
  }
}

// Fills the right panel from _pick alone and not from the list, so a chosen listing stays on show
// when the page of listings changes.
void MarketPage::_market_detail() {
  if (!_pick.is_object()) {
    auto* l = _text(Lang::t("Choose a listing to see its details and price statistics.",
                            "เลือกรายการเพื่อดูรายละเอียดและสถิติราคา"),
                    18, {0.75f, 0.8f, 0.95f}, 3);
    l->set_name("DetailHint");
    l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    l->set_horizontal_alignment(ui::HAlign::Center);
    l->set_position({670, 328});
    l->set_size({400, 60});
    return;
  }
  const bool material = core::text(_pick, "kind") == "material";
  const bool own = core::flag(_pick, "mine");
  const json unit_price = core::any(_pick, "unit_price");
  // The price for one piece can be a fraction and is rounded to the nearest whole diamond, with
  // halves going up: 12.5 becomes 13. Without a number it is 0.
  const std::int64_t unit = unit_price.is_number() ? std::llround(unit_price.get<double>()) : 0;
  if (_right_tab == "chart") {
    // Drawn at once with whatever _stats holds, and again by _load_stats when new figures come in.
    _chart_box();
  } else if (!material) {
    _detail_in_panel(MARKET_ORIGIN, _item_of(_pick));
  } else {
    auto icon = _material_icon(core::text(_pick, "item_id"), core::integer(_pick, "qty", 1), 96, false);
    icon->pressed.disconnect_all();
    auto* ic = _put(std::move(icon), {666, 158});
    let_through(ic);
    auto* t = _text(_title_of(_pick), 22, GOLD, 4);
    t->set_position({782, 174});
    t->set_size({310, 30});
    auto* each = _text(fill(Lang::t("%s each", "ชิ้นละ %s"), {_num(unit)}), 17, {0.8f, 0.88f, 1.0f}, 3);
    each->set_position({782, 212});
  }
  if (_right_tab == "detail") {
    std::vector<std::pair<std::string, std::string>> facts;
    if (_sub != "mine")
      facts.emplace_back(Lang::t("Seller", "ผู้ขาย"), own ? Lang::t("You", "คุณ") : core::text(_pick, "seller_name"));
    facts.emplace_back(Lang::t("Time left", "เวลาที่เหลือ"), _left_text(core::text(_pick, "expires_at")));
    if (material) facts.emplace_back(Lang::t("Price each", "ราคาต่อชิ้น"), _num(unit));
    // The facts grow upwards from 14 above the buttons at y 526. Three rows of 26 start at 512 -
    // 78 = 434, with the rule 8 above them.
    const float y0 = 526 - 14 - 26.0f * float(facts.size());
    rule(_content, {652, y0 - 8}, 432);
    for (size_t i = 0; i < facts.size(); ++i) {
      const float y = y0 + 26.0f * float(i);
      auto* k = _text(facts[i].first, 14, {0.55f, 0.63f, 0.82f}, 1);
      k->set_position({656, y});
      k->set_size({150, 22});
      auto* v = _text(facts[i].second, 15, CREAM, 2);
      v->set_name("FactValue");
      v->set_position({806, y - 1});
      v->set_size({270, 22});
    }
  }
  const std::int64_t price = core::integer(_pick, "price", 0);
  if (_sub == "mine") {
    auto* c = _put(_flat_button(Lang::t("Cancel listing", "ยกเลิกการวางขาย"), false, 220, 50), {652, 526});
    c->set_name("CancelListing");
    c->pressed.connect(this, [this] { _cancel_pick(); });
    _diamond_row(price, 24, {886, 538}, 200);
    return;
  }
  // A closed gate changes the label and the look but doesn't disable the button, so a press can
  // still reach _buy_pick and show the reason. Only the player's own listing disables it.
  const bool open = _gate_text().empty();
  auto* buy = _put(_flat_button(open ? Lang::t("Buy", "ซื้อ") : Lang::t("Buy (needs Pass)", "ซื้อ (ต้องมีพาส)"), open && !own, 230, 50),
                   {652, 526});
  buy->set_name("BuyButton");
  buy->set_disabled(own);
  buy->pressed.connect(this, [this] { _buy_pick(); });
  _diamond_row(price, 24, {896, 538}, 190);
}

engine::Task MarketPage::_load_stats(int serial) {
  // Copied before the wait, because _pick may be replaced while the call is under way.
  const std::string key = core::text(_pick, "class_key");
  const backend::RpcResult r = co_await Backend::instance().market_stats(key);
  if (serial != _serial) co_return;
  // A failed answer leaves _stats as it was, so the chart goes on showing what it showed before.
  if (!r.ok_map()) co_return;
  _stats = r.data;
  // With the details open, the figures are only stored, and the chart finds them when its tab is
  // chosen.
  if (_right_tab == "chart") _chart_box();
}

// Can run twice in one build, first from _market_detail and then from _load_stats, so it begins by
// removing the box it drew before.
void MarketPage::_chart_box() {
  for (auto* n : _content->find_children("StatsBox")) {
    // Freed at once and not queued, so the old box never shows beneath the new one.
    n->get_parent()->free_child(n);
  }
  auto* box = _content->make_child<ui::Control>("StatsBox");
  box->set_position(MARKET_ORIGIN);
  box->set_size(MARKET_SIZE);
  box->set_mouse_filter(ui::MouseFilter::Ignore);
  auto text = [&](const std::string& s, int size, Color colour, int outline, Vec2 at, const char* name) {
    auto* l = box->add_child(kit::label(s, size, colour, outline));
    l->set_name(name);
    l->set_mouse_filter(ui::MouseFilter::Ignore);
    l->set_position(at);
    return l;
  };
  text(Lang::t("Average price, last 7 days (each)", "ราคาเฉลี่ย 7 วันล่าสุด (ต่อชิ้น)"), 16, GOLD, 3, {18, 14}, "ChartHead")
      ->set_size({430, 26});
  if (!_stats.is_object() || _stats.empty()) {
    text(Lang::t("Loading...", "กำลังโหลด..."), 18, {0.75f, 0.8f, 0.95f}, 3, {18, 120}, "ChartLoading");
    return;
  }
  const json daily = core::array(_stats, "daily");
  // Gives null for a day that is missing or no number, so a short or absent list still draws seven
  // places. Index 6 is today.
  auto day = [&](int i) -> json {
    return daily.is_array() && size_t(i) < daily.size() && daily[size_t(i)].is_number() ? daily[size_t(i)] : json();
  };
  // Starts at 1 so that the division below never meets a zero, even when no day has a price.
  double biggest = 1;
  for (int i = 0; i < 7; ++i)
    if (day(i).is_number()) biggest = std::max(biggest, day(i).get<double>());
  for (int i = 0; i < 7; ++i) {
    const json v = day(i);
    const float x = 31 + 60.0f * float(i);
    // The highest day is 120 tall and the others scale with it: 50 against a highest of 200 gives
    // 30. A day with a price is at least 6 tall, so it still stands out from the dark stub of 4
    // for a day without one.
    const float h = v.is_number() ? std::max(6.0f, float(120 * v.get<double>() / biggest)) : 4.0f;
    const Color ink = !v.is_number() ? Color{0.14f, 0.2f, 0.36f} : (i == 6 ? GOLD : Color{0.23f, 0.31f, 0.53f});
    auto* bar = box->make_child<ui::ColorRect>(ink, "Bar");
    bar->set_mouse_filter(ui::MouseFilter::Ignore);
    // Positions count from the top, so taking the height from 200 stands each bar on the base line
    // drawn there.
    bar->set_position({x, 200 - h});
    bar->set_size({42, h});
    if (v.is_number()) {
      auto* p = text(_unit_text(v), 12, CREAM, 2, {x - 9, 200 - h - 20}, "BarPrice");
      p->set_size({60, 18});
      p->set_horizontal_alignment(ui::HAlign::Center);
    }
    // The labels count back from today: the first bar reads "-6d", the one before today "-1d".
    auto* d = text(i == 6 ? Lang::t("Today", "วันนี้") : fill(Lang::t("-%dd", "-%d วัน"), {std::to_string(6 - i)}), 12,
                   {0.62f, 0.7f, 0.88f}, 2, {x - 9, 206}, "BarDay");
    d->set_size({60, 18});
    d->set_horizontal_alignment(ui::HAlign::Center);
  }
  rule(box, {24, 200}, 416);
  const std::pair<std::string, const char*> figures[] = {
      {Lang::t("Last sale", "ขายล่าสุด"), "last"},        {Lang::t("24 h average", "เฉลี่ย 24 ชม."), "avg_24h"},
      {Lang::t("7 d average", "เฉลี่ย 7 วัน"), "avg_7d"}, {Lang::t("Cheapest now", "ถูกสุดตอนนี้"), "floor"},
      {Lang::t("Lowest 7 d", "ต่ำสุด 7 วัน"), "min_7d"},  {Lang::t("Highest 7 d", "สูงสุด 7 วัน"), "max_7d"}};
  for (int i = 0; i < 6; ++i) {
    // Three figures to a row. Index 4 falls in column 1 of row 1, at x 166 and y 294.
    const Vec2 at{18 + 148.0f * float(i % 3), 244 + 50.0f * float(i / 3)};
    text(figures[i].first, 13, {0.55f, 0.63f, 0.82f}, 1, at, "FigureLabel");
    text(_unit_text(core::any(_stats, figures[i].second)), 19, CREAM, 3, at + Vec2{0, 18}, "FigureValue");
  }
  text(fill(Lang::t("Sold: %d in 24 h, %d in 7 days", "ขายแล้ว: %d ใน 24 ชม., %d ใน 7 วัน"),
            {std::to_string(core::integer(_stats, "sold_24h", 0)), std::to_string(core::integer(_stats, "sold_7d", 0))}),
       14, {0.78f, 0.86f, 1.0f}, 2, {18, 346}, "SoldLine");
}

void MarketPage::_buy_pick() {
  if (_busy || !_pick.is_object()) return;
  if (const std::string gate = _gate_text(); !gate.empty()) {
    _show_toast(gate);
    return;
  }
  // The question and the purchase both use this copy, so the player buys the listing that was
  // named even if _pick changes while the dialog is open.
  const json listing = _pick;
  std::string question = fill(Lang::t("Buy %s for %s diamonds?", "ซื้อ %s ในราคา %s เพชร?"),
                              {_title_of(listing), _num(core::integer(listing, "price", 0))});
  if (core::text(listing, "kind") != "material")
    question += "\n" + Lang::t("The piece will be bound to you and cannot be sold on the market again.",
                               "ชิ้นนี้จะผูกกับคุณและนำไปขายในตลาดอีกไม่ได้");
  _confirm_dialog(question, [this, listing] {
    // Checked again, since another action may have started between the question and the answer.
    // The flag is set before the task starts, so a second press finds it already taken.
    if (_busy) return;
    _busy = true;
    engine::start(this, _run_buy(listing));
  });
}

// Takes the listing by value, so the coroutine holds its own copy across the waits. A reference
// could outlive what it points to.
engine::Task MarketPage::_run_buy(json listing) {
  auto& be = Backend::instance();
  // A key is made for each run, so each confirmed purchase goes out under its own.
  const backend::RpcResult r = co_await be.market_buy(core::text(listing, "id"), Backend::market_idem_key());
  if (r.ok) {
    // The equipment is fetched anew before _take_items, so the page picks up the state after the
    // purchase. _busy stays set until then, which blocks another buy or cancel meanwhile.
    co_await be.fetch_equipment(true);
    _busy = false;
    _take_items();
    _pick = json();
    _show_toast(Lang::t("Bought!", "ซื้อแล้ว!"));
    be.system_say(fill(Lang::t("Market: bought %s for %s diamonds.", "ตลาด: ซื้อ %s ในราคา %s เพชร"),
                       {_title_of(listing), _num(core::integer(listing, "price", 0))}));
  } else {
    // Cleared on failure too, or buying and cancelling would stay blocked. _pick is kept, so the
    // same listing is still chosen after the rebuild.
    _busy = false;
    _show_toast(r.error);
  }
  _rebuild();
}

// Starts without a question, unlike buying. The listing is handed over by value, so the task
// doesn't depend on _pick staying the same.
void MarketPage::_cancel_pick() {
  if (_busy || !_pick.is_object()) return;
  _busy = true;
  engine::start(this, _run_cancel(_pick));
}

engine::Task MarketPage::_run_cancel(json listing) {
  auto& be = Backend::instance();
  const backend::RpcResult r = co_await be.market_cancel(core::text(listing, "id"));
  if (r.ok) {
    // Follows the order used for buying: fetch, release _busy, take over the items, then drop the
    // pick, which is no longer listed.
    co_await be.fetch_equipment(true);
    _busy = false;
    _take_items();
    _pick = json();
    _show_toast(Lang::t("Listing cancelled. The fee is not refunded.", "ยกเลิกการวางขายแล้ว ค่าธรรมเนียมไม่คืน"));
  } else {
    _busy = false;
    _show_toast(r.error);
  }
  _rebuild();
}

}  // namespace torlune::screens
