// The hero page's Skill tab (the three skill rows, the passive row, the hint and the details
// button) and its windows: skill-up (choosing the copies to give up), skill details (numbers now
// and after the next skill-up) and the passive's details.
#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/json.hpp"
#include "data/skill_info.hpp"
#include "data/skill_up.hpp"
#include "data/team_roster.hpp"
#include "screens/kit/skill_icons.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/heroes/hero_page_names.hpp"
#include "screens/kit/page_parts.hpp"
#include "screens/heroes/hero_sort.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"
#include "ui/grid_container.hpp"
#include "ui/margin_container.hpp"
#include "ui/panel.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using data::SkillInfo;
using data::SkillUp;
using heroes::lighten;

namespace {

constexpr Color MUTED_BROWN{0.82f, 0.75f, 0.62f};
constexpr Color HEAD_GOLD{1.0f, 0.9f, 0.6f};
constexpr Color LIGHT_GOLD{1.0f, 0.88f, 0.6f};
constexpr Color ROW_FILL{0.16f, 0.12f, 0.09f, 0.85f};
constexpr Color ROW_BORDER{0.4f, 0.3f, 0.18f};
// Teal marks the passive's row and window, with lightened shades of it for the name and the hover
// look, so that a passive stands apart from the brown and gold skill rows.
constexpr Color TEAL{0.2f, 0.62f, 0.6f};
constexpr Color PALE_TEAL{0.7f, 0.92f, 0.9f};
// In the details window this green stands for a value that still rises and for a status line with
// nothing in the way. MAX_ORANGE marks a chance that no longer grows, and REASON_ORANGE a status
// line that tells why a skill-up is refused.
constexpr Color NEXT_GREEN{0.55f, 1.0f, 0.65f};
constexpr Color MAX_ORANGE{1.0f, 0.8f, 0.45f};
constexpr Color REASON_ORANGE{1.0f, 0.7f, 0.55f};
constexpr Color MESSAGE_RED{1.0f, 0.55f, 0.5f};
constexpr Color TILE_FILL{0.1f, 0.16f, 0.32f};
constexpr Color TILE_BORDER{0.35f, 0.4f, 0.55f};
// Shown when the passive names no icon or its picture can't be had. If this picture is missing
// too, _add_passive_strip draws a TabIcon instead.
constexpr const char* PASSIVE_FALLBACK_ICON = "assets/ui/hero_page/tab_equip.png";

// The kind of skill index 0..2.
std::string kind_text(int index) {
  // Any index other than 0 or 1 reads as the ultimate, so callers keep to the valid range
  // themselves.
  switch (index) {
    case 0: return Lang::t("Normal Attack", "การโจมตีปกติ");
    case 1: return Lang::t("Special Skill", "สกิลพิเศษ");
    default: return Lang::t("Ultimate Skill", "สกิลไม้ตาย");
  }
}

// The cooldown of skill index 0..2; a hero whose catalogue gives none reads [0, 3, 4].
int cooldown_of(const data::HeroDetails* d, int index) {
  static constexpr std::array<int, 3> DEFAULT{0, 3, 4};
  // A null catalogue entry counts as "none" as well. The test covers the whole list, not the one
  // skill: with cooldowns 0, 0, 5 index 1 gives 0, because a single non-zero entry makes the
  // catalogue's numbers count, while 0, 0, 0 gives 3 for index 1.
  const bool none = !d || std::all_of(d->cooldowns.begin(), d->cooldowns.end(), [](int c) { return c == 0; });
  if (index < 0 || index > 2) return 0;
  return none ? DEFAULT[size_t(index)] : d->cooldowns[size_t(index)];
}

// The cooldown is added only when it is above zero. With the default cooldowns index 0 reads
// "Normal Attack" alone and index 1 reads "Special Skill   CD 3 turns".
std::string kind_line(const data::HeroDetails* d, int index) {
  const int cd = cooldown_of(d, index);
  std::string line = kind_text(index);
  if (cd > 0) line += "   " + fill(Lang::t("CD %d turns", "คูลดาวน์ %d เทิร์น"), {num(cd)});
  return line;
}

// The skill's name, or "Skill N" when the catalogue holds fewer names.
std::string skill_name(const std::string& hero, int skill) {
  // The skill number here is 1-based, unlike the 0-based index that kind_text, cooldown_of and
  // kind_line take; callers holding an index pass index + 1. An empty name in the catalogue falls
  // through to "Skill N", just like a missing one.
  const data::HeroDetails* d = TeamRoster::details(hero);
  if (d && skill >= 1 && skill <= int(d->skills.size()) && !d->skills[size_t(skill - 1)].empty())
    return std::string(d->skills[size_t(skill - 1)]);
  return fill(Lang::t("Skill %d", "สกิล %d"), {num(skill)});
}

// Counts the names that aren't empty. Callers use the result as the upper bound of a row index, so
// the filled names have to stand at the front of the list: "A", "", "C" gives 2, which means rows
// 0 and 1. A null entry gives 0, hence no rows and no details window.
int skill_count(const data::HeroDetails* d) {
  if (!d) return 0;
  int n = 0;
  for (auto s : d->skills)
    if (!s.empty()) ++n;
  return n;
}

// An empty control of fixed height. It ignores the mouse, so it never takes a click meant for
// something else.
void spacer(ui::VBoxContainer* column, float height) {
  auto* gap = column->make_child<ui::Control>("Spacer");
  gap->set_custom_minimum_size({0, height});
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
}

// Takes up the height left over in the column, which pushes whatever is added after it to the
// bottom. Call it just before _window_buttons.
void flexible_gap(ui::VBoxContainer* column) {
  auto* gap = column->make_child<ui::Control>("Gap");
  gap->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
}

// A lit row wears its hover look at rest, which is how the picked row is shown. Focus shares the
// resting box, so focus alone doesn't make a row look picked, and pressed shares the hover box.
void row_styles(ui::Button* b, Color fill, Color border, Color hover_fill, Color hover_border, bool lit) {
  auto normal = kit::box(lit ? hover_fill : fill, lit ? hover_border : border, 8, 2);
  auto hover = kit::box(hover_fill, hover_border, 8, 2);
  b->add_theme_stylebox_override("normal", normal);
  b->add_theme_stylebox_override("focus", normal);
  b->add_theme_stylebox_override("hover", hover);
  b->add_theme_stylebox_override("pressed", hover);
}

}  // namespace

