// libFuzzer target: the story table as the game builds it from its two script files and their
// English companions, and the per-user seen file (story_seen.cfg). The bytes are cut in three:
// the scripts, their English, and the seen file. Any of them must load without a crash; every
// key the table names gives its scene, and a scene marked seen reads as seen whatever the file
// held.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "screens/kit/story/story_db.hpp"
#include "scratch_dir.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  using torlune::screens::StoryDB;
  torlune::fuzz::user_dir("story_db");
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::string_view script = all.substr(0, size / 2);
  const std::string_view english = all.substr(size / 2, size / 4);
  const std::string_view seen = all.substr(size / 2 + size / 4);
  std::ofstream(torlune::core::user_path(StoryDB::SEEN_FILE), std::ios::binary | std::ios::trunc)
      .write(seen.data(), std::streamsize(seen.size()));

  StoryDB::reset();
  StoryDB::set_file_reader([&](std::string_view path) -> std::optional<std::string> {
    if (path == StoryDB::SCRIPT_FILES[0] || path == StoryDB::SCRIPT_FILES[1]) return std::string(script);
    if (path == StoryDB::EN_FILES[0] || path == StoryDB::EN_FILES[1]) return std::string(english);
    return std::nullopt;
  });
  StoryDB::load_all();
  for (const std::string& key : StoryDB::keys()) {
    if (StoryDB::scene(key).key != key) std::abort();
    StoryDB::has_seen(key);
  }
  StoryDB::before_keys("1-1");
  StoryDB::scenes_after("1-1");
  StoryDB::mark_all_seen({"fuzz_scene"});
  if (!StoryDB::has_seen("fuzz_scene")) std::abort();
  StoryDB::reset();
  return 0;
}
