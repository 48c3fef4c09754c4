#pragma once
// Where a unit's three skill buttons come from: its own `ui/skills/<id>_<n>.png`, else the
// pixel-art buttons of the heroes that have them, else the shared monster icons; an empty path
// where none ships (the caller draws its stand-in). The battle's skill panel and the hero page's
// skill tab both show them.
#include <array>
#include <string>
#include <string_view>

namespace torlune::screens {

// Skills 1 to 3, each possibly empty; an id that may not be part of a path gives three empty paths.
std::array<std::string, 3> skill_icon_paths(std::string_view hero_id);

}  // namespace torlune::screens
