// The hero page's detail panels: the left stage with the hero's figure, texts and strip of
// copies; the right panel with the tabs, the head row and the bottom buttons; the Info tab.
#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "data/power_score.hpp"
#include "data/team_roster.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/heroes/hero_page_names.hpp"
#include "screens/kit/page_parts.hpp"
#include "screens/heroes/hero_sort.hpp"
#include "screens/kit/team/team_screen.hpp"
#include "screens/kit/visuals/hero_figure.hpp"
#include "screens/kit/visuals/unit_figures.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/color_rect.hpp"
#include "ui/margin_container.hpp"
#include "ui/panel.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace torlune::screens {

namespace {



// Text colours of the Info tab: MUTED for stat names and for a price that is covered, NOTE_BLUE
// for the derived note in a row, GAIN_GREEN for what equipment adds, SHORT_RED for a price the
// player cannot pay.
constexpr engine::Color MUTED{0.82f, 0.75f, 0.62f};
constexpr engine::Color NOTE_BLUE{0.62f, 0.8f, 1.0f};
constexpr engine::Color GAIN_GREEN{0.55f, 1.0f, 0.55f};
constexpr engine::Color SHORT_RED{1.0f, 0.45f, 0.4f};

}  // namespace

// ==== left detail panel =========================================================================

