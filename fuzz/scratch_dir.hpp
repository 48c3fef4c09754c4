#pragma once
// The folder a fuzz target writes its files into: of its process only, in memory where there is
// a tmpfs (every write syncs its file), and removed when the process ends, so that runs leave
// nothing behind in /tmp or /dev/shm.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "core/log.hpp"
#include "core/user_dir.hpp"

namespace torlune::fuzz {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name) {
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                   : std::filesystem::temp_directory_path();
    _path = base / ("torlune_fuzz_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(_path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// The process's user folder, made at the first call (later calls give the same folder): a
// scratch folder that every user file goes to, with the console quiet.
inline const std::filesystem::path& user_dir(const std::string& name) {
  static const ScratchDir dir(name);
  static const bool ready = [] {
    core::set_log_quiet(true);
    core::set_user_dir_override(dir.path());
    return true;
  }();
  (void)ready;
  return dir.path();
}

}  // namespace torlune::fuzz
