// The forge's enchant and wipe tabs. Enchant shows the enchant level, the rows and the possible
// sub stats with their roll ranges on this piece, and opens the items page's enchant dialog; wipe
// empties one opened row for a Wipe Crystal.
#include <cmath>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "screens/kit/item_detail.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/kit/page_parts.hpp"
#include "screens/items/forge_page.hpp"
#include "screens/items/forge_parts.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"
#include "ui/button.hpp"
#include "ui/panel.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using engine::Color;
using engine::Vec2;
using heroes::place;
using services::Lang;

using namespace forge_parts;

namespace {

constexpr Color LILAC{0.82f, 0.68f, 1.0f};
constexpr Color PALE_GOLD{1.0f, 0.92f, 0.65f};


}  // namespace

// Values less than 0.05 from a whole number drop the decimal: 12.04 gives "12", while 12.06 gives
// "12.1".
std::string ForgePage::_range_number(double value) {
  if (std::abs(value - std::round(value)) < 0.05) return n(std::int64_t(std::round(value)));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  return buf;
}

void ForgePage::_build_enchant_tab(const GearPiece& item) {
  const Vec2 O = PANEL_ORIGIN;
  auto& be = Backend::instance();
  const int cap = EquipmentDB::max_exp(item);
  _line("EnchantLevel",
        fill(Lang::t("Enchant level %d / %d    EXP %d / %d", "ระดับเอนชานต์ %d / %d    EXP %d / %d"),
             {n(EquipmentDB::enchant_level(item.enchant_exp)), n(EquipmentDB::max_level(item)), n(item.enchant_exp), n(cap)}),
        17, CREAM, O + Vec2{16, 104}, 436);
  // The bar takes a fraction, and the test on cap avoids dividing by zero for a piece that has no
  // EXP limit above 0.
  _enchant_bar(_content, O + Vec2{16, 132}, 432, 14, cap > 0 ? double(item.enchant_exp) / cap : 0.0, 0.0);
  int open = 0;
  for (const data::GearRow& r : item.rows) open += r.open ? 1 : 0;
  _line("OpenRows", fill(Lang::t("Sub stats  %d / %d open", "ค่ารอง  เปิด %d / %d"), {n(open), n(item.rows.size())}), 16, GOLD,
        O + Vec2{16, 154});
  for (std::size_t i = 0; i < item.rows.size(); ++i)
    ItemDetail::_build_row(_content, O, item.rows[i], int(i), item.enchant_exp, 184 + 42 * float(i), item.tier);
  _line("DiveziHeld", fill(Lang::t("Divezi: %d", "ดีเวซี: %d"), {n(be.enchant_stones())}), 16, LIGHT_BLUE, O + Vec2{16, 352});
  auto b = _pbtn(Lang::t("Enchant...", "เอนชานต์..."), 190, true);
  b->set_name("EnchantButton");
  b->set_position(O + Vec2{16, 388});
  // The handler keeps the id instead of the reference to the piece, which may be gone by the time
  // of the press. It looks the piece up again, so the dialog gets the current data, and nothing
  // opens when the piece no longer exists.
  const std::string id = item.id;
  _content->add_child(std::move(b))->pressed.connect(this, [this, id] {
    if (_busy) return;
    const GearPiece p = _find(id);
    if (!p.id.empty()) _open_enchant(p);
  });
  _line("PossibleHead", Lang::t("Possible sub stats", "ค่ารองที่เป็นไปได้"), 13, GOLD, O + Vec2{226, 382});
  const data::TierDef& def = EquipmentDB::def_for(item);
  float y = 400;
  int line = 0;
  for (std::string_view stat : def.pool) {
    // Blank pool entries take no line and no number, so the names and the spacing of the lines
    // below stay without gaps.
    if (stat.empty()) continue;
    const data::RollRange range = EquipmentDB::range_of(stat, item.tier);
    const data::StatInfo* info = EquipmentDB::stat_info(stat);
    const bool percent = info && info->percent_sub;
    // Percent stats use the common scale alone, while flat stats also grow with the tier. With a
    // scale of 1 and a tier multiplier of 3, a flat range of 2 to 4 is shown as 6 to 12, and the
    // same range of a percent stat stays 2 to 4.
    const double k = EquipmentDB::sub_scale * (percent ? 1.0 : EquipmentDB::raw_mult(item.tier));
    _line("PossibleLine_" + n(line++),
          fill("%s  +%s ~ %s", {EquipmentDB::stat_name(stat), _range_number(range.lo * k), _range_number(range.hi * k)}) +
              (percent ? "%" : ""),
          13, CREAM, O + Vec2{226, y}, 220);
    y += 19;
  }
}

