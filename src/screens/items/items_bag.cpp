// The equipment tab's left half: the bag counter, the virtual grid of the pieces no hero wears,
// and the view filter (chips by tier, rarity and slot) kept in bag_view.cfg.
#include <algorithm>
#include <cmath>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/config_file.hpp"
#include "core/user_dir.hpp"
#include "render/canvas.hpp"
#include "render/texture_cache.hpp"
#include "screens/kit/team/team_widgets.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/items/items_page.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"
#include "ui/box_container.hpp"
#include "ui/grid_container.hpp"
#include "ui/panel.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace items {

namespace {

// The two chip plates, looked up once for every chip.
const render::TexturePtr& chip_plate(bool on) {
  // Built on the first call and kept for the rest of the program. A plate that was not found then
  // stays null, and _draw falls back to a plain box.
  static const render::TexturePtr plates[2] = {render::TextureCache::shared().get(FilterChip::PLATE_OFF),
                                               render::TextureCache::shared().get(FilterChip::PLATE_ON)};
  return plates[on ? 1 : 0];
}

}  // namespace

// Ticks within a group widen the choice, while the groups narrow each other; an empty group
// accepts everything. With tiers {3, 4}, rarity {2} and no slot, a tier 3 piece of rarity 2 passes
// and a tier 3 piece of rarity 1 does not.
bool ViewFilter::passes(const data::GearPiece& piece) const {
  if (!tier.empty() && std::find(tier.begin(), tier.end(), piece.tier) == tier.end()) return false;
  if (!rarity.empty() && std::find(rarity.begin(), rarity.end(), piece.rarity) == rarity.end()) return false;
  if (!slot.empty() && std::find(slot.begin(), slot.end(), piece.slot) == slot.end()) return false;
  return true;
}

// The base button gets an empty text because the chip draws itself and places its caption in its
// own label, to the right of the tick box and icon.
FilterChip::FilterChip(std::string caption_, bool on_, Color accent_, render::TexturePtr icon)
    : ui::Button("", "FilterChip"), caption(std::move(caption_)), on(on_), accent(accent_), icon_texture(std::move(icon)) {
  set_focus_mode(ui::FocusMode::None);
  set_default_cursor_shape(ui::CursorShape::PointingHand);
  set_flat(true);
  set_custom_minimum_size({204, 36});
  set_size({204, 36});
  // _draw adds a light layer while the pointer is over the chip, so entering and leaving must each
  // ask for a redraw.
  mouse_entered.connect(this, [this] { queue_redraw(); });
  mouse_exited.connect(this, [this] { queue_redraw(); });
  _caption = make_child<ui::Label>(caption, "Caption");
  _caption->set_font(services::UIFonts::body());
  _caption->set_font_size(15);
  // The label covers much of the chip; ignoring the mouse lets clicks reach the button beneath it.
  _caption->set_mouse_filter(ui::MouseFilter::Ignore);
  _caption->set_vertical_alignment(ui::VAlign::Center);
  _caption->set_clip_text(true);
  _place_caption();
}

// Changes the look only. The filter lists belong to the page, which calls this after updating
// them.
void FilterChip::set_on(bool ticked) {
  on = ticked;
  _place_caption();
  queue_redraw();
}

void FilterChip::_place_caption() {
  // The tick box ends at x 30 and the icon at 60, so the text starts at 40 or 64. On a 204 wide
  // chip without an icon the caption gets 204 - 40 - 8 = 156; the lower bound of 0 keeps a very
  // narrow chip from getting a negative width.
  const float x = icon_texture ? 64.0f : 40.0f;
  _caption->set_text(caption);
  _caption->set_font_color(on ? Color{1.0f, 0.95f, 0.8f} : Color{0.62f, 0.68f, 0.82f});
  _caption->set_position({x, 0});
  _caption->set_size({std::max(0.0f, size().x - x - 8), size().y});
}

