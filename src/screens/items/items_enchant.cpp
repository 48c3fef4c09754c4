// The enchant dialog: feeds Divezi and Radiant Divezi to one piece, previews the level, the rows
// and the cost before anything is sent, and marks the rows that opened afterwards. The answer
// resumes in a task owned by the page; a dialog closed meanwhile is simply not refreshed.
#include <algorithm>
#include <cmath>
#include <set>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/text_util.hpp"
#include "screens/kit/item_icon.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/items/items_page.hpp"
#include "services/game_terms.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"
#include "ui/panel.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using engine::Color;
using engine::Vec2;
using services::Lang;
using ui_kit::UIKit;

namespace {

std::string num(std::int64_t v) { return std::to_string(v); }

}  // namespace

void ItemsPage::_open_enchant(const GearPiece& piece) {
  // A wiped row lets even a piece at full EXP into the dialog, since a stone can still refill that
  // row. Only a piece with full EXP and no wiped row is turned away.
  const bool wiped = std::any_of(piece.rows.begin(), piece.rows.end(), [](const data::GearRow& r) { return r.wiped; });
  if (piece.enchant_exp >= EquipmentDB::max_exp(piece) && !wiped) {
    _show_toast(Lang::t("This piece is already at the maximum enchant level.", "ชิ้นนี้เอนชานต์ถึงระดับสูงสุดแล้ว"));
    return;
  }
  if (!_active) return;
  if (auto* old = _enchant.get()) old->queue_free();
  auto* layer = _page_dialog("EnchantDialog", Lang::t("ENCHANT", "เอนชานต์"), {800, 510});
  // Hiding the layer (its own close button does that) removes it.
  layer->visibility_changed.connect(this, [layer] {
    if (!layer->is_visible()) layer->queue_free();
  });
  // The body lasts as long as the dialog; _enchant_refresh replaces only the view inside it. Both
  // _enchant_body and _enchant_state have to be set before the first refresh, which returns
  // without drawing if either is missing.
  auto* body = layer->make_child<ui::Control>("Body");
  body->set_mouse_filter(ui::MouseFilter::Ignore);
  body->set_position({196, 127});
  body->set_size({740, 400});
  _enchant = layer;
  _enchant_body = body;
  // Each opening gets a new state, so the counts, note and marks of an earlier dialog do not carry
  // over. The state holds its own copy of the piece, which _run_enchant replaces after a
  // successful answer.
  _enchant_state = std::make_unique<EnchantState>();
  _enchant_state->piece = piece;
  _enchant_refresh();
  layer->show();
}