void HeroPage::_build_detail_left() {
  const std::string hero = _selected;
  const bool owned = TeamRoster::is_owned(hero);
  // Owned and known are separate questions: owned decides what is revealed, known whether the
  // catalogue may be asked for this id. The picture lookups and the hero_info pointer used below
  // depend on known.
  const bool known = kit::hero_info(hero) != nullptr;
  const std::string element = heroes::hero_element(hero);
  auto& be = Backend::instance();

  auto* stage = _content->make_child<ui::Panel>("Stage");
  stage->add_theme_stylebox_override(
      "panel", kit::has_frame_art() ? kit::frame_style() : kit::box({0.14f, 0.09f, 0.07f, 0.9f}, {0.4f, 0.28f, 0.16f}, 10, 2));
  stage->set_mouse_filter(ui::MouseFilter::Ignore);
  stage->set_clip_contents(true);
  place(stage, WINDOW.position + Vec2{24, 68}, {540, 420});

  const bool tall = known && !TeamRoster::anim2d_frames(hero, "idle").empty();
  // The height of the ground line on the stage. Painted heroes stand lower, at 258, and the story
  // box below starts lower to make room for them.
  const float feet = tall ? 258 : 232;
  // Added before the picture, so it is drawn behind the hero. An unowned hero gets grey in place
  // of its element colour.
  auto* decor = stage->make_child<StageDecor>(owned ? element_color(element) : Color{0.5f, 0.5f, 0.55f}, element,
                                              Vec2{270, tall ? feet - 8 : feet});
  place(decor, {0, 0}, {540, 420});
  if (!kit::has_frame_art()) _add_ornament(stage, {0, 0}, {540, 420});

  // The preview: the first idle frame (or the catalogue's frame picture) and, with painted idle
  // frames, the painted picture over it; the per-frame step plays them. The shared figure stands
  // in for a hero without any of those pictures; a hero outside the catalogue gets nothing.
  const auto idle = known ? TeamRoster::frames(hero, "idle") : std::vector<data::Picture>{};
  const auto painted = known ? TeamRoster::anim2d_frames(hero, "idle") : std::vector<data::Picture>{};
  data::Picture first = idle.empty() ? nullptr : idle.front();
  if (!first && known) first = heroes::picture(std::string(kit::hero_info(hero)->frame));
  const Color shade = owned ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0.85f};
  if (first || !painted.empty()) {
    const render::PixelRect bounds = TeamRoster::idle_bounds(hero);
    // The horizontal middle of the visible body inside the 128 wide frame, so that the body, not
    // the frame, is centred on the stage. Bounds starting at 40 with a width of 30 give 55, and
    // the frame is placed at 270 - 55 = 215. Without bounds the frame's own middle, 64, is used.
    const float body_x = bounds.empty() ? 64.0f : float(bounds.x) + float(bounds.w) / 2;
    auto* pic = stage->make_child<ui::TextureRect>(first, "Picture");
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::Scale);
    pic->set_texture_filter(render::ItemTextureFilter::Nearest);
    pic->set_mouse_filter(ui::MouseFilter::Ignore);
    pic->set_modulate(shade);
    // The feet are taken to be 122 down in the 128 high frame, so subtracting 122 puts them on the
    // ground line.
    place(pic, {270 - body_x, feet - 122}, {128, 128});
    _picture = pic;
    // Cleared first and set again only when painted frames exist, so the per-frame step does not
    // go on using a picture from an earlier build.
    _hd_picture = nullptr;
    _hd_animated = false;
    if (!painted.empty()) {
      // Scales the frame so that ANIM2D_HEIGHT becomes 160 units on the stage, times the hero's
      // own size factor. With a height of 320, say, and a factor of 1.1 the scale is 0.55.
      const float scale = float(160.0 / TeamRoster::ANIM2D_HEIGHT * TeamRoster::anim2d_size(hero));
      auto* hd = stage->make_child<ui::TextureRect>(painted.front(), "PaintedPicture");
      hd->set_expand(true);
      hd->set_stretch_mode(ui::StretchMode::Scale);
      hd->set_texture_filter(render::ItemTextureFilter::LinearMipmaps);
      hd->set_mouse_filter(ui::MouseFilter::Ignore);
      hd->set_modulate(shade);
      const Vec2 feet_px{float(TeamRoster::ANIM2D_FEET_X) * scale, float(TeamRoster::ANIM2D_FEET_Y) * scale};
      // Moves the scaled frame back by the position of the feet inside it, so they land at x 270
      // and 6 below the ground line whatever the scale.
      place(hd, Vec2{270, feet + 6} - feet_px, Vec2{float(TeamRoster::ANIM2D_FRAME_W), float(TeamRoster::ANIM2D_FRAME_H)} * scale);
      // The plain picture is hidden and not removed, because _picture still points to it.
      pic->hide();
      _hd_picture = hd;
      _hd_animated = true;
    }
  } else if (known) {
    // The figure can be missing, in which case the stage shows only its decor. It is set up and
    // positioned while still held here; after the move, only the pointer f may be used.
    if (auto figure = visuals::make_hero_figure(hero)) {
      figure->setup();
      figure->set_position({270, feet});
      figure->set_scale({0.95f, 0.95f});
      if (!owned) figure->set_modulate({0, 0, 0, 0.85f});
      auto* f = stage->add_child(std::move(figure));
      f->play_animation(_anim);
      _figure = f;
    }
  }

  // The selected copy counts only if it belongs to the hero on show. Otherwise shown stays empty,
  // and level and stars are asked for by hero id.
  const std::string shown = !_selected_copy.empty() && be.copy_hero(_selected_copy) == hero ? _selected_copy : "";
  const int level = shown.empty() ? be.hero_level(hero) : be.copy_level(shown);
  auto* caption = stage->add_child(
      kit::label(fill("Lv.%d  %s", {num(level), owned ? hero_name_text(hero) : std::string("???")}), 28, {1.0f, 0.95f, 0.75f}, 5));
  caption->set_name("Caption");
  caption->set_font(_bold_font());
  caption->set_horizontal_alignment(ui::HAlign::Center);
  place(caption, {0, 12}, {540, 40});
  UIKit::fit_label(caption, 520);

  // An unowned hero has no copy to read, so it is shown with one star.
  const int stars = owned ? _hero_stars(shown.empty() ? hero : shown) : 1;
  auto* row = stage->make_child<StarRow>(stars, 5);
  row->set_position({270 - 65, 56});

  if (owned) {
    auto* role = stage->add_child(kit::label(_role_text(heroes::hero_role(hero)), 18, {1.0f, 0.93f, 0.7f}, 5));
    role->set_name("Role");
    role->set_font(_bold_font());
    role->set_horizontal_alignment(ui::HAlign::Center);
    place(role, {0, 82}, {540, 28});
    UIKit::fit_label(role, 520);
  }

  auto* story = stage->make_child<ui::Panel>("StoryBox");
  story->add_theme_stylebox_override("panel", kit::box({0.06f, 0.04f, 0.03f, 0.72f}, {0.45f, 0.32f, 0.18f, 0.9f}, 8, 2));
  story->set_mouse_filter(ui::MouseFilter::Ignore);
  // Both layouts end at the same bottom line, 394: 284 + 110 for a painted hero and 262 + 132 for
  // the others. Only the top moves, to make room for the lower feet.
  place(story, tall ? Vec2{32, 284} : Vec2{32, 262}, tall ? Vec2{476, 110} : Vec2{476, 132});
  auto* story_title = story->add_child(kit::label(Lang::t("Story", "เรื่องราว"), 17, GOLD, 3));
  story_title->set_font(_bold_font());
  place(story_title, tall ? Vec2{14, 5} : Vec2{14, 8}, {200, 26});
  // Two em spaces indent the first line as a paragraph. The story is withheld for a hero that is
  // not owned, and an id outside the catalogue has none to look up.
  const std::string text = owned && known ? "\u2003\u2003" + TeamRoster::story_text(hero) : "\u2003\u2003???";
  auto* story_text = story->add_child(kit::label(text, 15, {0.9f, 0.86f, 0.76f}, 2));
  story_text->set_name("Story");
  story_text->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  story_text->set_clip_text(true);
  // Longer stories are cut after three lines with an ellipsis, so the text stays inside the box in
  // both layouts.
  story_text->set_max_lines_visible(3);
  story_text->set_ellipsis(true);
  place(story_text, tall ? Vec2{14, 34} : Vec2{14, 43}, tall ? Vec2{448, 72} : Vec2{448, 83});

  // The strip uses the same list and slots as the grid view, so the framed copy is the same in
  // both.
  const std::vector<std::string> ids = _listed_ids();
  const int chosen = _chosen_slot(ids);
  // Fits seven cells and six gaps of 8 into the 540 wide strip: (540 - 48) / 7 is about 70.3. The
  // pitch given to setup adds the gap back.
  const float cell = (540 - 6 * 8) / 7.0f;
  auto* strip = _content->make_child<ui_kit::VirtualGrid>("Strip");
  // Has to be set before setup, which lays the cells out; the 1 passed there then gives a single
  // row.
  strip->horizontal = true;
  place(strip, WINDOW.position + Vec2{24, 498}, {540, cell + 16});
  kit::style_scroll(strip);
  strip->setup(int(ids.size()), 1, {cell + 8, cell}, [this, ids, chosen, cell](int i) -> std::unique_ptr<ui::Control> {
    return _thumb(ids[size_t(i)], cell, i == chosen, i);
  });
  // Applied after setup, when the strip knows its length; this keeps its place when the page is
  // rebuilt.
  if (_kept_strip_scroll) strip->set_h_scroll(*_kept_strip_scroll);
  _strip = strip;
}

