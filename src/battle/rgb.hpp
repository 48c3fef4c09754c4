#pragma once
// A colour as three channels; values above 1 are brighter than white (hit flashes).

namespace torlune::battle {

struct Rgb {
  double r = 1.0, g = 1.0, b = 1.0;
  bool operator==(const Rgb&) const = default;
};

}  // namespace torlune::battle
