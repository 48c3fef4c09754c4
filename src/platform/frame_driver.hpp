#pragma once
// Who drives the main loop. A native program loops itself: `drive_frames` calls `frame` until it
// answers false, then `done`, and returns. A page must give the browser back control between
// frames: there `drive_frames` hands `frame` to the browser's frame callback and returns at once;
// `done` runs in the callback after the last frame. Either way the caller keeps nothing on its
// stack that the frames use.
#include <functional>

namespace torlune::platform {

void drive_frames(std::function<bool()> frame, std::function<void()> done);

}  // namespace torlune::platform
