#pragma once
// The hover amount of the kit's drawn buttons: eases toward its target at RATE per second, at
// constant speed, so a full change takes 0.125 s and a reversal starts from where it stands.
#include <algorithm>

namespace torlune::ui_kit {

struct HoverEase {
  static constexpr double RATE = 8.0;
  float amount = 0;
  float target = 0;

  // Moves the amount by one frame; answers whether it changed.
  bool step(double dt) {
    const float before = amount;
    const float d = float(RATE * std::max(0.0, dt));
    amount = amount < target ? std::min(target, amount + d) : std::max(target, amount - d);
    return amount != before;
  }
};

}  // namespace torlune::ui_kit