void FilterChip::_on_resized() {
  ui::Button::_on_resized();
  // The constructor sets the size before it makes the label, so a resize may come while there is
  // no caption to place.
  if (_caption) _place_caption();
}

// Painted from back to front: plate, hover light, tick box, tick, icon. A later step covers an
// earlier one, so the order matters.
void FilterChip::_draw(render::Canvas& c) {
  const Vec2 s = size();
  if (const auto& plate = chip_plate(on)) {
    // The nine-slice margins keep the plate's corners unstretched when the chip is made narrower
    // or wider.
    c.draw_nine_slice(plate, {{0, 0}, s}, {{0, 0}, plate->size()}, render::NineSlice{24, 12, 24, 12});
  } else {
    auto box = ItemIcon::box(on ? Color{0.1f, 0.17f, 0.34f, 0.95f} : Color{0.05f, 0.08f, 0.18f, 0.9f},
                             on ? accent : Color{0.3f, 0.38f, 0.6f, 0.7f}, 11, 2);
    box->draw(c, {{0, 0}, s});
  }
  if (is_hovered()) c.draw_rect({{3, 3}, s - Vec2{6, 6}}, Color{1, 1, 1, 0.06f});
  const float mid = s.y / 2;
  auto tick = ItemIcon::box(on ? accent.with_alpha(0.28f) : Color{0.03f, 0.05f, 0.12f},
                            on ? accent : Color{0.4f, 0.48f, 0.7f}, 6, 2);
  tick->draw(c, {{10, mid - 10}, {20, 20}});
  if (on) {
    // The tick box spans x 10 to 30, hence the centre at 20. The same line is drawn twice, first
    // dark and 5 wide, then bright and 2.6 wide, which leaves a dark rim around the tick.
    const Vec2 centre{20, mid};
    const Vec2 pts[] = {centre + Vec2{-5.5f, 0.5f}, centre + Vec2{-1.5f, 4.5f}, centre + Vec2{6.0f, -4.5f}};
    c.draw_polyline(pts, Color{0.02f, 0.03f, 0.08f}, 5, true);
    c.draw_polyline(pts, accent.lerp(Color::white(), 0.45f).with_alpha(1), 2.6f, true);
  }
  if (icon_texture) c.draw_texture_rect(icon_texture, {{40, mid - 10}, {20, 20}});
}

}  // namespace items

// ---- the view filter and its file -------------------------------------------------------------

std::vector<ItemsPage::GearPiece> ItemsPage::_bag_view() {
  // The saved filter has to be loaded before active() is asked, or the first build would show an
  // unfiltered bag.
  _load_view_filter();
  std::vector<GearPiece> bag = _bag();
  // Sell mode ignores the filter and shows the whole bag.
  if (_sell_mode || !_view_filter.active()) return bag;
  std::vector<GearPiece> shown;
  for (auto& p : bag)
    if (_view_filter.passes(p)) shown.push_back(std::move(p));
  return shown;
}

void ItemsPage::_load_view_filter() {
  if (_view_filter_loaded) return;
  // Set before the file is read, so a missing or unreadable file is not tried again on each build,
  // and a later call cannot overwrite ticks made since.
  _view_filter_loaded = true;
  core::ConfigFile cfg;
  if (cfg.load(core::user_path(VIEW_FILE)) != core::ConfigFile::LoadResult::Ok) return;
  // Each group is a list; other values, and entries of the wrong kind, are ignored.
  auto whole_numbers = [&](const char* key, std::vector<int>& out) {
    // A group that is missing or not a list returns before the clear and keeps its present value.
    const json v = cfg.get_value("view", key);
    if (!v.is_array()) return;
    out.clear();
    // The range is checked before the cast, since converting a double that does not fit into an
    // int is undefined. Fractions are cut off: 2.7 becomes 2.
    for (const json& e : v)
      if (e.is_number() && std::isfinite(e.get<double>()) && std::abs(e.get<double>()) < 1e6)
        out.push_back(static_cast<int>(e.get<double>()));
  };
  whole_numbers("tier", _view_filter.tier);
  whole_numbers("rarity", _view_filter.rarity);
  const json slots = cfg.get_value("view", "slot");
  if (slots.is_array()) {
    _view_filter.slot.clear();
    for (const json& e : slots)
      if (e.is_string()) _view_filter.slot.push_back(e.get<std::string>());
  }
}

