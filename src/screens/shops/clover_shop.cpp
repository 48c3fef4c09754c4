/*
 * Draws the merchant's page from the last good answer of the server and sends the player's
 * purchases back. _load is the one place that asks the shop's server: it stores the answer in
 * _data and calls _rebuild, which throws the content away and draws it again from _data, _tab and
 * _error. A press goes through a confirmation to _run_action, which calls _load and reports the
 * outcome. _process runs the countdown and starts the automatic reload. _working marks a call in
 * flight, so that presses and the automatic reload do not start a second one.
 */
#include "screens/shops/clover_shop.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backend/backend.hpp"
#include "data/equipment_db.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "screens/kit/material_emblem.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/kit/items_texts.hpp"
#include "ui/panel.hpp"
#include "ui/style_box.hpp"
#include "screens/shops/mall_texts.hpp"
#include "screens/shops/shop_glyph.hpp"
#include "ui/grid_container.hpp"
#include "ui/scroll_container.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::shops {
namespace {

using backend::Backend;
using ui_kit::UIKit;

constexpr engine::Color GOLD_TEXT{1.0f, 0.9f, 0.6f};
constexpr engine::Color DIM_TEXT{0.6f, 0.6f, 0.66f};

}  // namespace

CloverShop::CloverShop() : ShopFrame("CloverShop", "CLOVER'S SHOP", "ร้านโคลเวอร์") {}

std::int64_t CloverShop::_num(const json& value) { return Backend::_num(value); }

// Minutes are the whole quotient and seconds the remainder, both padded to two digits: 3725
// seconds give 62 and 5, so "62:05". The calls in this file pass positive values only.
std::string CloverShop::_clock_text(std::int64_t left) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(left / 60), static_cast<long long>(left % 60));
  return say("New stock in %s", "ของใหม่ใน %s", {buf});
}

// Every other offer reads as the items page names it (a shard as "%s Shard" with its hero).
std::string CloverShop::_offer_name(const std::string& item_id) {
  return items::item_name(item_id);
}

// Changes the picture only: a plain gold offer borrows the art of gold_10000, while _offer_name
// still gets "gold".
std::string CloverShop::_offer_art_id(const std::string& item_id) { return item_id == "gold" ? "gold_10000" : item_id; }

// Outside the tree there is no clock to read, so the time is 0. _load checks for the tree before
// it stores a time in _loaded_at.
double CloverShop::_now() const { return is_inside_tree() ? tree().real_time() : 0.0; }

// Draws once before asking the server, so the tabs and a loading or sign-in note show while the
// first answer is on its way.
void CloverShop::_build() {
  _rebuild();
  engine::start(this, _first_load());
}

engine::Task CloverShop::_first_load() { co_await _load("get"); }

// The strings are taken by value because the coroutine can outlive the caller's arguments, and a
// reference could dangle across the co_await. Returns the server's answer unchanged, or a bare
// "ok": false without asking when nobody is signed in. It does not test _working itself, so a
// caller that may overlap with another call must do that first.
engine::TaskOf<json> CloverShop::_load(std::string action, int slot, std::string pay_hero) {
  auto& be = Backend::instance();
  if (!be.is_signed_in()) {
    _rebuild();
    co_return json{{"ok", false}};
  }
  // Set until the answer arrives, and cleared before the _rebuild below, which reads it to decide
  // whether buttons are disabled.
  _working = true;
  const json r = co_await be.clover(action, slot, pay_hero);
  _working = false;
  // The task dies with the page; a page taken out of the tree meanwhile changes nothing more.
  if (!is_inside_tree()) co_return r;
  // Only an ok answer with an object in "data" replaces the shelves. A failed call keeps the old
  // ones, and its error is stored only when there are no shelves to show instead.
  if (core::flag(r, "ok", false) && r.contains("data") && r["data"].is_object()) {
    _data = r["data"];
    _error.clear();
    // _next_seconds is a length of time, so it means something only together with the moment it
    // arrived; the two must be set together.
    _loaded_at = _now();
    _next_seconds = _num(core::any(_data, "next_seconds"));
    // No positive restock time: look again later, never at once.
    if (_next_seconds <= 0) _next_seconds = LATER_SECONDS;
    _auto_gap = AUTO_GAP;
  } else if (_data.empty()) {
    _error = core::text(r, "error");
  }
  _rebuild();
  co_return r;
}

