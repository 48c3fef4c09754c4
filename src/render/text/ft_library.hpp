#pragma once
// The process's one FreeType library handle (created on first use, main thread).
#include <ft2build.h>
#include FT_FREETYPE_H

namespace torlune::render {

FT_Library ft_library();

}  // namespace torlune::render
