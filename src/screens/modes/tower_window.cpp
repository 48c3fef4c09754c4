/*
 * Shows the weekly tower as a scrolling list of floors and runs its fights and the claim of
 * carried-over rewards. _ready builds the frame and draws it at once from TowerDb::info as held,
 * then _load fetches and draws again. Everything under _head and _list is replaced by _rebuild,
 * which also resets the pointers into it; _rows and _next_card follow the rows that _floor_row
 * makes. Fight and Claim both stop at _busy, so neither starts while the other holds it. Closing
 * the dialog emits closed and frees the window.
 */
#include "screens/modes/tower_window.hpp"

#include <algorithm>

#include "backend/backend.hpp"
#include "core/json.hpp"
#include "data/equipment_db.hpp"
#include "data/stage_db.hpp"
#include "data/team_plan.hpp"
#include "data/tower_db.hpp"
#include "engine/scene_tree.hpp"
#include "render/canvas.hpp"
#include "screens/kit/element_art.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/kit/arena_parts.hpp"
#include "screens/kit/mode_window_parts.hpp"
#include "screens/common/panel_center.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/panel_container.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::modes {

using backend::Backend;
using data::EquipmentDB;
using data::TowerDb;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
namespace mp = mode_parts;

namespace {

constexpr Vec2 PANEL_SIZE{900, 600};
constexpr Color CLEARED_FILL{0.09f, 0.2f, 0.38f, 0.9f};
constexpr Color PLAIN_FILL{0.06f, 0.07f, 0.14f, 0.88f};
constexpr Color BROWN{0.55f, 0.4f, 0.25f, 1};
// Room kept at the right end of the first line for the dialog's close button.
constexpr float CLOSE_ROOM = 46;

// The element badge: its picture, else the drawn orb.
class ElementBadge : public ui::Control {
 public:
  explicit ElementBadge(std::string key) : Control("Element"), _key(std::move(key)) {
    set_mouse_filter(ui::MouseFilter::Ignore);
  }

 protected:
  void _draw(render::Canvas& canvas) override {
    const Vec2 s = size();
    // The picture fills the control; without one the orb is centred with a radius of 36% of the
    // shorter side, 10.8 in the 30 x 30 badge of a row.
    if (render::TexturePtr pic = element_picture(_key)) canvas.draw_texture_rect(pic, {{0, 0}, s});
    else draw_element_orb(canvas, _key, s * 0.5f, std::min(s.x, s.y) * 0.36f);
  }

 private:
  std::string _key;
};

}  // namespace

// Hours are what is left after whole days: 200000 s is 2 days, 200000 / 3600 = 55 hours and 55 %
// 24 = 7, then 33 minutes. A negative time counts as 0.
std::string TowerWindow::_time_text(long long seconds) {
  const long long s = std::max(0LL, seconds);
  return fill(Lang::t("%dd %dh %sm", "%d วัน %d ชม. %s นาที"), s / 86400, s / 3600 % 24, mp::two_digit_minutes(s));
}

TowerWindow::TowerWindow() : Control("TowerWindow") {}

void TowerWindow::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_z_index(ORDER);
  // closed goes out before the window is queued for freeing. TowerPage listens to it to return to
  // the lobby.
  _dialog = mp::open_dialog(this, Lang::t("TOWER", "หอคอย"), page_mode ? 0.2f : 0.7f, PANEL_SIZE, [this] {
    closed.emit();
    queue_free();
  });
  _dialog->set_name("TowerDialog");
  auto* content = _dialog->content();
  content->set_separation(6);
  content->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 4});
  _head = content->make_child<ui::VBoxContainer>("Head");
  std::tie(_scroll, _list) = mp::scroll_column(content, "Floors");
  // Outside _head and _list, so a rebuild leaves the message standing.
  _message = mp::wrapped(content, "", "Message", 17, mp::ERROR_RED, ui::HAlign::Center);
  // Draws what TowerDb::info holds now, so the window is not empty during the fetch. It needs
  // _scroll, _head and _list, which is why it comes after them.
  _rebuild();
  engine::start(this, _load());
}

void TowerWindow::_unhandled_input(engine::InputEvent& event) {
  // The reward dialog lies over the window, so it gets Escape first; the tower's own dialog is
  // tried only when that one did not take it. One press closes one layer.
  if (!mp::hide_on_escape(event, claimed_dialog())) mp::hide_on_escape(event, _dialog);
}

engine::Task TowerWindow::_load() {
  co_await TowerDb::fetch_info();
  if (is_inside_tree()) _rebuild();
}

std::vector<std::string> TowerWindow::head_texts() const { return mp::label_texts(_head); }