// Does nothing without a clock label, which _rebuild leaves null while the page shows its sign-in,
// loading or error note.
void CloverShop::_process(double) {
  if (!_clock || _data.empty()) return;
  const double now = _now();
  // With _next_seconds at 60 and _loaded_at at 100.0, a time of 130.7 has 30 whole seconds gone
  // and leaves 30, shown as "00:30".
  const std::int64_t left = _next_seconds - std::int64_t(std::floor(now - _loaded_at));
  if (left > 0) {
    _clock->set_text(_clock_text(left));
    return;
  }
  // A purchase may be in flight when the time runs out. Its good answer brings a new countdown, so
  // a reload on top would be wasted.
  if (_working) return;
  _clock->set_text(tr("New stock...", "กำลังเติมของ..."));
  if (now < _next_auto_at) return;
  // Moved forward before the call starts, so the next frames cannot start another. The gap used is
  // the one left by earlier tries: when every call fails quickly, the waits between tries run 5,
  // 10, 20, 40 and then 60 seconds.
  _next_auto_at = now + _auto_gap;
  engine::start(this, _auto_reload());
}

// A good answer needs no handling here, since _load has already put the gap back to AUTO_GAP.
engine::Task CloverShop::_auto_reload() {
  const json r = co_await _load("get");
  // Each failure doubles the wait before the next try.
  if (!core::flag(r, "ok", false)) _auto_gap = std::min(AUTO_GAP_MAX, _auto_gap * 2);
}

// Asks the server nothing: one answer holds the shelves of both tabs, and the tab's id is also the
// key that _rebuild looks up in _data.
void CloverShop::_set_tab(const std::string& tab) {
  _tab = tab;
  _rebuild();
}

// Returns true when the pay window was open and is now closing, false when there was nothing to
// close.
bool CloverShop::_cancel_window() {
  auto* d = _pay_dialog.get();
  if (!d) return false;
  d->queue_free();
  _pay_dialog = nullptr;
  return true;
}

