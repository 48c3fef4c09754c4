#pragma once
// What a screen and the tutorial say to each other without including each other's area:
// `TutorialScreen` is what a screen may answer the tutorial, asked on the current screen only
// (the lobby answers); `TutorialLink` is what the battle and the lobby ask of the running
// tutorial (null while none runs).
#include <memory>
#include <string_view>

#include "engine/node.hpp"

namespace torlune::screens::tutorial {

class TutorialScreen {
 public:
  virtual ~TutorialScreen() = default;
  // True while nothing of the tutorial may show (the lobby's name-change dialog is open).
  virtual bool tutorial_blocked() const { return false; }
  // The screen puts the controls of a coming step on view (the lobby unfolds its menu board).
  virtual void tutorial_prepare() {}
};

class TutorialLink {
 public:
  virtual ~TutorialLink() = default;
  // Whether starting this stage starts the tutorial's practice fight.
  virtual bool practice_fight(std::string_view stage_id) const = 0;
  // The prologue fight is over.
  virtual void finish_prologue() = 0;
  // The lobby's guide figure while the tutorial is on.
  virtual std::unique_ptr<engine::Node> make_lobby_helper() = 0;

  // The tutorial in the tree, null while none is.
  static TutorialLink* current() { return _current; }

 protected:
  static inline TutorialLink* _current = nullptr;
};

}  // namespace torlune::screens::tutorial
