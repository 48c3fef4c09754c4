// The wave label, the phase banner, the turn and world-boss damage, and the arena overlay hook.
#include <algorithm>
#include <cmath>

#include "core/text_util.hpp"
#include "data/arena_rules.hpp"
#include "data/stage_db.hpp"
#include "data/world_boss_db.hpp"
#include "engine/tween.hpp"
#include "screens/battle_view/arena_overlay.hpp"
#include "backend/line_text.hpp"
#include "screens/battle_view/battle_ui.hpp"
#include "screens/kit/tutorial_screen.hpp"
#include "services/lang.hpp"
#include "services/ui_fonts.hpp"

namespace torlune::screens {

using backend::line_text::fill;

using services::Lang;

// Expects _main to exist already, since both labels become its children. show_wave_banner calls it
// only while _wave_label is null, so that pointer also tells the other methods whether these parts
// are built.
void BattleUI::_build_wave_parts() {
  _wave_label = _main->make_child<ui::Label>("WaveLabel");
  // Centred at the top, as wide as its text (grown to both sides by each refresh).
  _wave_label->set_anchor(ui::SIDE_LEFT, 0.5f);
  _wave_label->set_anchor(ui::SIDE_RIGHT, 0.5f);
  _wave_label->set_offset(ui::SIDE_LEFT, 0);
  _wave_label->set_offset(ui::SIDE_RIGHT, 0);
  _wave_label->set_offset(ui::SIDE_TOP, 20);
  _wave_label->set_offset(ui::SIDE_BOTTOM, 56);
  _wave_label->set_horizontal_alignment(render::HAlign::Center);
  _wave_label->set_vertical_alignment(render::VAlign::Center);
  _wave_label->set_font(services::UIFonts::body());
  _wave_label->set_font_size(20);
  _wave_label->set_font_color(WAVE_COLOR);
  _wave_label->set_outline(5, OUTLINE);
  _wave_label->set_mouse_filter(ui::MouseFilter::Ignore);
  _wave_label->add_to_group("tut_wave_label");
  _wave_label->add_to_group(tutorial::TUT_KEEP_CLEAR);

  _banner_label = _main->make_child<ui::Label>("PhaseBanner");
  for (ui::Side side : {ui::SIDE_LEFT, ui::SIDE_TOP, ui::SIDE_RIGHT, ui::SIDE_BOTTOM}) _banner_label->set_anchor(side, 0.5f);
  // Offsets count from the centre of _main: the box is 600 wide and 80 high, and its lower edge
  // sits 30 above the middle.
  _banner_label->set_offset(ui::SIDE_LEFT, -300);
  _banner_label->set_offset(ui::SIDE_RIGHT, 300);
  _banner_label->set_offset(ui::SIDE_TOP, -110);
  _banner_label->set_offset(ui::SIDE_BOTTOM, -30);
  _banner_label->set_horizontal_alignment(render::HAlign::Center);
  _banner_label->set_vertical_alignment(render::VAlign::Center);
  _banner_label->set_font(services::UIFonts::display());
  _banner_label->set_font_size(42);
  _banner_label->set_font_color({1.0f, 0.93f, 0.7f, 1});
  _banner_label->set_outline(10, {0.12f, 0.05f, 0.25f, 1});
  _banner_label->set_mouse_filter(ui::MouseFilter::Ignore);
  // Alpha 0 leaves the banner in place but unseen until show_wave_banner fades it in.
  _banner_label->set_modulate({1, 1, 1, 0});
  _banner_label->add_to_group(tutorial::TUT_KEEP_CLEAR);
  // The panel and the system buttons stay above the banner.
  _main->move_child(_wave_label, 1);
  _main->move_child(_banner_label, 2);
}

// The stage text and wave numbers are stored, not just shown, because each later turn change
// composes the whole label again from these fields.
void BattleUI::show_wave_banner(std::string_view stage_text, int wave, int wave_count) {
  if (_wave_label == nullptr) _build_wave_parts();
  _wave_stage_text = std::string(stage_text);
  _wave_no = wave;
  _wave_total = wave_count;
  _refresh_wave_label();

  _banner_label->set_text(fill(Lang::t("Phase %d / %d", "ระลอก %d / %d"), {std::to_string(wave), std::to_string(wave_count)}));
  // Outside the tree both texts are still updated, but no fade is started and the banner keeps the
  // alpha it has.
  if (!is_inside_tree()) return;
  // On game time: at 2x or 4x the banner passes that much faster.
  ui::Label* banner = _banner_label;
  auto set_alpha = [banner](double a) { banner->set_modulate({1, 1, 1, static_cast<float>(a)}); };
  auto& tween = engine::create_tween(banner);
  // Fades in from the current alpha rather than from 0, so a banner that is still partly visible
  // does not blink out first. A full pass takes 0.25 + 0.9 + 0.5 = 1.65 seconds of game time,
  // about 0.41 real seconds at 4x.
  tween.tween_method<double>(set_alpha, banner->modulate().a, 1.0, BANNER_IN);
  tween.tween_interval(BANNER_HOLD);
  tween.tween_method<double>(set_alpha, 1.0, 0.0, BANNER_OUT);
}

void BattleUI::set_turn_count(int turns) {
  _turn_count = turns;
  // The cast gives null both when there is no overlay and when the overlay is a plain control that
  // does not follow turns; either way only the label is refreshed.
  if (auto* overlay = dynamic_cast<ArenaOverlay*>(_arena_hud)) overlay->set_round(turns);
  _refresh_wave_label();
}

// Takes the running total and replaces the stored one, so a caller must not pass the damage of a
// single hit.
void BattleUI::set_wb_damage(long long total) {
  _wb_damage_total = total;
  _refresh_wave_label();
}

void BattleUI::_refresh_wave_label() {
  // Turns and damage may be reported before the first wave banner; their values wait in the fields
  // and appear once the label is built.
  if (_wave_label == nullptr) return;
  using data::StageDB;
  if (StageDB::is_dungeon(StageDB::current_stage_id) && StageDB::is_world_boss()) {
    const int rounds = data::WorldBossDb::ROUNDS;
    // Only the displayed number is clamped: a count of 0 reads as turn 1, and a count past the
    // last round stays at that round. The enrage test below uses the raw count.
    const int turn = std::clamp(_turn_count, 1, rounds);
    std::string text = fill(Lang::t("World Boss   •   Turn %d/%d   •   Damage %s", "บอสโลก   •   เทิร์น %d/%d   •   ความเสียหาย %s"),
                            {std::to_string(turn), std::to_string(rounds), core::group_thousands(_wb_damage_total)});
    // The colour is chosen anew on every refresh, so a count back below the enrage start also
    // brings back the normal colour.
    engine::Color color = WB_COLOR;
    if (_turn_count >= data::ArenaRules::WB_ENRAGE_START) {
      // Turns the multiplier into a whole percentage, for example 1.15 into 15. Rounding matters
      // because 1.15 - 1.0 falls slightly below 0.15 in floating point, and truncation would show
      // 14.
      const long bonus = std::lround((data::ArenaRules::wb_multiplier(true) - 1.0) * 100.0);
      text += fill(Lang::t("   •   ENRAGE +%d%", "   •   คลั่ง +%d%"), {std::to_string(bonus)});
      color = ENRAGE_COLOR;
    }
    _wave_label->set_font_color(color);
    _set_wave_text(text);
    return;
  }
  _set_wave_text(fill(Lang::t("%s   •   Phase %d/%d   •   Turn %d", "%s   •   ระลอก %d/%d   •   เทิร์น %d"),
                      {_wave_stage_text, std::to_string(_wave_no), std::to_string(_wave_total), std::to_string(_turn_count)}));
}

void BattleUI::_set_wave_text(const std::string& text) {
  _wave_label->set_text(text);
  // Measured after the new text is set, as the width depends on it. Rounding half the width up
  // keeps the box from being narrower than the text: a width of 301 gives offsets of -151 and 151.
  const float half = std::ceil(_wave_label->get_combined_minimum_size().x * 0.5f);
  _wave_label->set_offset(ui::SIDE_LEFT, -half);
  _wave_label->set_offset(ui::SIDE_RIGHT, half);
}

void BattleUI::show_arena_hud(const ArenaSide& left, const ArenaSide& right) {
  if (arena_hud_factory) {
    if (std::unique_ptr<ui::Control> hud = arena_hud_factory(left, right)) {
      // _main takes ownership of the overlay; _arena_hud is a plain pointer to it, which
      // set_turn_count uses to pass on the round. With no factory, or one that returns null, the
      // pointer is left as it was.
      _arena_hud = static_cast<ui::Control*>(_main->add_child(std::move(hud)));
    }
  }
  if (_wave_label != nullptr) _wave_label->hide();
}

}  // namespace torlune::screens
