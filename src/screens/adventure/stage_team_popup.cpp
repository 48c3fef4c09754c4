/*
 * Builds and runs the window that opens before a battle: the team field and hero roster on the
 * left, enemy waves, drops and star conditions on the right, and stamina, repeat, sweep and start
 * along the bottom. `_ready` reads the stage's data first, because the `_build` functions lay the
 * window out from it, and `_refresh` then fills in the figures that depend on the team.
 * `_assignment` is the shared state: the field edits it through a pointer, roster presses edit it
 * directly, and both paths end in `_refresh`. Start and Repeat save the team and emit
 * `start_pressed`; Sweep waits for the backend in a coroutine and shows a summary whose exit also
 * closes this window.
 */
#include "screens/adventure/stage_team_popup.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "backend/backend.hpp"
#include "data/equipment_db.hpp"
#include "data/power_score.hpp"
#include "data/repeat_run.hpp"
#include "data/stage_db.hpp"
#include "data/stage_progress.hpp"
#include "data/team_plan.hpp"
#include "engine/input_event.hpp"
#include "engine/scene_tree.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/scene_fade.hpp"
#include "screens/kit/tutorial_screen.hpp"
#include "screens/adventure/stage_popup_parts.hpp"
#include "screens/kit/team/team_widgets.hpp"
#include "screens/kit/team/team_window_parts.hpp"
#include "screens/kit/drawn_text.hpp"
#include "screens/kit/fill_text.hpp"
#include "screens/kit/results/battle_result_window.hpp"
#include "screens/kit/item_icon.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/color_rect.hpp"
#include "ui/panel.hpp"
#include "ui/scroll_container.hpp"
#include "ui_kit/art_box.hpp"
#include "ui_kit/art_rect.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using data::RepeatRun;
using data::StageDB;
using data::TeamPlan;
using data::TeamRoster;
using engine::Color;
using engine::Rect2;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

using namespace team_colors;

// With GREEN, these grade the team's power against the recommended one in `_refresh`.
constexpr Color YELLOW{1.0f, 0.85f, 0.35f, 1};
constexpr Color RED{1.0f, 0.45f, 0.4f, 1};
constexpr Color HEADING_GOLD = UIKit::GOLD;

// Panels of the window, in box units.
constexpr Rect2 LEFT_PANEL{24, 44, 520, 428};
constexpr Rect2 RIGHT_PANEL{560, 44, 516, 428};
// The panels end at y 472 (44 + 428), so the bottom bar starts 14 units below them. The toast and
// the guest line are placed relative to this value and move with it.
constexpr float BOTTOM_Y = 486;

ui::Label* label(ui::Control* parent, const std::string& text, int size, Color color, const std::string& name) {
  return window_label(parent, text, size, color, name);
}

ui::Label* heading(ui::Control* parent, const std::string& text, Vec2 at, const std::string& name) {
  auto* l = label(parent, text, 19, HEADING_GOLD, name);
  l->set_font(services::UIFonts::heading_soft());
  l->set_position(at);
  return l;
}

}  // namespace

StageTeamPopup::StageTeamPopup() : Control("StageTeamPopup") {}

// Works out what one run can give, for display in the drop strip. The premium multiplier applies
// to gold, both material ranges and the gear chances, but not to soul, which is why the soul
// tooltip carries no premium note.
StageTeamPopup::DropValues StageTeamPopup::drop_values(const std::string& stage_id, bool premium) {
  const double perk = premium ? StageDB::PREMIUM_DROP_MULT : 1.0;
  DropValues v;
  v.soul = StageDB::soul_reward(stage_id);
  const std::int64_t gold = StageDB::gold_reward(stage_id);
  // Without premium the integer passes through untouched; only the multiplied amount goes through
  // floating point and is rounded to the nearest whole number.
  v.gold = premium ? static_cast<std::int64_t>(std::llround(gold * perk)) : gold;
  // Scales and rounds each end of a range on its own. With a multiplier of 1.2, a range of 3 to 4
  // becomes 4 to 5 (3.6 and 4.8 rounded).
  const auto scale = [perk](std::pair<int, int> r) {
    return std::pair<int, int>{int(std::lround(r.first * perk)), int(std::lround(r.second * perk))};
  };
  v.divezi = scale(StageDB::stone_range(stage_id));
  v.torlite = scale(StageDB::torlite_range(stage_id));
  v.gear = StageDB::gear_chances(stage_id, perk);
  // The gear tier follows the chapter, taken from the base id so that a hard stage maps to its
  // normal chapter. The clamp keeps the tier between 1 and MAX_TIER whatever number the id gives.
  v.tier = std::clamp(StageDB::chapter_number(StageDB::base_id(stage_id)), 1, data::EquipmentDB::MAX_TIER);
  // Zero stars is what counts as never cleared; the first-clear lines in the tooltips depend on
  // it. The full stage id is asked here, not the base id.
  v.first_clear = data::StageProgress::stars(stage_id) == 0;
  return v;
}

