/*
 * Blocks the caller until `frame` answers false; an empty `done` is skipped, while `frame` must be
 * callable.
 */
#include "platform/frame_driver.hpp"

namespace torlune::platform {

void drive_frames(std::function<bool()> frame, std::function<void()> done) {
  while (frame()) {
  }
  if (done) done();
}

}  // namespace torlune::platform