void ItemsPage::_save_view_filter() const {
  // Starts from an empty config, not from the file on disk, so whatever is not set here is lost on
  // saving. A new key in this file must be written here too.
  core::ConfigFile cfg;
  cfg.set_value("view", "tier", json(_view_filter.tier));
  cfg.set_value("view", "rarity", json(_view_filter.rarity));
  cfg.set_value("view", "slot", json(_view_filter.slot));
  cfg.save(core::user_path(VIEW_FILE));
}

// ---- the equipment tab ------------------------------------------------------------------------

void ItemsPage::_build_equipment() {
  // The count line and the grid share this one list, so they cannot disagree about what is shown.
  const std::vector<GearPiece> shown = _bag_view();
  if (!_sell_mode) {
    const bool active = _view_filter.active();
    auto b = _pbtn(Lang::t("Filter", "ตัวกรอง") + (active ? " *" : ""), 150, active);
    b->set_name("FilterButton");
    b->set_position({212, 546});
    _content->add_child(std::move(b))->pressed.connect(this, [this] { _open_view_filter(); });
    if (active) {
      auto* l = _put_label(_content,
                           fill(Lang::t("Showing %d of %d", "แสดง %d จาก %d"),
                                {std::to_string(shown.size()), std::to_string(_bag().size())}),
                           16, {1.0f, 0.9f, 0.6f}, {376, 558});
      l->set_name("Showing");
    }
  }

  auto& be = Backend::instance();
  // This count includes worn pieces, as the tooltip says, so it can be higher than the total in
  // the "Showing" line, which covers only the unworn ones.
  const int count = be.bag_count(), cap = be.bag_cap();
  auto* counter = _put_label(_content, fill("%d / %d", {std::to_string(count), std::to_string(cap)}), 17,
                             count >= cap ? Color{1.0f, 0.5f, 0.45f} : Color{0.85f, 0.8f, 0.7f}, {344, 98});
  counter->set_name("BagCounter");
  counter->set_tooltip_text(
      Lang::t("Gear bag: pieces held / capacity (worn pieces count too).", "กระเป๋าอุปกรณ์: ที่มี / ความจุ (นับชิ้นที่สวมอยู่ด้วย)"));
  counter->set_mouse_filter(ui::MouseFilter::Stop);
  if (!_equip_for.empty()) {
    counter->set_position({322, 97});
    counter->set_size({113, 24});
    counter->set_horizontal_alignment(ui::HAlign::Center);
  }

  auto* grid = _content->make_child<ui_kit::VirtualGrid>("BagGrid");
  grid->set_position({40, 138});
  grid->set_size({float(COLUMNS) * 80 + 30, float(MIN_ROWS) * 80});
  kit::style_scroll(grid);
  const Color empty_fill = TeamWidgets::NAVY_EMPTY, empty_edge = TeamWidgets::NAVY_EDGE;
  // The grid calls these factories after this method has returned, so the list and the colours are
  // captured by value. A reference to the local list would dangle.
  grid->setup(
      static_cast<int>(shown.size()), COLUMNS, {80, 80},
      [this, shown](int i) -> std::unique_ptr<ui::Control> {
        auto cell = std::make_unique<ui::Control>("Cell");
        cell->set_mouse_filter(ui::MouseFilter::Ignore);
        cell->set_size({80, 80});
        // The index counts within the filtered list, not within the whole bag.
        const GearPiece& p = shown[static_cast<std::size_t>(i)];
        auto icon = _item_icon(p, CELL, p.id == _selected);
        icon->set_position({8, 8});
        cell->add_child(std::move(icon));
        return cell;
      },
      MIN_ROWS,
      [empty_fill, empty_edge](int) -> std::unique_ptr<ui::Control> {
        auto cell = std::make_unique<ui::Control>("Blank");
        cell->set_mouse_filter(ui::MouseFilter::Ignore);
        cell->set_size({80, 80});
        auto* box = cell->make_child<ui::Panel>("BlankBox");
        box->add_theme_stylebox_override("panel", kit::box(empty_fill, empty_edge, 14, 2));
        box->set_mouse_filter(ui::MouseFilter::Ignore);
        box->set_position({8, 8});
        // A box of 72 at offset 8 fills the 80 wide cell to its right and lower edge, which leaves
        // a gap of 8 between neighbours.
        box->set_size({72, 72});
        return cell;
      });
  // Each rebuild makes a new grid, so the scroll position is put back from the page; this follows
  // setup, which gives the grid its rows.
  grid->set_v_scroll(_grid_scroll);
  _grid_ref = grid;

  _build_detail();
  _build_sell_bar();
}