void ForgePage::_build_reforge_tab(const GearPiece& item) {
  const Vec2 O = PANEL_ORIGIN;
  auto& be = Backend::instance();
  // The picked row is only an index, so it would point at an unrelated row of the next piece. Pick
  // and message are therefore dropped when the piece changes, but survive rebuilds for the same
  // piece, which is how the result of a wipe stays visible.
  if (_reforge_for != item.id) {
    _reforge_for = item.id;
    _reforge_row = -1;
    _reforge_text.clear();
  }
  auto* hint = _line("WipeHint",
                     Lang::t("Pick an opened row to wipe it. Enchant with Divezi to refill it with a new roll.",
                             "เลือกแถวที่เปิดแล้วเพื่อล้าง เอนชานต์ด้วยดีเวซีเพื่อสุ่มค่าใหม่"),
                     13, CREAM, O + Vec2{16, 100});
  hint->set_size({436, 40});
  hint->set_autowrap_mode(ui::AutowrapMode::Word);
  int open = 0;
  for (std::size_t i = 0; i < item.rows.size(); ++i) {
    const data::GearRow& r = item.rows[i];
    const float y = 138 + 46 * float(i);
    const std::string num = n(int(i) + 1);
    // A row is drawn in one of three ways: open rows become buttons, wiped rows say how to refill
    // them, and the others name the enchant level that opens them.
    if (r.open) {
      ++open;
      const bool picked = int(i) == _reforge_row;
      auto tile = std::make_unique<ui::Button>(std::string(), "WipeRow_" + n(int(i)));
      auto box = kit::box(picked ? Color{0.2f, 0.26f, 0.42f} : Color{0.1f, 0.14f, 0.26f},
                                picked ? GOLD : Color{0.3f, 0.36f, 0.52f}, 8, picked ? 2.0f : 1.0f);
      // One box serves all four states, so the border that marks the picked row does not change on
      // hover or focus.
      for (const char* st : {"normal", "hover", "pressed", "focus"}) tile->add_theme_stylebox_override(st, box);
      place(tile.get(), O + Vec2{16, y}, {432, 40});
      data::GearRow copy = r;
      auto* text = tile->add_child(kit::label(EquipmentDB::sub_text(copy, item.tier), 17, picked ? PALE_GOLD : CREAM, 3));
      // Label and stars lie on top of the button; ignoring the mouse lets a click on them reach
      // it.
      text->set_mouse_filter(ui::MouseFilter::Ignore);
      text->set_position({12, 8});
      auto* stars = tile->make_child<heroes::StarRow>(EquipmentDB::row_stars(r, item.tier), 5);
      stars->set_mouse_filter(ui::MouseFilter::Ignore);
      stars->set_position({284, 10});
      stars->set_scale({0.7f, 0.7f});
      const int row = int(i);
      _content->add_child(std::move(tile))->pressed.connect(this, [this, row] { _pick_row(row); });
    } else if (r.wiped) {
      _line("WipedRow_" + num, fill(Lang::t("Row %d  (wiped: enchant with Divezi to refill)", "แถว %d  (ล้างแล้ว: เอนชานต์ด้วยดีเวซีเพื่อเติม)"), {num}),
            15, ORANGE, O + Vec2{16, y + 10}, 420);
    } else {
      _line("ClosedRow_" + num,
            fill(Lang::t("Row %d  (opens at Enchant %d)", "แถว %d  (เปิดที่เอนชานต์ %d)"),
                 {num, n(EquipmentDB::ROW_LEVELS[std::min<std::size_t>(i, 3)])}),
            15, CREAM, O + Vec2{16, y + 10}, 420);
    }
  }
  if (open == 0)
    _line("NoOpenRow", Lang::t("No sub-stat row is open yet. Enchant the piece first.", "ยังไม่มีแถวค่ารองที่เปิด เอนชานต์ก่อน"),
          14, CREAM, O + Vec2{16, 138 + 46 * float(item.rows.size()) + 6}, 436);
  _line("CrystalCount", fill(Lang::t("Wipe Crystal: %d", "คริสตัลลบออปชัน: %d"), {n(be.reforge_crystals())}), 18, LILAC,
        O + Vec2{16, 330});
  if (!_reforge_text.empty()) {
    auto* l = _line("WipeResult", _reforge_text, 15, GREEN, O + Vec2{16, 360});
    l->set_size({436, 22});
    l->set_clip_text(true);
  }
  // The row is tested again on each build because a pick outlives a wipe. Once the wiped row is no
  // longer open, the button turns off although the index is still set.
  const bool usable = _reforge_row >= 0 && _reforge_row < int(item.rows.size()) &&
                      item.rows[std::size_t(_reforge_row)].open && be.reforge_crystals() >= 1;
  auto b = _pbtn(Lang::t("Wipe row", "ล้างแถว"), 190, true);
  b->set_name("WipeButton");
  b->set_position(O + Vec2{16, 384});
  b->set_disabled(!usable);
  _content->add_child(std::move(b))->pressed.connect(this, [this] { _press_wipe(); });
  _line("CrystalShop", Lang::t("Crystals are sold in the Item Mall.", "คริสตัลมีขายในไอเทมมอล"), 13, CREAM,
        O + Vec2{220, 400}, 230, 10);
}