// ==== right panel ===============================================================================

void HeroPage::_build_right_panel() {
  const std::string hero = _selected;
  const bool owned = TeamRoster::is_owned(hero);
  const Vec2 origin = WINDOW.position + Vec2{594, 68};

  for (size_t i = 0; i < TABS.size(); ++i) {
    // A copy of the id, which the press handler takes with it beyond this loop.
    const std::string id = TABS[i].id;
    auto* b = _content->add_child(kit::tab_button(_tr(TABS[i].caption), id == _tab, 96));
    b->set_name("Tab_" + id);
    b->set_position(origin + Vec2{0, 58.0f * float(i)});
    b->add_to_group("tut_tab_" + id);
    b->pressed.connect(this, [this, id] { _set_tab(id); });
  }

  auto* panel = _content->make_child<ui::Panel>("TabPanel");
  panel->add_theme_stylebox_override("panel", kit::frame_style());
  panel->set_mouse_filter(ui::MouseFilter::Ignore);
  place(panel, origin + Vec2{104, 0}, {382, 462});
  if (!kit::has_frame_art()) _add_ornament(panel, {0, 0}, {382, 462});
  auto* column = panel->make_child<ui::VBoxContainer>("Column");
  column->set_separation(4);
  // The inset leaves 28 on the left and the right: 28 + 326 + 28 = 382. The head row and its width
  // sums rely on the 326.
  place(column, {28, 26}, {326, 408});

  auto* collection = _content->add_child(kit::plate_button(Lang::t("Collection", "คอลเลกชัน"), {130, 46}, 17, true));
  collection->set_name("CollectionButton");
  collection->set_position({BOTTOM_ROW_X + 244, BOTTOM_ROW_Y});
  collection->pressed.connect(this, [this] { _open_collection(); });
  auto* team = _content->add_child(kit::plate_button(Lang::t("Main team", "ทีมหลัก"), {104, 46}, 14, false));
  team->set_name("MainTeam");
  team->set_position({618, BOTTOM_ROW_Y});
  team->add_to_group("tut_main_team");
  team->pressed.connect(this, [this] { _open_main_team(); });

  // The head comes first in the column, and the tab's content follows in the space below it. An
  // unowned hero gets the notice between the two.
  _head_row(column, hero, owned);
  if (!owned) {
    auto* line = column->add_child(kit::label(Lang::t("You do not own this hero yet", "คุณยังไม่มีฮีโร่ตัวนี้"), 17,
                                          {1.0f, 0.85f, 0.5f}, 3));
    line->set_name("NotOwned");
  }
  // Each tab fills the column in its own file; an unknown tab shows its head alone.
  if (_tab == "info") _fill_info(column, hero, owned);
  else if (_tab == "skill") _fill_skill(column, hero, TeamRoster::details(hero));
  else if (_tab == "equip") _fill_equipment(column, hero, TeamRoster::details(hero) && TeamRoster::details(hero)->magic);
  else if (_tab == "awaken") _fill_awaken(column, hero, owned);
  else if (_tab == "rune") _fill_slots(column);
}