// `stage_id` has to be set before the window enters the tree, as do `cost` and `have_text`, since
// the layout reads them once here. The limit, team and premium flag are loaded before `_build`,
// which uses all three; `_refresh` comes after it because it writes into labels that `_build`
// creates.
void StageTeamPopup::_ready() {
  set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  set_z_index(ORDER);
  // Makes ORDER an absolute layer instead of an offset from the parent's, so the window's depth
  // does not depend on where it is added.
  set_z_as_relative(false);
  _limit = StageDB::hero_limit(stage_id);
  _members = sorted_members();
  _assignment = TeamPlan::for_stage(stage_id);
  _premium = Backend::instance().is_premium();
  _build();
  _refresh();
  // Started last, so the window is already usable while the equipment is on its way; the figures
  // are computed again when the answer comes.
  engine::start(this, _fetch_gear());
}

// The result of the fetch is not looked at: the refresh runs after a failed answer too, and then
// shows the figures from whatever equipment data is at hand.
engine::Task StageTeamPopup::_fetch_gear() {
  co_await Backend::instance().fetch_equipment();
  // The task dies with the window, so an answer after closing never arrives here.
  _refresh();
}

void StageTeamPopup::_build() {
  const bool hard = StageDB::is_hard_id(stage_id);
  auto* shade = make_child<ui::ColorRect>(Color{0, 0, 0, 0.7f}, "Shade");
  shade->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  shade->set_mouse_filter(ui::MouseFilter::Stop);  // clicks outside neither close nor reach the map

  auto* frame = make_child<WindowFrame>();
  frame->centre(BOX);
  _box = frame;

  // Title plate, 400 wide on the top edge.
  auto* plate = frame->add_child(title_plate(Vec2{400, 64}));
  // `aspect` is height over width here: at 0.12 a plate 400 wide is 48 high, and 64 is the cap.
  // The rect below centres the plate 4 units under the box's top edge whatever its height, as -24
  // + 4 + 24 = 4.
  const float plate_h = std::min(64.0f, 400 * plate->aspect());
  plate->set_rect(Rect2{BOX.x * 0.5f - 200, -plate_h * 0.5f + 4, 400, plate_h});
  // Looked up by base id, so a hard stage shows the same number and name as its normal one, with
  // the hard tag appended below. A null record leaves just the number.
  const data::StageDB::StageRecord* row = StageDB::stage(StageDB::base_id(stage_id));
  std::string title_text = "STAGE " + StageDB::base_id(stage_id) + "  " + std::string(row ? row->name : "");
  if (Lang::is_thai()) title_text = "ด่าน " + StageDB::base_id(stage_id) + "  " + std::string(row ? row->title : "");
  if (hard) title_text += Lang::t("  [HARD]", "  [ยาก]");
  _title = label(plate, title_text, 20, Color::hex(0xF6DDA0), "Title");
  _title->set_horizontal_alignment(ui::HAlign::Center);
  _title->set_vertical_alignment(ui::VAlign::Center);
  _title->set_rect(Rect2{0, 0, 400, plate_h});
  // Shrinks the title one size at a time until it fits 320 of the plate's 400 units. It stops at
  // size 13 even when the text is still wider.
  for (int size = 20; size > 13 && _title->get_combined_minimum_size().x > 320;) _title->set_font_size(--size);

  // Left panel: field, power, roster.
  auto* left = frame->make_child<FramedPanel>("LeftPanel");
  left->set_rect(LEFT_PANEL);
  _field = left->make_child<FormationView>();
  _field->set_rect(Rect2{8, 8, 504, 236});
  // The field works on the window's own map, not on a copy, so a drag is already in `_assignment`
  // when `changed` fires and the handler only has to refresh. The map must stay at this address
  // for as long as the field lives.
  _field->assignment = &_assignment;
  _field->limit = _limit;
  _field->unit_scale = 0.68f;
  _field->spread = 1.2f;
  _field->spread_pivot = 245;
  _field->shift = {8, -283};
  _field->changed.connect(this, [this] { _refresh(); });
  _field->rejected.connect(this, [this] {
    _say(fill(Lang::t("The team is full (%d). Drag a hero onto another hero to replace it.",
                     "ทีมเต็มแล้ว (%d) ลากฮีโร่ไปวางทับฮีโร่อีกตัวเพื่อสลับแทน"),
             _limit));
  });
  _power = label(left, "", 16, GOLD, "TeamPower");
  _power->set_horizontal_alignment(ui::HAlign::Right);
  _power->set_rect(Rect2{330, 12, 176, 44});
  heading(left, Lang::t("Heroes", "ฮีโร่"), {16, 250}, "HeroesHeading");
  _count = label(left, "", 16, CREAM, "Count");
  _count->set_position({110, 252});
  _roster = left->make_child<RosterGrid>(6, 2);
  _roster->set_position({16, 282});
  // The handler takes the id by value, so the string stays valid while `_on_roster_pressed` erases
  // that key from the team and refreshes the grid.
  _roster->hero_pressed.connect(this, [this](std::string copy) { _on_roster_pressed(copy); });
  // The message line lies under the bottom bar, where it hides none of the window's controls.
  _toast = frame->make_child<FadingToast>(TOAST_HOLD, TOAST_FADE);
  _toast->set_rect(Rect2{LEFT_PANEL.position.x, BOTTOM_Y + 50, LEFT_PANEL.size.x, 58});
  _toast->set_vertical_alignment(ui::VAlign::Center);
  _toast->set_font(services::UIFonts::heading());
  if (Lang::is_thai()) _toast->set_font(services::UIFonts::body());
  _toast->set_font_size(20);
  _toast->set_font_color(UIKit::GOLD);
  _toast->set_outline(8, UIKit::INK);
  _toast->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  _toast->set_z_index(5);

  // Right panel: enemies, drops, stars.
  auto* right = frame->make_child<FramedPanel>("RightPanel");
  right->set_rect(RIGHT_PANEL);
  heading(right, Lang::t("Enemy phases", "ระลอกศัตรู"), {16, 12}, "EnemyHeading");
  _recommended = label(right, "", 16, GOLD, "Recommended");
  _recommended->set_horizontal_alignment(ui::HAlign::Right);
  _recommended->set_rect(Rect2{300, 10, 204, 44});
  _build_phases(right);
  _build_drops(right);
  _build_stars(right);
  _build_bottom(frame);
}

