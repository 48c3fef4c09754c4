#pragma once
// BoxContainer and its two forms: children in a row (HBoxContainer) or a column (VBoxContainer),
// `separation` pixels apart (theme constant, overridable). Along the axis each child gets its
// minimum; the space left goes to children with the EXPAND flag in proportion to their stretch
// ratios (a child whose share would be under its minimum keeps its minimum and drops out of the
// share). Without expanding children the row sits at the start, centre or end. Across the axis
// each child fills the box or shrinks as its flags say.
#include "ui/container.hpp"

namespace torlune::ui {

enum class BoxAlignment : std::uint8_t { Begin, Center, End };

class BoxContainer : public Container {
 public:
  explicit BoxContainer(bool vertical, std::string name = {}) : Container(std::move(name)), _vertical(vertical) {}
  std::string_view type_name() const override { return _vertical ? "VBoxContainer" : "HBoxContainer"; }
  std::vector<std::string_view> theme_types() const override {
    return {_vertical ? "VBoxContainer" : "HBoxContainer", "BoxContainer"};
  }

  bool is_vertical() const { return _vertical; }
  void set_alignment(BoxAlignment a) {
    _align = a;
    queue_sort();
  }
  BoxAlignment alignment() const { return _align; }
  void set_separation(int px) { add_theme_constant_override("separation", px); }
  int separation() const { return get_theme_constant("separation"); }

 protected:
  Vec2 _get_minimum_size() const override;
  void _sort() override;

 private:
  bool _vertical;
  BoxAlignment _align = BoxAlignment::Begin;
};

class HBoxContainer : public BoxContainer {
 public:
  explicit HBoxContainer(std::string name = {}) : BoxContainer(false, std::move(name)) {}
};

class VBoxContainer : public BoxContainer {
 public:
  explicit VBoxContainer(std::string name = {}) : BoxContainer(true, std::move(name)) {}
};

}  // namespace torlune::ui
