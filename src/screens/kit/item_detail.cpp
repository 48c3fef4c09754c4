/*
 * Lays out a gear card by adding separate elements at fixed offsets from an origin. build puts the
 * card panel down first, then walks a running y down the main stats and the sub-stat rows, handing
 * each row to _build_row, which picks one of three looks for it. place and tile give the new
 * element to the parent and hand back a plain pointer for further set-up. The texts are made at
 * the moment of the call, so a changed item needs a new build.
 */
#include "screens/kit/item_detail.hpp"

#include <algorithm>

#include "backend/line_text.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "services/lang.hpp"
#include "ui/panel.hpp"
#include "ui/progress_bar.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::line_text::fill;
using data::EquipmentDB;
using engine::Color;
using engine::Vec2;
using services::Lang;

namespace {

// The parent owns the child after add_child, so the returned pointer is usable only while the
// parent keeps it. It keeps the type T, which lets the wiped row pass its label on to fit_label.
template <class T>
T* place(ui::Control* parent, std::unique_ptr<T> child, Vec2 at) {
  T* c = parent->add_child(std::move(child));
  c->set_position(at);
  return c;
}

ui::Panel* tile(ui::Control* parent, Vec2 at, Vec2 size, std::shared_ptr<ui::StyleBoxFlat> style, const char* name) {
  auto* p = parent->make_child<ui::Panel>(name);
  p->add_theme_stylebox_override("panel", std::move(style));
  // A tile is only a backdrop and holds none of the elements drawn over it, so it must not take
  // the pointer.
  p->set_mouse_filter(ui::MouseFilter::Ignore);
  p->set_position(at);
  p->set_size(size);
  return p;
}

}  // namespace

std::unique_ptr<ui::Label> ItemDetail::_label(const std::string& text, int size, Color colour) {
  auto l = std::make_unique<ui::Label>(text);
  l->set_font_size(size);
  l->set_font_color(colour);
  l->set_outline(3, INK);
  l->set_mouse_filter(ui::MouseFilter::Ignore);
  return l;
}

std::string ItemDetail::stars_text(int stars) {
  if (stars <= 0) return Lang::t("Stars: ? (open a row first)", "ดาว: ? (เปิดแถวก่อน)");
  if (Lang::is_thai()) return fill("%d ดาว", {std::to_string(stars)});
  // The %s takes the plural ending: 1 gives "1 star", 3 gives "3 stars". Thai needs no ending and
  // so has its own format above.
  return fill("%d star%s", {std::to_string(stars), stars == 1 ? "" : "s"});
}

std::string ItemDetail::level_text(const data::GearPiece& item) {
  // Both formats take the same three values in this order; a translation that swaps two
  // placeholders would show the wrong numbers.
  return fill(Lang::t("%s    Upgrade +%d / 20    Enchant %d / 20", "%s    ตีบวก +%d / 20    เอนชานต์ %d / 20"),
              {EquipmentDB::tier_text(item), std::to_string(item.upgrade), std::to_string(item.enchant_level)});
}

ui::Control* ItemDetail::card(ui::Control* parent, Vec2 origin) {
  return tile(parent, origin, SIZE, ItemIcon::box(CARD_FILL, CARD_BORDER, 10, 2), "DetailCard");
}

void ItemDetail::build(ui::Control* parent, Vec2 origin, const data::GearPiece& item) {
  card(parent, origin);

  auto icon = ItemIcon::make(item, 96);
  // make returns a pressable button, but here it serves as a picture. Disabling it does not change
  // its box, because make sets one style for every state, "disabled" included.
  icon->set_disabled(true);
  icon->set_name("DetailIcon");
  place(parent, std::move(icon), origin + Vec2{16, 16});

  const Color fill_colour = ItemIcon::rarity_fill(item.rarity);
  // Mixing in 45% white keeps dark rarity colours readable on the dark card: a channel of 0.2
  // becomes 0.2 + 0.8 * 0.45 = 0.56.
  auto title = _label(EquipmentDB::title(item), 24, fill_colour.lerp(Color::white(), 0.45f).with_alpha(1.0f));
  title->set_name("DetailTitle");
  place(parent, std::move(title), origin + Vec2{130, 16});

  auto level = _label(level_text(item), 16, Color{0.85f, 0.8f, 0.7f});
  level->set_name("DetailLevel");
  place(parent, std::move(level), origin + Vec2{130, 52});

  auto stars = _label(stars_text(EquipmentDB::item_stars(item)), 16, GOLD);
  stars->set_name("DetailStars");
  place(parent, std::move(stars), origin + Vec2{130, 78});

  // An offset from origin. With one main stat the first row lands at 132 + 26 + 28 + 8 + 28 = 222,
  // and each further main stat pushes it 28 lower.
  float y = 132;
  place(parent, _label(Lang::t("Main stat", "ค่าหลัก"), 15, GOLD), origin + Vec2{20, y});
  y += 26;
  for (const auto& m : EquipmentDB::main_stats(item)) {
    auto line = _label(fill("%s   %s", {m.name, m.text}), 18, CREAM);
    line->set_name("DetailMain");
    place(parent, std::move(line), origin + Vec2{26, y});
    y += 28;
  }
  y += 8;
  place(parent, _label(Lang::t("Sub stats", "ค่ารอง"), 15, GOLD), origin + Vec2{20, y});
  y += 28;
  for (std::size_t i = 0; i < item.rows.size(); ++i) {
    // With one main stat, four rows sit at 222, 264, 306 and 348; the last tile ends at 348 - 4 +
    // 38 = 382, above BUTTONS at 426.
    _build_row(parent, origin, item.rows[i], static_cast<int>(i), item.enchant_exp, y, item.tier);
    y += 42;
  }
}

