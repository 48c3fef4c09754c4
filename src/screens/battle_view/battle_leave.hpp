#pragma once
// BattleLeave: the leave button (a back medallion at the top right) and the "LEAVE BATTLE?"
// dialog of the battle interface. Made by BattleResults, which it asks whether a result window
// is open and which does the leaving. Nothing pauses the fight while the dialog shows.
#include "engine/node.hpp"
#include "ui/button.hpp"
#include "ui_kit/back_medallion.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::screens {

class BattleResults;

class BattleLeave : public engine::Node {
 public:
  static constexpr int DIALOG_LAYER = 200;
  static constexpr float SHADE = 0.62f;

  // Builds the button and the dialog into `host` (the interface's MainControl).
  BattleLeave(BattleResults& results, ui::Control* host);
  std::string_view type_name() const override { return "BattleLeave"; }

  // While a result window exists only hides the dialog; otherwise flips it, and a shown dialog
  // moves over everything added to the host before it.
  void toggle();
  void hide_dialog();
  bool shown() const;

  ui_kit::BackMedallion* button() const { return _button; }
  ui_kit::DialogLayer* dialog() const { return _dialog; }
  ui::Button* keep_button() const { return _keep; }
  ui::Button* leave_button() const { return _leave; }

 private:
  BattleResults& _results;
  ui::Control* _host;
  ui_kit::BackMedallion* _button = nullptr;
  ui_kit::DialogLayer* _dialog = nullptr;
  ui::Button* _keep = nullptr;
  ui::Button* _leave = nullptr;
};

}  // namespace torlune::screens
