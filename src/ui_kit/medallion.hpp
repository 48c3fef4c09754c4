#pragma once
// Medallion: an ArtButton that only chooses its picture and size: 78 by 78, the picture at 70 %.
// While the picture is missing it draws a navy disc with a gold ring and its glyph (a back arrow
// or a house) in GOLD outlined in INK.
#include <string>

#include "ui_kit/art_button.hpp"

namespace torlune::ui_kit {

enum class MedallionGlyph { Back, Home };

class Medallion : public ArtButton {
 public:
  static constexpr float SIZE = 78;
  static constexpr float ART_FRACTION = 0.7f;
  Medallion(const char* art_path, MedallionGlyph glyph, std::string name);
  MedallionGlyph glyph() const { return _glyph; }

 protected:
  void _draw_stand_in(render::Canvas& canvas, const engine::Rect2& square, float brightness) override;

 private:
  MedallionGlyph _glyph;
};

}  // namespace torlune::ui_kit
