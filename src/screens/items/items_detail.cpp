// The equipment tab's right-hand panel: the selected piece's detail with the equip and lock
// buttons, the equip-for banner and round trip with the hero page, and the hero chooser.
#include <algorithm>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "data/team_roster.hpp"
#include "engine/scene_tree.hpp"
#include "screens/kit/item_detail.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/items/items_page.hpp"
#include "services/lang.hpp"
#include "ui/grid_container.hpp"
#include "ui/margin_container.hpp"
#include "ui/panel.hpp"
#include "ui/scroll_container.hpp"
#include "ui/texture_rect.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using data::TeamRoster;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

// A hero's portrait when the id names a catalogue hero (the lookup builds a path from it).
render::TexturePtr portrait_of(const std::string& hero_id) {
  return kit::hero_info(hero_id) ? TeamRoster::portrait(hero_id) : nullptr;
}

// Adds nothing when the hero has no portrait, so the caller's own background stays visible. The
// picture ignores the mouse, because the chooser lays it over a card button that has to receive
// the press.
void portrait_rect(ui::Control* parent, const std::string& hero_id, Vec2 at, Vec2 size) {
  if (auto art = portrait_of(hero_id)) {
    auto* pic = parent->make_child<ui::TextureRect>(art, "Portrait");
    pic->set_expand(true);
    pic->set_stretch_mode(ui::StretchMode::KeepAspectCovered);
    pic->set_texture_filter(TeamRoster::portrait_filter(hero_id) == render::TextureFilter::Nearest
                                ? render::ItemTextureFilter::Nearest
                                : render::ItemTextureFilter::LinearMipmaps);
    pic->set_mouse_filter(ui::MouseFilter::Ignore);
    pic->set_position(at);
    pic->set_size(size);
  }
}

}  // namespace

// A box with a positive width wraps the text to that size and picks the brighter colour, as the
// materials tab does for its longer messages; otherwise the hint stays a single unwrapped line.
void ItemsPage::_empty_panel(const std::string& hint, Vec2 box) {
  ItemDetail::card(_content, DETAIL_ORIGIN);
  auto* l = _put_label(_content, hint, 18, box.x > 0 ? Color{0.8f, 0.75f, 0.62f} : Color{0.7f, 0.62f, 0.5f},
                       DETAIL_ORIGIN + Vec2{24, 34});
  l->set_name("EmptyHint");
  if (box.x > 0) {
    l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    l->set_size(box);
  }
}

// Sell mode takes over the whole panel, so it is tested before the selection is looked at. A
// selected piece that is not found comes back from _find with an empty id, and the hint is shown
// in its place.
void ItemsPage::_build_detail() {
  if (_sell_mode) {
    _build_sell_filter_panel();
    return;
  }
  const GearPiece piece = _find(_selected);
  if (piece.id.empty()) {
    _empty_panel(Lang::t("Select an item.", "เลือกไอเทม"));
    return;
  }
  ItemDetail::build(_content, DETAIL_ORIGIN, piece);
  const Vec2 at = DETAIL_ORIGIN + ItemDetail::BUTTONS + Vec2{0, -4};
  auto equip = _pbtn(_equip_for.empty() ? Lang::t("Equip...", "สวมใส่...") : Lang::t("Equip", "สวมใส่"), 208, true);
  equip->set_name("EquipButton");
  equip->set_position(at);
  // The two handlers keep only the id and call _find again when pressed. The item list may have
  // been taken anew since the panel was built, and if the piece is gone the press does nothing.
  const std::string id = piece.id;
  _content->add_child(std::move(equip))->pressed.connect(this, [this, id] {
    // _busy is shared by the lock, equip, enchant and combine requests, so while one of them waits
    // for its answer this button does nothing.
    if (_busy) return;
    const GearPiece p = _find(id);
    if (p.id.empty()) return;
    if (!_equip_for.empty()) _equip_on_target(p);
    else _open_hero_chooser(p);
  });
  auto lock = _pbtn(piece.locked ? Lang::t("Unlock item", "ปลดล็อก") : Lang::t("Lock item", "ล็อกไอเทม"), 208);
  lock->set_name("LockButton");
  lock->set_position(at + Vec2{224, 0});
  _content->add_child(std::move(lock))->pressed.connect(this, [this, id] {
    if (_busy) return;
    const GearPiece p = _find(id);
    if (!p.id.empty()) _toggle_lock(p);
  });
}

void ItemsPage::_toggle_lock(const GearPiece& piece) {
  // Raised before the task starts, because _run_lock lowers it at its end; raised afterwards, it
  // could stay up for good if the task finished at once.
  _busy = true;
  engine::start(this, _run_lock(piece.id, !piece.locked));
}