// ==== Skill tab =================================================================================

void HeroPage::_fill_skill(ui::VBoxContainer* column, const std::string& hero, const data::HeroDetails* details) {
  // Builds the tab from top to bottom; the order of the add_child calls is the order on screen.
  // The page is drawn from _skill_index, _view and the backend's present data, so a change to any
  // of these shows after a rebuild. Handlers connected here capture values, not references to
  // locals, because they run long after this method has returned.
  auto& be = Backend::instance();
  const std::string candidate = _copy_for(hero);
  // A candidate id counts as owned only if the backend knows it as a copy. Otherwise the hero is
  // shown as a catalogue entry: no slots line, no levels and no arrows, and the zero counts and
  // level 1 below are mere placeholders.
  const std::string copy = !candidate.empty() && be.is_copy(candidate) ? candidate : std::string();
  const bool owned = !copy.empty();
  const SkillUp::Counts ups = owned ? be.copy_skill_ups(copy) : SkillUp::Counts{0, 0, 0};
  const int level = owned ? be.copy_level(copy) : 1;
  const data::PassiveText passive = TeamRoster::passive(hero);
  const bool has_passive = details && details->has_passive && !passive.empty();
  // With a passive the skill rows take the passive row's height, so that the rows in the column
  // match.
  const float row_h = has_passive ? PASSIVE_ROW_H : SKILL_ROW_H;
  // Leaves 6 above and 6 below the picture, which is placed at y 6.
  const float icon = row_h - 12;
  // An owned hero's rows give up 48 of text width to make room for the arrow at the right.
  const float text_w = owned ? 204 : 252;
  // A negative index stands for the first skill here. The test in the loop still excludes
  // PASSIVE_INDEX, so that no skill row is lit while the passive is picked.
  const int lit = std::max(_skill_index, 0);

  if (owned) {
    auto* slots = column->add_child(kit::label(fill(Lang::t("Skill Up slots: %d / %d   (1 more every 10 levels)",
                                                        "ช่องอัปสกิล: %d / %d   (เพิ่ม 1 ช่องทุก 10 เลเวล)"),
                                                {num(SkillUp::slots_used(ups)), num(SkillUp::slots_total(level))}),
                                           14, MUTED_BROWN, 3));
    slots->set_name("SkillSlots");
    kit::fit_label(slots, 340, 14, 10);
  }

  const std::array<std::string, 3> icons = screens::skill_icon_paths(hero);
  const int names = skill_count(details);
  for (int i = 0; i < names; ++i) {
    auto* row = column->add_child(kit::flat_button("", {326, row_h}));
    row->set_name("SkillRow" + std::to_string(i));
    row->set_flat(false);
    row_styles(row, ROW_FILL, ROW_BORDER, ROW_FILL, GOLD, _skill_index != PASSIVE_INDEX && i == lit);
    row->pressed.connect(this, [this, i] { _play_skill(i); });
    // An empty path or a picture that can't be had leaves the place blank. The texts keep their
    // offset, so the rows stay aligned.
    if (render::TexturePtr art = icons[size_t(i)].empty() ? nullptr : heroes::picture(icons[size_t(i)])) {
      auto* pic = row->make_child<ui::TextureRect>();
      pic->set_texture(art);
      pic->set_expand(true);
      pic->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
      pic->set_mouse_filter(ui::MouseFilter::Ignore);
      place(pic, {8, 6}, {icon, icon});
    }
    auto* name = row->add_child(kit::label(skill_name(hero, i + 1), 19, GOLD, 3));
    name->set_name("SkillName");
    // The text starts 14 to the right of the picture: 8 + icon + 14. The heights are shares of
    // row_h, so the two lines keep their proportions in both row sizes.
    place(name, {22 + icon, 0.158f * row_h}, {text_w, 26});
    kit::fit_label(name, text_w, 19, 12);
    auto* kind = row->add_child(kit::label(kind_line(details, i), 15, CREAM, 3));
    kind->set_name("SkillKind");
    place(kind, {22 + icon, 0.553f * row_h}, {text_w, 22});
    kit::fit_label(kind, text_w, 15, 11);
    // Level and arrow belong to a copy, so a hero that isn't owned stops here, as does a row
    // beyond the skills that can be raised.
    if (!owned || i >= SkillUp::SKILL_COUNT) continue;
    const int skill = i + 1;
    // The counts hold skill-ups done, starting at 0, while the player sees levels starting at 1:
    // two skill-ups read Lv.3.
    auto* lv = row->add_child(kit::label(fill("Lv.%d", {num(1 + ups[size_t(i)])}), 16, LIGHT_GOLD, 3));
    lv->set_name("SkillLevel");
    lv->set_horizontal_alignment(ui::HAlign::Right);
    place(lv, {326 - 10 - 70, 6}, {70, 22});
    auto* arrow = row->make_child<LevelUpArrow>();
    arrow->set_name("SkillUpArrow");
    place(arrow, {326 - 12 - 30, row_h - 10 - 26}, {30, 26});
    // An empty reason means the skill-up is allowed; anything else is a code that reason_text
    // turns into words for the tooltip. The check gets the copy's level and counts but not the
    // number of spare copies, so the arrow can be enabled while copies are lacking. The skill-up
    // window reports that case itself.
    const std::string reason = SkillUp::check(level, ups, skill);
    arrow->set_disabled(!reason.empty());
    arrow->set_tooltip_text(reason.empty() ? fill(Lang::t("Skill Up: give up %d extra copy(ies) of this hero for +10% power",
                                                          "อัปสกิล: ใช้ร่างซ้ำของฮีโร่ตัวนี้ %d ตัว เพื่อเพิ่มพลัง +10%"),
                                                  {num(SkillUp::cost(skill))})
                                           : SkillUp::reason_text(reason));
    arrow->pressed.connect(this, [this, copy, skill] { _open_skill_up(copy, skill); });
  }

  if (has_passive) _add_passive_strip(column, hero, passive);

  auto* hint = column->add_child(kit::label(_view == "grid" ? Lang::t("Pick a skill, then press Skill details (detail view shows the move)",
                                                                  "เลือกสกิล แล้วกด รายละเอียดสกิล (มุมมองรายละเอียดจะแสดงท่า)")
                                                        : Lang::t("Pick a skill, then press Skill details",
                                                                  "เลือกสกิล แล้วกด รายละเอียดสกิล"),
                                        15, MUTED_BROWN, 3));
  hint->set_name("SkillHint");
  kit::fit_label(hint, 340, 15, 11);
  hint->set_custom_minimum_size({0, 22});

  auto* details_button = column->add_child(kit::plate_button(Lang::t("Skill details", "รายละเอียดสกิล"), {326, 52}, 18, true));
  details_button->set_name("SkillDetails");
  // _skill_index is read at the press, not when the tab is built. The passive is looked up again
  // because the local one is gone by then. If the passive is picked but this hero has none, the
  // press goes on to the skill window, with a negative index raised to 0.
  details_button->pressed.connect(this, [this, hero, has_passive] {
    if (_skill_index == PASSIVE_INDEX && has_passive) _open_passive_details(TeamRoster::passive(hero));
    else _open_skill_details(hero, std::max(_skill_index, 0));
  });
}

