/*
 * Steps the scene tree at a steady pace against an injected clock. Limits, the tree's quit request
 * and the signal flag are checked before each wait, so a limit of 0 ends the run without a step.
 */
#include "app/headless_loop.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "core/clock.hpp"
#include "engine/scene_tree.hpp"

namespace torlune::app {
namespace {
std::atomic<bool> g_stop{false};
// A handler may do very little, so it only sets a flag that the loop reads between steps.
extern "C" void on_stop_signal(int) { g_stop.store(true); }
}  // namespace

double HeadlessLoop::SystemClock::now() { return static_cast<double>(core::monotonic_us()) / 1e6; }

void HeadlessLoop::SystemClock::sleep_until(double when) {
  double left = when - now();
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

void HeadlessLoop::install_signal_handlers() {
  std::signal(SIGINT, on_stop_signal);
  std::signal(SIGTERM, on_stop_signal);
}

int HeadlessLoop::run(engine::SceneTree& tree, const Limits& limits, Clock& clock) {
  const double period = limits.fps > 0 ? 1.0 / limits.fps : 1.0 / 60.0;
  const double start = clock.now();
  double last = start;
  double next = start;
  long frames = 0;
  for (;;) {
    if (limits.frames && frames >= *limits.frames) break;
    if (limits.quit_after && last - start >= *limits.quit_after) break;
    if (tree.quit_requested() || g_stop.load()) break;
    next += period;
    clock.sleep_until(next);
    double now = clock.now();
    // At 60 fps, waking 100 ms late puts the next step about 17 ms from now instead of running six
    // at once.
    if (now - next > period) next = now;  // fell behind: do not try to catch up in a burst
    tree.step(std::clamp(now - last, 0.0, limits.max_frame));
    last = now;
    ++frames;
  }
  return tree.quit_requested() ? tree.exit_code() : 0;
}

}  // namespace torlune::app
