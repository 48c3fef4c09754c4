/*
 * Builds one unit's row once in the constructor, then lets bind_unit() fill it and connect it to
 * the unit's signals. From there HP, ATB and death events write straight into the widgets, with no
 * polling. A press on the button travels the other way, through _on_target_pressed() to
 * target_clicked. Sizes live in _apply_size() alone, for both the normal and the low form.
 */
#include "screens/battle_view/unit_hud.hpp"

#include "ui/box_container.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens {

namespace {

using engine::Color;

std::shared_ptr<ui::StyleBoxFlat> box(Color fill, Color border, float border_width, float radius) {
  auto b = ui::StyleBoxFlat::make(fill);
  b->border_color = border;
  b->set_border_width_all(border_width);
  b->set_corner_radius_all(radius);
  return b;
}

// The HP and ATB bars pass a height of 0, since _apply_size() sets the real one at the end of the
// constructor.
ui::ProgressBar* make_bar(ui::Control* parent, const char* name, float height, Color fill) {
  auto* bar = parent->make_child<ui::ProgressBar>(name);
  bar->set_custom_minimum_size({0, height});
  bar->set_mouse_filter(ui::MouseFilter::Ignore);
  bar->add_theme_stylebox_override("background", box({0.02f, 0.03f, 0.07f, 0.85f}, {0.35f, 0.32f, 0.24f, 0.9f}, 1, 3));
  bar->add_theme_stylebox_override("fill", box(fill, fill.lerp(Color::white(), 0.35f), 0, 3));
  return bar;
}

}  // namespace

UnitHUD::UnitHUD(std::string name) : ui::PanelContainer(std::move(name)) {
  set_custom_minimum_size({WIDTH, 0});
  set_mouse_filter(ui::MouseFilter::Pass);
  // The row keeps this style box so that _apply_size() can change its margins later.
  _panel = box({0.03f, 0.05f, 0.11f, 0.78f}, {0.91f, 0.81f, 0.54f, 0.45f}, 1, 6);
  add_theme_stylebox_override("panel", _panel);

  auto* column = make_child<ui::VBoxContainer>("Column");
  _column = column;
  _name = column->make_child<ui::Label>("NameLabel");
  _name->set_font_color({1.0f, 0.95f, 0.82f, 1});
  _name->set_outline(3, {0.02f, 0.03f, 0.08f, 1});
  _name->set_horizontal_alignment(render::HAlign::Center);
  _name->set_clip_text(true);
  _name->set_ellipsis(true);
  _hp = make_bar(column, "HPBar", 0, ALLY_HP);
  _atb = make_bar(column, "ATBBar", 0, {0.45f, 0.78f, 1.0f, 1});
  // ATB runs on a fixed scale to 100, while the HP maximum comes from the unit.
  _atb->set_max(100);

  _target = column->make_child<ui::Button>("TargetButton");
  _target->set_text("Select");
  _target->add_theme_stylebox_override("normal", box({0.12f, 0.1f, 0.2f, 0.9f}, {0.91f, 0.81f, 0.54f, 0.6f}, 1, 4));
  _target->add_theme_stylebox_override("hover", box({0.22f, 0.16f, 0.3f, 0.95f}, {1.0f, 0.86f, 0.5f, 0.9f}, 1, 4));
  _target->add_theme_stylebox_override("pressed", box({0.3f, 0.2f, 0.1f, 0.95f}, {1.0f, 0.86f, 0.5f, 1}, 1, 4));
  _target->add_theme_stylebox_override("disabled", box({0.08f, 0.08f, 0.1f, 0.8f}, {0.3f, 0.3f, 0.32f, 0.6f}, 1, 4));
  _target->pressed.connect(this, [this] { _on_target_pressed(); });
  // Needed here because set_compact(false) on a new row returns early and would size nothing.
  _apply_size();
}

void UnitHUD::set_compact(bool compact) {
  if (compact == _compact) return;
  _compact = compact;
  _apply_size();
}

void UnitHUD::_apply_size() {
  // Resets all four sides first, so leaving the low form brings top and bottom back from 3 to 6.
  _panel->set_content_margin_all(6);
  if (_compact) {
    _panel->set_content_margin(ui::SIDE_TOP, 3);
    _panel->set_content_margin(ui::SIDE_BOTTOM, 3);
  }
  _column->set_separation(_compact ? 2 : 3);
  _name->set_font_size(_compact ? 12 : 13);
  _hp->set_custom_minimum_size({0, _compact ? 8.0f : 10.0f});
  _atb->set_custom_minimum_size({0, _compact ? 4.0f : 5.0f});
  _target->set_font_size(_compact ? 11 : 12);
  _target->set_custom_minimum_size({0, _compact ? 17.0f : 22.0f});
  update_minimum_size();
}

void UnitHUD::bind_unit(battle::BattleUnit* unit) {
  _unit = unit;
  _fallen = false;
  // A null unit clears the reference but leaves the last shown values in the widgets.
  if (unit == nullptr) return;
  _name->set_text(unit->hero_data.hero_name);
  _hp->set_max(unit->max_hp);
  _hp->set_value(unit->current_hp);
  const Color hp = unit->is_player_team ? ALLY_HP : ENEMY_HP;
  // Replaces the ally green that the constructor gave every HP bar, so enemies get their own
  // colour.
  _hp->add_theme_stylebox_override("fill", box(hp, hp.lerp(Color::white(), 0.35f), 0, 3));
  _atb->set_value(unit->current_atb);
  _target->set_visible(!unit->is_player_team);

  unit->hp_changed.connect(this, [this](int current, int max) {
    _hp->set_max(max);
    _hp->set_value(current);
  });
  unit->atb_changed.connect(this, [this](double atb) { _atb->set_value(atb); });
  unit->unit_died.connect(this, [this](battle::BattleUnit*) { _on_died(); });
  // A unit that is already dead at binding gets its fallen look at once, without waiting for a
  // death signal.
  if (!unit->is_alive) _on_died();
}

void UnitHUD::_on_died() {
  _fallen = true;
  set_modulate(FALLEN);
  _target->set_disabled(true);
  _target->set_text("Fallen");
}

void UnitHUD::set_highlight(bool is_selected) {
  // Keeps a change of target from overwriting the "Fallen" text.
  if (_fallen) return;
  _target->set_text(is_selected ? ">>> TARGET <<<" : "Select");
}

void UnitHUD::_on_target_pressed() {
  // Reads the reference anew on each press, as the unit may be gone by then. Listeners get only a
  // living unit.
  battle::BattleUnit* unit = _unit.get();
  if (unit != nullptr && unit->is_alive) target_clicked.emit(unit);
}

}  // namespace torlune::screens
