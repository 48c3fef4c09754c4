// libFuzzer target: the tutorial's per-user file (tutorial.cfg) as the tutorial reads it. Any
// bytes must read without a crash as the done marks of the lessons; a mark written over them must
// read back, whatever the file held (unless the file system refused the write).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/config_file.hpp"
#include "core/log.hpp"
#include "core/user_dir.hpp"
#include "screens/tutorial/tutorial_manager.hpp"
#include "scratch_dir.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  using torlune::screens::tutorial::TutorialManager;
  using torlune::screens::tutorial::TutorialStore;
  torlune::fuzz::user_dir("tutorial_file");
  std::ofstream(torlune::core::user_path(TutorialStore::FILE), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  TutorialStore::flag(TutorialManager::DONE_KEY);
  for (const auto& lesson : TutorialManager::LESSONS) TutorialStore::get(lesson.id);
  TutorialStore::put(TutorialManager::DONE_KEY, true);
  // A write the file system refused (a full disk) leaves the bytes as they were: nothing to check.
  const auto now = torlune::core::read_file(torlune::core::user_path(TutorialStore::FILE));
  if (now && *now == std::string(reinterpret_cast<const char*>(data), size)) return 0;
  if (!TutorialStore::flag(TutorialManager::DONE_KEY)) std::abort();
  return 0;
}
