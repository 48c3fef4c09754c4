/*
 * Picks the clipboard on each call: an installed one first, then SDL's if video is initialised,
 * else one in memory. Text is not carried over when the choice changes.
 */
#include "ui/clipboard.hpp"

#include <SDL.h>

namespace torlune::ui {

namespace {

class SdlClipboard : public Clipboard {
 public:
  std::string text() override {
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    // SDL allocated this string, so it is copied first and then freed here.
    SDL_free(t);
    return out;
  }
  void set_text(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
};

std::shared_ptr<Clipboard>& installed() {
  static std::shared_ptr<Clipboard> c;
  return c;
}

}  // namespace

Clipboard& Clipboard::current() {
  if (auto& c = installed()) return *c;
  static SdlClipboard sdl;
  static MemoryClipboard memory;
  if (SDL_WasInit(SDL_INIT_VIDEO)) return sdl;
  return memory;
}

void Clipboard::set_current(std::shared_ptr<Clipboard> clipboard) { installed() = std::move(clipboard); }

}  // namespace torlune::ui