// One row of 48 units per wave, so the 148-unit area holds three rows. The rows are built once, as
// nothing in them depends on the team.
void StageTeamPopup::_build_phases(ui::Control* panel) {
  _phases = panel->make_child<ui::Control>("Phases");
  _phases->set_mouse_filter(ui::MouseFilter::Ignore);
  _phases->set_rect(Rect2{16, 50, 490, 148});
  _phases->add_to_group(tutorial::TUT_KEEP_CLEAR);
  const int waves = StageDB::wave_count(stage_id);
  // The widest wave sets one spacing for all rows, so the icons line up in columns. A span of 306
  // less one 48-unit step leaves 258 to share: five units would get 64.5 and are held to 56, while
  // six get 51.6. A widest wave of one or none takes 56 directly, which avoids dividing by zero.
  int widest = 0;
  for (int i = 0; i < waves; ++i) widest = std::max<int>(widest, StageDB::wave(stage_id, i).units.size());
  const float pitch = widest <= 1 ? 56.0f : std::min(56.0f, (306.0f - 48.0f) / (widest - 1));
  const bool hard = StageDB::is_hard_id(stage_id);
  for (int i = 0; i < waves; ++i) {
    auto* row = _phases->make_child<ui::Control>("Phase" + std::to_string(i + 1));
    row->set_mouse_filter(ui::MouseFilter::Ignore);
    row->set_rect(Rect2{0, 48.0f * i, 490, 48});
    auto* name = label(row, fill(Lang::t("Phase %d", "ระลอก %d"), i + 1), 16, CREAM, "Label");
    name->set_rect(Rect2{0, 12, 90, 24});
    const auto units = StageDB::wave(stage_id, i).units;
    const int level = StageDB::wave_level(stage_id, i);
    for (std::size_t k = 0; k < units.size(); ++k) {
      auto* icon = row->make_child<MonsterIcon>(units[k], level, hard);
      icon->set_position({96 + pitch * k, 0});
    }
  }
}