void HeroPage::_add_passive_strip(ui::VBoxContainer* column, const std::string& hero, const data::PassiveText& passive) {
  (void)hero;
  // Unlike the skill rows, which go through _play_skill, a press here just stores PASSIVE_INDEX
  // and rebuilds the page, so that the lit row moves to the passive.
  const bool picked = _skill_index == PASSIVE_INDEX;
  auto* row = column->add_child(kit::flat_button("", {326, PASSIVE_ROW_H}));
  row->set_name("PassiveRow");
  row->set_flat(false);
  const Color fill{0.06f, 0.2f, 0.21f, 0.88f};
  row_styles(row, fill, TEAL, lighten(fill, 0.12f), lighten(TEAL, 0.45f), picked);
  row->pressed.connect(this, [this] {
    _skill_index = PASSIVE_INDEX;
    _rebuild();
  });
  // Three steps of fallback: the passive's own picture, the shared one, then the drawn icon. The
  // node is called "PassiveIcon" in each case, so a search by name works whichever was used.
  render::TexturePtr art = passive.icon.empty() ? nullptr : heroes::picture(passive.icon);
  if (!art) art = heroes::picture(PASSIVE_FALLBACK_ICON);
  if (art) {
    auto* pic = row->make_child<ui::TextureRect>();
    pic->set_name("PassiveIcon");
    pic->set_texture(art);
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::KeepAspectCentered);
    pic->set_texture_filter(render::ItemTextureFilter::LinearMipmaps);
    pic->set_mouse_filter(ui::MouseFilter::Ignore);
    place(pic, {8, 6}, {50, 50});
  } else {
    // Without either picture the place shows the Equip tab's drawn icon.
    auto* drawn = row->make_child<TabIcon>("equip");
    drawn->set_name("PassiveIcon");
    drawn->set_mouse_filter(ui::MouseFilter::Ignore);
    place(drawn, {8, 6}, {50, 50});
  }
  auto* name = row->add_child(kit::label(passive.name, 19, lighten(TEAL, 0.35f), 3));
  name->set_name("PassiveName");
  // The name ends at 72 + 150 = 222, just short of the tag, which starts at 326 - 10 - 90 = 226.
  // Widening either one makes them overlap.
  place(name, {72, 0.158f * PASSIVE_ROW_H}, {150, 26});
  kit::fit_label(name, 150, 19, 12);
  auto* tag = row->add_child(kit::label(Lang::t("Passive Skill", "สกิลติดตัว"), 12, PALE_TEAL, 3));
  tag->set_name("PassiveTag");
  tag->set_horizontal_alignment(ui::HAlign::Right);
  place(tag, {326 - 10 - 90, 6}, {90, 18});
  auto* summary = row->add_child(kit::label(passive.summary, 15, CREAM, 3));
  summary->set_name("PassiveSummary");
  // The summary has the lower line to itself, so it may run to 72 + 252 = 324 of the row's 326.
  place(summary, {72, 0.553f * PASSIVE_ROW_H}, {252, 22});
  kit::fit_label(summary, 252, 15, 10);
}