// ---- the filter dialog ------------------------------------------------------------------------

void ItemsPage::_open_view_filter() {
  if (!_active) return;
  // At most one filter dialog is kept: an earlier one is released before its replacement is made.
  if (auto* old = _view_dialog.get()) old->queue_free();
  auto* layer = _page_dialog("ViewFilter", Lang::t("FILTER BAG", "กรองกระเป๋า"), {660, 510});
  auto* column = layer->content();
  column->set_separation(8);
  column->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 26});
  auto* hint = column->add_child(kit::label(
      Lang::t("Tick what you want to see. Nothing ticked in a group = show all of it.",
              "ติ๊กสิ่งที่อยากเห็น กลุ่มที่ไม่ได้ติ๊กเลย = แสดงทั้งหมด"),
      15, {0.85f, 0.8f, 0.65f}, 3));
  hint->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  hint->set_custom_minimum_size({600, 0});
  // The key must be "tier", "rarity" or "slot": it selects the list that the chips change and
  // becomes part of their names.
  _filter_group(column, Lang::t("Tier", "ขั้น"), "tier", 3);
  _filter_group(column, Lang::t("Rarity", "ความหายาก"), "rarity", 4);
  _filter_group(column, Lang::t("Type", "ประเภท"), "slot", 4);
  auto* gap = column->make_child<ui::Control>("Stretch");
  gap->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* row = column->make_child<ui::HBoxContainer>("Buttons");
  row->set_alignment(ui::BoxAlignment::Center);
  row->set_separation(20);
  auto clear = _pbtn(Lang::t("Clear all", "ล้างทั้งหมด"), 200);
  clear->set_name("ClearAll");
  row->add_child(std::move(clear))->pressed.connect(this, [this] {
    // The chips read the filter only when they are built, so clearing it means closing this dialog
    // and opening a fresh one. queue_free defers the deletion, which matters because the pressed
    // button lies inside the dialog being closed. The reference is dropped before the rebuild so
    // that _rebuild does not meet the old dialog.
    _view_filter = {};
    _save_view_filter();
    if (auto* d = _view_dialog.get()) d->queue_free();
    _view_dialog = nullptr;
    _rebuild();
    _open_view_filter();
  });
  auto done = _pbtn(Lang::t("Done", "เสร็จ"), 200, true);
  done->set_name("Done");
  // There is nothing to save here, as each tick has already been written by its chip.
  row->add_child(std::move(done))->pressed.connect(this, [this] {
    if (auto* d = _view_dialog.get()) d->queue_free();
    _view_dialog = nullptr;
    _rebuild();
  });
  _view_dialog = layer;
  layer->show();
}

