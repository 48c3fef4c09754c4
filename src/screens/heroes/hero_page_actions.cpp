// The hero page's three actions on a copy: level-up, lock and dissolve. Each waits for its answer
// in a task the page owns, so nothing continues once the page is gone, and ends in a rebuild.
#include <algorithm>

#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/json.hpp"
#include "core/text_util.hpp"
#include "data/team_roster.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/heroes/hero_page_names.hpp"
#include "screens/kit/page_parts.hpp"
#include "screens/heroes/hero_sort.hpp"
#include "screens/common/panel_center.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"
#include "ui_kit/dialog_layer.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

namespace {

// Asks the backend to level up, lock or dissolve one hero copy and turns the reply into a toast, a
// system line and a new selection. A level-up is first compared with the Soul Power and gold the
// backend object reports, a dissolve must be confirmed in a dialog, and a lock change is sent at
// once. The reply's ok flag decides the outcome; on a refusal its error text is mapped to a
// message by searching it for known words. Levels, names and remaining copies are read from the
// backend after the wait, so they describe the state after the action.
bool has(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

// ==== level-up ==================================================================================

void HeroPage::_level_up(const std::string& copy_id) {
  // One level-up runs at a time: presses made while an answer is pending are dropped, not queued.
  if (_level_busy) return;
  auto& be = Backend::instance();
  // The same amount is needed in both currencies. With a cost of 120, 100 Soul Power and 500 gold,
  // the Soul Power test fails first and nothing is sent.
  const std::int64_t cost = TeamRoster::exp_to_next(be.copy_level(copy_id));
  const std::int64_t soul = be.soul_power();
  const std::int64_t gold = be.gold();
  if (soul < cost) {
    _show_toast(fill(be.is_signed_in()
                         ? Lang::t("Not enough EXP (Soul Power): %d needed, you have %d. Earn it by clearing stages.",
                                   "EXP (พลังวิญญาณ) ไม่พอ: ต้องใช้ %d มีอยู่ %d เก็บเพิ่มได้จากการผ่านด่าน")
                         : Lang::t("Not enough EXP (Soul Power): %d needed, you have %d. Stage clears pay it only when you are signed in.",
                                   "EXP (พลังวิญญาณ) ไม่พอ: ต้องใช้ %d มีอยู่ %d การผ่านด่านจะได้พลังวิญญาณเมื่อเข้าสู่ระบบเท่านั้น"),
                     {num(cost), num(soul)}));
    return;
  }
  if (gold < cost) {
    _show_toast(fill(Lang::t("Not enough gold: %d needed, you have %d.", "ทองไม่พอ: ต้องใช้ %d มีอยู่ %d"),
                     {core::group_thousands(cost), core::group_thousands(gold)}));
    return;
  }
  // Set before the task starts, because the task clears it; setting it afterwards could leave the
  // page blocked if the answer came at once.
  _level_busy = true;
  engine::start(this, _run_level_up(copy_id));
}

// Takes the id by value so that the coroutine owns it: the caller's reference may be gone when the
// code after co_await runs.
engine::Task HeroPage::_run_level_up(std::string copy_id) {
  auto& be = Backend::instance();
  const json r = co_await be.level_up_copy(copy_id);
  // Cleared ahead of the ok test, so a refused level-up can be tried again just like a successful
  // one.
  _level_busy = false;
  if (!core::flag(r, "ok", false)) {
    _show_toast(_level_error(core::text(r, "error")));
  } else {
    services::SFX::play(this, "st_buff", 0.0, -9.0);
    set_meta("tut_levelled", true);  // the level-up lesson waits for a done one
    be.system_say(fill(Lang::t("%s reached level %d.", "%s ขึ้นเลเวล %d แล้ว"),
                       {be.hero_label(be.copy_hero(copy_id)), num(be.copy_level(copy_id))}));
  }
  _rebuild();
}

// Finds a message by looking for parts of the error text, first match wins. The general "not
// enough" comes after "gold", so "not enough gold" gives the gold text and any other shortage
// counts as Soul Power.
std::string HeroPage::_level_error(const std::string& key) {
  if (has(key, "level cap"))
    return Lang::t("This hero is at its level cap. Awaken it, or raise the account cap by clearing stages.",
                   "ฮีโร่ตัวนี้ถึงเพดานเลเวลแล้ว ปลุกพลังเพื่อเพิ่มเพดาน หรือผ่านด่านเพื่อเพิ่มเพดานบัญชี");
  if (has(key, "gold")) return Lang::t("Not enough gold.", "ทองไม่พอ");
  if (has(key, "soul") || has(key, "not enough")) return Lang::t("Not enough EXP (Soul Power).", "EXP (พลังวิญญาณ) ไม่พอ");
  return fill(Lang::t("Could not level up: %s", "อัปเลเวลไม่สำเร็จ: %s"), {Backend::friendly_error(key)});
}

// ==== lock ======================================================================================

void HeroPage::_toggle_copy_lock(const std::string& copy_id) { engine::start(this, _run_lock(copy_id)); }

engine::Task HeroPage::_run_lock(std::string copy_id) {
  auto& be = Backend::instance();
  // The wanted state is the opposite of the lock state at the moment the task runs, and is sent as
  // a value, not as a toggle request.
  const json r = co_await be.lock_hero_copy(copy_id, !be.copy_locked(copy_id));
  if (!core::flag(r, "ok", false))
    _show_toast(fill(Lang::t("Could not change the lock: %s", "เปลี่ยนการล็อกไม่สำเร็จ: %s"),
                     {Backend::friendly_error(core::text(r, "error"))}));
  _rebuild();
}

// ==== dissolve ==================================================================================

void HeroPage::_confirm_dissolve(const std::string& copy_id, const std::string& hero_id) {
  auto& be = Backend::instance();
  auto* layer = UIKit::make_dialog(this, Lang::t("DISSOLVE HERO", "ย่อยฮีโร่"));
  layer->set_name("DissolveDialog");
  layer->set_z_index(DIALOG_LAYER);
  layer->set_anchors_and_offsets_preset(ui::LayoutPreset::FullRect);
  ui::PanelContainer* panel = layer->panel();
  // The panel spans 30% to 70% of the width and 28% to 72% of the height. With its offsets set to
  // 0 below, its edges lie exactly on those anchors: on a layer 1000 wide, from 300 to 700.
  panel->set_anchor(ui::SIDE_LEFT, 0.3f);
  panel->set_anchor(ui::SIDE_RIGHT, 0.7f);
  panel->set_anchor(ui::SIDE_TOP, 0.28f);
  panel->set_anchor(ui::SIDE_BOTTOM, 0.72f);
  for (int side = 0; side < 4; ++side) panel->set_offset(ui::Side(side), 0);
  ui::VBoxContainer* column = layer->content();
  column->set_separation(12);

  auto* head = column->add_child(kit::label(fill("%s  Lv.%d", {hero_name_text(hero_id), num(be.copy_level(copy_id))}), 24,
                                        {1.0f, 0.9f, 0.6f}, 4));
  head->set_horizontal_alignment(ui::HAlign::Center);
  auto* text = column->add_child(kit::label(
      Lang::t("Turn this copy into 50 shards of the hero.\nIts level is lost and its gear goes back to the bag.\nThis cannot be undone.",
              "เปลี่ยนร่างซ้ำนี้เป็นเศษของฮีโร่ 50 ชิ้น\nเลเวลของร่างซ้ำจะหายไป และอุปกรณ์จะกลับเข้ากระเป๋า\nย้อนกลับไม่ได้"),
      16, Color::hex(0xCDD6EE), 3));
  text->set_name("Warning");
  text->set_horizontal_alignment(ui::HAlign::Center);
  auto* gap = column->make_child<ui::Control>("Gap");
  // The empty control takes up the spare height and so pushes the two buttons to the bottom of the
  // panel.
  gap->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* confirm = _window_buttons(column, layer, Lang::t("Cancel", "ยกเลิก"), Lang::t("Dissolve", "ย่อย"), {170, 58}).confirm;
  // The handler and the task keep Refs, not raw pointers, because the dialog can be gone before
  // they run; each use tests get() for null.
  engine::Ref<ui::Control> window = layer;
  engine::Ref<ui::Button> button = confirm;
  confirm->pressed.connect(this, [this, copy_id, hero_id, button, window] {
    // Disabled before the call goes out, so a second press cannot ask to dissolve the same copy
    // again while the answer is pending.
    if (auto* b = button.get()) b->set_disabled(true);
    engine::start(this, _run_dissolve(copy_id, hero_id, button, window));
  });
  layer->show();
}

engine::Task HeroPage::_run_dissolve(std::string copy_id, std::string hero_id, engine::Ref<ui::Button> confirm,
                                     engine::Ref<ui::Control> window) {
  auto& be = Backend::instance();
  const json r = co_await be.dissolve_hero_copy(copy_id);
  // The dialog goes away on success and on refusal alike; a retry starts from a new one.
  if (auto* w = window.get()) w->queue_free();
  if (core::flag(r, "ok", false)) {
    // The toast shows the count from the reply, not the 50 of the warning text; a reply without
    // the field shows 0.
    const std::string shards = num(core::integer(r, "shards", 0));
    const std::string name = hero_name_text(hero_id);
    _show_toast(fill(Lang::t("+%d shards of %s", "+%d เศษของ %s"), {shards, name}));
    be.system_say(fill(Lang::t("Dissolved a copy: +%d shards of %s", "ย่อยฮีโร่: +%d เศษของ %s"), {shards, name}));
    // The dissolved copy is gone: select the hero's best remaining copy, or the next owned hero.
    if (_selected_copy == copy_id || !be.is_copy(_selected_copy)) {
      // Reached when the dissolved copy was the selected one, or when the selection no longer
      // names an existing copy. Dissolving some other copy leaves the selection alone.
      _slot = -1;
      if (be.copy_count(_selected) > 0) {
        _selected_copy = be.best_copy(_selected);
      } else {
        const std::vector<std::string> ids = _unique_ids();
        // With no hero left in the list the old hero id stays selected, so front() is not called
        // on an empty vector.
        _selected = ids.empty() ? _selected : ids.front();
        _selected_copy = be.best_copy(_selected);
      }
    }
  } else {
    _show_toast(fill(Lang::t("Could not dissolve: %s", "ย่อยไม่สำเร็จ: %s"),
                     {Backend::friendly_error(core::text(r, "error"))}));
  }
  _rebuild();
}

}  // namespace torlune::screens
