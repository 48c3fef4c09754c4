// The materials tab: every material kind held with its count, the detail of the selected one,
// and the combining of 50 hero shards into a new copy of the hero.
#include <algorithm>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "data/team_roster.hpp"
#include "screens/kit/team/team_widgets.hpp"
#include "screens/kit/item_detail.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/items/items_page.hpp"
#include "screens/kit/items_texts.hpp"
#include "services/lang.hpp"
#include "ui/color_rect.hpp"
#include "ui/grid_container.hpp"
#include "ui/margin_container.hpp"
#include "ui/panel.hpp"
#include "ui/progress_bar.hpp"
#include "ui/scroll_container.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::TeamRoster;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

// Ids that lead the list, in this order, when they are held. They have to match the ids in the
// item counts exactly, since they are compared as text.
constexpr const char* FIXED_FIRST[] = {"soul_fragment", "soul_crystal", "enchant_stone", "torlite", "awaken_shard"};

// The name of a shard's hero, empty when the roster has no such hero.
std::string shard_hero_name(const std::string& hero_id) {
  const auto* info = kit::hero_info(hero_id);
  return info ? std::string(info->name) : std::string();
}

}  // namespace

// An id without an entry gives an empty text. The detail panel does not ask here for shards, as it
// builds their line from the hero's name.
std::string ItemsPage::_material_use(const std::string& id) {
  const auto* m = items::material_text(id);
  return m ? Lang::t(m->use_en, m->use_th) : std::string();
}

std::string ItemsPage::_material_info(const std::string& id) {
  const auto* m = items::material_text(id);
  return m ? Lang::t(m->info_en, m->info_th) : std::string();
}

// Puts the held kinds in display order: the fixed ids, then the shards in roster order, then
// whatever remains. The order of counts itself matters only for that last group.
std::vector<std::string> ItemsPage::_shown_materials(const std::vector<std::pair<std::string, std::int64_t>>& counts) {
  std::vector<std::string> shown;
  auto held = [&](std::string_view id) {
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == id; });
    return it != counts.end() && it->second > 0;
  };
  // Drops kinds with no stock and ids already listed, so the three passes may overlap. With
  // torlite at 2, soul_fragment at 0 and some other id at 1, the result is torlite, then the other
  // id: the last pass meets torlite again and skips it.
  auto add = [&](const std::string& id) {
    if (held(id) && std::find(shown.begin(), shown.end(), id) == shown.end()) shown.push_back(id);
  };
  for (const char* id : FIXED_FIRST) add(id);
  for (const auto& hero : TeamRoster::HEROES) add("shard_" + std::string(hero.id));
  for (const auto& [id, n] : counts)
    if (id != Backend::SOUL_POWER_ID) add(id);
  return shown;
}