void StageTeamPopup::_build_drops(ui::Control* panel) {
  heading(panel, Lang::t("Drops", "ของดรอป"), {16, 200}, "DropsHeading");
  auto* scroll = panel->make_child<ui::ScrollContainer>("DropStrip");
  scroll->set_rect(Rect2{16, 228, 394, 70});
  scroll->add_to_group(tutorial::TUT_KEEP_CLEAR);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Auto);
  scroll->set_vertical_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  auto* strip = scroll->make_child<ui::Control>("Tiles");
  strip->set_mouse_filter(ui::MouseFilter::Pass);
  _drops = strip;

  const DropValues v = drop_values(stage_id, _premium);
  const std::string premium_note = _premium ? Lang::t("\n(Dovivu Ruvu: +20%)", "\n(โดวีวู รูวู: +20%)") : "";
  // Gives the tooltip's bonus line, or an empty string once the stage has stars, so callers can
  // append it without a test of their own.
  const auto first_line = [&](int amount) {
    return v.first_clear ? fill(Lang::t("\n(+%d the first time you clear this stage)", "\n(+%d เมื่อผ่านด่านนี้ครั้งแรก)"), amount)
                         : std::string();
  };
  int index = 0;
  // Adds one tile at the next place in the strip: the picture, the chance at the bottom and, if
  // given, the amount near the top. A non-null `gear` selects an item icon instead of a plain
  // picture. `index` moves on only here, so a drop that is skipped leaves no gap.
  const auto add = [&](DropKind kind, const std::string& path, const data::GearPiece* gear, const std::string& chance,
                       const std::string& amount, const std::string& head, const std::string& tip) {
    auto* cell = strip->make_child<ui::Control>("Drop" + std::to_string(index));
    cell->set_mouse_filter(ui::MouseFilter::Pass);
    // Tiles are 54 wide at a step of 62, which leaves 8 units between them.
    cell->set_rect(Rect2{62.0f * index, 0, 54, 54});
    float visual = visual_for(path, gear != nullptr);
    if (kind == DropKind::Soul) visual *= 1.0f + 1.0f / 72.0f;
    ui::Control* pic = nullptr;
    if (gear) {
      // The gear icon of a model piece, left enabled so that its tooltip shows.
      auto icon = ItemIcon::make(*gear, visual, false);
      icon->set_name("DropPicture");
      // Centres the picture in the tile: a picture of 44 starts at 27 - 22 = 5 and ends at 49.
      icon->set_position({27 - visual * 0.5f, 27 - visual * 0.5f});
      pic = cell->add_child(std::move(icon));
    } else {
      pic = cell->make_child<DropPicture>(kind, path, visual);
    }
    pic->set_tooltip_text(tip);
    auto* bottom = label(cell, chance, 11, Color::white(), "Chance");
    bottom->set_horizontal_alignment(ui::HAlign::Center);
    bottom->set_clip_text(true);
    bottom->set_rect(Rect2{5, 39, 44, 15});  // the texts keep inside the tile's 54 x 54
    if (!amount.empty()) {
      // A heading takes the top strip and pushes the amount down 9 units; without one the amount
      // starts at the tile's edge.
      const float top = head.empty() ? 0.0f : 9.0f;
      if (!head.empty()) {
        auto* h = label(cell, head, 9, {0.65f, 0.8f, 1.0f, 1}, "Heading");
        h->set_horizontal_alignment(ui::HAlign::Center);
        h->set_rect(Rect2{5, 0, 44, 11});
      }
      auto* a = label(cell, amount, 11, {1.0f, 0.95f, 0.6f, 1}, "Amount");
      a->set_horizontal_alignment(ui::HAlign::Center);
      a->set_clip_text(true);
      a->set_rect(Rect2{5, top, 44, 16});
    }
    ++index;
  };
  add(DropKind::Soul, data::EquipmentDB::material_art("exp_potion"), nullptr, "100%", fill("+%d", v.soul), "EXP",
      fill(Lang::t("Soul Power  +%d", "พลังวิญญาณ  +%d"), v.soul) + first_line(StageDB::SOUL_FIRST_CLEAR));
  add(DropKind::Gold, "assets/items/materials/gold_2000.png", nullptr, "100%", fill("+%d", v.gold), "",
      fill(Lang::t("Gold  +%d every run", "ทอง  +%d ทุกรอบ"), v.gold) + premium_note);
  add(DropKind::Divezi, data::EquipmentDB::material_art("enchant_stone"), nullptr, "100%",
      fill("x%d-%d", v.divezi.first, v.divezi.second), "",
      fill(Lang::t("Divezi  x%d-%d every run", "ดีเวซี  x%d-%d ทุกรอบ"), v.divezi.first, v.divezi.second) + premium_note +
          first_line(StageDB::STONE_FIRST_CLEAR));
  add(DropKind::Torlite, data::EquipmentDB::material_art("torlite"), nullptr, "100%",
      fill("x%d-%d", v.torlite.first, v.torlite.second), "",
      fill(Lang::t("Torlite  x%d-%d every run\nUpgrades gear (+n) at the forge.",
                   "ทอร์ไลต์  x%d-%d ทุกรอบ\nใช้ตีบวกอุปกรณ์ (+n) ที่โรงตีเหล็ก"),
           v.torlite.first, v.torlite.second) +
          premium_note + first_line(StageDB::TORLITE_FIRST_CLEAR));
  // One tile per rarity that can drop; `gear` is indexed from 0 while rarities count from 1. A
  // chance of zero or less gets no tile at all.
  for (int rarity = 1; rarity <= 4; ++rarity) {
    const double chance = v.gear[rarity - 1];
    if (chance <= 0) continue;
    // A model piece that only exists to draw the icon and name the tier. It is not an item the
    // player owns or will receive.
    data::GearPiece piece;
    piece.slot = "armor";
    piece.rarity = rarity;
    piece.tier = v.tier;
    const std::string note =
        Lang::t("Chance to get at least one piece of this rarity in one run",
                "โอกาสได้อุปกรณ์ระดับนี้อย่างน้อยหนึ่งชิ้นในหนึ่งรอบ") +
        premium_note +
        (v.first_clear ? Lang::t("\n(the first clear adds one more piece, Rare or better)",
                                 "\n(ผ่านครั้งแรกได้เพิ่มอีกหนึ่งชิ้น ระดับหายากขึ้นไป)")
                       : std::string());
    add(DropKind::Gear, ItemIcon::frame_file(rarity, v.tier), &piece, StageDB::percent_text(chance), "", "",
        data::EquipmentDB::tier_text(piece) + "  " + data::EquipmentDB::rarity_name(rarity) + "\n" + note);
  }
  // The minimum width is what makes the strip scroll: the last tile adds no gap, so six tiles need
  // 5 x 62 + 54 = 364 and fit the 394-unit view, while seven need 426 and scroll. With no tiles
  // the width is 0 instead of a negative number.
  strip->set_custom_minimum_size({index > 0 ? 62.0f * (index - 1) + 54 : 0.0f, 58});
}

