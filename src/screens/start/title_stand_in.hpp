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
};

}  // namespace torlune::screens
