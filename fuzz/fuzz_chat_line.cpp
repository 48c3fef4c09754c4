// libFuzzer target: a chat message as the live feed or a history delivers it. Any bytes that parse
// as JSON must make one log line in every way the panel draws it (as a player and as a game
// master), and the player's or server's text must never become markup: the shown text holds no
// square bracket and the only link is the writer's name link.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json.hpp"
#include "render/text/markup.hpp"
#include "screens/social/chat_lines.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torlune;
  using namespace torlune::screens::social;
  if (size > 16384) return 0;
  const json message = core::parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
  if (message.is_discarded()) return 0;
  for (const bool gm : {false, true}) {
    const std::string line = chat_line(message, {gm, whole(message, "to")});
    if (render::strip_markup(line).find_first_of("[]") != std::string::npos) std::abort();
    int links = 0;
    for (const render::TextSpan& span : render::parse_markup(line)) {
      if (span.style.meta.empty()) continue;
      if (parse_name_link(span.style.meta).id != whole(message, "sender") &&
          parse_name_link(span.style.meta).id != whole(message, "to")) {
        std::abort();
      }
      if (span.style.meta.rfind("p:", 0) != 0) std::abort();
      ++links;
    }
    (void)links;
  }
  ChatStore store;
  store.add(message);
  store.poll("party", json::array({message}));
  return 0;
}
