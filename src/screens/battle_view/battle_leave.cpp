/*
 * Builds a corner button and a confirmation dialog into a host control, both made once in the
 * constructor and afterwards only shown, hidden or reordered. The medallion and the keep button
 * both go through toggle, which asks the results object first on every press; the leave button
 * hands straight over to that object. The results object is held by reference and the host by
 * plain pointer, so both must stay alive as long as these handlers can run.
 */
#include "screens/battle_view/battle_leave.hpp"

#include "screens/battle_view/battle_results.hpp"
#include "services/lang.hpp"
#include "ui/box_container.hpp"
#include "ui/label.hpp"
#include "ui_kit/ui_kit.hpp"

namespace torlune::screens {

using engine::Color;
using services::Lang;
using ui_kit::UIKit;

BattleLeave::BattleLeave(BattleResults& results, ui::Control* host)
    : Node("BattleLeave"), _results(results), _host(host) {
  _button = host->make_child<ui_kit::BackMedallion>("LeaveButton");
  _button->set_anchors_preset(ui::LayoutPreset::TopRight);
  // The offsets count from the host's top right corner, so negative values reach inward: the
  // button is a square of SIZE, 14 px from the right edge and 10 px from the top.
  _button->set_offset(ui::SIDE_LEFT, -14 - ui_kit::Medallion::SIZE);
  _button->set_offset(ui::SIDE_RIGHT, -14);
  _button->set_offset(ui::SIDE_TOP, 10);
  _button->set_offset(ui::SIDE_BOTTOM, 10 + ui_kit::Medallion::SIZE);
  _button->set_tooltip_text(Lang::t("Leave the battle", "ออกจากการต่อสู้"));
  _button->pressed.connect(this, [this] { toggle(); });

  _dialog = UIKit::make_dialog(host, Lang::t("LEAVE BATTLE?", "ออกจากการต่อสู้?"), SHADE, false);
  _dialog->set_name("LeaveDialog");
  _dialog->set_z_index(DIALOG_LAYER);
  ui::PanelContainer* panel = _dialog->panel();
  panel->set_anchor(ui::SIDE_LEFT, 0.30f);
  panel->set_anchor(ui::SIDE_RIGHT, 0.70f);
  panel->set_anchor(ui::SIDE_TOP, 0.32f);
  panel->set_anchor(ui::SIDE_BOTTOM, 0.68f);
  ui::VBoxContainer* content = _dialog->content();
  content->set_separation(14);

  auto* message = content->make_child<ui::Label>(
      Lang::t("Leave the battle and return to the stage map?\nYour progress in this stage will be lost.",
              "ออกจากการต่อสู้และกลับไปที่แผนที่ด่านหรือไม่?\nความคืบหน้าในด่านนี้จะหายไป"),
      "Message");
  message->set_font_role("body");
  message->set_font_size(19);
  message->set_font_color(Color{1.0f, 0.95f, 0.78f});
  message->set_outline(4, Color{0.02f, 0.03f, 0.08f});
  message->set_horizontal_alignment(ui::HAlign::Center);
  message->set_vertical_alignment(ui::VAlign::Center);
  message->set_autowrap_mode(ui::AutowrapMode::WordSmart);
  message->set_v_size_flags(ui::size_flags::EXPAND_FILL);
  message->set_mouse_filter(ui::MouseFilter::Ignore);

  auto* row = content->make_child<ui::HBoxContainer>("Buttons");
  row->set_alignment(ui::BoxAlignment::Center);
  row->set_separation(16);
  _keep = row->make_child<ui::Button>(Lang::t("Keep fighting", "สู้ต่อ"), "KeepFighting");
  UIKit::style_primary(_keep, 18);
  _keep->set_custom_minimum_size({190, 58});
  _keep->set_focus_mode(ui::FocusMode::None);
  // The dialog is showing when this is pressed, so the flip closes it.
  _keep->pressed.connect(this, [this] { toggle(); });
  _leave = row->make_child<ui::Button>(Lang::t("Leave stage", "ออกจากด่าน"), "LeaveStage");
  UIKit::style_secondary_tall(_leave, 18);
  _leave->set_custom_minimum_size({190, 58});
  _leave->set_focus_mode(ui::FocusMode::None);
  _leave->pressed.connect(this, [this] { _results._leave_battle(); });
}

void BattleLeave::toggle() {
  // Checked before the flip, so neither button can open the dialog over a result.
  if (_results.result_window()) {
    _dialog->hide();
    return;
  }
  _dialog->set_visible(!_dialog->is_visible());
  // Index -1 makes it the last child, redone at each opening because siblings may have joined
  // since.
  if (_dialog->is_visible()) _host->move_child(_dialog, -1);
}

void BattleLeave::hide_dialog() { _dialog->hide(); }

bool BattleLeave::shown() const { return _dialog->is_visible(); }

}  // namespace torlune::screens
