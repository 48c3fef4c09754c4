/*
 * Opens a lock file beside the given file, waits in flock for its turn and closes the descriptor
 * on destruction, with `_fd` at -1 whenever no lock is held.
 */
#include "core/file_lock.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

#include "core/log.hpp"

namespace torlune::core {

std::filesystem::path FileLock::lock_path(const std::filesystem::path& file) {
  std::filesystem::path lock = file;
  lock += ".lock";
  return lock;
}

FileLock::FileLock(const std::filesystem::path& file) {
#if !defined(__EMSCRIPTEN__)
  const std::filesystem::path path = lock_path(file);
  std::error_code ec;
  // The lock file may be the first thing created in this folder; if that fails, the open below
  // reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  if (_fd < 0) {
    log_warn("cannot lock " + file.string() + ": " + std::strerror(errno));
    return;
  }
  while (::flock(_fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    log_warn("cannot lock " + file.string() + ": " + std::strerror(errno));
    ::close(_fd);
    // Makes held() answer false and keeps the destructor from closing the descriptor again.
    _fd = -1;
    return;
  }
#else
  (void)file;
#endif
}

FileLock::~FileLock() {
  if (_fd >= 0) ::close(_fd);  // releases the lock
}

}  // namespace torlune::core
