// The forge's fuse tab: plain pieces marked in sets of four of one rarity and tier, the piece to
// get, the fee, and a run that fuses the sets one after another and stops at the first refusal.
#include <algorithm>
#include <set>

#include "backend/backend.hpp"
#include "backend/json_int.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/kit/page_parts.hpp"
#include "screens/items/forge_page.hpp"
#include "screens/items/forge_parts.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"
#include "ui/box_container.hpp"
#include "ui/grid_container.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/virtual_grid.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using engine::Color;
using engine::Vec2;
using heroes::place;
using services::Lang;
using services::SFX;

// The first text is the slot and the second the weapon kind, which only the two weapon entries
// have. The position in this table is the number that _choose_fuse receives, and it also sets the
// place of the button.
const std::array<ForgePage::FuseChoice, 11> ForgePage::FUSE_CHOICES{{
    {"weapon", "sword"}, {"weapon", "staff"}, {"helm", ""}, {"armor", ""}, {"trouser", ""}, {"glove", ""},
    {"shoe", ""}, {"necklace", ""}, {"earring", ""}, {"bracelet", ""}, {"ring", ""},
}};

using namespace forge_parts;

std::vector<data::GearPiece> ForgePage::_plain_pieces() const {
  std::vector<GearPiece> out;
  for (const GearPiece& p : _items)
    if (EquipmentDB::can_fuse(p)) out.push_back(p);
  return out;
}

// Rarity and tier shared by the marked pieces, read from the first marked one in item order. One
// is enough because marks are only added when they match. {0, 0} means that no marked piece was
// found, and callers take a rarity of 0 as "no restriction yet".
std::vector<int> ForgePage::_fuse_key() const {
  for (const GearPiece& p : _items)
    if (std::find(_fuse_set.begin(), _fuse_set.end(), p.id) != _fuse_set.end()) return {p.rarity, p.tier};
  return {0, 0};
}

// Splits the plain pieces by tier and rarity, lowest tier first and then lowest rarity. Inside a
// group the pieces keep the order of the item list, so automatic picking takes the earliest ones.
std::vector<ForgePage::FuseGroup> ForgePage::_fuse_groups() const {
  std::vector<FuseGroup> groups;
  for (const GearPiece& p : _plain_pieces()) {
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const FuseGroup& g) { return g.tier == p.tier && g.rarity == p.rarity; });
    if (it == groups.end()) {
      groups.push_back({p.tier, p.rarity, {}});
      // push_back may move the storage, which makes the old iterator invalid, so it is taken again
      // from the end.
      it = groups.end() - 1;
    }
    it->pieces.push_back(p);
  }
  std::stable_sort(groups.begin(), groups.end(), [](const FuseGroup& a, const FuseGroup& b) {
    return a.tier != b.tier ? a.tier < b.tier : a.rarity < b.rarity;
  });
  return groups;
}

std::string ForgePage::_fuse_sets_text() const {
  const std::vector<int> key = _fuse_key();
  const bool marked = key[0] != 0;
  for (const FuseGroup& g : _fuse_groups()) {
    // With marks set, only their own group counts; without marks, the first group that fills a set
    // is reported. Eleven pieces give 11 / 4 = 2 sets.
    if (marked && (g.rarity != key[0] || g.tier != key[1])) continue;
    if (g.pieces.size() >= 4)
      return fill(Lang::t("%s: %d sets", "%s: %d ชุด"), {EquipmentDB::rarity_name(g.rarity), n(g.pieces.size() / 4)});
  }
  return Lang::t("No full set yet", "ยังไม่มีชุดครบ");
}

int ForgePage::_fuse_needed() const {
  const int marked = int(_fuse_set.size());
  // Rounds the marks up to full sets, with one set as the least: 0 gives 4, 5 gives 8 and 8 stays
  // 8.
  return std::max(4, (marked + 3) / 4 * 4);
}