// Draws the whole dialog from _enchant_state. The steppers and _run_enchant change the state and
// then call this again, so no label or button is ever updated on its own. It does nothing once the
// dialog is gone.
void ItemsPage::_enchant_refresh() {
  ui::Control* body = _enchant_body.get();
  if (!body || !_enchant_state || !_active) return;
  for (auto* child : body->get_children()) {
    // Hidden at once because the freeing waits; otherwise the old and the new view would both show
    // until the frame ends.
    if (auto* c = dynamic_cast<ui::Control*>(child)) c->hide();
    child->queue_free();
  }
  // The old children go at the end of the frame; the fresh ones are built on a new holder.
  auto* view = body->make_child<ui::Control>("View");
  view->set_mouse_filter(ui::MouseFilter::Ignore);
  view->set_size(body->size());

  EnchantState& st = *_enchant_state;
  const GearPiece& p = st.piece;
  auto& be = Backend::instance();
  const int exp_now = p.enchant_exp;
  const int stones = st.divezi + st.radiant;
  const int gain = stones * EquipmentDB::STONE_EXP;
  const int max_exp = EquipmentDB::max_exp(p);
  // Stops at the maximum while gain does not; the difference is what the summary reports as lost.
  // With 100 EXP to go and a gain of 120, exp_after is the maximum and 20 is lost.
  const int exp_after = std::min(max_exp, exp_now + gain);
  const int needed = max_exp - exp_now;
  const int cost = stones * EquipmentDB::ENCHANT_GOLD_PER_STONE;
  const int level_now = EquipmentDB::enchant_level(exp_now), level_after = EquipmentDB::enchant_level(exp_after);

  auto icon = ItemIcon::make(p, 96);
  icon->set_disabled(true);
  icon->set_position({24, 58});
  view->add_child(std::move(icon));
  auto* title = _put_label(view, EquipmentDB::title(p), 17, CREAM, {132, 62});
  title->set_size({230, 24});
  title->set_clip_text(true);
  std::string level = fill(Lang::t("Enchant %d / %d", "เอนชานต์ %d / %d"), {num(level_now), num(EquipmentDB::max_level(p))});
  if (level_after != level_now) level += fill("   ->   %d", {num(level_after)});
  _put_label(view, level, 17, level_after != level_now ? Color{0.55f, 0.95f, 1.0f} : Color{1.0f, 0.85f, 0.45f},
             {132, 92})
      ->set_name("EnchantLevel");
  _put_label(view, fill("%d / %d EXP", {num(exp_now), num(max_exp)}), 14, CREAM, {132, 122});

  int wiped_rows = 0;
  // Four rows are what the layout holds: their tops are at 172, 216, 260 and 304, and the last
  // tile, 38 high, ends at 342, just above the summary at 350.
  for (std::size_t r = 0; r < p.rows.size() && r < 4; ++r) {
    const data::GearRow& row = p.rows[r];
    const float y = 172 + float(r) * 44;
    // st.fresh holds the indexes of the rows opened by the last successful enchant. They keep the
    // brighter border and the NEW mark until another success replaces the set.
    const bool fresh = st.fresh.count(int(r)) > 0;
    if (row.open) {
      auto* tile = view->make_child<ui::Panel>("RowOpen");
      tile->add_theme_stylebox_override(
          "panel", kit::box({0.09f, 0.15f, 0.3f, 0.95f}, fresh ? Color{1.0f, 0.85f, 0.4f} : Color{0.5f, 0.4f, 0.22f},
                                  8, 2));
      tile->set_mouse_filter(ui::MouseFilter::Ignore);
      tile->set_position({24, y});
      tile->set_size({330, 38});
      data::GearRow shown = row;
      _put_label(view, EquipmentDB::sub_text(shown, p.tier), 17, CREAM, {34, y + 4});
      auto* stars = view->make_child<heroes::StarRow>(EquipmentDB::row_stars(shown, p.tier), 5);
      stars->set_scale({0.7f, 0.7f});
      stars->set_position({176, y + 8});
      if (fresh) _put_label(view, Lang::t("NEW", "ใหม่"), 14, {1.0f, 0.85f, 0.4f}, {306, y + 9})->set_name("RowNew");
    } else if (row.wiped) {
      ++wiped_rows;
      auto* tile = view->make_child<ui::Panel>("RowWiped");
      tile->add_theme_stylebox_override("panel", kit::box({0.2f, 0.1f, 0.08f, 0.95f}, {0.8f, 0.45f, 0.3f}, 8, 2));
      tile->set_mouse_filter(ui::MouseFilter::Ignore);
      tile->set_position({24, y});
      tile->set_size({330, 38});
      auto* l = _put_label(view, fill(Lang::t("Row %d wiped: 1 Divezi refills it", "แถว %d ถูกลบ: ใช้ดีเวซี 1 ชิ้นเติมคืน"),
                                      {num(int(r) + 1)}),
                           15, {1.0f, 0.75f, 0.55f}, {34, y + 7});
      UIKit::fit_label(l, 310, 1, 11);
    } else {
      _put_label(view,
                 fill(Lang::t("Row %d  (opens at %d)", "แถว %d  (เปิดที่ %d)"),
                      {num(int(r) + 1), num(EquipmentDB::ROW_LEVELS[r])}),
                 13, {0.78f, 0.7f, 0.58f}, {24, y});
      _enchant_bar(view, {24, y + 22}, 330, 14, EquipmentDB::row_progress(exp_now, int(r)),
                   EquipmentDB::row_progress(exp_after, int(r)));
    }
  }
  // Wiped rows past the four drawn ones take a stone each as well, so they have to count towards
  // the limit below.
  for (std::size_t r = 4; r < p.rows.size(); ++r) wiped_rows += p.rows[r].wiped ? 1 : 0;

  const std::int64_t gold = be.gold();
  // The most stones worth choosing: enough to fill the remaining EXP, rounded up, but at least one
  // per wiped row, and no more than the gold pays for. If a stone gave 100 EXP, 250 missing would
  // take (250 + 99) / 100 = 3; a piece at the maximum with 2 wiped rows still gets 2.
  const std::int64_t total =
      std::min<std::int64_t>(std::max<std::int64_t>((needed + EquipmentDB::STONE_EXP - 1) / EquipmentDB::STONE_EXP, wiped_rows),
                             gold / EquipmentDB::ENCHANT_GOLD_PER_STONE);
  // Each kind's limit leaves out what the other kind already takes from the total: with a total of
  // 5 and 2 Radiant chosen, at most 3 Divezi remain, fewer if fewer are held. The clamp keeps the
  // limit from going negative and makes it fit an int.
  const int divezi_limit = int(std::clamp<std::int64_t>(std::min(be.enchant_stones(), total - st.radiant), 0, 9999));
  const int radiant_limit = int(std::clamp<std::int64_t>(std::min(be.radiant_divezi(), total - st.divezi), 0, 9999));

  // Builds one row of minus, count, plus and Max for either kind of stone. The lambda captures by
  // reference and runs only during this refresh, while the press handlers outlive it and so take
  // count and limit by value; count points at the field in _enchant_state.
  auto stepper = [&](const std::string& name, float y, int* count, int limit) {
    auto minus = kit::plate_button("-", {88, 46}, 22, false);
    minus->set_name(name + "Minus");
    minus->set_position({390, y});
    minus->set_disabled(*count <= 0);
    view->add_child(std::move(minus))->pressed.connect(this, [this, count] {
      *count = std::max(0, *count - 1);
      _enchant_refresh();
    });
    auto* shown = _put_label(view, num(*count), 24, Color::white(), {484, y + 7});
    shown->set_name(name + "Count");
    shown->set_size({64, 32});
    shown->set_horizontal_alignment(ui::HAlign::Center);
    auto plus = kit::plate_button("+", {88, 46}, 22, false);
    plus->set_name(name + "Plus");
    plus->set_position({556, y});
    plus->set_disabled(*count >= limit);
    view->add_child(std::move(plus))->pressed.connect(this, [this, count, limit] {
      *count = std::min(limit, *count + 1);
      _enchant_refresh();
    });
    auto max = kit::plate_button(Lang::t("Max", "สูงสุด"), {100, 46}, 16, false);
    max->set_name(name + "Max");
    max->set_position({652, y});
    max->set_disabled(*count >= limit);
    view->add_child(std::move(max))->pressed.connect(this, [this, count, limit] {
      *count = limit;
      _enchant_refresh();
    });
  };
  // The two block titles are the stones' English names in both languages.
  _put_label(view, "Divezi", 18, {0.6f, 0.9f, 1.0f}, {390, 52})->set_name("DiveziTitle");
  _put_label(view,
             fill(Lang::t("You have %d.   Each gives %d EXP for %d gold.", "มี %d   ชิ้นละ %d EXP ใช้ %d ทอง"),
                  {num(be.enchant_stones()), num(EquipmentDB::STONE_EXP), core::group_thousands(EquipmentDB::ENCHANT_GOLD_PER_STONE)}),
             14, CREAM, {390, 78});
  stepper("Divezi", 102, &st.divezi, divezi_limit);
  _put_label(view, "Radiant Divezi", 18, {1.0f, 0.85f, 0.4f}, {390, 162})->set_name("RadiantTitle");
  auto* radiant_hint = _put_label(
      view, fill(Lang::t("You have %d.  New rows roll 3 to 5 stars.", "มี %d  แถวใหม่ได้ 3 ถึง 5 ดาว"), {num(be.radiant_divezi())}),
      13, CREAM, {390, 188});
  radiant_hint->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  radiant_hint->set_size({350, 36});
  stepper("Radiant", 226, &st.radiant, radiant_limit);

  _put_label(view,
             fill(Lang::t("Gold: %d   (cost %d)", "ทอง: %d   (ใช้ %d)"), {core::group_thousands(gold), core::group_thousands(cost)}),
             17, gold >= cost ? Color{1.0f, 0.85f, 0.4f} : Color{1.0f, 0.5f, 0.45f}, {390, 290})
      ->set_name("EnchantGold");

  // The note of the last request shows only while no stone is chosen; picking one brings the
  // preview back. It can appear after a request because _run_enchant sets both counts to zero
  // along with it.
  std::string summary = stones > 0 || st.note.empty() ? fill("+%d EXP", {num(gain)}) : st.note;
  if (gain > needed)
    summary += fill(Lang::t("   (%d over the maximum is lost)", "   (เกินสูงสุด %d จะสูญเปล่า)"), {num(gain - needed)});
  auto* line = _put_label(view, summary, 20,
                          stones > 0 || !st.note.empty() ? Color{0.6f, 0.95f, 0.7f} : Color{0.7f, 0.62f, 0.5f}, {24, 350});
  line->set_name("EnchantSummary");
  line->set_size({350, 30});
  line->set_clip_text(true);

  auto close = _pbtn(Lang::t("Close", "ปิด"), 150);
  close->set_name("EnchantClose");
  close->set_position({390, 340});
  view->add_child(std::move(close))->pressed.connect(this, [this] {
    if (auto* d = _enchant.get()) d->queue_free();
    // Cleared at once, although the dialog itself lives on until the frame ends: a _run_enchant
    // that is still waiting then finds no dialog and skips the refresh.
    _enchant = nullptr;
  });
  auto go = _pbtn(Lang::t("Enchant", "เอนชานต์"), 170, true);
  go->set_name("EnchantGo");
  go->set_position({556, 340});
  go->set_disabled(stones == 0);
  view->add_child(std::move(go))->pressed.connect(this, [this] {
    if (_busy || !_enchant_state) return;
    _busy = true;
    engine::start(this, _run_enchant());
  });
}