ui::Control* TowerWindow::head() const { return _head; }

// Null for a floor without a row, which is every floor while the tower is locked. The pointer
// refers into _rows and dies with the next _rebuild.
const TowerWindow::FloorRow* TowerWindow::row(int floor) const {
  auto it = _rows.find(floor);
  return it == _rows.end() ? nullptr : &it->second;
}

ui_kit::DialogLayer* TowerWindow::claimed_dialog() const { return dynamic_cast<ui_kit::DialogLayer*>(_claimed.get()); }

void TowerWindow::_say(const std::string& text, Color color) {
  _message->set_text(text);
  _message->set_font_color(color);
}

// ==== rebuild ===================================================================================

void TowerWindow::_rebuild(bool keep_scroll) {
  ++_builds;
  const float remembered = _scroll->v_scroll();
  // These all point at controls that the fresh columns replace. Clearing them first means that the
  // early return below, or a missing banner, leaves null and not a stale pointer.
  _rows.clear();
  _next_card = nullptr;
  _claim = nullptr;
  _team_button = nullptr;
  _carry_text = nullptr;
  auto* head = mp::fresh_column(_head, 6);
  auto* list = mp::fresh_column(_list, 5);
  const data::TowerInfo& info = TowerDb::info;

  // A locked tower shows this one line: no team button, no rows and no scrolling.
  if (!TowerDb::is_open()) {
    mp::wrapped(head, Lang::t("The tower opens when you clear stage 1-12.", "หอคอยจะเปิดเมื่อคุณผ่านด่าน 1-12"), "Locked", 19,
                UIKit::GOLD, ui::HAlign::Center);
    return;
  }

  auto* top = head->make_child<ui::HBoxContainer>("Progress");
  mp::line(top, screens::fill(Lang::t("Cleared this week: %d / %d", "ผ่านแล้วสัปดาห์นี้: %d / %d"), info.cleared, TowerDb::FLOORS),
           "Cleared", 18, UIKit::GOLD)
      ->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  mp::line(top, screens::fill(Lang::t("Resets in %s", "รีเซ็ตใน %s"), _time_text(info.resets_in)), "Resets", 17, UIKit::CREAM,
           ui::HAlign::Right)
      ->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  top->make_child<ui::Control>("CloseRoom")->set_custom_minimum_size({CLOSE_ROOM, 0});

  // Three cases: with carry 5 unclaimed the banner offers floors 1-5 and says to climb on from 6;
  // once claimed a green line takes its place; with carry 0 neither appears.
  if (info.carry > 0 && !info.carry_claimed) {
    auto* banner = head->make_child<ui::PanelContainer>("CarryBanner");
    banner->add_theme_stylebox_override("panel", arena_parts::flat_box(mp::AMBER, UIKit::GOLD, 10, 8, 2));
    auto* row = banner->make_child<ui::HBoxContainer>("Row");
    row->set_separation(10);
    _carry_text = mp::wrapped(
        row,
        screens::fill(Lang::t("Last week you reached floor %d. Floors 1-%d are carried over: claim their rewards without fighting, then "
                     "climb on from floor %d.",
                     "สัปดาห์ที่แล้วคุณไปถึงชั้น %d ชั้น 1-%d ถูกยกมา: รับรางวัลได้โดยไม่ต้องต่อสู้ แล้วไต่ต่อจากชั้น %d"),
             info.carry, info.carry, info.carry + 1),
        "CarryText", 16, UIKit::CREAM);
    _claim = mp::button(row, screens::fill(Lang::t("Claim 1-%d", "รับ 1-%d"), info.carry), "Claim", {150, 46}, true);
    // Without a signed-in player the button stays visible but disabled, and its tooltip tells why.
    if (info.offline || !Backend::instance().is_signed_in()) {
      _claim->set_disabled(true);
      _claim->set_tooltip_text(Lang::t("Sign in to claim", "เข้าสู่ระบบเพื่อรับ"));
    }
    _claim->pressed.connect(this, [this] { _on_claim(); });
  } else if (info.carry > 0) {
    mp::line(head,
             screens::fill(Lang::t("Floors 1-%d carried over from last week: rewards claimed.", "ชั้น 1-%d ที่ยกมาจากสัปดาห์ที่แล้ว: รับรางวัลแล้ว"),
                  info.carry),
             "CarryClaimed", 16, mp::OK_GREEN);
  }

  auto* team = head->make_child<ui::HBoxContainer>("TeamRow");
  team->set_separation(10);
  mp::wrapped(team,
              screens::fill(Lang::t("A team of up to %d heroes. A floor pays only the first time you clear it each week.",
                           "ทีมได้สูงสุด %d ฮีโร่ แต่ละชั้นให้รางวัลเฉพาะครั้งแรกที่ผ่านในแต่ละสัปดาห์"),
                   TowerDb::HEROES),
              "TeamText", 15, UIKit::CREAM);
  _team_button = mp::button(team, Lang::t("Team", "ทีม"), "Team", {110, 40}, false);
  _team_button->pressed.connect(this, [this] { _open_team(); });

  if (info.offline)
    mp::line(head, Lang::t("Offline: progress is local and nothing is paid.", "ออฟไลน์: ความคืบหน้าเก็บในเครื่องและไม่ได้รับรางวัล"),
             "Offline", 15, mp::GREY);

  // With 0 floors cleared this is 1. With all of them cleared it stays at FLOORS, and _floor_row
  // then marks no floor as next.
  const int next = std::min(info.cleared + 1, TowerDb::FLOORS);
  for (int f = TowerDb::FLOORS; f >= 1; --f) list->add_child(_floor_row(f, info.cleared, next));
  _set_scroll(keep_scroll ? remembered : -1.0f);
}

