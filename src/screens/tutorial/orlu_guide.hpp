#pragma once
// OrluGuide: Orlu's lesson list, a window over the lobby built anew from the tutorial's state at
// each opening: a greeting, the count of lesson gifts received, and one row per lesson with its
// book icon, name, description, gift tag and a Start or Replay button.
#include <string>

#include "render/texture.hpp"
#include "ui/control.hpp"
#include "ui_kit/dialog_layer.hpp"

namespace torlune::screens::tutorial {

// The book icon of a lesson row: the painted pictures when they ship, else a drawn book.
class Check : public ui::Control {
 public:
  static constexpr const char* DONE_PICTURE = "ui/guide/book_done.png";
  static constexpr const char* TODO_PICTURE = "ui/guide/book_todo.png";
  static constexpr float SIDE = 44;
  explicit Check(bool done);
  std::string_view type_name() const override { return "Check"; }
  bool done;

 protected:
  void _draw(render::Canvas& canvas) override;
};

class OrluGuide {
 public:
  static constexpr const char* DIALOG_NAME = "OrluGuide";
  static constexpr int STACK_LEVEL = 120;
  static constexpr engine::Vec2 PANEL_SIZE{640, 584};
  static constexpr engine::Color PALE_GREEN{0.6f, 0.9f, 0.65f, 1};
  static constexpr engine::Color DONE_NAME{0.7f, 0.92f, 0.75f, 1};
  static constexpr engine::Color GOLD{0.96f, 0.78f, 0.33f, 1};
  static constexpr engine::Color CREAM{0.95f, 0.92f, 0.82f, 1};

  // Builds the guide over `host` and shows it; null (nothing done) without a host or a tutorial.
  static ui_kit::DialogLayer* open(ui::Control* host);
};

}  // namespace torlune::screens::tutorial
