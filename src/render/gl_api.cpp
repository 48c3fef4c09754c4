/*
 * Fills the GlApi pointers by expanding the shared function list into one SDL lookup per entry,
 * stopping at the first that comes back null.
 */
#include "render/gl_api.hpp"

#include <SDL.h>

namespace torlune::render {

bool GlApi::load(bool is_gles, std::string* error) {
  gles = is_gles;
// The entry's name becomes text, so Clear is looked up as glClear.
#define TORLUNE_GL_LOAD(type, name)                                                     \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                     \
  if (!name) {                                                                          \
    if (error) *error = "missing GL function gl" #name;                                 \
    return false;                                                                       \
  }
  TORLUNE_GL_FUNCTIONS(TORLUNE_GL_LOAD)
#undef TORLUNE_GL_LOAD
  return true;
}

}  // namespace torlune::render