void CloverShop::_rebuild() {
  if (!content()) return;
  _clear_content();
  // The old label goes with the cleared content, so the pointer must go too, or _process would
  // write to a dead label. The early returns below leave it null, which also stops the automatic
  // reload.
  _clock = nullptr;
  ui::Control* c = content();
  auto& be = Backend::instance();
  // The tabs are drawn before the early returns, so they are present on the signed-out and loading
  // pages as well.
  for (size_t i = 0; i < std::size(SHOP_TABS); ++i) {
    const ShopTab& t = SHOP_TABS[i];
    auto* b = c->add_child(_tab_plate(tr(t.en, t.th), _tab == t.id, {160, 50}));
    b->set_name(std::string("Tab_") + t.id);
    b->set_position({48 + 170.0f * float(i), 84});
    const std::string id = t.id;
    b->pressed.connect(this, [this, id] { _set_tab(id); });
  }
  if (!be.is_signed_in()) {
    _note(tr("Sign in to visit Clover's shop.", "เข้าสู่ระบบเพื่อเข้าร้านโคลเวอร์"));
    return;
  }
  if (_data.empty()) {
    _note(_error.empty() ? tr("Loading...", "กำลังโหลด...") : _error);
    return;
  }
  _clock = _text(c, "", {400, 84}, {210, 50}, 15, UIKit::CREAM, 3);
  _clock->set_name("Clock");
  _clock->set_vertical_alignment(ui::VAlign::Center);
  // The same sum as in _process, done here so that a redrawn label has its text at once.
  const std::int64_t left = _next_seconds - std::int64_t(std::floor(_now() - _loaded_at));
  _clock->set_text(left > 0 ? _clock_text(left) : tr("New stock...", "กำลังเติมของ..."));

  // Each tab counts its own refreshes, but both share refresh_max. The shards tab uses its own
  // price when the answer holds one that is not null, and the common refresh_cost otherwise.
  const bool shards = _tab == "shards";
  const std::int64_t used = _num(core::any(_data, shards ? "refreshes_shards" : "refreshes"));
  const std::int64_t most = _num(core::any(_data, "refresh_max"));
  std::int64_t cost = _num(core::any(_data, "refresh_cost"));
  if (shards && _data.contains("refresh_cost_shards") && !_data["refresh_cost_shards"].is_null())
    cost = _num(_data["refresh_cost_shards"]);
  auto* refresh = c->add_child(_plate(say("Refresh  %d", "รีเฟรช  %d", {num(cost)}), {170, 46}, 15, false));
  refresh->set_name("Refresh");
  refresh->set_position({618, 86});
  // With 3 of 5 refreshes used the button can be pressed and the label beside it reads "2 / 5"; at
  // 5 of 5 it is disabled.
  refresh->set_disabled(used >= most || _working);
  refresh->set_tooltip_text(say("Roll this tab again for %d rubies. Used this hour on this tab: %d / %d (dearer each time, "
                                "starts again with the hourly stock).",
                                "สุ่มของในแท็บนี้ใหม่ด้วย %d รูบี้ ชั่วโมงนี้ใช้ในแท็บนี้ไปแล้ว: %d / %d (แพงขึ้นทุกครั้ง "
                                "เริ่มใหม่พร้อมของรอบชั่วโมง)",
                                {num(cost), num(used), num(most)}));
  // The price is captured as drawn, so the question names the same sum as the button.
  refresh->pressed.connect(this, [this, cost] { _ask_refresh(cost); });
  _text(c, say("%d / %d", "%d / %d", {num(most - used), num(most)}), {794, 84}, {80, 50}, 13, UIKit::CREAM, 3)
      ->set_vertical_alignment(ui::VAlign::Center);
  _ruby_icon(c, {930, 93}, 32);
  _text(c, _thousands(_num(core::any(_data, "rubies"))), {968, 90}, {130, 36}, 22, {1.0f, 0.82f, 0.86f}, 5)->set_name("Rubies");

  // The conditional yields a temporary copy, which the const reference keeps alive to the end of
  // the method. A missing key gives null, and the next test treats that like an empty shelf.
  const json& offers = _data.contains(_tab) ? _data[_tab] : json();
  if (!offers.is_array() || offers.empty()) {
    _note(tr("Nothing on the shelves right now.", "ตอนนี้ยังไม่มีของบนชั้น"));
    return;
  }
  for (size_t i = 0; i < offers.size(); ++i) {
    // The steps are SHOP_CELL plus SHOP_GAP: 168 + 9.6 across and 206 + 12 down. Offer 7 falls in
    // column 1 of row 1, at 225.6, 368. An entry that is not an object leaves its place empty,
    // because places follow the index.
    const Vec2 at = SHOP_AT + Vec2{float(i % SHOP_COLS) * 177.6f, float(i / SHOP_COLS) * 218.0f};
    if (offers[i].is_object()) _offer_card(at, offers[i]);
  }
}

void CloverShop::_ruby_icon(ui::Control* parent, Vec2 corner, float side) { _picture(parent, RUBY_ICON, corner, {side, side}); }

