#pragma once
// Container: a control that places its children. A change of a child's minimum size, size flags
// or visibility, or of the container's size, queues one re-layout at the end of the frame
// (sort_children); sort_now() lays out at once.
#include "ui/control.hpp"

namespace torlune::ui {

class Container : public Control {
 public:
  using Control::Control;
  std::string_view type_name() const override { return "Container"; }

  void queue_sort();
  void sort_now();
  // Emitted after each re-layout.
  engine::Signal<> sort_children;

  // Visible control children, the ones a container lays out.
  std::vector<Control*> layout_children() const;
  // Places `child` in `rect` following its size flags (fill, or shrink to its minimum at the
  // start, centre or end).
  void fit_child(Control* child, Rect2 rect);

 protected:
  virtual void _sort() {}

 private:
  bool _sort_queued = false;
};

}  // namespace torlune::ui
