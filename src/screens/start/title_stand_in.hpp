#pragma once
// TitleStandIn: a drawn landscape piece for a title picture that is not shipped, so the title
// still looks composed without art: the night sky, the far mountains, the ground and the grassy
// foreground. Drawn once over its own size; lets the pointer pass.
#include "ui/control.hpp"

namespace torlune::screens {

class TitleStandIn : public ui::Control {
 public:
  enum class Kind { Sky, Far, Ground, Front, Board, Logo };

  explicit TitleStandIn(Kind kind);
  std::string_view type_name() const override { return "TitleStandIn"; }
  Kind kind() const { return _kind; }

  // How far down (a share of the height) a landscape piece is opaque across its whole width: below
  // this line nothing behind it shows. 1 for pieces that are never wholly opaque.
  static float opaque_below(Kind kind);
  // Rows below `y` (own units) are hidden behind an opaque piece in front and are not drawn.
  void set_covered_below(float y) {
    _covered_below = y;
    queue_redraw();
  }
  float covered_below() const { return _covered_below; }

 protected:
  void _on_resized() override { queue_redraw(); }
  void _draw(render::Canvas& canvas) override;

 private:
  void _sky(render::Canvas& canvas, engine::Vec2 s);
  void _far(render::Canvas& canvas, engine::Vec2 s);
  void _ground(render::Canvas& canvas, engine::Vec2 s);
  void _front(render::Canvas& canvas, engine::Vec2 s);
  void _board(render::Canvas& canvas, engine::Vec2 s);
  void _logo(render::Canvas& canvas, engine::Vec2 s);
  Kind _kind;
  float _covered_below = 1e9f;
};

}  // namespace torlune::screens
