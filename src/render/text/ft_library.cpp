#include "render/text/ft_library.hpp"

namespace torlune::render {

FT_Library ft_library() {
    // Never released: faces held by static caches are destroyed at exit after any static holder
    // of the library would be, and FT_Done_Face on a freed library crashes.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

}  // namespace torlune::render