// The reference is needed only during this call, as the texts go into labels and no handler
// captures it. A caller may therefore pass a temporary, as the details button does.
void HeroPage::_open_passive_details(const data::PassiveText& passive) {
  auto* layer = _centred_dialog(Lang::t("SKILL DETAILS", "รายละเอียดสกิล"), {660, 300}, DIALOG_LAYER);
  layer->set_name("PassiveDetails");
  ui::VBoxContainer* column = layer->content();
  column->set_separation(8);
  spacer(column, 14);
  auto* name = column->add_child(kit::label(passive.name, 22, lighten(TEAL, 0.4f), 4));
  name->set_name("PassiveName");
  name->set_horizontal_alignment(ui::HAlign::Center);
  auto* tag = column->add_child(kit::label(Lang::t("Passive Skill   always active", "สกิลติดตัว   ทำงานตลอดเวลา"), 15, PALE_TEAL, 3));
  tag->set_horizontal_alignment(ui::HAlign::Center);
  auto* text = column->add_child(kit::label(passive.description, 16, CREAM, 3));
  text->set_name("PassiveDescription");
  text->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  flexible_gap(column);
  // No confirm label is passed: a passive has nothing to raise, so the window can only be closed.
  _window_buttons(column, layer, Lang::t("Close", "ปิด"));
  layer->show();
}