// Puts plate, picture and count into one square holder and returns it for the caller to position.
// Holder and plate ignore the mouse, so in the pay window a press on them can reach the button
// that holds the icon.
ui::Control* CloverShop::_material_icon(ui::Control* parent, const std::string& item_id, std::int64_t count, float side) {
  auto* holder = parent->make_child<ui::Control>("Icon");
  holder->set_size({side, side});
  holder->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* plate = holder->make_child<ui::Panel>("Plate");
  plate->add_theme_stylebox_override("panel", kit::box({0.1f, 0.16f, 0.32f, 1}, {0.55f, 0.48f, 0.32f}, 10, 2));
  plate->set_mouse_filter(ui::MouseFilter::Ignore);
  place(plate, {0, 0}, {side, side});
  if (!_picture(holder, data::EquipmentDB::material_art(item_id), {6, 6}, {side - 12, side - 12})) {
    // No picture ships: the material's drawn emblem, a plain gem for an item no table knows.
    const MaterialKind kind = MaterialEmblem::kind_of(item_id);
    if (kind != MaterialKind::Unknown) place(holder->make_child<MaterialEmblem>(kind), {10, 8}, {side - 20, side - 20});
    else place(holder->make_child<ShopGlyph>(item_id), {0, 0}, {side, side});
  }
  auto* n = _text(holder, "x" + _thousands(count), {4, side - 24}, {side - 10, 22}, 15, UIKit::CREAM, 4);
  n->set_name("Count");
  n->set_horizontal_alignment(ui::HAlign::Right);
  return holder;
}

void CloverShop::_offer_card(Vec2 corner, const json& offer) {
  auto* card = content()->make_child<ui::Control>("Offer");
  place(card, corner, SHOP_CELL);
  card->set_mouse_filter(ui::MouseFilter::Ignore);
  _card_box(card, {0, 0}, SHOP_CELL);
  const int slot = int(_num(core::any(offer, "slot")));
  const std::string item = core::any(offer, "item_id").is_string() ? core::any(offer, "item_id").get<std::string>() : "";
  const std::int64_t qty = _num(core::any(offer, "qty"));
  // The price means two things: on the ruby tab it is the cost of the whole lot, on the shards tab
  // it is the number of shards to give for each one received.
  const std::int64_t price = _num(core::any(offer, "price"));
  const bool bought = core::flag(offer, "bought", false);
  const bool shards = _tab == "shards";
  ui::Control* icon = _material_icon(card, _offer_art_id(item), qty, 84);
  icon->set_position({42, 10});
  if (bought) icon->set_modulate({0.45f, 0.45f, 0.5f, 1});
  const Color row_colour = bought ? DIM_TEXT : UIKit::CREAM;
  auto* name = _text(card, _offer_name(item), {8, 98}, {152, 24}, 16, bought ? DIM_TEXT : GOLD_TEXT, 3);
  name->set_name("OfferName");
  name->set_horizontal_alignment(ui::HAlign::Center);
  name->set_clip_text(true);
  UIKit::fit_label(name, 148, 1, 10);
  auto* row = card->make_child<ui::HBoxContainer>("PriceRow");
  place(row, {4, 124}, {160, 28});
  row->set_alignment(ui::BoxAlignment::Center);
  row->set_separation(4);
  row->set_mouse_filter(ui::MouseFilter::Pass);
  if (!shards) {
    if (auto t = heroes::picture(RUBY_ICON)) {
      auto* r = row->make_child<ui::TextureRect>(t);
      r->set_expand(true);
      r->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
      r->set_custom_minimum_size({24, 24});
      r->set_mouse_filter(ui::MouseFilter::Ignore);
    }
    auto* l = row->make_child<ui::Label>(_thousands(price), "Price");
    l->set_font_size(18);
    l->set_font_color(row_colour);
    l->set_outline(4, UIKit::INK);
  } else {
    // At a rate of 2 for 10 shards this reads "2 : 1   pay 20".
    auto* l = row->make_child<ui::Label>(say("%d : 1   pay %d", "%d : 1   จ่าย %d", {num(price), num(price * qty)}), "Price");
    l->set_font_size(14);
    l->set_font_color(row_colour);
    l->set_outline(3, UIKit::INK);
    l->set_mouse_filter(ui::MouseFilter::Pass);
    l->set_tooltip_text(say("Give %d shards of another hero for these %d shards.", "ให้เศษของฮีโร่อื่น %d ชิ้นเพื่อแลกเศษนี้ %d ชิ้น",
                            {num(price * qty), num(qty)}));
  }
  const std::string text = bought ? tr("Taken", "รับแล้ว") : shards ? tr("Exchange", "แลก") : tr("Buy", "ซื้อ");
  auto* b = card->add_child(_plate(text, {140, 42}, 15, !bought));
  b->set_name("OfferButton");
  b->set_position({14, 154});
  b->set_disabled(bought || _working);
  // Everything is captured by value, because offer refers to data local to _rebuild that is gone
  // by the time the button is pressed.
  b->pressed.connect(this, [this, slot, item, qty, price, shards] {
    if (shards) _open_pay(slot, item, qty, price);
    else _ask_buy(slot, item, qty, price);
  });
}

