#pragma once
// UnitHUD: the row of one unit at the top of the battle screen: a small panel with the unit's name,
// its HP bar, its active-time bar and, on the enemy side, the button that picks it as the target.
// The row follows the unit's events; a fallen unit's row is dimmed and its button says "Fallen".
#include "battle/battle_unit.hpp"
#include "engine/node_ref.hpp"
#include "engine/signal.hpp"
#include "ui/box_container.hpp"
#include "ui/button.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/progress_bar.hpp"
#include "ui/style_box_flat.hpp"

namespace torlune::screens {

class UnitHUD : public ui::PanelContainer {
 public:
  static constexpr engine::Color ALLY_HP{0.0f, 1.0f, 0.0f, 1};
  static constexpr engine::Color ENEMY_HP{0.804f, 0.361f, 0.361f, 1};
  static constexpr engine::Color FALLEN{0.4f, 0.4f, 0.4f, 0.6f};
  static constexpr float WIDTH = 150;
  static constexpr float MIN_WIDTH = 112;  // rows narrow down to this when both sides are many

  explicit UnitHUD(std::string name = "UnitHUD");
  std::string_view type_name() const override { return "UnitHUD"; }

  void bind_unit(battle::BattleUnit* unit);
  void set_highlight(bool is_selected);
  // The low form, for when the two sides' rows take two lines: smaller margins, text and bars,
  // so the second line ends above the back row's heads and bars on a screen of the design size.
  void set_compact(bool compact);
  bool compact() const { return _compact; }

  battle::BattleUnit* bound_unit() const { return _unit.get(); }
  ui::Label* name_label() const { return _name; }
  ui::ProgressBar* hp_bar() const { return _hp; }
  ui::ProgressBar* atb_bar() const { return _atb; }
  ui::Button* target_button() const { return _target; }

  engine::Signal<battle::BattleUnit*> target_clicked;

 private:
  void _on_died();
  void _on_target_pressed();

  engine::Ref<battle::BattleUnit> _unit;  // a wave change may free the unit before its row
  void _apply_size();

  ui::Label* _name = nullptr;
  ui::ProgressBar* _hp = nullptr;
  ui::ProgressBar* _atb = nullptr;
  ui::Button* _target = nullptr;
  bool _fallen = false;
  bool _compact = false;
  std::shared_ptr<ui::StyleBoxFlat> _panel;
  ui::VBoxContainer* _column = nullptr;
};

}  // namespace torlune::screens