void ItemsPage::_filter_group(ui::Control* parent, const std::string& title, const std::string& key, int columns) {
  auto* head = parent->add_child(kit::label(title, 17, {1.0f, 0.9f, 0.6f}, 3));
  head->set_name("Group_" + key);
  auto* grid = parent->make_child<ui::GridContainer>("Chips_" + key);
  grid->set_columns(columns);
  grid->add_theme_constant_override("h_separation", 8);
  grid->add_theme_constant_override("v_separation", 6);
  // Shares 620 among the columns after taking off the gaps of 8, rounded down so a row never
  // exceeds it: three columns give (620 - 16) / 3, so 201, and four give (620 - 24) / 4 = 149.
  const float width = std::floor((620.0f - 8.0f * float(columns - 1)) / float(columns));

  struct Option {
    std::string caption;
    int number = 0;
    std::string slot;
    Color accent;
  };
  // Tier and rarity options are identified by their number, slot options by their string; the
  // unused field keeps its neutral value.
  std::vector<Option> options;
  if (key == "tier") {
    // The tier number indexes TIER_NAMES directly, so the names begin at entry 1.
    for (int t = 1; t <= 5; ++t)
      options.push_back({fill(Lang::t("Tier %s", "ขั้น %s"), {std::string(EquipmentDB::TIER_NAMES[std::size_t(t)])}), t,
                         "", {0.85f, 0.75f, 0.45f}});
  } else if (key == "rarity") {
    for (int r = 1; r <= 4; ++r)
      options.push_back({EquipmentDB::rarity_name(r), r, "", ItemIcon::rarity_fill(r).lerp(Color::white(), 0.35f)});
  } else {
    for (auto s : EquipmentDB::SLOTS)
      options.push_back({EquipmentDB::slot_name(s), 0, std::string(s), {0.5f, 0.78f, 0.98f}});
  }
  for (const Option& o : options) {
    const bool ticked = key == "slot" ? std::count(_view_filter.slot.begin(), _view_filter.slot.end(), o.slot) > 0
                        : key == "tier" ? std::count(_view_filter.tier.begin(), _view_filter.tier.end(), o.number) > 0
                                        : std::count(_view_filter.rarity.begin(), _view_filter.rarity.end(), o.number) > 0;
    auto* chip = grid->make_child<items::FilterChip>(o.caption, ticked, o.accent);
    chip->set_name("Chip_" + key + "_" + (key == "slot" ? o.slot : std::to_string(o.number)));
    chip->set_custom_minimum_size({width, 36});
    // The press handler outlives the options vector, so it keeps its own copy of the option.
    const Option opt = o;
    chip->pressed.connect(this, [this, chip, key, opt] {
      // Removes the value if it is listed and adds it if not, then returns the new state, so the
      // chip's tick follows the list. It is generic because slots are strings and the other two
      // groups are ints.
      auto toggle = [](auto& list, const auto& value) {
        auto it = std::find(list.begin(), list.end(), value);
        const bool was = it != list.end();
        if (was) list.erase(it);
        else list.push_back(value);
        return !was;
      };
      bool now = false;
      if (key == "slot") now = toggle(_view_filter.slot, opt.slot);
      else if (key == "tier") now = toggle(_view_filter.tier, opt.number);
      else now = toggle(_view_filter.rarity, opt.number);
      // The chip is updated in place and the filter saved at once; the dialog stays open, and only
      // the page behind it is rebuilt.
      chip->set_on(now);
      _save_view_filter();
      _rebuild_grid_only();
    });
  }
}

void ItemsPage::_rebuild_grid_only() {
  // This rebuilds the page's content and not just the grid, as the filter button and the "Showing"
  // line change with the filter too.
  _rebuild();
  // The open dialog lies on the page, outside the content layer: keep it the topmost child.
  if (auto* d = _view_dialog.get()) move_child(d, -1);
}

}  // namespace torlune::screens
