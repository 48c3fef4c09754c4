#pragma once
// ServerBar: the bar under START naming the server, with a pulsing status lamp on its left and a
// gold drop-down mark on its right. Draws `k_server_bar.png` (a drawn bar when it is missing),
// brightened by up to 20 % while hovered. Lets the pointer pass; the owner sets `hovered`.
#include "ui/control.hpp"
#include "ui_kit/hover_ease.hpp"

namespace torlune::screens {

class ServerBar : public ui::Control {
 public:
  static constexpr const char* PICTURE = "k_server_bar.png";
  static constexpr engine::Color DEFAULT_LIGHT{0.35f, 0.9f, 0.4f, 1};

  ServerBar();
  std::string_view type_name() const override { return "ServerBar"; }

  bool hovered = false;
  engine::Color light_color = DEFAULT_LIGHT;

  float hover() const { return _hover.amount; }
  double seconds() const { return _time; }
  // 0.8 + 0.2 sin(2.2 t).
  float pulse() const;

 protected:
  void _process(double delta) override;
  void _draw(render::Canvas& canvas) override;

 private:
  ui_kit::HoverEase _hover;
  double _time = 0;
};

}  // namespace torlune::screens
