// The item mall's page: creation, loading, the tab row and balance, the card grid and the product
// card, the product tabs with their stepper and purchase, the confirmation and the error texts.
#include "screens/shops/item_mall.hpp"

#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "data/equipment_db.hpp"
#include "engine/scene_tree.hpp"
#include "render/text/text_paragraph.hpp"
#include "screens/kit/material_emblem.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/shops/mall_texts.hpp"
#include "screens/shops/shop_glyph.hpp"
#include "services/game_terms.hpp"
#include "services/ui_fonts.hpp"
#include "ui/color_rect.hpp"
#include "ui/grid_container.hpp"
#include "ui/panel.hpp"
#include "ui/margin_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::shops {
namespace {

using backend::Backend;
using ui_kit::UIKit;

// Looked up by id, so the order of the rows has no effect on the page: the cards follow the order
// of the backend's product list. The amounts in these texts are fixed wording and are not worked
// out from the product, so a changed product needs its row changed too.
constexpr ItemMall::ProductInfo PRODUCT_INFO[] = {
    {"soul_fragment", "Soul Fragment", "เศษวิญญาณ", "1 Normal Summon pull.", "อัญเชิญปกติ 1 ครั้ง"},
    {"soul_crystal", "Soul Crystal", "คริสตัลวิญญาณ", "1 Legend Summon pull.", "อัญเชิญตำนาน 1 ครั้ง"},
    {"torlite_radiant", "Radiant Torlite", "เรเดียนท์ ทอร์ไลต์", "Upgrade +10%, no loss.", "ตีบวก +10% ไม่มีเสีย"},
    {"divezi_radiant", "Radiant Divezi", "เรเดียนท์ ดีเวซี", "Enchant: new rows roll 3-5 stars.",
     "เอนชานต์: แถวใหม่ออก 3-5 ดาว"},
    {"reforge_crystal", "Wipe Crystal", "คริสตัลลบออปชัน", "Wipes one opened sub-stat row; 1 Divezi refills it.",
     "ลบค่ารองที่เปิดแล้ว 1 แถว ใช้ดีเวซี 1 ชิ้นเติมใหม่"},
    {"ruby_150", "Rubies 150", "รูบี้ 150", "1 Normal pull's worth.", "เท่ากับอัญเชิญปกติ 1 ครั้ง"},
    {"ruby_300", "Rubies 300", "รูบี้ 300", "2 Normal pulls' worth.", "เท่ากับอัญเชิญปกติ 2 ครั้ง"},
    {"ruby_750", "Rubies 750", "รูบี้ 750", "5 Normal pulls' worth.", "เท่ากับอัญเชิญปกติ 5 ครั้ง"},
    {"ruby_1500", "Rubies 1,500", "รูบี้ 1,500", "10 Normal pulls' worth.", "เท่ากับอัญเชิญปกติ 10 ครั้ง"},
    {"gold_100k", "Gold 100,000", "ทอง 100,000", "A pouch of gold.", "ทองหนึ่งถุงเล็ก"},
    {"gold_500k", "Gold 500,000", "ทอง 500,000", "A sack of gold.", "ทองหนึ่งกระสอบ"},
    {"gold_1m", "Gold 1,000,000", "ทอง 1,000,000", "A chest of gold.", "ทองหนึ่งหีบ"},
    {"gold_5m", "Gold 5,000,000", "ทอง 5,000,000", "A cart of gold.", "ทองหนึ่งเกวียน"},
    {"gold_10m", "Gold 10,000,000", "ทอง 10,000,000", "A vault of gold.", "ทองหนึ่งห้องนิรภัย"},
    {"bag_expand", "Gear Bag +500", "ขยายกระเป๋า +500", "500 more gear slots (once).", "ช่องใส่อุปกรณ์เพิ่ม 500 ช่อง (ครั้งเดียว)"},
};

constexpr engine::Color TITLE_GOLD{1.0f, 0.9f, 0.6f};
constexpr engine::Color LINE_BLUE{0.82f, 0.88f, 0.98f};
constexpr engine::Color PRICE_BLUE{0.85f, 0.95f, 1.0f};

// How many lines `text` takes at `size` when wrapped at `width`.
int line_count(const std::string& text, float width, int size) {
  auto font = services::UIFonts::body();
  render::TextParagraph para;
  para.set_text(text);
  render::TextStyle st;
  st.font = font;
  st.size = size;
  para.set_style(st);
  render::LayoutOptions o;
  o.width = width;
  o.wrap = render::WrapMode::WordSmart;
  para.set_options(o);
  // Without a font the size itself stands in for the line height. A measured height of 40 at a
  // line height of 20 gives 2 lines; the outer bound makes even an empty text count as 1, so
  // callers can multiply by the result.
  const float line_h = font ? font->line_height(size) : float(size);
  return std::max(1, int(std::lround(para.size().y / std::max(1.0f, line_h))));
}

float text_width(const std::string& text, int size) {
  render::TextParagraph para;
  para.set_text(text);
  render::TextStyle st;
  st.font = services::UIFonts::body();
  st.size = size;
  para.set_style(st);
  return para.size().x;
}

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed. `_build_products` copes with null by falling back to the raw id and an empty description.
const ItemMall::ProductInfo* ItemMall::product_info(const std::string& id) {
  for (const auto& p : PRODUCT_INFO)
    if (id == p.id) return &p;
  return nullptr;
}

ItemMall::ItemMall() : ShopFrame("ItemMall", "ITEM MALL", "ไอเทมมอล") {}

void ItemMall::_build() {
  const json tab = tree().take_global("mall_tab");
  // The tab must be set before `_load` starts, because its first `_rebuild` draws whatever `_tab`
  // names. A value that is no string, or an empty one, counts as absent.
  _tab = tab.is_string() && !tab.get<std::string>().empty() ? tab.get<std::string>() : "topup";
  engine::start(this, _load());
}

engine::Task ItemMall::_load() {
  auto& be = Backend::instance();
  // As the items page builds: the gear list and the capacity first (the bag line of the bag
  // product reads both), then a first drawing from the caches as they stand.
  co_await be.fetch_equipment();
  co_await be.fetch_capacity();
  _rebuild();
  co_await be.fetch_shop();
  // Set before the next wait, not after it: if the player changes tab while the top-up data is on
  // its way, `_rebuild` can already tell a failed shop load from one still running.
  _shop_asked = true;
  co_await be.fetch_topup_info();
  _rebuild();
}

void ItemMall::_back() {
  const json back = tree().take_global("mall_back");
  // A value that is no string is treated like a missing one and leads to the lobby.
  const std::string to = back.is_string() ? back.get<std::string>() : std::string();
  tree().change_screen(to.empty() ? LOBBY : to);
}

bool ItemMall::_cancel_window() {
  // The cancel key leaves the mall whatever window is open, as the close button does.
  return false;
}

void ItemMall::_set_tab(const std::string& tab) {
  _tab = tab;
  _rebuild();
}

void ItemMall::_rebuild() {
  if (!content()) return;
  // Raised on each redraw, before the old controls go, so a task that kept the earlier number
  // across a wait can see that its page is no longer the one shown.
  ++_page_serial;
  _clear_content();
  ui::Control* c = content();
  auto& be = Backend::instance();
  // The tabs and the balance come before the checks below, so they stay on the page when the
  // player is signed out or the shop is empty. Plates are 132 wide and start every 142: the sixth
  // begins at 758 and ends at 890, clear of the diamond at 918.
  for (size_t i = 0; i < MALL_TABS.size(); ++i) {
    const MallTab& t = MALL_TABS[i];
    auto* b = c->add_child(_tab_plate(tr(t.en, t.th), _tab == t.id, {132, 50}));
    b->set_name(std::string("Tab_") + t.id);
    b->set_position({48 + 142.0f * float(i), 84});
    const std::string id = t.id;
    b->pressed.connect(this, [this, id] { _set_tab(id); });
  }
  _diamond(c, {918, 91}, {36, 36})->set_name("GemIcon");
  _gem_label = _text(c, _thousands(be.gems()), {958, 90}, {130, 36}, 22, PRICE_BLUE, 5);
  _gem_label->set_name("Gems");
  _gem_label->set_vertical_alignment(ui::VAlign::Center);
  // Tested before the shop data, so a signed-out player is asked to sign in instead of being shown
  // the loading note.
  if (!be.is_signed_in()) {
    _note(tr("Sign in to use the Item Mall.", "เข้าสู่ระบบเพื่อใช้ไอเทมมอล"));
    return;
  }
  if (!be.shop.is_object() || be.shop.empty()) {
    // Asked and still empty: the load failed, and the page says so rather than loading for good.
    _note(_shop_asked ? tr("The shop could not be loaded. Try again later.", "โหลดร้านค้าไม่สำเร็จ ลองใหม่ภายหลัง")
                      : tr("Loading...", "กำลังโหลด..."));
    return;
  }
  // Three tabs have builders of their own; any other id is taken as a product category. An unknown
  // id from `mall_tab` therefore ends in `_build_products`, which shows its "Nothing here yet."
  // note when no product matches.
  if (_tab == "topup") _build_topup();
  else if (_tab == "pass") _build_pass();
  else if (_tab == "stamina") _build_stamina();
  else _build_products(_tab);
}

ui::Control* ItemMall::_diamond(ui::Control* parent, Vec2 at, Vec2 size) {
  if (ui::Control* picture = _picture(parent, DIAMOND_ICON, at, size)) return picture;
  auto* glyph = parent->make_child<ShopGlyph>(DIAMOND_ICON);
  place(glyph, at, size);
  return glyph;
}

ui::GridContainer* ItemMall::_grid() {
  auto* scroll = content()->make_child<ui::ScrollContainer>("Scroll");
  // Four cards of 252 with three gaps of 12 take 1044, and the left margin makes it 1048, which
  // leaves 14 of the 1062 for the scroll bar. A wider card or gap has to fit this sum, since
  // horizontal scrolling is off.
  place(scroll, {44, 146}, {1062, 420});
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll);
  auto* margin = scroll->make_child<ui::MarginContainer>("Margin");
  margin->add_theme_constant_override("margin_left", 4);
  margin->add_theme_constant_override("margin_top", 4);
  auto* grid = margin->make_child<ui::GridContainer>("Grid");
  grid->set_columns(4);
  grid->set_h_separation(12);
  grid->set_v_separation(12);
  return grid;
}

