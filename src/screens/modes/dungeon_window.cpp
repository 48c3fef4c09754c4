/*
 * Builds the daily dungeon dialog from DungeonDB::info and starts its fights. _ready lays out a
 * frame, an empty body and a message line, then _load fetches the info and _rebuild fills the
 * body. Pressing Start runs _start_task, which hands the busy flag, the request and four callbacks
 * to mp::start_fight. The window keeps no copy of the info: each rebuild reads it afresh and
 * replaces the body's labels and buttons, so pointers such as _start and _runs are only good until
 * the next rebuild.
 */
#include "screens/modes/dungeon_window.hpp"

#include <algorithm>

#include "backend/backend.hpp"
#include "data/dungeon_db.hpp"
#include "data/equipment_db.hpp"
#include "data/stage_db.hpp"
#include "engine/scene_tree.hpp"
#include "screens/kit/element_art.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/kit/mode_window_parts.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens::modes {

using backend::Backend;
using data::DungeonDB;
using data::EquipmentDB;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;
namespace mp = mode_parts;

namespace {

constexpr Vec2 PANEL_SIZE{820, 580};

// An info without an element counts as fire. _rebuild and the prepare callback both go through
// here, so the element shown and the one fought follow the same rule.
std::string today_element() {
  const std::string& e = DungeonDB::info.element;
  return e.empty() ? std::string("fire") : e;
}

}  // namespace

// Hours are not split into days, so they can pass 24: 18420 s gives 18420 / 3600 = 5 and 7
// minutes, shown as "5h 07m". A reset already past counts as 0 seconds, which keeps minus signs
// off the screen.
std::string DungeonWindow::_time_text(long long seconds) {
  const long long s = std::max(0LL, seconds);
  // The same in both languages.
  return fill("%dh %sm", s / 3600, mp::two_digit_minutes(s));
}

DungeonWindow::DungeonWindow() : Control("DungeonWindow") {}

void DungeonWindow::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_mouse_filter(ui::MouseFilter::Ignore);
  set_z_index(ORDER);
  _dialog = mp::open_dialog(this, Lang::t("DAILY DUNGEON", "ดันเจี้ยนประจำวัน"), 0.7f, PANEL_SIZE, [this] { queue_free(); });
  _dialog->set_name("DungeonDialog");
  auto* content = _dialog->content();
  content->set_separation(6);
  _body = content->make_child<ui::Control>("Body");
  _body->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  // The message belongs to the dialog's content, not to _body, so a refusal text survives the
  // _rebuild that replaces everything in the body.
  _message = mp::wrapped(content, "", "Message", 17, mp::SALMON, ui::HAlign::Center);
  engine::start(this, _load());
}

engine::Task DungeonWindow::_load() {
  co_await DungeonDB::fetch_info();
  // The player may close the window during the fetch; a window out of the tree is not built.
  if (is_inside_tree()) _rebuild();
}

std::vector<std::string> DungeonWindow::body_texts() const { return mp::label_texts(_body, {"Amount", "Unknown", "Initial"}); }

// Reads the pairs back from the controls, not from DungeonDB: with 3 shards the first is {"x3",
// "Awaken Shard  x3"} in English. Before the first _rebuild _tiles is null and the result is
// empty. A child lacking a label named Amount is left out.
std::vector<std::pair<std::string, std::string>> DungeonWindow::tiles() const {
  std::vector<std::pair<std::string, std::string>> out;
  if (!_tiles) return out;
  for (engine::Node* n : _tiles->get_children()) {
    auto* c = dynamic_cast<ui::Control*>(n);
    auto* amount = n->find_child<ui::Label>("Amount");
    if (c && amount) out.emplace_back(amount->text(), c->tooltip_text());
  }
  return out;
}