void StageTeamPopup::_build_stars(ui::Control* panel) {
  heading(panel, Lang::t("Stars", "ดาว"), {16, 306}, "StarsHeading");
  _stars = panel->make_child<ui::Control>("StarRows");
  _stars->set_mouse_filter(ui::MouseFilter::Ignore);
  _stars->set_rect(Rect2{16, 336, 490, 90});
  _stars->add_to_group(tutorial::TUT_KEEP_CLEAR);  // the lesson here talks about stars, enemies, drops, stamina
  const bool hard = StageDB::is_hard_id(stage_id);
  struct Condition {
    int stars;
    std::string text;
  };
  std::vector<Condition> rows{{1, Lang::t("Clear the stage", "ผ่านด่าน")}};
  // With a single fighter, one hero down is the whole team, so the two-star row is left out and
  // the three-star row moves up into its place. Row names follow the star count, not the position:
  // the second row may be "Condition3".
  if (_squad_size() >= 2) rows.push_back({2, Lang::t("Clear with at most 1 hero down", "ผ่านด่านโดยฮีโร่ล้มไม่เกิน 1 ตัว")});
  rows.push_back({3, Lang::t("Clear with no hero down", "ผ่านด่านโดยไม่มีฮีโร่ล้ม")});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto* row = _stars->make_child<ui::Control>("Condition" + std::to_string(rows[i].stars));
    row->set_mouse_filter(ui::MouseFilter::Ignore);
    row->set_rect(Rect2{0, 28.0f * i, 490, 26});
    auto* mark = row->make_child<MiniStars>(rows[i].stars, hard);
    mark->set_position({0, 3});
    auto* text = label(row, rows[i].text, 16, CREAM, "Text");
    text->set_position({76, 0});
  }
}