// Has two forms. The Info tab shows the element, the name and, for an owned hero, the padlock and
// the Dissolve button; other tabs show an icon and a heading. Both early returns belong to the
// Info form, so the code after them serves the other tabs.
void HeroPage::_head_row(ui::VBoxContainer* column, const std::string& hero, bool owned) {
  auto* head = column->make_child<ui::HBoxContainer>("Head");
  head->set_separation(10);
  head->set_custom_minimum_size({326, 40});
  if (_tab == "info") {
    const std::string element = heroes::hero_element(hero);
    auto* dot = head->make_child<ElementDot>(element_color(element), element);
    dot->set_custom_minimum_size({32, 32});
    const std::string name = hero_name_text(hero);
    auto* label = head->add_child(kit::label(owned ? name : fill("??? (%s)", {name}), 26, GOLD, 4));
    label->set_name("HeroName");
    label->set_vertical_alignment(ui::VAlign::Center);
    // The width left for the name. For an owned hero the dot, padlock, button and spacing leave
    // 132 of the 326; an unowned hero has only the dot and one gap beside the name, which leaves
    // 284. A wider button or another control in this row must be taken off here too, or a long
    // name pushes it out.
    const float room = owned ? 326 - 32 - 38 - 88 - 30 - 6 : 326 - 42;
    kit::fit_label(label, room, 26, 14);
    if (!owned) return;
    auto& be = Backend::instance();
    // Lock and Dissolve act on this one copy. Both handlers keep its id from the time of building,
    // so the row has to be rebuilt when the selection or the lock changes.
    const std::string copy = _copy_for(hero);
    const bool locked = be.copy_locked(copy);
    auto* lock = head->make_child<PadlockToggle>(locked);
    lock->set_tooltip_text(locked ? Lang::t("Locked: this hero cannot be dissolved. Tap to unlock.",
                                            "ล็อกอยู่: ย่อยฮีโร่ตัวนี้ไม่ได้ แตะเพื่อปลดล็อก")
                                  : Lang::t("Tap to lock this hero (protects it from being dissolved).",
                                            "แตะเพื่อล็อกฮีโร่ตัวนี้ (กันไม่ให้ถูกย่อย)"));
    lock->pressed.connect(this, [this, copy] { _toggle_copy_lock(copy); });
    // Takes up the free width and so pushes the Dissolve button to the right edge.
    auto* gap = head->make_child<ui::Control>("Gap");
    gap->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    gap->set_mouse_filter(ui::MouseFilter::Ignore);
    auto* dissolve = head->add_child(kit::plate_button(Lang::t("Dissolve", "ย่อย"), {88, 34}, 13, false));
    dissolve->set_name("Dissolve");
    dissolve->set_v_size_flags(ui::size_flags::SHRINK_CENTER);
    // The last copy of a hero cannot be dissolved, nor can a locked one. The tooltip gives the
    // lock as the reason first when both apply.
    const bool more = be.copy_count(hero) > 1;
    dissolve->set_disabled(locked || !more);
    dissolve->set_tooltip_text(locked  ? Lang::t("Locked.", "ล็อกอยู่")
                               : more ? Lang::t("Turn this copy into 50 shards.", "เปลี่ยนตัวนี้เป็นเศษ 50 ชิ้น")
                                      : Lang::t("Only extra copies can be dissolved (this is your only copy).",
                                                "ย่อยได้เฉพาะตัวที่ซ้ำ (นี่คือตัวเดียวที่คุณมี)"));
    // A tap only asks for confirmation and passes the hero along with the copy.
    dissolve->pressed.connect(this, [this, copy, hero] { _confirm_dissolve(copy, hero); });
    return;
  }
  // The tab id is the fallback heading, kept when no tab matches or the matching one has an empty
  // heading. The test reads the heading's first character, so a heading may be empty but must not
  // be null.
  std::string heading = _tab;
  for (const auto& t : TABS)
    if (_tab == t.id && *t.heading) heading = _tr(t.heading);
  head->make_child<TabIcon>(_tab);
  auto* label = head->add_child(kit::label(heading, 26, GOLD, 4));
  label->set_vertical_alignment(ui::VAlign::Center);
  kit::fit_label(label, 280, 26, 14);
}