void ForgePage::_pick_row(int row) {
  _reforge_row = row;
  // The old result goes away with a new pick, so it is not read as belonging to the new row.
  _reforge_text.clear();
  _rebuild();
}

// Starts the wipe of the picked row on the selected piece. The row's text is taken now, because
// the message after the wipe names the value that the row has lost by then.
void ForgePage::_press_wipe() {
  if (_busy || _reforge_row < 0) return;
  const GearPiece item = _find(_selected);
  if (item.id.empty()) return;
  std::string text;
  if (_reforge_row < int(item.rows.size())) {
    data::GearRow r = item.rows[std::size_t(_reforge_row)];
    text = EquipmentDB::sub_text(r, item.tier);
  }
  // Set before the task starts, so a second press during the request returns at the first test.
  _busy = true;
  engine::start(this, _run_wipe(item.id, _reforge_row, text));
}

// The strings are passed by value because the coroutine goes on after _press_wipe has returned and
// its locals are gone.
engine::Task ForgePage::_run_wipe(std::string item_id, int row, std::string row_text) {
  const json r = co_await Backend::instance().wipe_row(item_id, row);
  _busy = false;
  // The items are taken again after either answer, before the rebuild below draws the rows from
  // them.
  _take_items();
  if (core::flag(r, "ok", false)) {
    _reforge_text = fill(Lang::t("Wiped: %s. Enchant with Divezi to refill the row.", "ล้างแล้ว: %s เอนชานต์ด้วยดีเวซีเพื่อเติมแถว"),
                         {row_text});
    services::SFX::play(this, "forge_enchant", 0.0, -6);
  } else {
    _reforge_text = fill(Lang::t("Could not wipe: %s", "ล้างไม่ได้: %s"), {Backend::friendly_error(core::text(r, "error"))});
  }
  _rebuild();
}

}  // namespace torlune::screens