void ItemsPage::_build_materials() {
  // Two views of the same holdings: the pairs of item_list give the order, counts gives the amount
  // by id. Each shown id is looked up with counts.at, so both must hold the same ids.
  const auto counts = Backend::instance().items();
  const std::vector<std::string> shown = _shown_materials(Backend::instance().item_list());
  // The selected kind can vanish, for instance when its last shards are combined; the selection
  // then moves to the first tile. It ends up empty only when nothing is shown.
  if (std::find(shown.begin(), shown.end(), _mat_selected) == shown.end())
    _mat_selected = shown.empty() ? std::string() : shown.front();

  const int kinds = static_cast<int>(shown.size());
  auto* counter = _put_label(_content, fill("%d / %d", {std::to_string(kinds), std::to_string(MATERIAL_KIND_CAP)}), 17,
                             kinds >= MATERIAL_KIND_CAP ? Color{1.0f, 0.5f, 0.45f} : Color{0.85f, 0.8f, 0.7f},
                             {344, 98});
  counter->set_name("KindsCounter");
  counter->set_tooltip_text(Lang::t("Kinds of materials held / capacity.", "ชนิดวัตถุดิบที่มี / ความจุ"));
  counter->set_mouse_filter(ui::MouseFilter::Stop);

  auto* scroll = _content->make_child<ui::ScrollContainer>("MaterialScroll");
  scroll->set_position({44, 142});
  scroll->set_size({float(COLUMNS) * 80 + 26, float(MIN_ROWS) * 80});
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  kit::style_scroll(scroll);
  auto* margin = scroll->make_child<ui::MarginContainer>("Margin");
  for (const char* side : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
    margin->add_theme_constant_override(side, 4);
  auto* grid = margin->make_child<ui::GridContainer>("MaterialGrid");
  grid->set_columns(COLUMNS);
  grid->add_theme_constant_override("h_separation", 8);
  grid->add_theme_constant_override("v_separation", 8);
  for (const std::string& id : shown) grid->add_child(_material_icon(id, counts.at(id), CELL, id == _mat_selected));
  // Rounds up to whole rows, with COLUMNS * MIN_ROWS as the least. If COLUMNS were 5, 23 kinds
  // would give (23 + 4) / 5 * 5 = 25 and so two blank tiles, provided the minimum is not larger.
  const int cells = std::max(COLUMNS * MIN_ROWS, (kinds + COLUMNS - 1) / COLUMNS * COLUMNS);
  for (int i = kinds; i < cells; ++i) {
    auto* blank = grid->make_child<ui::Panel>("Blank");
    blank->add_theme_stylebox_override("panel", kit::box(TeamWidgets::NAVY_EMPTY, TeamWidgets::NAVY_EDGE, 14, 2));
    blank->set_custom_minimum_size({CELL, CELL});
    blank->set_mouse_filter(ui::MouseFilter::Ignore);
  }

  // This branch has to return, because the call below would otherwise look up an empty id in
  // counts.
  if (_mat_selected.empty()) {
    _empty_panel(Backend::instance().is_signed_in()
                     ? Lang::t("You have no materials yet. Clear stages to find some.", "ยังไม่มีวัตถุดิบ ผ่านด่านเพื่อหาวัตถุดิบ")
                     : Lang::t("You have no materials yet. Stages drop them only when you are signed in.",
                               "ยังไม่มีวัตถุดิบ ด่านจะดรอปวัตถุดิบเมื่อเข้าสู่ระบบเท่านั้น"),
                 {416, 80});
    return;
  }
  _build_material_detail(_mat_selected, counts.at(_mat_selected));
}

// One layout for two cases: a shard gets texts made from its hero's name, a progress bar and the
// Combine button, while any other material gets its looked-up texts and nothing below them.
void ItemsPage::_build_material_detail(const std::string& id, std::int64_t amount) {
  const Vec2 o = DETAIL_ORIGIN;
  ItemDetail::card(_content, o);
  auto icon = _material_icon(id, amount, 96, false);
  icon->set_name("MaterialIcon");
  icon->set_disabled(true);
  icon->set_position(o + Vec2{16, 16});
  _content->add_child(std::move(icon));
  _put_label(_content, _item_name(id), 24, GOLD, o + Vec2{130, 16})->set_name("MaterialName");

  const bool shard = _is_shard(id);
  const std::string hero = _shard_hero(id);
  const std::string hero_name = shard ? shard_hero_name(hero) : std::string();
  const std::string owned = shard ? fill(Lang::t("Owned: %d / %d", "มี: %d / %d"),
                                         {std::to_string(amount), std::to_string(SHARDS_PER_HERO)})
                                  : fill(Lang::t("Owned: x%d", "มี: x%d"), {std::to_string(amount)});
  _put_label(_content, owned, 17, {0.85f, 0.8f, 0.7f}, o + Vec2{130, 56})->set_name("MaterialOwned");

  const std::string use =
      shard ? fill(Lang::t("Combine %d shards into one %s.", "รวม %d เศษเป็น %s หนึ่งตัว"),
                   {std::to_string(SHARDS_PER_HERO), hero_name})
            : _material_use(id);
  auto* use_label = _put_label(_content, use, 15, {0.6f, 0.95f, 0.5f}, o + Vec2{130, 82});
  use_label->set_name("MaterialUse");
  use_label->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  use_label->set_size({318, 50});
  UIKit::fit_label(use_label, 318, 2, 10);

  auto* divider = _content->make_child<ui::ColorRect>(Color{0.5f, 0.38f, 0.22f, 0.6f}, "MaterialDivider");
  divider->set_mouse_filter(ui::MouseFilter::Ignore);
  divider->set_position(o + Vec2{16, 132});
  divider->set_size({432, 1});

  // The shard text says fifty in words, in both languages, while the use line and the bar take
  // SHARDS_PER_HERO; changing the constant means changing this text as well.
  const std::string info =
      shard ? fill(Lang::t("A fragment of %s's vow. Gather fifty of them and the hero will answer the call.",
                           "เศษเสี้ยวแห่งคำสัตย์ของ %s รวบรวมให้ครบห้าสิบชิ้น แล้วฮีโร่จะตอบรับการเรียก"),
                   {hero_name})
            : _material_info(id);
  auto* desc = _put_label(_content, info, 19, CREAM, o + Vec2{20, 148});
  desc->set_name("MaterialInfo");
  desc->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  desc->set_size({424, 230});
  UIKit::fit_label(desc, 424, 8, 12);

  if (!shard) return;
  auto* bar = _content->make_child<ui::ProgressBar>("ShardBar");
  bar->set_step(0);
  bar->set_min(0);
  bar->set_max(SHARDS_PER_HERO);
  // Held to the bar's maximum: at 50 per hero, 73 shards fill the bar while the label above still
  // says 73 / 50.
  bar->set_value(double(std::min<std::int64_t>(amount, SHARDS_PER_HERO)));
  bar->add_theme_stylebox_override("background", kit::box({0.08f, 0.06f, 0.05f}, {0.45f, 0.35f, 0.2f}, 4, 2));
  bar->add_theme_stylebox_override("fill", kit::box({0.5f, 0.8f, 0.35f}, Color::transparent(), 4, 0));
  bar->set_mouse_filter(ui::MouseFilter::Ignore);
  bar->set_position(o + Vec2{16, 396});
  bar->set_size({432, 18});
  auto combine = _pbtn(Lang::t("Combine", "รวม"), 136, true);
  combine->set_name("CombineButton");
  combine->set_position(o + ItemDetail::BUTTONS + Vec2{0, -4});
  // The amount is fixed when the panel is built; _run_combine ends with a rebuild, which makes a
  // new button with the new amount. Everything is captured by value because the handler outlives
  // this call.
  _content->add_child(std::move(combine))->pressed.connect(this, [this, hero, amount, hero_name] {
    _combine_shards(hero, amount, hero_name);
  });
}

void ItemsPage::_combine_shards(const std::string& hero_id, std::int64_t amount, const std::string& hero_name) {
  if (_busy) return;
  // The button stays enabled with too few shards, so the press ends up here and the toast gives
  // the numbers. Exactly SHARDS_PER_HERO is enough. The return comes before _busy is raised.
  if (amount < SHARDS_PER_HERO) {
    _show_toast(fill(Lang::t("Not enough shards: you have %d of %d. Collect %d first.",
                             "เศษไม่พอ: มี %d จาก %d ต้องสะสมให้ครบ %d ก่อน"),
                     {std::to_string(amount), std::to_string(SHARDS_PER_HERO), std::to_string(SHARDS_PER_HERO)}));
    return;
  }
  _busy = true;
  engine::start(this, _run_combine(hero_id, hero_name));
}

// The strings come by value so they last through the wait; hero_name is carried along for the
// message. There is no _take_items as in the equipment tasks, because _build_materials asks
// Backend for the counts each time it runs.
engine::Task ItemsPage::_run_combine(std::string hero_id, std::string hero_name) {
  auto& be = Backend::instance();
  const backend::RpcResult r = co_await be.combine_hero_shards(hero_id);
  _busy = false;
  if (r.ok) {
    const std::string text = fill(Lang::t("%s joined your heroes!", "%s เข้าร่วมทีมของคุณแล้ว!"), {hero_name});
    _show_toast(text);
    be.system_say(text);
  } else {
    // A refusal without an error text still gets a general message, so the player sees that
    // nothing was combined.
    _show_toast(r.error.empty() ? Lang::t("Could not combine the shards.", "รวมเศษไม่สำเร็จ")
                                : Backend::friendly_error(r.error));
  }
  // Runs after a failure too, so the counts and the button match what Backend holds at that point.
  _rebuild();
}

}  // namespace torlune::screens