// ==== Info tab ==================================================================================

void HeroPage::_stat_row(ui::VBoxContainer* column, const std::string& label, const std::string& value) {
  // The node name uses the untranslated label, so it is the same in each language, while the
  // visible text goes through _tr.
  auto* row = column->make_child<ui::HBoxContainer>("Row_" + label);
  auto* l = row->add_child(kit::label(_tr(label), 16, MUTED, 3));
  // The label takes the free width, which puts the value at the right edge.
  l->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  auto* v = row->add_child(kit::label(value, 16, CREAM, 3));
  v->set_name("Value");
  v->set_horizontal_alignment(ui::HAlign::Right);
  auto* line = column->make_child<ui::ColorRect>(Color{0.45f, 0.32f, 0.18f, 0.45f}, "Divider");
  line->set_custom_minimum_size({0, 1});
  line->set_mouse_filter(ui::MouseFilter::Ignore);
}

void HeroPage::_stat_section(ui::VBoxContainer* column, const std::string& title) {
  // Adds 8 above the title on top of the list's own separation, so the sections stand apart.
  auto* gap = column->make_child<ui::Control>("SectionGap");
  gap->set_custom_minimum_size({0, 8});
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* l = column->add_child(kit::label(_tr(title), 15, GOLD, 3));
  l->set_name("Section_" + title);
}

// Shows the stat with equipment, and before it in green what the equipment adds. With 100 in base
// and 130 in geared, the gain is 30 and the value 130. A key missing from either map counts as 0.
// Unlike _stat_row, the label is shown as passed, without translation.
void HeroPage::_stat_pair(ui::VBoxContainer* column, const std::string& label, const heroes::StatMap& base,
                          const heroes::StatMap& geared, const std::string& key, const std::string& suffix,
                          const std::string& note, const std::string& tooltip) {
  auto get = [](const heroes::StatMap& m, const std::string& k) {
    const auto it = m.find(k);
    return it == m.end() ? 0.0 : it->second;
  };
  const double value = get(geared, key);
  const double gain = value - get(base, key);
  auto* row = column->make_child<ui::HBoxContainer>("Stat_" + key);
  row->set_separation(0);
  // A row needs the mouse for its tooltip to appear. A row without one lets the mouse through.
  row->set_mouse_filter(tooltip.empty() ? ui::MouseFilter::Ignore : ui::MouseFilter::Stop);
  if (!tooltip.empty()) row->set_tooltip_text(tooltip);
  auto* l = row->add_child(kit::label(label, 16, MUTED, 3));
  l->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  l->set_clip_text(true);  // a long label gives way to the numbers
  if (!note.empty()) {
    // The row has no separation, so the spaces at the end of the note and of the gain keep the
    // numbers apart.
    auto* n = row->add_child(kit::label(note + "   ", 13, NOTE_BLUE, 3));
    n->set_name("Note");
    n->set_vertical_alignment(ui::VAlign::Center);
  }
  // The small threshold hides rounding noise from the subtraction. A loss is not marked either; it
  // shows only in the value.
  if (gain > 0.001) {
    auto* g = row->add_child(kit::label("+" + heroes::stat_number(gain) + suffix + "  ", 14, GAIN_GREEN, 3));
    g->set_name("Gain");
    g->set_vertical_alignment(ui::VAlign::Center);
  }
  auto* v = row->add_child(kit::label(heroes::stat_number(value) + suffix, 16, CREAM, 3));
  v->set_name("Value");
  auto* line = column->make_child<ui::ColorRect>(Color{0.45f, 0.32f, 0.18f, 0.45f}, "Divider");
  line->set_custom_minimum_size({0, 1});
  line->set_mouse_filter(ui::MouseFilter::Ignore);
}

