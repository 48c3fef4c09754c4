#pragma once
// What a screen may answer the tutorial, asked on the current screen only (the lobby answers).
namespace torlune::screens::tutorial {

class TutorialScreen {
 public:
  virtual ~TutorialScreen() = default;
  // True while nothing of the tutorial may show (the lobby's name-change dialog is open).
  virtual bool tutorial_blocked() const { return false; }
  // The screen puts the controls of a coming step on view (the lobby unfolds its menu board).
  virtual void tutorial_prepare() {}
};

}  // namespace torlune::screens::tutorial