// Builds one row and files its controls in _rows. A floor is cleared, next or locked, and that
// state picks the fill, the number's colour and the action. Boss floors, the multiples of BLOCK,
// add a thicker frame and two more rewards; their frame is red unless the floor is next, when gold
// wins.
std::unique_ptr<ui::Control> TowerWindow::_floor_row(int floor_no, int cleared, int next_floor) {
  const bool is_cleared = floor_no <= cleared;
  // The second test matters once the top floor is cleared: next_floor is then FLOORS itself, which
  // must count as cleared and not as next.
  const bool is_next = floor_no == next_floor && cleared < TowerDb::FLOORS;
  const bool boss = floor_no % TowerDb::BLOCK == 0;
  const std::string element = TowerDb::element_of(floor_no);

  auto card = std::make_unique<ui::PanelContainer>("Floor" + std::to_string(floor_no));
  Color fill_colour = is_next ? mp::AMBER : is_cleared ? CLEARED_FILL : PLAIN_FILL;
  Color frame = is_next ? UIKit::GOLD : boss ? mp::BOSS_RED : BROWN;
  card->add_theme_stylebox_override("panel", arena_parts::flat_box(fill_colour, frame, 8, 5, is_next || boss ? 3 : 1));
  auto* row = card->make_child<ui::HBoxContainer>("Row");
  row->set_separation(8);

  auto* number = mp::line(row, std::to_string(floor_no), "Number", 20,
                          is_next ? UIKit::GOLD : is_cleared ? UIKit::CREAM : mp::GREY, ui::HAlign::Center);
  number->set_font(services::UIFonts::button());
  number->set_custom_minimum_size({44, ROW_TILE});
  auto* badge = row->make_child<ElementBadge>(element);
  badge->set_custom_minimum_size({30, 30});
  badge->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
  badge->set_tooltip_text(mp::element_name(element));

  auto* monsters = row->make_child<ui::HBoxContainer>("Monsters");
  monsters->set_separation(4);
  // Room for three icons and the two gaps of 4 between them, so the rewards start at the same
  // place in rows with fewer monsters.
  monsters->set_custom_minimum_size({3 * ROW_TILE + 8, 0});
  std::vector<std::string> seen;
  for (const std::string& id : TowerDb::units_of(floor_no)) {
    // Each monster is shown once, in order of first appearance: ids a, a, b give two icons.
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    // On a boss floor the first icon gets the boss mark, so this relies on units_of listing the
    // boss first.
    monsters->add_child(mp::monster_icon(id, ROW_TILE, boss && seen.size() == 1));
  }

  auto* tiles = row->make_child<ui::HBoxContainer>("Rewards");
  tiles->set_separation(4);
  tiles->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  const int shards = TowerDb::shards_of(floor_no);
  tiles->add_child(_tile(EquipmentDB::material_art("awaken_shard"), "x" + std::to_string(shards),
                         screens::fill(Lang::t("Awaken Shard  x%d", "เศษปลุกพลัง  x%d"), shards), ROW_TILE));
  if (boss) {
    tiles->add_child(_tile(EquipmentDB::material_art("soul_fragment"), "x" + std::to_string(TowerDb::FRAGMENTS_BOSS),
                           screens::fill(Lang::t("Soul Fragment (Normal summon)  x%d", "เศษวิญญาณ (อัญเชิญปกติ)  x%d"), TowerDb::FRAGMENTS_BOSS),
                           ROW_TILE));
    tiles->add_child(_tile(mp::unknown_shard_art(), "x" + std::to_string(TowerDb::HERO_SHARDS_BOSS),
                           screens::fill(Lang::t("Hero Shard of a random %s hero  x%d", "เศษฮีโร่ธาตุ%sแบบสุ่ม  x%d"), mp::element_name(element),
                                TowerDb::HERO_SHARDS_BOSS),
                           ROW_TILE, "?"));
  }
  if (is_cleared) tiles->set_modulate({1, 1, 1, 0.5f});

  FloorRow entry;
  entry.card = card.get();
  entry.next = is_next;
  entry.cleared = is_cleared;
  auto* action = row->make_child<ui::HBoxContainer>("Action");
  action->set_separation(6);
  action->set_alignment(ui::BoxAlignment::End);
  action->set_custom_minimum_size({170, 0});
  if (is_cleared) {
    entry.tick = action->add_child(mp::green_tick(26));
    entry.action = mp::button(action, Lang::t("Replay", "เล่นซ้ำ"), "Replay", {120, 40}, false);
    entry.action->set_tooltip_text(Lang::t("Fight this floor again (no rewards)", "สู้ชั้นนี้อีกครั้ง (ไม่มีรางวัล)"));
  } else if (is_next) {
    entry.action = mp::button(action, Lang::t("Fight", "สู้"), "Fight", {120, 42}, true);
    _next_card = card.get();
  } else {
    entry.state = mp::line(action, Lang::t("Locked", "ล็อก"), "Locked", 16, mp::GREY, ui::HAlign::Right);
    entry.state->set_custom_minimum_size({120, 40});
  }
  // Locked rows have no button, hence the test. Replay and Fight share one handler, and floor_no
  // is copied into it.
  if (entry.action) entry.action->pressed.connect(this, [this, floor_no] { _on_fight(floor_no); });
  _rows[floor_no] = entry;
  return card;
}

