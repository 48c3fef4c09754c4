#pragma once
// The medallions' drawn look while their pictures are missing: a navy disc with a gold ring
// and a glyph (a back arrow or a house) in GOLD outlined in INK.
#include "render/canvas.hpp"

namespace torlune::ui_kit {

enum class MedallionGlyph { Back, Home };

void draw_medallion_stand_in(render::Canvas& canvas, const engine::Rect2& square, float brightness,
                             MedallionGlyph glyph);

}  // namespace torlune::ui_kit
