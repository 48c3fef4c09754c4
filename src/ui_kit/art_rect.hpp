#pragma once
// ArtRect: a picture named by path stretched over the control (smooth filtering), looked up in
// the shared texture cache each time it draws; while the picture is missing it draws its
// stand-in box instead. Ignores the pointer. The kit's title plate and dividers are ArtRects.
#include <string>

#include "ui/control.hpp"

namespace torlune::ui_kit {

class ArtRect : public ui::Control {
 public:
  ArtRect(std::string path, ui::StyleBoxPtr stand_in, engine::Vec2 stand_in_size, std::string name = {});
  std::string_view type_name() const override { return "ArtRect"; }

  const std::string& path() const { return _path; }
  render::TexturePtr texture() const;
  // The picture's size, or the stand-in's nominal size while it is missing.
  engine::Vec2 art_size() const;
  // Height over width of art_size().
  float aspect() const;

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  std::string _path;
  ui::StyleBoxPtr _stand_in;
  engine::Vec2 _stand_in_size;
};

}  // namespace torlune::ui_kit