// ==== skill-up window ===========================================================================

namespace {

// The skill-up window's state: the candidates taken when it opened and the ones chosen.
struct SkillUpState {
  // Ids in the order of the tiles: tile i stands for candidates[i]. The list must not change once
  // the tiles are built.
  std::vector<std::string> candidates;
  // Ids in the order they were clicked, each at most once and never more than need of them.
  std::vector<std::string> chosen;
  // Replaced by SkillUp::cost as soon as the window opens.
  int need = 1;
};

}  // namespace

// Lets the player pick the copies to give up for one skill-up. The tiles change a shared state,
// refresh redraws from that state, and the confirm button hands the chosen ids to _run_skill_up.
// Nothing is spent until then.
void HeroPage::_open_skill_up(const std::string& copy_id, int skill) {
  auto& be = Backend::instance();
  const std::string hero = be.copy_hero(copy_id);
  const std::string hero_name = hero_name_text(hero);
  const int need = SkillUp::cost(skill);
  const SkillUp::Counts counts = be.copy_skill_ups(copy_id);
  // A skill outside 1..3 reads as no skill-ups instead of indexing past the counts.
  const int count = skill >= 1 && skill <= 3 ? counts[size_t(skill - 1)] : 0;
  const std::string name = skill_name(hero, skill);

  auto* layer = _centred_dialog(Lang::t("SKILL UP", "อัปสกิล"), {660, 430}, DIALOG_LAYER);
  layer->set_name("SkillUpWindow");
  ui::VBoxContainer* column = layer->content();
  column->set_separation(8);
  spacer(column, 14);

  // Levels are counts plus one: a skill raised once reads "Lv.2  >  Lv.3".
  auto* head = column->add_child(kit::label(fill("%s   Lv.%d  >  Lv.%d", {name, num(1 + count), num(2 + count)}), 22, HEAD_GOLD, 4));
  head->set_name("Head");
  head->set_horizontal_alignment(ui::HAlign::Center);
  auto* line = column->add_child(kit::label(Lang::t("+10% damage, healing and debuff chance of this skill. Cooldowns never change.",
                                                "+10% ความเสียหาย การฮีล และโอกาสติดดีบัฟของสกิลนี้ คูลดาวน์ไม่เปลี่ยน"),
                                        15, Color::hex(0xCDD6EE), 3));
  line->set_horizontal_alignment(ui::HAlign::Center);
  UIKit::fit_label(line, 600);

  // Shared ownership, because the handlers of the tiles and of the confirm button use the state
  // after this method has returned.
  auto state = std::make_shared<SkillUpState>();
  state->need = need;
  for (const json& c : be.skill_up_fodder(copy_id)) state->candidates.push_back(core::text(c, "id"));
  const int have = int(state->candidates.size());

  auto* cost_line = column->add_child(kit::label("", 17, CREAM, 3));
  cost_line->set_name("CostLine");
  cost_line->set_horizontal_alignment(ui::HAlign::Center);

  auto* scroll = column->make_child<ui::ScrollContainer>("Tiles");
  scroll->set_custom_minimum_size({0, 150});
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  auto* inset = scroll->make_child<ui::MarginContainer>("Inset");
  inset->set_margins(12, 4, 0, 0);
  auto* grid = inset->make_child<ui::GridContainer>("Grid");
  // Seven tiles of 76 with six gaps of 8 take 580 of the window's 660, which leaves room for the
  // inset and the scrollbar. Further tiles wrap and scroll downwards.
  grid->set_columns(7);
  grid->set_h_separation(8);
  grid->set_v_separation(8);

  auto* message = column->add_child(kit::label("", 15, MESSAGE_RED, 3));
  message->set_name("Message");
  message->set_horizontal_alignment(ui::HAlign::Center);
  message->set_autowrap_mode(ui::AutowrapMode::WordSmart);

  auto* confirm = _window_buttons(column, layer, Lang::t("Cancel", "ยกเลิก"), Lang::t("Skill Up", "อัปสกิล")).confirm;

  // Handlers reach the controls through Ref and test get() before each use, since the window may
  // be closed while the request is still running.
  engine::Ref<ui::Control> window = layer;
  engine::Ref<ui::Button> confirm_ref = confirm;
  engine::Ref<ui::Label> cost_ref = cost_line;
  std::vector<engine::Ref<ui::Button>> tiles;
  for (const std::string& id : state->candidates) {
    auto* tile = grid->add_child(kit::flat_button("", {76, 76}));
    tile->set_name("Tile_" + id);
    tile->set_flat(false);
    // The candidates share one portrait, that of the copy being raised, so the level below it is
    // what tells the tiles apart.
    place(tile->add_child(_portrait(hero)), {4, 4}, {68, 68});
    auto* lv = tile->add_child(kit::label(fill("Lv.%d", {num(be.copy_level(id))}), 14, Color::white(), 4));
    place(lv, {6, 54}, {64, 20});
    tiles.push_back(tile);
  }

  // Brings the cost line, the confirm button and the tile borders in line with the state. The
  // closure copies the tiles list, so it has to be assigned after the loop that fills it.
  auto refresh = std::make_shared<std::function<void()>>();
  *refresh = [state, tiles, confirm_ref, cost_ref, hero_name, have] {
    const int chosen = int(state->chosen.size());
    // The Thai sentence names the hero before the number, so the two languages pass their values
    // in a different order. Keep each list in step with its own placeholders.
    if (auto* c = cost_ref.get())
      c->set_text(Lang::is_thai()
                      ? fill("ใช้ร่างซ้ำของ %s %d ตัว:  เลือกแล้ว %d / %d   (มีให้เลือก %d ตัว)",
                             {hero_name, num(state->need), num(chosen), num(state->need), num(have)})
                      : fill("Give up %d extra copy(ies) of %s:  %d / %d chosen   (you have %d to choose from)",
                             {num(state->need), hero_name, num(chosen), num(state->need), num(have)}));
    if (auto* c = cost_ref.get()) UIKit::fit_label(c, 600);
    // The number chosen must match the cost exactly; with a cost of 2, one chosen copy keeps the
    // button disabled.
    if (auto* b = confirm_ref.get()) b->set_disabled(chosen != state->need);
    for (size_t i = 0; i < tiles.size(); ++i) {
      auto* t = tiles[i].get();
      if (!t) continue;
      const bool on = std::find(state->chosen.begin(), state->chosen.end(), state->candidates[i]) != state->chosen.end();
      auto box = kit::box(TILE_FILL, on ? GOLD : TILE_BORDER, 8, on ? 3 : 2);
      for (const char* s : {"normal", "hover", "pressed", "focus"}) t->add_theme_stylebox_override(s, box);
    }
  };
  engine::Ref<ui::Label> message_ref = message;
  for (size_t i = 0; i < tiles.size(); ++i) {
    const std::string id = state->candidates[i];
    // A click on a chosen tile releases it, and a click on another one adds it while there is
    // room. With a cost of 2 and a, b chosen, clicking c changes nothing; clicking a and then c
    // leaves b, c. To swap, the player has to release one first.
    tiles[i].get()->pressed.connect(this, [state, id, refresh, message_ref] {
      auto it = std::find(state->chosen.begin(), state->chosen.end(), id);
      if (it != state->chosen.end()) state->chosen.erase(it);
      else if (int(state->chosen.size()) < state->need) state->chosen.push_back(id);
      // Removes a shortage or refusal text, which described the state before this click.
      if (auto* m = message_ref.get()) m->set_text("");
      (*refresh)();
    });
  }
  // Said at once rather than after a press, because the confirm button can't be enabled here: with
  // 1 candidate for a cost of 2, the chosen number never reaches 2.
  if (have < need)
    message->set_text(fill(Lang::t("Not enough extra copies of %s: you need %d, you have %d. Get more from the summon.",
                                   "ร่างซ้ำของ %s ไม่พอ: ต้องใช้ %d มีอยู่ %d หาเพิ่มได้จากการอัญเชิญ"),
                           {hero_name, num(need), num(have)}));

  confirm->pressed.connect(this, [this, copy_id, skill, state, confirm_ref, window, message_ref] {
    // Disabled before the request starts, so that a second press doesn't send the same skill-up
    // twice.
    if (auto* b = confirm_ref.get()) b->set_disabled(true);
    // Called when the backend says no. The window stays open with the reason, and the button comes
    // back only if the choice still has the right size.
    auto refused = [state, confirm_ref, message_ref](const std::string& error) {
      if (auto* m = message_ref.get()) m->set_text(SkillUp::reason_text(error));
      if (auto* b = confirm_ref.get()) b->set_disabled(int(state->chosen.size()) != state->need);
    };
    engine::start(this, _run_skill_up(copy_id, skill, state->chosen, window, refused));
  });
  (*refresh)();
  layer->show();
}

