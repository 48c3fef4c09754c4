// The forge's upgrade tab: chance, cost, safe point and milestones of the next try, single tries,
// the automatic run up to the next safe point, the radiant toggle and quick mode.
#include <algorithm>

#include "backend/backend.hpp"
#include "backend/json_int.hpp"
#include "backend/line_text.hpp"
#include "core/config_file.hpp"
#include "core/text_util.hpp"
#include "core/user_dir.hpp"
#include "engine/task.hpp"
#include "screens/kit/hero_controls.hpp"
#include "screens/kit/page_style.hpp"
#include "screens/kit/page_parts.hpp"
#include "screens/items/forge_page.hpp"
#include "screens/items/forge_parts.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"
#include "ui/button.hpp"

namespace torlune::screens {

using backend::Backend;
using backend::line_text::fill;
using data::EquipmentDB;
using engine::Color;
using engine::Vec2;
using heroes::place;
using services::Lang;
using services::SFX;

using namespace forge_parts;

namespace {

constexpr Color LIGHT_BROWN{0.85f, 0.72f, 0.52f};
constexpr Color LIGHT_GREEN{0.6f, 0.92f, 0.6f};
constexpr Color WARM_RED{1.0f, 0.5f, 0.4f};


// The piece as it would be at another upgrade level.
data::GearPiece at_level(data::GearPiece item, int level) {
  // The piece comes in by value, so raising its level here gives a preview and leaves the caller's
  // copy untouched.
  item.upgrade = level;
  return item;
}

}  // namespace

// Rows sit at fixed offsets from PANEL_ORIGIN. The level drives the step and safe point lines
// while the item drives stats, chance and cost, so the caller must pass the item's own level or
// the two halves disagree.
void ForgePage::_build_upgrade_tab(const GearPiece& item, int level) {
  const Vec2 O = PANEL_ORIGIN;
  auto& be = Backend::instance();
  // At the top level there is no next step to preview, so the tab ends here without cost lines or
  // buttons.
  if (level >= EquipmentDB::UPGRADE_MAX) {
    _line("MaxLevel", Lang::t("Maximum level reached (+20).", "ถึงระดับสูงสุดแล้ว (+20)"), 18, GOLD, O + Vec2{16, 130}, 436);
    return;
  }
  _line("StepLine",
        fill("+%d  >  +%d      %s  >  %s",
             {n(level), n(level + 1), _stat_text(item), _stat_text(at_level(item, level + 1))}),
        17, CREAM, O + Vec2{16, 110}, 436);
  const int safe = EquipmentDB::safe_level(level);
  _line("SafeLine",
        safe > 0 ? fill(Lang::t("Safe point: +%d (it never falls below)", "จุดปลอดภัย: +%d (ไม่ลดต่ำกว่านี้)"), {n(safe)})
                 : Lang::t("No safe point yet (+5 is the first)", "ยังไม่มีจุดปลอดภัย (+5 คือจุดแรก)"),
        15, LIGHT_BROWN, O + Vec2{16, 140}, 436);
  const double bonus_now = EquipmentDB::milestone_value(item);
  _line("MilestoneNow",
        fill(Lang::t("Milestone bonus now: %s", "โบนัสขั้นตอนนี้: %s"),
             {bonus_now == 0 ? Lang::t("none", "ไม่มี") : _milestone_text(item, bonus_now)}),
        15, LIGHT_GREEN, O + Vec2{16, 162}, 436);
  // Integer division finds the next multiple of five strictly above the level: +7 gives (1 + 1) *
  // 5 = 10, and +10 gives 15. _press_auto uses the same formula, so the goal on the Auto button is
  // the goal of the run; change both together.
  const int next = std::min(20, (level / 5 + 1) * 5);
  _line("MilestoneNext",
        fill(Lang::t("At +%d: %s", "ที่ +%d: %s"),
             {n(next), _milestone_text(item, EquipmentDB::milestone_value(at_level(item, next)))}),
        15, LIGHT_GREEN, O + Vec2{16, 184}, 436);

  const int fails = be.pity_of(item.id);
  std::string chance = fill(Lang::t("Chance %d%", "โอกาส %d%"), {n(EquipmentDB::upgrade_chance(item, fails, _use_radiant))});
  // The bonus shown is capped at UPGRADE_PITY_MAX, while the count of failed tries beside it is
  // not. Without failed tries the suffix is left out.
  if (fails > 0)
    chance += fill(Lang::t("  (+%d% from %d failed tries)", "  (+%d% จากที่พลาด %d ครั้ง)"),
                   {n(std::min(EquipmentDB::UPGRADE_PITY_MAX, EquipmentDB::UPGRADE_PITY_STEP * fails)), n(fails)});
  _line("ChanceLine", chance, 20, GOLD, O + Vec2{16, 216}, 436, 12);

  const bool can_drop = EquipmentDB::can_drop(level);
  std::string loss;
  // Radiant is tested first because it overrides the level's own drop rule; the colour choice
  // below repeats that precedence.
  if (_use_radiant) {
    loss = Lang::t("Radiant: a failed try never lowers the level.", "เรเดียนท์: ตีพลาดจะไม่ลดระดับ");
  } else if (can_drop) {
    // Adding 0.5 before the cast rounds to the nearest percent: 0.29 * 100 is slightly below 29 in
    // floating point and would otherwise be cut to 28.
    loss = fill(Lang::t("A failed try can lower it by 1 (%d%).", "ตีพลาดอาจลดระดับลง 1 (%d%)"),
                {n(int(EquipmentDB::UPGRADE_DROP_CHANCE * 100 + 0.5))});
  } else {
    loss = Lang::t("A failed try never lowers this level.", "ตีพลาดที่ระดับนี้จะไม่ลดระดับ");
  }
  _line("LossLine", loss, 15, can_drop && !_use_radiant ? WARM_RED : LIGHT_GREEN, O + Vec2{16, 246}, 436);

  const int stones = EquipmentDB::upgrade_cost(item);
  const int gold = EquipmentDB::upgrade_gold(item);
  // This only picks the colour of the cost line. The button stays live, and a refused request is
  // reported through _describe.
  const bool enough = be.torlite() >= stones && be.gold() >= gold;
  _line("CostLine",
        fill(Lang::t("Cost %d Torlite + %d gold   (have %d / %d)", "ใช้ทอร์ไลต์ %d + ทอง %d   (มี %d / %d)"),
             {n(stones), core::group_thousands(gold), n(be.torlite()), core::group_thousands(be.gold())}),
        15, enough ? CREAM : RED, O + Vec2{16, 272}, 436);

  auto radiant = kit::plate_button(
      fill(Lang::t("%s  Radiant Torlite x%d   +%d% chance, no loss", "%s  เรเดียนท์ ทอร์ไลต์ x%d   โอกาส +%d% ไม่ลดระดับ"),
           {_use_radiant ? "[x]" : "[ ]", n(be.radiant_torlite()), n(EquipmentDB::UPGRADE_RADIANT_BONUS)}),
      {436, 46}, 15, _use_radiant);
  radiant->set_name("RadiantToggle");
  radiant->set_position(O + Vec2{16, 298});
  // The move hands the button to the content layer and empties the local pointer, so name and
  // position are set before it.
  _content->add_child(std::move(radiant))->pressed.connect(this, [this] { _toggle_radiant(); });

  auto up = _pbtn(Lang::t("Upgrade", "ตีบวก"), 150, true);
  up->set_name("UpgradeButton");
  up->set_position(O + Vec2{16, 350});
  _content->add_child(std::move(up))->pressed.connect(this, [this] { _press_upgrade(); });
  auto au = _pbtn(_auto ? Lang::t("Stop", "หยุด") : fill(Lang::t("Auto to +%d", "ออโต้ถึง +%d"), {n(next)}), 190);
  au->set_name("AutoButton");
  au->set_position(O + Vec2{176, 350});
  _content->add_child(std::move(au))->pressed.connect(this, [this] { _press_auto(); });
  auto quick = kit::plate_button(Lang::t("Quick", "เร็ว"), {80, 52}, 15, _quick);
  quick->set_name("QuickToggle");
  quick->set_position(O + Vec2{376, 350});
  quick->set_tooltip_text(
      Lang::t("Quick mode: no hammering wait, the result shows at once.", "โหมดเร็ว: ไม่ต้องรอตีเหล็ก เห็นผลทันที"));
  _content->add_child(std::move(quick))->pressed.connect(this, [this] { _toggle_quick(); });

  // The text and colour live in page fields, which is how the last result survives the rebuild
  // after each try. The fixed size and clipping keep a long message inside the panel.
  auto* result = _line("ResultLine", _last_text, 15, _last_color, O + Vec2{16, 410}, 434, 10);
  result->set_size({436, 26});
  result->set_clip_text(true);
}

void ForgePage::_toggle_radiant() {
  _use_radiant = !_use_radiant;
  _rebuild();
}

void ForgePage::_toggle_quick() {
  // The flag changes before the file is touched, because the lambda below saves its current value.
  _quick = !_quick;
  // The whole file is kept: loaded (a failure is ignored), the key set, saved.
  core::ConfigFile::update(core::user_path(CONFIG_FILE), [this](core::ConfigFile& cfg) {
    cfg.set_value("forge", "quick", json(_quick));
    return true;
  });
  _rebuild();
}

void ForgePage::_press_upgrade() {
  if (_busy || _selected.empty()) return;
  // The page and the id are passed as parameters, not captured: a coroutine copies its parameters
  // into its frame, while captures would die with the temporary lambda at the end of this
  // statement.
  engine::start(this, [](ForgePage* self, std::string id) -> engine::Task {
    co_await self->_attempt(std::move(id), false);
  }(this, _selected));
}

// One button starts and stops the run. Stopping only clears the flag: a try already under way
// finishes, and _run_auto sees the flag before it starts another.
void ForgePage::_press_auto() {
  if (_auto) {
    _auto = false;
    _rebuild();
    return;
  }
  const GearPiece item = _find(_selected);
  // An empty id means that no piece was found for the selection.
  if (item.id.empty() || item.upgrade >= EquipmentDB::UPGRADE_MAX) return;
  engine::start(this, _run_auto(item.id, std::min(20, (item.upgrade / 5 + 1) * 5)));
}

// Makes one try and returns the reply. At most one runs at a time; a call during another returns a
// "busy" error without sending anything. With quiet set, the caller does the rebuild, which lets
// _run_auto check first that the page is still on screen.
engine::TaskOf<json> ForgePage::_attempt(std::string item_id, bool quiet) {
  if (_busy) co_return json{{"ok", false}, {"error", "busy"}};
  _busy = true;
  auto& be = Backend::instance();
  // Taken before the request, so the old level is at hand if the reply lacks "from".
  const GearPiece before = _find(item_id);
  bool timer_done = true;
  engine::TaskRef timer;
  if (!_quick) {
    SFX::play(this, "forge_refine", 0.0, -12);
    timer_done = false;
    // The hammering wait runs beside the request, so the player waits for the longer of the two,
    // not their sum: a reply after 0.1 s shows at about 0.35 s, one after 0.6 s at about 0.6 s.
    // The flag lives in this coroutine's frame, which must not finish before the timer has written
    // it.
    timer = engine::start(this, [](ForgePage* self, bool* done) -> engine::Task {
      co_await engine::wait(self, REFINE_WAIT);
      *done = true;
    }(this, &timer_done));
    _spawn_fx("hammer");
  }
  json r = co_await be.upgrade_item(item_id, _use_radiant);
  while (!timer_done) co_await engine::next_frame(this);
  _take_items();
  // "ok" says that the try took place, "success" that it raised the level. A refused try gets no
  // result sound or effect.
  if (core::flag(r, "ok", false)) {
    const int from = backend::int_of(r, "from", before.upgrade);
    const int to = backend::int_of(r, "to", from);
    if (core::flag(r, "success", false)) {
      SFX::play(this, "forge_success", 0.0, 11);
      _spawn_fx("success", "+" + n(to));
      if (to % 5 == 0) be.system_say(fill(Lang::t("A gear piece reached +%d!", "อุปกรณ์ชิ้นหนึ่งถึง +%d แล้ว!"), {n(to)}));
    } else {
      SFX::play(this, "forge_fail", 0.0, -8);
      if (to < from) {
        // The difference is negative here, so the number brings its own minus sign: +12 to +11
        // shows "-1".
        _spawn_fx("drop", n(to - from));
      } else {
        _spawn_fx("fail", Lang::t("Failed", "พลาด"));
      }
    }
  }
  // Cleared after the last wait and before the rebuild, so that the page is drawn in its idle
  // state.
  _busy = false;
  _describe(r);
  if (!quiet) _rebuild();
  co_return r;
}

// Only stores text and colour; they appear when the upgrade tab is next built.
void ForgePage::_describe(const json& r) {
  if (!core::flag(r, "ok", false)) {
    _last_text = fill(Lang::t("Cannot upgrade: %s.", "ตีบวกไม่ได้: %s"),
                      {Backend::friendly_error(core::text(r, "error"))});
    _last_color = RED;
    return;
  }
  const int from = backend::int_of(r, "from", 0);
  const int to = backend::int_of(r, "to", 0);
  if (core::flag(r, "success", false)) {
    _last_text = fill(Lang::t("Success!  +%d  >  +%d", "สำเร็จ!  +%d  >  +%d"), {n(from), n(to)});
    if (to % 5 == 0) _last_text += Lang::t("   (safe point reached)", "   (ถึงจุดปลอดภัย)");
    _last_color = GREEN;
  } else if (core::flag(r, "dropped", false)) {
    _last_text = fill(Lang::t("Failed.  Level lowered to +%d", "พลาด  ระดับลดลงเป็น +%d"), {n(to)});
    _last_color = ORANGE;
  } else {
    _last_text = fill(Lang::t("Failed.  The level stays at +%d", "พลาด  ระดับยังคงเป็น +%d"), {n(from)});
    _last_color = YELLOW;
  }
}

// The goal is fixed at the start, but the level is read again each round because a failed try can
// lower it. A run from +7 aims at +10 and still does so after a drop to +6.
engine::Task ForgePage::_run_auto(std::string item_id, int goal) {
  _auto = true;
  _rebuild();
  while (_auto && _on_screen()) {
    const GearPiece item = _find(item_id);
    if (item.id.empty() || item.upgrade >= goal) break;
    const json r = co_await _attempt(item_id, true);
    // The page may have been left during the request, so this check comes before anything is
    // rebuilt.
    if (!_on_screen()) co_return;
    // A refused try ends the run; otherwise the loop would keep sending the same request.
    if (!core::flag(r, "ok", false)) break;
    _rebuild();
    // The pause leaves each result visible for a moment and gives a press on Stop time to arrive
    // before the next try.
    co_await engine::wait(this, _quick ? QUICK_DELAY : AUTO_DELAY);
  }
  _auto = false;
  if (_on_screen()) _rebuild();
}

}  // namespace torlune::screens
