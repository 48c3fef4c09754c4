#pragma once
// The black cover the adventure screens open and leave through. It starts opaque and clears in
// FADE_SECONDS, letting the pointer through; `go(screen)` acts once: the cover starts catching
// the pointer, darkens to opaque over FADE_SECONDS and then the screen changes. Every later call
// is ignored.
#include <string>

#include "ui/color_rect.hpp"
#include "ui/label.hpp"

namespace torlune::screens {

class SceneFade : public ui::ColorRect {
 public:
  static constexpr double FADE_SECONDS = 0.35;

  explicit SceneFade(std::string name = "Fade");
  std::string_view type_name() const override { return "SceneFade"; }

  // Clears the cover (the opening fade).
  void fade_in();
  // False when a way out was already taken (or the screen is unknown).
  bool go(const std::string& screen);
  bool leaving() const { return _leaving; }
  const std::string& target() const { return _target; }

 protected:
  void _ready() override;

 private:
  bool _leaving = false;
  std::string _target;
};

// One passing line of text: shown at full opacity, held, then faded out; a new text stops the
// fade of the one before and starts the hold again.
class FadingToast : public ui::Label {
 public:
  FadingToast(double hold_seconds, double fade_seconds, std::string name = "Toast");
  std::string_view type_name() const override { return "FadingToast"; }
  void say(const std::string& text);
  double hold_seconds() const { return _hold; }

 private:
  double _hold;
  double _fade;
};

}  // namespace torlune::screens