void StageTeamPopup::_build_bottom(ui::Control* box) {
  // Stamina pill.
  int have = -1;
  // Reads the balance out of a text such as "80/100", giving 80. Text without exactly one slash,
  // or with anything but digits before it, leaves `have` at -1, meaning unknown. Cutting to nine
  // digits keeps `stoi` inside the range of int, where a longer number could throw.
  if (const auto slash = have_text.find('/'); slash != std::string::npos && have_text.find('/', slash + 1) == std::string::npos) {
    const std::string first = have_text.substr(0, slash);
    if (!first.empty() && std::all_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; }))
      have = std::stoi(first.substr(0, 9));
  }
  // An unknown balance counts as enough, so an offline pill is not shown as a shortage. The flag
  // only colours the pill and its text; it does not disable Start.
  const bool enough = have < 0 || have >= cost;
  _pill = box->make_child<Capsule>(!enough, "StaminaPill");
  _pill->set_rect(Rect2{24, BOTTOM_Y, STAMINA_W, 46});
  _pill->add_to_group(tutorial::TUT_KEEP_CLEAR);
  auto* icon = _pill->make_child<ui::Control>("StaminaIcon");
  icon->set_mouse_filter(ui::MouseFilter::Ignore);
  icon->set_rect(Rect2{16, 10, 26, 26});
  auto* cost_label = _pill->make_child<ui::Label>(fill("-%d", cost), "Cost");
  cost_label->set_font(services::UIFonts::button());
  cost_label->set_font_size(22);
  cost_label->set_font_color({1.0f, 0.42f, 0.38f, 1});
  cost_label->set_outline(3, UIKit::INK);
  cost_label->set_vertical_alignment(ui::VAlign::Center);
  cost_label->set_rect(Rect2{46, 0, 50, 46});
  auto* divider = _pill->make_child<ui::ColorRect>(Color{GOLD.r, GOLD.g, GOLD.b, 0.6f}, "Divider");
  divider->set_rect(Rect2{98, 10, 2, 26});
  const std::string shown = have < 0 ? Lang::t("Offline", "ออฟไลน์") : have_text;
  _have = _pill->make_child<ui::Label>(have < 0 ? shown : have_text, "Have");
  // Characters, not bytes: a Thai text is measured as it reads.
  const int len = static_cast<int>(std::count_if(shown.begin(), shown.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  _have->set_font(services::UIFonts::button());
  // The text box is a fixed 86 units, so longer text gets a smaller font: "80/100" has 6
  // characters and takes 18, "100/100" has 7 and takes 15, and anything longer takes 13.
  _have->set_font_size(len <= 6 ? 18 : (len == 7 ? 15 : 13));
  _have->set_font_color(enough ? Color{0.98f, 0.93f, 0.8f, 1} : Color{1.0f, 0.6f, 0.55f, 1});
  _have->set_outline(3, UIKit::INK);
  _have->set_horizontal_alignment(ui::HAlign::Center);
  _have->set_vertical_alignment(ui::VAlign::Center);
  _have->set_rect(Rect2{102, 0, 86, 46});
  // When the stamina picture cannot be had, a bolt drawn in code fills the same 26 x 26 square.
  if (render::TexturePtr tex = render::TextureCache::shared().get("lobby/icons/cur_stamina.png")) {
    auto* pic = icon->make_child<ui_kit::ArtRect>("lobby/icons/cur_stamina.png", nullptr, Vec2{26, 26}, "Picture");
    pic->set_rect(Rect2{0, 0, 26, 26});
  } else {
    class Bolt : public ui::Control {
     protected:
      void _draw(render::Canvas& canvas) override { draw_stamina_bolt(canvas, Rect2{0, 0, 26, 26}); }
    };
    auto* bolt = icon->make_child<Bolt>();
    bolt->set_mouse_filter(ui::MouseFilter::Ignore);
    bolt->set_rect(Rect2{0, 0, 26, 26});
  }

  // Repeat bar.
  auto* bar = box->make_child<Capsule>(false, "RepeatBar");
  bar->set_rect(Rect2{236, BOTTOM_Y, TOOLBAR_W, 46});
  _minus = bar->make_child<BarButton>("-", BarButton::Icon::None, "Minus");
  _minus->set_rect(Rect2{10, 0, 30, 46});
  _rounds_label = bar->make_child<ui::Label>("", "Rounds");
  _rounds_label->set_font(services::UIFonts::button());
  _rounds_label->set_font_size(18);
  _rounds_label->set_font_color({1.0f, 0.92f, 0.55f, 1});
  _rounds_label->set_outline(3, UIKit::INK);
  _rounds_label->set_horizontal_alignment(ui::HAlign::Center);
  _rounds_label->set_vertical_alignment(ui::VAlign::Center);
  // A label that takes the mouse, so that hovering over the count can bring up its tooltip.
  _rounds_label->set_mouse_filter(ui::MouseFilter::Stop);
  _rounds_label->set_tooltip_text(
      Lang::t("Rounds: how many times to fight (repeat) or sweep this stage", "จำนวนรอบ: สู้ซ้ำหรือกวาดด่านนี้กี่ครั้ง"));
  _rounds_label->set_rect(Rect2{40, 0, 38, 46});
  _plus = bar->make_child<BarButton>("+", BarButton::Icon::None, "Plus");
  _plus->set_rect(Rect2{78, 0, 30, 46});
  bar->make_child<ui::ColorRect>(Color{GOLD.r, GOLD.g, GOLD.b, 0.5f}, "Divider1")->set_rect(Rect2{110, 10, 2, 26});
  _repeat = bar->make_child<BarButton>(Lang::t("Repeat", "สู้ซ้ำ"), BarButton::Icon::Repeat, "Repeat");
  _repeat->set_rect(Rect2{114, 0, 96, 46});
  _repeat->set_tooltip_text(fill(Lang::t("Fight this stage again and again on AUTO at 4x speed (up to %d rounds). You get "
                                        "one summary of all the rewards at the end.",
                                        "สู้ด่านนี้ซ้ำแบบออโต้ที่ความเร็ว 4 เท่า (สูงสุด %d รอบ) "
                                        "แล้วรับสรุปรางวัลทั้งหมดครั้งเดียวตอนจบ"),
                                RepeatRun::MAX_REPEAT));
  bar->make_child<ui::ColorRect>(Color{GOLD.r, GOLD.g, GOLD.b, 0.5f}, "Divider2")->set_rect(Rect2{210, 10, 2, 26});
  _sweep = bar->make_child<BarButton>(Lang::t("Sweep", "กวาด"), BarButton::Icon::Sweep, "Sweep");
  _sweep->set_rect(Rect2{212, 0, 88, 46});
  _sweep->set_tooltip_text(fill(Lang::t("Premium: clear this stage without fighting (up to %d runs). Only stages already "
                                       "cleared with 3 stars.",
                                       "พรีเมียม: ผ่านด่านนี้โดยไม่ต้องสู้ (สูงสุด %d รอบ) "
                                       "เฉพาะด่านที่ผ่านได้ 3 ดาวแล้วเท่านั้น"),
                               RepeatRun::MAX_SWEEP));
  // Dimmed but left enabled: a press still reaches `_on_sweep`, which tells the player why
  // sweeping is not available.
  if (!_premium) _sweep->set_modulate({1, 1, 1, 0.55f});
  _minus->pressed.connect(this, [this] { set_rounds(_rounds - 1); });
  _plus->pressed.connect(this, [this] { set_rounds(_rounds + 1); });
  _repeat->pressed.connect(this, [this] { _on_repeat(); });
  _sweep->pressed.connect(this, [this] { _on_sweep(); });
  // Writes the starting count into the label, which was created empty above.
  set_rounds(_rounds);

  // Close and Start battle.
  _close_button = box->make_child<ui::Button>(Lang::t("Close", "ปิด"), "Close");
  UIKit::style_secondary_tall(_close_button, 18);
  _close_button->set_rect(Rect2{612, BOTTOM_Y - 6, 226, 58});
  _close_button->pressed.connect(this, [this] { _close(); });
  _start = box->make_child<ui::Button>(Lang::t("Start battle", "เริ่มการต่อสู้"), "StartBattle");
  UIKit::style_primary(_start, 20);
  _start->set_rect(Rect2{850, BOTTOM_Y - 6, 226, 58});
  _start->add_to_group("tut_popup_start");
  _start->pressed.connect(this, [this] { _on_start(); });

  // Guest line.
  std::vector<std::string> names;
  const bool signed_in = Backend::instance().is_signed_in();
  for (const std::string& g : StageDB::guests(stage_id)) {
    // A guest the player owns is not announced as a guest. Ownership counts only while signed in,
    // so signed out every guest of the stage is listed. A guest without a hero record is shown by
    // its id.
    if (signed_in && TeamRoster::is_owned(g)) continue;
    const auto* h = TeamRoster::hero(g);
    names.push_back(h ? std::string(h->name) : g);
  }
  std::string guests;
  for (const auto& n : names) guests += (guests.empty() ? "" : ", ") + n;
  _guest_line = label(box, guests.empty() ? "" : Lang::t("Story guest joins: ", "ฮีโร่รับเชิญร่วมทีม: ") + guests, 15,
                      {0.7f, 0.9f, 1.0f, 1}, "GuestLine");
  _guest_line->set_rect(Rect2{24, BOTTOM_Y + 56, 600, 22});
  if (guests.empty()) _guest_line->hide();
}

// Repeat and Sweep share this count. It is bounded by the sweep limit, and `_on_repeat` checks its
// own limit when pressed. Called before the bar exists, it just keeps the number, which
// `_build_bottom` then shows.
void StageTeamPopup::set_rounds(int rounds) {
  _rounds = std::clamp(rounds, 1, RepeatRun::MAX_SWEEP);
  if (_rounds_label) _rounds_label->set_text(fill("x%d", _rounds));
}

// Counts who will fight: the placed heroes plus the guests the player does not own, held to the
// stage's limit. Three placed heroes and one guest with a limit of 3 give 3. An empty team with
// one such guest gives 1, so the stage can be started with the guest alone.
int StageTeamPopup::_squad_size() const {
  int n = static_cast<int>(_assignment.size());
  for (const std::string& g : StageDB::guests(stage_id))
    if (!TeamRoster::is_owned(g)) ++n;
  return std::min(n, _limit);
}

// Brings the roster, count, power and Start button in line with `_assignment`; call it after every
// change to the team. It returns at once if the window has not been built yet.
void StageTeamPopup::_refresh() {
  if (!_roster) return;
  _roster->refresh(_members, _assignment);
  _count->set_text(fill("%d / %d", static_cast<int>(_assignment.size()), _limit));
  long long power = 0;
  // Sums the placed copies only; guests add nothing to the team power shown.
  for (const auto& [copy, slot] : _assignment) power += data::PowerScore::for_copy(copy);
  const std::int64_t recommended = StageDB::recommended_power(stage_id);
  Color colour = GOLD;
  if (recommended > 0) {
    const double ratio = double(power) / double(recommended);
    // For a recommended power of 1000, a team of 1100 or more is green, 920 to 1099 is yellow, and
    // less is red. Without a recommendation the division is skipped, its text is emptied and the
    // team power stays gold.
    colour = ratio >= 1.1 ? GREEN : (ratio >= 0.92 ? YELLOW : RED);
    _recommended->set_text(Lang::t("Recommended power", "พลังที่แนะนำ") + "\n" + std::to_string(recommended));
    _recommended->set_font_color(colour);
  } else {
    _recommended->set_text("");
  }
  _power->set_text(Lang::t("Team power", "พลังทีม") + "\n" + std::to_string(power));
  _power->set_font_color(colour);
  _start->set_disabled(_squad_size() == 0);
  // The field holds only a pointer to the team, so it has to be told to redraw when the roster
  // changed the map.
  _field->redraw();
}

// A press toggles the hero: a placed copy is taken out, any other is added if there is room. A
// refused add shows the message and returns without a refresh.
void StageTeamPopup::_on_roster_pressed(const std::string& copy) {
  if (_assignment.count(copy)) {
    _assignment.erase(copy);
  } else if (!TeamWidgets::add_copy(_assignment, copy, _limit)) {
    _say(fill(Lang::t("The team is full (%d). Click a placed hero to take it out first.",
                     "ทีมเต็มแล้ว (%d) คลิกฮีโร่ที่อยู่ในทีมเพื่อนำออกก่อน"),
             _limit));
    return;
  }
  _refresh();
}

// An empty team is not saved, so starting with guests alone leaves the stage's stored plan as it
// was. Only Start and Repeat come through here; closing the window drops unsaved changes to the
// team.
void StageTeamPopup::_store_team() {
  if (!_assignment.empty()) TeamPlan::save_stage(stage_id, _assignment);
}

void StageTeamPopup::_on_start() {
  if (_squad_size() == 0) return;
  _store_team();
  start_pressed.emit(stage_id, _assignment);
}

// The squad test matters more here than in `_on_start`, because `_refresh` disables only the Start
// button. Too many rounds are refused with a message rather than cut down silently.
void StageTeamPopup::_on_repeat() {
  if (_squad_size() == 0) return;
  if (_rounds > RepeatRun::MAX_REPEAT) {
    _say(fill(Lang::t("Repeat battle is limited to %d rounds.", "สู้ซ้ำได้สูงสุด %d รอบ"), RepeatRun::MAX_REPEAT));
    return;
  }
  _store_team();
  // Registered before the signal, so whoever handles `start_pressed` already finds the repeat run
  // in place.
  RepeatRun::start(stage_id, _rounds);
  start_pressed.emit(stage_id, _assignment);
}

// The conditions are checked from sign-in to premium to stars, and the first one not met gives the
// message. The backend is asked for premium again instead of using `_premium`, which was read when
// the window opened. No team is needed, as nothing is fought.
void StageTeamPopup::_on_sweep() {
  if (_sweep_busy) return;
  auto& be = Backend::instance();
  if (!be.is_signed_in()) {
    _say(Lang::t("Sign in to sweep stages.", "เข้าสู่ระบบเพื่อกวาดด่าน"));
    return;
  }
  if (!be.is_premium()) {
    _say(Lang::t("Sweep is a premium feature.", "การกวาดด่านสำหรับสมาชิกพรีเมียม"));
    return;
  }
  if (data::StageProgress::stars(stage_id) < 3) {
    _say(Lang::t("Clear this stage with 3 stars first.", "ผ่านด่านนี้ให้ได้ 3 ดาวก่อน"));
    return;
  }
  // Set before the task starts, so a second press cannot send another request while the first is
  // waiting.
  _sweep_busy = true;
  _sweep->set_disabled(true);
  engine::start(this, _sweep_task(std::min(_rounds, RepeatRun::MAX_SWEEP)));
}

engine::Task StageTeamPopup::_sweep_task(int count) {
  auto& be = Backend::instance();
  const json answer = co_await be.sweep_stage(stage_id, count);
  // Owned by the window: a window closed meanwhile never resumes here.
  _sweep_busy = false;
  _sweep->set_disabled(false);
  // Any value other than a plain true, including a missing one, is treated as a failure and its
  // error text goes to the toast.
  if (core::any(answer, "ok") != true) {
    _say(Backend::friendly_error(core::text(answer, "error")));
    co_return;
  }
  // An answer without data becomes an empty object, so the summary opens with zero runs instead of
  // failing on a missing key.
  const json data = answer.contains("data") ? answer["data"] : json::object();
  be.system_sweep(stage_id, data);
  _open_summary(data);
}

void StageTeamPopup::_open_summary(const json& data) {
  const auto number = [&](const char* key) {
    // A missing or non-numeric field counts as 0. Clamping to two thousand million either way
    // keeps the value inside int, since converting a double outside that range is undefined.
    const json& v = core::any(data, key);
    return v.is_number() ? int(std::clamp(v.get<double>(), -2e9, 2e9)) : 0;
  };
  std::string stop = data.is_object() && data.contains("stop") && data["stop"].is_string() ? data["stop"].get<std::string>() : "";
  // The reason is compared in lower case. The parameter is unsigned char because `tolower` is
  // undefined for negative values, which a plain char can hold.
  std::transform(stop.begin(), stop.end(), stop.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  SweepSummary s;
  s.stage_id = stage_id;
  s.title = Lang::t("SWEEP COMPLETE", "กวาดด่านเสร็จสิ้น");
  s.line = RepeatRun::summary_line(number("runs"), number("asked"), stop);
  s.rewards = data;
  // Frees an earlier summary first, so at most one is kept.
  if (_summary) _summary->queue_free();
  // Leaving the summary closes this window too, so the player lands back on the map. The pointer
  // is cleared so that the summary is not freed a second time.
  auto on_map = [this] {
    if (_summary) _summary->queue_free();
    _summary = nullptr;
    _close();
  };
  // Filled in completely, signal included, before `add_child` takes ownership and puts it in the
  // tree, where it may start using these fields.
  auto window = std::make_unique<BattleResultWindow>();
  window->won = true;
  window->summary = true;
  window->summary_title = s.title;
  window->summary_line = s.line;
  window->rewards = s.rewards;
  window->map_pressed.connect(this, on_map);  // its "Stage map" and its Escape
  window->set_z_index(SUMMARY_ORDER);
  window->set_z_as_relative(false);
  _summary = add_child(std::move(window));
}

void StageTeamPopup::_say(const std::string& text) {
  if (_toast) _toast->say(text);
}

// The flag lets `closed` go out just once, even if the button, Escape or the summary ask again
// before the queued removal happens.
void StageTeamPopup::_close() {
  if (_closing) return;
  _closing = true;
  closed.emit();
  queue_free();
}

void StageTeamPopup::_unhandled_input(engine::InputEvent& event) {
  auto* key = event.as<engine::KeyEvent>();
  // Only a fresh press of Escape counts; key releases and the repeats of a held key are left
  // alone.
  if (!key || !key->pressed || key->echo || key->keycode != engine::keys::ESCAPE) return;
  // Accepted before closing, so that the same key press does not go on to the map underneath,
  // which handles unhandled input as well.
  event.accept();
  _close();
}

}  // namespace torlune::screens