// Needs the _body that _ready makes. It starts from a fresh column, so it can run any number of
// times, and sets _tiles, _runs, _team_button and _start to the new controls.
void DungeonWindow::_rebuild() {
  auto* col = mp::fresh_column(_body, 8);
  col->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  const data::DungeonInfo& info = DungeonDB::info;
  const std::string element = today_element();
  const std::string name = mp::element_name(element);

  auto* head = col->make_child<ui::HBoxContainer>("Head");
  head->set_alignment(ui::BoxAlignment::Center);
  head->set_separation(10);
  auto* icon = head->make_child<ui::TextureRect>(element_picture(element), "Element");
  icon->set_expand(true);
  icon->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
  icon->set_custom_minimum_size({40, 40});
  auto* title = mp::line(head, screens::fill(Lang::t("%s Dungeon", "ดันเจี้ยนธาตุ%s"), name), "Title", 26, UIKit::GOLD, ui::HAlign::Center);
  title->set_font(services::UIFonts::heading());
  title->set_clip_text(false);

  mp::line(col,
           screens::fill(Lang::t("Tomorrow: %s     Resets in %s", "พรุ่งนี้: %s     รีเซ็ตใน %s"), mp::element_name(info.next_element),
                _time_text(info.resets_in)),
           "Tomorrow", 16, UIKit::CREAM, ui::HAlign::Center);

  auto* monsters = col->make_child<ui::HBoxContainer>("Monsters");
  monsters->set_alignment(ui::BoxAlignment::Center);
  monsters->set_separation(10);
  // An element without a row in the table leaves this strip empty and the rest of the window is
  // still built. The boss comes after the regular monsters.
  if (const data::DungeonRow* row = DungeonDB::row(element)) {
    for (std::string_view id : row->regular) monsters->add_child(mp::monster_icon(id, ICON, false));
    monsters->add_child(mp::monster_icon(row->boss, ICON, true));
  }

  const int tier = DungeonDB::tier();
  mp::line(col,
           screens::fill(Lang::t("Monster level %d (the hero level cap), stronger than stage monsters",
                        "มอนสเตอร์เลเวล %d (เพดานเลเวลฮีโร่) แข็งแกร่งกว่ามอนสเตอร์ในด่าน"),
                DungeonDB::monster_level(info.level)),
           "Level", 16, UIKit::CREAM, ui::HAlign::Center);
  if (tier >= 2)
    mp::line(col,
             Lang::t("Tier 2: team of 4 heroes, tougher monsters, more Awaken Shards",
                     "ระดับ 2: ทีม 4 ฮีโร่ มอนสเตอร์แกร่งขึ้น ได้เศษปลุกพลังมากขึ้น"),
             "Tier", 16, {1.0f, 0.75f, 0.4f, 1}, ui::HAlign::Center);

  mp::line(col, Lang::t("Rewards per cleared run", "รางวัลต่อรอบที่ผ่าน"), "RewardsCaption", 18, UIKit::GOLD, ui::HAlign::Center);
  auto* tiles = col->make_child<ui::HBoxContainer>("Rewards");
  tiles->set_alignment(ui::BoxAlignment::Center);
  tiles->set_separation(12);
  _tiles = tiles;
  const int shards = DungeonDB::shards_per_run();
  const int gold = DungeonDB::gold_per_run(info.bracket), soul = DungeonDB::soul_per_run(info.bracket);
  tiles->add_child(_reward_tile(EquipmentDB::material_art("awaken_shard"), "x" + std::to_string(shards),
                                screens::fill(Lang::t("Awaken Shard  x%d", "เศษปลุกพลัง  x%d"), shards)));
  // The hero is random, so the tile names only the element and carries "?" as its head text.
  tiles->add_child(_reward_tile(mp::unknown_shard_art(), "x" + std::to_string(DungeonDB::HERO_SHARDS_PER_RUN),
                                screens::fill(Lang::t("Hero Shard of a random %s hero  x%d", "เศษฮีโร่ธาตุ%sแบบสุ่ม  x%d"), name,
                                     DungeonDB::HERO_SHARDS_PER_RUN),
                                "?"));
  tiles->add_child(_reward_tile("assets/items/materials/gold_2000.png", std::to_string(gold),
                                screens::fill(Lang::t("Gold  %d", "ทอง  %d"), gold)));
  tiles->add_child(_reward_tile(EquipmentDB::material_art("exp_potion"), std::to_string(soul),
                                screens::fill(Lang::t("Soul Power  %d", "พลังวิญญาณ  %d"), soul)));

  // This empty control takes the spare height and so keeps the runs line and the buttons at the
  // bottom, whatever optional lines appear above.
  col->make_child<ui::Control>("Gap")->set_v_size_flags(ui::size_flags::EXPAND_FILL);

  // One number drives both the colour of the runs line and the Start button: at 0 left the line
  // turns red and Start is disabled.
  const int left = info.runs_left();
  _runs = mp::line(col,
                   screens::fill(Lang::t("Runs left today: %d / %d  (counted only when you clear it)",
                                "รอบที่เหลือวันนี้: %d / %d  (นับเฉพาะเมื่อผ่าน)"),
                        left, info.runs_limit),
                   "Runs", 17, left > 0 ? UIKit::CREAM : mp::ERROR_RED, ui::HAlign::Center);
  // The offline test keeps this line and the next from appearing together.
  if (!info.premium && !info.offline)
    mp::line(col, screens::fill(Lang::t("Dovivu Ruvu members get %d runs a day.", "สมาชิกโดวีวู รูวู ได้ %d รอบต่อวัน"), DungeonDB::PREMIUM_RUNS),
             "Premium", 15, mp::GREY, ui::HAlign::Center);
  if (info.offline)
    mp::line(col,
             Lang::t("Offline: runs are local and nothing is paid. Sign in to earn rewards.",
                     "ออฟไลน์: รอบนับในเครื่องและไม่ได้รับรางวัล เข้าสู่ระบบเพื่อรับรางวัล"),
             "Offline", 15, mp::GREY, ui::HAlign::Center);

  auto* buttons = col->make_child<ui::HBoxContainer>("Buttons");
  buttons->set_alignment(ui::BoxAlignment::Center);
  buttons->set_separation(16);
  _team_button = mp::button(buttons, Lang::t("Team", "ทีม"), "Team", {150, 48}, false);
  _team_button->set_tooltip_text(screens::fill(Lang::t("Arrange the team of up to %d heroes that fights in the dungeon",
                                              "จัดทีมได้สูงสุด %d ฮีโร่สำหรับต่อสู้ในดันเจี้ยน"),
                                      DungeonDB::hero_count()));
  _team_button->pressed.connect(this, [this] { _open_team(); });
  _start = mp::button(buttons, Lang::t("Start", "เริ่ม"), "Start", {170, 48}, true);
  _start->set_disabled(left <= 0);
  _start->pressed.connect(this, [this] { _on_start(); });
  _built = true;
}