std::int64_t ForgePage::_fuse_fee() const {
  const std::vector<int> key = _fuse_key();
  const int factor = key[0] == 0 ? 1 : EquipmentDB::tier_factor(key[1]);
  // The fee counts full sets but at least one, so the price of a single set shows before anything
  // is marked. With 8 marks and a tier factor of 3 it is FUSE_FEE * 3 * 2; 7 marks still cost one
  // set. The 64-bit type is set first so that the product is not formed in int.
  return std::int64_t(EquipmentDB::FUSE_FEE) * factor * std::max<std::int64_t>(1, std::int64_t(_fuse_set.size()) / 4);
}

// Removes a mark or adds one. A new mark needs an existing piece, the rarity and tier of the
// present marks, and room under the limit; otherwise the click changes no mark. Taking off the
// last mark frees the choice of rarity and tier again.
void ForgePage::_toggle_fuse_mark(const std::string& id) {
  auto it = std::find(_fuse_set.begin(), _fuse_set.end(), id);
  if (it != _fuse_set.end()) {
    _fuse_set.erase(it);
  } else {
    const GearPiece p = _find(id);
    const std::vector<int> key = _fuse_key();
    const bool fits = key[0] == 0 || (p.rarity == key[0] && p.tier == key[1]);
    if (!p.id.empty() && fits && int(_fuse_set.size()) < FUSE_MARK_LIMIT) _fuse_set.push_back(id);
  }
  _rebuild();
}

void ForgePage::_auto_pick_fuse() {
  // Old marks are dropped first, so the pick starts afresh and does not depend on what was marked
  // by hand.
  _fuse_set.clear();
  for (const FuseGroup& g : _fuse_groups()) {
    if (g.pieces.size() < 4) continue;
    // Cuts the group down to full sets, so 11 pieces mark the first 8 and leave 3. The loop ends
    // at the first group that is large enough, because a run cannot mix groups.
    const std::size_t count = g.pieces.size() / 4 * 4;
    for (std::size_t i = 0; i < count; ++i) _fuse_set.push_back(g.pieces[i].id);
    _last_text = Lang::is_thai() ? fill("เลือกอัตโนมัติ: %s x %d", {EquipmentDB::rarity_name(g.rarity), n(count)})
                                 : fill("Auto: %d x %s marked", {n(count), EquipmentDB::rarity_name(g.rarity)});
    _last_color = LIGHT_BLUE;
    _rebuild();
    return;
  }
  _last_text = Lang::t("Not enough pieces: 4 of one rarity are needed.", "ชิ้นไม่พอ: ต้องมี 4 ชิ้นที่ระดับหายากเดียวกัน");
  _last_color = RED;
  _rebuild();
}

void ForgePage::_choose_fuse(int choice) {
  const FuseChoice& c = FUSE_CHOICES[std::size_t(choice)];
  _fuse_slot = c.slot;
  // The weapon kind is kept while another slot is chosen and is only read again when the slot is
  // "weapon".
  if (_fuse_slot == "weapon") _fuse_weapon = c.weapon;
  _rebuild();
}

void ForgePage::_build_fuse_left() {
  const std::vector<GearPiece> plain = _plain_pieces();
  _line("PlainHead", Lang::t("Plain pieces", "ชิ้นธรรมดา"), 18, GOLD, LP + Vec2{22, 8});
  _line("PlainHint",
        Lang::t("Not worn, not locked, no opened row, +0. Pick 4 of one rarity.",
                "ไม่ได้สวม ไม่ล็อก ไม่มีแถวที่เปิด +0 เลือก 4 ชิ้นระดับเดียวกัน"),
        14, CREAM, LP + Vec2{22, 36}, 520);
  const std::vector<int> key = _fuse_key();
  auto* grid = _content->make_child<ui_kit::VirtualGrid>("FuseGrid");
  place(grid, LP + Vec2{22, 62}, {510, 324});
  kit::style_scroll(grid);
  grid->setup(
      static_cast<int>(plain.size()), BAG_COLUMNS, {80, 80},
      [this, plain, key](int i) {
        const GearPiece& p = plain[std::size_t(i)];
        const bool marked = std::find(_fuse_set.begin(), _fuse_set.end(), p.id) != _fuse_set.end();
        auto icon = ItemIcon::make(p, 72, marked);
        icon->set_name("FusePiece_" + p.id);
        icon->set_pivot_offset({36, 36});
        const float k = ItemIcon::fit_scale(p.rarity);
        icon->set_scale({k, k});
        // Pieces that do not match the marks are only faded. They can still be pressed, and
        // _toggle_fuse_mark turns them down.
        if (key[0] != 0 && (p.rarity != key[0] || p.tier != key[1])) icon->set_modulate({1, 1, 1, 0.35f});
        const std::string id = p.id;
        icon->pressed.connect(this, [this, id] { _toggle_fuse_mark(id); });
        return _padded(std::move(icon), 72);
      },
      4, [this](int) { return _padded(_blank_cell(72), 72); });
  // The grid is new after each rebuild, so the stored scroll position is put back; otherwise
  // marking a piece far down would jump to the top.
  grid->set_v_scroll(_grid_scroll);
  _grid_ref = grid;
  _footer(fill(Lang::t("Plain pieces: %d", "ชิ้นธรรมดา: %d"), {n(plain.size())}));
}