std::unique_ptr<ui::Control> TowerWindow::_tile(const std::string& art, const std::string& amount, const std::string& tip,
                                                 float side, const std::string& head) {
  return mp::reward_tile(art, amount, tip, side, head);
}

// ==== scrolling =================================================================================

void TowerWindow::_set_scroll(float at) { engine::start(this, _scroll_task(at)); }

engine::Task TowerWindow::_scroll_task(float at) {
  // Two frames: the new rows take their places first.
  co_await engine::next_frame(this);
  co_await engine::next_frame(this);
  if (!is_inside_tree()) co_return;
  // A remembered position wins, 0 included. Otherwise the next floor's card goes to the top with 4
  // units to spare, so a card at 300 scrolls to 296; with no next floor the list shows its top.
  // _next_card is read only now, so a rebuild during the wait is respected.
  if (at >= 0) _scroll->set_v_scroll(at);
  else if (_next_card) _scroll->set_v_scroll(std::max(0.0f, _next_card->position().y - 4));
  else _scroll->set_v_scroll(0);
}

// ==== actions ===================================================================================

void TowerWindow::_on_fight(int floor_no) {
  if (_busy) return;
  // Checked here so an empty team is answered at once and no floor is requested. This is the same
  // plan that _open_team edits.
  if (data::TeamPlan::for_stage(data::StageDB::TOWER_TEAM).empty()) {
    _say(Lang::t("Put at least one hero in the team first.", "ใส่ฮีโร่ในทีมอย่างน้อยหนึ่งตัวก่อน"), mp::ERROR_RED);
    return;
  }
  engine::start(this, _fight_task(floor_no));
}

engine::Task TowerWindow::_fight_task(int floor_no) {
  // The rebuild callback keeps the scroll position, so the list does not jump away from the floor
  // the player chose.
  co_await mp::start_fight(
      this, _busy, TowerDb::start(floor_no),
      {.refused =
           [this](const std::string& error) {
             // Two refusals have their own wording, found by a phrase within the error; the rest
             // go through friendly_error.
             std::string text;
             if (error.find("bad floor") != std::string::npos) text = Lang::t("This floor is not open yet.", "ชั้นนี้ยังไม่เปิด");
             else if (error.find("tower locked") != std::string::npos) text = Lang::t("Clear stage 1-12 first.", "ผ่านด่าน 1-12 ก่อน");
             else text = Backend::friendly_error(error);
             _say(text, mp::ERROR_RED);
           },
       .reload = []() -> engine::Task { co_await TowerDb::fetch_info(); },
       .rebuild = [this] { _rebuild(true); },
       .prepare = [floor_no] { TowerDb::prepare(floor_no); }});
}

void TowerWindow::_on_claim() {
  if (_busy) return;
  engine::start(this, _claim_task());
}