// Takes its arguments by value: a coroutine keeps reference parameters as references, and the
// caller's piece can be gone when the answer arrives. The list is taken before the rebuild, so the
// lock button is drawn from the state after the request.
engine::Task ItemsPage::_run_lock(std::string item_id, bool locked) {
  co_await Backend::instance().set_equipment_lock(std::move(item_id), locked);
  _take_items();
  _busy = false;
  _rebuild();
}

void ItemsPage::_build_equip_banner() {
  auto& be = Backend::instance();
  // _equip_for is the id of a copy, not of a hero. The portrait and the name go by the hero id
  // found here, the level by the copy id, since two copies of one hero can differ in level.
  const std::string hero = be.copy_hero(_equip_for);
  auto* pill = _content->make_child<ui::Panel>("EquipBanner");
  pill->add_theme_stylebox_override("panel", kit::box({0.1f, 0.16f, 0.32f, 0.95f}, GOLD, 21, 2));
  pill->set_tooltip_text(Lang::t("Pieces you equip here go on this hero. Back returns to the hero page.",
                                 "ชิ้นที่สวมที่นี่จะใส่ให้ฮีโร่ตัวนี้ กดกลับเพื่อไปหน้าฮีโร่"));
  pill->set_position({435, 88});
  pill->set_size({164, 42});
  auto* disc = pill->make_child<ui::Panel>("PortraitDisc");
  disc->add_theme_stylebox_override("panel", ItemIcon::box({0.05f, 0.08f, 0.18f}, Color::transparent(), 16, 0));
  disc->set_mouse_filter(ui::MouseFilter::Ignore);
  disc->set_position({5, 5});
  disc->set_size({32, 32});
  disc->set_clip_contents(true);
  portrait_rect(disc, hero, {0, 0}, {32, 32});
  auto* ring = pill->make_child<ui::Panel>("PortraitRing");
  ring->add_theme_stylebox_override("panel", ItemIcon::box(Color::transparent(), GOLD, 16, 1));
  ring->set_mouse_filter(ui::MouseFilter::Ignore);
  ring->set_position({5, 5});
  ring->set_size({32, 32});
  auto* caption = _put_label(pill,
                             fill(Lang::t("For %s  Lv.%d", "ให้ %s  Lv.%d"),
                                  {be.hero_label(hero), std::to_string(be.copy_level(_equip_for))}),
                             15, {1.0f, 0.92f, 0.6f}, {44, 9});
  caption->set_name("EquipFor");
  caption->set_size({114, 24});
  caption->set_clip_text(true);
  UIKit::fit_label(caption, 114, 1, 10);
}

void ItemsPage::_equip_on_target(const GearPiece& piece) {
  auto& be = Backend::instance();
  const std::string hero = be.copy_hero(_equip_for);
  // The weapon check needs the hero id, while the request below needs the copy id. A misfit ends
  // here, before _busy is raised, so nothing is sent and the page stays usable.
  if (!EquipmentDB::fits(piece, hero)) {
    _show_toast(fill(Lang::t("%s cannot use this weapon type.", "%s ใช้อาวุธประเภทนี้ไม่ได้"), {be.hero_label(hero)}));
    return;
  }
  _busy = true;
  engine::start(this, _run_equip(piece.id, _equip_for, true));
}

// Shared by both ways of equipping: _equip_on_target passes announce as true and gets a toast with
// the outcome, while the chooser passes false and gets only the rebuilt page.
engine::Task ItemsPage::_run_equip(std::string item_id, std::string copy_id, bool announce) {
  auto& be = Backend::instance();
  co_await be.equip_item(item_id, copy_id);
  // Has to come before the _find below, which would otherwise judge by the list from before the
  // request.
  _take_items();
  _busy = false;
  if (announce) {
    // Only a gear list that shows the piece on the copy counts as success.
    if (_find(item_id).equipped_hero == copy_id) {
      _show_toast(fill(Lang::t("Equipped on %s", "สวมให้ %s แล้ว"), {be.hero_label(be.copy_hero(copy_id))}));
    } else {
      const std::string why = be.equip_error.empty() ? Lang::t("the piece was not equipped", "ไม่ได้สวมใส่")
                                                     : Backend::friendly_error(be.equip_error);
      _show_toast(fill(Lang::t("Could not equip: %s", "สวมใส่ไม่สำเร็จ: %s"), {why}));
    }
  }
  _rebuild();
}

