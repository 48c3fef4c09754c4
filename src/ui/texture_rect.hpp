#pragma once
// TextureRect: a picture in the control's rectangle. Stretch modes: Scale (fill the rectangle),
// KeepAspectCentered (fit inside, centred), KeepAspectCovered (cover the rectangle, centred, the
// overflow cut off through the source region), Tile (repeat at the picture's size), Keep (its
// own size at the top-left), KeepCentered. Flips mirror the picture (in every mode but Tile).
// The minimum size is the picture's size unless expand is on. A missing picture draws nothing.
#include "ui/control.hpp"

namespace torlune::ui {

enum class StretchMode : std::uint8_t { Scale, Tile, Keep, KeepCentered, KeepAspect, KeepAspectCentered, KeepAspectCovered };

// Where a picture of `picture` size goes inside a `box` of that size, and which part of it.
struct PicturePlacement {
  Rect2 dst;
  Rect2 src;
};
PicturePlacement place_picture(StretchMode mode, Vec2 picture, Vec2 box, bool flip_h = false, bool flip_v = false);

class TextureRect : public Control {
 public:
  explicit TextureRect(render::TexturePtr texture = nullptr, std::string name = {});
  std::string_view type_name() const override { return "TextureRect"; }
  std::vector<std::string_view> theme_types() const override { return {"TextureRect"}; }

  void set_texture(render::TexturePtr t);
  const render::TexturePtr& texture() const { return _texture; }
  void set_stretch_mode(StretchMode m);
  StretchMode stretch_mode() const { return _stretch; }
  // When on, the minimum size ignores the picture's size.
  void set_expand(bool on);
  void set_flip_h(bool on);
  void set_flip_v(bool on);
  // Where the picture goes and which part of it, for the current size (tests read it).
  using Placement = PicturePlacement;
  Placement placement() const;

 protected:
  Vec2 _get_minimum_size() const override;
  void _draw(render::Canvas& canvas) override;

 private:
  render::TexturePtr _texture;
  StretchMode _stretch = StretchMode::Scale;
  bool _expand = false;
  bool _flip_h = false;
  bool _flip_v = false;
};

}  // namespace torlune::ui