void HeroPage::_fill_info(ui::VBoxContainer* column, const std::string& hero, bool owned) {
  auto& be = Backend::instance();
  // An empty copy id stands for an unowned hero. Level and cap then fall back to 1 and the general
  // LEVEL_CAP, so the rows below still have figures to work with.
  const std::string copy = owned ? _copy_for(hero) : std::string();
  const int level = copy.empty() ? 1 : be.copy_level(copy);
  const int cap = copy.empty() ? TeamRoster::LEVEL_CAP : TeamRoster::hero_cap(copy);
  // One number serves as two prices: the next level costs this much Soul Power and the same amount
  // of gold.
  const std::int64_t cost = TeamRoster::exp_to_next(level);
  const std::int64_t soul = be.soul_power();
  const std::int64_t gold = be.gold();
  const bool capped = owned && level >= cap;
  // At the cap there is nothing to buy, so a lack of either currency no longer counts and the
  // price is not red.
  const bool short_of = !capped && (soul < cost || gold < cost);

  auto* row = column->make_child<ui::HBoxContainer>("LevelRow");
  row->set_separation(8);
  auto* exp = row->add_child(kit::label("EXP", 16, GOLD, 3));
  exp->set_vertical_alignment(ui::VAlign::Center);
  auto* bar = row->make_child<ExpBar>();
  bar->set_name("LevelBar");
  bar->set_h_size_flags(ui::size_flags::EXPAND_FILL);
  // The bar shows progress through the levels, not experience within a level. Level 1 is empty,
  // level 21 of 41 is (21 - 1) / (41 - 1) = 0.5, and the cap is full. The max avoids a division by
  // zero for a cap of 1.
  bar->setup(owned ? double(level - 1) / double(std::max(cap - 1, 1)) : 0.0);
  bar->set_tooltip_text(fill(Lang::t("Level %d of %d", "เลเวล %d จาก %d"), {num(level), num(cap)}));
  auto* arrow = row->make_child<LevelUpArrow>();
  arrow->add_to_group("tut_level_arrow");
  // Disabled and dim differ: an unowned or capped hero cannot be levelled at all, while a lack of
  // currency only dims the arrow. A dimmed arrow still calls _level_up, which must therefore deal
  // with a price the player cannot pay.
  arrow->set_disabled(!owned || capped);
  arrow->set_dim(soul < cost || gold < cost);
  // The first reason that applies is the one shown. With a cost of 500, Soul Power 300 and gold
  // 200, the tip names Soul Power although both are short.
  std::string tip;
  if (capped) tip = Lang::t("Max level", "เลเวลสูงสุด");
  else if (soul < cost)
    tip = fill(Lang::t("Not enough EXP (Soul Power): %d needed, you have %d", "EXP (พลังวิญญาณ) ไม่พอ: ต้องใช้ %d มีอยู่ %d"),
               {num(cost), num(soul)});
  else if (gold < cost)
    tip = fill(Lang::t("Not enough gold: %d needed, you have %d", "ทองไม่พอ: ต้องใช้ %d มีอยู่ %d"),
               {core::group_thousands(cost), core::group_thousands(gold)});
  else
    tip = fill(Lang::t("Level up: %d EXP (Soul Power) + %d gold", "อัปเลเวล: %d EXP (พลังวิญญาณ) + %d ทอง"),
               {num(cost), core::group_thousands(cost)});
  arrow->set_tooltip_text(tip);
  // The copy id is fixed when the tab is built. It is empty for an unowned hero, whose arrow is
  // disabled above.
  arrow->pressed.connect(this, [this, copy] { _level_up(copy); });

  auto* price = column->add_child(
      kit::label(capped ? std::string("MAX") : fill(Lang::t("%d EXP + %d Gold", "%d EXP + %d ทอง"), {num(cost), core::group_thousands(cost)}), 13,
             short_of ? SHORT_RED : MUTED, 3));
  price->set_name("Price");
  price->set_horizontal_alignment(ui::HAlign::Right);
  // The label must take the mouse for its tooltip to appear.
  price->set_mouse_filter(ui::MouseFilter::Stop);
  price->set_tooltip_text(fill(Lang::t("The next level costs %d EXP (Soul Power) and %d gold. You have %d EXP and %d gold.",
                                       "เลเวลถัดไปใช้ %d EXP (พลังวิญญาณ) และ %d ทอง คุณมี %d EXP และ %d ทอง"),
                               {num(cost), core::group_thousands(cost), num(soul), core::group_thousands(gold)}));

  auto* scroll = column->make_child<ui::ScrollContainer>("Stats");
  // The stats take whatever height the rows above leave in the column, and scroll within it.
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  kit::style_scroll(scroll);
  auto* margin = scroll->make_child<ui::MarginContainer>("StatMargin");
  margin->set_margins(0, 0, 18, 0);  // the scroll bar's lane stays free
  auto* list = margin->make_child<ui::VBoxContainer>("StatList");
  list->set_separation(4);

  // The same hero and copy are read twice, differing only in the last argument, so the difference
  // between the two maps is what _stat_pair shows as the gain.
  const heroes::StatMap base = heroes::stat_block(hero, copy, false);
  const heroes::StatMap geared = heroes::stat_block(hero, copy, true);
  const std::string element = heroes::hero_element(hero);
  const std::string role = heroes::hero_role(hero);
  std::string power = "-";
  if (owned) {
    // Power is worked out from the stats with equipment that are already at hand. Stats and level
    // must both be in ps before skill_kit receives it, and the kit then goes into compute together
    // with ps.
    data::PowerStats ps;
    for (const auto& [k, v] : geared) ps.stats.set(k, v);
    ps.level = level;
    const auto kit = data::PowerScore::skill_kit(copy, hero, false, ps);
    power = num(data::PowerScore::compute(ps, kit).power);
  }
  _stat_row(list, "Level", owned ? num(level) + " / " + num(cap) : "-");
  _stat_row(list, "Element", element.empty() ? "-" : _tr(element));
  _stat_row(list, "Role", role.empty() ? "-" : _role_text(role));
  _stat_row(list, "Power", power);
  _stat_section(list, "Vitality");
  _stat_pair(list, "HP", base, geared, "hp");
  _stat_pair(list, "SPD", base, geared, "spd");
  _stat_section(list, "Offense");
  _stat_pair(list, "P.ATK", base, geared, "p_atk");
  _stat_pair(list, "M.ATK", base, geared, "m_atk");
  _stat_pair(list, "ATK% (P.ATK & M.ATK)", base, geared, "atk_pct", "%");
  _stat_pair(list, "Penetration", base, geared, "pen", "%");
  // Dividing by 1 leaves the stat as it is: one point is shown as one percentage point, so a crit
  // of 12 reads as a 12% chance.
  const double F = 1.0;
  // Unlike the lookup in _stat_pair, which treats a missing key as 0, at() throws. The stat block
  // must therefore hold crit, debuff_hit, p_def, m_def, crit_resis and debuff_resis, also for an
  // unowned hero with an empty copy id.
  auto at = [&](const char* k) { return geared.at(k); };
  _stat_pair(list, "Crit", base, geared, "crit", "", fill(Lang::t("Crit Chance %s%", "โอกาสคริติคอล %s%"), {heroes::pct_text(at("crit") / F)}),
             Lang::t("Your chance to land a critical hit, before the enemy's Crit.Resis is taken off.",
                     "โอกาสติดคริติคอลของคุณ ก่อนหัก Crit.Resis ของศัตรู"));
  _stat_pair(list, "Crit.Damage", base, geared, "crit_dmg", "%");
  // The note is passed as an empty string only to reach the tooltip, which is the last parameter;
  // an empty note adds no label.
  _stat_pair(list, "Hit", base, geared, "hit", "", "",
             Lang::t("Your accuracy. An enemy whose Free is higher than your Hit can make you miss sometimes (chance to hit "
                     "= Hit / Free). Against ordinary chapter 1 monsters (Free about 20) a Hit of 20 or more always lands.",
                     "ความแม่นยำ ศัตรูที่มี Free สูงกว่า Hit ของคุณทำให้คุณตีพลาดได้บ้าง (โอกาสโดน = Hit / Free) "
                     "กับมอนสเตอร์ทั่วไปบทที่ 1 (Free ราว 20) Hit ตั้งแต่ 20 ขึ้นไปโดนเสมอ"));
  _stat_pair(list, "Debuff.Hit", base, geared, "debuff_hit", "",
             fill(Lang::t("Debuff Chance +%s%", "โอกาสติดดีบัฟ +%s%"), {heroes::pct_text(at("debuff_hit") / F)}),
             Lang::t("Added to the chance that your debuff / control skills land, before the enemy's Debuff.Resis is taken "
                     "off. The total chance is capped at 70%.",
                     "เพิ่มโอกาสที่สกิลดีบัฟ / ควบคุมของคุณจะติด ก่อนหัก Debuff.Resis ของศัตรู โอกาสรวมสูงสุด 70%"));
  _stat_section(list, "Defense");
  // Defence is not a percentage itself, so the note converts it with def_reduction_pct, while the
  // value column keeps the raw stat.
  _stat_pair(list, "P.DEF", base, geared, "p_def", "", fill(Lang::t("-%s% dmg", "ความเสียหาย -%s%"), {heroes::pct_text(heroes::def_reduction_pct(at("p_def")))}),
             Lang::t("Share of physical damage this DEF removes against chapter 1 monsters (at most 70%).",
                     "สัดส่วนความเสียหายกายภาพที่ DEF นี้ลดได้กับมอนสเตอร์บทที่ 1 (สูงสุด 70%)"));
  _stat_pair(list, "M.DEF", base, geared, "m_def", "", fill(Lang::t("-%s% dmg", "ความเสียหาย -%s%"), {heroes::pct_text(heroes::def_reduction_pct(at("m_def")))}),
             Lang::t("Share of magic damage this DEF removes against chapter 1 monsters (at most 70%).",
                     "สัดส่วนความเสียหายเวทที่ DEF นี้ลดได้กับมอนสเตอร์บทที่ 1 (สูงสุด 70%)"));
  _stat_pair(list, "Crit.Resis", base, geared, "crit_resis", "",
             fill(Lang::t("Enemy Crit Chance -%s%", "โอกาสคริติคอลของศัตรู -%s%"), {heroes::pct_text(at("crit_resis") / F)}),
             Lang::t("Lowers the chance that an enemy attack lands a critical hit on this hero, by this many percentage "
                     "points.",
                     "ลดโอกาสที่การโจมตีของศัตรูจะติดคริติคอลใส่ฮีโร่ตัวนี้ ตามจำนวนเปอร์เซ็นต์นี้"));
  _stat_pair(list, "Crit.Def", base, geared, "crit_def");
  // The monster's Hit comes from the constant in PowerScore, so the text follows it when it
  // changes; the cast drops any fraction. By the formula shown, a Hit of 20 against a Free of 25
  // gives 1 - 20 / 25 = 20%, and a Free of 100 would give 80% but is held at 70%.
  _stat_pair(list, "Free", base, geared, "free", "", "",
             fill(Lang::t("Chance to dodge an attack from a typical chapter 1 monster (Hit %d) = 1 - Hit / Free, at most 70%. "
                          "Below the monster's Hit you never dodge.",
                          "โอกาสหลบการโจมตีจากมอนสเตอร์ทั่วไปบทที่ 1 (Hit %d) = 1 - Hit / Free สูงสุด 70% "
                          "ถ้าต่ำกว่า Hit ของมอนสเตอร์จะหลบไม่ได้เลย"),
                  {num(std::int64_t(data::PowerScore::REF_ENEMY_HIT))}));
  _stat_pair(list, "Debuff.Resis", base, geared, "debuff_resis", "",
             fill(Lang::t("Enemy Debuff Chance -%s%", "โอกาสติดดีบัฟจากศัตรู -%s%"), {heroes::pct_text(at("debuff_resis") / F)}),
             Lang::t("Lowers the chance that an enemy's debuff / control skill lands on this hero by this many percentage "
                     "points (chapter 1). It never drops below 30%.",
                     "ลดโอกาสที่สกิลดีบัฟ / ควบคุมของศัตรูจะติดฮีโร่ตัวนี้ตามจำนวนเปอร์เซ็นต์นี้ (บทที่ 1) "
                     "แต่ไม่ต่ำกว่า 30%"));
}

// ==== team editor ===============================================================================

void HeroPage::_open_main_team() {
  // One team window at a time: a second tap returns here for as long as _team_window is set, so
  // the handle has to be empty again once the window is gone.
  if (_team_window) return;
  auto* w = add_child(std::make_unique<TeamScreen>());
  w->set_name("TeamWindow");
  w->add_to_group("tut_team_window");
  _team_window = w;
}

}  // namespace torlune::screens