ui::Control* ItemMall::_card(ui::GridContainer* grid, const std::string& art, const std::string& title,
                             const std::vector<std::string>& lines, const std::string& price, const std::string& button,
                             std::function<void()> action, const std::string& badge, bool stack_second) {
  auto* card = grid->make_child<ui::Control>("Card");
  card->set_custom_minimum_size(CARD);
  card->set_mouse_filter(ui::MouseFilter::Pass);
  _card_box(card, {0, 0}, CARD);
  // The picture is tried first and a drawing stands in only when there is a name to draw from;
  // with an empty `art` the corner stays blank. The 62-wide emblem is inset by 4 so that it sits
  // centred in the 70-wide picture box.
  if (!_picture(card, art, {14, 14}, {70, 70}) && !art.empty()) {
    // No picture ships: a material's drawn emblem, else the shop's gem or coin.
    const MaterialKind kind = MaterialEmblem::kind_of_art(art);
    if (kind != MaterialKind::Unknown) place(card->make_child<MaterialEmblem>(kind), {18, 18}, {62, 62});
    else place(card->make_child<ShopGlyph>(art), {14, 14}, {70, 70});
  }

  // The title shrinks a point at a time from 20 until it measures at most 136, a little less than
  // its 148-wide label. At 12 it stops whatever the width; a title still too long is cut with an
  // ellipsis and can be read in full in the tooltip.
  int title_size = 20;
  while (title_size > 12 && text_width(title, title_size) > 136) --title_size;
  auto* head = _text(card, title, {94, 18}, {148, 28}, title_size, TITLE_GOLD);
  head->set_name("CardTitle");
  head->set_clip_text(true);
  head->set_ellipsis(true);
  head->set_tooltip_text(title);
  head->set_mouse_filter(ui::MouseFilter::Pass);

  // Height of the first line in rows, 1 or 2. It sizes that label (22 or 42 high) and, with
  // `stack_second`, decides where the next line starts: y 70 after one row, y 90 after two.
  int first_lines = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    ui::Label* l = nullptr;
    if (i == 0) {
      const int size = UIKit::fit_size(services::UIFonts::body(), line, 134, 2, 13, 10);
      first_lines = std::min(2, line_count(line, 134, size));
      l = _text(card, line, {94, 50}, {134, 20.0f * float(first_lines) + 2}, size, LINE_BLUE, 3);
      l->set_autowrap_mode(render::WrapMode::WordSmart);
      l->set_max_lines_visible(2);
    } else if (stack_second) {
      const int size = UIKit::fit_size(services::UIFonts::body(), line, 134, 1, 13, 10);
      l = _text(card, line, {94, 50 + 20.0f * float(first_lines)}, {134, 20}, size, LINE_BLUE, 3);
      l->set_max_lines_visible(1);
    } else {
      // Unstacked lines run the full width under the picture, 20 apart: the second line of text at
      // y 94, the third at y 114.
      l = _text(card, line, {14, 94 + float(i - 1) * 20}, {224, 20}, 13, LINE_BLUE, 3);
      l->set_autowrap_mode(render::WrapMode::WordSmart);
      l->set_max_lines_visible(1);
    }
    l->set_name("Line" + num(std::int64_t(i)));
    l->set_ellipsis(true);
    l->set_clip_text(true);
    l->set_tooltip_text(line);
    l->set_mouse_filter(ui::MouseFilter::Pass);
  }

  // `_add_stepper` finds these parts again by the names "Gem", "Price" and "BuyButton". Renaming
  // one here raises no error there; the part would simply stay where this method put it.
  _diamond(card, {14, 155}, {26, 26})->set_name("Gem");
  auto* cost = _text(card, price, {44, 148}, {76, 40}, 18, PRICE_BLUE);
  cost->set_name("Price");
  cost->set_vertical_alignment(ui::VAlign::Center);
  auto* buy = card->add_child(_plate(button, {120, 46}, 16, true));
  buy->set_name("BuyButton");
  buy->set_position({118, 146});
  buy->pressed.connect(this, [action = std::move(action)] {
    // An empty `action` is allowed and gives a button that does nothing; calling an empty
    // std::function would throw.
    if (action) action();
  });

  if (!badge.empty()) {
    // A leading "~" marks a bonus already used and is not shown: "~Bonus" appears as "Bonus",
    // greyed and struck through. Other badges are drawn in gold as they stand.
    const bool struck = badge.front() == '~';
    const std::string shown = struck ? badge.substr(1) : badge;
    auto* b = _text(card, shown, {14, 122}, {224, 20}, 13, struck ? Color{0.6f, 0.6f, 0.66f} : Color{1.0f, 0.85f, 0.4f}, 3);
    b->set_name("Badge");
    if (struck) {
      b->set_tooltip_text(tr("You already used the first-time bonus on this package.", "คุณใช้โบนัสครั้งแรกของแพ็กนี้ไปแล้ว"));
      b->set_mouse_filter(ui::MouseFilter::Pass);
      auto* bar = card->make_child<ui::ColorRect>(Color{0.95f, 0.2f, 0.2f}, "Strike");
      bar->set_mouse_filter(ui::MouseFilter::Ignore);
      // The bar starts 2 left of the text and is 6 longer than it, so a text 60 wide gets a bar
      // from 12 to 78. The cap of 228 keeps it from running past the clipped label on a long
      // badge.
      place(bar, {12, 132}, {std::min(228.0f, text_width(shown, 13) + 6), 2});
    }
  }
  return card;
}

