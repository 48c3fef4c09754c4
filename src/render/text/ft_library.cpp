#include "render/text/ft_library.hpp"

namespace torlune::render {

FT_Library ft_library() {
    struct Holder {
        FT_Library lib = nullptr;
        Holder() {
            if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        }
        ~Holder() {
            if (lib) FT_Done_FreeType(lib);
        }
    };
    static Holder holder;
    return holder.lib;
}

}  // namespace torlune::render