void ForgePage::_build_fuse_tab() {
  const Vec2 O = PANEL_ORIGIN;
  auto& be = Backend::instance();
  _line("FuseHead", Lang::t("Fuse 4 pieces into 1", "หลอม 4 ชิ้นเป็น 1"), 22, GOLD, O + Vec2{16, 12});
  auto* about = _line("FuseAbout",
                      fill(Lang::t("Same rarity. You choose the piece you get.\n%d% chance that it comes out one rarity higher.",
                                   "ระดับหายากเดียวกัน คุณเลือกชิ้นที่จะได้\nมีโอกาส %d% ที่จะได้ระดับสูงขึ้นหนึ่งขั้น"),
                           {n(EquipmentDB::FUSE_UP_CHANCE)}),
                      14, CREAM, O + Vec2{16, 46});
  about->set_size({436, 44});
  std::vector<GearPiece> first;
  // Shows up to four marked pieces in item order, which can differ from the order of marking that
  // forms the sets in _run_fuse.
  for (const GearPiece& p : _items)
    if (first.size() < 4 && std::find(_fuse_set.begin(), _fuse_set.end(), p.id) != _fuse_set.end()) first.push_back(p);
  for (int i = 0; i < 4; ++i) {
    std::unique_ptr<ui::Control> place_cell;
    if (i < int(first.size())) {
      auto icon = ItemIcon::make(first[std::size_t(i)], 64);
      icon->set_mouse_filter(ui::MouseFilter::Ignore);
      place_cell = std::move(icon);
    } else {
      place_cell = _blank_cell(64);
    }
    place_cell->set_name("FusePlace_" + n(i));
    place_cell->set_position(O + Vec2{16 + 76 * float(i), 96});
    _content->add_child(std::move(place_cell));
  }
  auto pick = _pbtn(Lang::t("Auto", "อัตโนมัติ"), 124);
  pick->set_name("FuseAuto");
  pick->set_position(O + Vec2{322, 104});
  _content->add_child(std::move(pick))->pressed.connect(this, [this] { _auto_pick_fuse(); });
  auto* sets = _line("FuseSets", _fuse_sets_text(), 13, CREAM, O + Vec2{316, 168}, 134, 10);
  sets->set_size({136, 22});
  sets->set_horizontal_alignment(ui::HAlign::Center);
  sets->set_clip_text(true);
  sets->set_mouse_filter(ui::MouseFilter::Stop);
  sets->set_tooltip_text(Lang::t("A set = 4 pieces of one rarity.", "หนึ่งชุด = 4 ชิ้นระดับหายากเดียวกัน"));

  const std::vector<int> key = _fuse_key();
  const int marked = int(_fuse_set.size());
  const std::string rarity = key[0] == 0 ? "-" : EquipmentDB::rarity_name(key[0]);
  // The name of the next rarity stops at the highest one, so a top piece shows its own rarity
  // here.
  const std::string next = key[0] == 0 ? "-" : EquipmentDB::rarity_name(std::min(EquipmentDB::MAX_RARITY, key[0] + 1));
  _line("FuseCount",
        fill(Lang::t("%d / %d marked   (%s)   10%: %s", "เลือก %d / %d   (%s)   10%: %s"),
             {n(marked), n(_fuse_needed()), rarity, next}),
        14, CREAM, O + Vec2{16, 168}, 296);
  _line("YouGet", Lang::t("You get:", "คุณจะได้:"), 15, GOLD, O + Vec2{16, 200});
  for (std::size_t i = 0; i < FUSE_CHOICES.size(); ++i) {
    const FuseChoice& c = FUSE_CHOICES[i];
    const bool weapon = std::string_view(c.slot) == "weapon";
    // For a weapon the slot alone is not enough: sword and staff share it, so the weapon kind must
    // match too.
    const bool lit = _fuse_slot == c.slot && (!weapon || _fuse_weapon == c.weapon);
    auto b = kit::plate_button(EquipmentDB::slot_name(weapon ? c.weapon : c.slot), {104, 42}, 15, lit);
    b->set_name(std::string("FuseChoice_") + (weapon ? c.weapon : c.slot));
    // Four buttons to a row: index 5 is column 1 of row 1, at x 16 + 112 = 128 and y 224 + 46 =
    // 270.
    b->set_position(O + Vec2{16 + 112 * float(i % 4), 224 + 46 * float(i / 4)});
    const int choice = int(i);
    _content->add_child(std::move(b))->pressed.connect(this, [this, choice] { _choose_fuse(choice); });
  }
  const std::int64_t fee = _fuse_fee();
  const bool affordable = be.gold() >= fee;
  _line("FuseFee",
        fill(Lang::t("Fee %d gold   (you have %d)", "ค่าธรรมเนียม %d ทอง   (คุณมี %d)"), {core::group_thousands(fee), core::group_thousands(be.gold())}),
        15,
        affordable ? CREAM : RED, O + Vec2{16, 362}, 436);
  auto fuse = _pbtn(Lang::t("Fuse", "หลอมรวม"), 150, true);
  fuse->set_name("FuseButton");
  fuse->set_position(O + Vec2{16, 390});
  // Only full sets that the gold covers can be started: 4 or 8 marks pass, 6 do not.
  fuse->set_disabled(marked == 0 || marked % 4 != 0 || !affordable);
  _content->add_child(std::move(fuse))->pressed.connect(this, [this] { _press_fuse(); });
  auto* result = _line("ResultLine", _last_text, 14, _last_color, O + Vec2{176, 404}, 278, 9);
  result->set_size({280, 26});
  result->set_clip_text(true);
}

