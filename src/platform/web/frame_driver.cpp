#include <emscripten/emscripten.h>

#include <memory>

#include "platform/frame_driver.hpp"

namespace torlune::platform {
namespace {
struct Frames {
  std::function<bool()> frame;
  std::function<void()> done;
};

void one_frame(void* arg) {
  auto* f = static_cast<Frames*>(arg);
  if (f->frame()) return;
  emscripten_cancel_main_loop();
  std::unique_ptr<Frames> owned(f);
  if (owned->done) owned->done();
}
}  // namespace

// One frame per display refresh (requestAnimationFrame). The call returns at once and the runtime
// stays alive after main returns, so the frames keep running.
void drive_frames(std::function<bool()> frame, std::function<void()> done) {
  auto* f = new Frames{std::move(frame), std::move(done)};
  emscripten_set_main_loop_arg(one_frame, f, 0, false);
}

}  // namespace torlune::platform
