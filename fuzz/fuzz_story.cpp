// libFuzzer target: the story file parser. Any bytes must read as a Thai file and as an English
// companion without a crash; every scene kept has a key and never more English texts than lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/log.hpp"
#include "screens/kit/story/story_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    torlune::core::set_log_quiet(true);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The same bytes as both files: the English pass then meets every title the Thai pass kept.
  torlune::screens::StoryTable table;
  torlune::screens::StoryFile::parse_script(text, "fuzz.story", 0, table, [](std::string_view s) { return !s.empty(); });
  torlune::screens::StoryFile::attach_english(text, "fuzz.en.story", table);
  for (const auto& e : table.entries()) {
    if (e.scene.key.empty()) std::abort();
    if (e.line_numbers.size() != e.scene.lines.size()) std::abort();
    if (torlune::screens::StoryFile::key_for_title(e.scene.title) != e.scene.key) std::abort();
  }
  return 0;
}
