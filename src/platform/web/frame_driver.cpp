#include <emscripten/emscripten.h>

#include <memory>

#include "platform/frame_driver.hpp"

namespace torlune::platform {
namespace {
struct Frames {
  std::function<bool()> frame;
  std::function<void()> done;
  bool drawn = false;
};

// The page learns when the first frame is on screen: its loading text goes, and the time since
// the page began loading is kept in `__tlPage.firstFrame` (milliseconds).
EM_JS(void, torlune_first_frame_drawn, (), {
  var page = window.__tlPage || (window.__tlPage = {});
  page.firstFrame = performance.now();
  var status = document.getElementById("status");
  if (status) status.style.display = "none";
});

void one_frame(void* arg) {
  auto* f = static_cast<Frames*>(arg);
  const bool more = f->frame();
  if (!f->drawn) {
    f->drawn = true;
    torlune_first_frame_drawn();
  }
  if (more) return;
  emscripten_cancel_main_loop();
  std::unique_ptr<Frames> owned(f);
  if (owned->done) owned->done();
}
}  // namespace

// One call of `frame` per display refresh (requestAnimationFrame; the loop lets the calls beyond
// its frame-rate cap pass). The call returns at once and the runtime stays alive after main
// returns, so the frames keep running.
void drive_frames(std::function<bool()> frame, std::function<void()> done) {
  auto* f = new Frames{std::move(frame), std::move(done)};
  emscripten_set_main_loop_arg(one_frame, f, 0, false);
}

}  // namespace torlune::platform