std::string ItemMall::_error_text(const std::string& key) {
  // The keys are compared exactly, and `_confirm_buy` passes this one itself without asking the
  // backend. The wording relies on "topup" being first in `MALL_TABS`.
  if (key == "not enough gems") return tr("Not enough diamonds. Top up in the first tab.", "เพชรไม่พอ เติมเพชรได้ที่แท็บแรก");
  if (key == "premium only") return tr("The Dovivu Ruvu is needed.", "ต้องมีโดวีวู รูวูก่อน");
  if (key == "already claimed") return tr("Already claimed today.", "วันนี้รับไปแล้ว");
  if (key == "unknown product") return tr("This item is not on sale.", "ไอเทมนี้ไม่ได้วางขาย");
  // The figure of 750 is part of the text and is not taken from the answer, so both languages must
  // be edited if the limit changes.
  if (key == "ruby weekly limit")
    return tr("Weekly ruby limit reached (750 diamonds a week). Try again next Monday.",
              "ซื้อรูบี้ครบโควตาสัปดาห์นี้แล้ว (750 เพชรต่อสัปดาห์) ลองใหม่วันจันทร์หน้า");
  return Backend::friendly_error(key);
}

// ==== product tabs ==============================================================================

void ItemMall::_build_products(const std::string& category) {
  auto* grid = _grid();
  auto& be = Backend::instance();
  // The conditional mixes a stored value with a temporary, so `products` is bound to a copy that
  // lives as long as the reference. The loop thus works on its own list, and a missing "products"
  // gives a null that the array test skips.
  const json& products = be.shop.contains("products") ? be.shop["products"] : json();
  const auto owned = be.items();
  bool any = false;
  if (products.is_array()) {
    for (const json& product : products) {
      if (!product.is_object()) continue;
      const std::string cat = core::any(product, "category").is_string() ? core::any(product, "category").get<std::string>() : "";
      // Gold and ruby products have no tab of their own and are gathered under "other", next to
      // products whose category really is "other".
      const bool belongs = cat == category || (category == "other" && (cat == "gold" || cat == "ruby"));
      if (!belongs) continue;
      any = true;
      const std::string id = core::any(product, "id").is_string() ? core::any(product, "id").get<std::string>() : "";
      const json item = core::any(product, "item_id");
      const std::string item_id = item.is_string() ? item.get<std::string>() : "";
      const ProductInfo* info = product_info(id);
      // A product that is one item is called by the item's own name.
      const std::string title = services::find_item_term(id) ? services::item_name(id) : info ? tr(info->en, info->th) : id;
      const auto it = owned.find(item_id);
      const std::int64_t have = item_id.empty() || it == owned.end() ? 0 : it->second;
      std::string art = item_id.empty() ? std::string() : data::EquipmentDB::material_art(item_id);
      // Later assignments win: the item's own art, then the bag picture, then the coin for gold
      // and ruby, which ruby at once replaces with its own icon. Moving the ruby line above the
      // coin line would put coins on ruby cards.
      if (id == "bag_expand") art = BAG_ART;
      if (cat == "gold" || cat == "ruby") art = data::EquipmentDB::material_art("gold_10000");
      if (cat == "ruby") art = RUBY_ICON;
      const std::int64_t unit = Backend::_num(core::any(product, "price_gems"));
      // These products are sold one at a time, so they get a single card without a stepper. Others
      // get two cards: at a unit price of 50, one starts at 50 and the other, for ten, at 500.
      const bool single = id == "bag_expand" || cat == "gold" || cat == "ruby";
      // The first matching case supplies the holding line. A product that matches none, having no
      // item id, leaves it empty, and the card then shows its description alone.
      std::string holding;
      if (id == "bag_expand") holding = say("Bag now: %d / %d", "กระเป๋าตอนนี้: %d / %d", {num(be.bag_count()), num(be.bag_cap())});
      else if (cat == "ruby")
        holding = say("You have: %s", "คุณมี: %s", {_thousands(Backend::_num(core::any(core::object(be.save(), "player"), "rubies")))});
      else if (cat == "gold") holding = say("You have: %s", "คุณมี: %s", {_thousands(be.gold())});
      else if (!item_id.empty()) holding = say("You have: %d", "คุณมี: %d", {num(have)});
      for (const int pack : single ? std::vector<int>{1} : std::vector<int>{1, 10}) {
        std::vector<std::string> lines;
        lines.push_back(pack == 1 ? (info ? tr(info->desc_en, info->desc_th) : std::string())
                                  : tr("Buy 10 at a time.", "ซื้อทีละ 10 ชิ้น"));
        if (!holding.empty()) lines.push_back(holding);
        // One number shared by the card's buy action and its stepper buttons. The action reads it
        // at the click, so a card raised from 10 to 30 asks for "x30"; a plain int captured by
        // value would stay at 10.
        auto quantity = std::make_shared<int>(pack);
        ui::Control* card = _card(
            grid, art, title, lines, _thousands(unit * pack), tr("Buy", "ซื้อ"),
            [this, product, title, quantity] { _confirm_buy(product, title + "  x" + num(*quantity), *quantity); }, {}, true);
        if (!single) _add_stepper(card, quantity, pack, unit);
      }
    }
  }
  // `any` counts products that belong to this tab, so the note also appears when the list is
  // absent or holds other categories only.
  if (!any) _text(content(), tr("Nothing here yet.", "ยังไม่มีสินค้า"), {60, 170}, {1000, 40}, 20, NOTE_COLOR)->set_name("Note");
}

