#pragma once
// What a screen and the tutorial say to each other without including each other's area:
// `TutorialScreen` is what a screen may answer the tutorial, asked on the current screen only
// (the lobby answers); `TutorialLink` is what the battle and the lobby ask of the running
// tutorial (null while none runs). `TUT_KEEP_CLEAR` is the node group of what a screen shows
// that the tutorial's own pieces keep clear of.
#include <memory>
#include <string_view>

#include "engine/node.hpp"

namespace torlune::screens::tutorial {

// A screen puts into this group what the lesson's panel and arrow, the passing message line and
// Orlu's invitation must not hide: the controls and texts its lessons talk about (a window's
// stars, the Normal/Hard switch, the chapter plates, the turn banner, the result window's
// buttons) and what stands where the tutorial's pieces would go (the lobby's currency panel).
inline constexpr const char* TUT_KEEP_CLEAR = "tut_keep_clear";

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