// Sends the skill-up and, on success, closes the window and announces the new level. The
// parameters are taken by value on purpose: the coroutine keeps its own copies across the await,
// while references could outlive what they point to. The fodder list is thus the choice as it
// stood at the press.
engine::Task HeroPage::_run_skill_up(std::string copy_id, int skill, std::vector<std::string> fodder,
                                     engine::Ref<ui::Control> window, std::function<void(const std::string&)> refused) {
  auto& be = Backend::instance();
  const json r = co_await be.skill_up_copy(copy_id, skill, fodder);
  // A reply without an "ok" field counts as refused.
  if (!core::flag(r, "ok", false)) {
    refused(core::text(r, "error"));
    co_return;
  }
  // The player may have closed the window during the wait; the rest still runs, since the skill
  // has been raised either way.
  if (auto* w = window.get()) w->queue_free();
  const std::string hero = be.copy_hero(copy_id);
  const std::string name = skill_name(hero, skill);
  // Read after the await, not carried over from the window, so the messages tell the level after
  // the skill-up. The clamp keeps the index within 0..2.
  const SkillUp::Counts counts = be.copy_skill_ups(copy_id);
  const std::string level = num(1 + counts[size_t(std::clamp(skill, 1, 3) - 1)]);
  services::SFX::play(this, "st_buff", 0.0, -6.0);
  _show_toast(fill(Lang::t("%s raised to Lv.%d", "%s เพิ่มเป็น Lv.%d แล้ว"), {name, level}));
  be.system_say(fill(Lang::t("%s: %s raised to Lv.%d.", "%s: %s เพิ่มเป็น Lv.%d แล้ว"), {be.hero_label(hero), name, level}));
  // Comes last, to redraw the page with the new levels and without the copies given up.
  _rebuild();
}