// Reworks a card that `_card` has already built: the gem and price move up beside the stepper, and
// the buy button takes the full width below. Call it once per card, after `_card`, with `quantity`
// already set to `step`, as the price label is not written until a button is pressed.
void ItemMall::_add_stepper(ui::Control* card, std::shared_ptr<int> quantity, int step, std::int64_t unit_price) {
  auto* pill = card->make_child<ui::Panel>("Stepper");
  pill->add_theme_stylebox_override("panel", kit::box({0.03f, 0.06f, 0.15f, 0.95f}, CARD_BORDER, 17, 2));
  place(pill, {14, 113}, {124, 34});
  auto* shown = _text(pill, num(*quantity), {34, 0}, {56, 34}, 19, Color::white(), 3);
  shown->set_name("Quantity");
  shown->set_horizontal_alignment(ui::HAlign::Center);
  shown->set_vertical_alignment(ui::VAlign::Center);

  auto* row = card->make_child<ui::HBoxContainer>("PriceRow");
  // The pill ends at x 138 and this row runs from 146 to 238, the right edge shared with the
  // widened button. Aligning to the end keeps the price at that edge while the number of digits
  // changes.
  place(row, {146, 113}, {92, 34});
  row->set_separation(5);
  row->set_alignment(ui::BoxAlignment::End);
  auto* price = card->find_child<ui::Label>("Price", false);
  if (auto* gem = card->find_child<ui::Control>("Gem", false)) {
    gem->reparent(row);
    gem->set_custom_minimum_size({24, 24});
    gem->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  }
  if (price) {
    price->reparent(row);
    price->set_horizontal_alignment(ui::HAlign::Right);
    price->set_vertical_alignment(ui::VAlign::Center);
    price->set_v_size_flags(ui::size_flags::FILL);
  }
  if (auto* buy = card->find_child<ui::Button>("BuyButton", false)) {
    buy->set_custom_minimum_size({224, 46});
    place(buy, {14, 154}, {224, 46});
  }
  // The handlers hold node references instead of bare pointers and test them before writing.
  // `price_ref` is also empty when the card had no "Price" label.
  engine::Ref<ui::Label> shown_ref(shown), price_ref(price);
  auto change = [quantity, step, unit_price, shown_ref, price_ref](int by) {
    *quantity = std::clamp(*quantity + by * step, step, 99 * step);
    if (auto* l = shown_ref.get()) l->set_text(num(*quantity));
    if (auto* l = price_ref.get()) l->set_text(_thousands(unit_price * *quantity));
  };
  const char* marks[] = {"-", "+"};
  for (int i = 0; i < 2; ++i) {
    auto* b = pill->add_child(kit::flat_button(marks[i], {34, 34}, 22));
    b->set_name(i == 0 ? "Minus" : "Plus");
    // Plus starts at 90 because the pill is 124 wide and the button 34.
    b->set_position({i == 0 ? 0.0f : 90.0f, 0});
    b->add_theme_font_override("font", services::UIFonts::body());
    // All five states get an empty box, so the pill's own frame is what shows behind the marks.
    for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"})
      b->add_theme_stylebox_override(state, ui::StyleBoxEmpty::make());
    b->add_theme_color_override("font_color", Color{1.0f, 0.92f, 0.5f});
    b->add_theme_color_override("font_hover_color", Color::white());
    b->add_theme_color_override("font_pressed_color", Color{1.0f, 0.7f, 0.3f});
    const int by = i == 0 ? -1 : 1;
    // Each button gets its own copy of `change`, but the copies share `quantity`, so Plus and
    // Minus work on the same number.
    b->pressed.connect(this, [change, by] { change(by); });
  }
}