// Lists the ids of owned copies that can wear the piece: heroes in the order of owned_ids, and
// each hero's copies from the highest level down. The fit test runs once per hero, since it
// depends on the hero and not on the copy.
std::vector<std::string> ItemsPage::_chooser_copies(const GearPiece& piece) {
  auto& be = Backend::instance();
  std::vector<std::string> out;
  for (const std::string& hero : TeamRoster::owned_ids()) {
    if (!EquipmentDB::fits(piece, hero)) continue;
    std::vector<json> copies = be.copies_of(hero);
    // The stable sort keeps copies of equal level in the order the backend gave them, and a copy
    // without a level counts as 1. Levels 3, 8, none, 3 come out as 8, 3, 3, none.
    std::stable_sort(copies.begin(), copies.end(), [](const json& a, const json& b) {
      return core::integer(a, "level", 1) > core::integer(b, "level", 1);
    });
    for (const json& c : copies) out.push_back(core::text(c, "id"));
  }
  return out;
}

void ItemsPage::_open_hero_chooser(const GearPiece& piece) {
  if (!_active) return;
  if (auto* old = _chooser.get()) old->queue_free();
  const std::vector<std::string> copies = _chooser_copies(piece);
  auto* layer = _page_dialog("HeroChooser", Lang::t("EQUIP ON", "สวมให้"), {640, 498});
  auto* column = layer->content();
  column->set_separation(10);
  column->make_child<ui::Control>("Gap")->set_custom_minimum_size({0, 28});
  // Stored before the empty case returns, so that dialog too is found and freed when the chooser
  // is opened again.
  _chooser = layer;
  if (copies.empty()) {
    auto* l = column->add_child(
        kit::label(Lang::t("No hero can wear this (weapon type).", "ไม่มีฮีโร่ที่ใส่ชิ้นนี้ได้ (ประเภทอาวุธ)"), 17,
                   {0.85f, 0.8f, 0.65f}, 3));
    l->set_name("NoHero");
    l->set_horizontal_alignment(ui::HAlign::Center);
    l->set_vertical_alignment(ui::VAlign::Center);
    l->set_v_size_flags(ui::size_flags::EXPAND_FILL);
    layer->show();
    return;
  }
  auto* scroll = column->make_child<ui::ScrollContainer>("Copies");
  scroll->set_custom_minimum_size({0, 380});
  scroll->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  scroll->set_horizontal_scroll_mode(ui::ScrollMode::Disabled);
  UIKit::style_scrollbar(scroll, "navy");
  auto* margin = scroll->make_child<ui::MarginContainer>("Margin");
  margin->add_theme_constant_override("margin_left", 22);
  margin->add_theme_constant_override("margin_top", 4);
  auto* grid = margin->make_child<ui::GridContainer>("Grid");
  // Five cards of 94 with four gaps of 12 take 518, or 540 with the left margin, inside a dialog
  // 640 wide. A sixth column would need 646, and horizontal scrolling is off.
  grid->set_columns(5);
  grid->add_theme_constant_override("h_separation", 12);
  grid->add_theme_constant_override("v_separation", 12);
  auto& be = Backend::instance();
  const std::string item_id = piece.id;
  for (const std::string& copy : copies) {
    const std::string hero = be.copy_hero(copy);
    auto* card = grid->make_child<ui::Button>("", "Copy_" + copy);
    card->set_focus_mode(ui::FocusMode::None);
    card->set_default_cursor_shape(ui::CursorShape::PointingHand);
    card->set_custom_minimum_size({94, 122});
    card->add_theme_stylebox_override("normal", ItemIcon::box({0.06f, 0.1f, 0.21f, 0.95f}, {0.78f, 0.6f, 0.28f}, 10, 2));
    card->add_theme_stylebox_override("hover", ItemIcon::box({0.12f, 0.2f, 0.4f, 0.98f}, {1.0f, 0.9f, 0.55f}, 10, 3));
    card->add_theme_stylebox_override("pressed", ItemIcon::box({0.04f, 0.07f, 0.16f, 0.98f}, {1.0f, 0.9f, 0.55f}, 10, 3));
    card->add_theme_stylebox_override("focus", ItemIcon::box({0.06f, 0.1f, 0.21f, 0.95f}, {0.78f, 0.6f, 0.28f}, 10, 2));
    portrait_rect(card, hero, {6, 6}, {82, 82});
    _put_label(card, std::to_string(be.copy_level(copy)), 15, Color::white(), {10, 6}, 5)->set_name("Level");
    auto* name = _put_label(card, _hero_name(hero), 14, CREAM, {4, 92});
    name->set_name("Name");
    name->set_size({86, 24});
    name->set_horizontal_alignment(ui::HAlign::Center);
    name->set_clip_text(true);
    card->pressed.connect(this, [this, item_id, copy] {
      // queue_free only marks the dialog for removal, which matters here: the card and this
      // handler belong to it, and the captured item_id and copy are still read below.
      if (auto* c = _chooser.get()) c->queue_free();
      _chooser = nullptr;
      _busy = true;
      engine::start(this, _run_equip(item_id, copy, false));
    });
  }
  layer->show();
}

}  // namespace torlune::screens