engine::Task ItemsPage::_run_enchant() {
  auto& be = Backend::instance();
  // The dialog's state may be replaced while the request waits (closed and opened anew): work on
  // what was sent.
  const GearPiece sent = _enchant_state->piece;
  const int divezi = _enchant_state->divezi, radiant = _enchant_state->radiant;
  std::vector<bool> open_before;
  for (const auto& r : sent.rows) open_before.push_back(r.open);
  const json answer = co_await be.enchant_item(sent.id, divezi, radiant);
  _busy = false;
  _take_items();
  std::string note;
  std::set<int> fresh;
  GearPiece shown = sent;
  if (core::flag(answer, "ok", false)) {
    shown = _find(sent.id);
    // If the piece is no longer in the list, the sent copy stands in. Its open rows are exactly
    // those noted in open_before, so no row is then reported as new.
    if (shown.id.empty()) shown = sent;
    bool top = false;
    for (std::size_t i = 0; i < shown.rows.size(); ++i) {
      const auto& row = shown.rows[i];
      // A row is new when it is open now and was closed when sent; an index beyond the rows that
      // were sent counts too. A wiped row that was closed and got refilled is therefore marked as
      // well.
      if (!row.open || (i < open_before.size() && open_before[i])) continue;
      fresh.insert(int(i));
      const data::RollRange range = EquipmentDB::range_of(row.stat, shown.tier);
      // Asks for a real range: with 3 to 8 a roll of 8 is a top roll, with 3 to 3 the only
      // possible value is not. One top roll among the new rows is enough to change the sound.
      if (range.hi > range.lo && row.value >= range.hi) top = true;
    }
    services::SFX::play(this, top ? "forge_enchant_max" : "forge_enchant", 0.0, top ? -3.0 : -6.0);
    note = fill("+%d EXP", {num(core::integer(answer, "gained", 0))});
    if (!fresh.empty()) {
      note += Lang::t("  -  new sub-stat!", "  -  ค่ารองใหม่!");
      if (const auto improved = core::integer(answer, "improved", 0); improved > 0)
        note += fill(Lang::t("  (Radiant: %d better roll)", "  (เรเดียนท์: สุ่มดีขึ้น %d)"), {num(improved)});
      be.system_say(Lang::t("Gear enchanted: a new sub-stat opened!", "เอนชานต์อุปกรณ์: เปิดค่ารองใหม่!"));
    }
  } else {
    note = fill(Lang::t("Could not enchant: %s", "เอนชานต์ไม่สำเร็จ: %s"),
                {Backend::friendly_error(core::text(answer, "error"))});
  }
  // A dialog that was closed meanwhile is not refreshed; the page still rebuilds from the answer.
  if (_enchant.get() && _enchant_state && _enchant_state->piece.id == sent.id) {
    EnchantState& st = *_enchant_state;
    st.divezi = 0;
    st.radiant = 0;
    st.note = note;
    // After a failure the piece and its marks stay as they were. The counts are zeroed in both
    // cases, so the player chooses again from the limits of the moment.
    if (core::flag(answer, "ok", false)) {
      st.fresh = fresh;
      st.piece = shown;
    }
    _enchant_refresh();
  }
  _rebuild();
}

}  // namespace torlune::screens
