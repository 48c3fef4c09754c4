/*
 * Reads and writes text through SDL's clipboard or a string in memory, choosing between them anew
 * on each call.
 */
#include "platform/sdl_clipboard.hpp"

#include <SDL.h>

#include <cstring>

namespace torlune::platform {

bool SdlClipboard::system_available() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  // The dummy and offscreen drivers have no clipboard of their own.
  return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

std::string SdlClipboard::text() const {
  if (!system_available()) return _memory;
  char* t = SDL_GetClipboardText();
  std::string out = t ? t : "";
  SDL_free(t);
  return out;
}

void SdlClipboard::set_text(const std::string& text) {
  // Stored even when the system clipboard takes the text, so text() can still return it once SDL's
  // video has stopped.
  _memory = text;
  if (system_available()) SDL_SetClipboardText(text.c_str());
}

}  // namespace torlune::platform