engine::Task TowerWindow::_claim_task() {
  _busy = true;
  const data::TowerClaim c = co_await TowerDb::claim_carry();
  // Released before any exit below, so a refused claim leaves the buttons usable.
  _busy = false;
  if (!is_inside_tree()) co_return;
  if (!c.ok) {
    _say(c.error, mp::ERROR_RED);
    co_return;
  }
  Backend::instance().system_say(screens::fill(Lang::t("Tower: claimed the rewards of floors 1-%d (+%d Awaken Shard).",
                                              "หอคอย: รับรางวัลชั้น 1-%d แล้ว (+%d เศษปลุกพลัง)"),
                                      core::integer(c.data, "carry", 0), core::integer(c.data, "awaken_shard", 0)));
  // No new fetch: this draws TowerDb::info as it stands after claim_carry. The reward dialog comes
  // after it and shows the reply itself.
  _rebuild(true);
  _show_claimed(c.data);
}

void TowerWindow::_show_claimed(const json& data) {
  if (auto* old = claimed_dialog()) old->queue_free();
  ui_kit::DialogLayer* dialog = UIKit::make_dialog(this, Lang::t("REWARDS CLAIMED", "รับรางวัลแล้ว"), 0.6f);
  dialog->set_name("ClaimedDialog");
  center_panel(dialog->panel(), 640, 320);
  _claimed = dialog;
  // The signal also comes on showing, so only a hidden dialog is freed. OK and Escape both just
  // hide it and end here.
  dialog->visibility_changed.connect(this, [dialog] {
    if (!dialog->is_visible()) dialog->queue_free();
  });
  auto* content = dialog->content();
  content->set_separation(10);
  mp::line(content, screens::fill(Lang::t("Floors 1-%d of last week", "ชั้น 1-%d ของสัปดาห์ที่แล้ว"), core::integer(data, "carry", 0)), "Floors",
           20, UIKit::GOLD, ui::HAlign::Center);

  std::vector<std::unique_ptr<ui::Control>> tiles;
  // A key missing from the reply reads as +0. Awaken shards, gold and soul power are shown even
  // then; soul fragments only above 0.
  const auto amount = [&](std::string_view key) { return "+" + std::to_string(core::integer(data, key, 0)); };
  tiles.push_back(_tile(EquipmentDB::material_art("awaken_shard"), amount("awaken_shard"), services::item_name("awaken_shard"),
                        CLAIM_TILE));
  // hero_shards maps a hero id to a count, one tile each. Without the object there are no such
  // tiles, and an entry whose count is not a number is skipped.
  if (auto it = data.find("hero_shards"); it != data.end() && it->is_object()) {
    for (const auto& [hero, count] : it->items()) {
      if (!count.is_number()) continue;
      tiles.push_back(_tile("assets/items/materials/hero_shard.png", "+" + std::to_string(core::to_int(count)),
                            screens::fill(Lang::t("Hero Shard (%s)", "เศษฮีโร่ (%s)"), Backend::instance().hero_label(hero)), CLAIM_TILE,
                            hero));
    }
  }
  if (core::integer(data, "soul_fragment", 0) > 0)
    tiles.push_back(_tile(EquipmentDB::material_art("soul_fragment"), amount("soul_fragment"), services::item_name("soul_fragment"),
                          CLAIM_TILE));
  tiles.push_back(_tile("assets/items/materials/gold_2000.png", amount("gold"), services::item_name("gold"), CLAIM_TILE));
  tiles.push_back(_tile(EquipmentDB::material_art("exp_potion"), amount("soul"), services::item_name("exp_potion"), CLAIM_TILE));

  // Centred rows of at most six tiles.
  auto* rows = content->make_child<ui::VBoxContainer>("Tiles");
  rows->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  rows->set_separation(8);
  ui::HBoxContainer* current = nullptr;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    // i = 0 opens the first row, so current is set before use; with 8 tiles a second row opens at
    // i = 6 and holds two.
    if (i % 6 == 0) {
      current = rows->make_child<ui::HBoxContainer>("TileRow");
      current->set_alignment(ui::BoxAlignment::Center);
      current->set_separation(10);
    }
    current->add_child(std::move(tiles[i]));
  }
  auto* buttons = content->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_alignment(ui::BoxAlignment::Center);
  mp::button(buttons, Lang::t("OK", "ตกลง"), "OK", {140, 46}, true)->pressed.connect(dialog, [dialog] { dialog->hide(); });
  dialog->show();
}

void TowerWindow::_open_team() {
  mp::open_team(this, _team, data::StageDB::TOWER_TEAM, ORDER);
}

}  // namespace torlune::screens::modes
