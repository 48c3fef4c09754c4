#pragma once
// ProgressBar: the "background" box with the "fill" box over the part of the width the value
// covers (flat styles, no percentage text). Ignores the pointer.
#include "ui/range.hpp"

namespace torlune::ui {

class ProgressBar : public Range {
 public:
  explicit ProgressBar(std::string name = {});
  std::string_view type_name() const override { return "ProgressBar"; }
  std::vector<std::string_view> theme_types() const override { return {"ProgressBar"}; }
  // The filled rectangle for the current value (local units).
  Rect2 fill_rect() const;

 protected:
  Vec2 _get_minimum_size() const override;
  void _draw(render::Canvas& canvas) override;
};

}  // namespace torlune::ui