// ==== skill details window ======================================================================

void HeroPage::_open_skill_details(const std::string& hero_id, int index) {
  // Works for a hero without a copy too: the counts are then zero, the window shows Lv.1 and its
  // next step, and both the status line and the skill-up button are left out. The index is
  // 0-based; a hero missing from the catalogue or an index past the last named skill opens no
  // window.
  const data::HeroDetails* details = TeamRoster::details(hero_id);
  if (index < 0 || index >= skill_count(details)) return;
  auto& be = Backend::instance();
  const int skill = index + 1;
  const std::string candidate = _copy_for(hero_id);
  const std::string copy = !candidate.empty() && be.is_copy(candidate) ? candidate : std::string();
  const SkillUp::Counts counts = copy.empty() ? SkillUp::Counts{0, 0, 0} : be.copy_skill_ups(copy);
  // The counts hold three entries, so a later index reads the last one.
  const int level = counts[size_t(std::min(index, 2))];

  auto* layer = _centred_dialog(Lang::t("SKILL DETAILS", "รายละเอียดสกิล"), {660, 490}, DIALOG_LAYER);
  layer->set_name("SkillDetailsWindow");
  ui::VBoxContainer* column = layer->content();
  column->set_separation(6);
  spacer(column, 14);

  auto* head = column->add_child(kit::label(fill("%s   Lv.%d", {skill_name(hero_id, skill), num(1 + level)}), 22, HEAD_GOLD, 4));
  head->set_name("Head");
  head->set_horizontal_alignment(ui::HAlign::Center);
  auto* sub = column->add_child(kit::label(kind_line(details, index), 15, Color{0.8f, 0.85f, 0.95f}, 3));
  sub->set_name("Kind");
  sub->set_horizontal_alignment(ui::HAlign::Center);

  auto* scroll = column->make_child<ui::ScrollContainer>("Description");
  scroll->set_custom_minimum_size({0, 76});
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  auto* text = scroll->add_child(kit::label(TeamRoster::skill_description(hero_id, index), 15, CREAM, 3));
  text->set_name("DescriptionText");
  text->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  text->set_h_size_flags(ui::size_flags::EXPAND_FILL);

  auto* divider = column->add_child(UIKit::divider(560));
  divider->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  auto* up = column->add_child(kit::label(fill(Lang::t("Skill Up:  Lv.%d  >  Lv.%d", "อัปสกิล:  Lv.%d  >  Lv.%d"),
                                           {num(1 + level), num(2 + level)}),
                                      18, GOLD, 3));
  up->set_horizontal_alignment(ui::HAlign::Center);

  auto* rows = column->make_child<ui::GridContainer>("Rows");
  rows->set_columns(4);
  rows->set_h_separation(22);
  rows->set_v_separation(4);
  rows->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  int r = 0;
  for (const data::ValueRow& row : SkillInfo::rows(hero_id, skill)) {
    // The level here is the number of skill-ups, so 0 gives the values of Lv.1 and level + 1 those
    // after the next one.
    const double now = SkillInfo::value_at(row, level);
    const double next = SkillInfo::value_at(row, level + 1);
    // A chance that the next skill-up no longer raises is at its limit and gets the "(max)" mark.
    // The small margin keeps rounding in the doubles from hiding two equal values. Rows that
    // aren't a chance are never marked.
    const bool capped = row.chance && next <= now + 0.0001;
    // Four cells per row, matching the four columns: name, value now, arrow, value next. A row
    // that added fewer would shift the ones after it.
    auto* name = rows->add_child(kit::label(row.label_text(), 16, CREAM, 3));
    name->set_name("RowName" + std::to_string(r));
    name->set_custom_minimum_size({250, 0});
    auto* value = rows->add_child(kit::label(SkillInfo::percent_text(now), 17, Color{0.85f, 0.9f, 1.0f}, 3));
    value->set_name("RowNow" + std::to_string(r));
    rows->add_child(kit::label(">", 17, GOLD, 3));
    auto* after = rows->add_child(kit::label(SkillInfo::percent_text(next) + (capped ? Lang::t(" (max)", " (สูงสุด)") : ""), 17,
                                         capped ? MAX_ORANGE : NEXT_GREEN, 3));
    after->set_name("RowNext" + std::to_string(r));
    ++r;
  }

  auto* note = column->add_child(kit::label(Lang::t("Unchanged: cooldown, durations, and the strength of buffs and debuffs. A debuff "
                                                "chance never goes above 70%.",
                                                "ไม่เปลี่ยน: คูลดาวน์ ระยะเวลา และความแรงของบัฟและดีบัฟ โอกาสติดดีบัฟไม่เกิน 70%"),
                                        14, Color{0.7f, 0.75f, 0.88f}, 3));
  note->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  note->set_horizontal_alignment(ui::HAlign::Center);

  // Stays empty without a copy. With one it decides both the status line and whether the button
  // below is enabled, so the two always agree.
  std::string reason;
  if (!copy.empty()) {
    reason = SkillUp::check(be.copy_level(copy), counts, skill);
    auto* status = column->add_child(
        kit::label(reason.empty() ? fill(Lang::t("Cost: %d extra copy(ies) of this hero.", "ค่าใช้จ่าย: ร่างซ้ำของฮีโร่ตัวนี้ %d ตัว"),
                                     {num(SkillUp::cost(skill))})
                              : SkillUp::reason_text(reason),
               15, reason.empty() ? NEXT_GREEN : REASON_ORANGE, 3));
    status->set_name("Status");
    status->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    status->set_horizontal_alignment(ui::HAlign::Center);
  }

  flexible_gap(column);
  // The confirm label is empty without a copy, and the test for null below covers a window that
  // has no such button.
  auto* go = _window_buttons(column, layer, Lang::t("Close", "ปิด"), copy.empty() ? "" : Lang::t("Skill Up...", "อัปสกิล..."))
                 .confirm;
  engine::Ref<ui::Control> window = layer;
  if (go) {
    go->set_name("SkillUp");
    go->set_disabled(!reason.empty());
    // This window goes away before the skill-up window opens, so the two don't lie on top of each
    // other. The copy and the skill were captured when the window was built, so a later change of
    // the picked row doesn't alter what is raised.
    go->pressed.connect(this, [this, window, copy, skill] {
      if (auto* w = window.get()) w->queue_free();
      _open_skill_up(copy, skill);
    });
  }
  layer->show();
}

}  // namespace torlune::screens
