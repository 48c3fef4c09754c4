#pragma once
// DialogLayer: the standard window made by UIKit::make_dialog. A control over the whole host
// with, in drawing order: the shade, `Panel` (holding `Content`), the title plate, `Title` and
// the close button. Hidden when made; the kit never frees it. The placement step keeps plate,
// title and close button on the panel's frame wherever the caller puts the panel.
#include "ui/color_rect.hpp"
#include "ui/label.hpp"
#include "ui/panel_container.hpp"
#include "ui/box_container.hpp"

namespace torlune::ui_kit {

class ArtRect;
class CloseButton;

class DialogLayer : public ui::Control {
 public:
  explicit DialogLayer(std::string name = "DialogLayer") : Control(std::move(name)) {}
  std::string_view type_name() const override { return "DialogLayer"; }

  ui::ColorRect* shade() const { return _shade; }
  ui::PanelContainer* panel() const { return _panel; }
  ui::VBoxContainer* content() const { return _content; }
  ArtRect* title_plate() const { return _plate; }
  // The `title_label` tag: the title, for callers that retitle the window later.
  ui::Label* title_label() const { return _title; }
  CloseButton* close_button() const { return _close; }

  // Puts plate, title and close button on the panel's current rectangle.
  void place();

 private:
  friend class UIKit;
  ui::ColorRect* _shade = nullptr;
  ui::PanelContainer* _panel = nullptr;
  ui::VBoxContainer* _content = nullptr;
  ArtRect* _plate = nullptr;
  ui::Label* _title = nullptr;
  CloseButton* _close = nullptr;
};

}  // namespace torlune::ui_kit
