#pragma once
// StyleBox: how a panel, button or field draws its box, and the margins that keep its content
// clear of the edges. Subclass it for a custom look (the flat and texture boxes here; HiResBox in
// the kit); `draw` receives the control's rectangle and draws around it, grown by the expand
// margins.
#include <memory>

#include "render/canvas.hpp"

namespace torlune::ui {

class StyleBox {
 public:
  virtual ~StyleBox() = default;

  // Content margins: a negative value means "the box's own default" (its border widths, ...).
  void set_content_margin(int side, float margin) { _content[side] = margin; }
  void set_content_margin_all(float margin);
  float content_margin(int side) const { return _content[side] >= 0 ? _content[side] : default_margin(side); }
  // Extra room drawn outside the rectangle without changing the layout (glows, frames).
  void set_expand_margin(int side, float margin) { _expand[side] = margin; }
  void set_expand_margin_all(float margin);
  float expand_margin(int side) const { return _expand[side]; }

  // Room the margins take (left + right, top + bottom).
  engine::Vec2 minimum_size() const;
  // Offset of the content from the rectangle's top-left.
  engine::Vec2 content_offset() const { return {content_margin(0), content_margin(1)}; }
  engine::Rect2 content_rect(const engine::Rect2& rect) const;
  // The rectangle the box actually covers: `rect` grown by the expand margins.
  engine::Rect2 drawn_rect(const engine::Rect2& rect) const;

  // Draws for a control occupying `rect` (local units).
  void draw(render::Canvas& canvas, const engine::Rect2& rect) const { _draw(canvas, drawn_rect(rect)); }

 protected:
  virtual float default_margin(int side) const { return 0; }
  // Draws the box over `rect` (already grown by the expand margins).
  virtual void _draw(render::Canvas& canvas, const engine::Rect2& rect) const = 0;

 private:
  float _content[4] = {-1, -1, -1, -1};
  float _expand[4] = {0, 0, 0, 0};
};

using StyleBoxPtr = std::shared_ptr<StyleBox>;

// Draws nothing; only margins.
class StyleBoxEmpty : public StyleBox {
 public:
  static std::shared_ptr<StyleBoxEmpty> make() { return std::make_shared<StyleBoxEmpty>(); }

 protected:
  void _draw(render::Canvas&, const engine::Rect2&) const override {}
};

}  // namespace torlune::ui
