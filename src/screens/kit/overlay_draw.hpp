#pragma once
// Drawing helpers shared by the battle overlays (overhead badges, arena overlay, live meter,
// popups): text placed by its baseline, laid out once per distinct text and style, and the
// anchor node that keeps an overlay on its unit's spot on the field.
#include <string_view>

#include "render/canvas.hpp"
#include "render/node_2d.hpp"
#include "render/text/text_layout.hpp"

namespace torlune::battle {
class BattleUnit;
}

namespace torlune::screens::overlay {

enum class Align { Left, Center, Right };

// The one-line layout of a text in a style; repeated drawings of the same text reuse it.
const render::TextLayout& line_layout(std::string_view text, const render::TextStyle& style);
// Width of one line of text.
float text_width(std::string_view text, const render::TextStyle& style);
// One line whose baseline runs through `at`: starting there, centred on it or ending there.
void draw_line_text(render::Canvas& canvas, std::string_view text, const render::TextStyle& style,
                    engine::Vec2 at, Align align = Align::Left);

// A ring of `segments` sides, `width` wide, with a one-unit soft edge inside and out: what an
// anti-aliased stroked circle shows, in a third of its triangles (the status strips draw dozens).
void draw_soft_ring(render::Canvas& canvas, engine::Vec2 centre, float radius, float width, engine::Color color,
                    int segments);

// A style in a font, size and colour with an outline.
render::TextStyle style(const std::shared_ptr<render::Font>& font, int size, engine::Color color,
                        int outline = 0, engine::Color outline_color = {0, 0, 0, 1});

// The node that carries a unit's overlays: it stands on the unit's position on the field (read
// at every drawing, so lunges and slides carry the overlays along). A child of the unit.
class UnitAnchor : public render::Node2D {
 public:
  static constexpr const char* NAME = "OverlayAnchor";
  explicit UnitAnchor(const battle::BattleUnit& unit);
  std::string_view type_name() const override { return "UnitAnchor"; }
  engine::Transform2D get_transform() const override;

  // The unit's anchor, made on first use.
  static UnitAnchor& of(battle::BattleUnit& unit);

 protected:
  // Keeps the anchor on the unit's drawing layer, floor(y / 4), as its figure: effects behind
  // the figure and status marks sort against the figure by layers relative to the anchor.
  void _process(double) override { follow_depth(); }

 private:
  void follow_depth();
  const battle::BattleUnit& _unit;
};

}  // namespace torlune::screens::overlay