void ForgePage::_press_fuse() {
  if (_busy) return;
  engine::start(this, _run_fuse());
}

// Fuses the marked sets one request at a time, then refreshes the items and reports the outcome.
// The page stays busy through the requests and the closing wait. After each request it checks that
// the page is still shown before it goes on, since the player may leave during a wait.
engine::Task ForgePage::_run_fuse() {
  if (_busy) co_return;
  _busy = true;
  auto& be = Backend::instance();
  // The ids owned before the run are kept, because the new pieces are found later as those whose
  // id is not in this set.
  std::set<std::string> before;
  for (const GearPiece& p : _items) before.insert(p.id);
  SFX::play(this, "forge_refine", 0.0, -12);
  std::vector<std::vector<std::string>> sets;
  // Cuts the marks into fours in the order they were made: 8 ids become two sets. An incomplete
  // rest is left out.
  for (std::size_t i = 0; i + 4 <= _fuse_set.size(); i += 4)
    sets.push_back({_fuse_set.begin() + std::ptrdiff_t(i), _fuse_set.begin() + std::ptrdiff_t(i + 4)});
  const int total = int(sets.size());
  int done = 0, ups = 0;
  json last;
  std::string error;
  for (int i = 0; i < total; ++i) {
    // A page that was left sends nothing more.
    if (!_on_screen()) co_return;
    // The arguments are made before the wait (a temporary of a conditional inside a co_await
    // expression is not safe with every compiler).
    std::string weapon = _fuse_slot == "weapon" ? _fuse_weapon : std::string();
    // Slot and ids are copied for each round, since the call below moves them away and the next
    // set needs the slot again.
    std::vector<std::string> ids = sets[std::size_t(i)];
    std::string slot = _fuse_slot;
    // The last argument is true only for the final set. A run that is refused after some sets went
    // through loads the save itself below, if signed in, before it stops.
    const json r = co_await be.fuse_equipment(std::move(ids), std::move(slot), std::move(weapon), i == total - 1);
    if (!_on_screen()) co_return;
    if (!core::flag(r, "ok", false)) {
      error = core::text(r, "error");
      if (done > 0 && be.is_signed_in()) co_await be.load_save();
      break;
    }
    last = r;
    ++done;
    if (core::flag(r, "upgraded", false)) ++ups;
  }
  if (!_on_screen()) co_return;
  co_await engine::wait(this, REFINE_WAIT);
  _busy = false;
  // The order matters: the items must be taken anew before they are compared with the old ids. The
  // marks are cleared because they may name pieces that were used up.
  _take_items();
  _fuse_set.clear();
  std::vector<GearPiece> made;
  for (const GearPiece& p : _items)
    if (!before.count(p.id)) made.push_back(p);
  // The choice rests on the sets planned, not on those done. Three planned sets with a refusal on
  // the second still give the batch dialog with "1 of 3"; the single result is for a run of one
  // set. With nothing done, only the error line is shown.
  if (total > 1 && done > 0) {
    SFX::play(this, ups > 0 ? "forge_success" : "forge_fail", 0.0, ups > 0 ? 11 : -8);
    _show_fuse_batch(made, done, ups, total);
    _last_text = fill(Lang::t("Fused %d of %d sets (%d rarity up).", "หลอมแล้ว %d จาก %d ชุด (ขึ้นระดับ %d)"),
                      {n(done), n(total), n(ups)});
    // Sent before the error is added, so the system message holds the counts alone and the reason
    // appears only on the result line.
    be.system_say(_last_text);
    if (done == total) {
      _last_color = GREEN;
    } else {
      _last_color = YELLOW;
      _last_text += "  " + Backend::friendly_error(error);
    }
  } else if (done == 1) {
    const bool up = core::flag(last, "upgraded", false);
    SFX::play(this, up ? "forge_success" : "forge_fail", 0.0, up ? 11 : -8);
    // The piece may be missing from the refreshed items; the dialog then gets null and leaves out
    // the icon and the title.
    _show_fuse_result(made.empty() ? nullptr : &made.front(), last);
    // The answer's rarity and slot (a weapon reads Weapon); Thai names the thing before its grade.
    const std::string rarity = EquipmentDB::rarity_name(backend::int_of(last, "rarity", 1));
    // The chosen slot stands in when the answer names none.
    const std::string slot = EquipmentDB::slot_name(core::text(last, "slot", _fuse_slot));
    const std::string note = up ? Lang::t("  (rarity up!)", "  (ขึ้นระดับ!)") : "";
    _last_text = Lang::is_thai() ? fill("ได้ %s %s!%s", {slot, rarity, note}) : fill("Got a %s %s!%s", {rarity, slot, note});
    be.system_say(_last_text);
    _last_color = up ? GREEN : YELLOW;
  } else {
    _last_text = fill(Lang::t("Cannot fuse: %s.", "หลอมรวมไม่ได้: %s"), {Backend::friendly_error(error)});
    _last_color = RED;
  }
  _rebuild();
}

