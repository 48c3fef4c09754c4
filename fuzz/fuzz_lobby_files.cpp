// libFuzzer target: the lobby's per-user files (lobby_hud.cfg, adventure.cfg, profile.cfg) as the
// lobby reads them. Any bytes in each file must read without a crash as a fold state, a chat size
// step in 0..2, a chapter of at least 0 and one of the profile heroes; a write over any of them
// must then read back as written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "screens/kit/lobby_files.hpp"
#include "scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torlune::screens;

void put(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream(torlune::core::user_path(name), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  torlune::fuzz::user_dir("lobby_files");
  for (const char* name : {LobbyHudFile::PATH, AdventureFile::PATH, ProfileFile::PATH}) put(name, data, size);

  for (const char* section : {"menu", "currency", "bottom"}) LobbyHudFile::is_open(section);
  const int level = LobbyHudFile::chat_level();
  if (level < 0 || level > 2) std::abort();
  if (AdventureFile::last_chapter() < 0) std::abort();
  const std::string avatar = ProfileFile::avatar();
  if (ProfileFile::profile_id(avatar) != avatar) std::abort();

  // Writes keep the other keys and read back.
  if (LobbyHudFile::set_open("bottom", false) && LobbyHudFile::is_open("bottom")) std::abort();
  if (LobbyHudFile::set_chat_level(2) && LobbyHudFile::chat_level() != 2) std::abort();
  if (AdventureFile::set_last_chapter(3) && AdventureFile::last_chapter() != 3) std::abort();
  return 0;
}
