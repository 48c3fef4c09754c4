#include <emscripten/emscripten.h>

#include <cstdlib>

#include "platform/page.hpp"

namespace torlune::platform {

// The script runs with indirect eval (global scope). A throw answers a null pointer; any other
// value comes back as a fresh UTF-8 copy the caller frees.
EM_JS(char*, torlune_page_eval, (const char* script), {
  let text;
  try {
    const value = (0, eval)(UTF8ToString(script));
    text = String(value);
  } catch (e) {
    return 0;
  }
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

bool Page::present() { return true; }

std::optional<std::string> Page::eval(const std::string& script) {
  char* out = torlune_page_eval(script.c_str());
  if (!out) return std::nullopt;
  std::string text(out);
  std::free(out);
  return text;
}

}  // namespace torlune::platform