void ItemMall::_confirm_buy(const json& product, const std::string& title, int quantity) {
  auto& be = Backend::instance();
  const std::int64_t total = Backend::_num(core::any(product, "price_gems")) * quantity;
  // Checked against the cached balance so that a purchase plainly out of reach ends in a toast and
  // opens no confirmation.
  if (be.gems() < total) {
    _show_toast(_error_text("not enough gems"));
    return;
  }
  _confirm(say("Spend %s diamonds on %s?", "ใช้ %s เพชรซื้อ %s ใช่ไหม?", {_thousands(total), title}),
           [this, product, title, quantity, total] {
             // Tested on the answer and not when the window opens, because another purchase may
             // have begun in between. The second one is dropped without a message.
             if (_busy_buy) return;
             const std::string id = core::any(product, "id").is_string() ? core::any(product, "id").get<std::string>() : "";
             engine::start(this, _purchase(Backend::instance().shop_buy(id, quantity), [this, title, total](const json& r) {
                             // An answer without "ok" counts as a failure. On success the total
                             // worked out before the confirmation is also reported through
                             // `system_say`.
                             if (core::flag(r, "ok", false)) {
                               _show_toast(say("Bought: %s", "ซื้อแล้ว: %s", {title}));
                               Backend::instance().system_say(say("Bought: %s", "ซื้อแล้ว: %s", {title}) +
                                                              say(" (-%s diamonds)", " (-%s เพชร)", {_thousands(total)}));
                             } else {
                               _show_toast(_error_text(core::text(r, "error")));
                             }
                           }));
           });
}

// The parameters are taken by value because a coroutine keeps its own copies across the wait;
// references to the caller's temporaries would dangle by the time the answer arrives.
engine::Task ItemMall::_purchase(backend::Reply<json> reply, std::function<void(const json&)> done) {
  _busy_buy = true;
  const json r = co_await reply;
  // Cleared before `done` and the redraw, so both run with no purchase pending. The redraw follows
  // failures too, which builds new cards and sets the steppers back to their starting quantity.
  _busy_buy = false;
  done(r);
  _rebuild();
}

}  // namespace torlune::screens::shops