std::unique_ptr<ui::Control> DungeonWindow::_reward_tile(const std::string& art, const std::string& amount,
                                                         const std::string& tip, const std::string& head) {
  return mp::reward_tile(art, amount, tip, TILE, head, 0.06f);
}

void DungeonWindow::_on_start() {
  // _start_task passes this flag on to start_fight; a press while it is set is dropped, so a
  // second run is not requested.
  if (_busy) return;
  engine::start(this, _start_task());
}

engine::Task DungeonWindow::_start_task() {
  co_await mp::start_fight(this, _busy, DungeonDB::start(),
                           {.refused =
                                [this](const std::string& error) {
                                  // Matched as a part of the error, so extra words around the
                                  // phrase do no harm. Other errors get their wording from
                                  // friendly_error.
                                  _message->set_text(error.find("no dungeon runs") != std::string::npos
                                                         ? Lang::t("No dungeon runs left today.", "วันนี้ไม่เหลือรอบดันเจี้ยนแล้ว")
                                                         : Backend::friendly_error(error));
                                },
                            .reload = []() -> engine::Task { co_await DungeonDB::fetch_info(); },
                            .rebuild = [this] { _rebuild(); },
                            .prepare =
                                [] {
                                  // Read when the callback runs, not when Start was pressed, so
                                  // info fetched in between counts. A level of 0 or less is raised
                                  // to 1.
                                  const data::DungeonInfo& info = DungeonDB::info;
                                  DungeonDB::prepare(today_element(), info.level > 0 ? info.level : 1);
                                }});
}

void DungeonWindow::_open_team() {
  mp::open_team(this, _team, data::StageDB::DUNGEON_ID, ORDER);
}

}  // namespace torlune::screens::modes