void ItemDetail::_build_row(ui::Control* parent, Vec2 origin, const data::GearRow& row, int index, int enchant_exp,
                            float y, int tier) {
  tile(parent, origin + Vec2{16, y - 4}, {432, 38},
       ItemIcon::box({0.08f, 0.06f, 0.05f, 0.8f}, {0.35f, 0.27f, 0.17f}, 8, 1), "RowTile");
  // Open is tested before wiped, so the wiped flag matters only on a row that is not open.
  if (row.open) {
    data::GearRow shown = row;
    auto text = _label(EquipmentDB::sub_text(shown, tier), 17, CREAM);
    text->set_name("RowText");
    place(parent, std::move(text), origin + Vec2{30, y + 2});
    auto stars = std::make_unique<heroes::StarRow>(EquipmentDB::row_stars(shown, tier), 5);
    // Five stars of 26 px take 130 px unscaled; at 0.7 they take 91, from x 284 to 375, inside the
    // tile that ends at 448.
    stars->set_scale({0.7f, 0.7f});
    stars->set_mouse_filter(ui::MouseFilter::Ignore);
    place(parent, std::move(stars), origin + Vec2{284, y + 2});
    return;
  }
  // Wiped and closed rows share this padlock; the text or bar beside it tells them apart.
  auto lock = std::make_unique<LockMark>();
  lock->set_size({18, 22});
  place(parent, std::move(lock), origin + Vec2{30, y + 1});
  if (row.wiped) {
    auto text = _label(Lang::t("Wiped: 1 Divezi refills it", "ถูกลบ: ใช้ดีเวซี 1 ชิ้นเติมคืน"), 14, {1.0f, 0.7f, 0.5f});
    text->set_name("RowWiped");
    auto* l = place(parent, std::move(text), origin + Vec2{62, y + 4});
    ui_kit::UIKit::fit_label(l, 372, 1, 11);
    return;
  }
  // The clamp keeps the table lookup in range: an index of 5 would show the level of row 3. The
  // bar below clamps the same way, so its progress and the level named beside it belong to the
  // same row.
  const int level = EquipmentDB::ROW_LEVELS[static_cast<std::size_t>(std::clamp(index, 0, 3))];
  auto bar = std::make_unique<ui::ProgressBar>("RowProgress");
  // The bar runs from 0 to 1, so a whole-number step would leave only empty and full.
  bar->set_step(0);
  bar->set_min(0);
  bar->set_max(1);
  bar->set_value(EquipmentDB::row_progress(enchant_exp, std::clamp(index, 0, 3)));
  bar->add_theme_stylebox_override("background", ItemIcon::box({0.08f, 0.06f, 0.05f}, {0.45f, 0.35f, 0.2f}, 4, 2));
  bar->add_theme_stylebox_override("fill", ItemIcon::box({0.5f, 0.8f, 0.35f}, Color::transparent(), 4, 0));
  bar->set_mouse_filter(ui::MouseFilter::Ignore);
  bar->set_size({240, 18});
  place(parent, std::move(bar), origin + Vec2{62, y + 6});
  auto opens = _label(fill(Lang::t("opens at Enchant %d", "เปิดที่เอนชานต์ %d"), {std::to_string(level)}), 14,
                      {0.75f, 0.66f, 0.5f});
  opens->set_name("RowOpens");
  place(parent, std::move(opens), origin + Vec2{314, y + 4});
}

}  // namespace torlune::screens