void CloverShop::_ask_refresh(std::int64_t cost) {
  if (_working) return;
  // Compares with the rubies of the last answer, which spares a call that would be refused. The
  // server's own answer still decides.
  if (_num(core::any(_data, "rubies")) < cost) {
    _show_toast(Backend::clover_error("not enough rubies"));
    return;
  }
  _confirm(say("Spend %d rubies for new stock in this tab?", "ใช้ %d รูบี้เพื่อสุ่มของใหม่ในแท็บนี้ใช่ไหม?", {num(cost)}),
           [this, cost] {
             // A refresh has no paying hero, so the tab's id travels in that argument, and the
             // slot is just 0. With an empty toast text, success is announced in the chat alone.
             engine::start(this, _run_action("refresh", 0, _tab, {},
                                             say("Clover's shop: refreshed for %d rubies.", "ร้านโคลเวอร์: รีเฟรชด้วย %d รูบี้",
                                                 {num(cost)})));
           });
}

// The price covers the whole lot, so it is compared as it stands and not multiplied by the
// quantity.
void CloverShop::_ask_buy(int slot, const std::string& item_id, std::int64_t quantity, std::int64_t price) {
  if (_working) return;
  if (_num(core::any(_data, "rubies")) < price) {
    _show_toast(Backend::clover_error("not enough rubies"));
    return;
  }
  const std::string what = _offer_name(item_id) + " x" + _thousands(quantity);
  _confirm(say("Spend %s rubies on %s?", "ใช้ %s รูบี้ซื้อ %s ใช่ไหม?", {_thousands(price), what}), [this, slot, what, price] {
    engine::start(this, _run_action("buy", slot, {}, say("Bought: %s", "ซื้อแล้ว: %s", {what}),
                                    say("Clover's shop: %s for %s rubies.", "ร้านโคลเวอร์: %s ด้วย %s รูบี้", {what, _thousands(price)})));
  });
}

engine::Task CloverShop::_run_action(std::string action, int slot, std::string pay, std::string ok_toast, std::string ok_chat) {
  // Tested again because an automatic reload may have started while the confirmation was open.
  if (_working) co_return;
  const json r = co_await _load(action, slot, pay);
  if (core::flag(r, "ok", false)) {
    if (!ok_toast.empty()) _show_toast(ok_toast);
    Backend::instance().system_say(ok_chat);
  } else {
    _show_toast(core::text(r, "error"));
  }
}

