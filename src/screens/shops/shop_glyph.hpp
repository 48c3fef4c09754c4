#pragma once
// ShopGlyph: the drawn stand-in of a shop picture that does not ship: a gold coin for gold, a
// faceted gem for everything else, in a colour of its id (pale blue for diamonds, red for
// rubies). Fills its rectangle; ignores the pointer.
#include <string>

#include "ui/control.hpp"

namespace torlune::screens::shops {

class ShopGlyph : public ui::Control {
 public:
  explicit ShopGlyph(std::string id);
  std::string_view type_name() const override { return "ShopGlyph"; }

 protected:
  void _draw(render::Canvas& canvas) override;

 private:
  std::string _id;
};

}  // namespace torlune::screens::shops
