#pragma once
// The drawn maps shown while the map pictures are missing: the world with its six lands, and one
// landscape per chapter for the stage map. Drawn from fixed seeds, so a map looks the same on
// every run and at every size (the shapes are fractions of the screen).
#include "render/canvas.hpp"

namespace torlune::screens {

// The sky gradient of the world map's fallback and, over it, the continent and its lands.
void paint_world_map(render::Canvas& canvas, engine::Vec2 size);
// A chapter's landscape (1 meadow, 2 forest, 3 desert; other chapters take 1's), darker and
// redder on the hard map.
void paint_stage_map(render::Canvas& canvas, engine::Vec2 size, int chapter, bool hard);

}  // namespace torlune::screens