void CloverShop::_open_pay(int slot, const std::string& item_id, std::int64_t quantity, std::int64_t rate) {
  if (_working) return;
  // One hero has to cover the whole sum, as shards of several heroes are not added up. For 10
  // shards at a rate of 2 the cost is 20, so a hero with 19 is left out.
  const std::int64_t cost = quantity * rate;
  const auto held = Backend::instance().items();
  struct Payer {
    std::string hero;
    std::int64_t count;
  };
  std::vector<Payer> payers;
  for (const auto& h : data::TeamRoster::HEROES) {
    const std::string shard = "shard_" + std::string(h.id);
    // A hero's shards cannot be paid for with shards of the same hero.
    if (shard == item_id) continue;
    const auto it = held.find(shard);
    if (it != held.end() && it->second >= cost) payers.push_back({std::string(h.id), it->second});
  }
  if (payers.empty()) {
    _show_toast(say("You need %d shards of one other hero for this.", "ต้องมีเศษของฮีโร่ตัวอื่นหนึ่งตัว %d ชิ้นเพื่อแลกสิ่งนี้", {num(cost)}));
    return;
  }
  if (auto* old = _pay_dialog.get()) old->queue_free();
  auto* d = _dialog(tr("PAY WITH", "จ่ายด้วย"), 0.7f, {600, 400}, PAY_LAYER);
  d->set_name("PayDialog");
  ui::VBoxContainer* column = d->content();
  column->set_separation(10);
  auto* gap = column->make_child<ui::Control>("Gap");
  gap->set_custom_minimum_size({0, 26});
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* line = column->make_child<ui::Label>(
      say("Give %d shards of one hero, receive %s x%d.", "ให้เศษของฮีโร่หนึ่งตัว %d ชิ้น รับ %s x%d",
          {num(cost), _offer_name(item_id), num(quantity)}),
      "PayLine");
  line->set_font_size(16);
  line->set_font_color(UIKit::CREAM);
  line->set_outline(4, UIKit::INK);
  line->set_horizontal_alignment(ui::HAlign::Center);
  line->set_autowrap_mode(render::WrapMode::WordSmart);
  auto* scroll = column->make_child<ui::ScrollContainer>("Scroll");
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  UIKit::style_scrollbar(scroll);
  auto* grid = scroll->make_child<ui::GridContainer>("Payers");
  grid->set_columns(5);
  grid->set_h_separation(10);
  grid->set_v_separation(10);
  grid->set_h_size_flags(ui::size_flags::SHRINK_CENTER | ui::size_flags::EXPAND);
  for (const Payer& p : payers) {
    auto* cell = grid->make_child<ui::Button>("", "Payer_" + p.hero);
    cell->set_flat(true);
    cell->set_custom_minimum_size({88, 112});
    // Empty boxes in all five states leave just the icon and the name to be seen, while the whole
    // cell takes the press.
    for (const char* state : {"normal", "hover", "pressed", "focus", "disabled"})
      cell->add_theme_stylebox_override(state, ui::StyleBoxEmpty::make());
    ui::Control* icon = _material_icon(cell, "shard_" + p.hero, p.count, 84);
    icon->set_position({2, 0});
    const auto* entry = data::TeamRoster::hero(p.hero);
    auto* n = _text(cell, entry ? std::string(entry->name) : p.hero, {0, 88}, {88, 20}, 13, UIKit::CREAM, 3);
    n->set_horizontal_alignment(ui::HAlign::Center);
    n->set_clip_text(true);
    // p refers to the local list of payers, so the id is copied for the press that comes later.
    const std::string hero = p.hero;
    cell->pressed.connect(this, [this, slot, item_id, quantity, cost, hero] {
      // The pay window closes before the confirmation opens. Refusing there therefore ends the
      // exchange and does not lead back to the choice of hero.
      if (auto* w = _pay_dialog.get()) w->queue_free();
      _pay_dialog = nullptr;
      _do_exchange(slot, item_id, quantity, cost, hero);
    });
  }
  d->show();
  _pay_dialog = d;
}

// Here cost is the full sum from _open_pay, not the rate. Cost, quantity and item serve the texts
// only: the request carries just the slot and the paying hero.
void CloverShop::_do_exchange(int slot, const std::string& item_id, std::int64_t quantity, std::int64_t cost,
                              const std::string& hero) {
  const std::string gave = _offer_name("shard_" + hero) + " x" + num(cost);
  const std::string got = _offer_name(item_id) + " x" + num(quantity);
  _confirm(say("Give %s and receive %s?", "ให้ %s แล้วรับ %s ใช่ไหม?", {gave, got}), [this, slot, hero, gave, got] {
    engine::start(this, _run_action("exchange", slot, hero, say("Received: %s", "ได้รับ: %s", {got}),
                                    say("Clover's shop: %s for %s.", "ร้านโคลเวอร์: %s แลกกับ %s", {got, gave})));
  });
}

}  // namespace torlune::screens::shops
