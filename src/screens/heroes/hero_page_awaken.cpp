// The hero page's Awaken tab (the awakenings done, the level cap, the three needs of the next
// awakening and the Awaken button) with the awakening call, and the Rune tab's note.
#include "backend/backend.hpp"
#include "backend/line_text.hpp"
#include "core/json.hpp"
#include "data/awaken_rules.hpp"
#include "data/level_caps.hpp"
#include "data/team_roster.hpp"
#include "screens/heroes/hero_page.hpp"
#include "screens/heroes/hero_page_names.hpp"
#include "screens/kit/page_parts.hpp"
#include "services/lang.hpp"
#include "services/sfx.hpp"

namespace torlune::screens {

using data::AwakenRules;
using data::LevelCaps;

namespace {

// Builds the Awaken tab from one rules check of the shown copy and carries out the awakening its
// button asks for. The check's flags decide how far the tab is filled: a note alone for a hero
// without a copy, a note in place of the needs when no further step is open, otherwise the needs,
// an optional hint and the button. A press starts a task that waits for the backend, reports the
// result and rebuilds the page, which runs the check again with the new numbers. The Rune tab is a
// fixed note that reads no state.
constexpr Color MUTED{0.82f, 0.75f, 0.62f};
constexpr Color MET_GREEN{0.55f, 1.0f, 0.55f};
constexpr Color UNMET_RED{1.0f, 0.45f, 0.4f};
constexpr Color PALE_GOLD{1.0f, 0.9f, 0.62f};

}  // namespace

void HeroPage::_fill_awaken(ui::VBoxContainer* column, const std::string& hero, bool owned) {
  const std::string copy = owned ? _copy_for(hero) : std::string();
  // Covers a hero that is not owned as well as an owned one for which no copy was found; the rules
  // check below needs a copy id.
  if (copy.empty()) {
    auto* line = column->add_child(kit::label(Lang::t("Own this hero to awaken it.", "มีฮีโร่ตัวนี้ก่อนจึงจะปลุกพลังได้"), 16, MUTED, 3));
    line->set_name("AwakenNote");
    return;
  }
  const data::AwakenCheck c = AwakenRules::check(copy);
  _stat_row(column, Lang::t("Awakening", "การปลุกพลัง"), fill("%d / %d", {num(c.steps), num(AwakenRules::MAX_SHARD_STEPS)}));
  _stat_row(column, Lang::t("Level cap now", "เพดานเลเวลตอนนี้"), num(TeamRoster::hero_cap(copy)));

  // Adds a note that breaks into lines. The minimum width of 300 gives the wrapping a width to
  // work with, and height 0 lets the text decide how tall the label gets.
  auto wrapped = [&](const std::string& text, int size, Color color, const char* name) {
    auto* l = column->add_child(kit::label(text, size, color, 3));
    l->set_name(name);
    l->set_autowrap_mode(ui::AutowrapMode::WordSmart);
    l->set_custom_minimum_size({300, 0});
    return l;
  };
  // Stops before the needs and the button, so the tab offers no awakening once the steps are used
  // up.
  if (!c.steps_ok) {
    wrapped(Lang::t("Awakenings beyond level 50 use duplicate level-50 copies of this hero (coming later).",
                    "การปลุกพลังเกินเลเวล 50 จะใช้ร่างซ้ำเลเวล 50 ของฮีโร่ตัวนี้ (เร็ว ๆ นี้)"),
            15, MUTED, "AwakenNote");
    return;
  }
  _stat_section(column, fill(Lang::t("Next awakening: level cap %d", "ปลุกพลังครั้งถัดไป: เพดานเลเวล %d"), {num(c.next_cap)}));

  // Read once here and used both for the account row and for the hint, so the two cannot show
  // different caps.
  const int account = LevelCaps::account_cap();
  // One row of the list: name becomes the node's name, value is the "have / needed" text, and met
  // only picks the colour. The flags come from the check and are not worked out again from the
  // numbers shown.
  struct Need {
    const char* name;
    std::string label, value;
    bool met;
  };
  const Need needs[] = {
      {"NeedLevel", Lang::t("Hero at its level cap", "ฮีโร่ถึงเพดานเลเวล"), fill("Lv.%d / %d", {num(c.level), num(c.cap)}),
       c.level_ok},
      {"NeedAccount", Lang::t("Account level cap", "เพดานเลเวลบัญชี"), fill("%d / %d", {num(account), num(c.account_need)}),
       c.account_ok},
      {"NeedShards", Lang::t("Awaken Shards", "เศษปลุกพลัง"), fill("%d / %d", {num(c.shards), num(c.cost)}), c.shards_ok},
  };
  for (const Need& n : needs) {
    auto* row = column->make_child<ui::HBoxContainer>(n.name);
    auto* l = row->add_child(kit::label(n.label, 16, MUTED, 3));
    l->set_h_size_flags(ui::size_flags::EXPAND_FILL);
    auto* v = row->add_child(kit::label(n.value, 16, n.met ? MET_GREEN : UNMET_RED, 3));
    v->set_name("Value");
    v->set_horizontal_alignment(ui::HAlign::Right);
  }

  // The hint appears in two cases: the account cap blocks this awakening, or it allows it but lies
  // below the new hero cap. With an account cap of 40 and a next cap of 50, an allowed awakening
  // shows that the hero stops at 40 for now, followed by the unlock hint.
  if (!c.account_ok || account < c.next_cap) {
    std::string hint = LevelCaps::unlock_hint();
    if (c.account_ok)
      hint = fill(Lang::t("After this awakening the hero can level up to %d for now. ",
                          "หลังปลุกพลังครั้งนี้ ฮีโร่จะอัปเลเวลได้ถึง %d ไปก่อน "),
                  {num(account)}) +
             hint;
    // An empty unlock hint adds no label in the blocked case; in the other case the sentence about
    // the account cap remains.
    if (!hint.empty()) wrapped(hint, 14, PALE_GOLD, "AwakenHint");
  }

  auto* gap = column->make_child<ui::Control>("Gap");
  gap->set_custom_minimum_size({0, 8});
  gap->set_mouse_filter(ui::MouseFilter::Ignore);
  auto* button = column->add_child(kit::plate_button(Lang::t("Awaken", "ปลุกพลัง"), {200, 52}, 18, c.ok));
  button->set_name("AwakenButton");
  button->set_h_size_flags(ui::size_flags::SHRINK_CENTER);
  // The same flag goes into the plate and the disabled state, so the button can be pressed only
  // when the check as a whole passed.
  button->set_disabled(!c.ok);
  // Captures the copy id by value: the press comes long after this function's locals are gone, and
  // it must act on the copy whose needs were shown.
  button->pressed.connect(this, [this, copy] { _awaken(copy); });
}

void HeroPage::_awaken(const std::string& copy_id) { engine::start(this, _run_awaken(copy_id)); }

engine::Task HeroPage::_run_awaken(std::string copy_id) {
  auto& be = Backend::instance();
  const json r = co_await be.awaken_copy(copy_id);
  if (core::flag(r, "ok", false)) {
    // Read after the answer, so the toast and the system line name the cap that holds after the
    // awakening.
    const std::string cap = num(TeamRoster::hero_cap(copy_id));
    services::SFX::play(this, "st_buff", 0.0, -6.0);
    _show_toast(fill(Lang::t("Awakened! Level cap %d.", "ปลุกพลังสำเร็จ! เพดานเลเวล %d"), {cap}));
    be.system_say(fill(Lang::t("%s awakened: level cap %d.", "%s ปลุกพลังแล้ว: เพดานเลเวล %d"),
                       {be.hero_label(be.copy_hero(copy_id)), cap}));
  } else {
    _show_toast(_awaken_error(core::text(r, "error")));
  }
  _rebuild();
}

// Compares parts of the backend's English error text, so a changed wording there would miss its
// translation and fall through to the last return, which shows the text as it came.
std::string HeroPage::_awaken_error(const std::string& error) {
  auto has = [&](std::string_view part) { return error.find(part) != std::string::npos; };
  if (has("level too low")) return Lang::t("The hero must reach its level cap first.", "ฮีโร่ต้องถึงเพดานเลเวลก่อน");
  // The tab's hint names the next stage to clear; the toast stays the one short text.
  if (has("account cap"))
    return Lang::t("The account level cap is too low: clear stage 1-12 first.", "เพดานเลเวลบัญชียังต่ำไป: ผ่านด่าน 1-12 ก่อน");
  if (has("not enough shards")) return Lang::t("Not enough Awaken Shards.", "เศษปลุกพลังไม่พอ");
  return error;
}

// ==== Rune tab ==================================================================================

void HeroPage::_fill_slots(ui::VBoxContainer* column) {
  // The wrapped label gets a fixed minimum width, as the notes of the Awaken tab do.
  auto* label = column->add_child(kit::label(Lang::t("No runes yet (the rune system is coming soon)", "ยังไม่มีรูน (ระบบรูนจะมาเร็ว ๆ นี้)"), 15,
                                         MUTED, 3));
  label->set_name("TabNote");
  label->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  label->set_custom_minimum_size({300, 0});
}

}  // namespace torlune::screens
