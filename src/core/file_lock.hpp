#pragma once
// An exclusive advisory lock of a per-user file, held from construction to destruction, so that
// two games on one user folder take turns at a read-modify-write of it (ConfigFile::update).
//
// The lock is taken (flock) on `<file>.lock` beside the file, never on the file itself: every
// write replaces the file by a rename, so a lock on its old inode would not keep out a game
// that opens the new one. The lock file stays (removing it would let a waiting game lock a file
// that is already gone). flock gives each open of the file its own lock, so two threads of one
// game take turns as two games do. A lock that cannot be had (a read-only folder) is logged and
// the work goes on without it. In a page, which runs one game, it holds nothing.
#include <filesystem>

namespace torlune::core {

class FileLock {
 public:
  explicit FileLock(const std::filesystem::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return _fd >= 0; }
  static std::filesystem::path lock_path(const std::filesystem::path& file);

 private:
  int _fd = -1;
};

}  // namespace torlune::core
