/*
 * Shows the check-in window: four online-time reward cards above a 28-day grid, both built from
 * the state that Backend holds. Each checkin_changed signal stamps the arrival time and rebuilds
 * cards and tiles; between signals the frame step only advances the clock and the countdowns. A
 * press on a card or on today's tile claims directly, while a past day first asks about its price,
 * and both kinds of claim share one busy flag. A claim's answer sets the message line and emits
 * `claimed`, but the tiles change only when new state arrives. The static tables for rewards,
 * prices, names and icons also serve the tiles' own drawing.
 */
#include "screens/lobby/checkin_window.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "backend/backend.hpp"
#include "backend/json_int.hpp"
#include "core/text_util.hpp"
#include "data/equipment_db.hpp"
#include "data/team_roster.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/material_emblem.hpp"
#include "screens/kit/lobby_draw.hpp"
#include "screens/common/panel_center.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/grid_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/style_box_flat.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
namespace ld = lobby_draw;

namespace {

constexpr Color GOLD_BORDER{1.0f, 0.82f, 0.35f, 1};
constexpr Color DIM_BORDER{0.66f, 0.54f, 0.29f, 0.45f};
constexpr Color HINT{0.55f, 0.62f, 0.8f, 1};

// Fills the %d and %s marks of a text in order.
std::string fill(std::string text, std::initializer_list<std::string> values) {
  // The search resumes behind each inserted value, so a '%' inside a value is never taken for a
  // mark. Values are matched by position alone, so every translation must keep its marks in the
  // same order. Marks left over stay in the text: "Check-in day %d: %s" filled with {"5"} gives
  // "Check-in day 5: %s", which _claim_day relies on.
  size_t from = 0;
  for (const std::string& v : values) {
    const size_t at = text.find('%', from);
    if (at == std::string::npos || at + 1 >= text.size()) break;
    size_t len = 2;
    // A "%02d" mark is four characters long and is replaced whole, but the value goes in as given,
    // so the caller does the padding.
    if (text.compare(at, 4, "%02d") == 0) len = 4;
    text.replace(at, len, v);
    from = at + v.size();
  }
  return text;
}

// Minutes are not split into hours: 3725 seconds gives "62:05". Fractions are cut off and negative
// input shows as "0:00".
std::string clock_text(double seconds) {
  // Bounded before the cast: a wild count from the server must not overflow it.
  const auto s = std::int64_t(std::clamp(std::floor(seconds), 0.0, 1e12));
  const std::int64_t sec = s % 60;
  return std::to_string(s / 60) + ":" + (sec < 10 ? "0" : "") + std::to_string(sec);
}

// A hero id from the backend's state is used for a portrait only when the catalogue knows it,
// so that no outside text ever becomes part of a file path.
bool known_hero(const std::string& hero) { return !hero.empty() && data::TeamRoster::hero(hero) != nullptr; }

ui::Label* text_label(ui::Control* parent, const std::string& text, const std::string& name, int size, Color color) {
  auto* l = parent->make_child<ui::Label>(text, name);
  l->set_font_size(size);
  l->set_font_color(color);
  l->set_vertical_alignment(ui::VAlign::Center);
  return l;
}

ui::Label* heading(ui::Control* parent, const std::string& text) {
  auto* l = text_label(parent, text, "Heading", 19, UIKit::GOLD);
  l->set_font(services::UIFonts::heading_soft());
  return l;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// KindIcon

KindIcon::KindIcon(std::string k, float size) : Control("KindIcon"), kind(std::move(k)) {
  // The picture is looked up once here. A null picture is a valid result and makes _draw fall back
  // to the drawn emblem.
  picture = CheckinWindow::kind_icon(kind);
  set_custom_minimum_size({size, size});
  set_mouse_filter(ui::MouseFilter::Ignore);
}

void KindIcon::_draw(render::Canvas& canvas) {
  const Rect2 box{{0, 0}, size()};
  if (picture) {
    canvas.draw_texture_rect(picture, box);
  } else {
    draw_emblem(canvas, kind, box);
  }
}

// Static so that DayTile can use the same fallback without creating a KindIcon, with `alpha` for
// its faded states.
void KindIcon::draw_emblem(render::Canvas& canvas, const std::string& kind, Rect2 box, float alpha) {
  // The month's reward keys name a few materials by their short names; anything else is a
  // currency key or a material id.
  static constexpr std::pair<std::string_view, MaterialKind> SHORT_NAMES[] = {
      {"soul", MaterialKind::Potion},         {"divezi", MaterialKind::Stone},   {"torlite", MaterialKind::Ore},
      {"fragment", MaterialKind::SoulFragment}, {"shard", MaterialKind::HeroShard}};
  // The general lookup runs first and a match in the short names then overrides its result, so a
  // short name wins whatever the lookup returned for it.
  MaterialKind k = MaterialEmblem::kind_of_key(kind);
  for (const auto& [name, named] : SHORT_NAMES) {
    if (kind == name) k = named;
  }
  MaterialEmblem::draw(canvas, k, box, alpha);
}

// ---------------------------------------------------------------------------------------------
// DayTile

DayTile::DayTile(int d, std::string k, int a, std::string h)
    : BaseButton("Day" + std::to_string(d)), day(d), kind(std::move(k)), amount(a), hero(std::move(h)) {
  // The "Day<number>" name given to the base class is the key by which CheckinWindow::tile finds
  // this tile, so both must change together.
  set_custom_minimum_size(MIN_SIZE);
  set_focus_mode(ui::FocusMode::None);
  set_h_size_flags(ui::size_flags::EXPAND_FILL);
  // The portrait stays null for other kinds and for heroes outside the catalogue; _draw then shows
  // the shard icon alone.
  if (kind == "shard" && known_hero(hero)) _portrait = data::TeamRoster::portrait(hero);
}

const char* DayTile::state_name(State s) {
  switch (s) {
    case State::Future: return "future";
    case State::Today: return "today";
    case State::Missed: return "missed";
    case State::Claimed: return "claimed";
  }
  // Reached only by a value outside the enumeration, which is reported as a future day.
  return "future";
}

// Maps time to a smooth wave between 0 and 1. One cycle lasts 2π × 260, about 1634 milliseconds.
float DayTile::pulse(double millis) { return 0.5f + 0.5f * float(std::sin(millis / 260.0)); }

// Only today's tile pulses, so only it gets a frame step; the others redraw on a state, hover or
// size change. Claimed and future tiles show the plain arrow but still react to a press, which
// _on_day answers with a message.
void DayTile::set_state(State s) {
  state = s;
  const bool live = s == State::Today || s == State::Missed;
  set_default_cursor_shape(live ? ui::CursorShape::PointingHand : ui::CursorShape::Arrow);
  set_process(s == State::Today);
  queue_redraw();
}

void DayTile::_ready() {
  mouse_entered.connect(this, [this] {
    _hover = true;
    queue_redraw();
  });
  mouse_exited.connect(this, [this] {
    _hover = false;
    queue_redraw();
  });
  // Applies the frame step again from the current state, so it makes no difference whether
  // set_state ran before or after the tile became ready.
  set_process(state == State::Today);
}

// The pulse is computed from the clock inside _draw, so a frame has nothing to update and just
// asks for a redraw.
void DayTile::_process(double) { queue_redraw(); }

void DayTile::_draw(render::Canvas& canvas) {
  const Rect2 box{{0, 0}, size()};
  const bool shard = kind == "shard";
  Color bg = shard ? Color{0.13f, 0.1f, 0.24f, 0.9f} : Color{0.04f, 0.08f, 0.2f, 0.85f};
  Color border = DIM_BORDER;
  float border_w = 1;
  float alpha = 1;
  // The same two states that get the hand cursor in set_state also react to hovering below.
  const bool live = state == State::Today || state == State::Missed;
  if (state == State::Future) {
    alpha = 0.55f;
  } else if (state == State::Today) {
    // The clock belongs to the tree, so a tile outside it is drawn with time 0, the middle of the
    // pulse (0.5).
    const float p = pulse(is_inside_tree() ? tree().real_time() * 1000.0 : 0.0);
    border = Color{1.0f, 0.82f + 0.15f * p, 0.35f + 0.4f * p, 1};
    border_w = 3;
    bg = ld::shade(bg, 0.1f + 0.06f * p);
  } else if (state == State::Missed) {
    border = {0.95f, 0.5f, 0.42f, 0.9f};
    border_w = 2;
  } else {
    border = {0.4f, 0.75f, 0.5f, 0.6f};
    alpha = 0.4f;
  }
  if (live && _hover) bg = ld::shade(bg, 0.12f);
  ld::rounded_box(canvas, box, RADIUS, bg, border, border_w);

  const auto font = services::UIFonts::button();
  const Vec2 c = box.center();
  // Kind icon left of the centre, the amount right of it.
  const float icon = 48;
  const Rect2 icon_box{{c.x - icon - 2, c.y - icon / 2 + 2}, {icon, icon}};
  if (auto pic = CheckinWindow::kind_icon(kind)) {
    canvas.draw_texture_rect(pic, icon_box, false, Color{1, 1, 1, alpha});
  } else {
    KindIcon::draw_emblem(canvas, kind, icon_box, alpha);
  }
  if (shard && _portrait) {
    const float f = icon * 0.62f;
    canvas.draw_texture_rect(_portrait, {icon_box.center() - Vec2{f, f} * 0.5f, {f, f}}, false, Color{1, 1, 1, alpha});
  }
  // Amounts below 1000 read "x50"; larger ones drop the "x" and use the short form, such as
  // "2,000" or "15K".
  const std::string amount_text = amount < 1000 ? "x" + std::to_string(amount) : CheckinWindow::short_amount(amount);
  const Color text = Color{1, 0.95f, 0.82f, 1}.with_alpha(alpha);
  // The text is placed by its centre, so half its width is added to keep the left edge 8 pixels
  // right of the tile's centre however long the amount is. A missed day lifts it by 6 pixels to
  // make room for the price below.
  const float amount_w = ld::text_width(font, 16, amount_text);
  ld::centered_text(canvas, font, 16, amount_text, {c.x + 8 + amount_w / 2, c.y + (state == State::Missed ? -4.0f : 2.0f)},
                    text, 3, UIKit::INK.with_alpha(alpha));
  // Day number at the upper left.
  ld::centered_text(canvas, font, 13, std::to_string(day), {14, 12}, Color{0.85f, 0.88f, 1, 1}.with_alpha(alpha), 3,
                    UIKit::INK.with_alpha(alpha));
  // The price is aligned from the right: its text ends 7 pixels from the edge, and the 14-pixel
  // coin starts 17 pixels left of the text, leaving a gap of 3. Without a price set,
  // `price.second` not above zero skips the whole row.
  if (state == State::Missed && price.second > 0) {
    const std::string p = CheckinWindow::short_amount(price.second);
    const float w = ld::text_width(font, 12, p);
    const Vec2 at{box.size.x - 7 - w / 2, box.size.y - 10};
    ld::centered_text(canvas, font, 12, p, at, {1.0f, 0.7f, 0.62f, 1}, 3, UIKit::INK);
    // Any currency other than "gold" is drawn as gems, matching the two currencies late_price
    // returns.
    const std::string coin = price.first == "gold" ? "gold" : "gems";
    const Rect2 coin_box{{at.x - w / 2 - 17, at.y - 7}, {14, 14}};
    auto pic = render::TextureCache::shared().get(coin == "gold" ? "lobby/icons/cur_gold.png" : "lobby/icons/cur_diamond.png");
    if (pic) canvas.draw_texture_rect(pic, coin_box);
    else KindIcon::draw_emblem(canvas, coin, coin_box);
  }
  if (state == State::Claimed) {
    const Vec2 d{box.size.x - 13, 13};
    canvas.draw_circle(d, 9, {0.25f, 0.7f, 0.4f, 1}, true, -1, true);
    const Vec2 tick[3] = {d + Vec2{-4.5f, 0}, d + Vec2{-1, 3.5f}, d + Vec2{4.5f, -3.5f}};
    canvas.draw_polyline(tick, Color::white(), 2.2f, true);
  }
}

// ---------------------------------------------------------------------------------------------
// Tables

std::string CheckinWindow::short_amount(std::int64_t amount) {
  // From 10,000 on, the amount is cut to whole thousands, not rounded: 15,000 gives "15K" and
  // 12,999 gives "12K". Use this for display only.
  if (amount >= 10000) return std::to_string(amount / 1000) + "K";
  if (amount >= 1000) {
    const std::int64_t rest = amount % 1000;
    // The remainder is padded to three digits, so 1005 gives "1,005" and 1050 gives "1,050".
    return std::to_string(amount / 1000) + "," + (rest < 100 ? "0" : "") + (rest < 10 ? "0" : "") + std::to_string(rest);
  }
  return std::to_string(amount);
}

// Translates a reward key into the display name of its item. `hero` matters only for "shard",
// whose name contains the hero's label; an unknown key is returned unchanged, so a new reward
// still shows some text.
std::string CheckinWindow::kind_name(const std::string& kind, const std::string& hero) {
  static constexpr std::pair<std::string_view, std::string_view> ITEM_OF[] = {
      {"gold", "gold"},       {"rubies", "rubies"},   {"stamina", "stamina"},        {"soul", "exp_potion"},
      {"divezi", "enchant_stone"}, {"torlite", "torlite"}, {"fragment", "soul_fragment"}};
  for (const auto& [k, item] : ITEM_OF)
    if (kind == k) return services::item_name(item);
  if (kind == "shard") return services::hero_shard_name(Backend::instance().hero_label(hero));
  return kind;
}

// An empty path means there is no picture for the key. kind_icon turns that into null, and the
// callers then draw an emblem, so a new kind works before it has art.
std::string CheckinWindow::kind_icon_path(const std::string& kind) {
  if (kind == "gold") return "assets/items/materials/gold_2000.png";
  if (kind == "rubies") return "lobby/icons/cur_ruby.png";
  if (kind == "stamina") return "lobby/icons/cur_stamina.png";
  if (kind == "soul") return data::EquipmentDB::material_art("exp_potion");
  if (kind == "divezi") return data::EquipmentDB::material_art("enchant_stone");
  if (kind == "torlite") return data::EquipmentDB::material_art("torlite");
  if (kind == "fragment") return data::EquipmentDB::material_art("soul_fragment");
  if (kind == "shard") return "assets/items/materials/hero_shard.png";
  return {};
}

render::TexturePtr CheckinWindow::kind_icon(const std::string& kind) {
  const std::string path = kind_icon_path(kind);
  return path.empty() ? nullptr : render::TextureCache::shared().get(path);
}

std::pair<std::string, int> CheckinWindow::day_reward(int day) {
  // The clamp keeps both table indexes in range: position 0 to 6 within the week and week 0 to 3.
  // Day 10 gives position 2 in week 1, and day 40 is treated as day 28.
  const int d = std::clamp(day, 1, 28);
  const int pos = (d - 1) % 7, week = (d - 1) / 7;
  return {ROW_KINDS[size_t(pos)], ROW_REWARDS[size_t(pos)][size_t(week)]};
}

// Price of checking in for an earlier day; today and future days give an empty currency and 0.
// Days 7, 14, 21 and 28 are priced as shard boxes, in gold up to LATE_GOLD_DAYS back and beyond
// that in gems per shard of that day's reward. The amounts are also written out in the rule text
// in _build, in both languages, so a changed constant has to be changed there too.
std::pair<std::string, int> CheckinWindow::late_price(int day, int today) {
  const int back = today - day;
  if (back <= 0) return {"", 0};
  const bool shard = day % 7 == 0;
  if (back <= LATE_GOLD_DAYS) return {"gold", shard ? LATE_GOLD_SHARD : LATE_GOLD};
  return {"gems", shard ? LATE_GEMS_PER_SHARD * day_reward(day).second : LATE_GEMS};
}

// Anything that is not an array counts as an empty list, so missing claim data reads as nothing
// claimed.
bool CheckinWindow::holds(const json& list, int n) {
  if (!list.is_array()) return false;
  for (const json& v : list) {
    // Comparing as doubles lets 3 and 3.0 both match day 3, while strings and other entries are
    // skipped without an error.
    if (v.is_number() && v.get<double>() == double(n)) return true;
  }
  return false;
}

// Builds a line such as "<gold name> +500, <item name> +2" from a claim's rewards. Currencies come
// first in a fixed order, and those missing or zero are left out. A value that is not an object
// gives an empty text.
std::string CheckinWindow::reward_text(const json& rewards) {
  std::vector<std::string> parts;
  auto part = [&](const std::string& name, std::int64_t n) { parts.push_back(name + " +" + std::to_string(n)); };
  if (rewards.is_object()) {
    for (const char* k : {"gold", "rubies", "stamina"}) {
      if (const std::int64_t n = core::integer(rewards, k); n > 0) part(kind_name(k), n);
    }
    const json& items = core::object(rewards, "items");
    for (auto it = items.begin(); it != items.end(); ++it) {
      const std::string& id = it.key();
      // Backend item ids differ from the reward keys, so known ids are mapped back to the key that
      // kind_name understands. For "shard_<hero>" the first 6 characters are cut to get the hero
      // id; an unknown id is shown as it is.
      std::string name = id;
      if (id == "exp_potion") name = kind_name("soul");
      else if (id == "enchant_stone") name = kind_name("divezi");
      else if (id == "torlite") name = kind_name("torlite");
      else if (id == "soul_fragment") name = kind_name("fragment");
      else if (id.starts_with("shard_")) name = kind_name("shard", id.substr(6));
      part(name, core::to_int(it.value()));
    }
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// ---------------------------------------------------------------------------------------------
// The window

CheckinWindow::CheckinWindow() : Control("CheckinWindow") {}

// Null before _build has made the grid or when no tile has that number. Every rebuild frees the
// tiles, so the pointer must not be kept across a state change.
DayTile* CheckinWindow::tile(int day) const {
  return _grid ? _grid->find_child<DayTile>("Day" + std::to_string(day), false) : nullptr;
}

// Tiers count from 1 here and in the backend's claims, while the array counts from 0. The result
// is null outside 1 to 4 and before the first rebuild.
ui::Button* CheckinWindow::tier_button(int tier) const {
  return tier >= 1 && tier <= 4 ? _tier_buttons[size_t(tier - 1)] : nullptr;
}

// An empty object counts as no state, so the window keeps its message and bare layout instead of
// showing day 1 with nothing claimed.
bool CheckinWindow::_has_state() const {
  const json& s = Backend::instance().checkin;
  return s.is_object() && !s.empty();
}

const json& CheckinWindow::_state() const { return Backend::instance().checkin; }

void CheckinWindow::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_z_index(ORDER);
  _build();
  _layer->show();
  // However the dialog gets hidden, the window closes through this one handler. Escape relies on
  // it and just hides the layer.
  _layer->visibility_changed.connect(this, [this] {
    if (!_layer->is_visible()) _close();
  });
  auto& be = Backend::instance();
  // Connected before the fetch starts, so no state that arrives during it is missed. The fetch's
  // own answer is only a success flag; the data is read from Backend.
  be.checkin_changed.connect(this, [this] { _on_state(); });
  if (!be.is_signed_in()) {
    _show_message(Lang::t("Sign in to use the check-in.", "เข้าสู่ระบบเพื่อใช้การเช็คอิน"));
    return;
  }
  _show_message(Lang::t("Loading…", "กำลังโหลด…"));
  // State that Backend already holds is shown at once, without waiting for the fetch.
  if (_has_state()) _on_state();
  be.fetch_checkin().then(this, [this](const bool& ok) {
    _show_message(ok ? "" : Lang::t("The check-in is not available yet.", "ยังใช้การเช็คอินไม่ได้ในขณะนี้"));
  });
}

void CheckinWindow::_close() {
  // Lets `closed` be emitted once only, even if the layer's visibility changes again before the
  // node is freed.
  if (_closed) return;
  _closed = true;
  closed.emit();
  queue_free();
}

void CheckinWindow::_build() {
  _layer = UIKit::make_dialog(this, Lang::t("CHECK-IN", "เช็คอิน"), 0.7f);
  _layer->set_name("CheckinDialog");
  ui::Control* panel = _layer->panel();
  center_panel(panel, PANEL_SIZE.x, PANEL_SIZE.y);
  // Moving the top and bottom offsets by the same amount shifts the centred panel down without
  // changing its height.
  panel->set_offset(ui::SIDE_TOP, panel->offset(ui::SIDE_TOP) + PANEL_DROP);
  panel->set_offset(ui::SIDE_BOTTOM, panel->offset(ui::SIDE_BOTTOM) + PANEL_DROP);
  ui::VBoxContainer* column = _layer->content();
  column->set_separation(4);
  column->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 12});

  auto* online_row = column->make_child<ui::HBoxContainer>("OnlineRow");
  online_row->set_separation(8);
  heading(online_row, Lang::t("Online rewards today", "รางวัลออนไลน์วันนี้"));
  online_row->make_child<ui::Control>("Stretch")->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _clock = text_label(online_row, "", "Clock", 16, MESSAGE);
  _clock->set_horizontal_alignment(ui::HAlign::Right);
  online_row->make_child<ui::Control>("CloseRoom")->set_custom_minimum_size({56, 0});

  _tiers = column->make_child<ui::HBoxContainer>("Tiers");
  _tiers->set_separation(10);
  // The fixed minimum height reserves the cards' space while the row is still empty, so the layout
  // below does not jump when state arrives.
  _tiers->set_custom_minimum_size({0, 88});

  auto* month_row = column->make_child<ui::HBoxContainer>("MonthRow");
  month_row->set_separation(8);
  heading(month_row, Lang::t("Monthly check-in", "เช็คอินรายเดือน"));
  month_row->make_child<ui::Control>("Stretch")->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  _hero_line = text_label(month_row, "", "HeroLine", 15, Color{0.85f, 0.8f, 1, 1});
  _hero_line->set_horizontal_alignment(ui::HAlign::Right);

  _grid = column->make_child<ui::GridContainer>("Days");
  _grid->set_columns(7);
  _grid->set_h_separation(6);
  _grid->set_v_separation(4);
  // Room for four rows of tiles plus the three 4-pixel gaps between them, which are the 12 added
  // here.
  _grid->set_custom_minimum_size({0, 4 * DayTile::MIN_SIZE.y + 12});

  auto* rule = text_label(column,
                          Lang::t("Late check-in: up to 3 days back costs gold (15,000, shard box 50,000); older costs "
                                  "diamonds (30, shard box 10 per shard).",
                                  "เช็คอินย้อนหลัง: ย้อนได้ไม่เกิน 3 วันใช้ทอง (15,000, กล่องเศษ 50,000); "
                                  "เก่ากว่านั้นใช้เพชร (30, กล่องเศษ 10 ต่อชิ้น)"),
                          "Rule", 13, HINT);
  rule->set_horizontal_alignment(ui::HAlign::Center);
  rule->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _message = text_label(column, "", "Message", 16, MESSAGE);
  _message->set_horizontal_alignment(ui::HAlign::Center);
  _message->set_autowrap_mode(ui::AutowrapMode::WordSmart);
}

void CheckinWindow::_show_message(const std::string& text, bool error) {
  _message->set_text(text);
  _message->set_font_color(error ? ERROR_TEXT : MESSAGE);
}

void CheckinWindow::_on_state() {
  // Must be set before the rebuild: _rebuild ends with a frame step that measures the elapsed time
  // from this moment.
  _received_at = tree().real_time();
  _rebuild();
}

void CheckinWindow::_rebuild() {
  if (!_has_state()) return;
  const json& s = _state();
  const int today = backend::int_of(s, "today", 1);
  const std::string hero = core::text(s, "hero");
  const json& claimed = core::array(s, "claimed");
  const json& online_claimed = core::array(s, "online_claimed");
  const std::int64_t online = core::integer(s, "online_seconds", 0);
  auto& be = Backend::instance();
  _hero_line->set_text(fill(Lang::t("Hero of the month: %s  (50 shards = the hero)", "ฮีโร่ประจำเดือน: %s  (เศษ 50 ชิ้น = ได้ฮีโร่)"),
                            {be.hero_label(hero)}));

  // The old cards are freed together with their buttons, so the stored button pointers are cleared
  // before anything can use them.
  for (engine::Node* n : _tiers->get_children()) _tiers->free_child(n);
  _tier_buttons = {};
  for (int i = 0; i < 4; ++i) {
    const Tier& t = ONLINE_TIERS[size_t(i)];
    const int number = i + 1;
    const bool done = holds(online_claimed, number);
    // Readiness depends on the seconds the backend reported, not on the locally advanced clock. A
    // countdown reaching zero therefore does not unlock the button by itself; new state must
    // arrive first.
    const bool ready = !done && online >= t.seconds;
    auto* card = _tiers->make_child<ui::PanelContainer>("Tier" + std::to_string(number));
    card->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    auto style = ui::StyleBoxFlat::make({0.04f, 0.08f, 0.2f, 0.85f});
    style->border_color = ready ? GOLD_BORDER : DIM_BORDER;
    style->set_border_width_all(ready ? 2 : 1);
    style->set_corner_radius_all(10);
    style->set_content_margin_all(6);
    card->add_theme_stylebox_override("panel", style);
    auto* row = card->make_child<ui::HBoxContainer>("Row");
    row->set_separation(8);
    auto* left = row->make_child<ui::VBoxContainer>("Left");
    left->set_separation(2);
    left->set_alignment(ui::BoxAlignment::Center);
    auto* icon = left->make_child<KindIcon>(t.kind, 44);
    icon->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
    if (done) icon->set_modulate({1, 1, 1, 0.45f});
    auto* minutes = text_label(left, fill(Lang::t("%d min", "%d นาที"), {std::to_string(t.seconds / 60)}), "Minutes", 14,
                               Color{0.85f, 0.88f, 1, 1});
    minutes->set_horizontal_alignment(ui::HAlign::Center);
    auto* right = row->make_child<ui::VBoxContainer>("Right");
    right->set_separation(2);
    right->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    right->set_alignment(ui::BoxAlignment::Center);
    auto* what = text_label(right, kind_name(t.kind) + " " + short_amount(t.amount), "Reward", 15, Color{1, 0.95f, 0.82f, 1});
    what->set_horizontal_alignment(ui::HAlign::Center);
    auto* b = right->make_child<ui::Button>("", "Claim");
    b->set_focus_mode(ui::FocusMode::None);
    if (ready) {
      b->set_text(Lang::t("Claim", "รับ"));
      UIKit::style_primary(b, 17);
      b->pressed.connect(this, [this, number] { _claim_online(number); });
    } else {
      UIKit::style_secondary(b, 16);
      b->set_disabled(true);
      // A tier still waiting gets an empty text here and its countdown from the _process call at
      // the end of this method.
      b->set_text(done ? Lang::t("Claimed", "รับแล้ว") : "");
    }
    _tier_buttons[size_t(i)] = b;
  }

  for (engine::Node* n : _grid->get_children()) _grid->free_child(n);
  for (int day = 1; day <= 28; ++day) {
    const auto [kind, amount] = day_reward(day);
    auto* tile = _grid->make_child<DayTile>(day, kind, amount, hero);
    DayTile::State st = DayTile::State::Future;
    // Claimed is tested first, so a claimed past day never shows as missed. With today 10 and day
    // 8 claimed, 8 is claimed, 9 missed, 10 today and 11 future. From the 29th on no tile is
    // today's, and each is either claimed or missed.
    if (holds(claimed, day)) st = DayTile::State::Claimed;
    else if (day == today) st = DayTile::State::Today;
    else if (day < today) st = DayTile::State::Missed;
    if (st == DayTile::State::Missed) tile->price = late_price(day, today);
    tile->set_state(st);
    tile->set_tooltip_text(fill("%s %d:  %s x%d",
                                {Lang::t("Day", "วันที่"), std::to_string(day), kind_name(kind, hero), std::to_string(amount)}));
    tile->pressed.connect(this, [this, day] { _on_day(day); });
  }
  // Fills in the clock and countdowns at once, so the new cards do not show blank texts until the
  // next frame.
  _process(0);
}

// Estimates today's online time as the last reported seconds plus the time since that report.
double CheckinWindow::_seconds_now() const {
  // Seconds online today: a day holds no more.
  const double online = double(std::clamp<std::int64_t>(core::integer(_state(), "online_seconds", 0), 0, 86400));
  const double since = is_inside_tree() ? tree().real_time() - _received_at : 0.0;
  // The local part stops at MAX_AHEAD, so without fresh state the clock halts instead of drifting
  // ever further from the backend's count.
  return online + std::clamp(since, 0.0, MAX_AHEAD);
}

void CheckinWindow::_process(double) {
  if (!_has_state() || !_clock) return;
  const double now_s = _seconds_now();
  _clock->set_text(fill(Lang::t("Online today  %s", "ออนไลน์วันนี้  %s"), {clock_text(now_s)}));
  const json& s = _state();
  const std::int64_t online = core::integer(s, "online_seconds", 0);
  const json& online_claimed = core::array(s, "online_claimed");
  for (int i = 0; i < 4; ++i) {
    ui::Button* b = _tier_buttons[size_t(i)];
    const Tier& t = ONLINE_TIERS[size_t(i)];
    // Claimed and ready tiers keep the text _rebuild gave them; only waiting ones count down. For
    // example, a tier of 600 seconds with 350 online has 250 left and shows "in 4:10".
    if (!b || holds(online_claimed, i + 1) || online >= t.seconds) continue;
    const double left = std::max(0.0, double(t.seconds) - now_s);
    b->set_text(fill(Lang::t("in %s", "อีก %s"), {clock_text(left)}));
    const double now = tree().real_time();
    // At zero the backend is pinged so that its count can catch up and unlock the tier. This
    // branch is reached every frame until then, and the shared _last_ping limits it to one ping
    // per PING_GAP for all tiers.
    if (left <= 0 && now - _last_ping > PING_GAP) {
      _last_ping = now;
      Backend::instance().checkin_ping();
    }
  }
}

void CheckinWindow::_on_day(int day) {
  // Presses are ignored while a claim is waiting for its answer. The day is then judged from the
  // current state, not from the tile, with the same order of tests as in _rebuild.
  if (_busy || !_has_state()) return;
  const json& s = _state();
  const int today = backend::int_of(s, "today", 1);
  if (holds(core::array(s, "claimed"), day)) {
    _show_message(fill(Lang::t("Day %d is already claimed.", "รับรางวัลวันที่ %d ไปแล้ว"), {std::to_string(day)}));
  } else if (day > today) {
    _show_message(fill(Lang::t("Day %d opens on the %d of this month.", "วันที่ %d จะเปิดในวันที่ %d ของเดือนนี้"),
                       {std::to_string(day), std::to_string(day)}));
  } else if (day == today) {
    _claim_day(day);
  } else {
    // The price is computed for the question only; the claim itself sends just the day number.
    const auto [currency, amount] = late_price(day, today);
    const std::string price = fill(currency == "gold" ? Lang::t("%s gold", "%s ทอง") : Lang::t("%s diamonds", "%s เพชร"),
                                   {short_amount(amount)});
    _ask(fill(Lang::t("Check in day %d late for %s?", "เช็คอินย้อนหลังวันที่ %d ด้วย %s ใช่ไหม?"), {std::to_string(day), price}),
         day);
  }
}

void CheckinWindow::_ask(const std::string& question, int day) {
  // Only one question is open at a time. Hiding the old one triggers its own visibility handler,
  // which disposes of it.
  if (_confirm) _confirm->hide();
  _confirm = UIKit::make_dialog(this, Lang::t("LATE CHECK-IN", "เช็คอินย้อนหลัง"), 0.55f);
  _confirm->set_name("LateConfirm");
  center_panel(_confirm->panel(), 500, 240);
  ui::VBoxContainer* column = _confirm->content();
  column->set_separation(12);
  auto* q = column->make_child<ui::Label>(question, "Question");
  q->set_font_size(19);
  q->set_horizontal_alignment(ui::HAlign::Center);
  q->set_vertical_alignment(ui::VAlign::Center);
  q->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  q->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  auto* row = column->make_child<ui::HBoxContainer>("Buttons");
  row->set_separation(14);
  row->set_alignment(ui::BoxAlignment::Center);
  auto* cancel = row->make_child<ui::Button>(Lang::t("Cancel", "ยกเลิก"), "Cancel");
  UIKit::style_secondary_tall(cancel, 18);
  cancel->set_custom_minimum_size({150, 0});
  auto* ok = row->make_child<ui::Button>(Lang::t("Check in", "เช็คอิน"), "CheckIn");
  UIKit::style_primary(ok, 18);
  ok->set_custom_minimum_size({150, 0});
  // The handlers capture this local pointer instead of reading _confirm, which may be null or
  // point to a newer question by the time they run.
  ui_kit::DialogLayer* dialog = _confirm;
  cancel->pressed.connect(this, [dialog] { dialog->hide(); });
  ok->pressed.connect(this, [this, dialog, day] {
    dialog->hide();
    _claim_day(day);
  });
  // Hiding the question frees it.
  dialog->visibility_changed.connect(this, [this, dialog] {
    if (dialog->is_visible()) return;
    // The comparison keeps an older question's handler from clearing the pointer to its successor.
    if (_confirm == dialog) _confirm = nullptr;
    dialog->queue_free();
  });
  dialog->show();
}

void CheckinWindow::_claim_online(int tier) {
  if (_busy) return;
  // The flag is shared with _claim_day, so a tier and a day cannot be claimed at the same time. It
  // is cleared as soon as the answer arrives, successful or not, so a failed claim can be tried
  // again.
  _busy = true;
  Backend::instance().claim_online(tier).then(this, [this](const json& answer) {
    _busy = false;
    _after_claim(answer, Lang::t("Online reward: %s", "รางวัลออนไลน์: %s"));
  });
}

void CheckinWindow::_claim_day(int day) {
  if (_busy) return;
  _busy = true;
  Backend::instance().claim_checkin(day).then(this, [this, day](const json& answer) {
    _busy = false;
    // Only the day number is filled in here. The remaining %s stays in the text for _after_claim
    // to replace with the rewards.
    _after_claim(answer, fill(Lang::t("Check-in day %d: %s", "เช็คอินวันที่ %d: %s"), {std::to_string(day)}));
  });
}

// `head` must still hold one unfilled mark for the reward text. On failure the backend's error
// text is shown in the error colour, and neither the system message nor `claimed` follows.
void CheckinWindow::_after_claim(const json& answer, const std::string& head) {
  // The answer may come after the window has closed but before it is freed; it is then dropped
  // without a message or signal.
  if (_closed) return;
  if (!core::flag(answer, "ok")) {
    _show_message(core::text(answer, "error"), true);
    return;
  }
  const std::string text = fill(head, {reward_text(core::object(answer, "rewards"))});
  _show_message(text);
  Backend::instance().system_say(text);
  claimed.emit();
}

void CheckinWindow::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Key repeats are skipped, so holding Escape closes the late check-in question without going on
  // to close the whole window; that takes a second press.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  event.accept();
  if (_confirm) {
    _confirm->hide();
    return;
  }
  _layer->hide();
}

}  // namespace torlune::screens