// Shows the outcome of a run of several sets: the counts, icons of the new pieces in rows of six,
// and a line about stopping early when not all sets were done. Nothing opens if the page is no
// longer active.
void ForgePage::_show_fuse_batch(const std::vector<GearPiece>& made, int done, int ups, int total) {
  if (!_active) return;
  auto* layer = _page_dialog("FuseBatch", Lang::t("FUSION COMPLETE", "หลอมรวมสำเร็จ"), {576, 389});
  layer->set_z_index(60 + DIALOG_LEVEL);
  auto* column = layer->content();
  column->set_separation(10);
  auto add = [&](const std::string& name, const std::string& text, int size, Color colour) {
    auto* l = column->add_child(kit::label(text, size, colour));
    l->set_name(name);
    l->set_horizontal_alignment(ui::HAlign::Center);
  };
  add("BatchHead", fill(Lang::t("%d sets fused", "หลอมแล้ว %d ชุด"), {n(done)}), 26, ups > 0 ? GREEN : GOLD);
  add("BatchUps", fill(Lang::t("Rarity up: %d of %d", "ขึ้นระดับ: %d จาก %d"), {n(ups), n(done)}), 17, CREAM);
  auto* grid = column->make_child<ui::GridContainer>("BatchPieces");
  grid->set_columns(6);
  grid->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  for (const GearPiece& p : made) {
    auto icon = ItemIcon::make(p, 64);
    // The icons are for show only, so they take no mouse input.
    icon->set_mouse_filter(ui::MouseFilter::Ignore);
    grid->add_child(std::move(icon));
  }
  if (done < total)
    add("BatchStopped", fill(Lang::t("Stopped after %d of %d sets.", "หยุดแล้ว หลอมได้ %d จาก %d ชุด"), {n(done), n(total)}), 16,
        ORANGE);
  auto ok = _pbtn("OK", 180, true);
  ok->set_name("BatchOk");
  ok->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  // The button sits inside the layer it closes, so the layer is queued for removal instead of
  // being deleted during its own press.
  column->add_child(std::move(ok))->pressed.connect(this, [layer] { layer->queue_free(); });
  layer->show();
}

