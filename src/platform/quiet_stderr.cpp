/*
 * Redirects descriptor 2 itself, so writes that bypass the `stderr` object are dropped too.
 */
#include "platform/quiet_stderr.hpp"

#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#define TL_DUP _dup
#define TL_DUP2 _dup2
#define TL_CLOSE _close
#define TL_OPEN_NULL() _open("NUL", _O_WRONLY)
#else
#include <fcntl.h>
#include <unistd.h>
#define TL_DUP ::dup
#define TL_DUP2 ::dup2
#define TL_CLOSE ::close
#define TL_OPEN_NULL() ::open("/dev/null", O_WRONLY)
#endif

namespace torlune::platform {

QuietStderr::QuietStderr() {
  // Sends text buffered earlier to the old target before the switch.
  std::fflush(stderr);
  const int null_fd = TL_OPEN_NULL();
  if (null_fd < 0) return;
  _saved = TL_DUP(2);
  if (_saved >= 0 && TL_DUP2(null_fd, 2) < 0) {
    TL_CLOSE(_saved);
    _saved = -1;
  }
  // Descriptor 2 keeps its own reference to the null device.
  TL_CLOSE(null_fd);
}

QuietStderr::~QuietStderr() {
  if (_saved < 0) return;
  // Must precede the restore, or buffered text would reach the old target.
  std::fflush(stderr);
  TL_DUP2(_saved, 2);
  TL_CLOSE(_saved);
}

}  // namespace torlune::platform
