#pragma once
// The damage meter's shared pieces: the compact number text and the drawn meter icons. The
// result window's three meter views are built in result_meter.cpp; the in-battle meter uses the
// same number text.
#include <cstdint>
#include <string>

#include "ui/control.hpp"

namespace torlune::screens {

// The compact number text of the damage meters, on the absolute value: up to 9,999 with comma
// groups, then four significant digits with "k", "M" or "B" (10.00k, 100.0k, 1.000M, 1.235B).
std::string meter_number(std::int64_t value);

// A drawn meter glyph on a 22-unit grid scaled to the control's side: "dealt" (a blade),
// "taken" (a cracked shield), "healed" (a ring and a plus), "crown".
class MeterIcon : public ui::Control {
 public:
  static constexpr float GRID = 22;
  explicit MeterIcon(std::string kind);
  std::string_view type_name() const override { return "MeterIcon"; }
  const std::string& kind() const { return _kind; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  std::string _kind;
};

}  // namespace torlune::screens