// Shows the outcome of a single set. The heading depends on whether the rarity rose; without a
// piece, the dialog has just the heading and the button.
void ForgePage::_show_fuse_result(const GearPiece* made, const json& result) {
  if (!_active) return;
  const bool up = core::flag(result, "upgraded", false);
  auto* layer = _page_dialog("FuseResult",
                             up ? Lang::t("FUSION COMPLETE", "หลอมรวมสำเร็จ") : Lang::t("FUSION RESULT", "ผลการหลอมรวม"),
                             {461, 389});
  layer->set_z_index(60 + DIALOG_LEVEL);
  auto* column = layer->content();
  column->set_separation(10);
  auto* head = column->add_child(kit::label(up ? Lang::t("Rarity up!", "ขึ้นระดับ!") : Lang::t("Same rarity", "ระดับเดิม"), 26,
                                            up ? GREEN : GOLD));
  head->set_name("ResultHead");
  head->set_horizontal_alignment(ui::HAlign::Center);
  if (made) {
    auto icon = ItemIcon::make(*made, 128);
    icon->set_mouse_filter(ui::MouseFilter::Ignore);
    icon->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
    column->add_child(std::move(icon));
    // The rarity comes from the answer, or from the piece when the answer has none. It indexes the
    // colour table, so it is held within 0 to 4.
    const int rarity = std::clamp(backend::int_of(result, "rarity", made->rarity), 0, 4);
    const auto& f = EquipmentDB::RARITY_FILL[std::size_t(rarity)];
    const Color base{f.r, f.g, f.b};
    // Moves the colour 45% of the way to white for the title: a channel of 0.2 becomes 0.2 + 0.45
    // * 0.8 = 0.56.
    const Color light = base.lerp(Color{1, 1, 1}, 0.45f);
    auto* title = column->add_child(kit::label(EquipmentDB::title(*made), 22, light));
    title->set_name("ResultTitle");
    title->set_horizontal_alignment(ui::HAlign::Center);
    auto* sub = column->add_child(kit::label(fill("%s   %s", {EquipmentDB::tier_text(*made), _stat_text(*made)}), 16, CREAM));
    sub->set_horizontal_alignment(ui::HAlign::Center);
  }
  auto ok = _pbtn("OK", 180, true);
  ok->set_name("ResultOk");
  ok->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  column->add_child(std::move(ok))->pressed.connect(this, [layer] { layer->queue_free(); });
  layer->show();
}

}  // namespace torlune::screens
